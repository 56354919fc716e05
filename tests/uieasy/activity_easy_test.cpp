#include "uieasy/activity_easy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/clock.h"
#include "config/tsv.h"
#include "uieasy/include.h"
#include "uieasy/screen_host.h"
#include "uieasy/table.h"
#include "utils/foo/time.h"

namespace {

constexpr double kNow = 1767225600;
constexpr double kDay = 86400;

class ActivityEasy : public ::testing::Test {
protected:
    void SetUp() override {
        clocks::setDeviceTimeSource([] { return kNow; });
        timetool::load();
        timetool::syncServerTime(kNow);
        uieasy::ScreenHost h;
        h.activity = [this](int64_t id) { return activities_.get(Value(id)); };
        h.serverExInfo = [this](int64_t id) { return serverEx_.get(Value(id)); };
        uieasy::setScreenHost(std::move(h));
    }
    void TearDown() override {
        tsv::clear();
        uieasy::setScreenHost({});
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
    }
    void setEvent(int64_t entry, Value state) {
        Value events = serverEx_.get(11);
        if (!events.isTable()) serverEx_.set(11, events = makeTable());
        events.set(entry, state);
    }
    Value activities_ = makeTable();
    Value serverEx_ = makeTable();
};

TEST_F(ActivityEasy, AnActivityShowsWhileItsRecordIsNotEmpty) {
    activities_.set(148, makeMap({{"id", 148}, {"endTime", kNow + kDay}}));
    activities_.set(152, makeTable());
    struct Case {
        Value id;
        bool shown;
    };
    const Case cases[] = {{148, true}, {"148", true}, {152, false}, {153, false}, {Value(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.describe());
        const Value shown = uieasy::checkCityHasDLActivityShow(c.id);
        // Nil, not false, when it does not show.
        EXPECT_EQ(shown, c.shown ? Value(true) : Value());
    }
}

TEST_F(ActivityEasy, TheSevenDayEventShowsInItsFirstWeekOnly) {
    struct Case {
        double begunDaysAgo;
        bool shown;
    };
    const Case cases[] = {{0, true}, {6.9, true}, {7, false}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begunDaysAgo);
        activities_.set(161, makeMap({{"id", 161}, {"beginTime", kNow - c.begunDaysAgo * kDay}}));
        EXPECT_EQ(uieasy::checkCityHasDLActivityShow(161).truthy(), c.shown);
    }
    activities_.set(161, makeMap({{"id", 161}}));
    EXPECT_FALSE(uieasy::checkCityHasDLActivityShow(161).truthy());
}

TEST_F(ActivityEasy, TheEventStatesOfTheCityIcons) {
    const Value past(kNow - 60), future(kNow + 60);
    struct Case {
        const char* what;
        Value state;
        bool weather, guildBoss;
    };
    const Case cases[] = {
        {"absent", Value(), false, false},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setEvent(2, c.state);
        setEvent(11, c.state);
        EXPECT_EQ(uieasy::checkCityFYYWIconShow(), c.weather);
        EXPECT_EQ(uieasy::checkCityJTFBIsOpen(), c.guildBoss);
    }
    // The peak season runs until its status is 4.
    for (const auto& [status, shown] :
         {std::pair{Value(1), true}, {Value(3), true}, {Value(4), false}, {Value(), false}}) {
        SCOPED_TRACE(status.describe());
        setEvent(4, makeMap({{"status", status}}));
        EXPECT_EQ(uieasy::checkCityDFYWIconShow(), shown);
    }
}

TEST_F(ActivityEasy, AShowTypeShowsWhileARunningActivityListsIt) {
    tsv::setStore(makeMap(
        {{"common", makeMap({{"activity_show",
                              makeMap({{148, makeMap({{"showType", 2}})},
                                       {200, makeMap({{"showType", makeList({1, 200})}})}})}})}}));
    serverEx_.set(8, makeMap({{"148", makeList({1})}, {"999", makeList({1})}}));
    EXPECT_TRUE(uieasy::checkCityHasActivityShowType(2));
    EXPECT_TRUE(uieasy::checkCityHasActivityShowType("2"));
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(1));
    serverEx_.get(8).set("200", makeList({1}));
    EXPECT_TRUE(uieasy::checkCityHasActivityShowType(1));
    EXPECT_TRUE(uieasy::checkCityHasActivityShowType(200));
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(3));
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(Value()));
    serverEx_.set(8, Value());
    EXPECT_FALSE(uieasy::checkCityHasActivityShowType(2));
}

TEST_F(ActivityEasy, DropEventsAddTheirItemsToLevelsOfATypeWhileTheyRun) {
    // Row k of itemDatas belongs to dungeon type k; field 5 is one pair or a list of them.
    const auto event = [](Value type2Drops) {
        return makeMap({{"itemDatas", makeList({makeList({0, 0, 0, 0, makeList({501, 1})}),
                                                makeList({0, 0, 0, 0, type2Drops})})}});
    };
    activities_.set(92, event(makeList({makeList({601, 2}), makeList({602}), 7})));
    activities_.set(408, event(makeList({603, 1})));
    activities_.set(93, event(makeList({699, 1})));  // not a drop event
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
    // No activity has a claim test yet: the answer is absent.
    EXPECT_TRUE(uieasy::checkActivityHasCanReceive(151).isNil());
}

TEST_F(ActivityEasy, WithoutAHostNothingShows) {
    uieasy::setScreenHost({});
    EXPECT_TRUE(uieasy::checkCityHasDLActivityShow(148).isNil());
    EXPECT_FALSE(uieasy::checkCityJTFBIsOpen());
    EXPECT_TRUE(uieasy::getPVEDropItemsFromActivity(1).isTable());
    uieasy::load();
    EXPECT_EQ(uieasy::table().moduleOf("checkCityHasDLActivityShow"), "activity_easy");
    uieasy::table().clear();
}

}  // namespace
