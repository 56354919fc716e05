/*
 * Runs the race as a single round in which enemies are let in area by area. newRoundAddObjs queues
 * those in the first area, and onNewRoundStart starts the fighting after a delay. From then on
 * onGateUpdate drives everything: it widens the area through advanceArea, moves the camera with
 * the leading hero and latches goalReached, after which it asks for the battle's end at each
 * update. The hasInBattle marks in the wave data record which enemies were already queued.
 */
#include "battle/gate/yjdx_gate.h"

#include <algorithm>

#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr std::string_view kPanel = "yjdx_panel";
constexpr double kStartDelay = 4000;
constexpr double kCheckEvery = 1;
constexpr double kScreenCatchUp = 100;

}  // namespace

void YJGate::setGateArgs() {
    NormalGate::setGateArgs();
    battleTime = 80000;
    openAppendPanels = makeMap({{std::string(kPanel), true}});
    // startOffPosTb is indexed by side, 1 and 2, while the settings count from 0.
    startOffPosTb[1] = game::SAIPAO_SETTINGS.startOffPosTb[0];
    startOffPosTb[2] = game::SAIPAO_SETTINGS.startOffPosTb[1];
    run4TargetPos = game::SAIPAO_SETTINGS.targetPos;
}

void YJGate::init2() {
    areaStep_ = game::BATTLE_DESIGN_WIDTH;
    cameraX = game::BATTLE_DESIGN_WIDTH / 2.0;
}

void YJGate::newRoundAddObjs() {
    addCardRoles(1, 1);
    addEnemiesInArea();
}

bool YJGate::addEnemiesInArea() {
    const Value wave = data.getPath({"roleData2", "cards", 1});
    const Table* t = wave.tablePtr();
    if (!t) return false;
    std::vector<UnitId> ids;
    t->forEach([&](const Value& key, const Value& record) {
        if (key.isIntegral() && record.isTable() && !record.get("hasInBattle").truthy())
            ids.push_back(key.asInt());
    });
    // Sorting makes the joining order follow the ids, whatever order the table is walked in.
    std::sort(ids.begin(), ids.end());
    bool queued = false;
    for (UnitId id : ids) {
        Value record = wave.get(id);
        const Value pos = record.get("settledPos");
        Value x = pos.get("x");
        // A place may be written with a named x or as a list whose first item is x; with neither,
        // x counts as 0.
        if (x.isNil()) x = pos.get(1);
        const double at = x.toNumber(0);
        // Both edges belong to the area, so an enemy exactly on the right edge joins now.
        if (at < getBattleAreaPosX(false) || at > getBattleAreaPosX(true)) continue;
        // The filter above tests this mark, so that a later call passes over enemies already
        // queued.
        record.set("hasInBattle", true);
        insertAddRoleFunc(id, record);
        queued = true;
    }
    return queued;
}

void YJGate::onNewRoundStart() {
    const IdMap<ObjectModel>& own = scene.getHerosMap(1);
    Value skillBar = makeTable();
    for (UnitId id : own.keys()) {
        ObjectModel* u = own.find(id);
        if (!u) continue;
        if (!u->isRealDeath()) u->body.vproxy.call("setVisible", true);
        skillBar.set(id, makeMap({{"cardId", u->identity.cardId}, {"skinId", u->identity.skinId}}));
    }
    scene.vproxy.notify(kPanel, "onPlayStartAni");
    scene.vproxy.notify("skillinfo", "onInit", skillBar);
    scene.vproxy.notify("skillinfo", "onNewRound", true);
    scene.addFuncTimer(kStartDelay, [this] {
        // Until this timer fires advanceArea returns at once, so the area cannot widen during the
        // opening.
        battleStart = true;
        gateRoundFightBegin = true;
        scene.allObjsDoFunc([](ObjectModel& u) {
            if (!u.isRealDeath()) u.changeState(BehaviorState::init);
        });
    });
}

void YJGate::onGateUpdate(double dt) {
    checkCounter_ += dt;
    if (checkCounter_ > kCheckEvery) {
        checkCounter_ = 0;
        if (checkBattleAreaForceAllDead(2)) advanceArea();
    }
    ObjectModel* leader = nullptr;
    // Starting from 0 means a hero must be alive and beyond x 0 to lead; with none, maxX stays 0
    // and the camera rests.
    double maxX = 0;
    const IdMap<ObjectModel>& own = scene.getHerosMap(1);
    for (UnitId id : own.keys()) {
        ObjectModel* u = own.find(id);
        if (u && !u->life.isDead && u->motion.curPos.x > maxX) {
            maxX = u->motion.curPos.x;
            leader = u;
        }
    }
    const double goalX = run4TargetPos ? run4TargetPos->x : game::SAIPAO_SETTINGS.targetPos.x;
    if (leader &&
        (leader->behaviour.curState == BehaviorState::move ||
         leader->behaviour.curState == BehaviorState::moveForward) &&
        cameraX < leader->motion.curPos.x && leader->motion.curPos.x < goalX) {
        // Camera and map move by the leader's own step, and only while he is walking, ahead of the
        // camera and short of the goal.
        cameraX += leader->motion.vpf;
        toNextMapArea(0, leader->motion.vpf, false, true);
    }
    if (goalReached) {
        // The end is first checked on the update after the one that reaches the goal. The flag is
        // never cleared here, so a leader's later death does not undo it.
        checkBattleState();
    } else if (maxX >= goalX) {
        goalReached = true;
    }
    scene.vproxy.notify(kPanel, "resetBarAndHeadPos", maxX);
}

void YJGate::advanceArea() {
    // With the area's right edge at 2000, the screen's right edge must have come to 1900 or more.
    if (!battleStart || getScreenPos(true) < getBattleAreaPosX(true) - kScreenCatchUp) return;
    const double right = getBattleAreaPosX(true);
    // The last step is cut to what is left of the map: at 2000 of 2500 a step of 1000 widens the
    // area by 500.
    if (right < roundMapWidth) resetBattleArea(std::min(areaStep_, roundMapWidth - right), 2);
    if (!addEnemiesInArea()) return;
    // Newly queued enemies have missed the start of the round, so once they are added they get
    // onNewRound and the init state here. The loop covers every living enemy, not just the new
    // ones.
    whenRolesAdded([this] {
        const IdMap<ObjectModel>& enemies = scene.getHerosMap(2);
        for (UnitId id : enemies.keys()) {
            ObjectModel* u = enemies.find(id);
            if (!u || u->life.isDead) continue;
            u->onNewRound();
            u->changeState(BehaviorState::init);
        }
    });
}

std::tuple<bool, std::string, std::string> YJGate::checkBattleEnd() const {
    // Loss is tested first: if both sides are dead for good after the goal, the race is lost.
    if (checkForceAllRealDead(1)) return {true, "fail", ""};
    if (goalReached && checkForceAllRealDead(2)) return {true, "win", ""};
    return {false, "", ""};
}

void YJGate::onBattleEnd() {
    scene.vproxy.notify(kPanel, "onBattleEnd");
}

}  // namespace battle
