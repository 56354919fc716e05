// The kit's activity rules over activities merged into the model as the server sends them, with
// the application's hosts and the shipped design tables; requests, purchases and stacked
// screens are recorded.

#include "uieasy/activity_easy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activity_world.h"
#include "app/lib.h"
#include "app/scoped_account.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "log_capture.h"
#include "scoped_env.h"
#include "uieasy/host.h"
#include "uieasy/include.h"
#include "uieasy/screen_host.h"
#include "uieasy/table.h"
#include "utils/foo/time.h"

namespace {

using test::ActivityWorld;
using test::RawActivity;
using ::testing::ElementsAre;

// 2026-01-01 00:00:00 UTC.
constexpr double kNow = 1767225600;
// In seconds, the unit of the activities' begin and end times. kNow is a midnight in UTC, so whole
// days taken from it are UTC midnights too.
constexpr double kDay = 86400;

// Rows as the server writes them: each a list of cells.
Value rows(std::initializer_list<Value> list) {
    // Rows are appended from index 1 on, and that index is the number by which rewardLine, the
    // claims and the purchases name a row. Reordering the rows in a case therefore changes what
    // its progress record means.
    Value out = makeTable();
    for (const Value& r : list)
        out.asTable().append(r);
    return out;
}
// A tier row: its threshold in field 1 and a reward in field 5.
Value tier(const Value& threshold) {
    // The three empty cells keep the reward at field 5. The cells are texts as the server sends
    // them and are converted on the way into the model, so a threshold of "300" is read back as
    // the number 300.
    return makeList({threshold, "", "", "", "10002,100"});
}

// One recorded server request with its arguments in the order sent. Its completion is kept apart,
// in onSent_, so that a test can play the server's reply when it wants to.
struct Sent {
    std::string name;
    std::vector<Value> args;
};
// One recorded purchase. Of the completion just its presence is kept, so a purchase never
// completes in these tests.
struct Bought {
    Value productType, productId, extra;
    std::string confirmText;
    bool withCompletion = false;
};
// One recorded request to open a screen; no screen is built for it.
struct Stacked {
    std::string name;
    std::vector<Value> args;
};

// Fixture over the shipped tables with a stopped clock. fresh() gives a new model and empty
// recorders and may be called again within a test, while the tables stay loaded from SetUp to
// TearDown. Clock sources, hosts, gvars and the language are shared by the whole process, so
// TearDown has to put them back.
class ActivityEasy : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        // A fatal failure in SetUp keeps the test's body from running, so no test works on tables
        // that did not load.
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        // Clock, zone and language are set before fresh(), so that the model, the hosts and
        // timetool::load() start with them in place.
        clocks::setDeviceTimeSource([] { return kNow; });
        app::UNIVERSAL_TIMEDELTA = app::zoneTimeDelta("cn");
        app::LANGUAGE = "en";
        fresh();
    }
    void TearDown() override {
        // The world is built over the account, so it is released first.
        world_.reset();
        account_.reset();
        gvars = Value();
        // The recorders in the screen host capture the fixture by this; left installed, they would
        // point to a destroyed object once the test is over.
        uieasy::setScreenHost({});
        uieasy::setHost({});
        tsv::clear();
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
        app::LANGUAGE.clear();
    }

    // A new model, the application's hosts over it with recorders, the clock at kNow.
    void fresh() {
        // Released from the top down and then rebuilt from the bottom up: the world refers to the
        // account it was made with, which must not go away under it.
        world_.reset();
        account_.reset();
        account_ = std::make_unique<test::ScopedAccount>();
        world_ = std::make_unique<ActivityWorld>(*account_);
        gvars = makeTable();
        installUieasyHost();
        // Works on a copy of the host that installUieasyHost() has just put in place, so the
        // functions not replaced below stay the application's own. Taking the copy earlier would
        // lose them.
        uieasy::ScreenHost h = uieasy::screenHost();
        h.doServerLogic = [this](std::string_view name, std::vector<Value> args,
                                 std::function<void(const Value&)> done) {
            sent_.push_back({std::string(name), std::move(args)});
            // Just the completion of the latest request is kept, and nothing calls it until the
            // test does. That makes the moment between request and reply visible to the test.
            onSent_ = std::move(done);
        };
        h.recharge = [this](const Value& type, const Value& id, const Value& extra,
                            std::string_view text, std::function<void(const Value&)> done) {
            bought_.push_back({type, id, extra, std::string(text), bool(done)});
        };
        h.stackUI = [this](std::string_view name, std::vector<Value> args) -> Ref<engine::Node> {
            stacked_.push_back({std::string(name), std::move(args)});
            // The null node stands for a screen that was not built; the tests look at the recorded
            // name and arguments instead.
            return nullptr;
        };
        // Reports each view as built, so the outcome does not hang on which screens exist.
        h.viewBuilt = [](std::string_view, std::string_view) { return true; };
        uieasy::setScreenHost(std::move(h));
        // Cleared after the hosts are in place, so each round starts from zero. onSent_ is not
        // cleared, so call it only after a request made in the same round.
        sent_.clear();
        bought_.clear();
        stacked_.clear();
        timetool::load();
        // Tests that move the clock afterwards have to set it back themselves or call fresh().
        world_->at(kNow);
    }
    ActivityWorld& world() { return *world_; }

    // One rule's cases: each on a new model.
    struct Case {
        const char* name;
        std::function<void(ActivityWorld&)> build;
        int64_t id;
        bool claimable;
    };
    // Runs each case on its own model, so progress or player data of one case cannot make the next
    // one pass. The answer is read with truthy(), which takes nil and false alike; where the
    // difference matters, tests compare with Value(false) or isNil() directly.
    void expectRule(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            fresh();
            c.build(world());
            EXPECT_EQ(uieasy::checkActivityHasCanReceive(c.id).truthy(), c.claimable);
        }
    }

    // Declared ahead of world_, so even plain destruction, which runs in reverse order, ends the
    // world before its account.
    std::unique_ptr<test::ScopedAccount> account_;
    std::unique_ptr<ActivityWorld> world_;
    std::vector<Sent> sent_;
    std::function<void(const Value&)> onSent_;
    std::vector<Bought> bought_;
    std::vector<Stacked> stacked_;
};

// ---- Records

TEST_F(ActivityEasy, TheMergedRecordsAndTheRawSlots) {
    world().activity(RawActivity(10)
                         .rows(rows({tier("100"), tier("300")}))
                         .begin(kNow - kDay)
                         .end(kNow + kDay)
                         .order(5)
                         .title("Recharge"));
    world().activity(RawActivity(200).display(
        makeList({makeList({"jieri_a", "ui_activity_jr", "pic_a", "5|7"})})));
    // raw() puts a value into the slot as it is. 30 becomes a number where a list belongs, and 31
    // a list with texts in the places of numbers; the readers must answer with their defaults and
    // not fail.
    world().raw(30, Value(7));
    world().raw(31, makeList({31, 0, "late", "", 1, 0, "soon"}));
    world().progress(10, R"({"totalRecharge": 300, "rewardLine": [1]})");

    const Value record = uieasy::activityRecord(10);
    EXPECT_EQ(record.getString("title"), "Recharge");
    EXPECT_EQ(record.get("beginTime"), Value(kNow - kDay));
    // Cells arrive converted: the reward text is a list of pairs.
    EXPECT_EQ(uieasy::activityRows(10).get(2).get(1), Value(300));
    EXPECT_EQ(uieasy::activityRows(10).get(1).get(5).get(1), Value(10002));
    EXPECT_EQ(uieasy::activityProgress(10).get("totalRecharge"), Value(300));
    // An activity without progress gives an empty table and not nil, so callers can read fields
    // from it without a check.
    EXPECT_TRUE(uieasy::activityProgress(11).isTable());

    // A missing begin is an empty optional and not 0, which could be taken for a time. A null
    // entry3 expects nil, since only 200 was given a display list.
    struct Case {
        int64_t id;
        double order;
        std::optional<double> begin;
        const char* entry3;
    } cases[] = {
        {10, 5, kNow - kDay, nullptr},  {200, 0, std::nullopt, "pic_a"},
        {30, 0, std::nullopt, nullptr},  // not a list
        {31, 0, std::nullopt, nullptr},  // order and begin are texts
        {99, 0, std::nullopt, nullptr},  // not running
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(uieasy::activityOrder(c.id), c.order);
        EXPECT_EQ(uieasy::activityRawBegin(c.id), c.begin);
        const Value entry = uieasy::activityDisplayEntry(c.id);
        EXPECT_EQ(entry.get(3), c.entry3 ? Value(c.entry3) : Value());
    }
    // The running ids, the broken ones included, but no key that is not an id; an ended activity
    // goes with its record.
    account_->merge()(
        makeMap(
            {{"autoStore", makeMap({{4, makeMap({{8, makeMap({{"activityRefresh_", true}})}})}})}}),
        false);
    world().end(31);
    std::vector<int64_t> ids;
    uieasy::runningActivityIds().asTable().forEachIndex(
        [&](int64_t, const Value& id) { ids.push_back(id.asInt()); });
    // Sorted because the ids are compared as a set: their order in the running list is not part of
    // what is tested.
    std::sort(ids.begin(), ids.end());
    EXPECT_THAT(ids, ElementsAre(10, 30, 200));
    // After the end the record is an empty table, the same form in which missing progress is
    // returned.
    EXPECT_EQ(uieasy::activityRecord(31).asTable().size(), 0u);
}

TEST_F(ActivityEasy, AnActivityShowsInTheCityWhileItsRawArrayIsNotEmpty) {
    world().activity(RawActivity(148).end(kNow + kDay));
    world().raw(152, makeTable());
    world().raw(153, Value(7));
    struct Case {
        Value id;
        bool shown;
    };
    // A number and its text name the same activity. 152 has an empty list, 153 a value that is no
    // list and 154 no slot at all; the three give the same answer, as do an id that is no number
    // and nil.
    const Case cases[] = {{148, true},  {"148", true}, {152, false},    {153, false},
                          {154, false}, {"x", false},  {Value(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.describe());
        // Nil, not false, when it does not show.
        EXPECT_EQ(uieasy::checkCityHasDLActivityShow(c.id), c.shown ? Value(true) : Value());
    }
}

TEST_F(ActivityEasy, TheSevenDayEventShowsUntilSevenDaysHavePassed) {
    struct Case {
        std::optional<double> begunSecondsAgo;
        bool shown;
    };
    // A begin that is still a day ahead shows the event as well: just the passing of seven days
    // hides it. The edge is exact, as 604799 seconds after the begin it shows and at 604800 it
    // does not.
    const Case cases[] = {{-kDay, true},        {0, true},
                          {7 * kDay - 1, true}, {7 * kDay, false},
                          {30 * kDay, false},   {std::nullopt, false}};  // no begin time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begunSecondsAgo.value_or(-1));
        std::optional<double> begin;
        if (c.begunSecondsAgo) begin = kNow - *c.begunSecondsAgo;
        world().activity(RawActivity(161).begin(begin));
        EXPECT_EQ(uieasy::checkCityHasDLActivityShow(161).truthy(), c.shown);
    }
}

TEST_F(ActivityEasy, TheEventStatesOfTheCityIcons) {
    const Value past(kNow - 60), future(kNow + 60);
    // Merges one event's state into the stored model at autoStore, 4, 11, entry, the place from
    // which the icon checks are expected to read it.
    const auto setEvent = [&](int64_t entry, const Value& state) {
        account_->merge()(
            makeMap({{"autoStore", makeMap({{4, makeMap({{11, makeMap({{entry, state}})}})}})}}),
            false);
    };
    struct Case {
        const char* what;
        Value state;
        bool weather, guildBoss;
    };
    // Each state is written to entries 2 and 11, so one table serves both icons. They differ in
    // the stopped row alone, where isStop hides the weather icon but leaves the guild boss open.
    // An end timer of 0 means no end, and one equal to the current time counts as over.
    const Case cases[] = {
        {"running", makeMap({{"status", 1}}), true, true},
        {"running until later", makeMap({{"status", 1}, {"endTimer", future}}), true, true},
        {"ended", makeMap({{"status", 1}, {"endTimer", past}}), false, false},
        {"ends now", makeMap({{"status", 1}, {"endTimer", kNow}}), false, false},
        {"no end time", makeMap({{"status", 1}, {"endTimer", 0}}), true, true},
        {"status 2", makeMap({{"status", 2}}), false, false},
        {"no status", makeMap({{"isStop", 0}}), false, false},
        {"stopped", makeMap({{"status", 1}, {"isStop", 1}}), false, true},
        {"not a record", Value(7), false, false},
    };
    // Asked before an entry exists: a missing state must read as closed.
    EXPECT_FALSE(uieasy::checkCityWorldBossIconShow());
    EXPECT_FALSE(uieasy::checkCityFYYWIconShow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setEvent(2, c.state);
        setEvent(11, c.state);
        EXPECT_EQ(uieasy::checkCityFYYWIconShow(), c.weather);
        EXPECT_EQ(uieasy::checkCityJTFBIsOpen(), c.guildBoss);
    }
    // The peak season runs until its status is 4; the world boss while its record exists.
    for (const auto& [status, shown] :
         {std::pair{Value(1), true}, {Value(3), true}, {Value(4), false}, {Value(), false}}) {
        SCOPED_TRACE(status.describe());
        // The season field keeps the record from being empty when the status is nil, so the last
        // case tests a record without a status and not a missing record.
        setEvent(4, makeMap({{"status", status}, {"season", 1}}));
        EXPECT_EQ(uieasy::checkCityDFYWIconShow(), shown);
    }
    setEvent(1, makeMap({{"bossId", 1901}}));
    EXPECT_TRUE(uieasy::checkCityWorldBossIconShow());
}

TEST_F(ActivityEasy, AShowTypeShowsWhileARunningActivityListsItInTheShippedTable) {
    // Shipped: 10 under show type 1, 14 under 2, 201 under 200, 119 under 3.
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(1));
    world().activity(RawActivity(10));
    // An activity that runs without a row in the table must be passed over and must not disturb
    // the answer for the others.
    world().activity(RawActivity(999));  // no row
    EXPECT_TRUE(uieasy::checkCityHasActivityShowType(1));
    EXPECT_TRUE(uieasy::checkCityHasActivityShowType("1"));
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(2));
    world().activity(RawActivity(201));
    EXPECT_TRUE(uieasy::checkCityHasActivityShowType(200));
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(3));
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(Value()));
    // The table still lists 10 under type 1, but ending it takes the type away again: both the
    // listing and the running activity are needed.
    world().end(10);
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(1));
}

TEST_F(ActivityEasy, DropEventsAddTheirItemsToLevelsOfATypeWhileTheyRun) {
    // Row k of itemDatas belongs to dungeon type k; field 5 is one pair or a list of them.
    const auto event = [](int64_t id, const char* type2Drops) {
        return RawActivity(id).rows(
            rows({makeList({1, "", "", "", "501,1"}), makeList({2, "", "", "", type2Drops})}));
    };
    // Only "601,2" is a pair. The parts 602 and 7 have no count, and the expectation below shows
    // that they add no item.
    world().activity(event(92, "601,2|602|7"));
    world().activity(event(408, "603,1"));
    // Has the same row layout as the two drop events, so 699 missing from the result shows that
    // the activity's id decides, not the form of its rows.
    world().activity(event(93, "699,1"));  // not a drop event
    // Returns the item ids as sorted texts, so the comparison does not rest on the table's own
    // order. A result that is no table gives an empty list, so nil and an empty map are not told
    // apart here.
    const auto keys = [](const Value& map) {
        std::vector<std::string> out;
        if (const ::Table* t = map.tablePtr())
            for (const Value& k : t->keys())
                out.push_back(k.describe());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(keys(uieasy::getPVEDropItemsFromActivity(1)), (std::vector<std::string>{"501"}));
    EXPECT_EQ(keys(uieasy::getPVEDropItemsFromActivity(2)),
              (std::vector<std::string>{"601", "603"}));
    EXPECT_TRUE(keys(uieasy::getPVEDropItemsFromActivity(3)).empty());
    EXPECT_TRUE(keys(uieasy::getPVEDropItemsFromActivity("x")).empty());
}

// ---- Time window, bonus, claims and purchases

TEST_F(ActivityEasy, TheTimeWindowInUnixSeconds) {
    struct Case {
        const char* what;
        std::optional<double> begin, end;
        bool open;
    };
    // Both edges are exclusive: at the begin itself and at the end itself the activity is closed.
    // Without an end the begin does not count, which the first row shows with a begin a day ahead
    // that is still open.
    const Case cases[] = {
        {"no end", kNow + kDay, std::nullopt, true}, {"inside", kNow - 1, kNow + 1, true},
        {"begins now", kNow, kNow + kDay, false},    {"ends now", kNow - kDay, kNow, false},
        {"no begin", std::nullopt, kNow + 1, true},  {"over", kNow - 2 * kDay, kNow - kDay, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().activity(RawActivity(185).begin(c.begin).end(c.end));
        EXPECT_EQ(uieasy::isActivityOpen(185), c.open);
    }
    EXPECT_FALSE(uieasy::isActivityOpen(186));
}

TEST_F(ActivityEasy, DayCountsAfterTheOpeningDateAtTheDevicesMidnight) {
    // Begin 3 and end 10 on a server opened 2024-05-01: open strictly between the device zone's
    // midnights of 05-04 and 05-08.
    constexpr double kUtcMidnight = 1714521600;  // 2024-05-01 00:00 UTC
    // POSIX zone names carry the opposite sign, so JST-9 lies nine hours ahead of UTC and its
    // midnight comes 32400 seconds earlier in Unix time: 1714521600 - 32400 = 1714489200.
    for (const auto& [zone, offset] : {std::pair{"UTC0", 0.0}, {"JST-9", 9 * 3600.0}}) {
        SCOPED_TRACE(zone);
        // The zone is changed for one round of the loop and has to be in place before the window
        // is evaluated, since the midnights are those of the device.
        const test::ScopedEnv tz("TZ", zone);
        const double midnight = kUtcMidnight - offset;
        world().openServerDate("2024-05-01").activity(RawActivity(186).begin(3).end(10));
        // The cases sit a second apart around each edge: at midnight plus three days it is closed
        // and one second later open, one second before midnight plus seven days it is open and at
        // it closed.
        struct Case {
            double at;
            bool open;
        } cases[] = {{midnight + 3 * kDay, false},
                     {midnight + 3 * kDay + 1, true},
                     {midnight + 7 * kDay - 1, true},
                     {midnight + 7 * kDay, false},
                     {midnight + 10 * kDay - 1, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.at - midnight);
            world().at(c.at);
            EXPECT_EQ(uieasy::isActivityOpen(186), c.open);
        }
        // The cases moved the clock, so it goes back before the next zone and before the check of
        // the bad date.
        world().at(kNow);
    }
    // An opening date that is not Y-M-D closes a day-count activity, logged.
    const test::LogCapture log;
    // A window of 0 to 9999 days would hold almost any moment, so the unreadable date is what
    // closes the activity.
    world().openServerDate("2024/05/01").activity(RawActivity(186).begin(0).end(9999));
    EXPECT_FALSE(uieasy::isActivityOpen(186));
    EXPECT_TRUE(log.contains("openServerDate"));
}

TEST_F(ActivityEasy, TheRechargeBonusOfActivity43) {
    EXPECT_EQ(uieasy::getRechargeMul(3), 0);  // 43 does not run
    // The cell "2" is the multiplier, and recordRecharge lists the products that have used it up.
    // Product 3 is not in [1, 5] and gets 2, while product 5 gets 0. The end lies a day back on
    // purpose, to show that the multiplier still applies.
    world().activity(RawActivity(43).rows(rows({makeList({"2"})})).end(kNow - kDay));
    world().progress(43, R"({"recordRecharge": [1, 5]})");
    // The window is not consulted; a product bought with the bonus has none left.
    EXPECT_EQ(uieasy::getRechargeMul(3), 2);
    EXPECT_EQ(uieasy::getRechargeMul("3"), 2);
    EXPECT_EQ(uieasy::getRechargeMul(5), 0);
    // The progress record stays as it was, so the empty cell alone accounts for the 0.
    world().activity(RawActivity(43).rows(rows({makeList({""})})));
    EXPECT_EQ(uieasy::getRechargeMul(3), 0);
}

TEST_F(ActivityEasy, AFreeRowIsClaimedAndAPaidOneBought) {
    const Value reward = makeMap({{"10002", 100}});
    // The three forms in which a row says that it costs nothing: a text, a number and a missing
    // cell.
    for (const Value& freeId : {Value("0"), Value(0), Value()}) {
        SCOPED_TRACE(freeId.describe());
        fresh();
        std::vector<std::string> order;
        // The completion looks at stacked_ while it runs. It must still be empty then, so the
        // caller's own work is finished before the reward screen goes on top.
        uieasy::activityRecharge(171, freeId, 2, [&](const Value&) {
            order.push_back("completion");
            EXPECT_TRUE(stacked_.empty());
        });
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].name, "activity/getReward");
        EXPECT_THAT(sent_[0].args, ElementsAre(Value(171), Value(2)));  // no times
        // Plays the server's reply; until this call neither the completion nor the reward screen
        // may have come.
        onSent_(makeMap({{"code", 0}, {"data", makeMap({{"reward", reward}})}}));
        EXPECT_THAT(order, ElementsAre("completion"));
        ASSERT_EQ(stacked_.size(), 1u);
        EXPECT_EQ(stacked_[0].name, "common.awards_display");
        EXPECT_EQ(stacked_[0].args[0], reward);
        EXPECT_TRUE(bought_.empty());
    }
    // A paid row goes to the purchase flow with the order fields and the confirm text.
    fresh();
    uieasy::activityRecharge("171", 7, 3, [](const Value&) {});
    EXPECT_TRUE(sent_.empty());
    ASSERT_EQ(bought_.size(), 1u);
    EXPECT_EQ(bought_[0].productType, Value(2));
    EXPECT_EQ(bought_[0].productId, Value(7));
    EXPECT_EQ(bought_[0].extra.get("activityType"), Value(171));
    EXPECT_EQ(bought_[0].extra.get("innerId"), Value(3));
    // The text comes out in English because SetUp sets the language, so it changes with the string
    // table.
    EXPECT_EQ(bought_[0].confirmText, "Buy this pack?");
    EXPECT_TRUE(bought_[0].withCompletion);
    // Without an activity id, or with a text id that is no number, nothing happens.
    const test::LogCapture log;
    for (const Value& id : {Value(), Value("abc")}) {
        // The free and the paid form are both tried with each bad id, since they take different
        // ways: a claim and a purchase.
        uieasy::activityRecharge(id, 0, 1, {});
        uieasy::activityRecharge(id, 7, 1, {});
    }
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(bought_.size(), 1u);
    // Two bad ids with two calls each give four warnings, so nil is reported like a text that is
    // no number.
    EXPECT_EQ(log.count(LogLevel::Warn, "is no number"), 4u);
}

TEST_F(ActivityEasy, AClaimWithACountSendsIt) {
    // The empty braces are a missing completion, and the reply below must get by without one. The
    // count of 3 follows the activity and the row as the third argument.
    uieasy::getActivityReward(121, 4, {}, 3);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_THAT(sent_[0].args, ElementsAre(Value(121), Value(4), Value(3)));
    // A reply without a reward shows nothing.
    onSent_(makeMap({{"code", 0}, {"data", makeTable()}}));
    EXPECT_TRUE(stacked_.empty());
}

TEST_F(ActivityEasy, TheDrawRateUpPicturesAndIcon) {
    // Draw 3 is on recruitment page 2 (shipped draw_card).
    world().activity(RawActivity(168).rows(rows({makeList({"3,4", "", 0})})));
    // One id arrives as a plain number, whereas "3,4" above arrives as a list; both have to lead
    // to the first draw's page.
    world().activity(RawActivity(169).rows(rows({makeList({"3"})})));
    world().activity(
        RawActivity(200).display(makeList({makeList({"jieri_a", "ui_activity_jr", "spring"})})));
    world().activity(RawActivity(400).display(makeList({makeList({"jieri_b"})})));
    struct Case {
        int64_t id;
        const char* path;
    } cases[] = {
        {168, "popup_yq/chouka_popup_2.astc"},
        {169, "popup_yq/chouka_popup_2.astc"},
        {170, "popup_yq/chouka_popup_-1.astc"},
        {200, "popup_yq/spring.astc"},
        {400, "popup_yq/???.astc"},
    };
    // 168 and 169 take their picture from the page of draw 3, which is 2. 170 does not run and
    // falls back to -1. 200 takes the name in field 3 of its display entry, and 400, whose entry
    // ends before that field, gets the question marks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(uieasy::drawCardUpPopupBgPath(c.id), c.path);
    }
}

TEST_F(ActivityEasy, ARateUpIconOpensItsPopupOrTheRecruitmentPage) {
    // The first cell names the promoted draw and the third decides where the click leads: "1"
    // opens a popup, "0" the recruitment page.
    const auto withRow = [&](int64_t id, const char* field3) {
        world().activity(RawActivity(id).rows(rows({makeList({"3", "", field3})})));
    };
    withRow(168, "1");
    withRow(301, "1");
    withRow(169, "0");
    world().activity(RawActivity(170));
    uieasy::drawCardUpActivityClick(168);
    uieasy::drawCardUpActivityClick(301);
    uieasy::drawCardUpActivityClick(170);  // no row 1: nothing
    uieasy::drawCardUpActivityClick(169);  // recruitment not open yet: its tip, nothing stacked
    // Four clicks leave two screens: 168 has a popup of its own, 301 goes to the common one, and
    // the other two stack nothing.
    ASSERT_EQ(stacked_.size(), 2u);
    EXPECT_EQ(stacked_[0].name, "activity.activity168_popup");
    EXPECT_THAT(stacked_[0].args, ElementsAre(Value(168), Value(false)));
    EXPECT_EQ(stacked_[1].name, "activity.activity_popup");
    EXPECT_THAT(stacked_[1].args, ElementsAre(Value(301), Value(false)));
    // Once the recruitment is open: its screen on the promoted page.
    world().player({{"level", 60}}).module(11, R"({"1": {"1": {"1": 3, "2": 3, "3": 3, "4": 3,
        "5": 3, "6": 3, "7": 3, "8": 3, "9": 3, "10": 3}}})");
    // The same click as before now gets through, because the player's level and the passed stages
    // have changed. Its argument 2 is the page of draw 3, not the id of the draw.
    uieasy::drawCardUpActivityClick(169);
    ASSERT_EQ(stacked_.size(), 3u);
    EXPECT_EQ(stacked_[2].name, "city.pub.pub_new");
    EXPECT_THAT(stacked_[2].args, ElementsAre(Value(2)));
}

// ---- The claimable-reward rules

TEST_F(ActivityEasy, EveryRuledIdHasItsRule) {
    // Each entry gives a rule and the ids that share it. The rule goes by one of its ids, not
    // always the lowest, as 205 also serves 84 to 88.
    const std::vector<std::pair<int64_t, std::vector<int64_t>>> table = {
        {3, {3}},
        {57, {57, 130, 131}},
        {140, {140, 141, 201, 401}},
        {51, {51}},
        {10, {10, 13, 67, 129, 135, 146, 147, 149, 204, 211, 404, 411}},
        {11, {11, 49, 70, 159, 203, 403}},
        {126, {126}},
        {14, {14}},
        {127, {127, 145}},
        {29, {29, 30, 31, 55, 56, 202, 402}},
        {52, {52, 172, 210, 410}},
        {61, {61, 64, 77}},
        {62, {62, 209, 409}},
        {82, {82}},
        {83, {83}},
        {89, {89, 90, 91}},
        {151, {151, 306}},
        {174, {174}},
        {176, {176, 177}},
        {205, {84, 85, 86, 87, 88, 171, 173, 179, 205, 207, 405, 407}},
        {206, {206, 406}},
        {305, {305}},
    };
    // The count is the sum of the ids listed above, so an id that gets a rule without being listed
    // fails here although the loop below would not see it. A new ruled id needs both the table and
    // this number.
    size_t ruled = 0;
    for (int64_t id = 0; id < 1000; ++id)
        ruled += uieasy::canReceiveRule(id).has_value();
    EXPECT_EQ(ruled, 73u);
    for (const auto& [rule, ids] : table)
        for (int64_t id : ids)
            EXPECT_EQ(uieasy::canReceiveRule(id), rule) << id;
    // An id without a rule (a ranking board) gives no answer, running or not.
    world().activity(RawActivity(119).rows(rows({tier("0")})));
    // Nil says that no rule exists and false that the rule found nothing to claim, so an activity
    // such as 10 that does not run still answers false.
    EXPECT_TRUE(uieasy::checkActivityHasCanReceive(119).isNil());
    EXPECT_EQ(uieasy::checkActivityHasCanReceive(10), Value(false));
}

TEST_F(ActivityEasy, LoginDayAndLevelRules) {
    // Returns a builder that runs later, inside expectRule(), so it copies its values. The
    // progress text may stay a pointer because it is a literal. The three rows hold the days 1, 2
    // and 3.
    const auto days = [](int64_t id, std::optional<double> begin, const char* progress) {
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(id)
                           .rows(rows({makeList({"1"}), makeList({"2"}), makeList({"3"})}))
                           .begin(begin));
            w.progress(id, progress);
        };
    };
    // Rule 3 behaves like elapsed days rounded up: 0 seconds is day 0, one second is day 1, and
    // two days and a second is day 3, when day 2 can no longer be claimed. Rule 140 looks at how
    // many days are listed and not at which ones: [5, 9] reaches row 2, while [5] reaches row 1
    // alone.
    expectRule({
        // Rule 3: today's day only, counted in begun days from the start.
        {"3 at the start's second: day 0", days(3, kNow, R"({"recordDay": [1]})"), 3, false},
        {"3 one second later: day 1", days(3, kNow - 1, R"({"recordDay": [1]})"), 3, true},
        {"3 day 1 claimed", days(3, kNow - 1, R"({"recordDay": [1], "rewardLine": [1]})"), 3,
         false},
        {"3 day 2 counted on day 3", days(3, kNow - 2 * kDay - 1, R"({"recordDay": [2]})"), 3,
         false},
        // Rule 57: any counted day; rule 140: as many days as counted.
        {"57 day 2 counted", days(130, kNow - 9 * kDay, R"({"recordDay": [2]})"), 130, true},
        {"57 nothing counted", days(57, kNow - 9 * kDay, R"({})"), 57, false},
        {"140 two days counted", days(401, kNow, R"({"recordDay": [5, 9], "rewardLine": [1]})"),
         401, true},
        {"140 one counted, claimed", days(140, kNow, R"({"recordDay": [5], "rewardLine": [1]})"),
         140, false},
        {"140 recordDay not a list", days(140, kNow, R"({"recordDay": 5})"), 140, false},
        // Rule 51: a level row at most the player's level.
        {"51 level 2",
         [](ActivityWorld& w) {
             // Row 1 needs level 3 and stays closed; row 2 needs exactly the player's 2. The
             // search must go on past the first row that fails.
             w.player({{"level", 2}})
                 .activity(RawActivity(51).rows(rows({makeList({"3"}), makeList({"2"})})));
         },
         51, true},
        {"51 a row without a level",
         [](ActivityWorld& w) {
             // At level 60 almost any requirement would be met, so the empty cell itself has to
             // close the row and must not be read as 0.
             w.player({{"level", 60}}).activity(RawActivity(51).rows(rows({makeList({""})})));
         },
         51, false},
    });
}

TEST_F(ActivityEasy, RechargeAndSpendTierRules) {
    // The builder keeps the initializer list but not its elements, which live until the end of the
    // full expression. Use it in the expression that makes it, as expectRule() and the direct call
    // below do, and never store it for later.
    const auto tiers = [](int64_t id, std::initializer_list<Value> thresholds,
                          const char* progress) {
        return [=](ActivityWorld& w) {
            Value r = makeTable();
            for (const Value& t : thresholds)
                r.asTable().append(tier(t));
            w.activity(RawActivity(id).rows(r));
            w.progress(id, progress);
        };
    };
    // Reaching a threshold exactly is enough, as 300 against "300" shows. 135 counts record, so 5
    // meets "5" although the recharge is 0, while 211 has a recharge of 50 and still no claim. The
    // empty threshold in the first 11 case is passed over and the row behind it decides.
    expectRule({
        {"10 tier 300 reached", tiers(10, {"100", "300"}, R"({"totalRecharge": 300, "rewardLine":
            [1]})"),
         10, true},
        {"10 tier 600 not reached", tiers(10, {"100", "600"}, R"({"totalRecharge": 300,
            "rewardLine": [1]})"),
         10, false},
        {"10 no progress", tiers(146, {"100"}, "{}"), 146, false},
        {"135 counts its record", tiers(135, {"5"}, R"({"record": 5, "totalRecharge": 0})"), 135,
         true},
        {"211 ignores the recharge", tiers(211, {"5"}, R"({"totalRecharge": 50})"), 211, false},
        {"11 spend reached", tiers(11, {"", "50"}, R"({"totalCost": 50})"), 11, true},
        {"11 a row without threshold never counts", tiers(403, {""}, R"({"totalCost": 50})"), 403,
         false},
    });
    // A threshold that is a text: the data tip, through the string table with the id, on every
    // evaluation, and false though a later row is claimable.
    fresh();
    // Built and run directly, because the log has to be watched over two evaluations and
    // expectRule() makes just one.
    tiers(13, {"abc", "100"}, R"({"totalRecharge": 300})")(world());
    const test::LogCapture log;
    // Row 2 needs 100 against a recharge of 300 and would be claimable, so the false shows that
    // the broken row ends the evaluation. It is false and not nil, since the activity does have a
    // rule.
    EXPECT_EQ(uieasy::checkActivityHasCanReceive(13), Value(false));
    EXPECT_EQ(uieasy::checkActivityHasCanReceive(13), Value(false));
    // One message for each of the two evaluations at each of the two levels: the tip is not held
    // back after the first time.
    EXPECT_EQ(log.count(LogLevel::Info, "This activity's data is broken. Activity: 13"), 2u);
    EXPECT_EQ(log.count(LogLevel::Warn, "This activity's data is broken. Activity: 13"), 2u);
}

TEST_F(ActivityEasy, MealTimeFirstRechargeAndSignInRules) {
    // Server zone UTC+8: kNow is 08:00 there.
    const auto meals = [](const char* from, const char* to, const char* progress) {
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(126).rows(rows({makeList({from, to})})));
            w.progress(126, progress);
        };
    };
    // Writes the sign-in record alone and merges no activity, so rules 127 and 145 are answered
    // without a running activity, unlike the other rules of this test.
    const auto sign = [](int64_t record, const char* json) {
        return [=](ActivityWorld& w) { w.module(record, json); };
    };
    // The meal window includes its start and excludes its end: at 08:00 a window from 08:00 is
    // open and one up to 08:00 is over. For the sign-in, 127 reads record 26 and 145 record 60. A
    // signDoneType of 0 is the claimable state, and both 1 and 2 are closed.
    expectRule({
        {"126 inside the window", meals("07:00:00", "09:00:00", "{}"), 126, true},
        {"126 at its start", meals("08:00:00", "09:00:00", "{}"), 126, true},
        {"126 at its end", meals("06:00:00", "08:00:00", "{}"), 126, false},
        {"126 claimed", meals("07:00:00", "09:00:00", R"({"rewardLine": [1]})"), 126, false},
        {"126 not a time", meals("seven", "09:00:00", "{}"), 126, false},
        {"14 recharged, unclaimed",
         [](ActivityWorld& w) {
             w.activity(RawActivity(14).rows(rows({tier("1")})));
             w.progress(14, R"({"totalRecharge": 6})");
         },
         14, true},
        {"14 nothing recharged",
         [](ActivityWorld& w) { w.activity(RawActivity(14).rows(rows({tier("1")}))); }, 14, false},
        {"127 not signed today", sign(26, R"({"signDoneType": 0})"), 127, true},
        {"127 signed", sign(26, R"({"signDoneType": 1})"), 127, false},
        {"145 reads its own record", sign(26, R"({"signDoneType": 0})"), 145, false},
        {"145 VIP second claim taken", sign(60, R"({"signDoneType": 2})"), 145, false},
        {"145 not signed today", sign(60, R"({"signDoneType": 0})"), 145, true},
    });
}

TEST_F(ActivityEasy, ExchangeRule) {
    // Row 1's field 1 caps all exchanges; field 2 is a row's own limit, field 3 its costs.
    expectRule({
        {"row 1 exchangeable",
         [](ActivityWorld& w) {
             // Cap 5, own limit 2 and a cost of 3 against 10 gold: all three conditions hold with
             // nothing exchanged yet.
             w.activity(RawActivity(29).rows(rows({makeList({"5", "2", "10002,3"})})));
             w.player({{"gold", 10}});
         },
         29, true},
        {"costs not owned",
         [](ActivityWorld& w) {
             // Differs from the case before in the cost alone, 30 against the 10 owned.
             w.activity(RawActivity(29).rows(rows({makeList({"5", "2", "10002,30"})})));
             w.player({{"gold", 10}});
         },
         29, false},
        {"row 1 used up, row 2 open",
         [](ActivityWorld& w) {
             // Row 1 has reached its own limit of 2. Row 2 still has its single exchange, the
             // total of 2 is below the cap of 5, and both of its costs, one gold and one silver,
             // are covered.
             w.activity(RawActivity(30).rows(
                 rows({makeList({"5", "2", "10002,3"}), makeList({"", "1", "10002,1|10001,1"})})));
             w.player({{"gold", 10}, {"silver", 5}});
             w.progress(30, R"({"exchange": {"1": 2}})");
         },
         30, true},
        {"the cap reached whatever is owned",
         [](ActivityWorld& w) {
             // The exchanges of all rows count together: 2 of row 1 and 1 of row 2 make 3, the
             // cap, although each row alone is far from its limit of 9.
             w.activity(RawActivity(402).rows(
                 rows({makeList({"3", "9", "10002,1"}), makeList({"", "9", "10002,1"})})));
             w.player({{"gold", 10}});
             w.progress(402, R"({"exchange": {"1": 2, "2": 1}})");
         },
         402, false},
        {"a row without costs",
         [](ActivityWorld& w) {
             // A missing cost cell does not make the exchange free; such a row is never offered.
             w.activity(RawActivity(29).rows(rows({makeList({"5", "2"})})));
         },
         29, false},
    });
}

TEST_F(ActivityEasy, TheRecordTypeTableAndTheTargetRule) {
    world().player({{"cp", 5000}});
    // The levels add up over the companions: 2 and 3 give the 5 that misses the target of 6 below.
    world().module(31, R"({"3": {"gfLevel": 2}, "10": {"gfLevel": 3}})");
    world().progress(52, R"({"record": {"2001": 5}})");
    const Value progress = uieasy::activityProgress(52);
    struct Case {
        const char* what;
        Value row;
        uieasy::RecordReading reading;
        double target, current;
        bool met;
    };
    using R = uieasy::RecordReading;
    // Most types hold their target in field 2, but 1003 holds the tower there and the target in
    // field 3. A counter that is not recorded reads 0 for display and -1 for a claim, so a target
    // of 0 is shown as met and still cannot be claimed.
    const Case cases[] = {
        {"combat power", makeList({1002, 4000}), R::Claim, 4000, 5000, true},
        {"companion levels", makeList({1001, 6}), R::Claim, 6, 5, false},
        {"tower 1 at 29 against 30", makeList({1003, 1, 30}), R::Claim, 30, 29, false},
        {"tower 2 never climbed", makeList({1003, 2, 1}), R::Claim, 1, 0, false},
        {"a counter", makeList({2001, 5}), R::Claim, 5, 5, true},
        {"a counter without record, shown", makeList({2002, 0}), R::Display, 0, 0, true},
        {"a counter without record, claimed", makeList({2002, 0}), R::Claim, 0, -1, false},
        {"no target", makeList({2001}), R::Claim, 0, 5, true},
    };
    // The tower position may be written after the table above because the targets are read in the
    // loop. Tower 2 is left out to give the case of one never climbed.
    world().module(25, R"({"pos": {"1": 29}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uieasy::RecordTarget t = uieasy::readRecordTarget(c.row, progress, c.reading);
        EXPECT_EQ(t.target, c.target);
        EXPECT_EQ(t.current, c.current);
        EXPECT_EQ(t.met(), c.met);
    }
    world().module(25, R"({"pos": {"1": 30}})");
    EXPECT_TRUE(uieasy::readRecordTarget(makeList({1003, 1, 30}), progress, R::Claim).met());

    // Like the tier builder, this one holds a list whose elements end with the full expression, so
    // it must be run within the call that makes it.
    const auto targets = [](int64_t id, std::initializer_list<Value> r, const char* progress) {
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(id).rows(rows(r)));
            w.progress(id, progress);
        };
    };
    // The target of 0 without a record is refused because a claim reads the missing counter as -1.
    // The row with an empty type is refused too, although its target is 0 as well.
    expectRule({
        {"52 a counter met", targets(52, {makeList({"2001", "5"})}, R"({"record": {"2001": 5}})"),
         52, true},
        {"52 met but claimed",
         targets(172, {makeList({"2001", "5"})}, R"({"record": {"2001": 9}, "rewardLine": [1]})"),
         172, false},
        {"52 no record against 0", targets(210, {makeList({"2002", "0"})}, "{}"), 210, false},
        {"52 a row without a type", targets(410, {makeList({"", "0"})}, "{}"), 410, false},
    });
}

TEST_F(ActivityEasy, DailyRechargeAndVipRules) {
    // Four daily targets of 10 on days 1 to 4, and a last row needing 3 of the rows met.
    const auto daily = [](const char* progress) {
        // The last row has no day, and its 3 is a number of daily rows and not a recharge, so it
        // can be met while the fourth day is still empty.
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(61).rows(
                rows({makeList({"1", "10"}), makeList({"2", "10"}), makeList({"3", "10"}),
                      makeList({"4", "10"}), makeList({"", "3"})})));
            w.progress(61, progress);
        };
    };
    const auto vip = [](int64_t level, const char* progress) {
        return [=](ActivityWorld& w) {
            w.player({{"vip", level}});
            w.activity(RawActivity(62).rows(rows({makeList({"4"}), makeList({"5"})})));
            w.progress(62, progress);
        };
    };
    // In the first two cases three days are met and claimed, so row 5 alone decides. 15 counts as
    // met against 10, but 9 does not. Rule 62 looks for the row of exactly the player's VIP level:
    // at level 5 the open row for level 4 does not count.
    expectRule({
        {"61 three met, all claimed: the last row",
         daily(R"({"recordRecharge": {"1": 10, "2": 15, "3": 10}, "rewardLine": [1, 2, 3]})"), 61,
         true},
        {"61 three met, the last claimed too",
         daily(R"({"recordRecharge": {"1": 10, "2": 15, "3": 10}, "rewardLine": [1, 2, 3, 5]})"),
         61, false},
        {"61 two met and claimed",
         daily(R"({"recordRecharge": {"1": 10, "2": 10, "3": 9}, "rewardLine": [1, 2]})"), 61,
         false},
        {"61 a day met, unclaimed", daily(R"({"recordRecharge": {"4": 10}})"), 61, true},
        {"62 the VIP level's row", vip(5, R"({"rewardLine": [1]})"), 62, true},
        {"62 one level above the unclaimed row", vip(5, R"({"rewardLine": [2]})"), 62, false},
        {"62 below every row", vip(3, "{}"), 62, false},
    });
}

TEST_F(ActivityEasy, GrowthFundAndMonthCardRules) {
    // The player's level of 30 reaches the first row and not the second, which needs 40, so
    // claiming row 1 leaves nothing open.
    const auto fund = [](int64_t vip, const char* progress) {
        return [=](ActivityWorld& w) {
            w.player({{"vip", vip}, {"level", 30}});
            w.activity(RawActivity(82).rows(rows({makeList({"", "30"}), makeList({"", "40"})})));
            w.progress(82, progress);
        };
    };
    const auto cards = [](const char* owned) {
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(83));
            // The server's table decides which cards exist; card 9 is left out so that an owned
            // but unknown card can be tested.
            w.serverTable("monthCard", R"({"1": {"priceType": 1, "price": 5, "day": 30},
                                           "2": {"priceType": 1, "price": 6, "day": 30}})");
            w.module(28, owned);
        };
    };
    // The fund needs three things at once: VIP 3, the purchase in active, and a level row reached
    // and unclaimed. For the cards, 1767312000 is kNow plus one day, and the second element marks
    // today's reward as taken. A card that ran out long ago still counts while that mark is
    // missing.
    expectRule({
        {"82 bought, level reached", fund(3, R"({"active": 1})"), 82, true},
        {"82 not bought", fund(3, "{}"), 82, false},
        {"82 below VIP 3", fund(2, R"({"active": 1})"), 82, false},
        {"82 level row claimed", fund(3, R"({"active": 1, "rewardLine": [1]})"), 82, false},
        {"83 an expired card with the reward open", cards(R"({"1": [1000]})"), 83, true},
        {"83 today's reward taken", cards(R"({"1": [1767312000, 1]})"), 83, false},
        {"83 a card the server table lacks", cards(R"({"9": [1767312000]})"), 83, false},
        {"83 no card", cards("{}"), 83, false},
    });
}

TEST_F(ActivityEasy, RechargeDaysRule) {
    // Group 1: a daily need of 30 (row 1), then rows needing 2 and 3 days of it; day 4 today.
    const auto days = [](const char* progress) {
        // The begin lies three days and one second back, which makes today the fourth begun day;
        // without the extra second it would still be the third.
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(89)
                           .rows(rows({makeList({"1", "30", "1"}), makeList({"2", "30", "1"}),
                                       makeList({"3", "30", "1"}), makeList({"9", "1"})}))
                           .begin(kNow - 3 * kDay - 1));
            w.progress(89, progress);
        };
    };
    // Days 1 and 4 reach the need of 30 and day 2, with 10, does not, so two days count. That
    // opens row 2 but not row 3, which needs three.
    const char* recharged = R"({"recordRecharge": {"1": 30, "2": 10, "4": 60}})";
    // Today's claim is kept in todayRewardLine and the rows for reached days in rewardLine, so
    // taking one does not close the other. In the last case day 4 has 20 of the 30, and one day in
    // all is too few for row 2.
    expectRule({
        {"today's need met", days(recharged), 89, true},
        {"today's claimed, two days reached",
         days(R"({"recordRecharge": {"1": 30, "2": 10, "4": 60}, "todayRewardLine": [1]})"), 89,
         true},
        {"two days reached, their row claimed",
         days(R"({"recordRecharge": {"1": 30, "2": 10, "4": 60}, "todayRewardLine": [1],
                  "rewardLine": [2]})"),
         89, false},
        {"today short of the need", days(R"({"recordRecharge": {"1": 30, "4": 20}})"), 89, false},
    });
}

TEST_F(ActivityEasy, TieredFirstRechargeRule) {
    // Tiers of three rows each at 1-3, 4-6 and 7-9, and the top chest at 10. Today is
    // 2026-01-01 on the server's clock.
    const auto tiers = [](int64_t id, const char* progress) {
        return [=](ActivityWorld& w) {
            Value r = makeTable();
            // The loops fix the numbering that the cases rely on: tier t has the rows 3t - 2 to
            // 3t, so tier 2 starts at row 4, and the chest added after them is row 10.
            for (int t = 1; t <= 3; ++t)
                for (int k = 0; k < 3; ++k)
                    r.asTable().append(makeList({std::to_string(t), "6"}));
            r.asTable().append(makeList({"4", "0"}));
            w.activity(RawActivity(id).rows(r));
            w.progress(id, progress);
        };
    };
    // Row 10 is claimed in every case but the first, or the chest alone would make the answer
    // true. A tier activated on 2025-12-30 has its third day on 2026-01-01, which is today;
    // activated a day later, it has it tomorrow. An unreadable date leaves its tier closed.
    expectRule({
        {"the top chest without any recharge", tiers(151, "{}"), 151, true},
        {"the top chest claimed, nothing activated", tiers(306, R"({"rewardLine": [10]})"), 306,
         false},
        {"tier 1's third day on its day",
         tiers(151, R"({"activeLine": ["2025-12-30"], "rewardLine": [1, 2, 10]})"), 151, true},
        {"tier 1's third day a day early",
         tiers(151, R"({"activeLine": ["2025-12-31"], "rewardLine": [1, 2, 10]})"), 151, false},
        {"tier 2's first day on its activation",
         tiers(306, R"({"activeLine": ["2025-12-01", "2026-01-01"],
                        "rewardLine": [1, 2, 3, 10]})"),
         306, true},
        {"an activation date that is no date",
         tiers(306, R"({"activeLine": ["soon"], "rewardLine": [10]})"), 306, false},
    });
}

TEST_F(ActivityEasy, PrivilegeDrawAndPackRules) {
    const auto privilege = [](const char* progress) {
        // Row 2, with the "0", is the free one. The paid rows stand on both sides of it, so the
        // free row has to be found by its price and not by its place.
        return [=](ActivityWorld& w) {
            w.activity(
                RawActivity(174).rows(rows({makeList({"9"}), makeList({"0"}), makeList({"6"})})));
            w.progress(174, progress);
        };
    };
    // The needed count is compared with the sum over the listed draws: 7 and 8 make 15, which
    // meets a need of 15 and misses 16. The records are always written for 176, whatever id a case
    // asks about.
    const auto draws = [](const char* ids, const char* need) {
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(176).rows(rows({makeList({ids, need})})));
            w.progress(176, R"({"record": {"1": 7, "2": 8}})");
        };
    };
    // The first cell is the price, where an empty text and "0" both mean free, and the third is
    // the purchase limit of 2.
    const auto packs = [](const char* price, const char* bought) {
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(205).rows(rows({makeList({price, "", "2"})})));
            w.progress(205, bought);
        };
    };
    // 1767312000 is kNow plus one day, so that privilege still runs, while 1000 is long past. In
    // the last privilege case row 1 is not bought either, yet the answer is false, so row 1 does
    // not count as something to claim.
    expectRule({
        {"174 a free row never taken", privilege("{}"), 174, true},
        {"174 the free row taken, no privilege",
         privilege(R"({"recordBuy": {"2": 1}, "stillTimer": 1000})"), 174, false},
        {"174 a running privilege",
         privilege(R"({"recordBuy": {"2": 1}, "stillTimer": 1767312000})"), 174, true},
        {"174 every row taken",
         privilege(R"({"recordBuy": {"2": 1, "3": 1}, "stillTimer": 1767312000})"), 174, false},
        {"176 draws 1 and 2 against 15", draws("1,2", "15"), 176, true},
        {"176 draws 1 and 2 against 16", draws("1,2", "16"), 176, false},
        {"176 one draw id", draws("2", "8"), 177, false},  // 177's own records are empty
        {"205 a free pack left", packs("", R"({"recordBuy": {"1": 1}})"), 205, true},
        {"205 the free pack's limit reached", packs("0", R"({"recordBuy": {"1": 2}})"), 205, false},
        {"205 a paid pack", packs("5", "{}"), 205, false},
    });
    fresh();
    // Repeats the single-draw case under the id that holds the records: 8 draws against a need of
    // 8. Without it, the false for 177 could come from a rule that cannot read one plain id.
    draws("2", "8")(world());
    EXPECT_TRUE(uieasy::checkActivityHasCanReceive(176).truthy());
}

TEST_F(ActivityEasy, FestivalGiftAndCustomerServiceRules) {
    // Three daily gifts; day 2 since a day and a half ago.
    const auto gift = [](double begunAgo, const char* progress) {
        // The day is counted from 1 at the very second of the start, unlike rule 3, where that
        // second is still day 0. The exchange list holds the gifts already taken.
        return [=](ActivityWorld& w) {
            w.activity(RawActivity(206)
                           .rows(rows({makeList({"1"}), makeList({"2"}), makeList({"3"})}))
                           .begin(kNow - begunAgo));
            w.progress(206, progress);
        };
    };
    // The recharge total is the player's own and not part of the activity's progress, so it is set
    // on the player here.
    const auto service = [](double recharged, const char* progress, bool withRow) {
        return [=](ActivityWorld& w) {
            w.player({{"totalRecharge", recharged}});
            w.activity(RawActivity(305).rows(withRow ? rows({makeList({"100"})}) : makeTable()));
            w.progress(305, progress);
        };
    };
    // A day and a half after the start is day 2, so having taken gift 1 leaves today's open and
    // having taken gift 2 does not. Ten days after the start the day stays at the last row, 3. For
    // rule 305 reaching 100 exactly is enough.
    expectRule({
        {"206 today's gift open", gift(1.5 * kDay, R"({"exchange": [1]})"), 206, true},
        {"206 today's gift taken", gift(1.5 * kDay, R"({"exchange": [2]})"), 206, false},
        {"206 at the start's second: day 1", gift(0, R"({"exchange": [1]})"), 206, false},
        {"206 after the last row: its day", gift(10 * kDay, R"({"exchange": [3]})"), 206, false},
        {"305 recharged enough", service(100, "{}", true), 305, true},
        {"305 claimed", service(100, R"({"rewardLine": [1]})", true), 305, false},
        {"305 not enough", service(99, "{}", true), 305, false},
        {"305 without a row", service(100, "{}", false), 305, false},
    });
    // The gift page opened in this run hides the badge until a reload.
    fresh();
    gift(1.5 * kDay, "{}")(world());
    EXPECT_TRUE(uieasy::checkActivityHasCanReceive(206).truthy());
    // The progress record is the same before and after, so the change of the answer comes from the
    // opened page alone and must not be stored with the claims.
    world().pageOpened(206);
    EXPECT_FALSE(uieasy::checkActivityHasCanReceive(206).truthy());
    world().reload();
    EXPECT_TRUE(uieasy::checkActivityHasCanReceive(206).truthy());
}

// ---- The shipped activity_show

TEST(ActivityShowContent, EveryRowShowsAPageAndEveryRuledIdHasARow) {
    // A plain test without the fixture: it reads the tables and no model, clock or host, and so it
    // has to load and clear them itself.
    auto loaded = tsv::load(GAME_RES_DIR "/config");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    // The hub pages that exist: the content types of the activity pages.
    const std::set<int64_t> pages = {3,   10,  11,  14,  20,  29,  43,  52,  61,
                                     62,  82,  83,  89,  92,  119, 126, 127, 144,
                                     148, 150, 174, 176, 205, 206, 207, 310};
    const std::set<int64_t> showTypes = {1, 2, 3, 200, 400};
    // Activities with screens of their own, outside the hubs.
    const std::set<int64_t> standalone = {151, 171, 179, 305, 306};
    const Value table = tsv::data("activity_show");
    // Goes over the whole table, so a new row with a page or a show type outside the sets fails
    // here until the sets are extended.
    table.asTable().forEach([&](const Value& id, const Value& row) {
        SCOPED_TRACE(id.describe());
        EXPECT_TRUE(pages.contains(row.getInt("contentType")));
        std::vector<Value> types;
        const Value t = row.get("showType");
        // The cell is a single number or a list of them; both are brought into one form so that a
        // single check covers them.
        if (t.isTable()) {
            t.asTable().forEachIndex([&](int64_t, const Value& v) { types.push_back(v); });
        } else {
            types.push_back(t);
        }
        // isIntegral() is asked first, so asInt() is not reached for a text or an empty cell.
        for (const Value& v : types)
            EXPECT_TRUE(v.isIntegral() && showTypes.contains(v.asInt())) << v.describe();
        EXPECT_FALSE(standalone.contains(id.asInt()));
    });
    // Covers the same range of ids as the rule test above. An id that has a rule but is neither in
    // the table nor among the standalone ones would have a reward that no hub page shows.
    for (int64_t id = 0; id < 1000; ++id) {
        if (uieasy::canReceiveRule(id) && !standalone.contains(id)) {
            EXPECT_TRUE(tsv::dataRow("activity_show", id).isTable()) << id;
        }
    }
    // The festivals themselves list none; the ranking boards are show type 3 only.
    EXPECT_TRUE(tsv::dataRow("activity_show", 200).isNil());
    EXPECT_TRUE(tsv::dataRow("activity_show", 400).isNil());
    // Compared with the plain number, so a list that holds 3 among other types fails.
    EXPECT_EQ(tsv::dataRow("activity_show", 185).get("showType"), Value(3));
    // The tables are shared by the process and there is no TearDown here, so they are dropped by
    // hand for the tests that follow.
    tsv::clear();
}

}  // namespace
