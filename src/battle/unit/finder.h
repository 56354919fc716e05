#pragma once
// finder: on whom an action acts. A search is a target type (a preset of options) and an options
// record `targetArgs` laid over it key by key, evaluated against the caster's position, side and
// state; the result is an ordered list of units.
//
// Presets: 1 the caster alone; 2 the nearest enemy; 3 every enemy; 4 one random enemy; 5 the
// caster's side; 6 the caster's side without the caster; 7/8 the enemy with the lowest/highest
// `attrName`; 9/10 the same on the caster's side; any other type the options alone.
//
// Order of a search: candidates (the given list, else the side's units in ascending id; a
// confused caster sees the sides swapped), the filters (dead, "cantBeChoosen", outside the battle
// area, noCaster, noSummon), the distance order (range from the caster, rangex from the screen
// edge of the side; a unit in front of a unit reference counts 1 squared pixel nearer; ties keep
// the ascending-id order of the input), the attribute order (with its threshold; ties by id), sex,
// buffId or buffType, row, tag, then a random pick or the first count, targetIdx, and the exType
// fallback when nothing was found. Only the random pick draws, from the scene's generator.
//
// `attrName` and `tag` read a unit through the whitelist of its script surface (its fields and
// queries, as formulas do), never anything else.

#include <optional>
#include <vector>

#include "base/value.h"
#include "battle/forward.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle::finder {

// Who searches: a unit, or a point of one side (a virtual caster: no id, no facing, no special
// states).
struct Caster {
    Scene* scene = nullptr;
    int64_t faction = 1;
    Point curPos;
    ObjectModel* unit = nullptr;  // null for a virtual caster
};

using Units = std::vector<ObjectModel*>;

inline Caster casterOf(ObjectModel& unit) {
    return {unit.scene, unit.identity.faction, unit.motion.curPos, &unit};
}
Caster getVirtualCaster(Scene& scene, int64_t faction, double x, double y);

// The chosen units, possibly none. candidates, when given, is the candidate list; it is filtered
// in place, and a random pick works in place on it when no step before it made a new list.
Units getTargets(const Caster& caster, std::optional<int64_t> targetType,
                 const Value& targetArgs = Value(), Units* candidates = nullptr);
// getTargets(caster, 2) (the nearest unit of the other side), with the arguments {distance =
// distance} when given, without building them or a list of every candidate.
Units getNearest(const Caster& caster, std::optional<double> distance = std::nullopt);
// getNearest's unit, or null, without a list. A unit that is not confused keeps its answer
// (ObjectModel::Fight::NearestAt) and searches again only once something the search read changed.
ObjectModel* getNearestOne(const Caster& caster, std::optional<double> distance = std::nullopt);
// The caster's search would read what it read when it kept its answer: tested field by field, the
// count of the other side first, as that one moves most. Inline: every stand and move state asks.
inline bool nearestReadsHold(const Caster& caster,
                             const ObjectModel::Fight::NearestAt::Reads& reads) {
    const Scene& scene = *caster.scene;
    const int64_t other = 3 - caster.faction;
    if (reads.unitChanges != scene.unitChanges(other) ||
        reads.sideVersion != scene.getHerosMap(other).version() ||
        reads.faction != caster.faction || reads.from != caster.curPos ||
        reads.faceTo != (caster.unit ? caster.unit->body.faceTo : 0))
        return false;
    const Gate* gate = scene.gate.get();
    return gate ? reads.areaLeft == gate->getBattleAreaPosX(false) &&
                      reads.areaRight == gate->getBattleAreaPosX(true)
                : reads.areaLeft == 0 && reads.areaRight == 0;
}

// A unit's value of a field or query of its whitelist (attrName, tag); nothing when it has none.
std::optional<Value> unitMember(const ObjectModel& unit, std::string_view name);

}  // namespace battle::finder
