#pragma once
// Adding buffs: targetAddBuffs gives a buff list to one unit, the one way every adder (skills,
// scene and weather buffs, heavy hits, buff effects, the battle story) gives buffs.
//
// A buff list is one buff id or a list of ids and option records: {rand = k} adds only k ids
// drawn at random, {bond = 1} makes the first buff the master of the others, {bond = 2} makes
// them partners; in a bonded list a first buff that does not land stops the list, and once it
// lands the others are added with chance 1.
//
// For each id in order: its chance, life and value are evaluated (evaluateBuffAddArgs), the
// checks of canAddBuff run (no holder, dead holder, blinded caster, debuff rebound, the chance
// roll, the use limit per side and round, debuff immunity, the immunities of the holder's buffs,
// the overlay rule, one per side), and the buff is made, registered and started before the next
// id is evaluated. Draws: the picks of rand, then per id its formulas, its chance roll and whatever
// its arrival does.

#include <optional>
#include <vector>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

class FormulaEnv;

// caster may be null (scene, weather and story buffs); env is the adder's formula environment
// (absent: scene, caster, random and math); extra adds `prob` and `lifeTime` to formula rows.
// The buffs that landed, in list order.
std::vector<BuffModel*> targetAddBuffs(ObjectModel* caster, ObjectModel& target,
                                       const Value& buffList, const Value& extraArgs = Value(),
                                       const FormulaEnv* env = nullptr);
void targetAddOneBuff(ObjectModel* caster, ObjectModel& target, const Value& buffId);

// A list gives a copy of it, absent an empty list, anything else a list holding it.
Value formatBuffDatas(const Value& x);
// fn(index, entry) for each entry of formatBuffDatas(x), without the copy; fn must not change x.
template <class F>
void forEachBuffData(const Value& x, F&& fn) {
    if (x.isTable()) {
        x.asTable().forEachIndex(fn);
    } else if (!x.isNil()) {
        fn(int64_t{1}, x);
    }
}
// The groups hold -1.
bool isDebuffGroup(const Value& groupIds);

// The adding arguments of one buff as they were evaluated; a nil member is one the record
// leaves out.
struct BuffAddArgs {
    Value prob;      // the chance: a number, or override.prob as given
    Value lifeTime;  // seconds, a number
    bool delOnSkillEnd = false;
    Value value;
    Value skillId, skillLevel, skillRealLevel, addPower;
    bool fromReboundDebuff = false;  // the debuff turned back on its caster
};

// {prob, lifeTime (seconds), value, delOnSkillEnd, skillId, skillLevel, skillRealLevel,
// addPower} of a row for target; override.prob, when given, is the chance. "calcWithLevel"
// falls by 0.05 per level the target has above the skill's real level.
BuffAddArgs evaluateBuffAddArgs(int64_t buffId, const FormulaEnv& env, const Value& extra,
                                const Value& override = Value(),
                                const ObjectModel* target = nullptr);
// The checks; the buff's row (shared, not to be changed) when the buff may land, nil when it is
// refused.
Value canAddBuff(Scene& scene, int64_t buffId, ObjectModel* holder, ObjectModel* caster,
                 BuffAddArgs& args);
BuffModel* addBuffToHero(Scene& scene, int64_t buffId, ObjectModel* holder, ObjectModel* caster,
                         BuffAddArgs args);

}  // namespace battle
