#pragma once
// The battle event bus: passive and common skills register listeners on it, units and the scene
// raise events, and the bus decides listener by listener whether each fires.
//
// Model: one BEventManager per scene keeps, per event type, its listeners in registration order.
// A trigger walks the type's list by position, reading the length anew at every step, so a
// listener registered during a trigger of its type is reached by that same walk, and removing a
// listener at or before the walk's position passes over the one after it in that walk. A
// listener's callback may raise further events; each raise walks its list afresh. A listener is
// kept alive while it fires, whatever its callback removes. Listeners live as long as the battle,
// but for dropped ones (passive skills made on the spot, after their trigger): those fire no more
// and leave their list when the outermost walk ends, so they pass over nothing.
//
// A firing attempt, in order: once-only listeners that fired stop; a listener with `prob` draws
// random() from the scene's generator (always, also when the draw could not matter) and stops
// when the draw is above it; a condition formula must give a true value; then the type's check
// (a type without one never passes). Only then the listener is marked fired and its callback
// runs. The bus itself never checks whether the listener's unit is alive.
//
// Nesting: a listener fires one level deeper than the trigger that reaches it, and than the
// trigger during which it was registered; past the scene's bound it is refused with a log line.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

class FormulaEnv;

// Event type ids, each with its number; who raises each is the raising code's business.
// NOTE: battleEnd is raised when a wave is cleared and another follows, not at the end;
// objAddBbuff keeps the design's spelling.
// clang-format off
#define BATTLE_EVENT_TYPES(X) \
    X(allTrue, 0) X(battleStart, 1) X(battleTime, 2) X(battleEnd, 3) X(firstBlood, 4) \
    X(firstMainSkill, 5) X(firstHP0, 6) \
    X(objCreated, 100) X(objCastSkill, 101) X(objAttack, 102) X(objBeAttack, 103) \
    X(objKill, 104) X(objDead, 105) X(objAttackEnd, 106) X(objSkillEnd, 107) \
    X(objTargetChange, 108) X(objAttrChange, 109) X(objAddBbuff, 110) X(objDelBuff, 111) \
    X(teamAddObj, 200) X(teamDelObj, 201) X(teammateDead, 202) \
    X(count, 300) X(cycleCheck, 301)
// clang-format on

enum class BEventType : int {
#define BATTLE_EVENT_ENUM(n, v) n = v,
    BATTLE_EVENT_TYPES(BATTLE_EVENT_ENUM)
#undef BATTLE_EVENT_ENUM
};

// The type of an id, or nothing for an id that names no type.
std::optional<BEventType> eventTypeOf(int64_t id);

// One registered listener with its conditions and counters.
// Counted (not atomically) so that a listener stays alive while it fires.
class BEvent : public RefCounted {
public:
    using TriggerFunc = std::function<void(const Value& args)>;

    BEvent(ObjectModel* listener, Scene* scene, BEventType eventType, Value needArgs,
           Value condFuncStr, TriggerFunc onTriggerFunc, int64_t eventIdx);
    ~BEvent();

    // Whose events it hears: 0 its own unit's, 1 its unit's faction's, 2 the other faction's, 999
    // only events raised without a subject (none in the engine).
    bool checkTargetType(const ObjectModel* subject) const;
    // The firing attempt (see the file comment).
    void onTrigger(const Value& args);
    // The type's check.
    bool check(const Value& args);

    ObjectModel* listener;
    Scene* scene;
    BEventType eventType;
    Value needArgs;  // a copy of the registration arguments
    Value condFuncStr;
    TriggerFunc onTriggerFunc;
    int64_t targetType = 0;
    bool triggerOnce = false;
    bool triggered = false;
    int64_t eventIdx;
    // count listeners only
    int64_t curCount = 0;
    bool countOver = false;
    std::optional<Value> lastTargetId;
    bool dropped = false;  // waits to leave its list
    int nestDepth = 0;     // the trigger depth it was registered at (battle/nesting.h)

private:
    bool checkCount(const Value& args);

    std::unique_ptr<FormulaEnv> env_;  // built at the first evaluation of the condition
};

class BEventManager {
public:
    explicit BEventManager(Scene& scene) : scene_(scene) {}

    // Registers a listener of listenerUnit's skill and runs its type's set-up; the registration
    // number. A count listener without `c` is refused: it is logged and 0 is returned.
    int64_t registEvent(ObjectModel* listenerUnit, BEventType eventType, const Value& needArgs,
                        const Value& condFuncStr, BEvent::TriggerFunc onTriggerFunc);
    // One trigger: every listener of the type whose target test passes attempts to fire. A null
    // subject is an event raised without one.
    void triggerEvent(ObjectModel* subject, BEventType eventType, const Value& args);
    // Removes the first listener of that type with that number.
    void delEvent(BEventType eventType, int64_t eventIdx);
    // The listener fires no more; it leaves its list at once outside a walk, else when the
    // outermost walk ends, so no walk skips the listener after it.
    void dropEvent(BEventType eventType, int64_t eventIdx);
    // False when a trigger of the type would do nothing (no listener was ever registered), so
    // that its arguments need not be built.
    bool listened(BEventType eventType) const {
        return events_.contains(static_cast<int>(eventType));
    }
    // The listeners of a type, in registration order.
    const std::vector<Ref<BEvent>>& listeners(BEventType eventType) const;
    void clear();

private:
    void setUp(BEvent& event);

    Scene& scene_;
    std::map<int, std::vector<Ref<BEvent>>> events_;
    int64_t lastEventIdx_ = 0;
    int walkDepth_ = 0;
    std::vector<std::pair<BEventType, int64_t>> dropped_;
};

// A flag of an event's arguments or of a state handler's: only the boolean true is set.
inline bool isTrue(const Value& v) {
    return v.isBool() && v.asBool();
}

// The skill type rule: a listener that names a skill type matches an event with one that is
// equal, or any active skill but the normal attack (10 against 1 to 3), or any skill that is not
// passive (11 against below 4). An event without a skill type never matches one that is named.
bool skillTypeMatches(const Value& listenerType, const Value& eventType);

}  // namespace battle
