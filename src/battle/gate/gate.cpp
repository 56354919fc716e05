/*
 * Carries a battle from wave to wave: it queues units, starts rounds, watches time and deaths, and
 * settles the result. Queued units are made one per tick; once the queue has run out, a stored
 * callback brings the sides into place and the round starts. From then on battleStart lets the
 * clock run, and checkBattleState either ends the battle or raises curRound and hands over to the
 * scene after a short delay. init comes first, since it fills the data and round settings that the
 * other steps read.
 */
#include "battle/gate/gate.h"

#include <algorithm>

#include "base/log.h"
#include "base/ref.h"
#include "battle/battle_config.h"
#include "battle/buff/add_buffs.h"
#include "battle/event.h"
#include "battle/gate/ggzj_gate.h"
#include "battle/gate/guildboss_gate.h"
#include "battle/gate/normal_gate.h"
#include "battle/gate/pvp_gate.h"
#include "battle/gate/story_gate.h"
#include "battle/gate/teamboss_gate.h"
#include "battle/gate/test_gate.h"
#include "battle/gate/wdsy_gate.h"
#include "battle/gate/worldboss_gate.h"
#include "battle/gate/yjdx_gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "battle/unit/summon_obj_model.h"
#include "config/tsv.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][gate]";
// These delays go to scene.addFuncTimer in milliseconds, while the scroll and run times below go
// to the view and to the units' states in seconds.
constexpr double kFightBeginDelay = 2000;
constexpr double kStateCheckDelay = 5000;
constexpr double kMeetBossDelay = 1200;
constexpr double kJuqingDelay = 1800;
constexpr double kRoundEndClearDelay = 200;
constexpr double kPositionDownDelay = 800;
constexpr double kSummonLeaveDelay = 1000;
constexpr double kNextRoundScroll = 1.5;  // s
constexpr double kRunBackTime = 1.3;      // s
constexpr double kRoundStartAfterScroll = 1250;
constexpr size_t kSkillBarSize = 5;
constexpr int64_t kBossRound = 3;

// A unit whose maximum is zero or negative shows an empty bar instead of dividing by it.
double share(double now, double max) {
    return max > 0 ? now / max : 0.0;
}

// A set of card ids given as a list, or as a map with the ids as keys.
bool inIdSet(const Value& set, const Value& id) {
    const Table* t = set.tablePtr();
    if (!t || id.isNil()) return false;
    // Without a list part the ids are taken as keys, so an empty table holds no id. With a list
    // part only the listed values are compared and the keys are not looked at.
    if (t->length() == 0) return !t->get(id).isNil();
    bool found = false;
    t->forEachIndex([&](int64_t, const Value& v) { found = found || v == id; });
    return found;
}

}  // namespace

// The switch has no default: a type it does not name falls out of it, is logged and still gets a
// PVPGate, so the caller always receives a gate.
std::unique_ptr<Gate> newGate(Scene& scene, GateType gateType) {
    switch (gateType) {
        case GateType::test:
            return std::make_unique<TestGate>(scene, gateType);
        case GateType::normal:
        case GateType::elite:
        case GateType::nightmare:
        case GateType::coin:
        case GateType::poison:
        case GateType::wushuang:
        case GateType::mapCity:
            return std::make_unique<NormalGate>(scene, gateType);
        case GateType::yjdx:
            return std::make_unique<YJGate>(scene, gateType);
        case GateType::ggzj:
            return std::make_unique<GgzjGate>(scene, gateType);
        case GateType::worldBoss:
            return std::make_unique<WorldbossGate>(scene, gateType);
        case GateType::teamBoss:
            return std::make_unique<TeambossGate>(scene, gateType);
        case GateType::wdsy:
            return std::make_unique<WdsyGate>(scene, gateType);
        case GateType::guildBoss:
            return std::make_unique<GuildbossGate>(scene, gateType);
        case GateType::friendPVP:
        case GateType::PVP:
        case GateType::fengyunPVP:
        case GateType::dianfengPVP:
        case GateType::guanpinUpPVP:
        case GateType::guanpinPVP:
        case GateType::unnamedPVP:
            return std::make_unique<PVPGate>(scene, gateType);
        case GateType::firstStory:
            return std::make_unique<StoryGate>(scene, gateType);
    }
    logf(LogLevel::Error, "", "[gate][error]  gateType:{} is not defined!!", toNumber(gateType));
    return std::make_unique<PVPGate>(scene, gateType);
}

// An integer in the battle data wins over the stage's row, and the default type comes last. The
// number is cast without a range test; one that names no type is met by the fallback of newGate.
GateType gateTypeOf(const Value& battleData) {
    Value type = battleData.get("gateType");
    if (!type.isIntegral())
        type = config::instanceRow(battleData.get("sceneID")).get("dungeonType");
    return type.isIntegral() ? static_cast<GateType>(type.asInt()) : Scene::kDefaultGateType;
}

int64_t factionSizeOf(GateType gateType) {
    if (gateType == GateType::worldBoss) return 9;
    if (gateType == GateType::friendPVP && game::ENABLE_FRIEND_PVP_POSITION_CHOSEN)
        return game::EMBATTLE_POS_MAX;
    return 6;
}

// --- Start ---------------------------------------------------------------------------------------

void Gate::init(const Value& battleData) {
    // The order matters: the story's arguments override the defaults of setGateArgs, and the view
    // is told of the buttons only after both. data must be set before the rounds and the weather
    // are worked out, because both read it.
    data = battleData;
    gateID = battleData.get("gateID");
    setGateArgs();
    setStoryGateArgs();
    initRoundInfo();
    scene.vproxy.notify("settings", "setOperatorBtns", operatorBtnArgs);
    if (const Table* panels = openAppendPanels.tablePtr(); panels && !panels->empty())
        scene.vproxy.notify("", "addAppendPanels", openAppendPanels);
    setWeather(data.getPath({"battleExInfo", "weather"}));
    onPlayStartAni();
    init2();
    checkSceneBuffs();
}

void Gate::setGateArgs() {
    // In milliseconds, so a round lasts three minutes unless the story gives another time.
    battleTime = 180000;
    fightModes.autoFight = false;
    fightModes.manual = false;
    operatorBtnArgs = makeMap({{"canAutoSkill", makeList({true, false, false})},
                               {"canSpeed", makeList({true, true, 1})}});
}

void Gate::setStoryGateArgs() {
    const Value& story = scene.storyGateArgs;
    if (story.get("battleTime").isNumber()) battleTime = story.getNumber("battleTime");
    // Only the boolean true counts here: a story can switch automatic fighting on, but a false or
    // a missing entry leaves the mode as setGateArgs set it.
    if (story.getPath({"fightModes", "auto"}) == Value(true)) fightModes.autoFight = true;
    for (const char* button : {"canAutoSkill", "canSpeed"}) {
        Value v = story.getPath({"operatorBtnArgs", button});
        // A copy, so a later change to the gate's button table does not reach the story's
        // arguments.
        if (!v.isNil()) operatorBtnArgs.set(button, v.deepCopy());
    }
}

int64_t Gate::stageRoundLimit() const {
    // The highest round is asked first, so a stage with round3Monsters has three rounds even if
    // round2Monsters is missing.
    if (!scene.sceneCfg.get("round3Monsters").isNil()) return 3;
    if (!scene.sceneCfg.get("round2Monsters").isNil()) return 2;
    return 1;
}

void Gate::initRoundInfo() {
    roundLimit = scene.storyRoundLimit ? *scene.storyRoundLimit : stageRoundLimit();
    run2NextMap = roundLimit > 1;
    const Value mapInfo = data.get("mapInfo");
    const Value mapRes = scene.sceneCfg.get("mapRes");
    // The battle's own mapInfo goes before the stage's map. Without a move distance in mapInfo the
    // area stays put between rounds, while a map from map_info moves by its whole width: a
    // mapWidth of 2400 gives a move of 2400 too.
    if (mapInfo.isTable()) {
        roundMapWidth = mapInfo.getNumber("mapWidth", game::BATTLE_DESIGN_WIDTH);
        roundBattleAreaMoveDis = mapInfo.getNumber("move2NextRunDis", 0);
    } else if (!mapRes.isNil()) {
        const Value width = tsv::dataRow("map_info", mapRes).get("mapWidth");
        roundMapWidth = width.isNumber() ? width.asNumber() : game::BATTLE_DESIGN_WIDTH;
        roundBattleAreaMoveDis = roundMapWidth;
    } else {
        roundMapWidth = game::BATTLE_DESIGN_WIDTH;
        roundBattleAreaMoveDis = 0;
    }
}

// --- Rounds --------------------------------------------------------------------------------------

void Gate::onNewRoundBefore() {
    // Cleared before the wave's units are queued, since addCardRoles sets it again when a side
    // turns out empty.
    addRolesButNull = false;
    state = "newRound";
    // The first round fights in the area as it stands; each later one shifts it by one move
    // distance before the units' start positions are computed from it.
    if (curRound >= 2) resetBattleArea(roundBattleAreaMoveDis);
    battleLeftTime = battleTime;
    battleTick = 0;
    scene.vproxy.notify("", "showBattleTime", battleLeftTime, battleTick);
    scene.vproxy.notify("mainarea", "setRoundNumber", curRound, roundLimit);
    // onNewRoundStart returns early for a test gate and never reaches the timer that sets this
    // flag, so it is set here.
    if (isTestGate()) gateRoundFightBegin = true;
}

void Gate::onNewRound() {
    // The callback is put in place before anything is queued. The units themselves are made by
    // later ticks through updateWaitingForRoles, so nothing after newRoundAddObjs may count on
    // them yet.
    whenRolesAdded([this] {
        state = "addRolesDone";
        onMove2NewRound();
    });
    newRoundAddObjs();
}

void Gate::whenRolesAdded(DoneFunc done) {
    waitingForRoles_ = true;
    onAddRolesDone_ = [this, done = std::move(done)] {
        // The flag falls before done runs, so a done that calls whenRolesAdded again leaves the
        // gate waiting for the new wave.
        waitingForRoles_ = false;
        done();
    };
}

void Gate::onMove2NewRound() {
    // The first round, or a battle of a single map, has nowhere to scroll to and starts at once.
    if (curRound < 2 || !run2NextMap) {
        scene.onNewRoundStart();
        return;
    }
    toNextMapArea(kNextRoundScroll, roundBattleAreaMoveDis, true);
    const Value runBack = makeMap({{"runTime", kRunBackTime}, {"run2StartPos", true}});
    const IdMap<ObjectModel>& own = scene.getHerosMap(1);
    for (UnitId id : own.keys())
        if (ObjectModel* u = own.find(id); u && !u->isAlreadyDead())
            u->changeState(BehaviorState::run2next, Value(), runBack);
    // The round starts after 1250 ms, a little before the run of 1.3 s and the scroll of 1.5 s are
    // over.
    scene.addFuncTimer(kRoundStartAfterScroll, [this] { scene.onNewRoundStart(); });
}

void Gate::onNewRoundStart() {
    state = "newRoundStart";
    if (isTestGate()) return;

    Value skillBar = makeTable();
    size_t shown = 0;
    const IdMap<ObjectModel>& own = scene.getHerosMap(1);
    for (UnitId id : own.keys()) {
        const ObjectModel* u = own.find(id);
        // Summoned units and reinforcements get no place on the skill bar and do not use up one of
        // its five places.
        if (!u || u->identity.isSummonObj ||
            inIdSet(data.get("reinforcements"), u->identity.cardId))
            continue;
        // Compares before counting: the fifth unit sees 4 and is added, the sixth sees 5 and ends
        // the walk.
        if (shown++ == kSkillBarSize) break;
        skillBar.set(id, makeMap({{"cardId", u->identity.cardId}, {"skinId", u->identity.skinId}}));
    }
    scene.vproxy.notify("skillinfo", "onInit", skillBar);

    // Each unit is reset for the round before its battleStart listeners fire, and takes its new
    // state only after them. From the second round on the own side just stands, while the enemies,
    // new in this wave, go through init.
    scene.allObjsDoFunc([this](ObjectModel& u) {
        u.onNewRound();
        u.onSelfEvent(BEventType::battleStart);
        const bool ownSide = u.identity.faction == 1;
        if (ownSide)
            scene.vproxy.notify("skillinfo", "onHPMPChange", u.id, share(u.hpNow(), u.hp()),
                                share(u.mpNow(), u.mp()));
        u.changeState(ownSide && curRound >= 2 ? BehaviorState::stand : BehaviorState::init);
    });
    // Added after the walk above, so the buffs land on units that have already been through their
    // onNewRound.
    addSceneBuff();
    addWeatherBuff();
    scene.onNewRoundOk();
    onNewRoundOther();
    scene.vproxy.notify("skillinfo", "onNewRound", true);

    // Looks once at both sides five seconds in, so a side that was empty from the start is noticed
    // without any unit having to die.
    scene.addFuncTimer(kStateCheckDelay, [this] { checkBattleState(); });
    // A wave in which a side had no unit opens the fight at once, without the two seconds of delay
    // and without the boss and story notices.
    if (addRolesButNull) {
        battleStart = true;
        gateRoundFightBegin = true;
        return;
    }
    battleStart = true;
    // Both notices test battleStart again when their timer runs out, because the battle or the
    // round may have ended in the meantime.
    scene.addFuncTimer(kMeetBossDelay, [this] {
        if (battleStart && scene.dungeonType == GateType::normal && curRound == kBossRound)
            scene.vproxy.notify("", "onCheckMeetBoss", curRound);
    });
    scene.addFuncTimer(kJuqingDelay, [this] {
        if (battleStart && scene.dungeonType == GateType::normal)
            scene.vproxy.notify("", "onCheckJuqing", Value(), curRound);
    });
    scene.addFuncTimer(kFightBeginDelay, [this] { gateRoundFightBegin = true; });
}

void Gate::onUpdate(double dt) {
    // The waiting path runs the usual gate update itself, so returning here loses no tick of a
    // battle that is already going.
    if (waitingForRoles_) {
        updateWaitingForRoles(dt);
        return;
    }
    if (battleStart) onGateUpdate(dt);
}

// Out of line, as the other rare paths of the tick's gate calls, so that the usual tick through
// them needs no stack frame.
void Gate::updateWaitingForRoles(double dt) {
    // Under a story, a wave that queued nothing (the story brought the roles) is added at once;
    // otherwise a battle without units waits.
    if (checkAddRolesEnd().value_or(scene.isInBattleStoryCtrl) && onAddRolesDone_) {
        // Moved out and cleared before the call: done may store a callback for the next wave, and
        // clearing afterwards would wipe that one.
        DoneFunc done = std::move(onAddRolesDone_);
        onAddRolesDone_ = nullptr;
        done();
    }
    // Read after done, which may have started the round within this same tick.
    if (battleStart) onGateUpdate(dt);
}

void Gate::checkBattleTime(double dt) {
    if (!battleStart) return;
    // The remaining time is stored before anything else looks at it. A tick of 16 ms turns 180000
    // into 179984 left and a battleTick of 16.
    const double left = battleLeftTime - dt;
    battleLeftTime = left;
    battleTick += dt;
    // Only a tick with something more to do makes a call, which is then the function's last.
    if (left <= 0 || haveIntervalSceneBuff || scene.vproxy.hasView()) afterBattleTime(dt);
}

void Gate::afterBattleTime(double dt) {
    if (scene.vproxy.hasView())
        scene.vproxy.notify("", "showBattleTime", battleLeftTime, battleTick);
    // Running out of time is a loss. setBattleEnd clears battleStart, and updateSceneBuffs tests
    // it, so the tick that ends the battle adds no more interval buffs.
    if (battleLeftTime <= 0) setBattleEnd("fail");
    if (haveIntervalSceneBuff) updateSceneBuffs(dt);
}

// The end of the battle is tested before the end of the round, so a lost battle never moves on to
// another wave.
void Gate::checkBattleState() {
    if (!battleStart) return;
    auto [ended, endResult, how] = checkBattleEnd();
    if (ended) {
        setBattleEnd(endResult, how);
        return;
    }
    if (!checkRoundEnd()) return;
    // Lowering battleStart stops the clock and makes a further call return at the top, so one
    // cleared wave cannot raise curRound twice.
    battleStart = false;
    gateRoundFightBegin = false;
    state = "roundEnd";
    // Raised at once, not in the timer: whatever runs during the next 200 ms already sees the
    // number of the coming round.
    ++curRound;
    scene.addFuncTimer(kRoundEndClearDelay, [this] {
        onRoundEndClear();
        scene.onRoundEnd();
    });
    scene.addFuncTimer(kPositionDownDelay,
                       [this] { scene.vproxy.notify("skillinfo", "resetPositionDown"); });
}

void Gate::onRoundEndClear() {
    // The buffUseLimit counts start again from zero with each round; the other kinds of counts run
    // through the whole battle.
    statsRecordTb.erase("buffUseLimit");
    scene.allObjsDoFunc([this](ObjectModel& u) {
        // Summoned units are not reset for another round, since they leave one second later.
        if (u.identity.isSummonObj) return;
        u.onRoundEnd();
        if (u.identity.faction == 1)
            scene.vproxy.notify("skillinfo", "onHPMPChange", u.id, share(u.hpNow(), u.hp()),
                                share(u.mpNow(), u.mp()));
    });
    scene.addFuncTimer(kSummonLeaveDelay, [this] {
        // The ids are gathered first and the units removed afterwards, so nothing is deleted from
        // the scene while its units are being walked.
        std::vector<std::pair<UnitId, int64_t>> leaving;
        scene.allObjsDoFunc([&](ObjectModel& u) {
            if (u.identity.isSummonObj) leaving.emplace_back(u.id, u.identity.faction);
        });
        for (const auto& [id, faction] : leaving)
            scene.onDelDeadObjById(id, faction);
    });
}

std::tuple<bool, std::string, std::string> Gate::checkBattleEnd() const {
    // The own side is asked first, so when both sides are dead the battle is lost. A win also
    // needs the last round: with a limit of 3, clearing the enemies in round 2 ends only the
    // round.
    if (checkForceAllRealDead(1)) return {true, "fail", ""};
    if (curRound >= roundLimit && checkForceAllRealDead(2)) return {true, "win", "kill"};
    return {false, "", ""};
}

bool Gate::checkRoundEnd() const {
    return curRound < roundLimit && checkForceAllRealDead(2);
}

// A single unit that is not really dead makes this false. A side without any units counts as dead,
// so an empty enemy wave is a cleared one.
bool Gate::checkForceAllRealDead(int64_t faction) const {
    const IdMap<ObjectModel>& map = scene.getHerosMap(faction);
    for (UnitId id : map.keys()) {
        const ObjectModel* u = map.find(id);
        if (u && !u->isRealDeath()) return false;
    }
    return true;
}

// Like checkForceAllRealDead, but living units outside the battle area do not hold up the answer.
bool Gate::checkBattleAreaForceAllDead(int64_t faction) const {
    const IdMap<ObjectModel>& map = scene.getHerosMap(faction);
    for (UnitId id : map.keys()) {
        const ObjectModel* u = map.find(id);
        if (u && !u->isRealDeath() && isObjInBattleArea(*u)) return false;
    }
    return true;
}

// --- The end -------------------------------------------------------------------------------------

void Gate::setBattleEnd(const std::string& endResult, const std::string& how) {
    // The first result stands: once the scene is marked as ended, a later call changes nothing.
    if (scene.isBattleEnd) return;
    state = "battleEnd";
    battleStart = false;
    // Stored before calcStar and onBattleEnd, so both run with the result already known; the scene
    // is told last, when the stars are set as well.
    result = endResult;
    gateStar = calcStar();
    onBattleEnd();
    scene.onBattleEnd(how);
}

// Nothing is sent here: success is reported at once with a nil answer, before the function
// returns, so the caller must be ready for its callback during the call.
ResultLink::Posted Gate::postEndResultToServer(ResultLink::OnOk onOk, ResultLink::OnErr) {
    if (onOk) onOk(Value());
    return ResultLink::Posted::Sent;
}

ResultLink::Posted Gate::postRequest(std::string_view request, std::vector<Value> fields,
                                     ResultLink::OnOk onOk, ResultLink::OnErr onErr) {
    ResultLink* link = scene.resultLink();
    // Without a link the request is dropped and neither callback runs; the return value is the
    // only sign of it.
    if (!link) return ResultLink::Posted::Dropped;
    return link->post(request, std::move(fields), std::move(onOk), std::move(onErr));
}

Value Gate::getEndViewInfos() const {
    Value info = makeTable();
    // An unset result or star count is left out of the table, while isWin is there in any case and
    // is false as long as no result is set.
    if (!result.empty()) info.set("result", Value(result));
    if (gateStar) info.set("star", *gateStar);
    info.set("isWin", result == "win");
    return info;
}

// --- Units ---------------------------------------------------------------------------------------

void Gate::newRoundAddObjs() {}

void Gate::addCardRoles(int64_t faction, int64_t wave, const Value& sideRecord, bool onlyDead) {
    // The side is cleared before its new units are queued, and with onlyDead the scene is asked to
    // clear just the dead ones.
    scene.clearFactionObjs(faction, onlyDead);
    Value side = sideRecord;
    // A record passed in goes before the battle's own data, which is read only when sideRecord is
    // no table.
    if (!side.isTable()) {
        if (faction == 1) side = data.get("roleData");
        if (faction == 2) side = data.get("roleData2");
    }
    const Value units = side.getPath({"cards", wave});
    // The records are keyed by unit id, not by bare position: position 3 is key 3 on the own side
    // and 1003 on the enemy side.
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
        // An empty side is no error. The flag is read by onNewRoundStart, which then opens the
        // fight without delay.
        addRolesButNull = true;
    }
}

// The faction is not used: each record brings its own id, and entries that are no tables are
// passed over.
void Gate::addCardRolesByData(int64_t, const Value& list) {
    if (const Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& record) {
            if (record.isTable()) insertAddRoleFunc(record.getInt("id"), record);
        });
}

void Gate::insertAddRoleFunc(UnitId id, Value record) {
    // The queue exists only from the first unit on, which lets checkAddRolesEnd tell a wave that
    // queued nothing from one whose units are all made.
    if (!addQueue_) addQueue_.emplace();
    addQueue_->emplace_back(id, std::move(record));
}

// Makes at most one unit per call, which spreads a wave over several ticks. Three queued units
// give false three times, true on the fourth call and nothing from then on.
std::optional<bool> Gate::checkAddRolesEnd() {
    if (!addQueue_) return std::nullopt;
    if (addQueue_->empty()) {
        addQueue_.reset();
        return true;
    }
    // Taken out of the queue before the unit is made, so a record whose unit fails to initialise
    // is not tried again and the queue is already in order if the making adds to it.
    auto [id, record] = std::move(addQueue_->front());
    addQueue_->pop_front();
    createRoleObjAndInit(id, record);
    return false;
}

Ref<ObjectModel> Gate::createRoleObj(UnitId id) {
    return makeRef<ObjectModel>(&scene, id);
}

Ref<ObjectModel> Gate::createSummonObj(UnitId id) {
    return makeRef<SummonObjModel>(&scene, id);
}

// The new unit's attributes are corrected before halohalo runs on it, and then every other living
// unit runs its own halohalo, but for skipHalo, which a summon sets to its master.
void Gate::afterCreation(ObjectModel& unit, ObjectModel* skipHalo) {
    forceAttrFix(unit);
    unit.halohalo();
    scene.allObjsDoFunc([&](ObjectModel& other) {
        if (&other != &unit && &other != skipHalo && !other.isAlreadyDead()) other.halohalo();
    });
    // The event's record is made only for a battle that listens to it.
    if (!scene.getEventManager().listened(BEventType::teamAddObj)) return;
    scene.onBattleEvent(
        BEventType::teamAddObj,
        makeMap(
            {{"id", unit.id}, {"cfgId", unit.identity.cfgId}, {"faction", unit.identity.faction}}),
        unit.identity.faction);
}

ObjectModel* Gate::createRoleObjAndInit(UnitId id, const Value& unitRecord) {
    Ref<ObjectModel> unit = createRoleObj(id);
    // A unit that fails to initialise is released here, before the scene or any other unit has
    // heard of it.
    if (!unit->init(unitRecord)) return nullptr;
    ObjectModel* u = scene.addUnit(std::move(unit), curRound);
    afterCreation(*u, nullptr);
    // Only enemies with cantPass in a PVE or test scene become obstacles; obstacleInPos asks for
    // the same scenes.
    if (u->identity.faction == 2 && (scene.isPVEScene() || scene.isTestScene()) &&
        u->hasSpecialState(Special::cantPass))
        recordObstacleArea(*u, false);
    return u;
}

ObjectModel* Gate::createSummonObjAndInit(UnitId masterId, const Value& unitRecord,
                                          const Value& summonArgs) {
    // NOTE: 1000 + the units made so far + 1 can name a unit still in the battle when the enemy
    // side left positions empty (own 1 and 2, enemies 1001 and 1006: the second summon would be
    // 1006); the summon then takes the next id that neither faction map nor any unit made in
    // the battle holds.
    const std::vector<Ref<ObjectModel>>& made = scene.allHerosList();
    auto taken = [&](UnitId candidate) {
        if (scene.heros.find(candidate) || scene.enemyHeros.find(candidate)) return true;
        return std::any_of(made.begin(), made.end(),
                           [&](const Ref<ObjectModel>& u) { return u->id == candidate; });
    };
    UnitId id = factionStepNumber + static_cast<UnitId>(made.size()) + 1;
    while (taken(id))
        ++id;
    ObjectModel* master = scene.getObjIncludeDead(masterId);
    Ref<ObjectModel> summon = createSummonObj(id);
    // Set before init, so that the summon can already reach its master there. It stays null when
    // the master is not found, and the summon is made all the same.
    summon->identity.masterObj = master;
    if (!summon->init(unitRecord, summonArgs)) return nullptr;
    ObjectModel* s = scene.addUnit(std::move(summon), curRound);
    if (master) master->addSummonObj(*s);
    afterCreation(*s, master);
    // Units of a wave get their state from onNewRoundStart; a summon does not wait for that walk
    // and is put into init here.
    s->changeState(BehaviorState::init);
    return s;
}

void Gate::forceAttrFix(ObjectModel& unit) {
    fixAttrsBy(unit, scene.sceneCfg);
}

void Gate::fixAttrsBy(ObjectModel& unit, const Value& cfg) {
    static const Value kPlayerMP("playerMP"), kDamageC("damageC"), kHpC("hpC"), kEnemyMP("enemyMP");
    if (!cfg.isTable()) return;
    // The own side takes playerMP and nothing else. The other side has damageC and hpC applied
    // first and its MP set afterwards. An MP that is missing or zero leaves the unit's own value.
    if (unit.identity.faction == 1) {
        if (const double mp = cfg.getNumber(kPlayerMP); mp > 0) unit.setMP(mp);
        return;
    }
    if (!cfg.get(kDamageC).isNil() || !cfg.get(kHpC).isNil()) unit.objAttrsCorrect(cfg);
    if (const double mp = cfg.getNumber(kEnemyMP); mp > 0) unit.setMP(mp);
}

// --- Battle area ---------------------------------------------------------------------------------

std::string_view Gate::BattleAreaPosArgs::listName(std::string_view key) const {
    if (key == "lStartPosTb") return lStartPosTb;
    if (key == "lRun2PosTb") return lRun2PosTb;
    if (key == "rStartPosTb") return rStartPosTb;
    if (key == "rRun2PosTb") return rRun2PosTb;
    return "";
}

bool Gate::isObjInBattleArea(const ObjectModel& unit) const {
    return isXInBattleArea(unit.motion.curPos.x);
}

// With bounds 0 and 1000 and a margin of 50, an x of 20 gives 50 and an x of 990 gives 950.
double Gate::getPosXInBattleArea(double x, double margin) const {
    // Written as min of max, so an area narrower than twice the margin gives its right bound.
    return std::min(std::max(x, getBattleAreaPosX(false) + margin),
                    getBattleAreaPosX(true) - margin);
}

double Gate::getBattleAreaPosCenterX() const {
    return (getBattleAreaPosX(false) + getBattleAreaPosX(true)) / 2;
}

// The visible window is one design width wide and starts at battleAreaScreenLPos, which moves with
// the map scroll and not with the battle area.
double Gate::getScreenPos(bool rightEdge) const {
    return rightEdge ? battleAreaScreenLPos + game::BATTLE_DESIGN_WIDTH : battleAreaScreenLPos;
}

Point Gate::getObjBattleAreaInitPos(int64_t faction, int64_t posId,
                                    const std::optional<Point>& settledPos, bool run2) const {
    // A settled position is used as it is: neither the side's offset nor the shift of the battle
    // area is added.
    if (settledPos) return *settledPos;
    Point p{0, 0};
    if (auto names = game::BATTLE_SCENE_SETTINGS_KEY.find(faction)) {
        auto list = game::BATTLE_SCENE_SETTINGS.list(
            battleAreaPosArgs.listName(run2 ? names->run2 : names->start));
        // Positions count from 1. One outside the list keeps 0, 0 and still gets the offsets. A
        // listed x of 200 with a side offset of 30 and an area starting at 1000 gives 1230.
        if (posId >= 1 && static_cast<size_t>(posId) <= list.size())
            p = list[static_cast<size_t>(posId - 1)];
        if (auto off = startOffPosTb.find(faction); off != startOffPosTb.end()) {
            p.x += off->second.x;
            p.y += off->second.y;
        }
    }
    return {p.x + battleArea.x, p.y};
}

// Mode 1 moves the whole area along the map; any other mode keeps the left edge and widens the
// area to the right.
void Gate::resetBattleArea(double dis, int mode) {
    if (mode == 1) {
        battleArea.x += dis;
    } else {
        battleArea.width += dis;
    }
    logf(LogLevel::Debug, kTag, "battle area from {} to {}", getBattleAreaPosX(false),
         getBattleAreaPosX(true));
}

void Gate::toNextMapArea(double seconds, double dis, bool eased, bool instant) {
    // The left edge of the screen adds up over the calls, while the view is told only the distance
    // of this one step.
    battleAreaScreenLPos += dis;
    scene.vproxy.notify("", "toNextMapArea", seconds, dis, eased, instant);
}

void Gate::resetMapInfo(double mapWidth, double moveDis) {
    // Read before the area is rebuilt below, because the scroll distance is the difference between
    // the old and the new left edge.
    const double oldLeft = battleArea.x;
    roundMapWidth = mapWidth;
    roundBattleAreaMoveDis = moveDis;
    battleArea = {0, 0, mapWidth, game::BATTLE_DESIGN_HEIGHT};
    // Makes up for the rounds already passed: in round 3 with a move of 800 the area is reset by
    // 1600, in round 1 by 0.
    resetBattleArea(static_cast<double>(curRound - 1) * moveDis);
    toNextMapArea(0.1, oldLeft - battleArea.x, false, true);
}

// --- Obstacles, counters, team data --------------------------------------------------------------

void Gate::recordObstacleArea(ObjectModel& unit, bool remove) {
    if (remove) {
        obstacleAreaTb.erase(unit.id);
        return;
    }
    const auto [left, right] = unit.getCantPassArea();
    // The last field marks a unit that can move. For such a unit the stored bounds are only a
    // snapshot, and obstacleInPos asks the unit for its present ones.
    obstacleAreaTb[unit.id] = {left, right, !unit.hasSpecialState(Special::cantMove)};
}

bool Gate::obstacleInPos(double x) const {
    if (!(scene.isPVEScene() || scene.isTestScene())) return false;
    for (const auto& [id, area] : obstacleAreaTb) {
        double left = area.left, right = area.right;
        if (area.moving) {
            const ObjectModel* u = scene.getObject(id);
            // A moving unit that the scene no longer finds gives the bounds 0 and 0, an empty
            // stretch that blocks nothing.
            const std::array<double, 2> now = u ? u->getCantPassArea() : std::array<double, 2>{};
            left = now[0];
            right = now[1];
        }
        // The left edge belongs to the obstacle and the right one does not: a stretch from 300 to
        // 400 blocks 300 but not 400.
        if (left <= x && x < right) return true;
    }
    return false;
}

void Gate::recordStats(const std::string& kind, int64_t faction, const Value& key) {
    // Missing levels of the map are made on the way and a new count starts from zero, so the first
    // record gives 1.
    ++statsRecordTb[kind][faction][key];
}

// Searches level by level instead of indexing, so asking for a count that was never recorded gives
// 0 and adds no entry.
int64_t Gate::getInfoFromStats(const std::string& kind, int64_t faction, const Value& key) const {
    auto k = statsRecordTb.find(kind);
    if (k == statsRecordTb.end()) return 0;
    auto f = k->second.find(faction);
    if (f == k->second.end()) return 0;
    auto c = f->second.find(key);
    return c == f->second.end() ? 0 : c->second;
}

void Gate::addTeamWeaponSkillEffectData(int64_t faction, const Value& record) {
    Value& list = teamEffectData[faction];
    // The faction's list is made with its first record; until then getTeamWeaponSkillEffectData
    // gives nil.
    if (!list.isTable()) list = makeTable();
    list.asTable().append(record);
}

Value Gate::getTeamWeaponSkillEffectData(int64_t faction) const {
    auto it = teamEffectData.find(faction);
    return it == teamEffectData.end() ? Value() : it->second;
}

// --- Weather and scene buffs ---------------------------------------------------------------------

void Gate::setWeather(const Value& id) {
    weatherId = id;
    const Value row = id.isNil() ? Value() : tsv::dataRow("weather", id);
    // Always a table, an empty one without weather or without a row, so that addWeatherBuff can
    // read from it directly.
    weatherCfg = row.isTable() ? row.deepCopy() : makeTable();
    scene.vproxy.notify("mainarea", "initWeather", weatherId);
}

void Gate::addBuffsToSide(const Value& buffIds, int64_t side) {
    // The units are gathered before any buff is added, so that what a buff sets off cannot disturb
    // the walk over the side's map. Side 0 takes every unit getObjsAll gives; a named side takes
    // those not really dead.
    std::vector<ObjectModel*> units;
    if (side == 0) {
        units = scene.getObjsAll();
    } else {
        const IdMap<ObjectModel>& map = scene.getHerosMap(side);
        for (UnitId id : map.keys())
            if (ObjectModel* u = map.find(id); u && !u->isRealDeath()) units.push_back(u);
    }
    for (ObjectModel* u : units)
        targetAddBuffs(nullptr, *u, buffIds);
}

void Gate::addWeatherBuff() {
    if (weatherId.isNil()) return;
    const Value buffs = weatherCfg.get("addBuffs");
    if (buffs.isNil()) return;
    addBuffsToSide(buffs, 0);
}

void Gate::checkSceneBuffs() {
    const Value buffs = scene.sceneCfg.get("sceneBuffs");
    if (!buffs.isTable()) return;
    auto addEntry = [&](const Value& record) {
        if (!record.isTable()) return;
        SceneBuff entry;
        entry.buffIds = record.get("buff");
        entry.buffFaction = record.getInt("faction", 1);
        if (const Value interval = record.get("interval"); interval.isNumber()) {
            // The interval is given in seconds and counted in milliseconds: 5 becomes 5000. The
            // countdown starts full, so its first repeat comes one whole interval into the fight.
            entry.sceneBuffInterval = interval.asNumber() * 1000;
            entry.curSceneBuffInterval = *entry.sceneBuffInterval;
            haveIntervalSceneBuff = true;
            // The position the entry is about to take, so this line must come before the push. A
            // position stays right when the list grows, which a pointer would not.
            intervalSceneBuffTb.push_back(sceneBuffRunning.size());
        }
        sceneBuffRunning.push_back(std::move(entry));
    };
    // The setting may be a single record or a list of records; a buff field at the top marks the
    // single one.
    if (!buffs.get("buff").isNil()) {
        addEntry(buffs);
    } else {
        buffs.asTable().forEachIndex([&](int64_t, const Value& r) { addEntry(r); });
    }
}

void Gate::addSceneBuff() {
    // Runs at each round start and takes the interval entries too: they act once here and again
    // whenever their countdown runs out.
    for (const SceneBuff& entry : sceneBuffRunning)
        addBuffsToSide(entry.buffIds, entry.buffFaction);
}

// Out of line: most battles have no interval scene buff, and their tick then needs no frame here.
[[gnu::noinline]] void Gate::updateSceneBuffs(double dt) {
    if (!battleStart || !haveIntervalSceneBuff) return;
    for (size_t i : intervalSceneBuffTb) {
        SceneBuff& entry = sceneBuffRunning[i];
        entry.curSceneBuffInterval -= dt;
        if (entry.curSceneBuffInterval > 0) continue;
        // Starts again from the full interval, without carrying over the overshoot: 10 ms left and
        // a tick of 16 ms give 5000 again, not 4994. One tick therefore adds an entry's buffs at
        // most once.
        entry.curSceneBuffInterval = *entry.sceneBuffInterval;
        addBuffsToSide(entry.buffIds, entry.buffFaction);
    }
}

// --- Story ---------------------------------------------------------------------------------------

void Gate::addRolesByStory() {
    // The same waiting as in onNewRound, but the callback only walks the units into place: it does
    // not start the round.
    whenRolesAdded([this] { onMove2NewRoudStory(); });
    newRoundAddObjs();
}

void Gate::onMove2NewRoudStory() {
    const bool moved = run2NextMap && curRound > 1;
    if (moved) toNextMapArea(1.3, roundBattleAreaMoveDis, true);
    double sum = 0;
    size_t own = 0;
    const IdMap<ObjectModel>& side = scene.getHerosMap(1);
    for (UnitId id : side.keys()) {
        const ObjectModel* u = side.find(id);
        if (!u) continue;
        sum += u->getMove2PosTime(
            getObjBattleAreaInitPos(1, u->motion.posId, u->motion.settledPos, true));
        ++own;
    }
    // All units run for the mean time the own side needs, so they arrive together: needs of 1.0 s
    // and 1.4 s give 1.2 s for everyone. Without an own unit a fixed time is used, which also
    // avoids dividing by zero.
    const double runTime = own ? sum / static_cast<double>(own) : (moved ? 2 : 1.5);
    const Value run = makeMap({{"runTime", runTime}, {"end2StandAni", true}});
    scene.allObjsDoFunc([&](ObjectModel& u) {
        if (!u.isAlreadyDead()) u.changeState(BehaviorState::run2next, Value(), run);
    });
    // Reported only when the run is over, after 1200 ms in that example, so whoever watches the
    // state sees the units in place.
    scene.addFuncTimer(runTime * 1000, [this] { state = "addRolesDone"; });
}

// The two modes are switched independently, so both can be on; any other name changes nothing.
void Gate::setFightMode(std::string_view mode, bool on) {
    if (mode == "auto") fightModes.autoFight = on;
    if (mode == "manual") fightModes.manual = on;
}

}  // namespace battle
