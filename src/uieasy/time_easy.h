#pragma once
// The UI kit's time texts (module time_easy): how long ago a server time was (mail, friends,
// logs), and the day-or-clock countdowns of timed features and of the mall. Times are seconds of
// the server clock (utils/foo/time.h).

#include <string>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

enum class JustNow { No, Yes };

// The time from the timestamp to now in the largest unit that it exceeds, the number followed by
// the unit's string: "years_ago" (of OneYearSec), "month_ago" (30 days), "day_ago", "hour_ago",
// "minter_ago", else whole seconds (0 for a time ahead) with "sec_ago". With JustNow::Yes five
// minutes or less read "ganggang". Every comparison is strict: exactly an hour is 60 minutes.
// "" for a timestamp that is no number.
std::string getTimeAgoStr(const Value& timestamp, JustNow justNow = JustNow::No);

enum class WithUnit { No, Yes };

// From one whole day on, the whole days: a number, or with WithUnit::Yes a text of the number
// and the "tian" string; under a day the clock "hh:mm:ss". An absent count, or one below 0 (a
// countdown that has run out), counts as 0.
Value getDayOrTimeAccStamp(const Value& seconds = Value(), WithUnit withUnit = WithUnit::No);
// The same, with the mall's short clock under a day: "hh:mm" from one hour on, else "mm:ss".
Value getDayOrTimeAccStampForMall(const Value& seconds = Value(), WithUnit withUnit = WithUnit::No);

// The module's members in the table.
void addTimeEasy(Table& table);

}  // namespace uieasy
