#pragma once
// A scene's fly object rows: each skill_flyobj id's design row read once into the cells a launch
// and a change of configuration read, and each of its triggers into the entries a firing reads.
// The row itself is shared, never copied: no reader writes into it or into any of its cells.
// The rows live as long as the scene: they hold no unit and no address of the battle.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

// The triggers of a fly object, in the order of their names.
enum class FlyTrigger : uint8_t { Collision, Cycle, Over };
inline constexpr size_t kFlyTriggerCount = 3;

// One trigger record (onCollision, onCycle or onOver) and the entries a firing reads.
struct FlyTriggerReads {
    explicit FlyTriggerReads(const Value& record);
    Value record;
    Value interval;
    Value findTarget;  // a table, or nil
    Value targetType, targetArgs;
    std::vector<Value> pSkillIds, flyObjIds;
    bool delself = false;
    bool checkCollision = false;
};

// A trigger's target record (onCollisionTarget, onCycleTarget or onOverTarget) and the entries a
// hit reads; a record that is no table hits nothing.
struct FlyTargetReads {
    explicit FlyTargetReads(const Value& record);
    Value record;
    Value damage, addBuffs, combo, force;
};

struct FlyObjRow {
    Value row;  // the design row, an empty table without one; read only
    bool useParent = false;
    Value useAttrsCopy, forceDmg;

    // Its place (pos, addTo, otherInfo).
    int64_t addTo = 1;
    int64_t posRefer = 1;
    double posOffx = 0, posOffy = 0;
    Value scaleXByDis;  // nil: no stretch
    bool rotate = false;

    // Its life (lifeInfo).
    std::optional<double> lifeTime;
    bool limitFlyTime = false;

    // Its box (colliderArea, colliderInfo).
    bool hasCollider = false;
    double colliderW = 0, colliderH = 0, colliderOffx = 0, colliderOffy = 0;
    bool colliderPene = true;
    bool colliderRep = false;

    // Its flight (flyMode, flyEndPos, flySpeed, flyArgs): set when any of them is given.
    bool hasFlight = false;
    int64_t flyMode = 1;
    std::optional<double> flyDelayMs;
    double endEx = 0, endEy = 0, endEox = 0, endEoy = 0;
    int64_t endBodyPos = 2;
    bool isParaCurve = false;
    double curveHeight = 1;
    bool onlyColliderFly = false;
    bool noRotateAni = false;
    double flySpeed = 0;

    // Its triggers and their target records as the row gives them (null where it gives none),
    // and the default trigger of each, which a target record without its trigger gets (the
    // scene's one set, shared by its rows; null for a row without triggers).
    bool anyTrigger = false;
    std::array<std::shared_ptr<const FlyTriggerReads>, kFlyTriggerCount> triggers;
    std::array<std::shared_ptr<const FlyTargetReads>, kFlyTriggerCount> targets;
    std::array<std::shared_ptr<const FlyTriggerReads>, kFlyTriggerCount> defaultTriggers;
    double cycleDelay = 0;
    int64_t cycleCount = 0;
};

class FlyObjRows {
public:
    using Triggers = std::array<std::shared_ptr<const FlyTriggerReads>, kFlyTriggerCount>;

    // The row of an id, read on first use; an id that is neither a number nor a text is read
    // anew each time.
    std::shared_ptr<const FlyObjRow> find(const Value& id);

private:
    struct KeyHash {
        size_t operator()(const Value& v) const noexcept { return v.hash(); }
    };
    std::unordered_map<Value, std::shared_ptr<const FlyObjRow>, KeyHash> rows_;
    Triggers defaultTriggers_;  // made at the first find
};

// The scene's fly object rows, made on first use.
FlyObjRows& flyObjRowsOf(Scene& scene);

}  // namespace battle
