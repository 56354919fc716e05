/*
 * Looks attribute names up and keeps the values in force in step with the changes made to them. A
 * card's record fills origin_ and final_; each later change goes into a sum and calcFinalAttr
 * rebuilds that one value from origin_, so rounding doesn't build up from change to change. An
 * Attr serves as index into both kNames and game::ATTRS, which the static assertions keep in the
 * same order.
 */
#include "battle/unit/object_attrs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace battle {

namespace {

constexpr std::string_view kNames[] = {
#define BATTLE_ATTR_TEXT(n) #n,
    BATTLE_ATTR_NAMES(BATTLE_ATTR_TEXT)
#undef BATTLE_ATTR_TEXT
};
static_assert(std::size(kNames) == kAttrCount);

constexpr bool sameOrder() {
    for (size_t i = 0; i < kAttrCount; ++i)
        if (game::ATTRS.entries[i].key != kNames[i]) return false;
    return true;
}
static_assert(sameOrder(), "BATTLE_ATTR_NAMES must list game::ATTRS in its order");

const game::AttrRule& ruleOf(Attr a) {
    return game::ATTRS.entries[static_cast<size_t>(a)].value;
}

// 10^d, exact for the decimals the rules use.
double scaleOf(int d) {
    double scale = 1;
    for (int i = 0; i < d; ++i)
        scale *= 10;
    return scale;
}

}  // namespace

// By a small open-addressed table of the names, made once.
std::optional<Attr> attrOf(std::string_view name) {
    constexpr size_t kSlots = 128;
    auto slotOf = [](std::string_view n) {
        const size_t len = n.size();
        // The hash of "hp" is 14 + 312 + 560 + 112 = 998, masked to slot 102. The mask needs
        // kSlots to be a power of two.
        return (len * 7 + static_cast<unsigned char>(n[0]) * 3 +
                static_cast<unsigned char>(n[len - 1]) * 5 +
                static_cast<unsigned char>(n[len / 2])) &
               (kSlots - 1);
    };
    static const std::array<uint8_t, kSlots> slots = [&] {
        std::array<uint8_t, kSlots> out{};
        for (size_t i = 0; i < kAttrCount; ++i) {
            size_t s = slotOf(kNames[i]);
            while (out[s] != 0)
                s = (s + 1) & (kSlots - 1);
            // Stored as index + 1, since 0 marks a free slot. The 41 names leave free slots among
            // the 128, so both probing loops end.
            out[s] = static_cast<uint8_t>(i + 1);
        }
        return out;
    }();
    // slotOf reads the first and last character, so an empty name must not reach it.
    if (name.empty()) return std::nullopt;
    for (size_t s = slotOf(name); slots[s] != 0; s = (s + 1) & (kSlots - 1))
        if (kNames[slots[s] - 1] == name) return static_cast<Attr>(slots[s] - 1);
    return std::nullopt;
}

std::string_view attrName(Attr a) {
    return kNames[static_cast<size_t>(a)];
}

void ObjectAttrs::setOriginCalcTbs(const Value& dataTb) {
    // One walk over the record: a name is tried first as the one after the last found (a unit's
    // record lists them in their order), then by attrOf; the names not there are absent.
    origin_.fill(std::nullopt);
    if (const Table* t = dataTb.tablePtr()) {
        size_t next = 0;
        t->forEach([&](const Value& key, const Value& v) {
            if (!key.isString()) return;
            const std::string_view name = key.asString();
            size_t i = next;
            if (i >= kAttrCount || kNames[i] != name) {
                const std::optional<Attr> a = attrOf(name);
                if (!a) return;
                i = idx(*a);
            }
            origin_[i] = v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
            next = i + 1;
        });
    }
    // Set before the copy to final_, so a card's own mp has no effect; the current values follow
    // the copy, as their setters clamp to final_.
    origin_[idx(Attr::mp)] = 1000;
    final_ = origin_;
    setCurHp(final_[idx(Attr::hp)].value_or(0));
    setCurMp(0);
}

void ObjectAttrs::addOriginPer(std::string_view name, double fraction) {
    if (auto a = attrOf(name)) {
        originPerAdd_[idx(*a)] += fraction;
        calcFinalAttr(*a);
    }
}

void ObjectAttrs::addTempAttr(std::string_view name, double amount) {
    if (auto a = attrOf(name)) {
        temp_[idx(*a)] += amount;
        calcFinalAttr(*a);
    }
}

void ObjectAttrs::calcFinalAttr(Attr a) {
    const size_t i = idx(a);
    const game::AttrRule& rule = ruleOf(a);
    // Origin 200, a percentage sum of 0.1 and a flat sum of 5 give 225; a correction factor of 1.5
    // then makes 337.5, which is not rounded again.
    double value = origin_[i].value_or(0) * (1 + originPerAdd_[i]) + temp_[i];
    if (rule.min) value = std::max(value, *rule.min);
    if (rule.max) value = std::min(value, *rule.max);
    if (rule.decimals) {
        const double scale = scaleOf(*rule.decimals);
        // The small addend offsets binary error: 1.15 * 100 comes out just under 115 and would be
        // cut to 1.14.
        value = std::floor(value * scale + 1e-8) / scale;
    } else {
        value = std::floor(value + 0.5);
    }
    final_[i] = value;
    isNewCalced = true;
    if (correctAttrTb_[i]) final_[i] = *final_[i] * *correctAttrTb_[i];
    if (a == Attr::hp && hpNow > *final_[i]) hpNow = *final_[i];
    if (a == Attr::mp && mpNow > *final_[i]) mpNow = *final_[i];
}

void ObjectAttrs::correct(const std::vector<std::pair<Attr, double>>& factors) {
    // Factors for the same name multiply: 1.5 and 2 leave 3. A name without a final value just
    // stores its factor, which calcFinalAttr applies later.
    for (const auto& [a, f] : factors)
        correctAttrTb_[idx(a)] = correctAttrTb_[idx(a)].value_or(1) * f;
    for (size_t i = 0; i < kAttrCount; ++i)
        if (correctAttrTb_[i] && final_[i]) final_[i] = *final_[i] * *correctAttrTb_[i];
}

}  // namespace battle
