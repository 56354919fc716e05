/*
 * Keeps the listeners of battle events and decides which of them an event fires. registEvent
 * copies a listener's arguments, lets setUp normalise them and attach timers or attribute hooks,
 * and files the listener under its type. triggerEvent walks that type's list, filters by the
 * subject's relation to the listening unit, and hands over to BEvent::onTrigger, which applies
 * chance, condition and check before the callback. Callbacks may register, drop or trigger again
 * in the middle of a walk, so dropEvent only marks a listener then, and the outermost walk erases
 * it at its end.
 */
#include "battle/event.h"

#include "base/log.h"
#include "base/symbol.h"
#include "battle/formula_env.h"
#include "battle/nesting.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][event]";
// The default number of periods of a cycleCheck listener: the whole battle.
constexpr int64_t kCycleCheckCount = 9999999;

// The arguments of a timer's event: the index of the one listener the timer was made for, which
// check compares with its own.
Value identity(int64_t eventIdx) {
    return makeMap({{"eventIdx", eventIdx}});
}

}  // namespace

// The cases come from the BATTLE_EVENT_TYPES list, so a raw number is cast only when it names a
// listed type.
std::optional<BEventType> eventTypeOf(int64_t id) {
    switch (id) {
#define BATTLE_EVENT_CASE(n, v) case v:
        BATTLE_EVENT_TYPES(BATTLE_EVENT_CASE)
#undef BATTLE_EVENT_CASE
        return static_cast<BEventType>(id);
        default:
            return std::nullopt;
    }
}

// A nil listener type accepts any event, even one without a skill type; a set one refuses an event
// whose type is not a number. Beyond equality, 10 stands for 1, 2 or 3, and 11 for anything below
// 4: an event of type 0 passes a listener of 11 but not one of 10.
bool skillTypeMatches(const Value& listenerType, const Value& eventType) {
    if (listenerType.isNil()) return true;
    if (!eventType.isNumber()) return false;
    if (listenerType == eventType) return true;
    const double mine = listenerType.toNumber(-1), theirs = eventType.asNumber();
    if (mine == 10) return theirs == 1 || theirs == 2 || theirs == 3;
    if (mine == 11) return theirs < 4;
    return false;
}

// targetType and triggerOnce are read from needArgs, not from the moved-from args, so needArgs has
// to be declared before them in the class: members are initialised in declaration order. Both are
// fixed here; a later change to needArgs does not reach them.
BEvent::BEvent(ObjectModel* listenerUnit, Scene* ownScene, BEventType type, Value args,
               Value condition, TriggerFunc onTrigger, int64_t idx)
    : listener(listenerUnit),
      scene(ownScene),
      eventType(type),
      needArgs(std::move(args)),
      condFuncStr(std::move(condition)),
      onTriggerFunc(std::move(onTrigger)),
      targetType(needArgs.getInt("targetType", 0)),
      triggerOnce(needArgs.get("triggerOnce").truthy()),
      eventIdx(idx) {}

// Defined here, where FormulaEnv is a complete type, which destroying env_ requires.
BEvent::~BEvent() = default;

bool BEvent::checkTargetType(const ObjectModel* subject) const {
    // An event without a subject reaches only listeners of targetType 999, and those hear no event
    // that has one. Otherwise 0 is the listening unit itself, 1 its faction, itself included, and
    // 2 the other faction.
    if (!subject) return targetType == 999;
    switch (targetType) {
        case 0:
            return subject == listener;
        case 1:
            return listener && subject->identity.faction == listener->identity.faction;
        case 2:
            return listener && subject->identity.faction != listener->identity.faction;
        default:
            return false;
    }
}

void BEvent::onTrigger(const Value& args) {
    if (triggerOnce && triggered) return;
    static const Value kProb("prob");
    const Value prob = needArgs.get(kProb);
    if (!prob.isNil()) {
        // Drawn before the condition and check, so an event they refuse has still used up a
        // number. Moving the draw would shift the later random numbers of the battle. With prob
        // 0.3 a draw of 0.3 goes on and 0.31 stops.
        const double draw = scene->myrandom.random();
        if (draw > prob.toNumber()) return;
    }
    if (!condFuncStr.isNil() && listener) {
        if (!env_) {
            // The unit's traits as they are now; they are not refreshed later.
            env_ = std::make_unique<FormulaEnv>(scene, listener);
            env_->set("star", listener->identity.star);
            env_->set("level", listener->identity.level);
            env_->set("sex", listener->identity.sex);
            env_->set("isAwake", listener->identity.isAwake);
            env_->set("camp", listener->identity.camp);
            env_->set("classes", listener->identity.classes);
            env_->set("teamPos", listener->identity.teamPos);
            env_->set("quality", listener->identity.quality);
            env_->set("realQuality", listener->identity.realQuality);
        }
        static const Symbol kCurTarget("curTarget"), kCurAttacker("curAttacker"),
            kCurAttackTarget("curAttackTarget"), kCurAttackMeTarget("curAttackMeTarget");
        // Set again at every evaluation, unlike the traits above, because these units change
        // during the fight.
        env_->setUnit(kCurTarget, listener->fight.curTarget);
        env_->setUnit(kCurAttacker, listener->fight.curAttacker);
        env_->setUnit(kCurAttackTarget, listener->fight.curAttackTarget);
        env_->setUnit(kCurAttackMeTarget, listener->fight.curAttackMeTarget);
        if (!getFormulaVal(condFuncStr, *env_).truthy()) return;
    }
    // Comes after chance and condition because check also advances the tally of a count listener:
    // an event stopped earlier is not counted.
    if (!check(args)) return;
    // Set only once all the filters have passed, so a refused event does not use up a triggerOnce
    // listener, and before the callback, so that a callback raising the same event finds the
    // listener already spent.
    triggered = true;
    if (onTriggerFunc) onTriggerFunc(args);
}

bool BEvent::check(const Value& args) {
    static const Value kEventIdx("eventIdx"), kSkillType("skillType");
    switch (eventType) {
        case BEventType::allTrue:
        case BEventType::battleStart:
        case BEventType::battleEnd:
        case BEventType::objCreated:
        case BEventType::objTargetChange:
            return true;
        case BEventType::battleTime:
        case BEventType::cycleCheck:
            // A timer's event reaches the other listeners of its type too; the index lets only the
            // timer's own listener through.
            return args.get(kEventIdx) == Value(eventIdx);
        case BEventType::firstBlood: {
            Value k = needArgs.get("k");
            if (k.isNil()) return true;
            const int64_t mine = listener ? listener->identity.faction : 0;
            // x is the faction the listener asks about, the opposing one when "faction" is not the
            // listener's own. With k exactly false the listener fires when the reported faction is
            // x, with any other k when it is the opponent of x. For a listener in faction 1 with
            // "faction" 2, x is 2: k true fires on a reported 1, k false on a reported 2.
            const int64_t x = needArgs.get("faction") == Value(mine) ? mine : 3 - mine;
            const Value died = args.get("faction");
            if (died != Value(1) && died != Value(2)) return false;
            const int64_t d = died.asInt();
            return k.isBool() && !k.asBool() ? d == x : d == 3 - x;
        }
        case BEventType::objCastSkill:
        case BEventType::objKill:
        case BEventType::objDead:
        case BEventType::objAttackEnd:
        case BEventType::objSkillEnd:
        case BEventType::teammateDead:
            return skillTypeMatches(needArgs.get(kSkillType), args.get(kSkillType));
        case BEventType::objAttack:
        case BEventType::objBeAttack: {
            if (!skillTypeMatches(needArgs.get(kSkillType), args.get(kSkillType))) return false;
            // A missing "hit" or "dodge" accepts both outcomes, while a given one must equal the
            // event's. isFirst restricts only when true; false lets later attacks and first ones
            // through alike.
            const char* flag = eventType == BEventType::objAttack ? "hit" : "dodge";
            Value wanted = needArgs.get(flag);
            if (!wanted.isNil() && wanted != args.get(flag)) return false;
            if (needArgs.get("isFirst").truthy() && !args.get("isFirst").truthy()) return false;
            return true;
        }
        // Fires on crossing the threshold, not on being beyond it. With per, val 0.5 and maxVal
        // 1000, a fall from 600 to 450 is 0.6 to 0.45 and fires when up is false; a further fall
        // to 400 does not, as 0.45 is already below 0.5. Landing exactly on val counts as
        // crossing, starting from it does not.
        case BEventType::objAttrChange: {
            if (args.get("attrType") != needArgs.get("attrType")) return false;
            double cur = args.getNumber("curVal"), old = args.getNumber("oldVal");
            if (isTrue(needArgs.get("per"))) {
                const double max = args.getNumber("maxVal", 1);
                cur /= max;
                old /= max;
            }
            const double v = needArgs.getNumber("val");
            if (isTrue(needArgs.get("up"))) return old < v && v <= cur;
            return v < old && cur <= v;
        }
        case BEventType::teamAddObj:
        case BEventType::teamDelObj:
            for (const char* key : {"cfgId", "faction"}) {
                Value wanted = needArgs.get(key);
                if (!wanted.isNil() && wanted != args.get(key)) return false;
            }
            return true;
        case BEventType::count:
            return checkCount(args);
        case BEventType::firstMainSkill:
        case BEventType::firstHP0:
        case BEventType::objAddBbuff:
        case BEventType::objDelBuff:
            return false;
    }
    return false;
}

// Counts the events that pass the filters and lets every c-th through when r is set, or only the
// c-th when it is not. With c 3 and r the listener fires on the 3rd, 6th and 9th; without r it
// fires on the 3rd and countOver then closes it. An event refused for its kind, faction or skill
// type leaves the tally as it was.
bool BEvent::checkCount(const Value& args) {
    if (countOver) return false;
    if (args.get("e") != needArgs.get("e")) return false;
    Value faction = needArgs.get("faction");
    if (!faction.isNil() && faction != args.get("faction")) return false;
    if (!skillTypeMatches(needArgs.get("skillType"), args.get("skillType"))) return false;
    if (needArgs.get("oneTarget").truthy()) {
        Value target = args.get("targetId");
        if (target.isNil()) return false;
        if (!lastTargetId) {
            lastTargetId = target;
        } else if (*lastTargetId != target) {
            curCount = 0;
            return false;
        }
    }
    ++curCount;
    if (static_cast<double>(curCount) < needArgs.getNumber("c")) return false;
    if (isTrue(needArgs.get("r"))) {
        curCount = 0;
    } else {
        countOver = true;
    }
    return true;
}

int64_t BEventManager::registEvent(ObjectModel* listenerUnit, BEventType eventType,
                                   const Value& needArgs, const Value& condFuncStr,
                                   BEvent::TriggerFunc onTriggerFunc) {
    // A deep copy, because setUp writes defaults and booleans into the arguments; the caller's
    // table stays as it was and can serve for several listeners.
    Value args = needArgs.isTable() ? needArgs.deepCopy() : makeTable();
    // c is the threshold checkCount compares the tally with. A refused listener takes no index,
    // and the caller gets 0.
    if (eventType == BEventType::count && !args.get("c").isNumber()) {
        logf(LogLevel::Error, kTag, "count listener of unit {} without a number c: refused",
             listenerUnit ? listenerUnit->id : 0);
        return 0;
    }
    const int64_t idx = ++lastEventIdx_;
    auto event = makeRef<BEvent>(listenerUnit, &scene_, eventType, std::move(args), condFuncStr,
                                 std::move(onTriggerFunc), idx);
    // The scene's nesting depth at registration; triggerEvent hands it to NestedTrigger, which
    // decides whether the listener may fire at the current depth.
    event->nestDepth = scene_.nestedTriggerDepth;
    // Has to run before the push_back below, which moves the reference away, and after the index
    // is assigned, which the timers capture.
    setUp(*event);
    events_[static_cast<int>(eventType)].push_back(std::move(event));
    return idx;
}

void BEventManager::setUp(BEvent& event) {
    Value& args = event.needArgs;
    switch (event.eventType) {
        case BEventType::battleTime:
        case BEventType::cycleCheck: {
            const bool cycle = event.eventType == BEventType::cycleCheck;
            const int64_t count = cycle ? args.getInt("c", kCycleCheckCount) : 1;
            // The timer captures the index and not the event, so it keeps nothing alive: once the
            // listener is removed, a later tick finds no match. The listening unit is passed as
            // the subject, so targetType 0 and 1 let the tick through and 2 does not; with no unit
            // only 999 does.
            Scene* scene = &scene_;
            ObjectModel* unit = event.listener;
            const BEventType type = event.eventType;
            const int64_t idx = event.eventIdx;
            scene_.addFuncTimer(
                args.getNumber("t", 0),
                [scene, unit, type, idx] {
                    scene->getEventManager().triggerEvent(unit, type, identity(idx));
                },
                {}, count);
            break;
        }
        case BEventType::objAttrChange:
            // hp is the default attribute, and up and per become real booleans, so a missing up
            // means a falling threshold and a missing per an absolute value.
            if (args.get("attrType").isNil()) args.set("attrType", "hp");
            args.set("up", isTrue(args.get("up")));
            args.set("per", isTrue(args.get("per")));
            if (event.listener && args.get("attrType").isString())
                event.listener->addAttrChangeListener(args.getString("attrType"));
            break;
        case BEventType::count:
            args.set("r", isTrue(args.get("r")));
            event.curCount = 0;
            break;
        default:
            break;
    }
}

void BEventManager::triggerEvent(ObjectModel* subject, BEventType eventType, const Value& args) {
    auto it = events_.find(static_cast<int>(eventType));
    if (it == events_.end()) return;
    // The map entry stays put while callbacks register or remove listeners of this type.
    std::vector<Ref<BEvent>>& list = it->second;
    // A count and not a flag, because a callback can trigger another event and start a walk inside
    // this one. The destructor steps it back even when a callback throws.
    struct Walk {
        int& depth;
        explicit Walk(int& d) : depth(d) { ++depth; }
        ~Walk() { --depth; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };
    {
        const Walk walk(walkDepth_);
        // Walked by index with the size read afresh each time: a callback that registers a
        // listener of this type may reallocate the vector, which would invalidate iterators. A
        // listener added that way is reached by the same event.
        for (size_t i = 0; i < list.size(); ++i) {
            Ref<BEvent> event = list[i];  // kept alive while it fires
            if (event->dropped || !event->checkTargetType(subject)) continue;
            const NestedTrigger level(scene_.nestedTriggerDepth, event->nestDepth,
                                      "a battle event");
            if (level.entered()) event->onTrigger(args);
        }
    }
    // An inner walk leaves the marked listeners in place, since an outer one may still be indexing
    // the same list.
    if (walkDepth_ > 0) return;
    std::vector<std::pair<BEventType, int64_t>> drops;
    drops.swap(dropped_);
    for (const auto& [type, idx] : drops)
        delEvent(type, idx);
}

// The removal to use from a callback. Erasing at once would shift the list under the walk: with A,
// B, C and A removed at index 0, B moves to 0 and the walk goes on at 1 with C, missing B. A
// marked listener no longer fires, and the check of dropped keeps it from being queued twice.
void BEventManager::dropEvent(BEventType eventType, int64_t eventIdx) {
    if (walkDepth_ == 0) {
        delEvent(eventType, eventIdx);
        return;
    }
    auto it = events_.find(static_cast<int>(eventType));
    if (it == events_.end()) return;
    for (const Ref<BEvent>& e : it->second) {
        if (e->eventIdx == eventIdx && !e->dropped) {
            e->dropped = true;
            dropped_.emplace_back(eventType, eventIdx);
            return;
        }
    }
}

// Erases at once, so it belongs outside a walk. The order of the remaining listeners, which is
// their firing order, is kept; an unknown index or type does nothing. Timers made by setUp are not
// cancelled.
void BEventManager::delEvent(BEventType eventType, int64_t eventIdx) {
    auto it = events_.find(static_cast<int>(eventType));
    if (it == events_.end()) return;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if ((*e)->eventIdx == eventIdx) {
            list.erase(e);
            return;
        }
    }
}

// A reference to the live list, or to a shared empty one for a type without an entry. Registering
// or removing listeners can invalidate iterators into it, and during a walk it still holds those
// marked as dropped.
const std::vector<Ref<BEvent>>& BEventManager::listeners(BEventType eventType) const {
    static const std::vector<Ref<BEvent>> none;
    auto it = events_.find(static_cast<int>(eventType));
    return it == events_.end() ? none : it->second;
}

// Must not run during a walk, as triggerEvent holds a reference into events_. The index counter
// goes on from where it was, so a timer left from before cannot match a listener registered later.
void BEventManager::clear() {
    events_.clear();
    dropped_.clear();
}

}  // namespace battle
