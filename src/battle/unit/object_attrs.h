#pragma once
// ObjectAttrs: a unit's attribute set. The values its battle card brings (`origin`), the sums of
// percentage changes (`originPerAdd`, fractions) and flat changes (`temp`) made during the
// battle, the correction factors of battle modes (`correctAttrTb`) and the values in force
// (`final`, with the current HP and MP).
//
// A final value starts as the card's value exactly; from the first change of its name it is
//   origin * (1 + per) + temp, clamped to the name's minimum and maximum, cut to its decimals
//   (floor(v * 10^d + 1e-8) / 10^d) or, without decimals, rounded (floor(v + 0.5)), and then
//   multiplied by its correction factor,
// in that order of operations. Lowering hp or mp lowers the current value with it; raising them
// leaves it. The names and their rules are game::ATTRS; every other name is ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "def/game_def.h"

namespace battle {

// Every attribute name of game::ATTRS, in its order.
// clang-format off
#define BATTLE_ATTR_NAMES(X) \
    X(strength) X(agility) X(intelligence) X(hp) X(attack) X(magicAttack) X(defence) \
    X(magicDefence) X(hpRecoverOnBattleEnd) X(mpRecoverOnBattleEnd) X(defenceBroken) \
    X(magicThrough) X(hit) X(dmg2Mp) X(staggerTime) X(crit) X(critResistance) X(cureEffect) \
    X(damageAdd) X(damageSub) X(critDamageAdd) X(critDamageSub) X(dodge) X(combo1Add) \
    X(combo2Add) X(combo3Add) X(combo4Add) X(combo5Add) X(combo6Add) X(combo7Add) X(combo8Add) \
    X(combo9Add) X(combo10Add) X(combo11Add) X(attackSpeed) X(initMpPer) X(mp) X(mpRecoverPer) \
    X(hpDeductPer) X(mpDeductPer) X(poisonDmgAdd)
// clang-format on

enum class Attr : uint8_t {
#define BATTLE_ATTR_ENUM(n) n,
    BATTLE_ATTR_NAMES(BATTLE_ATTR_ENUM)
#undef BATTLE_ATTR_ENUM
};

inline constexpr size_t kAttrCount = game::ATTRS.size();

// The attribute of a name, or nothing for a name outside game::ATTRS.
std::optional<Attr> attrOf(std::string_view name);
std::string_view attrName(Attr a);

class ObjectAttrs {
public:
    // The battle card's attribute map: origin (with mp 1000), final a copy of it, current HP the
    // final hp, current MP 0. Entries that are not numbers count as absent.
    void setOriginCalcTbs(const Value& dataTb);
    // Store the current HP or MP, lowered to the final hp or mp when above it. Inline: every
    // hit sets the HP.
    void setCurHp(double value) {
        const double max = final_[idx(Attr::hp)].value_or(0);
        hpNow = value > max ? max : value;
    }
    void setCurMp(double value) {
        const double max = final_[idx(Attr::mp)].value_or(0);
        mpNow = value > max ? max : value;
    }
    void addOriginPer(std::string_view name, double fraction);
    void addTempAttr(std::string_view name, double amount);
    void calcFinalAttr(Attr a);
    // Multiplies the accumulated factor of each given name, then every name with a factor and a
    // final value by its accumulated factor.
    void correct(const std::vector<std::pair<Attr, double>>& factors);
    // The start of the owner's tick: the recomputation report is cleared.
    void reccc() { isNewCalced = false; }

    std::optional<double> finalValue(Attr a) const { return final_[idx(a)]; }
    std::optional<double> originValue(Attr a) const { return origin_[idx(a)]; }
    double perAdd(Attr a) const { return originPerAdd_[idx(a)]; }
    double tempValue(Attr a) const { return temp_[idx(a)]; }
    std::optional<double> correctFactor(Attr a) const { return correctAttrTb_[idx(a)]; }

    double hpNow = 0;
    double mpNow = 0;
    bool isNewCalced = false;

private:
    static size_t idx(Attr a) { return static_cast<size_t>(a); }

    std::array<std::optional<double>, kAttrCount> origin_{};
    std::array<double, kAttrCount> originPerAdd_{};
    std::array<double, kAttrCount> temp_{};  // every name at its minimum, which is 0 for all
    std::array<std::optional<double>, kAttrCount> final_{};
    std::array<std::optional<double>, kAttrCount> correctAttrTb_{};
};

}  // namespace battle
