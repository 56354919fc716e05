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

std::optional<Attr> attrOf(std::string_view name) {
    for (size_t i = 0; i < kAttrCount; ++i)
        if (kNames[i] == name) return static_cast<Attr>(i);
    return std::nullopt;
}

std::string_view attrName(Attr a) {
    return kNames[static_cast<size_t>(a)];
}

void ObjectAttrs::setOriginCalcTbs(const Value& dataTb) {
    // The names as keys, made once.
    static const std::array<Value, kAttrCount> keys = [] {
        std::array<Value, kAttrCount> out;
        for (size_t i = 0; i < kAttrCount; ++i)
            out[i] = Value(kNames[i]);
        return out;
    }();
    for (size_t i = 0; i < kAttrCount; ++i) {
        Value v = dataTb.get(keys[i]);
        origin_[i] = v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
    }
    origin_[idx(Attr::mp)] = 1000;
    final_ = origin_;
    setCurHp(final_[idx(Attr::hp)].value_or(0));
    setCurMp(0);
}

void ObjectAttrs::setCurHp(double value) {
    const double max = final_[idx(Attr::hp)].value_or(0);
    hpNow = value > max ? max : value;
}

void ObjectAttrs::setCurMp(double value) {
    const double max = final_[idx(Attr::mp)].value_or(0);
    mpNow = value > max ? max : value;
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
    double value = origin_[i].value_or(0) * (1 + originPerAdd_[i]) + temp_[i];
    if (rule.min) value = std::max(value, *rule.min);
    if (rule.max) value = std::min(value, *rule.max);
    if (rule.decimals) {
        const double scale = scaleOf(*rule.decimals);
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
    for (const auto& [a, f] : factors)
        correctAttrTb_[idx(a)] = correctAttrTb_[idx(a)].value_or(1) * f;
    for (size_t i = 0; i < kAttrCount; ++i)
        if (correctAttrTb_[i] && final_[i]) final_[i] = *final_[i] * *correctAttrTb_[i];
}

}  // namespace battle
