#pragma once
// A scene's buff rows: each buff id's design row read once into the fields the adding and the
// buff's life read on every add, and the values of its chance, life and value formulas kept by
// what they read.
//
// A formula's value is kept only when it read nothing but plain values: names of the adder's
// environment that hold numbers, texts or truth values (skillLevel, addPower ...), the caster's
// fields and the caster's attribute queries (atk, def ...), and came out as a number, a truth
// value or nil. A formula that reads the scene, the random generator, a unit other than the
// caster, the caster's hit or mana points or anything that is not a plain value is evaluated on
// every add. A kept value carries the reads it was made of, in the order the formula made them,
// and is handed out again only while every one of them reads the same now; the formula, which
// sees nothing else, would follow the same path to the same value. The rows live as long as the
// scene's battle: Scene::onClean drops them with the scene's other storage.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/symbol.h"
#include "base/value.h"
#include "battle/buff/buff_effects.h"
#include "battle/forward.h"

namespace battle {

class FormulaEnv;

// One formula cell and the values it gave, by what they read.
class BuffFormula {
public:
    explicit BuffFormula(Value formula) : formula_(std::move(formula)) {}

    // The formula's value in env: a kept one whose reads still hold, else evaluated (and kept
    // when it may be).
    Value evaluate(const FormulaEnv& env);

    // One read of an evaluation: an environment name, whether there is a caster, or a field or
    // query of the caster.
    struct Read {
        enum class Kind : uint8_t { Name, CasterPresent, CasterField, CasterQuery } kind;
        Symbol name;
        Value value;
    };
    // How many values are kept, and how many evaluations ran (tests).
    size_t keptCount() const { return kept_.size(); }
    int64_t evaluations() const { return evaluations_; }

private:
    struct Kept {
        std::vector<Read> reads;
        Value value;
    };
    Value formula_;
    std::vector<Kept> kept_;
    int64_t evaluations_ = 0;
};

struct BuffRow {
    int64_t id = 0;
    Value row;  // the design row, read only; a buff copies it when it lands
    std::string buffType;
    Symbol buffTypeState;  // buffType interned
    std::string buffName;
    BuffHandler handler = nullptr;
    bool attrType = false;  // the type keeps no buff state
    bool debuff = false;
    std::set<int64_t> groupIds;
    std::set<int64_t> immuneGroupIds;
    // The cells canAddBuff reads.
    bool canAdd2Dead = false;
    bool hasGroupIds = false;
    bool onlyOneInFaction = false;
    bool showsResist = true;  // notShowDiKang is not 1
    std::optional<double> useLimit;
    int64_t overlayLimit = 0;
    int64_t overlayType = 0;
    // The cells evaluateBuffAddArgs reads, as the row holds them.
    Value prob, lifeTime, value;
    // Their formulas, made for a cell that is one.
    std::unique_ptr<BuffFormula> probFormula, lifeFormula, valueFormula;
    // The cells a buff of the row reads when it lands and lives, as the row holds them.
    Value rowArgs, interval;  // buffArgs, and its interval
    Value immuneBuffs;
    bool dispels = false;  // a dispelBuffs or dispelGroup cell
    bool noDeathClean = false;
};

class BuffRows {
public:
    // The row of a buff id, read on first use; null when the design table has none.
    const BuffRow* find(int64_t buffId);
    BuffRow* findMutable(int64_t buffId);

private:
    std::map<int64_t, std::unique_ptr<BuffRow>> rows_;  // null: no design row
    // The last id found and its row: an add looks its row up a few times in a row.
    int64_t lastId_ = 0;
    BuffRow* lastRow_ = nullptr;
};

// The scene's buff rows, made on first use.
BuffRows& buffRowsOf(Scene& scene);

// While a formula of a buff row is evaluated, the caster's member reads are noted here
// (ObjectModel::getMember and ObjectModel::query call it); null otherwise.
class FormulaReads {
public:
    explicit FormulaReads(const ObjectModel* caster) : caster_(caster) {}
    void member(const ObjectModel& unit, Symbol name, const Value& value);
    void query(const ObjectModel& unit, Symbol name, bool withArgs,
               const std::optional<Value>& value);
    void name(Symbol name, const Value& value);

    bool keepable = true;
    std::vector<BuffFormula::Read> reads;

private:
    const ObjectModel* caster_;
};

}  // namespace battle
