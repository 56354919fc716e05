#pragma once
// The recruitment screens' readings of their data, without nodes: a row's price, a featured
// plan's headline, item lists as data gives them, the counters' places, the wish anchor of a
// rate-up activity, the souls to burst and the guarantee counter of the fixed draw panels.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"

namespace pub {

// The first `costItem` entry {item id, count}; nothing unless it is a pair of numbers.
struct PriceOf {
    std::optional<int64_t> itemId;
    int64_t count = 0;
};
PriceOf priceOf(const Value& drawRow);

// What a featured plan's headline item (the first of slot 2) is; a page without a plan is shown
// as its own page.
enum class Headline { Standard, Hero, Weapon, Other };
Headline headlineOf(const Value& plan);

// Whether the list holds at least one entry (an activity's featured list counts only then).
bool hasEntries(const Value& list);

// The featured plan row of a `draw_card` row (`drawCardUpPlan`[`drawPlanId`] of the tables the
// server sent); nil before the plans arrived or without the row.
Value featuredPlan(const Value& drawRow);

// An item list as data gives it: one value counts as a list of one, numeric text counts as its
// number, anything else is skipped.
std::vector<Value> itemIds(const Value& list);

// The two counters' positions from `textPos`; {0, 0} for both unless it holds two pairs of numbers.
struct CounterPlaces {
    engine::Vec2 first;
    engine::Vec2 second;
};
CounterPlaces counterPlaces(const Value& textPos);

// The wish anchor of a rate-up activity: the maximum (first value of slot 2 of its first row) and
// the progress record's chosen item and rounds; a value of the wrong kind reads 0.
struct Anchor {
    int64_t maximum = 0;
    int64_t itemId = 0;
    int64_t rounds = 0;
};
Anchor anchorOf(const Value& activityRows, const Value& progress);

// One item of a souls map to burst: its amount and the icons (at most 100). Entries whose id is
// no number or whose amount is not a number above 0 burst nothing.
struct SoulBurst {
    int64_t itemId = 0;
    int64_t amount = 0;
    int icons = 0;
};
std::vector<SoulBurst> soulBursts(const Value& souls);

// The guarantee counter of a standard one-draw type t with the guarantee size n: n minus the
// draws made (`totalDrawTimes`[t] + 10 x `totalDrawTimes`[t + 1]) modulo n; n for a size that is
// not above 0 is not asked.
int64_t standardGuarantee(int64_t size, int64_t oneDrawType, const Value& drawRecord);

}  // namespace pub
