#pragma once
// The arena screens' rules over their data: the hour of a daily reset, the time left of the
// weather event and the peak phase, whether the peak arena can be entered, and the ranked
// arena's opponents (their order, rank, power and figure). Pure functions of the values given;
// every field of the wrong kind reads as absent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace arena_rules {

// The hour of the reset time (server seconds) on the device's clock, two digits; midnight reads
// "24". A time that is no number counts as 0.
std::string resetHourText(const Value& resetTime);

// The seconds from now to the end time, never below 0; an end that is no number counts as 0.
double secondsLeft(const Value& endTime, double now);

// The weather countdown: whole days and the "tian" text from one day on, else hh:mm:ss.
std::string weatherTimeLeft(double seconds);
// The peak countdown: from one day on the whole days, the "tian" text and the rest of the day as
// hh:mm:ss; else hh:mm:ss.
std::string peakTimeLeft(double seconds);

// Peak season phases of the season record's `status`.
inline constexpr int64_t kPeakQualifier = 1;
inline constexpr int64_t kPeakWaiting = 2;
inline constexpr int64_t kPeakRoundRobin = 3;
inline constexpr int64_t kPeakOver = 4;
// The season's status, nothing when the record or its status is absent or of another kind.
std::optional<int64_t> peakStatus(const Value& season);
// The hub's peak entry opens the peak arena: a season record whose phase is over, or that has
// more than 10 seconds left of its phase.
bool peakEnterable(const Value& season, double now);

// An opponent's numeric rank; nothing for an unranked one.
std::optional<double> opponentRank(const Value& opponent);
// Sorts by rank, ranked ones first in ascending order and the unranked after them, each group
// keeping its order.
void sortOpponents(std::vector<Value>& opponents);
// The opponents of a pkData list (entries that are records), sorted; nothing of another kind.
std::vector<Value> sortedOpponents(const Value& pkData);
// The sum of slot 9 (combat power) of the opponent's hero arrays, a missing one counting 0.
double opponentPower(const Value& opponent);
// The fight is offered against an opponent ranked above the player; anyone else is swept.
bool offersFight(const Value& opponent, const Value& myRank);

// The hero figure an avatar names: the hero of a hero item, the hero of a skin item wearing that
// skin, else the item id itself. Nothing for an avatar that is no whole number.
struct Figure {
    int64_t cardId = 0;
    int64_t skinId = 0;  // 0: the hero's own look
};
std::optional<Figure> avatarFigure(const Value& avatar);

}  // namespace arena_rules
