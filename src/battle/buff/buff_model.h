#pragma once
// BuffModel: one live buff on its holder, made from its row of the buff table.
//
// Each buff works on a private copy of its row, so an effect that changes its arguments changes
// that buff alone. Instance ids come from the scene's own counter (1, 2, 3 ...), so ascending id
// is the order of adding. Only addBuffToHero (add_buffs.cpp) makes buffs; the scene keeps them in
// its storage until onClean, so a pointer to an ended buff stays valid.
//
// Life: init runs the arrival dispel, the add effect and the view effects. Each holder update
// ages the buff by the tick (repeated addition, compared with >=): a dead holder without
// `noDeathClean`, an ended bond master or partner, or `nowTick` >= `lifeTime` ends it; otherwise
// an `interval` in the arguments repeats the add effect, dropping the excess. over runs the end
// effect once, hands the id to the scene for removal at the next tick, ends bond children 100 ms
// later and cleans up the view.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/symbol.h"
#include "base/value.h"
#include "battle/buff/buff_effects.h"
#include "battle/formula_env.h"
#include "battle/forward.h"
#include "battle/unit/object_model.h"

namespace battle {

struct BuffAddArgs;

// A buff state's name as a template argument: buffState<"blind">() is its Symbol, interned at
// the first call, for the holder's queries by Symbol.
template <size_t N>
struct BuffStateName {
    char text[N];
    constexpr BuffStateName(const char (&s)[N]) {  // NOLINT: implicit, from a literal
        for (size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
};
template <BuffStateName name>
Symbol buffState() {
    static const Symbol state(std::string_view(name.text, sizeof(name.text) - 1));
    return state;
}

// A state's bit in its holder's liveStateBits: interned id % 64, so states may share one. A
// clear bit says the holder has no buff of the state.
inline uint64_t buffStateBit(Symbol state) {
    return uint64_t{1} << (state.id() % 64);
}

class BuffModel {
public:
    // cfgRow is the buff's row, which it only reads (it may be the design row itself); the
    // buff's arguments (buffArgs), which effects change, are its own copy of the row's.
    // args are the evaluated adding arguments (lifeTime in seconds).
    BuffModel(Scene& scene, int64_t cfgId, ObjectModel* holder, ObjectModel* caster,
              BuffAddArgs&& args, Value cfgRow);
    // The same, with what the row gives read once in the scene's buff rows; cfgRow is row.row.
    BuffModel(Scene& scene, const BuffRow& row, ObjectModel* holder, ObjectModel* caster,
              BuffAddArgs&& args, Value cfgRow);

    void init();
    // Inline for the usual tick, which only ages the buff: a living holder, no bond, the life
    // and the repeat not yet due.
    void update(double dtMs) {
        if (isOver_) return;
        if (!holder->isDeath() && !bonded) {
            // Without an interval, tickIntervalMs is infinite and intervalTick is read by nothing.
            const double t = nowTick + dtMs;
            const double due = intervalTick + dtMs;
            if (t < lifeTime && due < tickIntervalMs) {
                nowTick = t;
                intervalTick = due;
                return;
            }
        }
        updateNow(dtMs);
    }
    // Ends the buff; broken: damage used it up. A second call does nothing.
    void over(bool broken = false);
    bool judgeOver() const { return nowTick >= lifeTime; }
    void dispelBuff();
    // Runs the type's handler with value; keeps the holder's buff state unless isRepeat.
    void takeEffect(const Value& value, bool isOver, bool isRepeat = false);
    void playAniEffect();
    void deleteBuffEffect();
    void deleteBuffIcon();
    void deleteBuffEffectIcon();
    // Damage intake calls it each time the buff acts.
    void onPlayRunningEffect();
    // The formula environment of this buff: scene, caster, holder, random, math and the adding
    // skill's skillId, skillLevel, skillRealLevel and addPower.
    FormulaEnv getEnvData() const;
    // True on the first call only.
    bool onFirstFlag();
    // value += delta, then the effect runs again as a repeat.
    void changebuffValue(double delta);

    bool isOver() const { return isOver_; }
    const std::string& buffType() const { return buffType_; }
    const std::string& buffName() const { return buffName_; }
    // The numeric value, 0 when it is none.
    double num() const { return value.toNumber(0); }
    // buffArgs for a write, made a table first where it is none.
    Value& ownArgs() {
        if (!buffArgs.isTable()) buffArgs = makeTable();
        return buffArgs;
    }
    bool isDebuff() const { return groupIdHash.contains(-1); }
    bool rowFlag(const char* key) const { return buffCfg.get(key).truthy(); }

    int64_t id = 0;
    int64_t cfgId = 0;
    Value buffCfg;
    Value buffArgs;      // nil until first written when the row has none: reads give nil
    Value tickInterval;  // buffArgs' interval, which no effect changes, read once for every tick
    double tickIntervalMs = std::numeric_limits<double>::infinity();  // tickInterval's number
    Scene* scene;
    ObjectModel* holder;
    ObjectModel* caster;
    // The adding skill's names, as the adder's environment gave them (nil where it had none).
    Value skillId, skillLevel, skillRealLevel, addPower;
    bool fromReboundDebuff = false;  // a debuff turned back on its caster
    double lifeTime = 0;
    bool delOnSkillEnd = false;
    Value value;
    double nowTick = 0;
    double intervalTick = 0;
    bool isInited = false;
    bool aniPlaying = false;
    std::set<int64_t> groupIdHash;
    std::set<int64_t> immuneGroupIdHash;
    Value recordDataTb;  // made at its first write
    std::string doAction;
    BuffModel* bond2Master = nullptr;
    std::vector<BuffModel*> bondChildBuffs;
    std::vector<BuffModel*> bondBuffs;
    bool bonded = false;  // bond2Master or bondBuffs set, which the tick then checks
    bool isFirst = false;
    ObjectModel* dmgTransferTarget = nullptr;
    std::vector<ObjectModel*> dmg2HpTransferTargets;

private:
    BuffModel(Scene& scene, int64_t cfgId, ObjectModel* holder, ObjectModel* caster, Value cfgRow,
              const BuffRow* row);
    // The adding arguments' members.
    void takeArgs(BuffAddArgs&& args);

    bool isOver_ = false;
    // update's other ticks: the end and the repeated effect.
    void updateNow(double dtMs);
    std::string buffType_;
    Symbol buffTypeState_;  // buffType_ interned: the state the buff keeps on its holder
    std::string buffName_;
    BuffHandler handler_ = nullptr;
    bool attrType_ = false;
    // The scene's typed row of buffCfg, null for a buff made from a bare row; the scene's rows
    // outlive its buffs.
    const BuffRow* typed_ = nullptr;

public:
    // The row's cells, through the typed row where there is one.
    Value immuneBuffs() const;
    bool canAdd2Dead() const;
    bool noDeathClean() const;
};

// The three combo element buffs (50 "combo_break", 51 "combo_water", 52 "combo_wind") show an
// element icon with their count while they live.
bool isComboElementBuff(int64_t cfgId);

}  // namespace battle
