#include "guild_box_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kScene = "city.guild.guild";
constexpr const char* kBox = "city.guild.guild_treasure_box";
constexpr const char* kAwards = "common.awards_display";
constexpr int64_t kExploit = 300;
constexpr int64_t kPrice = 100;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kYear = 365 * kDay;

Value entry(const char* name, int64_t boxId, int64_t time) {
    return makeMap({{"playerName", name}, {"boxId", boxId}, {"logTimer", time}});
}

// Yesterday's two entries, one a year before them on the same date (a day of its own) and one
// three days before that.
Value loginLog() {
    return makeMap({{"1", entry("Corvin", 60002, kLoginTime - 2 * kHour)},
                    {"2", entry("Aldren", 60004, kLoginTime - 5 * kHour)},
                    {"3", entry("Brisa", 60001, kLoginTime - 3 * kDay - kYear)},
                    {"4", entry("Emrys", 60005, kLoginTime - 2 * kHour - kYear)}});
}

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

}  // namespace

void addGuildBoxLogin(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    tableOf(store, "0").set("militaryExploit", kExploit);
    tableOf(store, "5").set("7", makeMap({{"60002", 5}, {"60003", 2}, {"60004", 1}}));
}

void addGuildBoxReplies(const Value& actions) {
    Value log = loginLog();
    log.set("5", entry("Demo Player", 60003, kLoginTime + 30));
    actions.set(
        "guildBox/open",
        ok(makeMap(
            {{"autoStore",
              makeMap({{"0", makeMap({{"militaryExploit", kExploit - kPrice}, {"gold", 3250}})},
                       {"1", makeMap({{"945", 1}})},
                       {"5",
                        makeMap({{"7", makeMap({{"60003", 1}})}, {"9", makeMap({{"2", log}})}})}})},
             {"boxId", 60003},
             {"reward", makeMap({{"10002", 50}, {"945", 1}})}})));
    Value logReplies = actions.get("guildFunctionLog/getFunctionLog");
    if (!logReplies.isTable()) {
        logReplies = makeList({});
        actions.set("guildFunctionLog/getFunctionLog", logReplies);
    }
    logReplies.asTable().append(when(makeMap({{"type", 2}}), ok(loginLog())));
}

Value guildBoxDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "panel_npc_6")}}),
        makeMap({{"tap", at(kScene, "panel_npc_6")}}),
        makeMap({{"wait", at(kBox, "panel_box/btn_receive")}, {"timeout", 10}}),
        makeMap({{"expect", at(kBox, "panel_box/list_log")}}),
        makeMap({{"tap", at(kBox, "panel_box/btn_receive")}}),
        // The highlight circles the boxes for 2.64 s, then the two items lie on the panel.
        makeMap({{"wait", at(kBox, "node_reward/thrown_item[2]")}, {"timeout", 10}}),
        makeMap({{"expect", at(kBox, "panel_block")}, {"visible", false}}),
        makeMap({{"expect", at(kBox, "panel_box/panel_boxes/box3/img_highlight")}}),
        makeMap({{"frames", 60}}),  // the jumps end
        // One item picked up shows its award display: the one thrown last, which lies on top
        // wherever the random jumps put the two.
        makeMap({{"tap", at(kBox, "node_reward/thrown_item[2]")}}),
        makeMap({{"wait", kAwards}, {"timeout", 5}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        // Closing the panel shows the item left lying.
        makeMap({{"tapOutside", kBox}}),
        makeMap({{"expect", kBox}, {"visible", false}}),
        makeMap({{"wait", kAwards}, {"timeout", 5}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo
