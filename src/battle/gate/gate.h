#pragma once
// Gate: the battle mode of a scene. It decides the rounds and the units that enter each, the
// battle area and start positions, the round time limit, the end conditions and result, the
// stars and the result request.
//
// FIXME: a least form of the base mode, enough for the scene to run a battle of one or more
// waves to its result: both sides' first wave (the enemy side's wave of the round later), units
// created one per tick, the fight beginning 2000 ms after the round start, a state check 5000 ms
// in, the time limit of the base mode (180000 ms), the end tests of the base mode, and a result
// "posted" by answering at once. The mode base completes it (view notifications, map scrolling,
// scene and weather buffs, obstacles, counters, story hooks) and the battle modes subclass it per
// dungeon type; newGate gives this form for every type until then.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/value.h"
#include "battle/forward.h"
#include "battle/result_link.h"

namespace battle {

class Gate {
public:
    using DoneFunc = std::function<void()>;

    Gate(Scene& scene, int64_t gateType) : scene(scene), gateType(gateType) {}
    virtual ~Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // --- Called by the scene -------------------------------------------------------------------
    virtual void init(const Value& battleData);
    void onNewRoundBefore();
    void onNewRound();
    void onNewRoundStart();
    void onUpdate(double dt);
    void checkBattleTime(double dt);
    void checkBattleState();
    void setBattleEnd(const std::string& endResult, const std::string& how = std::string());
    // Posts the result request; the base mode has none and answers at once.
    virtual ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                                     ResultLink::OnErr onErr);
    // {result, star, isWin}
    Value getEndViewInfos() const;
    ObjectModel* createRoleObjAndInit(UnitId id, const Value& unitRecord);
    void recordObstacleArea(ObjectModel& unit, bool remove);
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
    void forceAttrFix(ObjectModel& unit);

    // --- Battle area and positions ---------------------------------------------------------
    double getBattleAreaPosX(bool rightEdge) const;
    bool isObjInBattleArea(const ObjectModel& unit) const;
    double getBattleAreaPosCenterX() const;
    Point getObjBattleAreaInitPos(int64_t faction, int64_t posId,
                                  const std::optional<Point>& settledPos, bool run2 = false) const;
    bool hasObstacleInPos(double) const { return false; }

    // --- End tests -----------------------------------------------------------------------------
    bool checkForceAllRealDead(int64_t faction) const;
    // (ended, result, how)
    std::tuple<bool, std::string, std::string> checkBattleEnd() const;
    bool checkRoundEnd() const;
    virtual int64_t calcStar() const { return 0; }

    bool isTestGate() const { return gateType == 0; }

    static constexpr int64_t factionStepNumber = 1000;

    Scene& scene;
    int64_t gateType;
    Value data;
    Value gateID;
    int64_t factionNumber = 6;
    int64_t curRound = 1;
    int64_t roundLimit = 1;
    std::string state = "init";
    std::string result;  // "win" or "fail" once the battle has ended
    std::optional<int64_t> gateStar;
    double battleTime = 180000;
    double battleLeftTime = 0;
    double battleTick = 0;
    bool battleStart = false;
    bool gateRoundFightBegin = false;
    bool run2NextMap = false;
    bool addRolesButNull = false;
    struct {
        double x = 0, y = 0, width = 1920, height = 1080;
    } battleArea;
    double roundMapWidth = 1920;
    double roundBattleAreaMoveDis = 0;
    struct {
        bool autoFight = false;  // "auto"
        bool manual = false;
    } fightModes;
    struct {
        bool useObjIdAsPosId = false;
    } battleAreaPosArgs;
    // Set when the mode sends side 1 running on to a goal.
    std::optional<Point> run4TargetPos;

protected:
    // Sends a result request through the scene's link; Dropped without a link.
    ResultLink::Posted postRequest(std::string_view request, std::vector<Value> fields,
                                   ResultLink::OnOk onOk, ResultLink::OnErr onErr);
    virtual void setGateArgs();
    void initRoundInfo();
    virtual void newRoundAddObjs();

private:
    void insertAddRoleFunc(UnitId id, Value record);
    // True when the queue was dropped, false when a creation ran, nothing without a queue.
    std::optional<bool> checkAddRolesEnd();

    bool waitingForRoles_ = false;
    std::optional<std::deque<std::pair<UnitId, Value>>> addQueue_;
    DoneFunc onAddRolesDone_;
};

// The battle mode of a dungeon type.
std::unique_ptr<Gate> newGate(Scene& scene, int64_t gateType);

}  // namespace battle
