#pragma once
// Gate: the battle mode of a scene. It decides the rounds and the units that enter each, the
// battle area and how it scrolls between rounds, the start positions, the round time limit, the
// end conditions and result, the stars and the result request. This is the base mode; the modes
// of the dungeon types subclass it and override its hooks.
//
// Model. The scene creates the gate (newGate) and calls init with the battle record; then, per
// round: onNewRoundBefore (area, time, round number), onNewRound (the wave is queued and created
// one unit per tick by onUpdate: N units take N + 1 ticks), onMove2NewRound (from round 2 with
// scrolling: the view scrolls, the own side runs back, and the round starts 1250 ms later), and
// the scene's round start, which calls onNewRoundStart (units start the round, scene and weather
// buffs, the fight flags: the round time counts from here, units may attack 2000 ms later, at
// once when a side had no unit; a state check runs 5000 ms in). checkBattleTime counts the round
// time down on every tick in which world time runs; checkBattleState runs whenever a unit dies
// for good and decides the round's or the battle's end. All timers are scene timers in battle
// time. The gate draws no random numbers itself: the order in which it creates units and adds
// buffs fixes the order of the draws those operations make.
//
// newGate gives each dungeon type (GateType, gate_type.h) its mode (normal_gate.h, yjdx_gate.h
// ... pvp_gate.h); an unknown type logs an error and runs as an arena.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "base/value_order.h"
#include "battle/forward.h"
#include "battle/gate/gate_type.h"
#include "battle/result_link.h"

namespace battle {

class Gate {
public:
    using DoneFunc = std::function<void()>;

    Gate(Scene& scene, GateType gateType) : scene(scene), gateType(gateType) {}
    virtual ~Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // --- Called by the scene -------------------------------------------------------------------
    void init(const Value& battleData);
    void onNewRoundBefore();
    void onNewRound();
    virtual void onNewRoundStart();
    void onUpdate(double dt);
    void checkBattleTime(double dt);
    virtual void checkBattleState();
    void setBattleEnd(const std::string& endResult, const std::string& how = std::string());
    // Posts the result request; the base mode has none and answers at once.
    virtual ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                                     ResultLink::OnErr onErr);
    // {result, star, isWin}
    virtual Value getEndViewInfos() const;
    // Also for the units a battle story adds. Null when the unit's init fails.
    ObjectModel* createRoleObjAndInit(UnitId id, const Value& unitRecord);
    // remove: the unit left the battle; otherwise its cannot-pass area is recorded.
    void recordObstacleArea(ObjectModel& unit, bool remove);
    // A battle story changed the map.
    void resetMapInfo(double mapWidth, double moveDis);
    void addRolesByStory();
    void setFightMode(std::string_view mode, bool on);
    bool checkTrick(int, int64_t) const { return false; }
    void updateTrick(double) {}

    // --- Units ---------------------------------------------------------------------------------
    // Queues the side's units of the wave (ids 1.. on side 1, 1001.. on side 2) after the scene
    // cleared the side; a side without any sets addRolesButNull.
    void addCardRoles(int64_t faction, int64_t wave, const Value& sideRecord = Value(),
                      bool onlyDead = false);
    // Queues a creation for each record of the list, in list order.
    void addCardRolesByData(int64_t faction, const Value& list);
    // A summon of the master's side: id 1000 + the units made so far + 1, or the next id no unit
    // of either side or of the battle holds. Null when its init fails.
    ObjectModel* createSummonObjAndInit(UnitId masterId, const Value& unitRecord,
                                        const Value& summonArgs);
    virtual void forceAttrFix(ObjectModel& unit);

    // --- Battle area and positions ---------------------------------------------------------
    double getBattleAreaPosX(bool rightEdge) const {
        return rightEdge ? battleArea.x + battleArea.width : battleArea.x;
    }
    // Both edges included.
    bool isObjInBattleArea(const ObjectModel& unit) const;
    bool isXInBattleArea(double x) const {
        return getBattleAreaPosX(false) <= x && x <= getBattleAreaPosX(true);
    }
    // x clamped to [left + margin, right - margin].
    double getPosXInBattleArea(double x, double margin = 0) const;
    double getBattleAreaPosCenterX() const;
    // The map x of the screen's left edge, or of its right edge (always 1920 further).
    double getScreenPos(bool rightEdge) const;
    Point getObjBattleAreaInitPos(int64_t faction, int64_t posId,
                                  const std::optional<Point>& settledPos, bool run2 = false) const;
    // mode 1 moves the left edge by dis; any other mode widens the area by it.
    void resetBattleArea(double dis = 0, int mode = 1);
    void toNextMapArea(double seconds, double dis, bool eased, bool instant = false);
    // Outside PVE and test scenes never; otherwise some obstacle holds left <= x < right. Inline
    // for the usual battle without obstacles, asked by moving units at every tick.
    bool hasObstacleInPos(double x) const { return !obstacleAreaTb.empty() && obstacleInPos(x); }

    // --- End tests -----------------------------------------------------------------------------
    // No unit of the side is alive or fallen but not dead for good; an empty side counts.
    bool checkForceAllRealDead(int64_t faction) const;
    // No unit of the side that is not dead for good stands inside the battle area.
    bool checkBattleAreaForceAllDead(int64_t faction) const;
    // (ended, result, how)
    virtual std::tuple<bool, std::string, std::string> checkBattleEnd() const;
    virtual bool checkRoundEnd() const;
    virtual int64_t calcStar() const { return 0; }

    // --- Buffs, counters, team data ----------------------------------------------------------
    void setWeather(const Value& weatherId);
    void addWeatherBuff();
    void checkSceneBuffs();
    void addSceneBuff();
    void updateSceneBuffs(double dt);
    void recordStats(const std::string& kind, int64_t faction, const Value& key);
    int64_t getInfoFromStats(const std::string& kind, int64_t faction, const Value& key) const;
    void addTeamWeaponSkillEffectData(int64_t faction, const Value& record);
    // The list, or nil.
    Value getTeamWeaponSkillEffectData(int64_t faction) const;

    bool isTestGate() const { return gateType == GateType::test; }

    static constexpr int64_t factionStepNumber = 1000;

    Scene& scene;
    GateType gateType;
    Value data;
    Value gateID;
    int64_t factionNumber = 6;
    int64_t curRound = 1;
    int64_t roundLimit = 1;
    std::string state = "init";
    std::string result;  // "win" or "fail" once the battle has ended
    std::optional<int64_t> gateStar;
    // The round's time so far, its limit and what is left of it. The tick writes the first and
    // the last: they are kept apart, as two stores the compiler does not pair into one.
    double battleTick = 0;
    double battleTime = 180000;
    double battleLeftTime = 0;
    bool battleStart = false;
    bool gateRoundFightBegin = false;
    bool run2NextMap = false;
    bool addRolesButNull = false;
    struct {
        double x = 0, y = 0, width = 1920, height = 1080;
    } battleArea;
    double battleAreaScreenLPos = 0;
    double roundMapWidth = 1920;
    double roundBattleAreaMoveDis = 0;
    struct {
        bool autoFight = false;  // "auto"
        bool manual = false;
    } fightModes;
    // The screen's buttons: canAutoSkill {shown, may toggle, on at the start}, canSpeed {shown,
    // may change, default step}.
    Value operatorBtnArgs;
    // The position lists of game::BATTLE_SCENE_SETTINGS to use, by the key names of
    // game::BATTLE_SCENE_SETTINGS_KEY; the base uses the list of each key's own name.
    struct BattleAreaPosArgs {
        std::string lStartPosTb = "lStartPosTb", lRun2PosTb = "lRun2PosTb";
        std::string rStartPosTb = "rStartPosTb", rRun2PosTb = "rRun2PosTb";
        bool useObjIdAsPosId = false;
        // The list name under a key name; "" for another key.
        std::string_view listName(std::string_view key) const;
    } battleAreaPosArgs;
    std::map<int64_t, Point> startOffPosTb;  // per faction, added to start positions
    Value openAppendPanels;                  // panel name -> flag
    Value weatherId;
    Value weatherCfg = makeTable();
    struct SceneBuff {
        Value buffIds;
        int64_t buffFaction = 1;  // 0 both sides, 1 own side, 2 enemy side
        std::optional<double> sceneBuffInterval;
        double curSceneBuffInterval = 0;
    };
    std::vector<SceneBuff> sceneBuffRunning;
    std::vector<size_t> intervalSceneBuffTb;  // positions in sceneBuffRunning
    bool haveIntervalSceneBuff = false;
    struct ObstacleArea {
        double left = 0, right = 0;
        bool moving = false;
    };
    std::map<UnitId, ObstacleArea> obstacleAreaTb;
    // hasObstacleInPos with some obstacle recorded.
    bool obstacleInPos(double x) const;
    struct KeyLess {
        bool operator()(const Value& a, const Value& b) const { return keyOrderLess(a, b); }
    };
    std::map<std::string, std::map<int64_t, std::map<Value, int64_t, KeyLess>>> statsRecordTb;
    std::map<int64_t, Value> teamEffectData;  // faction -> list of weapon skill effect records
    // Set when the mode sends side 1 running on to a goal.
    std::optional<Point> run4TargetPos;

protected:
    // Sends a result request through the scene's link; Dropped without a link.
    ResultLink::Posted postRequest(std::string_view request, std::vector<Value> fields,
                                   ResultLink::OnOk onOk, ResultLink::OnErr onErr);

    // Hooks, in the order the base defines them.
    virtual void setGateArgs();
    virtual void initRoundInfo();
    virtual void onPlayStartAni() {}
    virtual void newRoundAddObjs();
    virtual Ref<ObjectModel> createRoleObj(UnitId id);
    virtual Ref<ObjectModel> createSummonObj(UnitId id);
    virtual void onNewRoundOther() {}
    virtual void onBattleEnd() {}
    // Present only in the modes that need them; the base runs them where they belong.
    virtual void init2() {}
    virtual void onGateUpdate(double) {}

    void setStoryGateArgs();
    void onMove2NewRound();
    void onMove2NewRoudStory();  // NOTE: the design's spelling
    void onRoundEndClear();
    void insertAddRoleFunc(UnitId id, Value record);
    // 3 with round3Monsters in the stage row, 2 with round2Monsters, else 1.
    int64_t stageRoundLimit() const;
    // done runs once the queued creations have run.
    void whenRolesAdded(DoneFunc done);
    // The attribute corrections of a settings record: own units its playerMP; enemy units its
    // damageC and hpC correction and its enemyMP.
    void fixAttrsBy(ObjectModel& unit, const Value& cfg);
    // True when the queue was dropped, false when a creation ran, nothing without a queue.
    std::optional<bool> checkAddRolesEnd();
    // The units of a scene buff entry, or of the weather: side 0 every unit not yet dead, first
    // faction first; side 1 or 2 the side's units not dead for good.
    void addBuffsToSide(const Value& buffIds, int64_t side);
    // The summons' and halos' part of a creation, and the view's.
    void afterCreation(ObjectModel& unit, ObjectModel* skipHalo);

private:
    [[gnu::noinline]] void updateWaitingForRoles(double dt);
    [[gnu::noinline]] void afterBattleTime(double dt);

    bool waitingForRoles_ = false;
    std::optional<std::deque<std::pair<UnitId, Value>>> addQueue_;
    DoneFunc onAddRolesDone_;
};

// The battle mode of a dungeon type.
std::unique_ptr<Gate> newGate(Scene& scene, GateType gateType);

// The dungeon type of a battle record: its gateType, else the dungeonType of its stage's instance
// row, else the scene's default (an arena).
GateType gateTypeOf(const Value& battleData);

// The units a side of the mode holds: 9 against the world boss, 5 in a friend battle that lets
// the player choose places, else 6. Side 1's units are keyed 1 to it, side 2's 1001 up.
int64_t factionSizeOf(GateType gateType);

}  // namespace battle
