/*
 * Computes companion bonuses, favour progress, mood chests and list orders from the shared tables
 * and the player's companion record. The total favour level selects one attribute row, whose pairs
 * are then summed by name into a table of bonuses. Favour and mood combine a companion's table
 * rows with its entry in the record. Both list orders come from one sorted scan that differs only
 * in its ownership filter, and stepping through a list works on such an order. The tables are
 * looked up anew on each call and no state is kept.
 */
#include "config/harem.h"

#include <algorithm>

#include "config/records.h"
#include "config/tsv.h"

namespace harem {

namespace {

// Bounds the column scan: cells `attr1` to `attr10` are tried at most.
constexpr int kMaxPairs = 10;

// The `harem_exp` row of a companion's level. The table's keys are running numbers, so rows are
// found by their fields.
Value expRow(int64_t cardId, int64_t level) {
    Value found;
    if (const Table* t = tsv::common("harem_exp").tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            // The scan cannot stop early, so the nil test makes the first matching row win if a
            // level appears twice.
            if (found.isNil() && row.getInt("id") == cardId && row.getInt("level") == level) {
                found = row;
            }
        });
    }
    return found;
}

// Ownership means the record holds a table under the card id; any other value counts as not owned.
bool owned(const Value& companions, int64_t cardId) {
    return companions.get(cardId).isTable();
}

// Card ids of companion rows, ordered by `number`, then by card id.
std::vector<int64_t> byNumber(const std::function<bool(int64_t)>& take) {
    std::vector<std::pair<int64_t, int64_t>> rows;  // {number, card id}
    if (const Table* t = tsv::common("harem_princess").tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            if (key.isInt() && take(key.asInt()))
                rows.push_back({row.getInt("number"), key.asInt()});
        });
    }
    // Pairs compare by number first and card id second, which gives the tie order without a custom
    // comparator.
    std::sort(rows.begin(), rows.end());
    std::vector<int64_t> out;
    for (auto& r : rows)
        out.push_back(r.second);
    return out;
}

}  // namespace

int64_t totalFavourLevel(const Value& companions) {
    int64_t total = 0;
    if (const Table* t = companions.tablePtr()) {
        t->forEach([&](const Value&, const Value& c) { total += c.getInt("gfLevel"); });
    }
    return total;
}

std::vector<std::pair<int64_t, double>> bonusPairs(int64_t totalLevel) {
    std::vector<std::pair<int64_t, double>> out;
    Value row = tsv::commonRow("harem_attribute", totalLevel);
    for (int i = 1; i <= kMaxPairs; ++i) {
        Value attr = row.get("attr" + std::to_string(i));
        // The first gap ends the list: with `attr1`, `attr2` and `attr4` filled, only two pairs
        // come back.
        if (attr.isNil()) break;
        out.push_back({attr.toInt(), row.getNumber("val" + std::to_string(i))});
    }
    return out;
}

Value haremAttrs(int64_t totalLevel, const AttrName& nameOf) {
    Ref<Table> out = Table::make();
    for (auto [attr, amount] : bonusPairs(totalLevel)) {
        std::string name = nameOf ? nameOf(attr) : std::string();
        if (name.empty()) continue;
        // Pairs that share a name add up instead of overwriting each other, so 100 and 50 for one
        // attribute give 150.
        out->set(name, Value(out->get(name).toNumber() + amount));
    }
    return Value(std::move(out));
}

// The count serves as the highest level, which holds only while a companion's rows run from level
// 1 without gaps or repeats.
int64_t maxFavourLevel(int64_t cardId) {
    int64_t rows = 0;
    if (const Table* t = tsv::common("harem_exp").tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            if (row.getInt("id") == cardId) ++rows;
        });
    }
    return rows;
}

Favour favourProgress(int64_t cardId, const Value& companion) {
    Favour f;
    f.level = companion.getInt("gfLevel");
    f.gf = companion.getInt("gf");
    // With 20 rows, level 20 is already the maximum. A companion without rows is at its maximum
    // from level 0.
    f.atMax = f.level >= maxFavourLevel(cardId);
    Value row = expRow(cardId, f.level);
    f.need = row.getInt("levelUpExp");
    f.probability = row.getNumber("levelUpProbability");
    return f;
}

Mood mood(int64_t cardId, const Value& companion) {
    Mood m;
    Value row = tsv::commonRow("harem_princess", cardId);
    // At least 1, because the chest positions below divide by it.
    int64_t scale = std::max<int64_t>(1, row.getInt("moodMax"));
    int64_t need1 = row.getInt("rewardNeedMood1");
    int64_t need2 = row.getInt("rewardNeedMood2");
    int64_t value = companion.getInt("mood");
    // Only the displayed number is capped; the mood level and the chests use the uncapped value.
    m.shown = std::min(value, scale);
    // The higher threshold is tested first. With needs 50 and 100, a mood of 70 gives level 2,
    // chest 1 claimable and chest 2 locked; on a scale of 200 the chests sit at 0.25 and 0.5.
    m.level = value >= need2 ? 3 : value >= need1 ? 2 : 1;
    m.chest1At = static_cast<double>(need1) / static_cast<double>(scale);
    m.chest2At = static_cast<double>(need2) / static_cast<double>(scale);
    Value claimed = companion.get("moodLine");
    auto state = [&](int64_t number, int64_t need) {
        // The claimed list is checked before the mood, so a chest already taken stays claimed even
        // if the mood is below its need.
        if (records::containsId(claimed, number)) return ChestState::Claimed;
        return value >= need ? ChestState::Claimable : ChestState::Locked;
    };
    m.chest1 = state(1, need1);
    m.chest2 = state(2, need2);
    return m;
}

std::vector<int64_t> giftOrder(const Value& companions) {
    return byNumber([&](int64_t id) { return owned(companions, id); });
}

int64_t stepCompanion(const std::vector<int64_t>& order, int64_t current, int step) {
    auto it = std::find(order.begin(), order.end(), current);
    // Also covers an empty order, so the remainder below never divides by zero.
    if (it == order.end()) return current;
    auto n = static_cast<int64_t>(order.size());
    // The remainder keeps the sign of the sum in C++, hence the correction on the next line. In a
    // list of four, stepping -1 from index 0 gives -1, then 3.
    int64_t at = ((it - order.begin()) + step) % n;
    return order[static_cast<size_t>(at < 0 ? at + n : at)];
}

std::vector<int64_t> overviewOrder(const Value& companions) {
    std::vector<int64_t> out = giftOrder(companions);
    // The filter is the exact opposite of the one in giftOrder, so no companion lands in both
    // halves. An owned id without a `harem_princess` row appears in neither.
    std::vector<int64_t> others = byNumber([&](int64_t id) { return !owned(companions, id); });
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

}  // namespace harem
