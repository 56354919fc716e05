// The red-dot manager over the data model of the city's tests: the badge rules by id, the
// messages that rebuild and count, the pushes and the listeners of a second init.

#include "views/common/red_dot_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "activity_world.h"
#include "badge_model.h"
#include "base/file.h"
#include "base/json.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/city/city_fixture.h"
#include "views/common/collection_service.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Part of the local storage keys. It has to be the id of the fixture's player, or the manager
// would not find what the tests store.
constexpr int64_t kPlayerId = 500012;

// Gives a test three ways to feed the manager: merged replies for the data model, the account's
// badge record, and values in the player's local storage. Results are read back by asking for a
// badge id or from the recorded update messages.
class RedDotManagerTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // Records the posted updates as lines such as "red_dot_update 90", so a test can check
        // which badge was posted, how often and in what order.
        updates_.listen({"red_dot_update"});
        // The view stack's own manager, initialised when the view stack was made.
        manager_ = Ref<RedDotManager>(dynamic_cast<RedDotManager*>(ui_->redDotManager()));
        ASSERT_TRUE(manager_);
    }
    // The manager belongs to the view stack, so the test's own reference is dropped before the
    // base fixture is torn down.
    void TearDown() override {
        manager_.reset();
        CityFixture::TearDown();
    }
    // Replaces the whole record rather than adding to it; flags from an earlier call are gone.
    void setBadges(const Value& record) { account_->set("redDot", record); }
    // Goes through a merge like a server reply, with kind and id as the two key levels under
    // autoStore, so the change also reaches the manager as a data change. Kind 3 holds the
    // modules: setInfo(3, 20, x) fills module 20.
    void setInfo(int64_t kind, int64_t id, const Value& data) {
        merge(makeMap({{"autoStore", makeMap({{std::to_string(kind),
                                               makeMap({{std::to_string(id), data}})}})}}));
    }
    // A mall goods entry paid in gold, its price prepared as the mall stores it; times 0 leave
    // the window unset.
    static Value goods(int64_t id, int64_t price, int64_t limit, int64_t begin = 0,
                       int64_t end = 0) {
        // A price of 0 makes the entry free, and a limit of 0 means it can be bought without a
        // limit. Tests combine the two to separate free entries from used-up ones.
        Value g = makeMap({{"goodsId", id},
                           {"pageVip", 0},
                           {"vipShow", 0},
                           {"offline", 0},
                           {"payType", 1},
                           {"price", makeList({10002, price})},
                           {"maxBuyTimes", limit}});
        if (begin) g.set("beginTime", begin);
        if (end) g.set("endTime", end);
        return g;
    }
    static void store(std::string_view keyTemplate, const Value& v) {
        userdata::setLocalData(userdata::keyWith(keyTemplate, Value(kPlayerId)), v);
    }

    // Merges the builder's reply and sets its badge record.
    void apply(const test::BadgeModel& model) {
        merge(model.reply());
        setBadges(model.badgeRecord());
    }
    // Builds rows for levels 1 to n in order, so a row's position equals its VIP level.
    static Value vipRows(int64_t n) {
        Value rows = makeTable();
        for (int64_t level = 1; level <= n; ++level)
            rows.asTable().append(makeMap({{"vipLevel", level}, {"reward", "10002,10"}}));
        return rows;
    }
    // Marks levels 1 to n as taken, with the level as a string key, the form the other module data
    // here uses.
    static Value claimed(int64_t n) {
        Value gifts = makeTable();
        for (int64_t level = 1; level <= n; ++level)
            gifts.set(std::to_string(level), 1);
        return gifts;
    }

    MessageLog updates_;
    Ref<RedDotManager> manager_;
};

// The rules over model fixtures a case builds; each case starts from the city's player.
TEST_F(RedDotManagerTest, TheRulesOverModelFixtures) {
    using test::BadgeModel;
    // The builder runs on a fresh model for each case. What it merges is undone at the end of the
    // loop for the VIP level, hero 1 and modules 4, 24 and 40; a case that fills other data has to
    // extend that step.
    struct Case {
        const char* name;
        std::function<void(BadgeModel&)> build;
        int64_t id;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"vip 12 against a 10-row table, level 10 unclaimed",
         [](BadgeModel& m) {
             // The player's level exceeds the table, so the table's end limits the check: levels 1
             // to 9 are taken and level 10 is still open.
             m.player({{"vip", 12}}).serverTable("vipGift", vipRows(10)).module(4, claimed(9));
         },
         50, true},
        {"vip 12 against a 10-row table, all 10 claimed",
         [](BadgeModel& m) {
             // Levels 11 and 12 have no row and therefore no gift, so ten claims are enough to
             // hide the badge.
             m.player({{"vip", 12}}).serverTable("vipGift", vipRows(10)).module(4, claimed(10));
         },
         50, false},
        {"recruitment: common draws used, one free gold draw",
         [](BadgeModel& m) {
             // Counter 10066 at 5 uses up the common draws; 10067 is absent and counts as unused,
             // which leaves the gold draw.
             m.module(40, makeMap({{"10066", makeMap({{"1", 5}})}}));
         },
         52, true},
        {"recruitment: every free draw used",
         [](BadgeModel& m) {
             m.module(40,
                      makeMap({{"10066", makeMap({{"1", 5}})}, {"10067", makeMap({{"1", 1}})}}));
         },
         52, false},
        {"ranked arena open with fights left", [](BadgeModel&) {}, 3, true},
        {"ranked arena open, fights used",
         [](BadgeModel& m) {
             m.module(40, makeMap({{"10058", makeMap({{"1", 5}})}}));
         },
         3, false},
        {"hero whose entry holds only owned skins",
         [](BadgeModel& m) {
             // Skin 501 is already in module 24, so the hero's entry offers nothing new.
             m.hero(1, {.level = 30}).module(24, makeMap({{"501", 1}}));
         },
         90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the manager's counts from 0 again, so counts left by the previous case cannot
        // decide whether this merge is seen as a change.
        manager_->init();
        BadgeModel model;
        c.build(model);
        apply(model);
        // Brings the hero badges up to the merged model before the id is asked.
        manager_->upateAllCardsRedDot();
        EXPECT_EQ(manager_->isShowRedDot(Value(c.id)), c.shows);
        // The next case starts again from the city's player.
        merge(makeMap(
            {{"autoStore", makeMap({{"0", makeMap({{"vip", 4}})}})},
             {"autoStoreDel", makeMap({{"2", makeMap({{"1", 1}})},
                                       {"3", makeMap({{"4", 1}, {"24", 1}, {"40", 1}})}})}}));
    }
}

TEST_F(RedDotManagerTest, TheRankedArenaClosedHidesItsBadgeWithFightsLeft) {
    // Shows first that the badge is lit, so its absence below comes from the closed arena and not
    // from a lack of fights.
    ASSERT_TRUE(manager_->isShowRedDot(Value(201)));
    // Chapter 1 alone passed: the ranked arena opens at chapter 3.
    merge(makeMap({{"autoStoreDel", makeMap({{"3", makeMap({{"11", 1}})}})}}));
    // The old progress is deleted first because a merge adds to what is already there; the
    // chapters passed before could otherwise remain and keep the arena open.
    merge(makeMap({{"autoStore", makeMap({{"3", makeMap({{"11", test::passedChapters(1)}})}})}}));
    EXPECT_FALSE(manager_->isShowRedDot(Value(201)));
    EXPECT_FALSE(manager_->isShowRedDot(Value(3)));
}

TEST_F(RedDotManagerTest, DataChangesCountHeroesStarsAndQualities) {
    // The counts begin at 0 here. The merge below then announces the heroes as changed, and that
    // alone runs the count, without a direct call.
    manager_->init();
    merge(test::BadgeModel()
              .hero(1, {.star = 2, .quality = 1})
              .hero(2, {.star = 3, .quality = 4})
              .reply());
    EXPECT_EQ(manager_->cacheCheck().CardCount, 2);
    // Sums over both heroes: stars 2 + 3 and qualities 1 + 4 both give 5.
    EXPECT_EQ(manager_->cacheCheck().CardStarCount, 5);
    EXPECT_EQ(manager_->cacheCheck().CardQualityCount, 5);
    // A change that names no hero leaves the hero counts.
    manager_->checkPointChange(makeMap({{3, makeMap({{20, true}})}}));
    EXPECT_EQ(manager_->cacheCheck().CardCount, 2);
}

TEST_F(RedDotManagerTest, TheRulesByBadgeId) {
    // The id is a Value so that a case can pass nil as well as a number.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Value id;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"mail flag",
         [this] {
             setBadges(makeMap({{"mail", true}}));
         },
         Value(0), true},
        {"no mail", [this] { setBadges(makeTable()); }, Value(0), false},
        {"no badge record", [this] { account_->set("redDot", Value()); }, Value(0), false},
        {"friend: newest 0",
         [this] {
             // An id of 0 stands for no message at all, so nothing can be new.
             setBadges(makeMap({{"maxFriendReplayId", 0}}));
         },
         Value(1), false},
        {"friend: newest -1, stored -5",
         [this] {
             // -1 is greater than the stored -5, so a bare comparison would light the badge; the
             // newest id must also be above 0.
             setBadges(makeMap({{"maxFriendReplayId", -1}}));
             store("FRIEND_MSG_COUNT_%s", Value(-5));
         },
         Value(1), false},
        {"friend: newest 5, nothing stored",
         [this] {
             setBadges(makeMap({{"maxFriendReplayId", 5}}));
         },
         Value(1), true},
        {"friend: newest 5 seen",
         [this] {
             // The newest id has to exceed the stored one; 5 against 5 is already seen.
             setBadges(makeMap({{"maxFriendReplayId", 5}}));
             store("FRIEND_MSG_COUNT_%s", Value(5));
         },
         Value(1), false},
        {"friend: a stored value that is no number counts as 0",
         [this] {
             setBadges(makeMap({{"maxFriendReplayId", 5}}));
             store("FRIEND_MSG_COUNT_%s", Value("x"));
         },
         Value(1), true},
        {"notice: newest 0 before the reward record",
         [this] {
             // The record holds a reward not taken, which would light the badge by itself, but a
             // newest id of 0 ends the check before the record is read.
             setBadges(makeMap({{"maxBulletinId", 0}}));
             store("GG_REWARD_RECORD_%s", makeMap({{1, 0}}));
         },
         Value(2), false},
        {"notice: seen, a reward not taken",
         [this] {
             // Newest 3 equals the stored 3, so the notice itself is seen. The badge comes from
             // entry 2, whose 0 marks a reward not taken.
             setBadges(makeMap({{"maxBulletinId", 3}}));
             store("GG_MAX_ID_%s", Value(3));
             store("GG_REWARD_RECORD_%s", makeMap({{1, 1}, {2, 0}}));
         },
         Value(2), true},
        {"notice: seen, a reward record that is no record",
         [this] {
             setBadges(makeMap({{"maxBulletinId", 3}}));
             store("GG_MAX_ID_%s", Value(3));
             store("GG_REWARD_RECORD_%s", Value("x"));
         },
         Value(2), false},
        {"vip gifts absent", [] {}, Value(50), true},
        {"vip gifts claimed up to the player's level",
         [this] {
             // The level is lowered to 3 so that the three claims cover it; at the city player's
             // 4, one gift would be left.
             setPlayer({{"vip", 3}});
             setInfo(3, 4, makeMap({{"1", 1}, {"2", 1}, {"3", 1}}));
         },
         Value(50), false},
        {"world boss: 2 kills, box 4 claimed",
         [this] {
             // Box 4 is the one claimed, so two kills still leave a reached box to take. The next
             // case keeps the same claim and drops the kills to 0, where no box is reached.
             setInfo(3, 21, makeMap({{"rewardLine", makeList({4})}}));
             setInfo(4, 12, makeMap({{"dateKillBossTimes", 2}}));
         },
         Value(51), true},
        {"world boss: no kill today",
         [this] {
             setInfo(3, 21, makeMap({{"rewardLine", makeList({4})}}));
             setInfo(4, 12, makeMap({{"dateKillBossTimes", 0}}));
         },
         Value(51), false},
        {"tasks: chest 2 reached, every task claimed",
         [this] {
             // With all 20 tasks claimed, the chests alone can light the badge: a score of 90 has
             // reached chest 2, and the record lists chest 1.
             Value all = makeTable();
             for (int64_t id = 1; id <= 20; ++id)
                 all.asTable().append(Value(id));
             setInfo(
                 3, 14,
                 makeMap({{"rewardLine", all}, {"score", 90}, {"scoreRewardLine", makeList({1})}}));
         },
         Value(71), true},
        {"tasks: chests claimed as far as reached",
         [this] {
             // The same score with chests 1 and 2 claimed: 90 points reach no further chest, so
             // nothing is left.
             Value all = makeTable();
             for (int64_t id = 1; id <= 20; ++id)
                 all.asTable().append(Value(id));
             setInfo(
                 3, 14,
                 makeMap(
                     {{"rewardLine", all}, {"score", 90}, {"scoreRewardLine", makeList({1, 2})}}));
             setInfo(3, 10, makeMap({{"1", 10}}));
         },
         Value(71), false},
        {"guild boss fights",
         [this] {
             setInfo(3, 68, makeMap({{"times", 1}}));
         },
         Value(303), true},
        {"guild application",
         [this] {
             setBadges(makeMap({{"guildApply", true}}));
         },
         Value(6), true},
        {"guild flags of the wrong kind",
         [this] {
             // Strings do not count as set flags, even though they are not empty.
             setBadges(makeMap({{"guildApply", "yes"}, {"guildStoreApply", "1"}}));
         },
         Value(6), false},
        {"weather arena not running: no replay badge",
         [this] {
             // Replay 5 with nothing stored would count as new in a running arena; here the
             // arena's state decides first.
             setBadges(makeMap({{"maxPvpWeatherReplayId", 5}}));
         },
         Value(204), false},
        {"weather arena not running: no fights badge", [] {}, Value(203), false},
        {"weather arena not running",
         [this] {
             setBadges(makeMap({{"maxPvpWeatherReplayId", 5}}));
         },
         Value(4), false},
        {"mall: a free limited entry outside its window",
         [this] {
             // The entry is free and not yet bought, but its window from 1 to 2 has long passed.
             setBadges(makeMap({{"mall", makeMap({{"1", goods(7, 0, 1, 1, 2)}})}}));
         },
         Value(73), false},
        {"mall: then a free limited entry with purchases left",
         [this] {
             // The expired entry comes first and must not end the search: entry 8 behind it has no
             // window and a limit of 2.
             setBadges(makeMap(
                 {{"mall", makeMap({{"1", goods(7, 0, 1, 1, 2)}, {"2", goods(8, 0, 2)}})}}));
             // Module 27 holds the purchases by goods id. One of two is used, which leaves one.
             setInfo(3, 27, makeMap({{"8", makeList({1})}}));
         },
         Value(73), true},
        {"mall: its purchases used up",
         [this] {
             setBadges(makeMap({{"mall", makeMap({{"2", goods(8, 0, 2)}})}}));
             setInfo(3, 27, makeMap({{"8", makeList({2})}}));
         },
         Value(73), false},
        {"mall: a free entry without a limit",
         [this] {
             // With a limit of 0 no purchase count is needed, so the free entry stays available.
             setBadges(makeMap({{"mall", makeMap({{"3", goods(9, 0, 0)}})}}));
         },
         Value(73), true},
        {"mall: goods with a price",
         [this] {
             setBadges(makeMap({{"mall", makeMap({{"3", goods(9, 100, 0)}})}}));
         },
         Value(73), false},
        {"peak arena", [] {}, Value(5), false},
        {"activity", [] {}, Value(100), false},
        {"an unknown id", [] {}, Value(77), false},
        {"no id", [] {}, Value(), false},
    };
    // Between cases the badge record and the three local values are cleared, but data set through
    // setInfo or setPlayer stays. A later case therefore sees the modules of earlier ones and has
    // to set whatever its rule reads, and reordering the cases can change results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBadges(makeTable());
        c.setUp();
        EXPECT_EQ(manager_->isShowRedDot(c.id), c.shows);
        // Storing nil clears the value, so the next case starts as if nothing had been seen.
        for (const char* key : {"FRIEND_MSG_COUNT_%s", "GG_MAX_ID_%s", "GG_REWARD_RECORD_%s"})
            store(key, Value());
    }
}

TEST_F(RedDotManagerTest, RefreshesRebuildAndPostTheHeroBadgeOnceEachAfterASecondInit) {
    // Without a hero the rebuild does not run and nothing is posted.
    message::postMessage("currencyRefresh");
    EXPECT_THAT(updates_.lines, IsEmpty());
    // Adds one hero as the plain list a reply carries, which gives the rebuild something to work
    // on.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"2", makeMap({{"1", makeList({1, 3, 0, 3, 20, "0", makeList({1, 1, 1, 0}),
                                                  makeList({-1, -1, -1, -1, -1, -1}), 1000,
                                                  makeTable(), makeList({0, 0, 0, 0, 0}),
                                                  makeTable(), 0, 0})}})}})}}));
    // The manager was already initialised with the view stack. If this second call added listeners
    // on top of the first ones, each message below would post twice.
    manager_->init();
    for (const char* name : {"currencyRefresh", "itemRefresh", "levelChange"}) {
        SCOPED_TRACE(name);
        // Drops the lines of the merge, of init and of the previous message, so exactly one line
        // has to come from this message.
        updates_.lines.clear();
        message::postMessage(name);
        EXPECT_THAT(updates_.lines, ElementsAre("red_dot_update 90"));
    }
}

TEST_F(RedDotManagerTest, DataChangesCountOnlyWhatTheyName) {
    // These merges may already move the counts, which is why init follows them and the checks
    // start from 0.
    setInfo(3, 20, makeMap({{"1", makeList({3, 1})}, {"2", makeList({0, 1})}}));
    setInfo(3, 24, makeMap({{"7", 1}}));
    manager_->init();  // the counts start again at 0
    // The change names its data by kind and id, here module 20 of kind 3. Both weapon entries are
    // counted, including the one whose first number is 0.
    manager_->checkPointChange(makeMap({{3, makeMap({{20, true}})}}));
    EXPECT_EQ(manager_->cacheCheck().SBCount, 2);
    EXPECT_EQ(manager_->cacheCheck().skinCount, 0);  // module 24 was not named
    manager_->checkPointChange(makeMap({{3, makeMap({{24, true}})}}));
    EXPECT_EQ(manager_->cacheCheck().skinCount, 1);
    // Neither change named a hero, so the hero count is still where init left it.
    EXPECT_EQ(manager_->cacheCheck().CardCount, 0);
}

TEST_F(RedDotManagerTest, EachMovedCountRefreshesItsCollectionAndPostsTheCollectionBadge) {
    manager_->init();
    // Whatever init posted is dropped, so the lines below belong to the merge.
    updates_.lines.clear();
    // A merge whose data change moves the weapons and the skins: two refreshes, two posts.
    const Value reply = test::BadgeModel()
                            .module(20, makeMap({{"1", makeList({3, 1})}}))
                            .module(24, makeMap({{"7", 1}}))
                            .reply();
    merge(reply);
    // One post for each count that moved, not one for the merge: weapons went from 0 to 1 and
    // skins from 0 to 1.
    EXPECT_THAT(updates_.lines, ElementsAre("red_dot_update 91", "red_dot_update 91"));
    EXPECT_EQ(manager_->cacheCheck().SBCount, 1);
    EXPECT_EQ(manager_->cacheCheck().skinCount, 1);
    // The same counts again: no flag is set, nothing is refreshed.
    updates_.lines.clear();
    // The reply names both modules again, but the counts are compared with the cached 1 and 1, so
    // naming alone does not cause a refresh.
    merge(reply);
    EXPECT_THAT(updates_.lines, IsEmpty());
    // The weapon now held can be activated in the collection.
    EXPECT_TRUE(manager_->isShowRedDot(Value(91)));
}

// The kept claim answers of a show type, as "id+" or "id-", in id order.
std::vector<std::string> kept(RedDotManager& manager, int64_t showType) {
    std::vector<std::pair<int64_t, bool>> flags;
    const Value map = manager.getActivityRedDot(Value(showType));
    // A show type without a table gives an empty list, which is how the tests see that nothing was
    // kept.
    if (const ::Table* t = map.tablePtr())
        t->forEach([&](const Value& id, const Value& flag) {
            flags.push_back({id.toInt(0), flag.truthy()});
        });
    // The table's order is not relied on. Sorting happens on the numbers, before they become text:
    // as strings "10+" would come before "3+".
    std::sort(flags.begin(), flags.end());
    std::vector<std::string> out;
    for (const auto& [id, flag] : flags)
        out.push_back(std::to_string(id) + (flag ? "+" : "-"));
    return out;
}

// The shipped activity_show: 10 and 146 are limited-time events (show type 1), 14 and 83 are
// welfare (2), 119 a ranking board (3).
TEST_F(RedDotManagerTest, ActivityBadgesAreTheClaimRulesOfTheShippedShowTypes) {
    test::ActivityWorld world(*account_);
    // Builds a reward row with the threshold in the first column and the reward in the last; the
    // columns between stay empty.
    const auto tier = [](const char* threshold) {
        return makeList({threshold, "", "", "", "10002,100"});
    };
    // Activity 10 has tiers at 100, 300 and 600. With 300 recharged and tier 1 claimed, tier 2 is
    // open, hence "10+". Activities 146 and 14 have no progress against their tiers and are kept
    // with "-".
    world.activity(RawActivity(10).rows(makeList({tier("100"), tier("300"), tier("600")})))
        .progress(10, R"({"totalRecharge": 300, "rewardLine": [1]})")
        .activity(RawActivity(146).rows(makeList({tier("100")})))
        .activity(RawActivity(14).rows(makeList({tier("1")})))
        .activity(RawActivity(119).rows(makeList({tier("0")})));
    // Evaluates the activities and fills the maps that the checks below read by show type.
    manager_->updateRedDot();
    EXPECT_THAT(kept(*manager_, 1), ElementsAre("10+", "146-"));
    EXPECT_THAT(kept(*manager_, 2), ElementsAre("14-"));
    EXPECT_THAT(kept(*manager_, 200), IsEmpty());  // no festival runs
    // Badge 102 follows the events map, where 10 is open; 101 follows the welfare map, where 14 is
    // not.
    EXPECT_TRUE(manager_->isShowRedDot(Value(102)));
    EXPECT_FALSE(manager_->isShowRedDot(Value(101)));
    // The ranking races are never evaluated, not even when asked.
    manager_->checkAllActivity(3);
    EXPECT_THAT(kept(*manager_, 3), IsEmpty());

    // A month card whose day's reward is open lights its badge and the welfare map.
    EXPECT_FALSE(manager_->isShowRedDot(Value(10183)));
    // The test does not call updateRedDot again after this, so the badge and the welfare map have
    // to follow the new data without it.
    world.activity(RawActivity(83))
        .serverTable("monthCard", R"({"1": {"priceType": 1, "price": 5, "day": 30}})")
        .module(28, R"({"1": [1000]})");
    EXPECT_TRUE(manager_->isShowRedDot(Value(10183)));
    EXPECT_TRUE(manager_->isShowRedDot(Value(101)));
    EXPECT_THAT(kept(*manager_, 2), ElementsAre("14-", "83+"));
    // The tier claimed: nothing left in the events.
    world.progress(10, R"({"totalRecharge": 300, "rewardLine": [1, 2]})");
    // Tiers 1 and 2 are claimed and 300 does not reach the third at 600; 146 is still without
    // progress, so no event holds the badge up.
    EXPECT_FALSE(manager_->isShowRedDot(Value(102)));
}

// The demo's login, answered by the loopback server from the demo script, lights the events
// badge with its recharge, spend and draw tiers, and the welfare badge with its task tier.
TEST_F(RedDotManagerTest, TheDemoLoginHasARechargeTierToClaim) {
    // The script is read from the build directory and has to exist there before the test runs; a
    // missing or broken file ends the test with the reader's message.
    auto text = readWholeFile(GAME_BINARY_DIR "/tools/demo-script/demo.json");
    ASSERT_TRUE(text) << text.error().message;
    auto script = jsonDecode(*text);
    ASSERT_TRUE(script) << script.error().message;
    startServer(script->get("ws").get("actions"));
    // The badge is off before the login, so its light afterwards comes from the data the login
    // brings.
    EXPECT_FALSE(manager_->isShowRedDot(Value(102)));
    net_->doServerLogic("player/getLoginData", {});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(manager_->isShowRedDot(Value(102)));
    // The seven-day tasks (150) have no claim of their own yet; the target page's counter row
    // (52) is met; the recharge days (89), the daily targets (61) and the exchange (29) have a
    // claim each; the notices and the calendar (20, 43, 92, 144) never do.
    EXPECT_THAT(kept(*manager_, 1), ElementsAre("3+", "10+", "11+", "20-", "29+", "43-", "52+",
                                                "61+", "89+", "92-", "144-", "150-", "176+"));
    EXPECT_TRUE(manager_->isShowRedDot(Value(101)));
    // 145 is signed today; the login-day grid 310 has no claim rule of the badges; the first
    // recharge's reward (14) waits to be claimed, as do the month card 101 (83) and the free
    // privilege row (174) and the VIP 5 row (62); the growth fund (82) is not bought.
    EXPECT_THAT(kept(*manager_, 2), ElementsAre("14+", "51+", "62+", "82-", "83+", "126+", "127+",
                                                "135+", "145-", "148-", "174+", "310-"));
}

TEST(CollectionBadge, ReadsCanActivateItemsAndReceivableBoxes) {
    // Most cases give just one of the three keys, so an absent key must read as nothing to claim.
    // In the reward lists 1 marks a box that can be received and 2 one already taken: [0, 1]
    // lights the badge and [2, 2] does not.
    const struct {
        const char* name;
        const char* json;
        bool badge;
    } cases[] = {
        {"empty", R"({"TJItems": {}, "TJRewards": {}, "TJLvRewardState": 0})", false},
        {"an item to activate", R"({"TJItems": {"1": {"501": 1}}})", true},
        {"a hero group map is not looked into", R"({"TJItems": {"2": {"3": {"501": 1}}}})", false},
        {"a box to receive", R"({"TJRewards": {"1": [0, 1]}})", true},
        {"a total line to receive", R"({"TJRewards": {"total": {"2": 1}}})", true},
        {"boxes received", R"({"TJRewards": {"1": [2, 2]}})", false},
        {"the level reward", R"({"TJLvRewardState": 1})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(collection::hasBadge(jsonDecode(c.json).value()), c.badge);
    }
}

TEST_F(RedDotManagerTest, PushesSetTheirFlagsOnlyWithTheBadgeRecord) {
    // Without the account's badge record nothing changes and nothing is posted.
    account_->set("redDot", Value());
    message::postMessage("push_functionType_2", makeTable());
    EXPECT_THAT(updates_.lines, IsEmpty());

    setBadges(makeTable());
    // Push 2 sets the mail flag, which badge 0 reads.
    message::postMessage("push_functionType_2", makeTable());
    EXPECT_TRUE(manager_->isShowRedDot(Value(0)));
    message::postMessage("push_functionType_14", makeTable());  // no targetPlayerId
    EXPECT_FALSE(manager_->isShowRedDot(Value(301)));
    // With a target player the push counts as a guild application. It lights badge 301, while the
    // update is posted for badge 6.
    message::postMessage("push_functionType_14", makeMap({{"targetPlayerId", 9}}));
    EXPECT_TRUE(manager_->isShowRedDot(Value(301)));
    // Push 1 without a follow replay leaves the newest id as it was.
    message::postMessage("push_functionType_1", makeTable());
    EXPECT_TRUE(account_->get("redDot").get("maxFriendReplayId").isNil());
    // The newest id is the highest numeric key among the replays: of 12, 30 and "x" it is 30, and
    // "x" is passed over.
    setInfo(3, 55, makeMap({{"5", makeMap({{"12", 1}, {"30", 1}, {"x", 1}})}}));
    message::postMessage("push_functionType_1", makeTable());
    EXPECT_EQ(account_->get("redDot").get("maxFriendReplayId"), Value(30));
    // Five pushes came after the record was set but three updates were posted: push 14 without a
    // target and push 1 without a replay changed nothing and stayed silent.
    EXPECT_THAT(updates_.lines,
                ElementsAre("red_dot_update 0", "red_dot_update 6", "red_dot_update 1"));

    // A store application list that is no list changes nothing; a list with an entry sets the flag.
    updates_.lines.clear();
    // The fresh record has lost the newest replay id, so push 1 finds 30 again and posts badge 1.
    setBadges(makeTable());
    // The player is given a guild along with the malformed list, so the list's wrong type, not a
    // missing guild, keeps badge 302 dark.
    merge(test::BadgeModel()
              .player({{"guildId", 3001}})
              .guildInfo(4, makeMap({{"apply", "x"}}))
              .reply());
    message::postMessage("push_functionType_1", makeTable());
    EXPECT_THAT(updates_.lines, ElementsAre("red_dot_update 1"));
    EXPECT_FALSE(manager_->isShowRedDot(Value(302)));
    merge(test::BadgeModel().guildInfo(4, makeMap({{"apply", makeList({7})}})).reply());
    message::postMessage("push_functionType_1", makeTable());
    EXPECT_TRUE(manager_->isShowRedDot(Value(302)));

    // The number acts as the flag: 0 clears badge 301 and, further down, 2 lights it again.
    manager_->updateRedDotValue(Value(301), Value(0));
    EXPECT_FALSE(manager_->isShowRedDot(Value(301)));
    manager_->updateRedDotValue(Value(0), Value(5));  // other ids are ignored
    manager_->updateRedDotValue(Value(301), Value(2));
    EXPECT_TRUE(manager_->isShowRedDot(Value(301)));
}

}  // namespace
