/*
 * Supplies canned data for a ladder of official ranks and the scripted visit that checks it. Small
 * builders make players, hero arrays and counter records, from which the lists and the battle
 * replies are put together. addOfficialVeteran sets the starting rank, counters and team in the
 * login data, addOfficialReplies answers the requests sent afterwards, and ladderDrive expects
 * texts worked out from both. Names, powers and counters therefore have to stay in step across the
 * three.
 */
#include "official_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kLadder = "city.guanpin.guanpin_bg";
constexpr const char* kInfo = "city.guanpin.guanpin_info";
constexpr const char* kSelect = "common.select_heros.select_heros";
constexpr const char* kResult = "battle.end_panels.pvp_end";

// The drive looks for this name at lab_guanpin15_name, so the two have to change together.
Value topOfficial() {
    return makeMap({{"playerId", 500301},
                    {"name", "Jade Chancellor"},
                    {"level", 72},
                    {"vip", 9},
                    {"avatar", 100003},
                    {"ext", makeMap({{"avatarFrames", makeTable()}})}});
}

// Wraps changed counters in the path autoStore, 3, 40, the same place where addOfficialVeteran
// puts the starting ones, so that a reply updates those records. The values are new totals, not
// increments.
Value timesRecord(const Value& changes) {
    return makeMap({{"autoStore", makeMap({{"3", makeMap({{"40", changes}})}})}});
}

std::string at(const char* node) {
    return std::string(kLadder) + "/" + node;
}

// Does for a view given by the caller what at does for the ladder, which is how the drive reaches
// the information, selection and result screens.
std::string in(const char* view, const char* node) {
    return std::string(view) + "/" + node;
}

// A hero of another player's team: the server's array of 14 slots, its power in slot 9.
Value hero(int64_t cardId, int64_t level, int64_t power) {
    // Slots count from 1: the card is in slot 1, the level in slot 5 and the power in slot 9.
    // Position is all that identifies a value here, so the empty lists and zeros have to keep
    // their places.
    return makeList({cardId, 3, 1, 2, level, 0, makeList({2, 2, 1, 0}), makeList({}), power,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

// The avatar number is 100000 plus a hero's card id, so hero 3 gives 100003. heros is a table
// keyed by card id as text, and the key has to name the same card as slot 1 of the array under it.
Value official(int64_t playerId, const char* name, int64_t avatarHero, const Value& heros,
               int64_t renown) {
    return makeMap({{"playerId", playerId},
                    {"name", name},
                    {"level", 40},
                    {"vip", 2},
                    {"avatar", 100000 + avatarHero},
                    {"heros", heros},
                    {"renown", renown},
                    {"ext", makeMap({{"avatarFrames", makeTable()}})}});
}

// Differs from official in carrying a score in place of a team and renown; the avatar number is
// formed the same way.
Value holder(int64_t playerId, const char* name, int64_t avatarHero, int64_t score) {
    return makeMap({{"playerId", playerId},
                    {"name", name},
                    {"level", 65},
                    {"vip", 6},
                    {"avatar", 100000 + avatarHero},
                    {"score", score},
                    {"ext", makeMap({{"avatarFrames", makeTable()}})}});
}

Value when(const Value& reply, const Value& args) {
    // The condition goes on a deep copy, so the reply passed in stays unconditioned.
    Value r = reply.deepCopy();
    r.set("when", args);
    return r;
}

// The players offered at rank 7 (two), rank 6 (five) and rank 9 (none).
Value levelLists() {
    // Amber Judge's two heroes add up to 3200 + 2300 = 5500 and Silent Clerk's single one gives
    // 4100, the powers the drive expects in rows 1 and 2 of the list.
    const Value seven = makeList(
        {official(500701, "Amber Judge", 3,
                  makeMap({{"3", hero(3, 40, 3200)}, {"4", hero(4, 41, 2300)}}), 2400),
         official(500702, "Silent Clerk", 65, makeMap({{"65", hero(65, 42, 4100)}}), 2250)});
    Value six = makeTable();
    const char* names[] = {"Grey Scribe", "Red Envoy", "Tall Reeve", "Old Warden", "Young Censor"};
    // The bound of 5 is the length of names and must not exceed it. The last round, n = 4, gives
    // player 500605, Young Censor, with hero 5 at power 1800 + 400 = 2200 and renown 1300 + 200 =
    // 1500.
    for (int64_t n = 0; n < 5; ++n)
        six.asTable().append(official(
            500601 + n, names[n], 1 + n,
            makeMap({{std::to_string(1 + n), hero(1 + n, 30, 1800 + 100 * n)}}), 1300 + 50 * n));
    // The conditional replies stand before the plain one, which has no condition and answers for
    // the remaining ranks with an empty list. A list for a further rank belongs in front of it
    // too.
    return makeList({when(ok(makeMap({{"list", seven}})), makeMap({{"level", 7}})),
                     when(ok(makeMap({{"list", six}})), makeMap({{"level", 6}})),
                     ok(makeMap({{"list", makeTable()}}))});
}

// The holders of rank 12 (five) and of rank 13 (none).
Value holderLists() {
    // Listed by falling score, from 42000 down to 30200, so the order of the list already is the
    // ranking.
    const Value twelve = makeList(
        {holder(501201, "North Marquis", 1, 42000), holder(501202, "South Marquis", 2, 39000),
         holder(501203, "East Marquis", 3, 35500), holder(501204, "West Marquis", 4, 31000),
         holder(501205, "Border Count", 5, 30200)});
    // The plain reply comes last here as well, so rank 13 gets an empty list.
    return makeList({when(ok(makeMap({{"list", twelve}})), makeMap({{"level", 12}})),
                     ok(makeMap({{"list", makeTable()}}))});
}

// The opponent of a promotion or challenge: one low hero, so the veteran wins.
Value fightReply(const char* battleId, int64_t seed) {
    // The seed is a constant from the caller, so randSeed does not vary between runs, which suits
    // a drive that has to get through the battle to see rank 7. The reward is already part of the
    // reply that starts the battle.
    Value r = ok(makeMap({{"randSeed", seed},
                          {"pkData", makeMap({{"playerId", 500700},
                                              {"name", "Rank Examiner"},
                                              {"level", 20},
                                              {"avatar", 100002},
                                              {"heros", makeMap({{"2", hero(2, 5, 300)}})}})},
                          {"reward", makeMap({{"10015", 35}})}}));
    // battleId goes on the reply itself, beside the data handed to ok and not into that map.
    r.set("battleId", battleId);
    return r;
}

}  // namespace

// The entries are set outright, so an earlier entry under the same request name is replaced and
// not extended.
void addOfficialReplies(const Value& actions) {
    actions.set(
        "official/clientGetData",
        ok(makeMap({{"dominate", topOfficial()}, {"levelUpTimer", kLoginTime - 2 * 3600}})));
    // The accepted reply raises the purchase counter 10126 from the veteran's 1 to 2. The drive
    // does not get this far, since three challenges are left when it taps the button.
    actions.set("buySomeThing/buyOfficialFightTimes",
                makeList({ok(timesRecord(makeMap(
                              {{"10125", makeMap({{"1", 4}})}, {"10126", makeMap({{"1", 2}})}}))),
                          refused("no more challenges can be bought today")}));
    actions.set("official/getList", levelLists());
    actions.set("official/clientGetRankList", holderLists());
    // Counter 10129 starts at 0 for the veteran and stands at 1 after the accepted reply.
    actions.set("official/worship",
                makeList({ok(timesRecord(makeMap({{"10129", makeMap({{"1", 1}})}}))),
                          refused("no homage is left today")}));
    // Both battles share one opponent and reward but have their own ids and seeds. The drive
    // fights the promotion, not the challenge.
    actions.set("official/levelUpBegin", fightReply("official_up_1", 1207));
    actions.set("official/fightBegin", fightReply("official_fight_1", 1208));
}

void addOfficialVeteran(const Value& loginData) {
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    // 2100 renown is just enough for the drive: rank 7 asks for 2000, and with less the
    // promotion's needs would not be met.
    modules.set("45", makeMap({{"level", 6}, {"renown", 2100}}));
    const Value times = tableOf(modules, "40");
    // Field 1 is the number used and field 3 the reset time, 86400 seconds after login. Two used
    // out of five leave the 3 that the drive reads in lab_last_time.
    times.set("10125", makeMap({{"1", 2}, {"3", kLoginTime + 86400}}));
    times.set("10126", makeMap({{"1", 1}}));
    times.set("10129", makeMap({{"1", 0}}));
    // The official rank team: three heroes, as the ranked arena's defence.
    tableOf(modules, "2").set("4", makeMap({{"heros", makeList({65, 24, 19})}}));
    // The costs rise through 50, 100 and 200 of item 10002, parted by a bar. priceId repeats the
    // key under which the row is stored.
    tableOf(tableOf(loginData, "config"), "price")
        .set("29", makeMap({{"priceId", "29"}, {"cost", "10002,50|10002,100|10002,200"}}));
}

// The steps before the promotion leave the counters alone: the purchase tip, the help and the
// replay list are opened and passed. The promotion needs the login's rank 6 and the answer to
// official/levelUpBegin. The selection opens with the three heroes of the rank team, so exactly
// two taps fill it to five. The longer timeouts, 30 and 120, cover the start and the end of the
// battle, and the closing part waits for img_line7, which the opening part checked as hidden.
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
        // Rank 7's information: its two players, then the promotion battle to it.
        makeMap({{"scrollTo", at("node7/node_item/btn_icon")}}),
        makeMap({{"tap", at("node7/node_item/btn_icon")}}),
        makeMap({{"wait", in(kInfo, "down/btn_promote")}}),
        makeMap({{"expect", in(kInfo, "left/lab_need_lv")}, {"text", "/29"}}),
        makeMap({{"expect", in(kInfo, "right/list_player/one_item[1]/lab_cp")},
                 {"text", "Power: 5500"}}),
        makeMap({{"expect", in(kInfo, "right/list_player/one_item[2]/lab_cp")},
                 {"text", "Power: 4100"}}),
        makeMap({{"expect", in(kInfo, "down/node_desc/node_cost_renown/lab_need_cost_renown")},
                 {"text", "400"}}),
        makeMap({{"expect", in(kInfo, "down/btn_promote/item_glow")}}),
        makeMap({{"tap", in(kInfo, "down/btn_promote")}}),
        makeMap({{"wait", in(kInfo, "common.message_box/btn_confirm")}}),
        makeMap({{"tap", in(kInfo, "common.message_box/btn_confirm")}}),
        makeMap({{"wait", in(kSelect, "btn_fire")}}),
        // The selection starts from the official rank team (65, 24 and 19); two more make five.
        makeMap({{"tap", in(kSelect, "hero_3018")}}),
        makeMap({{"tap", in(kSelect, "hero_2010")}}),
        makeMap({{"tap", in(kSelect, "btn_fire")}}),
        makeMap({{"wait", "battle.view"}, {"timeout", 30}}),
        makeMap({{"wait", in(kResult, "btn_back")}, {"timeout", 120}}),
        makeMap({{"tap", in(kResult, "btn_back")}}),
        // Back on the rebuilt ladder: the promotion plays and rank 7 is lit.
        makeMap({{"wait", at("panel_left/node_up_lv_ani/guanzhi")}, {"timeout", 30}}),
        makeMap({{"wait", at("img_line7")}}),
        makeMap({{"expect", kInfo}, {"visible", false}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kLadder}, {"visible", false}}),
    });
}

}  // namespace demo
