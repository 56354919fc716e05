/*
 * Checks the texts for elapsed time and for countdowns against a clock that stands still. The
 * fixture pins device and server time to the same second and supplies the unit words itself, so
 * each expected text follows from plain arithmetic. Both tests walk a table of cases, with rows
 * placed close to the bounds where unit or format changes.
 */
#include "uieasy/time_easy.h"

#include <gtest/gtest.h>

#include <string>

#include "base/clock.h"
#include "def/app_def.h"
#include "store_fixture.h"
#include "utils/foo/time.h"

namespace {

constexpr int64_t kNow = 1767225600;
constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

class UieasyTime : public ::testing::Test {
protected:
    void SetUp() override {
        previousLanguage_ = app::LANGUAGE;
        app::LANGUAGE = "cn";
        clocks::setDeviceTimeSource([] { return static_cast<double>(kNow); });
        timetool::load();
        timetool::syncServerTime(static_cast<double>(kNow));
    }
    void TearDown() override {
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
        app::LANGUAGE = previousLanguage_;
    }

    // Being a member, the store is filled before SetUp runs and outlives TearDown. Its texts have
    // only a cn entry, hence the language switch there.
    fixture::ScopedStore store_{{}, {{"string_map", R"({
        "years_ago": {"cn": " years ago"}, "month_ago": {"cn": " months ago"},
        "day_ago": {"cn": " days ago"}, "hour_ago": {"cn": " hours ago"},
        "minter_ago": {"cn": " min ago"}, "sec_ago": {"cn": " s ago"},
        "ganggang": {"cn": "just now"}, "tian": {"cn": " d"}})"}}};
    std::string previousLanguage_;
};

TEST_F(UieasyTime, TimeAgoTakesTheLargestUnitItExceeds) {
    using uieasy::JustNow;
    struct Case {
        int64_t ago;
        JustNow justNow;
        const char* text;
    };
    // A unit is taken only once the age exceeds it: 60 s stays in seconds, 61 s gives 61 / 60 = 1
    // min. A stamp in the future counts as age 0.
    const Case cases[] = {
        {30, JustNow::No, "30 s ago"},
        {0, JustNow::No, "0 s ago"},
        {-20, JustNow::No, "0 s ago"},
        {kMinute, JustNow::No, "60 s ago"},
        {kMinute + 1, JustNow::No, "1 min ago"},
        {kHour, JustNow::No, "60 min ago"},
        {kHour + 1, JustNow::No, "1 hours ago"},
        {300, JustNow::Yes, "just now"},
        {-5, JustNow::Yes, "just now"},
        {301, JustNow::Yes, "5 min ago"},
        {kHour + 1, JustNow::Yes, "1 hours ago"},
        {kDay, JustNow::No, "24 hours ago"},
        {kDay + 1, JustNow::No, "1 days ago"},
        {40 * kDay, JustNow::No, "1 months ago"},
        {730 * kDay, JustNow::No, "24 months ago"},
        {timetool::OneYearSec + 1, JustNow::No, "1 years ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        EXPECT_EQ(uieasy::getTimeAgoStr(Value(kNow - c.ago), c.justNow), c.text);
    }
    // The digits equal kNow, so it is the string type that leads to the empty text.
    EXPECT_EQ(uieasy::getTimeAgoStr(Value("1767225600")), "");
    EXPECT_EQ(uieasy::getTimeAgoStr(Value()), "");
}

TEST_F(UieasyTime, CountdownsShowDaysOrAClock) {
    using uieasy::WithUnit;
    struct Case {
        Value seconds;
        Value plain;
        Value mall;
        Value withUnit;
    };
    // From a day up the plain result is a number, not text. Below an hour the mall form switches
    // from hours and minutes to minutes and seconds.
    const Case cases[] = {
        {kDay + kHour + kMinute + 1, 1, 1, "1 d"},
        {3 * kDay, 3, 3, "3 d"},
        {kHour + 2 * kMinute + 5, "01:02:05", "01:02", "01:02:05"},
        {kHour + 30 * kMinute, "01:30:00", "01:30", "01:30:00"},
        {59 * kMinute + 59, "00:59:59", "59:59", "00:59:59"},
        {2 * kHour + kMinute, "02:01:00", "02:01", "02:01:00"},
        {kDay - 1, "23:59:59", "23:59", "23:59:59"},
        {Value(), "00:00:00", "00:00", "00:00:00"},
        {-90, "00:00:00", "00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds.describe());
        EXPECT_EQ(uieasy::getDayOrTimeAccStamp(c.seconds), c.plain);
        EXPECT_EQ(uieasy::getDayOrTimeAccStampForMall(c.seconds), c.mall);
        EXPECT_EQ(uieasy::getDayOrTimeAccStamp(c.seconds, WithUnit::Yes), c.withUnit);
    }
}

}  // namespace
