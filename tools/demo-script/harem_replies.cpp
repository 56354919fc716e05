/*
 * Supplies the companions' side of the demo: login data for three companions and their gifts,
 * canned answers to giving a gift and opening a mood chest, and UI steps with the figures expected
 * on screen. Login entries and reply merges come from the same builder and sit at the same path,
 * 3/31 and the hero's id. The replies add gains to the cp and silver read from the login, so the
 * player record must be filled before `addHaremReplies` runs. The drive's expected totals follow
 * from the login's levels, so the two must change together.
 */
#include "harem_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kAtlas = "city.harem.harem_atlas";
constexpr const char* kGift = "city.harem.harem_gift_new";
constexpr const char* kLoveUp = "city.harem.harem_love_up";
constexpr const char* kAwards = "common.awards_display";
constexpr int64_t kCpGain = 60;

// `claimed` lists the mood chests already opened by index, {1} once the first is taken. The
// replies send a companion's whole entry, so values that do not change have to be passed again.
Value entry(int64_t level, int64_t gf, int64_t mood, const Value& claimed = makeList({})) {
    return makeMap(
        {{"gfLevel", level}, {"gf", gf}, {"ep", 0}, {"mood", mood}, {"moodLine", claimed}});
}

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

}  // namespace

void addHaremLogin(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    const Value companions = tableOf(tableOf(store, "3"), "31");
    // The levels 3, 4 and 3 add up to the 10 the drive expects in lab_all_level, and the three
    // entries make its "3/10".
    companions.set("10", entry(3, 150, 0));
    companions.set("19", entry(4, 20, 50));
    companions.set("24", entry(3, 0, 0));
    const Value items = tableOf(store, "1");
    // The gift replies count down from this five: 4 after hero 10's gift, 3 after hero 19's.
    items.set("951", 5);
    items.set("952", 1);
}

void addHaremReplies(const Value& actions, const Value& loginData) {
    const Value player = loginData.get("autoStore").get("0");
    const int64_t cp = player.getInt("cp");
    const int64_t silver = player.getInt("silver");
    // A nil `items` or `playerChange` leaves that part out of the merge, so a reply names only the
    // records it changes.
    auto merged = [](const char* hero, const Value& companion, const Value& items,
                     const Value& playerChange) {
        Value store = makeMap({{"3", makeMap({{"31", makeMap({{hero, companion}})}})}});
        if (!items.isNil()) store.set("1", items);
        if (!playerChange.isNil()) store.set("0", playerChange);
        return makeMap({{"autoStore", store}});
    };
    // Hero 10 goes from level 3 with 150 of 200 to level 4 with 0; hero 19 goes from 20 to 60
    // within level 4. Hero 19's answer leaves 3 of item 951, so it counts on hero 10's gift having
    // been given first. Item 952 and hero 24 have no case and are refused.
    actions.set("harem/giveGift",
                makeList({when(makeMap({{"haremId", 10}, {"itemId", 951}}),
                               ok(merged("10", entry(4, 0, 0), makeMap({{"951", 4}}),
                                         makeMap({{"cp", cp + kCpGain}})))),
                          when(makeMap({{"haremId", 19}, {"itemId", 951}}),
                               ok(merged("19", entry(4, 60, 50), makeMap({{"951", 3}}), Value()))),
                          refused("not a gift of this companion")}));
    // The favour stays at the login's 20, so this answer fits a hero 19 who has had no gift, as in
    // the drive.
    Value claimed = ok(merged("19", entry(4, 20, 50, makeList({1})), Value(),
                              makeMap({{"silver", silver + 5000}})));
    // The merge already credits the silver; `reward` states the same 5000 beside autoStore, as
    // `merged` builds nothing but the store part.
    claimed.get("data").set("reward", makeMap({{"10001", 5000}}));
    // Hero 10's case sends mood 50 itself, because the login has that companion at 0, and carries
    // no `reward`.
    actions.set(
        "harem/getMoodReward",
        makeList({when(makeMap({{"haremId", 19}, {"idx", 1}}), claimed),
                  when(makeMap({{"haremId", 10}, {"idx", 1}}),
                       ok(merged("10", entry(3, 150, 50, makeList({1})), Value(), Value()))),
                  refused("the chest is not ready")}));
}

// The gift is checked by figures before and after: the total goes from 10 to 4 + 4 + 3 = 11, and
// the bonus from +120 to +132. The step right then reaches hero 19, whose 20/250 and mood 50 are
// still the login's.
Value haremDrive() {
    // Node 1 is hero 10 on the first page and a companion not owned on the second, so what a path
    // means depends on the page the drive has turned to.
    auto slot = [&](int n) { return at(kAtlas, "pv_atlas/view_node/node_" + std::to_string(n)); };
    return makeList({
        makeMap({{"wait", "city.view/btn_hougong_1"}}),
        makeMap({{"scrollTo", "city.view/btn_hougong_1"}}),
        makeMap({{"tap", "city.view/btn_hougong_1"}}),
        makeMap({{"wait", at(kAtlas, "btn_right")}}),
        makeMap({{"expect", at(kAtlas, "btn_left")}, {"visible", false}}),
        makeMap({{"expect", at(kAtlas, "lab_harem_number")}, {"text", "3/10"}}),
        makeMap({{"expect", at(kAtlas, "lab_all_level")}, {"text", "10"}}),
        makeMap({{"expect", at(kAtlas, "lab_hp")}, {"text", "+120"}}),
        makeMap({{"expect", slot(1) + "/template_one/node_own/lab_level"}, {"text", "3"}}),
        makeMap({{"tap", at(kAtlas, "btn_right")}}),
        makeMap({{"wait", at(kAtlas, "btn_left")}}),
        makeMap({{"expect", at(kAtlas, "btn_right")}, {"visible", false}}),
        makeMap({{"expect", slot(1) + "/template_one/node_not_own"}}),
        makeMap({{"tap", at(kAtlas, "btn_left")}}),
        makeMap({{"wait", at(kAtlas, "btn_right")}}),
        makeMap({{"frames", 30}}),
        makeMap({{"tap", slot(1) + "/template_one"}}),
        makeMap({{"wait", at(kGift, "panel_gift/btn_gift")}}),
        makeMap({{"expect", at(kGift, "panel_info/lab_curr_level")}, {"text", "3"}}),
        makeMap({{"expect", at(kGift, "panel_info/lab_exp")}, {"text", "150/200"}}),
        makeMap({{"expect", at(kGift, "panel_info/lab_total_level")}, {"text", "10"}}),
        makeMap({{"tap", at(kGift, "panel_gift/btn_gift")}}),
        makeMap({{"wait", at(kLoveUp, "panel_bg/lab_level_later")}}),
        makeMap({{"expect", at(kLoveUp, "panel_bg/lab_level_befor")}, {"text", "3"}}),
        makeMap({{"expect", at(kLoveUp, "panel_bg/lab_level_later")}, {"text", "4"}}),
        makeMap({{"expect", at(kLoveUp, "panel_bg/lab_alllevel_befor_1")}, {"text", "10"}}),
        makeMap({{"expect", at(kLoveUp, "panel_bg/lab_alllevel_later_2")}, {"text", "11"}}),
        makeMap({{"expect", at(kLoveUp, "panel_bg/lab_hp")}, {"text", "+132"}}),
        makeMap({{"tapOutside", kLoveUp}}),
        makeMap({{"expect", kLoveUp}, {"visible", false}}),
        makeMap({{"expect", at(kGift, "panel_info/lab_total_level")}, {"text", "11"}}),
        makeMap({{"tap", at(kGift, "btn_right")}}),
        makeMap({{"expect", at(kGift, "panel_info/lab_exp")}, {"text", "20/250"}}),
        makeMap({{"expect", at(kGift, "panel_mood/lab_mode_num")}, {"text", "50"}}),
        makeMap({{"tap", at(kGift, "panel_mood/node_pos1/panel_touch")}}),
        makeMap({{"wait", kAwards}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        makeMap({{"expect", at(kGift, "panel_mood/node_pos1/ani_chest")}}),
        makeMap({{"tap", at(kGift, "btn_end")}}),
        makeMap({{"expect", kGift}, {"visible", false}}),
        makeMap({{"wait", at(kAtlas, "btn_right")}}),
        makeMap({{"tap", at(kAtlas, "btn_end")}}),
        makeMap({{"expect", kAtlas}, {"visible", false}}),
    });
}

}  // namespace demo
