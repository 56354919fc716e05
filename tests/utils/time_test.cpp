/*
 * Tests the timetool functions on a virtual device clock, which moves only when a test assigns
 * device_. serverAt() ties the server clock to it, and later readings add the device seconds
 * passed since then. Server dates use a fixed offset of UTC+8, so their tests run under several
 * device zones and must give the same results in each. Other tests set one device zone and check
 * what does depend on it. The last two groups only read and format texts and need no clock.
 */
#include "utils/foo/time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/clock.h"
#include "def/app_def.h"

namespace {

// 2024-01-01 00:00:00 UTC.
constexpr int64_t kJan2024 = 1704067200;

// Unix time of a wall-clock reading in a fixed zone offset.
int64_t wallToUnix(int y, int mo, int d, int h, int mi, int s, int64_t offset) {
    // std::tm counts years from 1900 and months from 0. The fields are first read as UTC and the
    // offset, positive to the east, is then taken off: 2024-01-05 05:00 at UTC+8 gives 1704430800
    // - 28800 = 1704402000, which is 21:00 UTC on the 4th.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return clocks::fromUtc(tm) - offset;
}
// Unix time at which the default server zone (UTC+8) shows that reading.
int64_t serverWall(int y, int mo, int d, int h, int mi, int s) {
    return wallToUnix(y, mo, d, h, mi, s, 28800);
}

// A virtual device clock and a fresh server clock.
class TimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The offset and the clock source are in place before load(), which discards the login
        // time and the named clocks of an earlier test.
        app::UNIVERSAL_TIMEDELTA = 28800;
        clocks::setDeviceTimeSource([this] { return device_; });
        timetool::load();
    }
    void TearDown() override {
        // The source captures this, so it must be gone before the fixture is destroyed.
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
    }
    void setZone(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library takes over a changed TZ for certain only after tzset().
        tzset();
    }
    // Synchronises the server clock so that it reads t now.
    void serverAt(int64_t t) { timetool::syncServerTime(static_cast<double>(t)); }

    // Read anew on each call of the source, so adding 10 here lets ten seconds pass.
    double device_ = static_cast<double>(kJan2024);
};

// The cases that must not depend on the device's zone run under each of these.
class TimeInZone : public TimeFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The base part, with its load(), comes first; the zone of the parameter applies from then on.
    void SetUp() override {
        TimeFixture::SetUp();
        setZone(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(DeviceZones, TimeInZone,
                         ::testing::Values("UTC", "Asia/Tokyo", "America/New_York"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "Asia/Tokyo" becomes "Asia_Tokyo".
                             std::string n = info.param;
                             for (char& c : n) {
                                 if (c == '/') c = '_';
                             }
                             return n;
                         });

TEST_P(TimeInZone, ServerCalendarOfFixedMoments) {
    timetool::DateRecord epoch = timetool::getDate(0);
    // Moment 0 is 08:00 at UTC+8. The weekday counts from Sunday as 1, so this Thursday is 5.
    EXPECT_EQ(epoch, (timetool::DateRecord{1970, 1, 1, 8, 0, 0, 5, false}));
    // Without a text the result is a fixed moment, 2022-01-01 00:00:01 at UTC+8.
    EXPECT_EQ(timetool::getLocalTimestamp2ByStr(), 1640966401);
    EXPECT_EQ(timetool::getLocalTimestamp2(epoch), 0);
    EXPECT_EQ(timetool::getLocalTimestamp(1700000000), 1700000000);
}

TEST_P(TimeInZone, ClockGivesServerTimePlusElapsedDeviceSeconds) {
    // A device clock a year and a bit off the server's.
    device_ = static_cast<double>(kJan2024 + 400 * 86400 + 1234);
    const int64_t T = 1704430800;
    serverAt(T);
    EXPECT_EQ(timetool::loginServerTime(), T);
    device_ += 10;
    // Only the difference between device readings counts, so the wrong date of the device cancels
    // out.
    EXPECT_EQ(timetool::getTime(), T + 10);
    EXPECT_EQ(clocks::serverTime(), T + 10);
    EXPECT_EQ(timetool::getPassedTimeSinceLogin(), 10);

    serverAt(T + 100);
    device_ += 5;
    // The second synchronisation replaces the reference point: T + 100 plus the 5 seconds since,
    // not plus 15.
    EXPECT_EQ(timetool::getTime(), T + 105);
    EXPECT_EQ(timetool::loginServerTime(), T) << "only the first synchronisation sets it";
}

TEST_P(TimeInZone, RefreshDayKeyTurnsOnlyAfterTheRefreshMinute) {
    const struct {
        int hour, min;
        const char* key;
    } cases[] = {{4, 59, "20240104"}, {5, 0, "20240104"}, {5, 1, "20240105"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.min);
        serverAt(serverWall(2024, 1, 5, c.hour, c.min, 30));
        // Hours and minutes are compared and seconds ignored. 05:00:30 is not yet past 05:00 and
        // keeps the key of the 4th; 05:01 is the first minute with the new key.
        EXPECT_EQ(timetool::getTodayStrByFreshTime({5, 0}), c.key);
    }
    // With the default 00:00 the first minute of a server day still belongs to the day before.
    serverAt(serverWall(2024, 1, 5, 0, 0, 59));
    EXPECT_EQ(timetool::getTodayStrByFreshTime(), "20240104");
    serverAt(serverWall(2024, 1, 5, 0, 1, 0));
    EXPECT_EQ(timetool::getTodayStrByFreshTime(), "20240105");
}

TEST_P(TimeInZone, NearRefreshTimeWrapsToTheNextDay) {
    const std::vector<std::string_view> list{"05:00:00", "21:00:00"};
    const struct {
        int hour, min, sec;
        int64_t expected;
    } cases[] = {
        {4, 59, 59, serverWall(2024, 1, 5, 5, 0, 0)},   {5, 0, 0, serverWall(2024, 1, 5, 21, 0, 0)},
        {20, 59, 59, serverWall(2024, 1, 5, 21, 0, 0)}, {21, 0, 0, serverWall(2024, 1, 6, 5, 0, 0)},
        {23, 59, 59, serverWall(2024, 1, 6, 5, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.min << ":" << c.sec);
        serverAt(serverWall(2024, 1, 5, c.hour, c.min, c.sec));
        // The result is the first listed time strictly after now. At 05:00:00 sharp that is 21:00,
        // and from 21:00:00 on it is 05:00 of the next day.
        EXPECT_EQ(timetool::getNearRefreshTime(list), c.expected);
    }
    // An empty list and an unreadable time both throw, so a caller has to pass at least one valid
    // entry.
    EXPECT_THROW(timetool::getNearRefreshTime({}), std::invalid_argument);
    const std::vector<std::string_view> broken{"5 o'clock"};
    EXPECT_THROW(timetool::getNearRefreshTime(broken), std::invalid_argument);
}

TEST_P(TimeInZone, TodayAndDayReachedCompareServerDates) {
    serverAt(serverWall(2024, 3, 15, 23, 30, 0));
    EXPECT_TRUE(timetool::isToday(serverWall(2024, 3, 15, 0, 0, 0)));
    EXPECT_FALSE(timetool::isToday(serverWall(2024, 3, 16, 0, 0, 0)));
    EXPECT_FALSE(timetool::isToday(serverWall(2024, 2, 15, 12, 0, 0))) << "same day, other month";

    const int64_t yesterday = serverWall(2024, 3, 14, 12, 0, 0);
    // The pair holds whether the day is reached and the start plus x times 86400 seconds. One day
    // after noon on the 14th is noon on the 15th, before the current 23:30; two days lead to the
    // 16th.
    EXPECT_EQ(timetool::getNextXDayTime(1, yesterday), std::pair(true, yesterday + 86400));
    EXPECT_FALSE(timetool::getNextXDayTime(2, yesterday).first);
    // A year ahead in this month, on a day of the month already passed: not reached.
    EXPECT_FALSE(timetool::getNextXDayTime(0, serverWall(2025, 3, 1, 0, 0, 0)).first);
    EXPECT_EQ(timetool::getTodayLocalTimestamp(5, 0, 0), serverWall(2024, 3, 15, 5, 0, 0));
    // 23:30 plus an hour is 00:30 on the 16th.
    EXPECT_EQ(timetool::getDeltaDate(3600).day, 16);
}

// The device reference D(now): device seconds minus the zone's standard offset.
TEST_F(TimeFixture, DeviceReferenceIgnoresDaylightSaving) {
    const struct {
        const char* tz;
        int64_t when;
        int64_t shift;
    } cases[] = {
        {"UTC", 1719835200, 0},
        {"Asia/Tokyo", 1719835200, -32400},
        {"America/New_York", 1704430800, 18000},  // January: standard time
        {"America/New_York", 1719835200, 18000},  // July: daylight saving is left out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tz << " " << c.when);
        setZone(c.tz);
        device_ = static_cast<double>(c.when);
        // New York's standard offset is -18000, and subtracting it adds 18000. In July the real
        // offset is -14400, but the shift stays the same.
        EXPECT_EQ(timetool::deviceReference(), c.when + c.shift);
        // Starts the clock again under the zone and device time of this case; without it the
        // reading would rest on the case before.
        timetool::load();
        EXPECT_EQ(timetool::getTime(), c.when + c.shift) << "unsynchronised: D(now) itself";
    }
}

TEST_F(TimeFixture, ClockRunsEvenlyAcrossADaylightSavingChange) {
    setZone("America/New_York");
    // 2024-03-10 01:59:55 EST; ten seconds later the clocks jump to 03:00 EDT.
    device_ = 1710053995;
    serverAt(1000000);
    device_ += 10;
    // If the reference followed daylight saving, its shift would fall from 18000 to 14400 here,
    // and the ten seconds would count as -3590.
    EXPECT_EQ(timetool::getTime(), 1000010);
}

TEST_F(TimeFixture, NamedClocksRunForwardOrBackward) {
    timetool::recordTime("countdown", 500, timetool::ClockFlag::Backward);
    timetool::recordTime("stopwatch", 500);
    device_ += 20;
    // Both clocks start at 500 and 20 seconds pass; the backward one loses them, the default
    // direction gains them.
    EXPECT_EQ(timetool::getTime("countdown"), 480);
    EXPECT_EQ(timetool::getTime("stopwatch"), 520);
    // There is no login time before the first synchronisation, hence no value rather than 0.
    EXPECT_FALSE(timetool::getPassedTimeSinceLogin().has_value());
    serverAt(42);
    timetool::load();
    EXPECT_FALSE(timetool::loginServerTime().has_value()) << "a reload starts over";
    // The reload has dropped the name, and getTime() then gives the device reference.
    EXPECT_EQ(timetool::getTime("countdown"), timetool::deviceReference());
}

TEST_F(TimeFixture, DeviceZoneCalendar) {
    setZone("America/New_York");
    // 2024-01-05 03:00 UTC: 22:00 on the 4th in New York, 11:00 on the 5th on the server.
    serverAt(1704423600);
    // The same moment has two dates: this text uses the device's zone, getNowDate() the server's.
    EXPECT_EQ(timetool::getTodayString(), "20240104");
    EXPECT_EQ(timetool::getNowDate().day, 5);
    // The next midnight in New York, which is 05:00 UTC on the 5th.
    EXPECT_EQ(timetool::getNextDayStamp(), wallToUnix(2024, 1, 5, 0, 0, 0, -18000));
    // Twenty hours earlier it is 02:00 on the 4th in New York, the same day. Three hours later it
    // is 01:00 on the 5th.
    EXPECT_EQ(timetool::isSameDay(1704423600, 1704423600 - 3600 * 20), true);
    EXPECT_EQ(timetool::isSameDay(1704423600, 1704423600 + 3600 * 3), false);
    EXPECT_FALSE(timetool::isSameDay(std::nullopt, 1704423600).has_value());
}

TEST_F(TimeFixture, LocalTimestampOfARecordOfData) {
    Value r = makeMap({{"year", "2024"}, {"month", 1}, {"day", 32}, {"isdst", true}});
    EXPECT_EQ(timetool::getLocalTimestamp2(r), serverWall(2024, 2, 1, 12, 0, 0))
        << "texts read as numbers, day 32 carries over, an absent hour counts 12";
    EXPECT_FALSE(r.getBool("isdst", true)) << "the caller's record is changed";
    // An hour given as 0 stays 0; the default of 12 is only for an absent one. Absent seconds
    // count 0.
    EXPECT_EQ(timetool::getLocalTimestamp2(
                  makeMap({{"year", 2024}, {"month", 1}, {"day", 1}, {"hour", 0}, {"min", "30"}})),
              serverWall(2024, 1, 1, 0, 30, 0));
    // A record without a year and a text that is no date give no value instead of throwing.
    EXPECT_FALSE(timetool::getLocalTimestamp2(makeMap({{"month", 1}, {"day", 1}})).has_value());
    EXPECT_FALSE(timetool::getLocalTimestamp2ByStr("yesterday").has_value());
    EXPECT_EQ(timetool::getLocalTimestamp2ByStr("2024-01-05"), serverWall(2024, 1, 5, 12, 0, 0));
}

TEST_F(TimeFixture, DayArithmetic) {
    const struct {
        double s;
        int64_t whatDay, passDay;
    } cases[] = {
        {0, 0, 0}, {1, 1, 0}, {86400, 1, 1}, {86401, 2, 1}, {-1, 0, -1}, {0.5, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        // The first count rounds s / 86400 up and the second rounds it down, so they agree only on
        // whole days: 86401 gives 2 and 1, -1 gives 0 and -1.
        EXPECT_EQ(timetool::getTodayWhatDay(c.s), c.whatDay);
        EXPECT_EQ(timetool::getNowPassDay(c.s), c.passDay);
    }
    serverAt(1000000);
    EXPECT_EQ(timetool::getTodayWhatDayByTimestamp(1000000 + 50), 1) << "a start in the future";
    // Counted from the start as day 1, so exactly one day later is day 2.
    EXPECT_EQ(timetool::getTodayWhatDayByTimestamp(1000000 - 86400), 2);
    // The two countdowns round differently: this one drops the 5 extra seconds, while
    // getLeftDays() turns a day and one second into 2.
    EXPECT_EQ(timetool::getLeftDaysByTimestamp(1000000 + 86400 * 2 + 5), 2);
    EXPECT_EQ(timetool::getLeftDaysByTimestamp(1000000 - 5), 0);
    EXPECT_EQ(timetool::getLeftDays(1000000 + 86400 + 1), 2);
    EXPECT_TRUE(timetool::isTimePassed({5, 1}, {5, 0}));
    // Equal times do not count as passed, the rule on which the refresh minute above rests.
    EXPECT_FALSE(timetool::isTimePassed({5, 0}, {5, 0}));
    EXPECT_FALSE(timetool::isTimePassed({0, 0}));
}

TEST(TimeText, ReadersTakeFieldsByPosition) {
    EXPECT_EQ(timetool::getYearMonthDay("20240105"), (timetool::YearMonthDay{2024, 1, 5}));
    EXPECT_EQ(timetool::getYearMonthDay(20241231), (timetool::YearMonthDay{2024, 12, 31}));
    EXPECT_FALSE(timetool::getYearMonthDay("2024").has_value());
    auto d = timetool::getYearMonthDay2("20240105", true);
    // Stops the test here if there is no value, since the next line dereferences it.
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, (timetool::DateRecord{2024, 1, 5, 0, 0, 0, 6, true}));  // a Friday
    EXPECT_EQ(timetool::getHourMinSec("05:01:02"), (timetool::HourMinSec{5, 1, 2}));
    // Fields are taken from fixed places, so one-digit parts are not accepted.
    EXPECT_FALSE(timetool::getHourMinSec("5:1").has_value());

    const struct {
        const char *text, *dt, *d, *t;
        timetool::DateTimeFields expected;
    } cases[] = {
        {"2024-01-05 05:06:07", " ", "-", ":", {2024, 1, 5, 5, 6, 7}},
        {"2024/01/05 05:06", " ", "/", ":", {2024, 1, 5, 5, 6, 0}},
        {"2024.01.05", " ", ".", ":", {2024, 1, 5, 0, 0, 0}},  // "." is plain text
        {"2024-01-05T05:xx:07", "T", "-", ":", {2024, 1, 5, 5, 0, 7}},
        {"2024-01", " ", "-", ":", {2024, 1, std::nullopt, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Time parts that are absent or unreadable become 0 without spoiling the others:
        // "05:xx:07" keeps its 7. An absent day stays empty instead.
        EXPECT_EQ(timetool::formatTimeStr2Tb(c.text, c.dt, c.d, c.t), c.expected);
    }
}

TEST(TimeText, Formatting) {
    EXPECT_EQ(timetool::formatClock(5, 7), "05:07");
    EXPECT_EQ(timetool::formatClock(0, 5, 7), "00:05:07");
    const double dayHourMinSec = 86400 + 3600 + 60 + 1;
    EXPECT_EQ(timetool::formatSeconds(dayHourMinSec), (timetool::Duration{1, 1, 1, 1}));
    // Days round down and the rest stays positive: -86400 + 86399 = -1.
    EXPECT_EQ(timetool::formatSeconds(-1), (timetool::Duration{-1, 23, 59, 59}));
    // 90061 seconds are 25 hours, 1 minute and 1 second; the hours do not roll over into days.
    EXPECT_EQ(timetool::number2FormatClock(Value(dayHourMinSec)), "25:01:01");
    EXPECT_EQ(timetool::number2FormatClock(Value(59.9)), "00:00:59");
    // A text is not converted even if it holds digits, and like nil it gives an empty result.
    EXPECT_EQ(timetool::number2FormatClock(Value("12")), "");
    EXPECT_EQ(timetool::number2FormatClock(Value()), "");
}

}  // namespace
