#pragma once
// The environment of a battle formula: the only names a formula of a design row sees. Always
// `scene`, `caster`, `random` (the scene's generator) and `math` (battle/bmath.h); each use adds
// its own names (numbers, records, or further units such as `target`).
//
// Units and the scene are reached through their read-only script surface, and the environment
// holds only plain pointers to them, so an environment kept by a listener never keeps a unit or
// the scene alive.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "base/symbol.h"
#include "base/value.h"
#include "battle/forward.h"
#include "utils/foo/eval.h"

namespace battle {

class FormulaEnv final : public streval::Env {
public:
    FormulaEnv(Scene* scene, ObjectModel* caster) : scene_(scene), caster_(caster) {}
    // An environment that sees what base sees, under the names set in it: a few names for one
    // call without copying base's. Base must outlive it and is never changed through it.
    struct Over {
        const FormulaEnv& base;
    };
    explicit FormulaEnv(Over over)
        : scene_(over.base.scene_), caster_(over.base.caster_), base_(&over.base) {}

    // A value under a name; nil hides the name again.
    void set(std::string_view name, Value v);
    // The same under a name already interned: nothing is looked up by its text.
    void set(Symbol name, Value v);
    // Room for n values without growing.
    void reserve(size_t n) { values_.reserve(n); }
    // A unit under a name; null hides the name again.
    void setUnit(std::string_view name, ObjectModel* unit);
    // The same under a name already interned.
    void setUnit(Symbol name, ObjectModel* unit);

    Value lookup(Symbol name) const override;
    Scene* scene() const { return scene_; }
    ObjectModel* caster() const { return caster_; }

private:
    Scene* scene_;
    ObjectModel* caster_;
    struct UnitSlot {
        Symbol first;
        ObjectModel* second;
    };
    // A slot left unmade until a unit is set in it: an environment made for one call names no
    // symbol it does not use.
    union InlineUnit {
        InlineUnit() noexcept {}
        UnitSlot slot;
    };
    // The slot of a unit's name, or null.
    template <class Same>
    UnitSlot* findUnit(Same&& same);
    void addUnit(Symbol name, ObjectModel* unit);

    std::vector<std::pair<Symbol, Value>> values_;
    // The units set: the first few in place (a use sets one to four), more in units_.
    static constexpr size_t kInlineUnits = 4;
    std::array<InlineUnit, kInlineUnits> inlineUnits_;
    size_t inlineUnitCount_ = 0;
    std::vector<UnitSlot> units_;
    const FormulaEnv* base_ = nullptr;  // looked up after this one's own names
};

// A unit as a formula sees it; nil for null.
Value unitValue(ObjectModel* unit);

// getFormulaVal of streval in this environment. A formula that does not compile throws.
Value getFormulaVal(const Value& formula, const FormulaEnv& env);

}  // namespace battle
