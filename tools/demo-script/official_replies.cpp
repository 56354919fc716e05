#include "official_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kLadder = "city.guanpin.guanpin_bg";

Value topOfficial() {
    return makeMap({{"playerId", 500301},
                    {"name", "Jade Chancellor"},
                    {"level", 72},
                    {"vip", 9},
                    {"avatar", 100003},
                    {"ext", makeMap({{"avatarFrames", makeTable()}})}});
}

Value timesRecord(const Value& changes) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"40", changes}})}})}});
}

std::string at(const char* node) {
    return std::string(kLadder) + "/" + node;
}

}  // namespace

void addOfficialReplies(const Value& actions) {
    actions.set(
        "official/clientGetData",
        ok(makeMap({{"dominate", topOfficial()}, {"levelUpTimer", kLoginTime - 2 * 3600}})));
    actions.set("buySomeThing/buyOfficialFightTimes",
                makeList({ok(timesRecord(makeMap(
                              {{"10125", makeMap({{"1", 4}})}, {"10126", makeMap({{"1", 2}})}}))),
                          refused("no more challenges can be bought today")}));
}

void addOfficialVeteran(const Value& loginData) {
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    modules.set("45", makeMap({{"level", 6}, {"renown", 2100}}));
    const Value times = tableOf(modules, "40");
    times.set("10125", makeMap({{"1", 2}, {"3", kLoginTime + 86400}}));
    times.set("10126", makeMap({{"1", 1}}));
    tableOf(tableOf(loginData, "config"), "price")
        .set("29", makeMap({{"priceId", "29"}, {"cost", "10002,50|10002,100|10002,200"}}));
}

Value ladderDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_guanzhi_1"}}),
        makeMap({{"scrollTo", "city.view/btn_guanzhi_1"}}),
        makeMap({{"tap", "city.view/btn_guanzhi_1"}}),
        makeMap({{"wait", at("panel_left/lab_last_time")}}),
        makeMap({{"expect", at("panel_left/lab_last_time")}, {"text", "3"}}),
        makeMap({{"expect", at("panel_left/lab_renown_up")}, {"text", "2100"}}),
        makeMap({{"expect", at("img_line6")}}),
        makeMap({{"expect", at("img_line7")}, {"visible", false}}),
        // Rank 7's needs (level 29, renown 2000) are met.
        makeMap({{"expect", at("node_next_lv/img_tip_1")}}),
        makeMap({{"expect", at("node_next_lv/img_tip_2")}, {"visible", false}}),
        makeMap({{"expect", at("lab_guanpin15_name")}, {"text", "Jade Chancellor"}}),
        // Challenges are left: the purchase ends in its tip and sends nothing.
        makeMap({{"tap", at("panel_left/btn_add_challenge_time")}}),
        makeMap({{"wait", "common.tip"}}),
        makeMap({{"tap", at("btn_help")}}),
        makeMap({{"wait", "common.help_view"}}),
        makeMap({{"tapOutside", "common.help_view"}}),
        makeMap({{"expect", "common.help_view"}, {"visible", false}}),
        makeMap({{"tap", at("bnt_zhanbao")}}),
        makeMap({{"wait", "city.pvp.pvp_replay"}}),
        makeMap({{"tapOutside", "city.pvp.pvp_replay"}}),
        makeMap({{"expect", "city.pvp.pvp_replay"}, {"visible", false}}),
        makeMap({{"wait", at("btn_end")}}),
    });
}

}  // namespace demo
