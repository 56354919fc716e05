#pragma once
// The server clock and calendars, `timetool` (the C library's time() takes the name `time`).
//
// Three clocks and zones meet here:
// - the server clock: Unix seconds as the server counts them, estimated by getTime();
// - the server zone: UTC plus app::UNIVERSAL_TIMEDELTA, without daylight saving; the server's
//   day runs from 00:00 to 24:00 on this wall clock, and every calendar operation uses it
//   unless it says otherwise;
// - the device zone: only isSameDay(), getTodayString() and getNextDayStamp() use it.
//
// A clock record holds baseTime and a flag and is read against the device reference D(now):
// the device's UTC wall clock read back as the device zone's standard time (device seconds
// minus the zone's standard offset; daylight saving ignored), in whole seconds. A forward clock
// recorded at v reads v plus the device seconds elapsed since; a backward one v minus them.
// Only "dayTime" (forward) is used: syncServerTime() records every server time the replies
// carry, and before the first one it reads D(now) itself. load() installs getTime() as the
// server-time source of base/clock.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/value.h"

namespace timetool {

inline constexpr std::string_view SERVER_TIME_KEY = "dayTime";
inline constexpr int64_t OneMinSec = 60;
inline constexpr int64_t OneHourSec = 3600;
inline constexpr int64_t OneDaySec = 86400;
inline constexpr int64_t OneMonthSec = 2592000;  // 30 days
// 365 times OneMonthSec: the time-ago texts count in months up to this value.
inline constexpr int64_t OneYearSec = 946080000;

enum class ClockFlag { Forward = 1, Backward = 2 };

// A time of day; the seconds are not compared.
struct HourMin {
    int64_t hour = 0;
    int64_t min = 0;
};

// The calendar fields of one moment. wday is 1 for Sunday to 7 for Saturday.
struct DateRecord {
    int64_t year = 1970;
    int64_t month = 1;
    int64_t day = 1;
    int64_t hour = 0;
    int64_t min = 0;
    int64_t sec = 0;
    int64_t wday = 5;
    bool isdst = false;
    HourMin hourMin() const { return {hour, min}; }
    bool operator==(const DateRecord&) const = default;
};

// Loads the component afresh (start-up and reload): "dayTime" at baseTime 0, forward, and no
// login_server_time. Installs the server-time source of base/clock.h.
void load();

// The server clock.
void syncServerTime(double serverSeconds);
// The named clock's reading; D(now) for a name without a record.
double getTime(std::string_view name = SERVER_TIME_KEY);
void recordTime(std::string_view name, double value, ClockFlag flag = ClockFlag::Forward);
// login_server_time: the reading just after the first synchronisation since load().
std::optional<double> loginServerTime();
// getTime() minus login_server_time; nothing before the first synchronisation.
std::optional<double> getPassedTimeSinceLogin();
// D(now).
int64_t deviceReference();

// Server-zone calendar.
DateRecord getDate(int64_t unixSeconds);
DateRecord getNowDate();
DateRecord getDeltaDate(int64_t seconds);
// The Unix time at which the server's wall clock shows r; fields out of range carry over.
int64_t getLocalTimestamp2(const DateRecord& r);
// The same for a record of data: fields are numbers or texts that read as numbers, an absent
// hour counts 12, an absent minute or second 0. Sets the record's isdst to false. Nothing when
// year, month or day is missing or not a number.
std::optional<int64_t> getLocalTimestamp2(const Value& record);
int64_t getLocalTimestamp(int64_t unixSeconds);
int64_t getTodayLocalTimestamp(int64_t hour, int64_t min, int64_t sec);
// "YYYY-MM-DD hh:mm:ss" read by character positions (the separators are not checked).
std::optional<int64_t> getLocalTimestamp2ByStr(std::string_view text = "2022-01-01 00:00:01");
// The first "hh:mm:ss" of the ascending list whose time today lies strictly after getTime(),
// else the first one tomorrow. An empty list or a malformed entry is a programming error.
int64_t getNearRefreshTime(std::span<const std::string_view> times);
// The refresh-day key "YYYYMMDD": today's once the refresh time has passed (by the minute),
// else yesterday's.
std::string getTodayStrByFreshTime(HourMin refresh = {});
// (reached, t + x days): reached once the server's date is on or after that day's date.
std::pair<bool, int64_t> getNextXDayTime(int64_t days, int64_t unixSeconds);
bool isToday(int64_t unixSeconds);

// Device-zone calendar.
// Nothing when either time is absent.
std::optional<bool> isSameDay(std::optional<int64_t> t1, std::optional<int64_t> t2);
std::string getTodayString();
int64_t getNextDayStamp();

// Day arithmetic in 86400-second days.
int64_t getTodayWhatDay(double seconds);  // a begun day counts whole
int64_t getNowPassDay(double seconds);
int64_t getLeftDays(double unixSeconds);
int64_t getTodayWhatDayByTimestamp(double start);
int64_t getLeftDaysByTimestamp(double end);
// True when a is strictly later than b, by the hour and minute.
bool isTimePassed(HourMin a, HourMin b = {});

// Reading date and time texts by character positions; nothing when a field is not a number.
struct YearMonthDay {
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    bool operator==(const YearMonthDay&) const = default;
};
std::optional<YearMonthDay> getYearMonthDay(std::string_view yyyymmdd);
std::optional<YearMonthDay> getYearMonthDay(int64_t yyyymmdd);
// That day at 00:00:00.
std::optional<DateRecord> getYearMonthDay2(std::string_view yyyymmdd, bool isdst = false);
struct HourMinSec {
    int64_t hour = 0;
    int64_t min = 0;
    int64_t sec = 0;
    bool operator==(const HourMinSec&) const = default;
};
std::optional<HourMinSec> getHourMinSec(std::string_view hhmmss);
// Splits at plain-text separators: the date piece gives year, month and day (absent when
// missing or not a number), the time piece hour, minute and second (0 when missing).
struct DateTimeFields {
    std::optional<int64_t> year;
    std::optional<int64_t> month;
    std::optional<int64_t> day;
    int64_t hour = 0;
    int64_t min = 0;
    int64_t sec = 0;
    bool operator==(const DateTimeFields&) const = default;
};
DateTimeFields formatTimeStr2Tb(std::string_view text, std::string_view dateTimeSep,
                                std::string_view dateSep, std::string_view timeSep);

// Formatting.
std::string formatClock(int64_t min, int64_t sec);  // "mm:ss"
std::string formatClock(int64_t hour, int64_t min, int64_t sec);
struct Duration {
    int64_t day = 0;
    int64_t hour = 0;
    int64_t min = 0;
    int64_t sec = 0;
    bool operator==(const Duration&) const = default;
};
// Floored division throughout, so -1 gives {-1, 23, 59, 59}; callers clamp at 0.
Duration formatSeconds(double seconds);
// "hh:mm:ss" with hours not wrapped at 24; "" when s is not a number.
std::string number2FormatClock(const Value& seconds);

}  // namespace timetool
