/*
 * Gives the demo account its city activities, event states and a claimable online reward, and
 * scripts the drive that claims it. The login part writes into the autoStore tables in place, and
 * the reply part appends to the activity/getReward list, which other reply builders also extend.
 * Both use the record at 3, 12, 124 with its rewardLine, so a claim's reply updates the list that
 * login leaves empty. The drive relies on both: it starts with entry 1 claimable and ends on the
 * countdown to the next entry.
 */
#include "city_strip_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr const char* kAwards = "common.awards_display";

// The end is fixed at 2 days and 3 hours after login whatever the begin is, so an activity
// beginning 2 hours after login runs for 49 hours.
DemoActivity running(int64_t id, const char* title, std::vector<std::vector<std::string>> rows,
                     int64_t beginFromLogin = -kDay) {
    return DemoActivity{.id = id,
                        .title = title,
                        .order = 0,
                        .rows = std::move(rows),
                        .hasBegin = true,
                        .beginFromLogin = beginFromLogin,
                        .hasEnd = true,
                        .endFromLogin = 2 * kDay + 3 * kHour};
}

// The claimed list is the whole record after the claim, not only the new entry: entry 2 answers
// with 1 and 2. A nil reward leaves the reward member out of the data.
Value onlineClaim(int64_t idx, const Value& claimed, const Value& reward) {
    Value data = makeMap(
        {{"autoStore",
          makeMap({{"3",
                    makeMap({{"12", makeMap({{"124", makeMap({{"rewardLine", claimed}})}})}})}})}});
    if (!reward.isNil()) data.set("reward", reward);
    return when(makeMap({{"type", 124}, {"idx", idx}}), ok(data));
}

Value step(const char* kind, const std::string& target) {
    return makeMap({{kind, target}});
}

}  // namespace

void addCityStripLogin(const Value& player) {
    const DemoActivity featured = running(81, "Featured Hero", {{"1", "", "", "", "10002,100"}});
    const DemoActivity sale =
        running(121, "Flash Sale", {{"1", "", "", "", "10001,1000"}}, 2 * kHour);
    const DemoActivity online = running(124, "Online Rewards",
                                        {{"1", "", "", "", "10001,500"},
                                         {"67", "", "", "", "10002,20|969,1"},
                                         {"120", "", "", "", "10002,50"}});
    const DemoActivity seven = running(150, "Seven Days", {{"1", "", "", "", "10001,800"}});
    const DemoActivity sevenNew =
        running(161, "Seven-Day Event", {{"1", "", "", "", "10002,30"}}, -2 * kDay);
    const Value store = tableOf(player, "autoStore");
    const Value activities = tableOf(tableOf(store, "4"), "8");
    // An activity the login already has is kept, as the event states below are.
    for (const DemoActivity* a : {&featured, &sale, &online, &seven, &sevenNew})
        if (activities.get(std::to_string(a->id)).isNil())
            activities.set(std::to_string(a->id), activityArray(*a, kLoginTime));
    const Value modules = tableOf(store, "3");
    tableOf(modules, "12").set("124", makeMap({{"rewardLine", makeList({})}}));
    // Counted in seconds: 120 is past entry 1's one minute, while entry 2 at 67 minutes still has
    // 4020 - 120 = 3900 seconds to go. It replaces the 0 that loginData puts here.
    tableOf(modules, "19").set("onlineTimer", 120);
    const Value events = tableOf(tableOf(store, "4"), "11");
    auto keep = [&](const char* entry, const Value& state) {
        if (events.get(entry).isNil()) events.set(entry, state);
    };
    // The world boss event is the veteran's (the new account's world boss goldens choose their
    // state from their own data); the new account has no guild, so no guild boss event either.
    keep("2", makeMap({{"status", 1}, {"isStop", 0}, {"endTimer", kLoginTime + kDay + 2 * kHour}}));
    keep("4", makeMap({{"status", 2}, {"endTimer", kLoginTime + 5 * kHour}}));
}

void addCityStripReplies(const Value& actions) {
    Value claims = actions.get("activity/getReward");
    if (!claims.isTable()) actions.set("activity/getReward", claims = makeList({}));
    claims.asTable().append(onlineClaim(1, makeList({1}), makeMap({{"10001", 500}})));
    claims.asTable().append(onlineClaim(2, makeList({1, 2}), Value()));
    claims.asTable().append(
        when(makeMap({{"type", 124}, {"idx", 3}}), refused("Not online long enough")));
}

Value cityStripDrive() {
    return makeList({
        step("wait", "city.view/btn_online/timeNode/sm_kelingqu"),
        step("tap", "city.view/btn_online"),
        step("wait", kAwards),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", kAwards}}),
        makeMap({{"expect", kAwards}, {"visible", false}}),
        step("wait", "city.view/btn_online/timeNode/lab_cd"),
        makeMap({{"expect", "city.view/btn_online/timeNode/sm_kelingqu"}, {"visible", false}}),
    });
}

}  // namespace demo
