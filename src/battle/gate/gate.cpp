#include "battle/gate/gate.h"

#include "base/log.h"
#include "base/ref.h"
#include "battle/event.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][gate]";
constexpr double kFightBeginDelay = 2000;
constexpr double kStateCheckDelay = 5000;
constexpr double kRoundEndClearDelay = 200;

}  // namespace

std::unique_ptr<Gate> newGate(Scene& scene, int64_t gateType) {
    return std::make_unique<Gate>(scene, gateType);
}

void Gate::init(const Value& battleData) {
    data = battleData;
    gateID = battleData.get("gateID");
    setGateArgs();
    const Value& story = scene.storyGateArgs;
    if (story.get("battleTime").isNumber()) battleTime = story.getNumber("battleTime");
    if (story.getPath({"fightModes", "auto"}) == Value(true)) fightModes.autoFight = true;
    initRoundInfo();
}

void Gate::setGateArgs() {
    battleTime = isTestGate() ? 99999000 : 180000;
    fightModes.autoFight = false;
    fightModes.manual = isTestGate();
}

void Gate::initRoundInfo() {
    if (scene.storyRoundLimit) {
        roundLimit = *scene.storyRoundLimit;
    } else if (!scene.sceneCfg.get("round3Monsters").isNil()) {
        roundLimit = 3;
    } else if (!scene.sceneCfg.get("round2Monsters").isNil()) {
        roundLimit = 2;
    } else {
        roundLimit = 1;
    }
    run2NextMap = roundLimit > 1;
    Value mapInfo = data.get("mapInfo");
    if (mapInfo.isTable()) {
        roundMapWidth = mapInfo.getNumber("mapWidth", 1920);
        roundBattleAreaMoveDis = mapInfo.getNumber("move2NextRunDis", 0);
    }
}

void Gate::onNewRoundBefore() {
    addRolesButNull = false;
    state = "newRound";
    battleLeftTime = battleTime;
    battleTick = 0;
    if (isTestGate()) gateRoundFightBegin = true;
}

void Gate::onNewRound() {
    waitingForRoles_ = true;
    onAddRolesDone_ = [this] {
        waitingForRoles_ = false;
        state = "addRolesDone";
        scene.onNewRoundStart();
    };
    newRoundAddObjs();
}

void Gate::newRoundAddObjs() {
    if (isTestGate()) return;
    if (curRound == 1) addCardRoles(1, 1);
    addCardRoles(2, curRound);
}

void Gate::addCardRoles(int64_t faction, int64_t wave, const Value& sideRecord, bool onlyDead) {
    scene.clearFactionObjs(faction, onlyDead);
    Value side = sideRecord;
    if (!side.isTable()) side = data.get(faction == 1 ? "roleData" : "roleData2");
    Value units = side.getPath({"cards", wave});
    const int64_t offset = faction == 1 ? 0 : factionStepNumber;
    bool queued = false;
    for (int64_t id = 1 + offset; id <= factionNumber + offset; ++id) {
        Value record = units.get(id);
        if (!record.isTable()) continue;
        insertAddRoleFunc(id, record);
        queued = true;
    }
    if (!queued) {
        logf(LogLevel::Warn, kTag, "side {} has no unit in wave {}", faction, wave);
        addRolesButNull = true;
    }
}

void Gate::insertAddRoleFunc(UnitId id, Value record) {
    if (!addQueue_) addQueue_.emplace();
    addQueue_->emplace_back(id, std::move(record));
}

std::optional<bool> Gate::checkAddRolesEnd() {
    if (!addQueue_) return std::nullopt;
    if (addQueue_->empty()) {
        addQueue_.reset();
        return true;
    }
    auto [id, record] = std::move(addQueue_->front());
    addQueue_->pop_front();
    createRoleObjAndInit(id, record);
    return false;
}

void Gate::onUpdate(double) {
    if (!waitingForRoles_) return;
    if (checkAddRolesEnd() == true && onAddRolesDone_) {
        DoneFunc done = std::move(onAddRolesDone_);
        onAddRolesDone_ = nullptr;
        done();
    }
}

ObjectModel* Gate::createRoleObjAndInit(UnitId id, const Value& unitRecord) {
    Ref<ObjectModel> unit = makeRef<ObjectModel>(&scene, id);
    if (!unit->init(unitRecord)) return nullptr;
    ObjectModel* u = scene.addUnit(std::move(unit), curRound);
    forceAttrFix(*u);
    scene.onBattleEvent(BEventType::teamAddObj,
                        makeMap({{"id", u->id}, {"cfgId", u->cfgId}, {"faction", u->faction}}),
                        u->faction);
    return u;
}

void Gate::forceAttrFix(ObjectModel& unit) {
    const Value& cfg = scene.sceneCfg;
    if (unit.faction == 1) {
        if (cfg.getNumber("playerMP") > 0) unit.setMP(cfg.getNumber("playerMP"));
        return;
    }
    if (!cfg.get("damageC").isNil() || !cfg.get("hpC").isNil()) unit.objAttrsCorrect(cfg);
    if (cfg.getNumber("enemyMP") > 0) unit.setMP(cfg.getNumber("enemyMP"));
}

void Gate::onNewRoundStart() {
    state = "newRoundStart";
    if (isTestGate()) return;
    scene.allObjsDoFunc([this](ObjectModel& u) {
        u.onNewRound();
        u.onSelfEvent(BEventType::battleStart);
        const bool own = u.faction == 1;
        u.changeState(own && curRound >= 2 ? BehaviorState::stand : BehaviorState::init);
    });
    scene.addFuncTimer(kStateCheckDelay, [this] { checkBattleState(); });
    battleStart = true;
    if (addRolesButNull) {
        gateRoundFightBegin = true;
    } else {
        scene.addFuncTimer(kFightBeginDelay, [this] { gateRoundFightBegin = true; });
    }
}

void Gate::checkBattleTime(double dt) {
    if (!battleStart) return;
    battleLeftTime -= dt;
    battleTick += dt;
    if (battleLeftTime <= 0) setBattleEnd("fail");
}

void Gate::checkBattleState() {
    if (!battleStart) return;
    auto [ended, endResult, how] = checkBattleEnd();
    if (ended) {
        setBattleEnd(endResult, how);
        return;
    }
    if (checkRoundEnd()) {
        battleStart = false;
        gateRoundFightBegin = false;
        state = "roundEnd";
        ++curRound;
        scene.addFuncTimer(kRoundEndClearDelay, [this] { scene.onRoundEnd(); });
    }
}

std::tuple<bool, std::string, std::string> Gate::checkBattleEnd() const {
    if (checkForceAllRealDead(1)) return {true, "fail", ""};
    if (curRound >= roundLimit && checkForceAllRealDead(2)) return {true, "win", "kill"};
    return {false, "", ""};
}

bool Gate::checkRoundEnd() const {
    return curRound < roundLimit && checkForceAllRealDead(2);
}

bool Gate::checkForceAllRealDead(int64_t faction) const {
    const IdMap<ObjectModel>& map = scene.getHerosMap(faction);
    for (int64_t id : map.keys()) {
        const ObjectModel* u = map.find(id);
        if (u && !u->isRealDeath()) return false;
    }
    return true;
}

void Gate::setBattleEnd(const std::string& endResult, const std::string& how) {
    if (scene.isBattleEnd) return;
    state = "battleEnd";
    battleStart = false;
    result = endResult;
    gateStar = calcStar();
    scene.onBattleEnd(how);
}

ResultLink::Posted Gate::postEndResultToServer(ResultLink::OnOk onOk, ResultLink::OnErr) {
    if (onOk) onOk(Value());
    return ResultLink::Posted::Sent;
}

ResultLink::Posted Gate::postRequest(std::string_view request, std::vector<Value> fields,
                                     ResultLink::OnOk onOk, ResultLink::OnErr onErr) {
    ResultLink* link = scene.resultLink();
    if (!link) return ResultLink::Posted::Dropped;
    return link->post(request, std::move(fields), std::move(onOk), std::move(onErr));
}

Value Gate::getEndViewInfos() const {
    Value info = makeTable();
    if (!result.empty()) info.set("result", Value(result));
    if (gateStar) info.set("star", *gateStar);
    info.set("isWin", result == "win");
    return info;
}

void Gate::recordObstacleArea(ObjectModel&, bool) {}

void Gate::resetMapInfo(double mapWidth, double moveDis) {
    roundMapWidth = mapWidth;
    roundBattleAreaMoveDis = moveDis;
}

void Gate::addRolesByStory() {
    onNewRound();
}

void Gate::setFightMode(std::string_view mode, bool on) {
    if (mode == "auto") fightModes.autoFight = on;
    if (mode == "manual") fightModes.manual = on;
}

double Gate::getBattleAreaPosX(bool rightEdge) const {
    return rightEdge ? battleArea.x + battleArea.width : battleArea.x;
}

bool Gate::isObjInBattleArea(const ObjectModel& unit) const {
    return getBattleAreaPosX(false) <= unit.curPos.x && unit.curPos.x <= getBattleAreaPosX(true);
}

double Gate::getBattleAreaPosCenterX() const {
    return (getBattleAreaPosX(false) + getBattleAreaPosX(true)) / 2;
}

Point Gate::getObjBattleAreaInitPos(int64_t faction, int64_t posId,
                                    const std::optional<Point>& settledPos, bool run2) const {
    if (settledPos) return *settledPos;
    Point p{0, 0};
    if (auto names = game::BATTLE_SCENE_SETTINGS_KEY.find(faction)) {
        auto list = game::BATTLE_SCENE_SETTINGS.list(run2 ? names->run2 : names->start);
        if (posId >= 1 && static_cast<size_t>(posId) <= list.size())
            p = list[static_cast<size_t>(posId - 1)];
    }
    return {p.x + battleArea.x, p.y};
}

}  // namespace battle
