/*
 * Keeps named clocks as offsets from the device reference and does calendar arithmetic in a zone
 * with a fixed offset from UTC. load() resets the shared state, syncServerTime() stores a new
 * offset through recordTime(), and getTime() combines that offset with the current reference. The
 * server calendar functions floor this reading to whole seconds, turn it into fields with
 * getDate() and go back with getLocalTimestamp2(), which takes off the zone delta that getDate()
 * added. The text readers cut pieces by position or separator and feed the same conversions.
 */
#include "utils/foo/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "base/clock.h"
#include "base/number.h"
#include "def/app_def.h"

namespace timetool {

namespace {

// baseTime is an offset rather than a moment: the recorded value minus the reference for a forward
// clock, plus the reference for a backward one.
struct ClockRecord {
    double baseTime = 0;
    ClockFlag flag = ClockFlag::Forward;
};

// The transparent comparator lets find() take a string_view without building a std::string.
std::map<std::string, ClockRecord, std::less<>> gRecords;
std::optional<double> gLoginServerTime;
// Set by the first synchronisation after load(), so that later ones leave the login time alone.
bool gSynced = false;

// Clamps before narrowing, because std::tm holds int fields; half the int range leaves headroom
// for carrying between fields.
int toTmField(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                std::numeric_limits<int>::max() / 2));
}

// std::tm counts years from 1900 and months and weekdays from 0, hence the additions. isdst is
// false because the server zone has no daylight saving.
DateRecord fromTm(const std::tm& tm) {
    return DateRecord{tm.tm_year + 1900LL, tm.tm_mon + 1LL, tm.tm_mday,       tm.tm_hour,
                      tm.tm_min,           tm.tm_sec,       tm.tm_wday + 1LL, false};
}

// The fields read as a UTC date and time, carried over where out of range.
int64_t utcSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t min,
                   int64_t sec) {
    std::tm tm{};
    tm.tm_year = toTmField(year - 1900);
    tm.tm_mon = toTmField(month - 1);
    tm.tm_mday = toTmField(day);
    tm.tm_hour = toTmField(hour);
    tm.tm_min = toTmField(min);
    tm.tm_sec = toTmField(sec);
    return clocks::fromUtc(tm);
}

// The result takes the sign of b, unlike std::fmod: floorMod(-1, 60) is -1 - (-1) * 60 = 59.
double floorMod(double a, double b) {
    return a - std::floor(a / b) * b;
}

// floor(v) as a whole number; 0 for a value that is not finite, bounded to int64.
int64_t whole(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::floor(v);
    // Converting a double outside the int64 range is undefined, so values near 2^63 (about
    // 9.22e18) are bounded before the cast.
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// A number of a text field; nothing when the piece is not a whole number.
std::optional<int64_t> wholeNumber(std::string_view piece) {
    std::optional<Value> n = parseFiniteNumber(piece);
    // A fraction such as "1.5" is refused here, whereas recordField() floors it.
    if (!n || !n->isIntegral()) return std::nullopt;
    return n->asInt();
}

// Characters first..last (1-based, inclusive), as far as the text reaches.
std::string_view chars(std::string_view s, size_t first, size_t last) {
    // substr() throws when it starts beyond the end, so a text too short for the field gives an
    // empty piece instead.
    if (first > s.size()) return {};
    return s.substr(first - 1, last - first + 1);
}

// A date field of a record: a number or a text that reads as one.
std::optional<int64_t> recordField(const Value& record, const char* name) {
    Value v = record.get(name);
    if (v.isString()) {
        std::optional<Value> n = parseFiniteNumber(v.asString());
        if (!n) return std::nullopt;
        v = *n;
    }
    if (!v.isNumber() || !std::isfinite(v.asNumber())) return std::nullopt;
    return v.isInt() ? v.asInt() : whole(v.asNumber());
}

// The server clock in whole seconds.
int64_t nowSeconds() {
    return whole(getTime());
}

// Always returns at least one piece, which formatTimeStr2Tb() relies on when it reads pieces[0].
// The pieces are views into text and must not outlive it.
std::vector<std::string_view> splitPlain(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> out;
    if (sep.empty()) {
        out.push_back(text);
        return out;
    }
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
}

// Zero padding gives the fixed positions that getYearMonthDay() reads: 2024, 3, 5 becomes
// "20240305".
std::string dayKey(const DateRecord& d) {
    return fmt::format("{:04d}{:02d}{:02d}", d.year, d.month, d.day);
}

bool sameDate(const DateRecord& a, const DateRecord& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

// With baseTime 0, getTime() returns the bare device reference until the first synchronisation
// replaces the record.
void load() {
    gRecords.clear();
    gRecords[std::string(SERVER_TIME_KEY)] = ClockRecord{0, ClockFlag::Forward};
    gLoginServerTime.reset();
    gSynced = false;
    clocks::setServerTimeSource([] { return getTime(); });
}

// recordTime() and getTime() must both use this reference: an unchanged zone offset then cancels
// out, and only the elapsed seconds remain.
int64_t deviceReference() {
    int64_t now = clocks::deviceSeconds();
    return now - clocks::deviceStandardOffset(now);
}

// With a reference of 1000, a forward 5000 stores 4000 and a backward 60 stores 1060; ten seconds
// later getTime() gives 5010 and 50. An existing record is replaced, flag included.
void recordTime(std::string_view name, double value, ClockFlag flag) {
    const double d = static_cast<double>(deviceReference());
    ClockRecord r{flag == ClockFlag::Forward ? value - d : value + d, flag};
    auto it = gRecords.find(name);
    if (it == gRecords.end()) {
        gRecords.emplace(std::string(name), r);
    } else {
        it->second = r;
    }
}

double getTime(std::string_view name) {
    const double d = static_cast<double>(deviceReference());
    auto it = gRecords.find(name);
    if (it == gRecords.end()) return d;
    const ClockRecord& r = it->second;
    return r.flag == ClockFlag::Forward ? r.baseTime + d : r.baseTime - d;
}

// Each call corrects the clock, but only the first after load() fixes the login time. The record
// must be written before getTime() is read for it.
void syncServerTime(double serverSeconds) {
    recordTime(SERVER_TIME_KEY, serverSeconds, ClockFlag::Forward);
    if (!gSynced) {
        gSynced = true;
        gLoginServerTime = getTime();
    }
}

std::optional<double> loginServerTime() {
    return gLoginServerTime;
}

// A later synchronisation that moves the clock also moves this result, since the login time stays
// fixed.
std::optional<double> getPassedTimeSinceLogin() {
    if (!gLoginServerTime) return std::nullopt;
    return getTime() - *gLoginServerTime;
}

// Shifting the Unix time by the zone delta and reading it as UTC yields the server's wall-clock
// fields without using the device zone.
DateRecord getDate(int64_t unixSeconds) {
    return fromTm(clocks::utcTime(unixSeconds + app::UNIVERSAL_TIMEDELTA));
}

DateRecord getNowDate() {
    return getDate(nowSeconds());
}

DateRecord getDeltaDate(int64_t seconds) {
    return getDate(nowSeconds() + seconds);
}

int64_t getLocalTimestamp2(const DateRecord& r) {
    return utcSeconds(r.year, r.month, r.day, r.hour, r.min, r.sec) - app::UNIVERSAL_TIMEDELTA;
}

std::optional<int64_t> getLocalTimestamp2(const Value& record) {
    if (!record.isTable()) return std::nullopt;
    // Done before the fields are checked, so the table is changed even when the result is nothing.
    record.set("isdst", false);
    std::optional<int64_t> year = recordField(record, "year");
    std::optional<int64_t> month = recordField(record, "month");
    std::optional<int64_t> day = recordField(record, "day");
    if (!year || !month || !day) return std::nullopt;
    const int64_t hour = recordField(record, "hour").value_or(12);
    const int64_t min = recordField(record, "min").value_or(0);
    const int64_t sec = recordField(record, "sec").value_or(0);
    return utcSeconds(*year, *month, *day, hour, min, sec) - app::UNIVERSAL_TIMEDELTA;
}

// Goes out through getDate() and back, so the delta cancels and an ordinary Unix time comes back
// unchanged.
int64_t getLocalTimestamp(int64_t unixSeconds) {
    return getLocalTimestamp2(getDate(unixSeconds));
}

// Out-of-range values carry over: hour 24 gives the coming midnight.
int64_t getTodayLocalTimestamp(int64_t hour, int64_t min, int64_t sec) {
    DateRecord today = getNowDate();
    today.hour = hour;
    today.min = min;
    today.sec = sec;
    return getLocalTimestamp2(today);
}

std::optional<int64_t> getLocalTimestamp2ByStr(std::string_view text) {
    Value record = makeTable();
    const std::pair<const char*, std::string_view> fields[] = {
        {"year", chars(text, 1, 4)},   {"month", chars(text, 6, 7)}, {"day", chars(text, 9, 10)},
        {"hour", chars(text, 12, 13)}, {"min", chars(text, 15, 16)}, {"sec", chars(text, 18, 19)},
    };
    for (const auto& [name, piece] : fields) {
        // A piece that is not a whole number stays out of the table, so the record defaults apply:
        // "2022-01-01 xx:30:00" is read as 12:30:00.
        if (std::optional<int64_t> n = wholeNumber(piece)) record.set(name, Value(*n));
    }
    return getLocalTimestamp2(record);
}

// With 05:00:00 and 12:00:00 in the list, a clock at exactly 12:00:00 gets tomorrow's 05:00:00.
// Entries are parsed one by one, so a malformed one throws only when it is reached.
int64_t getNearRefreshTime(std::span<const std::string_view> times) {
    if (times.empty()) throw std::invalid_argument("getNearRefreshTime needs at least one time");
    const double now = getTime();
    std::optional<int64_t> first;
    for (std::string_view text : times) {
        std::optional<HourMinSec> hms = getHourMinSec(text);
        if (!hms)
            throw std::invalid_argument("getNearRefreshTime: not hh:mm:ss: " + std::string(text));
        int64_t t = getTodayLocalTimestamp(hms->hour, hms->min, hms->sec);
        if (!first) first = t;
        if (static_cast<double>(t) > now) return t;
    }
    return *first + OneDaySec;
}

// The comparison is strict: with a refresh at 05:00, the key is still yesterday's during the
// minute 05:00 and changes at 05:01.
std::string getTodayStrByFreshTime(HourMin refresh) {
    DateRecord now = getNowDate();
    if (isTimePassed(now.hourMin(), refresh)) return dayKey(now);
    return dayKey(getDate(nowSeconds() - OneDaySec));
}

std::pair<bool, int64_t> getNextXDayTime(int64_t days, int64_t unixSeconds) {
    const int64_t target = unixSeconds + days * OneDaySec;
    const DateRecord d = getDate(target);
    const DateRecord n = getNowDate();
    // The tuples compare year, then month, then day, ignoring the time of day: for a target on
    // Tuesday 20:00, reached is already true from Tuesday 00:00.
    const bool reached = std::tie(n.year, n.month, n.day) >= std::tie(d.year, d.month, d.day);
    return {reached, target};
}

bool isToday(int64_t unixSeconds) {
    return sameDate(getDate(unixSeconds), getNowDate());
}

std::optional<bool> isSameDay(std::optional<int64_t> t1, std::optional<int64_t> t2) {
    if (!t1 || !t2) return std::nullopt;
    const std::tm a = clocks::deviceLocalTime(*t1);
    const std::tm b = clocks::deviceLocalTime(*t2);
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

// Shows the server clock's moment in the device zone, so the date can differ from that of
// getNowDate().
std::string getTodayString() {
    const std::tm tm = clocks::deviceLocalTime(nowSeconds());
    return fmt::format("{:04d}{:02d}{:02d}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int64_t getNextDayStamp() {
    std::tm tm = clocks::deviceLocalTime(nowSeconds());
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    return clocks::fromDeviceLocal(tm) + OneDaySec;
}

// Rounds up: 86400 gives 1, 86401 gives 2, and -1 gives -1 + 1 = 0.
int64_t getTodayWhatDay(double seconds) {
    const bool wholeDays = floorMod(seconds, OneDaySec) == 0;
    return whole(seconds / OneDaySec) + (wholeDays ? 0 : 1);
}

int64_t getNowPassDay(double seconds) {
    return whole(seconds / OneDaySec);
}

// Rounds up and may be negative, while getLeftDaysByTimestamp() rounds down and stops at 0: with a
// day and a half left they give 2 and 1.
int64_t getLeftDays(double unixSeconds) {
    return getTodayWhatDay(unixSeconds - getTime());
}

// Counts from 1: a start still ahead gives 1, and exactly 86400 seconds after the start gives 2.
int64_t getTodayWhatDayByTimestamp(double start) {
    return whole(std::max(0.0, getTime() - start) / OneDaySec) + 1;
}

int64_t getLeftDaysByTimestamp(double end) {
    return whole(std::max(0.0, end - getTime()) / OneDaySec);
}

bool isTimePassed(HourMin a, HourMin b) {
    return a.hour > b.hour || (a.hour == b.hour && a.min > b.min);
}

std::optional<YearMonthDay> getYearMonthDay(std::string_view text) {
    std::optional<int64_t> y = wholeNumber(chars(text, 1, 4));
    std::optional<int64_t> m = wholeNumber(chars(text, 5, 6));
    std::optional<int64_t> d = wholeNumber(chars(text, 7, 8));
    if (!y || !m || !d) return std::nullopt;
    return YearMonthDay{*y, *m, *d};
}

// The number needs eight digits, since the fields are cut from its unpadded decimal text.
std::optional<YearMonthDay> getYearMonthDay(int64_t yyyymmdd) {
    return getYearMonthDay(std::to_string(yyyymmdd));
}

std::optional<DateRecord> getYearMonthDay2(std::string_view text, bool isdst) {
    std::optional<YearMonthDay> ymd = getYearMonthDay(text);
    if (!ymd) return std::nullopt;
    // Only the weekday comes from this conversion; the other fields stay as written. "20240230"
    // keeps day 30 but gets the weekday of 1 March, 6 for Friday.
    const std::tm tm = clocks::utcTime(utcSeconds(ymd->year, ymd->month, ymd->day, 0, 0, 0));
    return DateRecord{ymd->year, ymd->month, ymd->day, 0, 0, 0, tm.tm_wday + 1LL, isdst};
}

std::optional<HourMinSec> getHourMinSec(std::string_view text) {
    std::optional<int64_t> h = wholeNumber(chars(text, 1, 2));
    std::optional<int64_t> m = wholeNumber(chars(text, 4, 5));
    std::optional<int64_t> s = wholeNumber(chars(text, 7, 8));
    if (!h || !m || !s) return std::nullopt;
    return HourMinSec{*h, *m, *s};
}

// "2024-03-05 08:30" split at " ", "-" and ":" gives 2024, 3, 5 and 8, 30, 0. Pieces beyond the
// expected ones are ignored.
DateTimeFields formatTimeStr2Tb(std::string_view text, std::string_view dateTimeSep,
                                std::string_view dateSep, std::string_view timeSep) {
    DateTimeFields out;
    std::vector<std::string_view> pieces = splitPlain(text, dateTimeSep);
    std::vector<std::string_view> date = splitPlain(pieces[0], dateSep);
    auto dateField = [&](size_t i) {
        return i < date.size() ? wholeNumber(date[i]) : std::nullopt;
    };
    out.year = dateField(0);
    out.month = dateField(1);
    out.day = dateField(2);
    if (pieces.size() > 1) {
        std::vector<std::string_view> time = splitPlain(pieces[1], timeSep);
        auto timeField = [&](size_t i) {
            return i < time.size() ? wholeNumber(time[i]).value_or(0) : 0;
        };
        out.hour = timeField(0);
        out.min = timeField(1);
        out.sec = timeField(2);
    }
    return out;
}

// Two digits are a minimum width, so 125 minutes print as "125".
std::string formatClock(int64_t min, int64_t sec) {
    return fmt::format("{:02d}:{:02d}", min, sec);
}

std::string formatClock(int64_t hour, int64_t min, int64_t sec) {
    return fmt::format("{:02d}:{:02d}:{:02d}", hour, min, sec);
}

// Each unit is the remainder of the next larger one: 90061 gives 1 day, 1 hour, 1 minute and 1
// second.
Duration formatSeconds(double s) {
    return Duration{whole(s / OneDaySec), whole(floorMod(s, OneDaySec) / OneHourSec),
                    whole(floorMod(s, OneHourSec) / OneMinSec), whole(floorMod(s, OneMinSec))};
}

// 90061 gives "25:01:01"; infinities and NaN give the empty text too.
std::string number2FormatClock(const Value& seconds) {
    if (!seconds.isNumber() || !std::isfinite(seconds.asNumber())) return "";
    const double s = seconds.asNumber();
    return formatClock(whole(s / OneHourSec), whole(floorMod(s, OneHourSec) / OneMinSec),
                       whole(floorMod(s, OneMinSec)));
}

}  // namespace timetool
