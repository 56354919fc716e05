/*
 * Answers the names a formula asks for. Each setter replaces the slot of a name already set, so a
 * name has at most one unit slot and one value slot. lookup tries units, then values, then the
 * base environment, and an environment without a base ends with the four built-in names. Units are
 * stored as bare pointers and become counted values only when a formula reads them.
 */
#include "battle/formula_env.h"

#include "battle/bmath.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

// Interned once at start-up (the interner is made at its first use): a read without a guard.
const Symbol kNames[] = {Symbol("scene"), Symbol("caster"), Symbol("random"), Symbol("math")};
inline const Symbol& sym(int which) {
    return kNames[which];
}

// A name already set is found by its text, so setting it again interns nothing.
template <class T>
void setSlot(std::vector<std::pair<Symbol, T>>& slots, std::string_view name, T v) {
    for (auto& slot : slots) {
        if (slot.first.text() == name) {
            slot.second = std::move(v);
            return;
        }
    }
    slots.emplace_back(Symbol(name), std::move(v));
}

// The same for a name already interned.
template <class T>
void setSlot(std::vector<std::pair<Symbol, T>>& slots, const Symbol& name, T v) {
    for (auto& slot : slots) {
        if (slot.first == name) {
            slot.second = std::move(v);
            return;
        }
    }
    slots.emplace_back(name, std::move(v));
}

}  // namespace

Value unitValue(ObjectModel* unit) {
    return unit ? Value::object(Ref<RefCounted>(unit)) : Value();
}

void FormulaEnv::set(std::string_view name, Value v) {
    setSlot(values_, name, std::move(v));
}

void FormulaEnv::set(Symbol name, Value v) {
    setSlot(values_, name, std::move(v));
}

// Only the first inlineUnitCount_ places of the array hold a made slot, so the walk must stop
// there; the places after them must not be read.
template <class Same>
FormulaEnv::UnitSlot* FormulaEnv::findUnit(Same&& same) {
    for (size_t i = 0; i < inlineUnitCount_; ++i)
        if (same(inlineUnits_[i].slot.first)) return &inlineUnits_[i].slot;
    for (UnitSlot& slot : units_)
        if (same(slot.first)) return &slot;
    return nullptr;
}

// The caller has already looked for the name, so this only appends. With four places inline, the
// fifth distinct name is the first to go to units_.
void FormulaEnv::addUnit(Symbol name, ObjectModel* unit) {
    if (inlineUnitCount_ < kInlineUnits) {
        inlineUnits_[inlineUnitCount_++].slot = {name, unit};
    } else {
        units_.push_back({name, unit});
    }
}

// A null unit keeps its slot: lookup then finds the name, gives nil and stops, so neither a value
// nor base's unit of that name shows through.
void FormulaEnv::setUnit(Symbol name, ObjectModel* unit) {
    if (UnitSlot* slot = findUnit([&](const Symbol& n) { return n == name; })) {
        slot->second = unit;
        return;
    }
    addUnit(name, unit);
}

void FormulaEnv::setUnit(std::string_view name, ObjectModel* unit) {
    if (UnitSlot* slot = findUnit([&](const Symbol& n) { return n.text() == name; })) {
        slot->second = unit;
        return;
    }
    addUnit(Symbol(name), unit);
}

Value FormulaEnv::lookup(Symbol name) const {
    for (size_t i = 0; i < inlineUnitCount_; ++i)
        if (const UnitSlot& slot = inlineUnits_[i].slot; slot.first == name)
            return unitValue(slot.second);
    for (const auto& [n, u] : units_)
        if (n == name) return unitValue(u);
    for (const auto& [n, v] : values_)
        if (n == name) return v;
    // The base answers for everything else, the built-in names included, so the lines below serve
    // only an environment without one.
    if (base_) return base_->lookup(name);
    if (name == sym(0)) return scene_ ? scene_->scriptValue() : Value();
    if (name == sym(1)) return unitValue(caster_);
    if (name == sym(2)) return scene_ ? scene_->randomFunction() : Value();
    if (name == sym(3)) return bmath::formulaMath();
    return Value();
}

Value getFormulaVal(const Value& formula, const FormulaEnv& env) {
    return streval::getFormulaVal(formula, env);
}

}  // namespace battle
