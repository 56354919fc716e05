#pragma once
// Scene: the world of one battle, from a `battleData` record and its seed to the end view.
//
// Model: init copies the record, seeds the scene's own generator (the only seeding), reads the
// stage row and creates the battle mode object (the gate), which queues the first wave. From
// then on one update is one tick of game::FRAME_TICK, in this order:
//   1. nothing before the start;
//   2-4. buffs, fly objects and units removed in the tick before leave their collections;
//   5. unless world time is stopped, the battle clocks `tick` and `roundTick` advance (by
//      repeated addition of the tick, never by multiplication);
//   6. nothing more once the end view is shown;
//   7. fly objects, in the order they were added; one launched during this walk (by a trigger
//      of another) is appended and updated later in the same walk, as every growing list is
//      walked, one nested trigger deeper than its launcher (battle/nesting.h): a chain of
//      objects that launch objects at their first update waits for the next tick past the bound
//      (the round end's walk, which ends every object, stops such a chain the same way);
//   8. timers, in ascending id (during a world time stop only those created during it);
//   9. units, first faction first, ascending id (during a stop only the stopping caster; a unit
//      that stops world time keeps the units after it from running in this tick);
//   10-13. unless the battle has ended: the gate's update, a team trick, the battle time.
// Walks over the faction maps and the timers go over a snapshot of the keys taken when the walk
// begins (an object added meanwhile is first visited by the next walk, one removed is skipped);
// lists that may grow during their walk are walked by position with the length read anew.
//
// Ownership: the scene owns every unit, fly object and buff of the battle in storage that is
// freed only by onClean (or with the scene), so a unit that left its faction map is still a
// valid object for whoever kept a pointer to it. Everything of a scene is its own: generator,
// id counters, timers and the event bus, so two scenes stepped in one process never meet. The
// design tables and the formula cache are shared and read-only.
//
// The end: the gate decides the result and calls onBattleEnd; 1000 ms later the result request
// goes out through the scene's result link (not for records, tests, server-run battles and
// replays); a reply is followed by a celebration wait of 2 s less the request's duration on the
// steady clock (1 s to 2.5 s) and the end view; an error code shows the end view with the error.
// A request the link dropped is posted again 3000 ms later until it goes out.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "battle/event.h"
#include "battle/forward.h"
#include "battle/gate/gate_type.h"
#include "battle/id_map.h"
#include "battle/result_link.h"
#include "battle/timer.h"
#include "battle/view.h"
#include "def/game_def.h"
#include "utils/foo/mrandom.h"

namespace battle {

// The most ticks a headless driver (background battle, pass run, battle-sim) runs before it
// stops a battle that does not end: an hour of battle time.
inline constexpr int64_t kMaxHeadlessTicks = int64_t{60} * 60 * game::FRAMES;

class Scene {
public:
    static constexpr int64_t kDefaultSeed = 1234;
    static constexpr GateType kDefaultGateType = GateType::friendPVP;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- Life ----------------------------------------------------------------------------------
    // battleData is copied; the battle never writes to the caller's record.
    void init(const Value& battleData, ViewProxy viewProxy = ViewProxy(), SceneLinks links = {});
    // init for a caller that hands over a deep copy of its own, which nothing else holds (the
    // battle model's): the scene takes it as its data without copying it again.
    void initTakingRecord(Value battleData, ViewProxy viewProxy = ViewProxy(),
                          SceneLinks links = {});
    void update(double dtMs);
    // Called after every tick that ran (none once the battle has ended for good), with the
    // number of such ticks so far: a driver's window on each tick, whatever the frame rate.
    using TickObserver = std::function<void(const Scene&, int64_t ticksRun)>;
    void setTickObserver(TickObserver observer) { tickObserver_ = std::move(observer); }
    int64_t ticksRun() const { return ticksRun_; }
    // Every unit leaves its map without a death animation; then the scene's storage, timers and
    // listeners are dropped and the scene does nothing more.
    void onClean();

    // --- Lookups (none draws or changes anything) ---------------------------------------------
    const IdMap<ObjectModel>& getHerosMap(int64_t faction) const {
        return faction == 1 ? heros : faction == 2 ? enemyHeros : noFaction_;
    }
    // A unit of either map that is not dead.
    ObjectModel* getObject(std::optional<UnitId> id) const;
    ObjectModel* getObjIncludeDead(UnitId id) const;
    int64_t getFactionNum(int64_t faction) const;
    int64_t getFirstFactionOrder() const { return firstFaction_; }
    std::vector<ObjectModel*> getObjsAll() const;
    std::vector<ObjectModel*> getObjsAllExceptId(UnitId id) const;
    std::vector<ObjectModel*> getFactionObjsExceptId(int64_t faction, UnitId id) const;
    std::vector<ObjectModel*> getFactionObjsInPath(int64_t faction, int64_t path) const;
    void allObjsDoFunc(const std::function<void(ObjectModel&)>& fn, bool includeRealDead = false,
                       std::optional<UnitId> exceptId = std::nullopt);
    BEventManager& getEventManager() { return eventManager_; }
    // NOTE: the design's spelling.
    const game::BattleSceneSettings& getBattleSttings() const;
    // By the mode, unless the record's forcePVEPVP (read at init) makes it 1 PVE or 2 PVP.
    bool isPVEScene() const;
    bool isPVPScene() const;
    bool isTestScene() const { return gateType == GateType::test; }
    bool isAutoFight() const;
    bool isAutoPVPScene() const { return false; }

    // --- Units ---------------------------------------------------------------------------------
    // Takes a unit the gate made into the scene's storage, its faction's map and this round's
    // list.
    ObjectModel* addUnit(Ref<ObjectModel> unit, int64_t round);
    void onObjDeath(ObjectModel& unit);
    void onDelDeadObj(ObjectModel& unit);
    void onDelDeadObjById(UnitId id, int64_t faction, bool playDeathAni = false);
    void clearFactionObjs(std::optional<int64_t> faction, bool onlyDead = false);
    void objChangeFaction(ObjectModel& unit);
    // onSelfEvent on every unit not dead of the faction, or of both, first faction first.
    void onBattleEvent(BEventType eventType, const Value& args,
                       std::optional<int64_t> faction = std::nullopt);

    // --- Fly objects, timers, buffs ------------------------------------------------------------
    FlyObj* addFlyObj(std::unique_ptr<FlyObj> fly);
    void delFlyObj(const FlyObj& fly);
    // onDone every cdMs, count times; onTick on every tick the timer runs. The timer's id.
    int64_t addFuncTimer(double cdMs, FuncTimer::OverFunc onDone, FuncTimer::UpdateFunc onTick = {},
                         int64_t count = 1);
    void deleteFuncTimer(int64_t timerId);
    void deleteBuff(int64_t instanceId);

    // --- Rounds and the end ------------------------------------------------------------------
    void onBattleStart();
    void onNewRound();
    void onNewRoundStart();
    void onNewRoundOk();
    void onRoundEnd();
    void onBattleEnd(const std::string& endKind);
    void postEndResultAndShow();
    void waitCelebrateTime(double elapsedSeconds);
    void showBattleEndView(std::optional<int64_t> error = std::nullopt);

    // --- World time ----------------------------------------------------------------------------
    void setTheWorldTimeStop(std::optional<UnitId> casterId);
    void setTheWorldTimeResume();
    void onTrickStepStart();
    void onTrickStepEnd();

    // --- Records -------------------------------------------------------------------------------
    void addDamageRecords(ObjectModel* attacker, ObjectModel* target, std::optional<double> damage,
                          std::optional<double> heal);
    // round -> unit id -> {damage, heal, hurt}, and totalDamage where the mode keeps it.
    Value damageRecordsValue() const;

    // --- Operations of the battle model's codes ----------------------------------------------
    void setFightMode(std::string_view mode, bool value);
    void setObjToAttackWithSkill(UnitId id, int64_t slot);
    void addCardObject(UnitId id, const Value& record, std::optional<int64_t> facing,
                       const Value& animation);
    // timeS absent: at walking speed.
    void objMove2Pos(UnitId id, Point offset, std::optional<double> timeS, bool clamp,
                     bool lookAtTarget);
    void addMp4AllObjs(int64_t faction, bool silent);
    void addMp4Obj(UnitId id, bool silent);
    void setObjSpecialState(UnitId id, std::string_view state, bool lower);
    void objAddBuff(UnitId id, const Value& buffList);
    void objPlayAni(UnitId id, std::string_view animation, bool loop);
    void objFaceTo(UnitId id, int64_t facing);
    void objShow(UnitId id, bool visible);
    void objSetPos(UnitId id, Point pos, bool relative);
    void setBattleStoryCtrl(bool on) { isInBattleStoryCtrl = on; }
    void objInFightCtrl(UnitId id, bool on);
    void setGateOpeArgs(const Value& args) { storyGateArgs = args.deepCopy(); }
    void setRoundLimit(int64_t rounds) { storyRoundLimit = rounds; }
    void addOriginRoles();
    void clearAll(const std::vector<int64_t>& factions);
    void goNextState(int64_t state, bool flag);
    void resetMapRes(double mapWidth, double moveDis);
#ifdef GAME_DEVELOPER_BUILD
    void printHerosAttrs() const;
    void killAllObjs(int64_t faction);
    void addDataData(const Value& key, const Value& value);
#endif

    // --- Support -------------------------------------------------------------------------------
    // The id of a unit made without one: 2002, 2003 ... per scene.
    UnitId nextObjectId() {
        return ++IDCounter + 1;
    }
    ViewKey newViewKey(UnitId id);
    // The scene and its generator as formulas see them.
    Value scriptValue() const;
    const Value& randomFunction() const {
        return randomFunction_;
    }
    // The link result requests go through; null when the scene was given none.
    ResultLink* resultLink() const {
        return links_.resultLink;
    }
    const std::vector<Ref<ObjectModel>>& allHerosList() const {
        return allHeros;
    }

    // --- Fields --------------------------------------------------------------------------------
    MyRandom myrandom;
    Value data;
    Value sceneID;
    std::string battleID;
    Value sceneCfg;
    GateType dungeonType = kDefaultGateType;
    Value forcePVEPVP;
    GateType gateType = kDefaultGateType;
    std::unique_ptr<Gate> gate;
    ViewProxy vproxy;
    IdMap<ObjectModel> heros;
    IdMap<ObjectModel> enemyHeros;
    std::map<int64_t, std::vector<ObjectModel*>> allHeros2;
    IdMap<FlyObj> allFlyObjMap;
    int64_t flyObjIDCounter = 0;  // the scene's fly object ids: 1, 2 ...
    // The fly objects of allFlyObjMap in launch order (ascending id), which the tick walks.
    std::vector<FlyObj*> allFlyObjOrderTb;
    std::vector<int64_t> delFlyObjOrderTb;  // ids, removed at the next tick's start
    IdMap<BuffModel> allBuffMap;
    // Every buff made in the battle, freed only by onClean; the scene's own instance ids.
    std::vector<std::unique_ptr<BuffModel>> buffStore;
    int64_t buffIDCounter = 0;
    // The skill timelines built in this battle (battle/skill/skill.h), made on first use.
    std::unique_ptr<SkillTimelines> skillTimelines;
    // The buff rows read in this battle (battle/buff/buff_rows.h), made on first use.
    std::unique_ptr<BuffRows> buffRows;
    // The fly object rows read in this battle (battle/skill/fly_obj_rows.h), made on first use.
    std::unique_ptr<FlyObjRows> flyObjRows;
    // Set while a buff row's formula is evaluated: the caster's reads are noted there.
    FormulaReads* formulaReads = nullptr;
    std::vector<int64_t> needToDelBuffTb;
    std::map<int64_t, Ref<FuncTimer>> funcTimerMap;
    int64_t funcTimerIdx = 0;
    std::vector<ObjectModel*> deadObjsToBeDeleted;
    struct DamageRecord {
        std::optional<double> damage, heal, hurt;
    };
    std::map<int64_t, std::map<UnitId, DamageRecord>> damageRecords;
    std::optional<std::map<int64_t, double>> totalDamage;
    std::map<int64_t, int64_t> moreRecords;
    double tick = 0;
    double roundTick = 0;
    int nestedTriggerDepth = 0;  // battle/nesting.h
    bool initDone = false;
    std::optional<int64_t> state;
    bool isBattleEnd = false;
    bool isAllEnd = false;
    bool isWorldTimeStopped = false;
    std::optional<UnitId> casterMainSkillObjId;
    bool inTrickSkillStep = false;
    bool isInBattleStoryCtrl = false;
    Value storyGateArgs = makeTable();
    std::optional<int64_t> storyRoundLimit;
    Value responseData;
    int64_t IDCounter = 2000;

    // Counts, per side (1, 2; 0 any other), the writes of what the crowd check and the nearest
    // enemy search read of a unit: its place, target, special states, a return to life. An
    // answer kept by a search holds while the count of the side it read is unchanged.
    uint64_t unitChanges(int64_t side) const {
        return unitChanges_[sideIndex(side)];
    }
    void countUnitChange(int64_t side) {
        ++unitChanges_[sideIndex(side)];
    }
    std::array<uint64_t, 3>& unitChangeCounters() {
        return unitChanges_;
    }

private:
    void runTick(double dtMs);

    TickObserver tickObserver_;
    int64_t ticksRun_ = 0;
    const IdMap<ObjectModel> noFaction_;  // the map of a side that is neither 1 nor 2: empty
    void removeQueuedFlyObjs() {
        if (!delFlyObjOrderTb.empty()) removeQueuedFlyObjsNow();
    }
    void removeQueuedFlyObjsNow();
    // fn on each fly object in launch order; one launched meanwhile is reached one nested
    // trigger deeper than its launcher (battle/nesting.h), and past the bound it is skipped.
    void walkFlyObjs(const std::function<void(FlyObj&)>& fn);
    // Every fly object and timer loses its run-during-the-stop mark; fly objects pause or resume.
    void clearStopMarks(bool pauseFlyObjs);
    bool skipsResultRequest() const;
    double steadySeconds() const;

    std::vector<Ref<ObjectModel>> allHeros;  // every unit made, in creation order
    std::vector<std::unique_ptr<FlyObj>> flyObjStore_;
    BEventManager eventManager_;
    SceneLinks links_;
    Value randomFunction_;
    Ref<ScriptObject> script_;
    int64_t viewKeyCounter_ = 0;
    // data's firstFaction (1 without one), read when data is set: the walks ask for it often.
    void readFirstFaction();
    int64_t firstFaction_ = 1;
    // Callbacks handed out of the scene (result replies) hold this weakly and do nothing once
    // the scene is gone.
    std::shared_ptr<Scene*> life_;
    uint64_t timerErases_ = 0;  // timers erased outside runTick's walk, which then finds its next
    // runTick's walk over a side's units (index 0 the first faction's, 1 the other's): the
    // entries of map in key order at the map version noted, made again at a walk's start once
    // they differ. No map ever reaches the version of a walk not listed yet.
    struct TickWalk {
        const IdMap<ObjectModel>* map = nullptr;
        uint64_t version = UINT64_MAX;
        std::vector<std::pair<int64_t, ObjectModel*>> units;
        // Lists map's entries at its version.
        void list();
    };
    // runTick's steps that most ticks skip.
    void removeQueuedBuffs();
    void removeDeadUnits();
    void runFlyObjs(double dtMs);
    // Points the walks at the maps of the first faction and the other, to be listed anew.
    void resetTickWalks();
    std::array<TickWalk, 2> tickWalks_;
    bool cleaned_ = false;
    std::array<uint64_t, 3> unitChanges_{};
};

}  // namespace battle
