/*
 * Gives the demo player partly used trial counters, answers the sweeps that spend them, and drives
 * two trial cards from the city. The poison sweep runs through all three parts: its counter starts
 * at 0 used, the reply sets it to 1, and the drive sees the tries left fall from 2 to 1. The coin
 * sweep pays silver through its own request.
 */
#include "trial_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr const char* kHall = "city.liliansuo.liliansuo";
constexpr const char* kPreview = "city.liliansuo.liliansuo_preview";
constexpr const char* kCoin = "city.liliansuo.liliansuo_cbdk_preview";
constexpr int64_t kDay = 86400;

std::string at(const char* view, const std::string& path) {
    return std::string(view) + "/" + path;
}

}  // namespace

// Counters are created under "40" when missing, but progress record "11" is not, so it must
// already be a table in the login data.
void addTrialRecords(const Value& loginData) {
    const Value modules = loginData.get("autoStore").get("3");
    Value times = modules.get("40");
    if (!times.isTable()) modules.set("40", times = makeTable());
    // The next resets: midnight and five in the morning (UTC) after the login.
    times.set("10074", makeMap({{"1", 1}, {"3", kLoginTime + kDay}}));
    // The login time is midnight UTC, so 5 * 3600 = 18000 seconds later is five in the morning.
    times.set("10075", makeMap({{"1", 0}, {"3", kLoginTime + 5 * 3600}}));
    times.set("10077", makeMap({{"1", 2}, {"3", kLoginTime + kDay}}));
    const Value progress = modules.get("11");
    // The outer key is the trial, the next the difficulty and the innermost "1" the stars.
    progress.set("5", makeMap({{"1", makeMap({{"1", 3}})}}));
    progress.set("7", makeMap({{"1", makeMap({{"1", 2}})}}));
    progress.set("silverDamage", 600000);
    // The same amount as the reward in the reply to the coin sweep, so change the two together.
    progress.set("silverDaily", 45000);
}

void addTrialReplies(const Value& actions) {
    // Stage 40401 matches only with times 1; with another count it falls to the last entry and is
    // refused with code 5.
    actions.set(
        "instance/silverSwipe",
        makeList(
            {makeMap({{"when", makeMap({{"instanceId", 40401}, {"times", 1}})},
                      {"code", 0},
                      {"data", makeMap({{"reward", makeMap({{"10001", 45000}})}})}}),
             makeMap(
                 {{"when", makeMap({{"instanceId", 40501}})}, {"code", 0}, {"data", makeTable()}}),
             makeMap({{"code", 5}, {"message", "this stage cannot be swept today"}})}));
    // One sweep moves counter 10075 from 0 to 1. The items to show travel outside "autoStore",
    // under "rewardShow".
    const Value counted =
        makeMap({{"autoStore",
                  makeMap({{"3", makeMap({{"40", makeMap({{"10075", makeMap({{"1", 1}})}})}})}})},
                 {"rewardShow", makeMap({{"1", makeMap({{"10001", 7000}, {"603", 2}})}})}});
    // Other replies may already be set for this request. The poison reply goes in front and the
    // earlier ones follow in their order, so a general entry among them cannot hide it. Call this
    // after whatever sets those replies, or they would replace this list.
    Value swipe = actions.get("instance/swipe");
    Value replies = makeList(
        {makeMap({{"when", makeMap({{"instanceId", 50101}})}, {"code", 0}, {"data", counted}})});
    if (swipe.isTable())
        swipe.asTable().forEachIndex(
            [&](int64_t, const Value& reply) { replies.asTable().append(reply); });
    actions.set("instance/swipe", replies);
}

// Each popup is closed and checked to be gone before the next card is tapped, because the cards
// lie on the hall beneath it. The last two steps close the hall, which leaves the drive back at
// the city.
Value trialDrive() {
    const std::string poison = at(kHall, "sc_trials/node_template[4]");
    const std::string coin = at(kHall, "sc_trials/node_template[3]");
    return makeList({
        // The building's overlay takes its taps.
        makeMap({{"wait", "city.view/btn_liliansuo_1"}}),
        makeMap({{"tap", "city.view/btn_liliansuo_1"}}),
        makeMap({{"wait", poison}}),
        makeMap({{"frames", 60}}),  // the cards' entry slide
        makeMap({{"tap", poison}}),
        makeMap({{"wait", at(kPreview, "btn_fight_quick")}}),
        makeMap({{"expect", at(kPreview, "lab_hard")}, {"text", "Normal"}}),
        makeMap({{"expect", at(kPreview, "lab_last_num")}, {"text", "2"}}),
        makeMap({{"tap", at(kPreview, "btn_fight_quick")}}),
        makeMap({{"wait", "common.sweep/btn_sweep_one"}}),
        makeMap({{"tap", "common.sweep/btn_sweep_one"}}),
        makeMap({{"wait", "common.sweep/list_result/item_run_1"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"tapOutside", "common.sweep"}}),
        makeMap({{"expect", "common.sweep"}, {"visible", false}}),
        makeMap({{"expect", at(kPreview, "lab_last_num")}, {"text", "1"}}),
        makeMap({{"tapOutside", kPreview}}),
        makeMap({{"expect", kPreview}, {"visible", false}}),
        makeMap({{"tap", coin}}),
        makeMap({{"wait", at(kCoin, "btn_saodang")}}),
        makeMap({{"expect", at(kCoin, "lab_hurt_tupo")}, {"text", "620000"}}),
        makeMap({{"tap", at(kCoin, "btn_saodang")}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"tapOutside", kCoin}}),
        makeMap({{"expect", kCoin}, {"visible", false}}),
        makeMap({{"tap", at(kHall, "btn_close")}}),
        makeMap({{"expect", kHall}, {"visible", false}}),
    });
}

}  // namespace demo
