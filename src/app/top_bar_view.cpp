/*
 * Turns loosely typed arguments into a TopBarShow; each argument is converted on its own, so a bad
 * one does not spoil the others.
 */
#include "app/top_bar_view.h"

#include <cmath>

namespace {

std::optional<double> numberOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return v.asNumber();
}

// An entry that is not a whole number gets a slot outside the table, which takes no room.
CurrencySlot slotOf(const Value& v) {
    constexpr CurrencySlot kNoSlot{-1};
    std::optional<double> n = numberOf(v);
    // The negated range test also turns NaN away, and the upper bound keeps the cast to int in
    // range: 3 gives slot 3, while 2.5 and -1 give slot -1.
    if (!n || !(*n >= 0 && *n <= 1e6) || *n != std::floor(*n)) return kNoSlot;
    return CurrencySlot{static_cast<int>(*n)};
}

std::optional<std::vector<CurrencySlot>> slotsOf(const Value& v) {
    const ::Table* t = v.tablePtr();
    // An empty table counts as an empty list, not as absent.
    if (!t || (!t->empty() && !t->isSequence())) return std::nullopt;
    std::vector<CurrencySlot> slots;
    for (size_t i = 1; i <= t->length(); ++i)
        slots.push_back(slotOf(t->get(static_cast<int64_t>(i))));
    return slots;
}

}  // namespace

TopBarShow TopBarShow::fromValues(const Value& showSlots, const Value& extraSlots, const Value& dx,
                                  const Value& dy, const Value& scale) {
    return {slotsOf(showSlots), slotsOf(extraSlots), numberOf(dx), numberOf(dy), numberOf(scale)};
}
