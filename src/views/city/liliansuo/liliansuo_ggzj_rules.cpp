/*
 * Turns the run record, the place rows and the sweep prices into plain values a view can draw,
 * without keeping state between calls. chaosRunLook is the main path: it reads the progress,
 * derives the current place from it and the claimed chests, then fills the regular and the bandit
 * places by separate rules. A sweep takes two steps, since the box count of chaosSweepPlan is the
 * input of chaosSweepCosts. Missing or misshapen input mostly falls back to 0, an empty list or a
 * free price.
 */
#include "views/city/liliansuo/liliansuo_ggzj_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/log.h"
#include "base/number.h"
#include "config/records.h"
#include "config/trial.h"

namespace liliansuo {

namespace {

constexpr std::string_view kLogTag = "liliansuo";

Value listOrEmpty(const Value& v) {
    return v.isTable() ? v : makeTable();
}

}  // namespace

int64_t chaosEnemyIdx(const Value& record) {
    const Value e = record.get("enemyIdx");
    return e.isNumber() ? e.toInt() : 0;
}

int64_t chaosCurrentPlace(int64_t enemyIdx, const Value& rewardLine) {
    if (enemyIdx <= 0) return 1;
    return enemyIdx + (records::containsId(rewardLine, enemyIdx) ? 1 : 0);
}

RunLook chaosRunLook(const Value& record, const Value& rows, const Value& spoken) {
    RunLook look;
    look.enemyIdx = chaosEnemyIdx(record);
    const Value claimed = listOrEmpty(record.get("rewardLine"));
    const Value killed = listOrEmpty(record.get("kill"));
    look.current = chaosCurrentPlace(look.enemyIdx, claimed);
    const int64_t e = look.enemyIdx;
    const int64_t c = look.current;
    for (int64_t n = 1; n <= kChaosLastRegular; ++n) {
        PlaceLook& p = look.places[static_cast<size_t>(n - 1)];
        // With progress 3 and chest 3 unclaimed, c is 3: places 1 and 2 are done, 3 has its chest
        // ready, 4 onwards are inactive. Claiming it makes c 4, and e < c marks place 4 as the
        // next fight. After chest 12, c is 13 and all twelve read as done.
        if (n < c) {
            p = {PortraitLook::Stone, ChestLook::Opened};
        } else if (n == c && e < c) {
            p = {PortraitLook::Current, ChestLook::Closed};
        } else if (n == c) {
            p = {PortraitLook::Stone, ChestLook::Ready};
        } else {
            p = {PortraitLook::Inactive, ChestLook::Closed};
        }
    }
    for (int64_t n = kChaosLastRegular + 1; n <= kChaosPlaces; ++n) {
        PlaceLook& p = look.places[static_cast<size_t>(n - 1)];
        p.chest = ChestLook::Hidden;
        const Value row = rows.get(n);
        // The kill list is tested first, so a beaten bandit shows its chest and no figure,
        // whatever its row says.
        if (records::containsId(killed, n)) {
            p.chest = records::containsId(claimed, n) ? ChestLook::Opened : ChestLook::Ready;
        } else if (row.isTable() && config::banditShows(row, n, claimed, killed, e)) {
            p.banditShown = true;
            p.bubble = !spoken.get(n).truthy();
        }
    }
    return look;
}

int chaosArea(int64_t enemyIdx) {
    if (enemyIdx < 3) return 1;
    if (enemyIdx < 6) return 2;
    if (enemyIdx < 9) return 3;
    return 4;
}

int64_t chaosScrollPoint(int64_t enemyIdx) {
    if (enemyIdx < 4) return 4;
    if (enemyIdx < 6) return 6;
    if (enemyIdx < 9) return 9;
    return 12;
}

double chaosContentWidth(int area, const std::array<double, 3>& areaEndX, double mapWidth,
                         double leftBorder) {
    if (area >= 1 && area <= 3) return areaEndX[static_cast<size_t>(area - 1)] + 100;
    return mapWidth + leftBorder;
}

double keptScrollPercent(double scrolled, double contentWidth, double viewWidth) {
    // Also keeps the divisor above 0. A distance of 300 in content 1600 wide, seen through a view
    // of 1000, gives 300 / 600 * 100 = 50.
    if (contentWidth <= viewWidth) return 0;
    return scrolled / (contentWidth - viewWidth) * 100;
}

SweepPlan chaosSweepPlan(int64_t enemyIdx, int64_t lastEnemyIdx, int64_t allowance,
                         const Value& rows) {
    SweepPlan plan;
    plan.reach = lastEnemyIdx - allowance;
    // The counts below are filled even when this is true and can then be negative, so read
    // `nothing` before `boxes`.
    plan.nothing = plan.reach <= 0 || plan.reach <= enemyIdx;
    plan.passed = enemyIdx + config::banditsUpTo(rows, enemyIdx);
    plan.bandits = config::banditsUpTo(rows, plan.reach);
    // With progress 3, reach 8, one bandit up to 3 and two up to 8, passed is 4 and the sweep
    // yields 8 + 2 - 4 = 6 boxes.
    plan.boxes = plan.reach + plan.bandits - plan.passed;
    return plan;
}

std::optional<Price> singlePrice(const Value& price, std::string_view what) {
    const Table* t = price.tablePtr();
    if (!t || t->empty()) {
        if (!price.isNil() && !price.isTable())
            logf(LogLevel::Warn, kLogTag, "{}: price {} is no map, counted free", what,
                 price.describe());
        return std::nullopt;
    }
    std::optional<Price> found;
    size_t entries = 0;
    t->forEach([&](const Value& k, const Value& v) {
        // Counts unreadable entries too, so one good entry beside a bad one is still refused.
        ++entries;
        // The currency id may be a number or numeric text; both end up as an integer.
        std::optional<Value> id = k.isNumber()   ? std::optional<Value>(k)
                                  : k.isString() ? parseFiniteNumber(k.asString())
                                                 : std::nullopt;
        if (id && v.isNumber()) found = Price{id->toInt(), v.asNumber()};
    });
    if (entries != 1 || !found) {
        logf(LogLevel::Warn, kLogTag, "{}: price {} is not one currency, counted free", what,
             price.describe());
        return std::nullopt;
    }
    return found;
}

SweepCosts chaosSweepCosts(int64_t boxes, const Value& sweepTable) {
    SweepCosts out;
    const Value prices = sweepTable.get("price");
    const std::optional<Price> third = singlePrice(prices.get(3), "sweep price 3");
    const std::optional<Price> fourth = singlePrice(prices.get(4), "sweep price 4");
    const std::optional<Price> all = singlePrice(sweepTable.get("allPrice"), "sweep price of all");
    const double n = static_cast<double>(boxes);
    out.cost[1] = n * (third ? third->amount : 0);
    // The second option includes the first: 6 boxes at 10 and 20 cost 60, then 120 + 60 = 180. A
    // missing price adds 0, and cost[0] stays 0.
    out.cost[2] = n * (fourth ? fourth->amount : 0) + out.cost[1];
    out.cost[3] = n * (all ? all->amount : 0);
    if (third) out.currency = third->currency;
    return out;
}

int64_t chaosBubbleNumber(double r) {
    // r = 0.5 gives floor(1.5) + 1 = 2; the clamp holds an r of exactly 1 at 3.
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor(r * 3)) + 1, 1, 3);
}

double boxItemX(int64_t n) {
    return 95 + static_cast<double>(n - 1) * 250;
}

Value findBox(const Value& boxes, const Value& boxId) {
    if (!boxes.isTable() || boxId.isNil()) return Value();
    if (const Value b = boxes.get(boxId); !b.isNil()) return b;
    Value other;
    if (boxId.isString()) {
        // Text that is no number leaves `other` nil, and the search ends without a box.
        if (std::optional<Value> n = parseFiniteNumber(boxId.asString())) other = *n;
    } else if (boxId.isNumber()) {
        other = Value(boxId.describe());
    }
    return other.isNil() ? Value() : boxes.get(other);
}

}  // namespace liliansuo
