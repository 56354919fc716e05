/*
 * Turns seconds of the server clock into short display texts. The age text walks a ladder of units
 * from the year down and stops at the first one the age exceeds. The countdown texts first make
 * their input a finite count of at least 0, then share one whole-day rule and differ just in the
 * clock they show under a day. The functions keep no state between calls.
 */
#include "uieasy/time_easy.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/format.h"
#include "uieasy/member_args.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "time_easy";
// A just-now text covers this many seconds.
constexpr double kJustNowSeconds = 300;

// Rounds down: an age of 7300 s over OneHourSec is 2.03 and shows 2 before the unit string.
std::string agoText(double count, std::string_view unitKey) {
    return formatText("%s%s", static_cast<int64_t>(std::floor(count)),
                      langtool::getStr(Value(unitKey)));
}

// NaN and infinity become 0 here, because casting them to an integer in wholeDays would be
// undefined.
double countdownSeconds(const Value& seconds) {
    const double s = seconds.toNumber(0);
    return std::isfinite(s) ? std::max(s, 0.0) : 0;
}

// Whole days as a number or a text with the day unit; nothing under a day.
std::optional<Value> wholeDays(double s, WithUnit withUnit) {
    const int64_t days = static_cast<int64_t>(std::floor(s / timetool::OneDaySec));
    if (days < 1) return std::nullopt;
    if (withUnit == WithUnit::No) return Value(days);
    return Value(formatText("%s%s", days, langtool::getStr("tian")));
}

}  // namespace

std::string getTimeAgoStr(const Value& timestamp, JustNow justNow) {
    if (!timestamp.isNumber()) return "";
    // A timestamp ahead of the server clock makes d negative, so it fails every comparison below
    // and ends as ganggang or as 0 seconds.
    const double d = timetool::getTime() - timestamp.asNumber();
    if (d > timetool::OneYearSec) return agoText(d / timetool::OneYearSec, "years_ago");
    if (d > timetool::OneMonthSec) return agoText(d / timetool::OneMonthSec, "month_ago");
    if (d > timetool::OneDaySec) return agoText(d / timetool::OneDaySec, "day_ago");
    if (d > timetool::OneHourSec) return agoText(d / timetool::OneHourSec, "hour_ago");
    if (justNow == JustNow::Yes) {
        if (d > kJustNowSeconds) return agoText(d / timetool::OneMinSec, "minter_ago");
        return langtool::getStr("ganggang");
    }
    if (d > timetool::OneMinSec) return agoText(d / timetool::OneMinSec, "minter_ago");
    return agoText(std::max(d, 0.0), "sec_ago");
}

Value getDayOrTimeAccStamp(const Value& seconds, WithUnit withUnit) {
    const double s = countdownSeconds(seconds);
    if (std::optional<Value> days = wholeDays(s, withUnit)) return *days;
    return Value(timetool::number2FormatClock(Value(s)));
}

Value getDayOrTimeAccStampForMall(const Value& seconds, WithUnit withUnit) {
    const double s = countdownSeconds(seconds);
    if (std::optional<Value> days = wholeDays(s, withUnit)) return *days;
    // s is below one day here, so no day part gets lost. 5400 s give hour 1 and minute 30; 90 s
    // give minute 1 and second 30.
    const timetool::Duration d = timetool::formatSeconds(s);
    if (d.hour >= 1) return Value(timetool::formatClock(d.hour, d.min));
    return Value(timetool::formatClock(d.min, d.sec));
}

void addTimeEasy(Table& table) {
    table.setFunction(kModule, "getTimeAgoStr", [](Args args) {
        return getTimeAgoStr(margs::at(args, 0),
                             margs::at(args, 1).truthy() ? JustNow::Yes : JustNow::No);
    });
    table.setFunction(kModule, "getDayOrTimeAccStamp", [](Args args) {
        return getDayOrTimeAccStamp(margs::at(args, 0),
                                    margs::at(args, 1).truthy() ? WithUnit::Yes : WithUnit::No);
    });
    table.setFunction(kModule, "getDayOrTimeAccStampForMall", [](Args args) {
        return getDayOrTimeAccStampForMall(
            margs::at(args, 0), margs::at(args, 1).truthy() ? WithUnit::Yes : WithUnit::No);
    });
}

}  // namespace uieasy
