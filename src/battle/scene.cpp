/*
 * Runs one battle from its record to its end view. init reads the record, builds the gate and
 * starts the first round; update then drives each tick in a fixed order: queued removals, clocks,
 * fly objects, timers, units, gate. Buffs, fly objects and dead units are queued for removal,
 * because a walk over them may be under way when the removal is asked for. The scene owns units,
 * fly objects and timers, while the id maps and order lists hold plain pointers to the units and
 * fly objects. World time stop, the trick step and the two end flags decide which parts of a tick
 * still run.
 */
#include "battle/scene.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/log.h"
#include "base/script_object.h"
#include "battle/battle_config.h"
#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_model.h"
#include "battle/buff/buff_rows.h"
#include "battle/gate/gate.h"
#include "battle/nesting.h"
#include "battle/skill/fly_obj.h"
#include "battle/skill/skill.h"
#include "battle/spine_events/spine_event_cache.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][scene]";
// These delays are milliseconds for addFuncTimer, so they pass in battle time and not in real
// time.
constexpr double kPostResultDelay = 1000;
constexpr double kRepostDelay = 3000;
constexpr double kNextRoundDelay = 1200;

// An integral seed is used as it is and a finite fraction is floored: 7.9 seeds with 7, -0.5 with
// -1. The 9.0e18 limit keeps the cast within int64_t, whose range ends near 9.22e18. A nil seed
// takes the default without a warning.
int64_t seedOf(const Value& v) {
    if (v.isIntegral()) return v.asInt();
    if (v.isNumber() && std::isfinite(v.asNumber()) && std::fabs(v.asNumber()) < 9.0e18)
        return static_cast<int64_t>(std::floor(v.asNumber()));
    if (!v.isNil())
        logf(LogLevel::Warn, kTag, "randSeed {} is no number, seeding with {}", v.describe(),
             Scene::kDefaultSeed);
    return Scene::kDefaultSeed;
}

// The scene as formulas see it: a few read-only fields and queries.
class SceneScript final : public ScriptObject {
public:
    explicit SceneScript(Scene* scene) : scene_(scene) {}
    // The object is reference counted, so a formula can hold it longer than the scene lives.
    // ~Scene calls this first; from then on the fields read as nil and the mode queries as false,
    // instead of following a dead pointer.
    void detach() { scene_ = nullptr; }
    std::string_view typeName() const override { return "Scene"; }
    const ScriptClass* scriptClass() const override {
        // The class table is built on first use and shared by the scripts of later scenes, so its
        // lambdas take the script as an argument and capture nothing.
        static const Ref<ScriptClassOf<SceneScript>> cls = [] {
            auto c = makeRef<ScriptClassOf<SceneScript>>("Scene");
            c->field("tick", [](const SceneScript& s) { return s.get(&Scene::tick); })
                .field("roundTick", [](const SceneScript& s) { return s.get(&Scene::roundTick); })
                .field("gateType",
                       [](const SceneScript& s) {
                           return s.scene_ ? Value(toNumber(s.scene_->gateType)) : Value();
                       })
                .field("sceneID", [](const SceneScript& s) { return s.get(&Scene::sceneID); })
                .query("getFactionNum",
                       [](const SceneScript& s, Args a) {
                           return s.scene_ && !a.empty()
                                      ? Value(s.scene_->getFactionNum(a[0].toInt(0)))
                                      : Value();
                       })
                .query("isPVEScene",
                       [](const SceneScript& s) { return s.scene_ && s.scene_->isPVEScene(); })
                .query("isPVPScene",
                       [](const SceneScript& s) { return s.scene_ && s.scene_->isPVPScene(); })
                .query("isTestScene",
                       [](const SceneScript& s) { return s.scene_ && s.scene_->isTestScene(); });
            return c;
        }();
        return cls.get();
    }

private:
    // Reads a scene member through a pointer to member, which keeps the test for a detached scene
    // in one place.
    template <class T>
    Value get(T Scene::*field) const {
        return scene_ ? Value(scene_->*field) : Value();
    }

    Scene* scene_;
};

}  // namespace

Scene::Scene() : eventManager_(*this), life_(std::make_shared<Scene*>(this)) {
    // Gives the tick walks their two maps before a record is read; readFirstFaction assigns them
    // again once the record names the order of the sides.
    resetTickWalks();
    // The first scene of the process loads the event-time tables its skills are timed by.
    ensureSpineEventsIncluded();
    // Formulas draw from the scene's own generator, so their draws belong to the same seeded
    // sequence as the battle's other draws from myrandom. The number of arguments picks the
    // overload.
    randomFunction_ = Value::function([this](Args a) -> Value {
        if (a.empty()) return Value(myrandom.random());
        if (a.size() == 1) return Value(myrandom.random(a[0].toInt(1)));
        return Value(myrandom.random(a[0].toInt(0), a[1].toInt(0)));
    });
    script_ = makeRef<SceneScript>(this);
}

Scene::~Scene() {
    static_cast<SceneScript*>(script_.get())->detach();
    // Listeners and timers refer to units; they go before the units do.
    funcTimerMap.clear();
    eventManager_.clear();
}

Value Scene::scriptValue() const {
    return Value::object(Ref<RefCounted>(script_.get()));
}

// --- Start ---------------------------------------------------------------------------------------

void Scene::init(const Value& battleData, ViewProxy viewProxy, SceneLinks links) {
    // The deep copy keeps the scene's record apart from the caller's table. initTakingRecord is
    // the way in for a caller that gives its record up, and saves this copy.
    initTakingRecord(battleData.isTable() ? battleData.deepCopy() : makeTable(), viewProxy,
                     std::move(links));
}

// The order matters: the record must be in data before anything is read from it, and the generator
// is seeded before the gate exists, so that a draw made while the gate sets itself up already
// follows the record's seed. onBattleStart comes last because it hands control to the finished
// gate.
void Scene::initTakingRecord(Value battleData, ViewProxy viewProxy, SceneLinks links) {
    data = battleData.isTable() ? std::move(battleData) : makeTable();
    readFirstFaction();
    links_ = std::move(links);
    myrandom.randomseed(seedOf(data.get("randSeed")));
    vproxy = viewProxy;
    sceneID = data.get("sceneID");
    forcePVEPVP = data.get("forcePVEPVP");
    Value id = data.get("battleId");
    // Text for the log. A missing id leaves a visible marker, and an id that is no string is
    // written by its description.
    battleID = id.isNil() ? "???battleID" : (id.isString() ? id.toString() : id.describe());
    Value row = config::instanceRow(sceneID);
    // A copy of its own, so that a change to sceneCfg does not reach the shared configuration row.
    sceneCfg = row.isTable() ? row.deepCopy() : makeTable();
    gateType = gateTypeOf(data);
    dungeonType = gateType;
    gate = newGate(*this, gateType);
    gate->init(data);
    onBattleStart();
}

// initDone opens update, which returns at once until then. Under story control no round starts
// here; goNextState with the start state calls onNewRound later.
void Scene::onBattleStart() {
    initDone = true;
    state = game::BATTLE_STATE_TYPE["start"];
    if (!isInBattleStoryCtrl) onNewRound();
}

// The state is looked up by name, beforeRound2 for round 2, and left empty when there is no such
// name. The queue of dead units is emptied without running onDelDeadObj for them. Story control is
// tested again after onNewRoundBefore, so a story that takes over in that call holds the round
// back until goNextState goes on with it.
void Scene::onNewRound() {
    const std::string name = "beforeRound" + std::to_string(gate->curRound);
    if (auto s = game::BATTLE_STATE_TYPE.find(name)) {
        state = *s;
    } else {
        state.reset();
    }
    deadObjsToBeDeleted.clear();
    gate->onNewRoundBefore();
    if (!isInBattleStoryCtrl) gate->onNewRound();
}

// --- The tick ------------------------------------------------------------------------------------

void Scene::removeQueuedFlyObjsNow() {
    // The queue is swapped out first, because a view call may queue more deletions, which then
    // wait for the next pass. An id queued twice is handled once, since the second erase finds
    // nothing. Only the list and the map let go of the object: flyObjStore_ still owns it, so the
    // pointer stays good for the calls below.
    std::vector<int64_t> queued;
    queued.swap(delFlyObjOrderTb);
    std::erase_if(allFlyObjOrderTb, [&](const FlyObj* fly) {
        return std::find(queued.begin(), queued.end(), fly->id) != queued.end();
    });
    for (int64_t id : queued) {
        FlyObj* fly = allFlyObjMap.erase(id);
        if (!fly) continue;
        vproxy.notify("flyobjmanager", "onViewDelFlyObj", Value(fly->viewKey));
        fly->cleanAni();
    }
    // The storage goes back to the queue unless the view calls above queued more.
    queued.clear();
    if (delFlyObjOrderTb.empty()) delFlyObjOrderTb.swap(queued);
}

namespace {

// The fly objects by position with the length read anew: an object launched in the walk is
// reached in it. A template, so the tick's walk makes no std::function call per object.
template <class Fn>
void walkFlyObjsOf(Scene& scene, Fn&& fn) {
    for (size_t i = 0; i < scene.allFlyObjOrderTb.size(); ++i) {
        FlyObj* fly = scene.allFlyObjOrderTb[i];
        // nestDepth is a floor for this visit alone. It is zeroed right after use, so on later
        // visits the object counts from the scene's current depth. A floor of 32 would give level
        // 33, past the bound, and fn is not run for that object.
        const NestedTrigger level(scene.nestedTriggerDepth, fly->nestDepth,
                                  "a fly object launched in a fly-object walk");
        fly->nestDepth = 0;
        if (level.entered()) fn(*fly);
    }
}

// The walk of allObjsDoFunc, without a std::function call per unit for the scene's own loops.
template <class Fn>
void walkUnits(const Scene& scene, Fn&& fn, bool includeRealDead = false,
               std::optional<UnitId> exceptId = std::nullopt) {
    // The factions are numbered 1 and 2, so 3 - first names the other side: 3 - 1 = 2 and 3 - 2 =
    // 1.
    const int64_t first = scene.getFirstFactionOrder();
    for (int64_t faction : {first, 3 - first}) {
        scene.getHerosMap(faction).walk([&](int64_t id, ObjectModel* u) {
            if (!u || (!includeRealDead && u->isRealDeath()) || (exceptId && *exceptId == id))
                return;
            fn(*u);
        });
    }
}

}  // namespace

// The tick's rare steps, out of line so that the usual tick through runTick keeps its values in
// registers.
[[gnu::noinline]] void Scene::removeQueuedBuffs() {
    // A buff's id is on its holder's list alone, so only the holder's list is searched, and only
    // where walkUnits would reach it: on the field, in a walked side's map, and not really dead.
    // Nothing here calls out, so the queue is read in place and keeps its storage for the next.
    const int64_t first = getFirstFactionOrder();
    for (int64_t id : needToDelBuffTb) {
        BuffModel* buff = allBuffMap.erase(id);
        if (!buff) continue;
        ObjectModel* holder = buff->holder;
        const bool walked = getHerosMap(first).find(holder->id) == holder ||
                            getHerosMap(3 - first).find(holder->id) == holder;
        if (walked && !holder->isRealDeath()) std::erase(holder->buffs.buffIdTb, id);
    }
    needToDelBuffTb.clear();
}

[[gnu::noinline]] void Scene::removeDeadUnits() {
    // The queue is swapped out because taking a unit down also removes its summons and calls the
    // gate and the view. A death queued by that work waits for a later tick and cannot grow the
    // vector under this loop.
    std::vector<ObjectModel*> dead;
    dead.swap(deadObjsToBeDeleted);
    for (ObjectModel* u : dead)
        onDelDeadObj(*u);
}

// During a world stop only marked objects move; addFlyObj marks those launched while the stop is
// on.
[[gnu::noinline]] void Scene::runFlyObjs(double dtMs) {
    walkFlyObjsOf(*this, [&](FlyObj& fly) {
        if (!isWorldTimeStopped || fly.canUpdateOnWorldTimePause) fly.update(dtMs);
    });
}

// Rebuilds the kept id and pointer pairs of one side and notes the map version they stand for.
// Clearing the vector keeps its storage, so a rebuild seldom has to allocate.
[[gnu::noinline]] void Scene::TickWalk::list() {
    units.clear();
    map->forEach([&](int64_t id, ObjectModel* u) {
        if (u) units.emplace_back(id, u);
    });
    version = map->version();
}

// Its one caller is update: inline there, a tick makes one call fewer.
[[gnu::always_inline]] inline void Scene::runTick(double dtMs) {
    // Removals come before any update, so that the walks below do not meet a buff, fly object or
    // unit that was given up since the last tick.
    if (!needToDelBuffTb.empty()) removeQueuedBuffs();
    removeQueuedFlyObjs();
    if (!deadObjsToBeDeleted.empty()) removeDeadUnits();

    // Both clocks stand still during a world stop. tick runs on from round to round, while
    // onNewRoundStart sets roundTick back to 0.
    if (!isWorldTimeStopped) {
        tick += dtMs;
        roundTick += dtMs;
    }
    // After the end the tick still works off its queues and moves the clocks, but updates nothing.
    if (isAllEnd) return;

    // A second pass, for fly objects queued while dead units were removed; the walk below would
    // otherwise still update them.
    removeQueuedFlyObjs();
    if (!allFlyObjOrderTb.empty()) runFlyObjs(dtMs);
    // The timers as the walk began, in key order: one added meanwhile gets a larger id than
    // any and is left to the next tick. The walk goes on by the iterator unless a timer was
    // erased during a callback, when the next one is found from the id.
    if (!funcTimerMap.empty()) {
        const int64_t last = funcTimerMap.rbegin()->first;
        auto it = funcTimerMap.begin();
        while (it != funcTimerMap.end() && it->first <= last) {
            // A finished timer is dropped when the walk next comes to it. No callback of this walk
            // is running at that point, so the returned iterator is enough and timerErases_ need
            // not change.
            if (it->second->isOver()) {
                it = funcTimerMap.erase(it);
                continue;
            }
            const int64_t id = it->first;
            const Ref<FuncTimer> timer = it->second;  // alive while its callbacks run
            if (!isWorldTimeStopped || timer->canUpdateOnWorldTimePause) {
                const uint64_t erases = timerErases_;
                timer->update(dtMs);
                // With timers 5, 6 and 7, the callback of 5 may delete both 5 and 6. The iterator
                // is then dead, and upper_bound(5) finds 7.
                if (timerErases_ != erases) {
                    it = funcTimerMap.upper_bound(id);
                    continue;
                }
            }
            ++it;
        }
    }

    if (!isWorldTimeStopped) {
        // walkUnits' order and lookups, over lists kept from tick to tick. Once an update stops
        // world time or starts a trick step, no later unit runs in this tick: the walk ends.
        if (!inTrickSkillStep) {
            for (TickWalk& walk : tickWalks_) {
                const IdMap<ObjectModel>& map = *walk.map;
                // While no unit joins or leaves a side its version stays the same, and the list of
                // an earlier tick is used again.
                if (walk.version != map.version()) walk.list();
                const uint64_t listed = walk.version;  // a register: the updates cannot change it
                bool halted = false;
                for (const auto& [id, kept] : walk.units) {
                    // A map changed during the walk is asked again: an erased unit is skipped.
                    // The list holds no null, so the unchanged map's entry needs no test.
                    ObjectModel* u = kept;
                    if (map.version() != listed) {
                        u = map.find(id);
                        if (!u) continue;
                    }
                    // Asked just before the update and not when the list is made, because a unit
                    // earlier in the walk may have killed this one.
                    if (u->isRealDeath()) continue;
                    u->update(dtMs);
                    if (inTrickSkillStep || isWorldTimeStopped) {
                        halted = true;
                        break;
                    }
                }
                if (halted) break;
            }
        }
    } else if (ObjectModel* caster = getObject(casterMainSkillObjId)) {
        // In a world stop the caster of the main skill is the only unit updated here. getObject
        // gives null when no caster was named, as in a trick step, or when the caster has died,
        // and then no unit moves.
        caster->update(dtMs);
    }

    // From here on the gate is no longer driven, but fly objects, timers and units above go on
    // until isAllEnd. They must, since the result request and the end view are started by timers.
    if (isBattleEnd) return;
    gate->onUpdate(dtMs);
    // Read after gate->onUpdate, so a trick step that begins there gets its first updateTrick in
    // the same tick. The battle time check is left out for as long as the step lasts.
    if (inTrickSkillStep) {
        gate->updateTrick(dtMs);
        return;
    }
    if (!isWorldTimeStopped) gate->checkBattleTime(dtMs);
}

void Scene::update(double dtMs) {
    if (!initDone || cleaned_) return;
    // Read before the tick, so the tick that sets isAllEnd is still counted and shown to the
    // observer, and those after it are not.
    const bool runs = !isAllEnd;
    runTick(dtMs);
    if (!runs) return;
    ++ticksRun_;
    if (tickObserver_) tickObserver_(*this, ticksRun_);
}

void Scene::onClean() {
    // Units leave through onDelDeadObjById, which stops their animations and tells the view, while
    // the gate, the timers and the event manager still exist. An id that an earlier step has
    // already erased, such as a summon's, is ignored there.
    for (int64_t faction : {1, 2}) {
        IdMap<ObjectModel>& map = faction == 1 ? heros : enemyHeros;
        for (int64_t id : map.keys())
            onDelDeadObjById(id, faction);
        map.clear();
    }
    resetTickWalks();
    // resetTickWalks keeps the lists, so their unit pointers are dropped here, before allHeros
    // lets the units go.
    for (TickWalk& walk : tickWalks_)
        walk.units.clear();
    cleaned_ = true;
    isAllEnd = true;
    funcTimerMap.clear();
    // Counts as an erase for a timer walk under way. If onClean runs inside a timer callback, the
    // walk sees the change, looks for its next timer by id and finds the end, instead of stepping
    // a dead iterator.
    ++timerErases_;
    eventManager_.clear();
    deadObjsToBeDeleted.clear();
    allHeros2.clear();
    allFlyObjMap.clear();
    allFlyObjOrderTb.clear();
    delFlyObjOrderTb.clear();
    allBuffMap.clear();
    needToDelBuffTb.clear();
    buffStore.clear();
    skillTimelines.reset();
    buffRows.reset();
    flyObjStore_.clear();
    flyObjRows.reset();
    // These are the references that keep the units alive. They go last, after the maps, lists, fly
    // objects and buffs that point to units.
    allHeros.clear();
}

// --- Lookups -------------------------------------------------------------------------------------

ObjectModel* Scene::getObject(std::optional<UnitId> id) const {
    // Searches both sides and hides a unit that is already dead. No id, an unknown id and a dead
    // unit all give null, so a caller needs a single test.
    if (!id) return nullptr;
    ObjectModel* u = heros.find(*id);
    if (!u) u = enemyHeros.find(*id);
    return u && !u->isAlreadyDead() ? u : nullptr;
}

ObjectModel* Scene::getObjIncludeDead(UnitId id) const {
    // Units still in the maps are found first, dead or not. The list of the current round then
    // covers units that onDelDeadObj has taken off the field; one registered under another round
    // is not found that way.
    if (ObjectModel* u = heros.find(id)) return u;
    if (ObjectModel* u = enemyHeros.find(id)) return u;
    auto round = allHeros2.find(gate ? gate->curRound : 1);
    if (round == allHeros2.end()) return nullptr;
    for (ObjectModel* u : round->second)
        if (u->id == id) return u;
    return nullptr;
}

int64_t Scene::getFactionNum(int64_t faction) const {
    // A faction other than 1 is counted as the enemy side.
    const IdMap<ObjectModel>& map = faction == 1 ? heros : enemyHeros;
    int64_t n = 0;
    for (int64_t id : map.keys()) {
        const ObjectModel* u = map.find(id);
        if (u && !u->isAlreadyDead()) ++n;
    }
    return n;
}

void Scene::readFirstFaction() {
    // Faction 1 goes first unless the record gives an integer. The tick's walks hang on this
    // order, so they are assigned anew with it.
    Value first = data.get("firstFaction");
    firstFaction_ = first.isIntegral() ? first.asInt() : 1;
    resetTickWalks();
}

void Scene::resetTickWalks() {
    // The lists stay: a walk under way goes on over its own.
    const int64_t first = getFirstFactionOrder();
    tickWalks_[0].map = &getHerosMap(first);
    tickWalks_[1].map = &getHerosMap(3 - first);
    // Forces the version comparison of the next tick to fail, so each list is rebuilt from the map
    // it has just been given.
    for (TickWalk& walk : tickWalks_)
        walk.version = UINT64_MAX;
}

void Scene::allObjsDoFunc(const std::function<void(ObjectModel&)>& fn, bool includeRealDead,
                          std::optional<UnitId> exceptId) {
    walkUnits(*this, fn, includeRealDead, exceptId);
}

namespace {

// The shared filter of the list queries below. It returns a separate list in the map's order, so
// units may join or leave the map while a caller goes through the result.
std::vector<ObjectModel*> living(const IdMap<ObjectModel>& map, std::optional<UnitId> except,
                                 std::optional<int64_t> path = std::nullopt) {
    std::vector<ObjectModel*> out;
    map.forEach([&](int64_t id, ObjectModel* u) {
        if (!u || u->isAlreadyDead() || (except && *except == id)) return;
        if (path && u->getOriginPath() != *path) return;
        out.push_back(u);
    });
    return out;
}

}  // namespace

std::vector<ObjectModel*> Scene::getObjsAll() const {
    // The first faction's units stand before the other's, the same order of sides as in the tick,
    // so a caller that takes the first match favours the same side.
    const int64_t first = getFirstFactionOrder();
    std::vector<ObjectModel*> out = living(getHerosMap(first), std::nullopt);
    std::vector<ObjectModel*> other = living(getHerosMap(3 - first), std::nullopt);
    out.insert(out.end(), other.begin(), other.end());
    return out;
}

std::vector<ObjectModel*> Scene::getObjsAllExceptId(UnitId id) const {
    std::vector<ObjectModel*> out = getObjsAll();
    std::erase_if(out, [id](const ObjectModel* u) { return u->id == id; });
    return out;
}

std::vector<ObjectModel*> Scene::getFactionObjsExceptId(int64_t faction, UnitId id) const {
    return living(getHerosMap(faction), id);
}

std::vector<ObjectModel*> Scene::getFactionObjsInPath(int64_t faction, int64_t path) const {
    return living(getHerosMap(faction), std::nullopt, path);
}

const game::BattleSceneSettings& Scene::getBattleSttings() const {
    return game::BATTLE_SCENE_SETTINGS;
}

// Most records force neither: a nil forcePVEPVP equals no mode and is not compared.
bool Scene::isPVEScene() const {
    if (!forcePVEPVP.isNil() && forcePVEPVP == Value(1)) return true;
    const int64_t type = toNumber(gateType);
    // Types 1 to 99 count as PVE and 100 does not. firstStory is named on its own, so it counts
    // whatever its number is.
    return (type > 0 && type < 100) || gateType == GateType::firstStory;
}

bool Scene::isPVPScene() const {
    if (!forcePVEPVP.isNil() && forcePVEPVP == Value(2)) return true;
    return !isPVEScene();
}

bool Scene::isAutoFight() const {
    return gate && gate->fightModes.autoFight;
}

// --- Units ---------------------------------------------------------------------------------------

ObjectModel* Scene::addUnit(Ref<ObjectModel> unit, int64_t round) {
    // allHeros takes the reference and keeps the unit alive; the side's map and the round's list
    // hold plain pointers. The pointer is read first because the move leaves unit empty. A faction
    // other than 1 goes to the enemy map.
    ObjectModel* u = unit.get();
    allHeros.push_back(std::move(unit));
    (u->identity.faction == 1 ? heros : enemyHeros).insert(u->id, u);
    allHeros2[round].push_back(u);
    return u;
}

void Scene::onObjDeath(ObjectModel& unit) {
    // The unit is only queued, since a death can come in the middle of a walk over its side. It is
    // still in its map when its own faction hears of the death and when the gate checks the
    // battle.
    deadObjsToBeDeleted.push_back(&unit);
    onBattleEvent(
        BEventType::teamDelObj,
        makeMap(
            {{"id", unit.id}, {"cfgId", unit.identity.cfgId}, {"faction", unit.identity.faction}}),
        unit.identity.faction);
    gate->checkBattleState();
    // Story figures and summons are left out of the count of fallen units, which is kept by
    // faction.
    if (!unit.identity.data.get("isStoryObj").truthy() && !unit.identity.isSummonObj)
        ++moreRecords[unit.identity.faction];
}

void Scene::onDelDeadObj(ObjectModel& unit) {
    IdMap<ObjectModel>& map = unit.identity.faction == 1 ? heros : enemyHeros;
    // Only this very unit is erased. getObject hides the dead, so addCardObject may already have
    // put a new unit under the same id, and that one must stay on the field.
    if (map.find(unit.id) == &unit) map.erase(unit.id);
    unit.changeState(BehaviorState::over);
    gate->recordObstacleArea(unit, true);
    if (isPVEScene() && unit.identity.faction == 2)
        vproxy.notify("mainarea", "onDropShow", Value(unit.body.viewKey));
    vproxy.notify("objmanager", "onViewDelDeadObj", Value(unit.body.viewKey),
                  unit.life.noPlayDeathAni);
    unit.cleanAni();
    unit.removeSummonObjs();
}

void Scene::onDelDeadObjById(UnitId id, int64_t faction, bool playDeathAni) {
    IdMap<ObjectModel>* map = faction == 1 ? &heros : (faction == 2 ? &enemyHeros : nullptr);
    ObjectModel* unit = map ? map->erase(id) : nullptr;
    if (!unit) return;
    // Removal by id does not wait for the queue and can hit a living unit. Its flags are set
    // directly and not through onObjDeath, so from here no teamDelObj event goes out, the gate
    // does not check the battle and moreRecords does not grow.
    if (!unit->isAlreadyDead()) {
        unit->life.isRealDead = true;
        unit->life.isDead = true;
    }
    unit->changeState(BehaviorState::over);
    if (gate) gate->recordObstacleArea(*unit, true);
    vproxy.notify("objmanager", "onViewDelDeadObj", Value(unit->body.viewKey), !playDeathAni);
    // A timer that still names the unit must never drive a figure pooled for another unit.
    unit->cleanAni();
    unit->removeSummonObjs();
}

void Scene::clearFactionObjs(std::optional<int64_t> faction, bool onlyDead) {
    // No faction means nothing to do, not both sides. With onlyDead the living stay; without it
    // the map is also cleared at the end, which takes any entry the loop passed over.
    if (!faction) return;
    const IdMap<ObjectModel>& map = getHerosMap(*faction);
    for (int64_t id : map.keys()) {
        ObjectModel* u = map.find(id);
        if (!u || (onlyDead && !u->isDeath())) continue;
        onDelDeadObjById(id, *faction);
    }
    if (!onlyDead && (*faction == 1 || *faction == 2)) (*faction == 1 ? heros : enemyHeros).clear();
}

void Scene::objChangeFaction(ObjectModel& unit) {
    // The unit must leave its map before the faction changes, because the faction chooses the map.
    // A running skill is ended and the target dropped, since the target may now be on the unit's
    // own side. allHeros and allHeros2 need no change, as neither is sorted by faction.
    IdMap<ObjectModel>& from = unit.identity.faction == 1 ? heros : enemyHeros;
    if (from.find(unit.id) == &unit) from.erase(unit.id);
    unit.identity.faction = 3 - unit.identity.faction;
    (unit.identity.faction == 1 ? heros : enemyHeros).insert(unit.id, &unit);
    if (unit.fight.curSkill && !unit.fight.curSkill->isSkillOver())
        unit.fight.curSkill->onSkillEnd();
    unit.setCurTarget(nullptr);
}

void Scene::onBattleEvent(BEventType eventType, const Value& args, std::optional<int64_t> faction) {
    // A handler may kill or remove units, so each id is looked up again at its turn, and a unit
    // gone or dead by then does not hear the event. Without a faction both sides hear it, the
    // first faction before the other.
    auto raise = [&](const IdMap<ObjectModel>& map) {
        IdMap<ObjectModel>::Keys keys = map.keys();
        for (int64_t id : keys) {
            ObjectModel* u = map.find(id);
            if (u && !u->isAlreadyDead()) u->onSelfEvent(eventType, args);
        }
    };
    if (faction) {
        raise(getHerosMap(*faction));
        return;
    }
    const int64_t first = getFirstFactionOrder();
    raise(getHerosMap(first));
    raise(getHerosMap(3 - first));
}

// --- Fly objects, timers, buffs ------------------------------------------------------------------

FlyObj* Scene::addFlyObj(std::unique_ptr<FlyObj> fly) {
    FlyObj* f = fly.get();
    // The store owns the object; the map finds it by id and the order list gives its place in the
    // walk.
    flyObjStore_.push_back(std::move(fly));
    allFlyObjMap.insert(f->id, f);
    allFlyObjOrderTb.push_back(f);
    // An object launched during a world stop would otherwise hang still until the resume.
    // clearStopMarks takes the mark away at the next stop or resume.
    if (isWorldTimeStopped) f->canUpdateOnWorldTimePause = true;
    return f;
}

void Scene::delFlyObj(const FlyObj& fly) {
    // Only queued, because the call may come from inside the walk by position. Erasing at once
    // would shift the next object into the current slot, and the walk would pass over it.
    delFlyObjOrderTb.push_back(fly.id);
}

void Scene::walkFlyObjs(const std::function<void(FlyObj&)>& fn) {
    walkFlyObjsOf(*this, fn);
}

int64_t Scene::addFuncTimer(double cdMs, FuncTimer::OverFunc onDone, FuncTimer::UpdateFunc onTick,
                            int64_t count) {
    // Ids only grow. runTick relies on this to tell timers added by a callback, which have larger
    // ids, from those present when its walk began.
    const int64_t id = ++funcTimerIdx;
    auto timer = makeRef<FuncTimer>(cdMs, std::move(onDone), std::move(onTick), count);
    // Without the mark, a timer set by the caster's skill during a world stop would wait for the
    // resume before it started to count.
    if (isWorldTimeStopped) timer->canUpdateOnWorldTimePause = true;
    funcTimerMap.emplace(id, std::move(timer));
    return id;
}

void Scene::deleteFuncTimer(int64_t timerId) {
    // The counter tells a timer walk under way that its iterator may be gone. An unknown id erases
    // nothing and leaves the counter alone.
    if (funcTimerMap.erase(timerId) != 0) ++timerErases_;
}

void Scene::deleteBuff(int64_t instanceId) {
    // A buff may be deleted while its holder's list is being read, so the list is changed only by
    // removeQueuedBuffs at the start of a tick.
    needToDelBuffTb.push_back(instanceId);
}

// --- Rounds and the end --------------------------------------------------------------------------

void Scene::onNewRoundStart() {
    gate->onNewRoundStart();
    roundTick = 0;
    if (gate->curRound == 1) vproxy.notify("", "onNewGuideCheck");
}

void Scene::onNewRoundOk() {
#ifdef GAME_DEVELOPER_BUILD
    printHerosAttrs();
#endif
}

void Scene::onRoundEnd() {
    // Fly objects are ended first, then world time is resumed, so a round that ends during a stop
    // does not leave the field frozen. The next round starts from a timer 1200 ms later, which
    // leaves the ticks in between to finish what is still moving.
    walkFlyObjs([](FlyObj& fly) { fly.over(); });
    setTheWorldTimeResume();
    onBattleEvent(BEventType::battleEnd, makeTable());
    addFuncTimer(kNextRoundDelay, [this] { onNewRound(); });
}

void Scene::onBattleEnd(const std::string& endKind) {
    // Stops the gate in runTick while the timers go on. World time is resumed so that units and
    // older timers move again, units that are not really dead change to the over state, and the
    // result is posted 1000 ms later.
    isBattleEnd = true;
    setTheWorldTimeResume();
    if (endKind == "kill") vproxy.notify("", "bulletTimeShow");
    allObjsDoFunc([](ObjectModel& u) { u.changeState(BehaviorState::over); });
    vproxy.notify("", "plaEndMusic", gate->result == "win");
    addFuncTimer(kPostResultDelay, [this] { postEndResultAndShow(); });
}

bool Scene::skipsResultRequest() const {
    // A single set flag is enough: such a battle goes straight to the end view and sends nothing.
    for (const char* flag : {"isBattleRecord", "isTest", "isServerRunBattle", "isBattleReplay"})
        if (data.get(flag).truthy()) return true;
    return false;
}

double Scene::steadySeconds() const {
    // A reply takes real time, which tick cannot measure, as it advances by whatever dtMs the
    // driver passes in.
    return links_.steadyClock ? links_.steadyClock() : clocks::monotonicSeconds();
}

void Scene::postEndResultAndShow() {
    if (skipsResultRequest()) {
        showBattleEndView();
        return;
    }
    const double start = steadySeconds();
    // A reply can arrive after the scene is gone, so the callbacks hold a weak pointer that
    // expires with life_ and do not capture this. The isAllEnd test covers a scene that still
    // exists but was cleaned or has already shown its end.
    std::weak_ptr<Scene*> life = life_;
    ResultLink::OnOk onReply = [life, start](const Value& reply) {
        auto self = life.lock();
        if (!self) return;
        Scene& scene = **self;
        if (scene.isAllEnd) return;
        scene.responseData = reply;
        scene.waitCelebrateTime(scene.steadySeconds() - start);
    };
    ResultLink::OnErr onError = [life](int64_t code, const std::string&) {
        auto self = life.lock();
        if (self && !(*self)->isAllEnd) (*self)->showBattleEndView(code);
        // The end view shows the error itself, so the answer is that the standard panel should not
        // appear.
        return false;
    };
    const ResultLink::Posted posted = gate->postEndResultToServer(onReply, onError);
    // A dropped request calls nothing back, so posting it again cannot bring a second reply. The
    // attempts repeat every 3000 ms until one goes out or the scene ends, and each measures its
    // time from its own start.
    if (posted == ResultLink::Posted::Dropped) {
        logf(LogLevel::Warn, kTag, "battle {}: the result request was dropped; again in {} ms",
             battleID, kRepostDelay);
        addFuncTimer(kRepostDelay, [this] {
            if (!isAllEnd) postEndResultAndShow();
        });
    }
}

void Scene::waitCelebrateTime(double elapsedSeconds) {
    // The time spent on the request counts towards a pause of about two seconds. A reply after 0.3
    // s leaves 1.7 s to wait; one after 1.5 s would leave 0.5 s, raised to the minimum of 1 s. The
    // upper limit of 2.5 s would matter only for a negative elapsed time.
    const double wait = std::min(std::max(1.0, 2 - elapsedSeconds), 2.5);
    addFuncTimer(wait * 1000, [this] {
        state = gate->result == "win" ? game::BATTLE_STATE_TYPE["battleWin"]
                                      : game::BATTLE_STATE_TYPE["battleFail"];
        // Under story control the view stays closed until goNextState is called with battleWin or
        // battleFail.
        if (!isInBattleStoryCtrl) showBattleEndView();
    });
}

void Scene::showBattleEndView(std::optional<int64_t> error) {
    if (!gate) return;
    // Set before the view is told, so that a late reply or a waiting repost finds the battle over
    // and does nothing. With an error code the view gets that code alone, without the gate's infos
    // or the damage records.
    isAllEnd = true;
    if (error) {
        vproxy.notify("", "showEndViewError", *error);
        return;
    }
    Value info = gate->getEndViewInfos();
    info.set("records", damageRecordsValue());
    vproxy.notify("", "showEndView", info, responseData);
}

// --- World time ----------------------------------------------------------------------------------

void Scene::setTheWorldTimeStop(std::optional<UnitId> casterId) {
    // Without a caster id, or with the id of a dead unit, no unit is left moving. The walk
    // includes units that are really dead, so that a figure still on the field stops too.
    isWorldTimeStopped = true;
    casterMainSkillObjId = casterId;
    ObjectModel* caster = getObject(casterId);
    if (caster) caster->pauseAni(false);
    // A summon pauses through its master, except a summon of the caster, whose master keeps
    // moving.
    walkUnits(
        *this,
        [&](ObjectModel& u) {
            if (&u == caster) return;
            if (u.pausedWithMaster() && u.identity.masterObj != caster) return;
            u.pauseAni(true);
        },
        true);
    // Marks from an earlier stop are taken away, so that only fly objects and timers added from
    // now on run during this one.
    clearStopMarks(true);
    vproxy.view().onWorldTimePause();
}

void Scene::setTheWorldTimeResume() {
    isWorldTimeStopped = false;
    casterMainSkillObjId.reset();
    walkUnits(
        *this,
        [](ObjectModel& u) {
            if (!u.pausedWithMaster()) u.pauseAni(false);
        },
        true);
    clearStopMarks(false);
    vproxy.view().onWorldTimeResume();
}

void Scene::clearStopMarks(bool pauseFlyObjs) {
    // Goes by position like walkFlyObjsOf, but opens no nesting level and leaves nestDepth as it
    // is, since it updates nothing.
    for (size_t i = 0; i < allFlyObjOrderTb.size(); ++i) {
        FlyObj* fly = allFlyObjOrderTb[i];
        fly->canUpdateOnWorldTimePause = false;
        fly->pauseAni(pauseFlyObjs);
    }
    for (auto& [id, timer] : funcTimerMap)
        timer->canUpdateOnWorldTimePause = false;
}

void Scene::onTrickStepStart() {
    // No caster is named, so the tick updates no unit, and the gate moves the step on through
    // updateTrick until onTrickStepEnd. The flag also ends a unit walk that is under way.
    inTrickSkillStep = true;
    setTheWorldTimeStop(std::nullopt);
}

void Scene::onTrickStepEnd() {
    inTrickSkillStep = false;
    setTheWorldTimeResume();
}

// --- Records -------------------------------------------------------------------------------------

void Scene::addDamageRecords(ObjectModel* attacker, ObjectModel* target,
                             std::optional<double> damage, std::optional<double> heal) {
    // Records are kept by round, then by unit id. Hits of 30 and 20 give the attacker a damage of
    // 50 and the target a hurt of 50, while a heal is credited to the attacker alone. The fields
    // are optional, so a kind that did not occur stays absent instead of showing as 0.
    const int64_t round = gate ? gate->curRound : 1;
    auto& records = damageRecords[round];
    if (attacker) {
        DamageRecord& r = records[attacker->id];
        if (damage) r.damage = r.damage.value_or(0) + *damage;
        if (heal) r.heal = r.heal.value_or(0) + *heal;
    }
    if (target) {
        DamageRecord& r = records[target->id];
        if (damage) r.hurt = r.hurt.value_or(0) + *damage;
    }
    // Only these gates keep a running total. In a guild boss battle a hit counts only when its
    // target is the boss.
    const bool counted =
        gateType == GateType::coin || gateType == GateType::worldBoss ||
        (gateType == GateType::guildBoss && target && target->identity.isGuildBoss);
    if (!counted) return;
    if (attacker && attacker->identity.faction == 1 && damage) {
        vproxy.notify("mainarea", "showAccDmg", *damage);
        // Created with the first counted hit, so the records of other battles carry no totalDamage
        // entry.
        if (!totalDamage) totalDamage.emplace();
        (*totalDamage)[attacker->identity.faction] += *damage;
    }
    if (gateType == GateType::coin && target && target->identity.faction == 2)
        vproxy.notify("mainarea", "onBeHitShowDrop", Value(target->body.viewKey));
}

Value Scene::damageRecordsValue() const {
    // The table is keyed by round and then by unit id. totalDamage stands beside the rounds under
    // a text key, which cannot clash with a round number.
    Value out = makeTable();
    for (const auto& [round, units] : damageRecords) {
        Value perUnit = makeTable();
        for (const auto& [id, r] : units) {
            Value entry = makeTable();
            if (r.damage) entry.set("damage", *r.damage);
            if (r.heal) entry.set("heal", *r.heal);
            if (r.hurt) entry.set("hurt", *r.hurt);
            perUnit.set(id, entry);
        }
        out.set(round, perUnit);
    }
    if (totalDamage) {
        Value total = makeTable();
        for (const auto& [faction, sum] : *totalDamage)
            total.set(faction, sum);
        out.set("totalDamage", total);
    }
    return out;
}

// --- Operations ----------------------------------------------------------------------------------

void Scene::setFightMode(std::string_view mode, bool value) {
    if (gate) gate->setFightMode(mode, value);
}

void Scene::setObjToAttackWithSkill(UnitId id, int64_t slot) {
    // getObject hides the dead, so an order that arrives after the unit's death is dropped.
    if (ObjectModel* u = getObject(id)) {
        logf(LogLevel::Debug, kTag, "unit {} ordered to cast slot {}", id, slot);
        u->toAttackWithSkill(slot);
    }
}

void Scene::addCardObject(UnitId id, const Value& record, std::optional<int64_t> facing,
                          const Value& animation) {
    // One unit per id: a second one would shadow the first in every lookup by id.
    if (getObject(id)) {
        logf(LogLevel::Warn, kTag, "addCard: id {} is already on the field; not added", id);
        return;
    }
    ObjectModel* u = gate ? gate->createRoleObjAndInit(id, record) : nullptr;
    if (!u) return;
    u->changeState(BehaviorState::standby);
    // changeFaceto takes no direction, so it is called only when the present facing differs from
    // the one asked for.
    if (facing && *facing != u->body.faceTo) u->changeFaceto();
    if (animation.isTable())
        u->body.vproxy.call("playAniAction", animation.get("name"), animation.get("loop"));
    // A unit that joins during the battle has missed the start of the round and of the battle, so
    // both are given to it here, once its state and facing are set.
    u->onNewRound();
    u->onSelfEvent(BEventType::battleStart);
}

void Scene::objMove2Pos(UnitId id, Point offset, std::optional<double> timeS, bool clamp,
                        bool lookAtTarget) {
    if (ObjectModel* u = getObject(id)) {
        MoveOptions options;
        options.lookAtTarget = lookAtTarget;
        u->setMoveByDis(timeS, offset.x, offset.y, clamp, std::move(options));
    }
}

void Scene::addMp4AllObjs(int64_t faction, bool silent) {
    // Goes through the side's map itself, so a dead unit not yet taken off the field gets its MP
    // as well.
    const IdMap<ObjectModel>& map = getHerosMap(faction);
    for (int64_t id : map.keys())
        if (ObjectModel* u = map.find(id)) u->setMP(1000, silent);
}

void Scene::addMp4Obj(UnitId id, bool silent) {
    if (ObjectModel* u = getObject(id)) u->setMP(1000, silent);
}

void Scene::setObjSpecialState(UnitId id, std::string_view specialState, bool lower) {
    if (ObjectModel* u = getObject(id)) u->setSpecialState(specialState, lower);
}

void Scene::objAddBuff(UnitId id, const Value& buffList) {
    if (ObjectModel* u = getObject(id)) targetAddBuffs(nullptr, *u, buffList);
}

void Scene::objPlayAni(UnitId id, std::string_view animation, bool loop) {
    if (ObjectModel* u = getObject(id))
        u->body.vproxy.call("playAniAction", Value(animation), loop);
}

void Scene::objFaceTo(UnitId id, int64_t facing) {
    if (ObjectModel* u = getObject(id); u && u->body.faceTo != facing) u->changeFaceto();
}

void Scene::objShow(UnitId id, bool visible) {
    if (ObjectModel* u = getObject(id)) u->body.vproxy.call("setVisible", visible);
}

void Scene::objSetPos(UnitId id, Point pos, bool relative) {
    if (ObjectModel* u = getObject(id)) u->setCurPos(pos, relative);
}

void Scene::objInFightCtrl(UnitId id, bool on) {
    ObjectModel* u = getObject(id);
    if (!u) return;
    u->fight.inCtrlMode = on;
    u->changeState(on ? BehaviorState::stand : BehaviorState::standby);
}

void Scene::addOriginRoles() {
    if (gate) gate->addRolesByStory();
}

void Scene::clearAll(const std::vector<int64_t>& factions) {
    for (int64_t faction : factions)
        clearFactionObjs(faction);
}

void Scene::goNextState(int64_t next, bool flag) {
    // Lets a story push the battle on from where it was held. With the flag, a beforeRound state
    // runs the gate step that onNewRound left out; without it, the round itself starts. Win and
    // fail open the end view, and other states do nothing. The range test needs beforeRound1 to
    // beforeRound3 to have neighbouring values.
    if (!gate) return;
    if (next == game::BATTLE_STATE_TYPE["start"]) {
        onNewRound();
    } else if (next >= game::BATTLE_STATE_TYPE["beforeRound1"] &&
               next <= game::BATTLE_STATE_TYPE["beforeRound3"]) {
        if (flag) {
            gate->onNewRound();
        } else {
            onNewRoundStart();
        }
    } else if (next == game::BATTLE_STATE_TYPE["battleWin"] ||
               next == game::BATTLE_STATE_TYPE["battleFail"]) {
        showBattleEndView();
    }
}

void Scene::resetMapRes(double mapWidth, double moveDis) {
    if (gate) gate->resetMapInfo(mapWidth, moveDis);
}

#ifdef GAME_DEVELOPER_BUILD
void Scene::printHerosAttrs() const {
    for (const IdMap<ObjectModel>* map : {&heros, &enemyHeros}) {
        for (int64_t id : map->keys()) {
            const ObjectModel* u = map->find(id);
            if (!u) continue;
            logf(LogLevel::Debug, kTag, "unit {} ({}): hp {}/{} mp {}/{} attack {} defence {}", id,
                 u->identity.cfgId.describe(), u->hpNow(), u->hp(), u->mpNow(), u->mp(),
                 u->attack(), u->defence());
        }
    }
}

void Scene::killAllObjs(int64_t faction) {
    const IdMap<ObjectModel>& map = getHerosMap(faction);
    for (int64_t id : map.keys())
        if (ObjectModel* u = map.find(id)) u->beAttack(nullptr, 9999999);
}

void Scene::addDataData(const Value& key, const Value& value) {
    // A key that comes down to nil cannot index a table, so it is ignored.
    if (key.normalizedKey().isNil()) return;
    data.set(key, value);
    // The key may have been firstFaction, so the order of the sides and the tick's walks are
    // worked out again.
    readFirstFaction();
}
#endif

ViewKey Scene::newViewKey(UnitId id) {
    // The counter keeps keys apart when an id is used again: unit 7 may be obj7_5 and a later unit
    // 7 obj7_9, so a view call for the old figure cannot reach the new one.
    return "obj" + std::to_string(id) + "_" + std::to_string(++viewKeyCounter_);
}

}  // namespace battle
