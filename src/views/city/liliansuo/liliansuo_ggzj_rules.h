#pragma once
// The chaos trial's rules over its run record (record 36) and its place rows, free of nodes: what
// each of the fifteen places shows, the open area and scroll point of a progress, the sweep's
// counts and prices, and the box picker's layout and prices.

#include <array>
#include <cstdint>
#include <optional>

#include "base/value.h"

namespace liliansuo {

inline constexpr int64_t kChaosLastRegular = 12;
inline constexpr int64_t kChaosPlaces = 15;

enum class PortraitLook { Stone, Current, Inactive };
enum class ChestLook { Closed, Ready, Opened, Hidden };

struct PlaceLook {
    PortraitLook portrait = PortraitLook::Inactive;  // places 1 to 12
    ChestLook chest = ChestLook::Closed;
    bool banditShown = false;  // places 13 to 15
    bool bubble = false;       // a shown bandit that has not spoken in this run
};

struct RunLook {
    int64_t enemyIdx = 0;
    int64_t current = 1;  // the place to fight next, or the beaten place whose chest waits
    std::array<PlaceLook, kChaosPlaces> places{};
    const PlaceLook& at(int64_t place) const { return places[static_cast<size_t>(place - 1)]; }
};

// `enemyIdx` of the record, 0 when missing or no number.
int64_t chaosEnemyIdx(const Value& record);
// The current place: 1 before the first win, else E, plus 1 once chest E is claimed.
int64_t chaosCurrentPlace(int64_t enemyIdx, const Value& rewardLine);
// What every place shows for the run record, its place rows and the bandits that already spoke
// (bandit place -> 1). `rewardLine` and `kill` that are not lists count empty.
RunLook chaosRunLook(const Value& record, const Value& rows, const Value& spoken);

// The open area of a progress: 1 below 3, 2 below 6, 3 below 9, else 4.
int chaosArea(int64_t enemyIdx);
// The scroll point of a progress: 4 below 4, 6 below 6, 9 below 9, else 12.
int64_t chaosScrollPoint(int64_t enemyIdx);
// The scroll content's width for an area: the x of place 3, 6 or 9 plus 100, or in area 4 the
// map's width plus the left border.
double chaosContentWidth(int area, const std::array<double, 3>& areaEndX, double mapWidth,
                         double leftBorder);
// The percentage that keeps an already scrolled distance in content of a new width; 0 when the
// content is not wider than the view.
double keptScrollPercent(double scrolled, double contentWidth, double viewWidth);

struct SweepPlan {
    int64_t reach = 0;    // S: the last place the sweep reaches
    int64_t bandits = 0;  // B: bandits up to S
    int64_t passed = 0;   // P: places already behind the run, bandits included
    int64_t boxes = 0;    // N: the boxes the sweep yields
    bool nothing = true;  // nothing to sweep
};
// The sweep of a run at E after a previous run reaching L, with an allowance A; bandits are the
// rows with `mountainBandit` 1, counted by their `beforeInstance`.
SweepPlan chaosSweepPlan(int64_t enemyIdx, int64_t lastEnemyIdx, int64_t allowance,
                         const Value& rows);

// One price: a map of one currency id to its amount.
struct Price {
    int64_t currency = 0;
    double amount = 0;
};
// The single entry of a price; nothing for an empty or missing price. A price of another shape
// counts free and is logged.
std::optional<Price> singlePrice(const Value& price, std::string_view what);

struct SweepCosts {
    std::array<double, 4> cost{};
    int64_t currency = 10002;
};
// The four options' costs for N boxes from the sweep table's `price` (by item position) and
// `allPrice`; the currency is `price` entry 3's, gold when it is empty.
SweepCosts chaosSweepCosts(int64_t boxes, const Value& sweepTable);

// The speech bubble's text number, 1 to 3, for r uniform in [0, 1).
int64_t chaosBubbleNumber(double r);

// The x of the n-th item (from 1) of a picker row.
double boxItemX(int64_t n);
// The box under its id as given, else under the id's other form (text or number); nil when
// under neither.
Value findBox(const Value& boxes, const Value& boxId);

}  // namespace liliansuo
