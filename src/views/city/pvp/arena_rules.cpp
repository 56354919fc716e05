/*
 * Turns loosely typed server values into the times, phases and opponent order the arena screens
 * show. Fields pass through a few guards first, numberOr0, peakStatus and opponentRank, which
 * replace wrong kinds by 0 or nothing, so the functions built on them need no error path. No state
 * is kept between calls.
 */
#include "views/city/pvp/arena_rules.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "base/clock.h"
#include "base/format.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/time_easy.h"
#include "utils/foo/time.h"

namespace arena_rules {

namespace {

constexpr double kPeakEntryMargin = 10;
constexpr int64_t kHeroPowerSlot = 9;

// NaN and infinity also become 0, because converting them to an integer, as resetHourText does,
// would be undefined.
double numberOr0(const Value& v) {
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0;
}

}  // namespace

std::string resetHourText(const Value& resetTime) {
    const std::tm local = clocks::deviceLocalTime(static_cast<int64_t>(numberOr0(resetTime)));
    return local.tm_hour == 0 ? std::string("24") : formatText("%02d", local.tm_hour);
}

double secondsLeft(const Value& endTime, double now) {
    return std::max(0.0, numberOr0(endTime) - now);
}

std::string weatherTimeLeft(double seconds) {
    return uieasy::getDayOrTimeAccStamp(Value(seconds), uieasy::WithUnit::Yes).describe();
}

// The day text drops the remainder, so it is appended as a clock: 90061 s is one day and a rest of
// 3661 s, shown as 01:01:01.
std::string peakTimeLeft(double seconds) {
    const double s = std::max(0.0, seconds);
    if (s < timetool::OneDaySec) return uieasy::getDayOrTimeAccStamp(Value(s)).describe();
    const double rest = std::fmod(s, timetool::OneDaySec);
    return uieasy::getDayOrTimeAccStamp(Value(s), uieasy::WithUnit::Yes).describe() +
           timetool::number2FormatClock(Value(rest));
}

std::optional<int64_t> peakStatus(const Value& season) {
    const Value status = season.isTable() ? season.get("status") : Value();
    if (!status.isNumber() || !std::isfinite(status.asNumber())) return std::nullopt;
    return status.toInt();
}

// A finished season passes without a look at its timer. Otherwise the margin is strict: with the
// end at 1000, entry is open at 989 and shut at 990. An absent timer counts as 0 and shuts it too.
bool peakEnterable(const Value& season, double now) {
    if (!season.isTable()) return false;
    if (peakStatus(season) == kPeakOver) return true;
    return numberOr0(season.get("endStatusTimer")) - now > kPeakEntryMargin;
}

std::optional<double> opponentRank(const Value& opponent) {
    const Value rank = opponent.isTable() ? opponent.get("rank") : Value();
    // NaN is refused because it compares false with everything and would break the ordering
    // sortOpponents needs.
    if (!rank.isNumber() || std::isnan(rank.asNumber())) return std::nullopt;
    return rank.asNumber();
}

void sortOpponents(std::vector<Value>& opponents) {
    std::stable_sort(opponents.begin(), opponents.end(), [](const Value& a, const Value& b) {
        const std::optional<double> ra = opponentRank(a), rb = opponentRank(b);
        // This test has to come first: two unranked opponents must compare as equal, not each
        // before the other. Ranks 5, none, 2 become 2, 5, none.
        if (!ra) return false;
        if (!rb) return true;
        return *ra < *rb;
    });
}

std::vector<Value> sortedOpponents(const Value& pkData) {
    std::vector<Value> list;
    if (const ::Table* t = pkData.tablePtr())
        t->forEachIndex([&](int64_t, const Value& entry) {
            if (entry.isTable()) list.push_back(entry);
        });
    sortOpponents(list);
    return list;
}

double opponentPower(const Value& opponent) {
    double power = 0;
    const Value heros = opponent.isTable() ? opponent.get("heros") : Value();
    if (const ::Table* t = heros.tablePtr())
        t->forEach([&](const Value&, const Value& hero) {
            if (hero.isTable()) power += numberOr0(hero.get(kHeroPowerSlot));
        });
    return power;
}

bool offersFight(const Value& opponent, const Value& myRank) {
    const std::optional<double> rank = opponentRank(opponent);
    // The comparison is strict, and a smaller number is the better rank: 3 against the player's 5
    // is a fight, 5 against 5 is not.
    return rank && myRank.isNumber() && *rank < myRank.asNumber();
}

std::optional<Figure> avatarFigure(const Value& avatar) {
    if (!avatar.isIntegral()) return std::nullopt;
    const std::optional<uieasy::AvatarSplit> split = uieasy::getAvatarSeprateId(avatar);
    if (!split || !split->cardId.isIntegral()) return std::nullopt;
    Figure f;
    f.cardId = split->cardId.asInt();
    // Without a whole-number skin id skinId stays 0, the hero's own look.
    if (split->skinItemId.isIntegral()) f.skinId = split->skinItemId.asInt();
    return f;
}

}  // namespace arena_rules
