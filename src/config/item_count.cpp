/*
 * Parses cost cells into id and count pairs and compares them with what the player holds. pairOf
 * is the one place that decides what a pair is; both readers try the cell as a single pair before
 * treating it as a list.
 */
#include "config/item_count.h"

namespace config {

namespace {

// In a list such as {{5, 100}, {6, 2}} the first element is a table, not a number, so the list is
// not mistaken for a pair.
std::optional<ItemCount> pairOf(const Value& v) {
    const Table* t = v.tablePtr();
    if (!t || t->length() < 2) return std::nullopt;
    Value id = t->get(1), count = t->get(2);
    if (!id.isNumber() || !count.isNumber()) return std::nullopt;
    return ItemCount{id.toInt(), count.toInt()};
}

}  // namespace

std::vector<ItemCount> itemCounts(const Value& cell) {
    std::vector<ItemCount> out;
    if (auto single = pairOf(cell)) {
        out.push_back(*single);
        return out;
    }
    if (const Table* t = cell.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& entry) {
            if (auto p = pairOf(entry)) out.push_back(*p);
        });
    }
    return out;
}

std::optional<ItemCount> firstItemCount(const Value& cell) {
    if (auto single = pairOf(cell)) return single;
    if (const Table* t = cell.tablePtr()) return pairOf(t->get(1));
    return std::nullopt;
}

// An empty list is covered, so an action without costs counts as affordable. Entries without a
// positive count skip the query.
bool covered(const std::vector<ItemCount>& costs, const HeldCount& held) {
    for (const ItemCount& c : costs) {
        if (c.count > 0 && held(c.id) < c.count) return false;
    }
    return true;
}

}  // namespace config
