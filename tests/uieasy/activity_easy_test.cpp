#include "uieasy/activity_easy.h"

#include <gtest/gtest.h>

#include "base/clock.h"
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
        uieasy::setScreenHost(std::move(h));
    }
    void TearDown() override {
        uieasy::setScreenHost({});
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
    }
    Value activities_ = makeTable();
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

TEST_F(ActivityEasy, WithoutAHostNothingShows) {
    uieasy::setScreenHost({});
    EXPECT_TRUE(uieasy::checkCityHasDLActivityShow(148).isNil());
    uieasy::load();
    EXPECT_EQ(uieasy::table().moduleOf("checkCityHasDLActivityShow"), "activity_easy");
    uieasy::table().clear();
}

}  // namespace
