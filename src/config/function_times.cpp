/*
 * Reads the per-VIP columns of `function_times` rows and sets them against the counts already
 * used. allowance, and remaining through it, fills a missing column from a lower level, whereas
 * nextIncreaseVip compares the raw columns and takes a missing one as 0.
 */
#include "config/function_times.h"

#include <algorithm>
#include <string>

#include "config/tsv.h"

namespace function_times {

namespace {

constexpr int64_t kHighestVipSearched = 99;

// Returns a pointer so that an absent column can be told from a stored 0. It points into the row's
// table, so the row must stay alive while it is used.
const Value* column(const Value& row, int64_t vip) {
    const Table* t = row.tablePtr();
    return t ? t->find(Value("timesVip" + std::to_string(vip))) : nullptr;
}

int64_t columnOrZero(const Value& row, int64_t vip) {
    const Value* v = column(row, vip);
    return v ? v->toInt() : 0;
}

int64_t guildBonus(int64_t id, const GuildBonuses& b) {
    switch (id) {
        case 10055:
            return b.skillPointBuy;
        case 10066:
            return b.freeCommonDraw;
        case 10072:
            return b.eliteFights;
        case 10085:
            return b.skillPointCap;
        default:
            return 0;
    }
}

}  // namespace

int64_t allowance(int64_t id, int64_t vip, const GuildBonuses& bonuses) {
    Value row = tsv::commonRow("function_times", id);
    if (!row.isTable()) return 0;
    const Value* cell = column(row, vip);
    // A stored 0 ends the walk, because only absent columns are skipped. With columns up to 10,
    // VIP 12 tries 11 and then takes 10.
    if (!cell && vip > 0) {
        // Columns end at 20, so a level far above them starts its walk down within the range.
        for (int64_t level = std::min(vip - 1, kHighestVipSearched); !cell && level >= 0; --level)
            cell = column(row, level);
    }
    return (cell ? cell->toInt() : 0) + guildBonus(id, bonuses);
}

int64_t usedCount(const Value& counters, int64_t id, int64_t index,
                  std::optional<int64_t> instanceId) {
    Value v = counters.get(id).get(index);
    if (instanceId) v = v.get(*instanceId);
    return v.toInt();
}

int64_t remaining(int64_t id, int64_t vip, const Value& counters, const GuildBonuses& bonuses,
                  int64_t index, std::optional<int64_t> instanceId) {
    return allowance(id, vip, bonuses) - usedCount(counters, id, index, instanceId);
}

int64_t nextIncreaseVip(int64_t id, int64_t vip) {
    Value row = tsv::commonRow("function_times", id);
    if (!row.isTable()) return 0;
    int64_t own = columnOrZero(row, vip);
    // If VIP 0 and 1 hold 1, 2 has no column and 3 holds 2, a start at 0 returns 3.
    for (int64_t level = vip + 1; level <= kHighestVipSearched; ++level) {
        if (columnOrZero(row, level) > own) return level;
    }
    return 0;
}

}  // namespace function_times
