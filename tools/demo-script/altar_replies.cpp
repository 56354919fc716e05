/*
 * Scripts the altar from login to respec: a starting state, the replies to four god requests, and
 * a drive that taps through them. Nothing is computed when a request arrives; each successful
 * reply with data carries a finished god record and spar total, worked out beforehand for one
 * order of play. That order is two worships of god 1, then the activation of god 2, then its
 * reset, so a change to the drive's order or to the login values means changing the replies as
 * well.
 */
#include "altar_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kAltar = "city.shenmojitan.shenmojitan";
constexpr const char* kAttrPopup = "city.shenmojitan.shenmojitan_attribute_up";
constexpr const char* kUpPopup = "city.shenmojitan.shenmojitan_up";
// The spar at login. Replies subtract from this constant, not from each other: 59 and 58 after the
// worships, 57 after the activation.
constexpr int64_t kSpar = 60;

// God 1's record: its level, five attribute levels of which only the first varies, and a last
// number that is 0 here and 1 in the reset reply.
Value godOne(int64_t level, int64_t firstAttr) {
    return makeList({level, makeList({firstAttr, 20, 15, 16, 19}), 0});
}

// A nil second god is left out of the map. The login relies on this: with only key "1" present,
// the drive finds god 2 not yet active.
Value gods(const Value& one, const Value& two = Value()) {
    Value g = makeMap({{"1", one}});
    if (!two.isNil()) g.set("2", two);
    return g;
}

// A merge of the gods record and the spar left.
Value merged(const Value& godMap, int64_t spar) {
    // The spar is the new total, not a difference, and both paths are the ones addAltarLogin
    // fills.
    return makeMap(
        {{"autoStore", makeMap({{"0", makeMap({{"spar", spar}})},
                                {"3", makeMap({{"13", makeMap({{"god", godMap}})}})}})}});
}

std::string at(const char* view, const char* node) {
    return std::string(view) + "/" + node;
}

}  // namespace

void addAltarLogin(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    tableOf(store, "0").set("spar", kSpar);
    tableOf(tableOf(store, "3"), "13").set("god", gods(godOne(4, 17)));
    // The first of the three costs is 0, in keeping with the free first respec in the drive.
    tableOf(tableOf(loginData, "config"), "price")
        .set("28", makeMap({{"priceId", "28"}, {"cost", "10002,0|10002,50|10002,100"}}));
}

void addAltarReplies(const Value& actions) {
    const Value newGod = makeList({1, makeList({0, 0, 0, 0, 0}), 0});
    // God 1 stands at 19 here because the drive worships twice before activating; sent earlier,
    // this reply would raise the attribute by itself.
    actions.set(
        "god/active",
        makeList({when(makeMap({{"godId", 2}}), ok(merged(gods(godOne(4, 19), newGod), kSpar - 3))),
                  refused("this god cannot be activated")}));
    // These replies carry no condition and depend on their order: the drive expects 18 after the
    // first tap and 19 after the second, and a third worship is refused.
    actions.set("god/worship",
                makeList({ok(merged(gods(godOne(4, 18)), kSpar - 1)),
                          ok(merged(gods(godOne(4, 19)), kSpar - 2)), refused("not enough spar")}));
    // Raises god 1 to level 5 with its first attribute at 20; altarDrive never asks for it.
    actions.set("god/break",
                makeList({when(makeMap({{"godId", 1}}), ok(merged(gods(godOne(5, 20)), kSpar - 3))),
                          refused("the attributes are not at their caps")}));
    // God 1 back at level 1 with its attributes at zero. The reward is added beside autoStore, at
    // the top of what ok() receives.
    Value reset = merged(gods(makeList({1, makeList({0, 0, 0, 0, 0}), 1})), kSpar + 76);
    reset.set("reward", makeMap({{"10019", 77}}));
    // The drive resets god 2 and so gets the bare success, with no data: no merge and no reward.
    actions.set("god/reset",
                makeList({when(makeMap({{"godId", 1}}), ok(reset)),
                          when(makeMap({{"godId", 2}}), makeMap({{"code", 0}, {"message", ""}})),
                          refused("this god cannot be reset")}));
}

// The level texts checked here come from the login and the replies: 17 of 20 at login, then 18 and
// 19 from the worship list. Each popup is closed and checked as gone before the altar beneath it
// is tapped again.
Value altarDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_jitan"}}),
        makeMap({{"tap", "city.view/btn_jitan"}}),
        makeMap({{"wait", at(kAltar, "node_attr_level/node_attr_1")}}),
        // God 1 is selected first: level 4, attribute 1 at 17 of 20.
        makeMap({{"expect", at(kAltar, "lab_shenmo_name")}, {"text", "Breaker of Blades - Lv.4"}}),
        makeMap(
            {{"expect", at(kAltar, "node_attr_level/node_attr_1/lab_level")}, {"text", "17/20"}}),
        makeMap({{"expect", at(kAltar, "node_active_or_up")}, {"visible", false}}),
        makeMap({{"tap", at(kAltar, "node_attr_level/node_attr_1")}}),
        makeMap({{"wait", at(kAttrPopup, "panel_right/btn_up")}}),
        makeMap({{"tap", at(kAttrPopup, "panel_right/btn_up")}}),
        makeMap({{"expect", at(kAttrPopup, "panel_left/lab_curr_level")}, {"text", "Lv.18"}}),
        // The combat power change shows over the popup for a moment.
        makeMap({{"frames", 90}}),
        makeMap({{"tap", at(kAttrPopup, "panel_right/btn_up")}}),
        makeMap({{"expect", at(kAttrPopup, "panel_left/lab_curr_level")}, {"text", "Lv.19"}}),
        makeMap({{"tapOutside", kAttrPopup}}),
        makeMap({{"expect", kAttrPopup}, {"visible", false}}),
        makeMap(
            {{"expect", at(kAltar, "node_attr_level/node_attr_1/lab_level")}, {"text", "19/20"}}),
        // God 2: not active, the activation with spar left.
        makeMap({{"tap", at(kAltar, "node_shenmo_icon/node_2/template_shenmo_icon")}}),
        makeMap({{"expect", at(kAltar, "node_attr_level/node_attr_1/lab_level")}, {"text", "0/5"}}),
        makeMap({{"tap", at(kAltar, "node_active_or_up/img_active_or_up")}}),
        makeMap({{"wait", kUpPopup}, {"timeout", 15}}),
        makeMap({{"tapOutside", kUpPopup}}),
        makeMap({{"expect", kUpPopup}, {"visible", false}}),
        makeMap({{"expect", at(kAltar, "lab_shenmo_name")}, {"text", "Lord of Storms - Lv.1"}}),
        // The first respec is free.
        makeMap({{"tap", at(kAltar, "btn_xidian")}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"expect", "common.message_box"}, {"visible", false}}),
        // The reply's data holds no reward: the award display opens on an empty set.
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"tap", at(kAltar, "btn_end")}}),
        makeMap({{"expect", kAltar}, {"visible", false}}),
    });
}

}  // namespace demo
