/*
 * Builds the screen of one battle around the battle model and drives both until the battle is
 * left. Creation checks the battle record, makes layers, modules and map, then starts the model
 * with a seam through which its notifications come back, to be handled by the view itself or
 * passed to a module by name. In a running battle each frame applies a waiting pause, then runs
 * the story, the model, the fly objects and the effects, in that order. Operations go the other
 * way, into the model by code. Several ways of leaving lead to the same take-down, so flags make
 * it run once.
 */
#include "views/battle/view.h"
#include "utils_ui/ui/nodetool.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/battle_result_link.h"
#include "app/game_app.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/error_hook.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "battle/battle_config.h"
#include "battle/battle_data_check.h"
#include "battle/gate/gate.h"
#include "battle/map_info.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/plain_models.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "settings/display.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/zone_easy.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/boss_info/boss_info_panel.h"
#include "views/battle/dev_controls.h"
#include "views/battle/event_effect/effect_manager.h"
#include "views/battle/event_effect/view_effect.h"
#include "views/battle/module/fly_object_manager.h"
#include "views/battle/module/main_area.h"
#include "views/battle/module/object_manager.h"
#include "views/battle/module/settings.h"
#include "views/battle/module/skill_info.h"
#include "views/battle/module/stage.h"
#include "views/battle/node_pools.h"
#include "views/battle/story/story_manager.h"
#include "views/battle/view_seam.h"

namespace battleview {

namespace {

const mvc::ViewRegistration<BattleView> kRegistration{BattleView::kViewName};

constexpr std::string_view kTag = "[BattleView]";
constexpr std::string_view kAppendPanelPrefix = "battle.append_panels.";
constexpr std::string_view kWeatherFolder = "pvp_weather_battle";
constexpr double kOutlineSize = 3;
constexpr double kTimePanelGap = 50;
constexpr double kTimeLabelX = 15;
constexpr double kTimeBgScaleX = 0.7;
constexpr engine::Vec2 kTimeBgPos{-50, 23};
constexpr double kRoundLabelShift = 60;
constexpr double kWeatherRise = 200;
// Sets the range of the music draw, and so the names looked up: "battle1" to "battle6".
constexpr int64_t kMusicCount = 6;

// The scene's dungeon types the view sets up apart.
constexpr int64_t kStory = 1;
constexpr int64_t kCoin = 4;
constexpr int64_t kRace = 6;
constexpr int64_t kWorldBoss = 9;
constexpr int64_t kGuildBoss = 13;
constexpr int64_t kWeatherArena = 102;
constexpr int64_t kPeakArena = 103;
constexpr int64_t kOpening = 999;

// A design-table text of a number in the short form, for the log lines.
std::string num(double v) {
    return numberToText(v);
}

// A value that is no table counts as empty too, so callers need no type test of their own.
bool isEmptyRecord(const Value& v) {
    const Table* t = v.tablePtr();
    return !t || t->size() == 0;
}

// Searches depth first and tests a child before its descendants, so of several nodes with the same
// name the first in that order wins. The root itself is not tested, and the returned pointer is
// borrowed from the tree.
engine::Node* findByName(engine::Node& root, std::string_view name) {
    for (const Ref<engine::Node>& child : root.getChildren()) {
        if (child->getName() == name) return child.get();
        if (engine::Node* found = findByName(*child, name)) return found;
    }
    return nullptr;
}

using nodetool::setShown;

}  // namespace

// --- Life ------------------------------------------------------------------------------------

BattleView::BattleView() = default;

// The story runner holds a reference to this view as its host, so it goes first; the seam is
// detached before the model is cleaned. The global battle flag is cleared here only if leaveBattle
// has not done so, because after a close it may already belong to the next battle.
BattleView::~BattleView() {
    storyManager_.reset();
    if (seam_) seam_->detach();
    takeBattleDown();
    if (started_ && !closed_) game::IS_IN_BATTLE = false;
}

// Has to come before creation: initBattle hands the links to the model once, and links set later
// would not replace them there.
void BattleView::setSceneLinks(battle::SceneLinks links) {
    links_ = std::move(links);
    linksGiven_ = true;
}

void BattleView::onCreate(Args args) {
    // The battle view is never put aside and rebuilt: one start-up per view.
    if (started_) return;
    // After a refusal started_ stays false, so the handlers that test it do nothing while the view
    // waits to be replaced.
    if (!initBattle(argAt(args, 0))) leaveRefusedBattle();
}

bool BattleView::initBattle(const Value& battleData) {
    if (auto checked = battle::checkBattleData(battleData); !checked) {
        logf(LogLevel::Error, kTag, "battle refused: {}", checked.error().message);
        return false;
    }
    // Set before anything is built. If a later step throws, such as a layout with nodes missing,
    // the destructor still takes down what exists and clears the battle flag; the null tests in
    // takeBattleDown cover the managers not yet made.
    started_ = true;
    game::IS_IN_BATTLE = true;
    setVisible(false);
    resetStart();

    // Works on a copy, so the map information added below does not end up in the caller's record.
    data_ = battleData.deepCopy();
    sceneID_ = data_.get("sceneID");
    gateID_ = data_.get("gateID");
    const Value row = battle::config::instanceRow(sceneID_);
    if (row.isTable()) {
        sceneCfg_ = row.deepCopy();
    } else {
        logf(LogLevel::Warn, "", "[warning] instance has not sceneID:{}", sceneID_.describe());
        sceneCfg_ = makeTable();
    }
    const Value type = sceneCfg_.get("dungeonType");
    dungeonType_ = type.isNumber() ? type.toInt(0) : game::DUNGEON_TYPE_NAME["test"];
    // The highest round with monsters decides. A row with round3Monsters gives 3 even without
    // round2Monsters, one with only round2Monsters gives 2, and the empty table that stands in for
    // an unknown scene gives 1.
    roundLimit_ = !sceneCfg_.get("round3Monsters").isNil()   ? 3
                  : !sceneCfg_.get("round2Monsters").isNil() ? 2
                                                             : 1;

    // The order matters: the modules are built on a view that has its layers, initMap needs the
    // stage module, and the model must receive data_ after initMap has put the map information in.
    createLayers();
    createModules();
    initMap();
    initUIShow();
    effectManager_ = std::make_unique<EffectManager>();
    setBlackboard(kScreenSprites, makeTable());
    buildPreData();

    // links_ holds a plain pointer to the result link, so ownLink_ has to keep the object alive as
    // long as the model may use it.
    if (!linksGiven_) {
        ownLink_ = makeGameNetResultLink();
        links_ = {ownLink_.get(), {}};
    }
    seam_ = makeRef<ViewSeam>(*this);
    model_.init(data_, battle::ViewProxy(seam_), links_);
    // operateToModel drops operations while the model has no scene, so this cannot move above the
    // model's init.
    if (const Value opeArgs = data_.get("opeArgs"); opeArgs.isTable() && !isEmptyRecord(opeArgs)) {
        const Value list[] = {opeArgs};
        operateToModel(battle::BattleOperate["gateOpeArgs"], list);
    }
    // Other dungeon types, a row without a storyId and an id without a story table leave
    // storyManager_ empty, and the battle then runs without a story.
    if (dungeonType_ == kStory || dungeonType_ == kOpening) {
        const Value storyId = sceneCfg_.get("storyId");
        if (!storyId.isNil() &&
            tsv::data(std::string(StoryManager::kTablePrefix) + storyId.describe()).isTable())
            storyManager_ = std::make_unique<StoryManager>(*this, storyId);
    }
    pickMusic();
    setVisible(true);
    // Lets other parts of the game reach the battle by message. A first argument that is not text
    // is ignored.
    regMsg("MsgBattleEvent", [this](std::string_view, Args a) {
        const Value& op = argAt(a, 0);
        if (op.isString()) onBattleEvent(op.asString());
    });
    model_.initScene();
    if (editorEnabled()) devControls_ = std::make_unique<DevControls>(*this);
    if (gGameApp) {
        gGameApp->changeLowFPS(LowFps::No);
    } else {
        engine::Director::instance().setAnimationInterval(game::ANIMATION_INTERVAL);
    }
    return true;
}

// The director's pause and time scale are global and outlast a battle, so a value left by an
// earlier screen would otherwise slow down or freeze this one.
void BattleView::resetStart() {
    engine::Director& director = engine::Director::instance();
    director.resume();
    director.setTimeScale(1);
    isBattleEnd_ = false;
    hasEndInformation_ = false;
    resultData_ = Value();
    response_ = Value();
}

// A record the battle check refuses builds no battle; the player goes back to the city, as from
// any battle, once this frame is over.
void BattleView::leaveRefusedBattle() {
    const uieasy::Host& host = uieasy::host();
    engine::Node* timer = host.timerNode ? host.timerNode() : nullptr;
    if (!timer) return;
    performWithDelay(
        *timer,
        [self = weakSelf()] {
            const uieasy::Host& h = uieasy::host();
            // By the time the delayed call runs, the view may be gone or another root view may be
            // showing. Switching then would throw the player out of that other view, so the call
            // gives up.
            if (!self || !h.rootView || h.rootView() != self.get()) return;
            if (h.closeUIRoot) h.closeUIRoot();
            if (h.switchUI) h.switchUI(GameUI::kCityView);
        },
        0);
}

void BattleView::createLayers() {
    // The layers share the default z, so the order of these calls is their drawing order, from the
    // stage at the back to the UI in front. The same holds for the children of gameNode_ below.
    auto layer = [this](Ref<engine::Node>& field, const char* name) {
        field = engine::Node::create();
        field->setName(name);
        addChild(field);
    };
    layer(stageLongLayer_, "stageLongLayer");
    layer(stageMidLayer_, "stageMidLayer");
    layer(stageLayer_, "stageLayer");
    layer(gameNode_, "gameNode");
    layer(frontStageLayer_, "frontStageLayer");
    layer(uiLayer_, "uiLayer");
    for (auto [field, name] :
         {std::pair{&effectLayerLower_, "effectLayerLower"}, std::pair{&gameLayer_, "gameLayer"},
          std::pair{&effectLayerUpper_, "effectLayerUpper"},
          std::pair{&effectLayer_, "effectLayer"}, std::pair{&effectLayerNum_, "effectLayerNum"}}) {
        *field = engine::Node::create();
        (*field)->setName(name);
        gameNode_->addChild(*field);
    }
    if (!gGameUI) throw ClientError("BattleView: no view stack for the layout \"ui_battle\"");
    uiView_ = gGameUI->createSimpleView(kLayout, uiLayer_.get());
    uiView_->init();
    uiWidget_ = uiView_->getResourceNode();
    const engine::Size screen = gDisplay.newFrameSize;
    darkLayer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarkLayerAlpha),
                                            engine::Size(screen.width * 8, screen.height * 4));
    darkLayer_->setName("darkLayer");
    darkLayer_->setPosition(gDisplay.screenOriginRef);
    darkLayer_->setVisible(false);
    // At z -1 the dark layer lies under the other children of gameNode_ but over the stage layers
    // added before it, so it darkens the background without covering the units.
    gameNode_->addChild(darkLayer_, -1);
}

// Each module but the pools keeps a reference to this view and so must not outlive it; the view
// owns them all.
void BattleView::createModules() {
    pools_ = std::make_unique<NodePools>();
    stage_ = std::make_unique<Stage>(*this);
    objmanager_ = std::make_unique<ObjectManager>(*this);
    flyobjmanager_ = std::make_unique<FlyObjectManager>(*this);
    mainarea_ = std::make_unique<MainArea>(*this);
    skillinfo_ = std::make_unique<SkillInfo>(*this);
    settings_ = std::make_unique<Settings>(*this);
}

// The stage builds the map and reports its width; the geometry is the one every headless driver
// adds (battle/map_info.h), on the design width.
void BattleView::initMap() {
    const Value mapRes = sceneCfg_.get("mapRes");
    stage_->onAddGroundByCfg(mapRes.isString() ? mapRes.asString() : kDefaultMap);
    // The geometry goes into data_ because the model reads it from there at init. If the width is
    // missing, the stage's own width is used, and a missing total width counts as a single map
    // width.
    data_ = battle::withMapInfo(data_);
    const Value info = data_.get("mapInfo");
    mapWidth_ = info.getNumber("mapWidth", stage_->mapWidth());
    totalMapWidth_ = info.getNumber("totalMapWidth", mapWidth_);
    move2NextRunDis_ = info.getNumber("move2NextRunDis", 0);
    logf(LogLevel::Info, kTag,
         " map info: roundLimit={}, width={}, totalWidth={}, move2NextRunDis={}", roundLimit_,
         num(mapWidth_), num(totalMapWidth_), num(move2NextRunDis_));
}

// Changes the map during a battle. The stage is emptied before the new ground is added, and the
// model is told the new width and run distance, since it got the old ones at init. data_ keeps the
// first map's information, so after this call the width fields are the current ones.
void BattleView::resetMap(const Value& mapName) {
    const std::string name =
        mapName.isString() ? std::string(mapName.asString()) : std::string(kDefaultMap);
    stage_->resetStage();
    stage_->onAddGroundByCfg(name);
    const Value info = battle::mapInfo(makeMap({{"mapRes", Value(name)}}), roundLimit_);
    mapWidth_ = info.getNumber("mapWidth");
    totalMapWidth_ = info.getNumber("totalMapWidth");
    move2NextRunDis_ = info.getNumber("move2NextRunDis");
    logf(LogLevel::Info, kTag, " reset map info: mapWidth={}, totalWidth={}, move2NextRunDis={}",
         num(mapWidth_), num(totalMapWidth_), num(move2NextRunDis_));
    const Value list[] = {Value(mapWidth_), Value(move2NextRunDis_)};
    operateToModel(battle::BattleOperate["resetMapRes"], list);
}

// A dotted path such as "panel_time.lab_time" is followed child by child, while a plain name such
// as "btn_back" is searched at any depth. Gives null while there is no layout.
engine::Node* BattleView::uiNode(std::string_view path) const {
    if (!uiWidget_) return nullptr;
    if (path.find('.') != std::string_view::npos) return uiWidget_->getChildByPath(path);
    return findByName(*uiWidget_, path);
}

void BattleView::initUIShow() {
    // Every node but btn_story is required.
    std::vector<std::string> missing;
    // Collects the missing names instead of stopping at the first, so one error lists them all,
    // for example "lacks btn_back, weather". The pointers may be null until the check below has
    // passed, so nothing may use them before it.
    auto need = [&](std::string_view path) {
        engine::Node* n = uiNode(path);
        if (!n) missing.emplace_back(path);
        return n;
    };
    engine::Node* btnBack = need("btn_back");
    engine::Node* panelRound = need("panel_round");
    engine::Node* panelTime = need("panel_time");
    engine::Node* panelAward = need("panel_award");
    engine::Node* panelDmg = need("panel_dmg");
    engine::Node* labTime = need("panel_time.lab_time");
    engine::Node* timeBg = need("panel_time.img_time_bg");
    engine::Node* labRound = need("panel_round.lab_round");
    engine::Node* monizhan = need("panel_dmg.img_monizhan");
    engine::Node* replay = need("node_replay");
    engine::Node* leftName = need("node_replay.left_name");
    engine::Node* rightName = need("node_replay.right_name");
    engine::Node* bossHp = need("node_boss_hp");
    engine::Node* weather = need("weather");
    engine::Node* guildBossHp = need("node_guild_boss_hp");
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing)
            list += (list.empty() ? "" : ", ") + m;
        throw ClientError("BattleView: the layout \"ui_battle\" lacks " + list);
    }

    const bool isReplay = data_.get("isBattleReplay").truthy();
    // A live battle of this type hides the back button, while its replay keeps it. The click
    // handler holds a plain pointer to the view, which relies on the button living in the view's
    // own tree.
    if (dungeonType_ == kPeakArena && !isReplay) {
        btnBack->setVisible(false);
    } else if (auto* button = dynamic_cast<engine::Widget*>(btnBack)) {
        widgetex::onClick(*button, [this](const widgetex::ClickPayload&) { onBackClick(); });
    }
    setShown(uiNode("btn_story"), false);
    panelRound->setVisible(false);
    if (dungeonType_ == kRace) {
        panelTime->setVisible(false);
        panelAward->setVisible(false);
    }
    // These types show damage in place of awards, with the time panel placed beside it: a damage
    // panel at x 100 puts the time panel at 150. The left anchor makes a longer time text grow to
    // the right, away from the damage panel.
    if (dungeonType_ == kCoin || dungeonType_ == kWorldBoss || dungeonType_ == kGuildBoss) {
        panelAward->setVisible(false);
        panelDmg->setVisible(true);
        panelTime->setPositionX(panelDmg->getPositionX() + kTimePanelGap);
        labTime->setAnchorPoint({0, 0.5});
        labTime->setPositionX(kTimeLabelX);
        timeBg->setAnchorPoint({0, 0.5});
        timeBg->setScaleX(kTimeBgScaleX);
        timeBg->setPosition(kTimeBgPos);
        timeBg->setVisible(true);
    } else {
        timeBg->setVisible(false);
        panelDmg->setVisible(false);
    }
    bossHp->setVisible(false);
    weather->setVisible(false);
    guildBossHp->setVisible(false);
    replay->setVisible(isReplay);
    if (isReplay) {
        // A side without a player name gives an empty text, which replaces whatever the layout
        // holds.
        auto name = [this](const char* side) {
            const Value n = data_.getPath({side, "player", "name"});
            return n.isString() ? std::string(n.asString()) : std::string();
        };
        if (auto* t = dynamic_cast<engine::Text*>(leftName)) t->setString(name("roleData"));
        if (auto* t = dynamic_cast<engine::Text*>(rightName)) t->setString(name("roleData2"));
    }
    for (engine::Node* label : {labTime, labRound})
        labelEffect::outline(*label, engine::Color4B(0, 0, 0, 255), kOutlineSize);
    monizhan->setVisible(dungeonType_ == kGuildBoss && data_.get("isTest").truthy());
    if (app::CHANNEL == "ulv" || app::CHANNEL == "ulvhw")
        labRound->setPositionX(labRound->getPositionX() + kRoundLabelShift);
}

// Takes the first source there is: preData given with the battle, then the preData in
// serverFmtData (an empty table if it has none), and last a snapshot from the player's own models.
// In each case a missing rank is filled from pvpInfo and the start time is set anew.
void BattleView::buildPreData() {
    if (const Value given = data_.get("preData"); given.isTable()) {
        preData_ = given.deepCopy();
    } else if (const Value server = data_.get("serverFmtData"); server.isTable()) {
        const Value pre = server.get("preData");
        preData_ = pre.isTable() ? pre.deepCopy() : makeTable();
    } else {
        preData_ = makeTable();
        Value cards = makeTable();
        const bool haveModel = gGameModel && !gGameModel->isCleaned();
        const Value wave = data_.getPath({"roleData", "cards", 1});
        // Walks positions 1 to 9 of the first wave. Without a game model the loop does not run and
        // the card table stays empty. Positions without a cardId and cards the model does not know
        // are skipped; entries are keyed by cardId, not by position.
        for (int64_t id = 1; haveModel && id <= 9; ++id) {
            const Value unit = wave.get(id);
            const Value cardId = unit.get("cardId");
            if (cardId.isNil()) continue;
            if (Ref<Card> card = gGameModel->cards().getCard(cardId))
                cards.set(cardId, card->getBattleData());
        }
        preData_.set("cards", cards);
        if (haveModel) {
            preData_.set("level", gGameModel->player().get("level"));
            preData_.set("exp", gGameModel->player().get("exp"));
        }
    }
    if (preData_.get("rank").isNil()) preData_.set("rank", data_.getPath({"pvpInfo", "rank"}));
    // A monotonic reading is good for measuring elapsed time against a later reading of the same
    // clock, not for showing a date.
    preData_.set("startTime", clocks::monotonicSeconds());
}

// A draw of 3 looks up "battle3". If the table has no such name, the music already playing is left
// alone.
void BattleView::pickMusic() {
    musicIdx_ = generalRandom().nextInt(1, kMusicCount);
    const std::string name = "battle" + std::to_string(musicIdx_);
    if (auto music = ui::MUSIC_BATTLE_NAME.find(name)) uieasy::playMusic(*music);
}

// --- The per-frame drive and the pause -------------------------------------------------------

void BattleView::onViewUpdate(double dt) {
    // These counters run on even before the battle starts and after it ends, since they stand
    // above the test.
    tick_ += dt;
    ++frames_;
    if (!started_ || isBattleEnd_) return;
    // Code called during this frame may close the view and drop its last outside reference; this
    // one keeps the members valid until the function returns.
    Ref<engine::Node> keep(this);
    // The story counts in seconds, while the model, the fly objects and the effects take
    // milliseconds: a dt of 0.02 becomes 20.
    const double ms = dt * 1000;
    // Applied before the story and the model, so a pause asked for in the middle of the model's
    // update lets that update finish and takes hold on the next frame.
    applyPause();
    if (storyManager_) storyManager_->onUpdate(dt);
    if (!modelPause_) {
        inModelUpdate_ = true;
        model_.update(ms);
        inModelUpdate_ = false;
        // Set by takeBattleDown when it was called from within the update just finished. Cleaning
        // at that point would have destroyed the scene under the code still running in it.
        if (modelCleanWaiting_) {
            modelCleanWaiting_ = false;
            model_.onClean();
        }
    }
    const battle::Scene* scene = model_.getScene();
    // Fetched after the update, which may have ended the battle. A take-down also sets viewPause_,
    // so the emptied managers below are not updated again.
    if (!scene || !scene->initDone || viewPause_) return;
    flyobjmanager_->onUpdate(ms);
    effectManager_->update(ms, scene->isWorldTimeStopped);
}

// Only notes the request; applyPause carries it out at the start of the next frame. Requests
// before the start or after the take-down are dropped.
void BattleView::battlePause() {
    if (started_ && !takenDown_) pauseWaiting_ = true;
}

void BattleView::applyPause() {
    if (!pauseWaiting_) return;
    pauseWaiting_ = false;
    modelPause_ = true;
    viewPause_ = true;
    objmanager_->allObjsPause(true);
    flyobjmanager_->allFlyObjsPause(true);
    pauseScreenSprites(true);
}

// Takes effect at once, unlike the pause, and also cancels a pause still waiting. Pauses are not
// counted, so a single resume ends them all, whoever asked for them.
void BattleView::battleResume() {
    pauseWaiting_ = false;
    if (!started_ || takenDown_) return;
    modelPause_ = false;
    viewPause_ = false;
    objmanager_->allObjsPause(false);
    flyobjmanager_->allFlyObjsPause(false);
    pauseScreenSprites(false);
}

// Returns counted references, so a node cannot vanish while a caller walks the list. Entries that
// are no longer running nodes are taken off the blackboard on the way.
std::vector<Ref<engine::Node>> BattleView::screenSprites() {
    std::vector<Ref<engine::Node>> nodes;
    const Value map = blackboard_.get(kScreenSprites);
    const Table* table = map.tablePtr();
    if (!table) return nodes;
    // The keys are gathered first because the table must not change while forEach walks it. map
    // shares its table with the blackboard, so the removal below reaches the real one.
    std::vector<Value> gone;
    table->forEach([&](const Value& key, const Value& value) {
        auto* node = dynamic_cast<engine::Node*>(value.objectPtr());
        if (node && node->isRunning()) {
            nodes.emplace_back(node);
        } else {
            gone.push_back(key);
        }
    });
    for (const Value& key : gone)
        map.set(key, Value());
    return nodes;
}

void BattleView::pauseScreenSprites(bool pause) {
    for (const Ref<engine::Node>& node : screenSprites()) {
        if (pause) {
            node->pause();
        } else {
            node->resume();
        }
    }
}

void BattleView::tintScreenSprites(engine::Color3B colour) {
    for (const Ref<engine::Node>& node : screenSprites()) {
        node->setColor(colour);
        // The extra light of a sprite may be one node or a table of nodes, and both forms get the
        // colour themselves.
        const Value light = node->getUserField(kSpecialLightObj);
        if (auto* one = dynamic_cast<engine::Node*>(light.objectPtr())) one->setColor(colour);
        if (const Table* list = light.tablePtr())
            list->forEach([&](const Value&, const Value& v) {
                if (auto* child = dynamic_cast<engine::Node*>(v.objectPtr()))
                    child->setColor(colour);
            });
    }
}

// The view's half of a world stop: it darkens the stage and freezes and greys the screen sprites.
// The pause flags stay untouched, so the model keeps running and can end the stop itself.
void BattleView::onWorldTimePause() {
    if (!started_ || takenDown_) return;
    darkLayer_->setVisible(true);
    pauseScreenSprites(true);
    tintScreenSprites(kWorldStopGrey);
}

void BattleView::onWorldTimeResume() {
    if (!started_ || takenDown_) return;
    darkLayer_->setVisible(false);
    // Effects started during the stop had leave to run through it; taking that back makes them
    // obey the next stop.
    effectManager_->clearWorldPauseFlags();
    pauseScreenSprites(false);
    // White is the neutral tint, so it undoes the grey. It is set on every screen sprite, whatever
    // colour the sprite had before the stop.
    tintScreenSprites(engine::Color3B(255, 255, 255));
}

// --- The end ---------------------------------------------------------------------------------

void BattleView::takeBattleDown() {
    if (takenDown_ || !started_) return;
    // Set before any cleaning, so calls that come back from the model or the managers meanwhile
    // find the battle already down and create no new sprites.
    takenDown_ = true;
    isBattleEnd_ = true;
    viewPause_ = true;
    pauseWaiting_ = false;
    // Asked from inside the model's update (a notification), the scene goes once that returns.
    if (inModelUpdate_) {
        modelCleanWaiting_ = true;
    } else if (model_.getScene()) {
        model_.onClean();
    }
    if (flyobjmanager_) flyobjmanager_->onBattleEndCleanPool();
    if (objmanager_) objmanager_->onBattleEndCleanPool();
    if (effectManager_) effectManager_->clear();
}

// The clean-up is spread over several frames to avoid one long stall. It uses members after every
// yield, so the view has to stay alive until the task has finished. A second call returns at once.
engine::Task BattleView::onCleanResAsync() {
    if (cleanDone_) co_return;
    cleanDone_ = true;
    takeBattleDown();
    if (pools_) {
        engine::Task pools = pools_->cleanAsync();
        // Drives the inner task by hand and passes on each of its yields, so the pools are cleaned
        // one step per frame.
        while (pools.resume() == engine::TaskStep::Yielded)
            co_await engine::yieldFrame();
    }
    // The UI layer is not in this list and stays on the screen. The sprite and sound caches are
    // cleaned only after these layers and the blackboard have let go of their nodes.
    for (engine::Node* layer : {stageLongLayer_.get(), stageMidLayer_.get(), stageLayer_.get(),
                                frontStageLayer_.get(), gameNode_.get()})
        if (layer) removeChild(layer);
    blackboard_ = makeTable();
    co_await engine::yieldFrame();
    gCache.cleanBattleSprite();
    co_await engine::yieldFrame();
    gCache.cleanBattleSoundEffect();
    co_await engine::yieldFrame();
}

// Called from both the close and the node clean-up, so closed_ makes the second call do nothing.
// The story goes first, as it acts on the battle that is about to be taken down.
void BattleView::leaveBattle() {
    if (!started_ || closed_) return;
    closed_ = true;
    storyManager_.reset();
    takeBattleDown();
    // An append panel keeps the view among its arguments: it goes first, and so does the boss
    // introduction, which keeps it too (the battle may end with it still open).
    for (const AppendPanel& panel : appendPanels_)
        if (ViewBase* view = panel.view.get()) view->removeFromParent();
    appendPanels_.clear();
    if (uiLayer_) uiLayer_->removeChildByName(BossInfoPanel::kViewName);
    game::IS_IN_BATTLE = false;
    // Gives the next screen normal speed, whatever speed or pause the battle ended with.
    engine::Director& director = engine::Director::instance();
    director.setTimeScale(1);
    director.resume();
}

void BattleView::onClose() {
    Ref<engine::Node> keep(this);
    // Posted before leaveBattle sets closed_, so a view that is closed again does not post it a
    // second time.
    if (started_ && !closed_ && checkNeedGuideMsg())
        postMsg("MsgGuideEvent", Value(), "battleOver");
    leaveBattle();
    ViewBase::onClose();
}

void BattleView::onViewCleanup() {
    // Leaving the scene without onClose (the view stack cleaned for a reload) ends the battle too.
    leaveBattle();
}

// --- The seam --------------------------------------------------------------------------------

struct BattleView::OwnNotification {
    std::string_view name;
    Value (BattleView::*fn)(Args);
};

// Gives null for an unknown name. The entries are static, so the returned pointer stays valid. The
// two world time names lead to small wrappers, because the methods of those names take no
// arguments and return nothing, which does not fit the handler type.
const BattleView::OwnNotification* BattleView::findOwnNotification(std::string_view method) {
    static constexpr OwnNotification kOwn[] = {
        {"addAppendPanels", &BattleView::addAppendPanels},
        {"showBattleTime", &BattleView::showBattleTime},
        {"toNextMapArea", &BattleView::toNextMapArea},
        {"onCheckMeetBoss", &BattleView::onCheckMeetBoss},
        {"onCheckJuqing", &BattleView::onCheckJuqing},
        {"onNewGuideCheck", &BattleView::onNewGuideCheck},
        {"showWeatherAni", &BattleView::showWeatherAni},
        {"onViewEffect", &BattleView::onViewEffect},
        {"bulletTimeShow", &BattleView::bulletTimeShow},
        {"plaEndMusic", &BattleView::plaEndMusic},
        {"showEndView", &BattleView::showEndView},
        {"showEndViewError", &BattleView::showEndViewError},
        {"setRoleInfoShow", &BattleView::setRoleInfoShow},
        {"onWorldTimePause", &BattleView::worldTimePause},
        {"onWorldTimeResume", &BattleView::worldTimeResume},
    };
    for (const OwnNotification& n : kOwn)
        if (n.name == method) return &n;
    return nullptr;
}

bool BattleView::hasOwnNotification(std::string_view method) {
    return findOwnNotification(method) != nullptr;
}

// The fixed names are tested first, so an append panel with one of them could not be reached.
// Otherwise the first panel of that name decides, and it gives null if its view is not a
// BattleModule.
BattleModule* BattleView::module(std::string_view name) const {
    if (name == "stage") return stage_.get();
    if (name == "objmanager") return objmanager_.get();
    if (name == "flyobjmanager") return flyobjmanager_.get();
    if (name == "mainarea") return mainarea_.get();
    if (name == "skillinfo") return skillinfo_.get();
    if (name == "settings") return settings_.get();
    for (const AppendPanel& panel : appendPanels_)
        if (panel.name == name) return dynamic_cast<BattleModule*>(panel.view.get());
    return nullptr;
}

Value BattleView::onProxyNotify(std::string_view module, std::string_view method, Args args) {
    // The view may lose its last reference inside a handler.
    if (!started_) return Value();
    Ref<engine::Node> keep(this);
    // An empty module name addresses the view itself. An unknown method, an unknown module and a
    // module that does not handle the method all give nil, so the model need not know which panels
    // exist.
    if (module.empty()) {
        const OwnNotification* own = findOwnNotification(method);
        return own ? (this->*(own->fn))(args) : Value();
    }
    BattleModule* target = this->module(module);
    if (!target) return Value();
    return target->notify(method, args).value_or(Value());
}

Ref<battle::BattleSprite> BattleView::onViewAddObj(const battle::ViewKey& key,
                                                   const battle::ObjectModel& unit) {
    // After the take-down the pools are emptied, so no sprite may be added; the caller gets null.
    if (!started_ || takenDown_) return nullptr;
    return objmanager_->onViewAddObj(key, unit).seam();
}

Ref<battle::BattleSprite> BattleView::onViewAddFlyObj(const battle::ViewKey& key,
                                                      const battle::FlyObj& fly,
                                                      const battle::ViewKey& casterKey,
                                                      const battle::ViewKey& targetKey) {
    if (!started_ || takenDown_) return nullptr;
    FlySprite* sprite = flyobjmanager_->onViewAddFlyObj(key, fly, casterKey, targetKey);
    return sprite ? sprite->seam() : nullptr;
}

void BattleView::onBattleEvent(std::string_view operation) {
    if (operation == "battlePause") {
        battlePause();
    } else if (operation == "battleResume") {
        battleResume();
    } else if (operation == "addSelfMP") {
        // The names handled here directly win over the table. Handlers found in the table get an
        // empty argument list, so they must work on their defaults: toNextMapArea, for example,
        // then takes 1 second and a distance of 0.
        addSelfMP();
    } else if (const OwnNotification* own = findOwnNotification(operation)) {
        (this->*(own->fn))({});
    }
}

// --- Operations ------------------------------------------------------------------------------

void BattleView::operateToModel(int64_t code, Args args) {
    if (model_.getScene()) model_.operateToModel(code, args);
}

const battle::Scene* BattleView::getSceneModel() const {
    return model_.getScene();
}

std::optional<int64_t> BattleView::getBattleState() const {
    const battle::Scene* scene = model_.getScene();
    return scene ? scene->state : std::nullopt;
}

bool BattleView::checkGateAddRolesDone() const {
    const battle::Scene* scene = model_.getScene();
    return scene && scene->gate && scene->gate->state == "addRolesDone";
}

// Goes from the id to the sprite and on to its model, and gives nothing when either is missing.
// The result is a copy of the values at this moment and does not follow the unit.
std::optional<StoryUnit> BattleView::storyUnit(int64_t id) const {
    const BattleSprite* sprite = objmanager_ ? objmanager_->getSceneObjById(id) : nullptr;
    const battle::ObjectModel* unit = sprite ? sprite->model() : nullptr;
    if (!unit) return std::nullopt;
    return StoryUnit{unit->hp(), unit->hpNow(), unit->mp(), unit->mpNow(), unit->canSkill()};
}

void BattleView::addSelfMP() {
    const Value list[] = {Value(1), Value(false)};
    operateToModel(battle::BattleOperate["addMp"], list);
}

Value BattleView::setGuideBattleCardInView(const Value& cardIdOrIndex) {
    const Value list[] = {cardIdOrIndex};
    return skillinfo_ ? skillinfo_->notify("getNodeRect", list).value_or(Value()) : Value();
}

void BattleView::setBlackboard(std::string_view key, Value value) {
    blackboard_.set(Value(key), std::move(value));
}

// Merges into the table already held: {a: 1} with {b: 2} becomes {a: 1, b: 2}, and an equal key
// takes the new value. If either side is not a table, the new value replaces the old one whole.
void BattleView::addToBlackboard(std::string_view key, const Value& entries) {
    const Value held = blackboard_.get(Value(key));
    if (!held.isTable() || !entries.isTable()) {
        blackboard_.set(Value(key), entries);
        return;
    }
    entries.asTable().forEach([&](const Value& k, const Value& v) { held.set(k, v); });
}

// Without an entry the whole key is cleared, and so is a key that holds no table, whatever entry
// is named. Otherwise a single entry is set to nil and the rest stay.
void BattleView::delBlackboard(std::string_view key, const Value& entry) {
    const Value held = blackboard_.get(Value(key));
    if (entry.isNil() || !held.isTable()) {
        blackboard_.set(Value(key), Value());
        return;
    }
    held.set(entry, Value());
}

Value BattleView::getBlackboard(std::string_view key) const {
    return blackboard_.get(Value(key));
}

void BattleView::onEventEffect(std::string_view kind, engine::Node* caster, engine::Node* target,
                               const Value& args) {
    if (!effectManager_) return;
    Ref<EventEffect> effect = newEventEffect(kind, *this, caster, target, args);
    const battle::Scene* scene = model_.getScene();
    // An effect started during a world stop has to play in it; without the flag it would be held
    // like those the stop caught.
    if (scene && scene->isWorldTimeStopped) effect->canUpdateOnWorldTimePause = true;
    effectManager_->addAndPlay(kind, std::move(effect));
}

// --- View-level notifications ----------------------------------------------------------------

Value BattleView::addAppendPanels(Args args) {
    const Table* panels = argAt(args, 0).tablePtr();
    if (!panels) return Value();
    // The names are copied out first, so the views are created after the walk and their code
    // cannot disturb the table being read. Names whose value is not truthy are left out.
    std::vector<std::string> names;
    panels->forEach([&](const Value& name, const Value& on) {
        if (name.isString() && on.truthy()) names.emplace_back(name.asString());
    });
    for (const std::string& name : names) {
        const std::string viewName = std::string(kAppendPanelPrefix) + name;
        // A panel without a registered view is logged and skipped, and the others are still made.
        // A panel "x" is looked up as "battle.append_panels.x" but kept as "x", the name module()
        // searches for.
        if (!mvc::findView(viewName) || !gGameUI) {
            logf(LogLevel::Info, kTag, "append panel {}: no such view", viewName);
            continue;
        }
        Ref<ViewBase> panel = gGameUI->createView(viewName, uiLayer_.get());
        panel->init({Value::object(Ref<RefCounted>(this))});
        panel->setLocalZOrder(kAppendPanelZ);
        appendPanels_.push_back({name, panel});
    }
    return Value();
}

Value BattleView::showBattleTime(Args args) {
    const Value list[] = {argAt(args, 0)};
    // The race type hides the normal time panel, so its time goes to an append panel instead.
    // While that panel does not exist, the time is dropped.
    BattleModule* shown = dungeonType_ == kRace ? module("yjdx_panel") : mainarea_.get();
    if (shown) shown->notify("setBattleTime", list);
    return Value();
}

Value BattleView::toNextMapArea(Args args) {
    const double seconds = argAt(args, 0).toNumber(1);
    const double distance = argAt(args, 1).toNumber(0);
    // The distance changes sign because the ground slides back as the battle moves forward: 500
    // moves the stage by -500.
    stage_->onStageMove2NextArea(
        seconds, -distance, 0, argAt(args, 2).truthy() ? StageEase::SineOut : StageEase::Linear,
        argAt(args, 3).truthy() ? StageMove::Instant : StageMove::Animated);
    return Value();
}

Value BattleView::onCheckMeetBoss(Args args) {
    if (dungeonType_ != kStory || argAt(args, 0).toInt(0) != 3) return Value();
    // A level for which levelStars gives a result gets no introduction, and neither does a scene
    // without a new card.
    if (uieasy::levelStars(Value(kStory), sceneCfg_.get("chapter"), sceneCfg_.get("idx")))
        return Value();
    const std::optional<int64_t> card = bossinfo::newCardOf(Value(sceneID_));
    if (!card || !gGameUI) return Value();
    // Nothing in this method lifts the pause; the battle stands still until battleResume is
    // called.
    battlePause();
    Ref<ViewBase> panel = gGameUI->createView(BossInfoPanel::kViewName, uiLayer_.get());
    panel->init({Value::object(Ref<RefCounted>(this)), Value(*card)});
    panel->setLocalZOrder(kBossInfoZ);
    return Value();
}

Value BattleView::onCheckJuqing(Args args) {
    if (dungeonType_ != kStory) return Value();
    Value trigger = argAt(args, 0);
    if (trigger.isNil()) trigger = Value(ui::STORY_TRIGGER_TYPE["battleBegin"]);
    const Value talkId = uieasy::checkJuqing(trigger, sceneCfg_.get("chapter"),
                                             sceneCfg_.get("idx"), argAt(args, 1));
    const bool paused = !talkId.isNil();
    if (paused) battlePause();
    // Called even when no talk was found. The callback resumes only a pause made here, so it does
    // not lift someone else's, and its weak reference lets the view go while the talk is still
    // open.
    uieasy::startJuqing(talkId, [self = weakSelf(), paused] {
        auto* view = dynamic_cast<BattleView*>(self.get());
        if (view && paused) view->battleResume();
    });
    return Value();
}

Value BattleView::onNewGuideCheck(Args) {
    if (dungeonType_ == kStory)
        uieasy::checkAutoGuide(ui::NEWBIE_GUIDE_CHECK_POINT_TYPE["battle"],
                               makeMap({{"instanceId", sceneID_}}), uieasy::AllGuides::Yes);
    return Value();
}

Value BattleView::showWeatherAni(Args args) {
    if (dungeonType_ != kWeatherArena && dungeonType_ != kWorldBoss) return Value();
    const std::string path = formatText(ui::SPINE_INSTANCE_PATH, kWeatherFolder,
                                        ui::weatherAniName(argAt(args, 0).toInt(0)));
    Ref<engine::Node> figure = spritetool::create(path);
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(figure.get());
    // Without "stand" nothing would end the overlay.
    if (!skeleton || !skeleton->hasAnimation("stand")) return Value();
    Ref<engine::LayerColor> shade = engine::LayerColor::create(
        engine::Color4B(0, 0, 0, kWeatherShadeAlpha), gDisplay.newFrameSize);
    shade->setName("weatherShade");
    shade->setPosition(gDisplay.screenOriginRef);
    addChild(shade, kWeatherShadeZ);
    figure->setName("weatherAni");
    figure->setPosition(gDisplay.designCx, gDisplay.designCy + kWeatherRise);
    addChild(figure, kWeatherZ);
    // When the single run ends, the figure is removed by the option and the shade by the callback.
    // The shade is held weakly, as it may have gone with the view by then.
    spinetool::playActions(*skeleton, {"stand"}, spinetool::Loop::No,
                           spinetool::RemoveWhenDone::Yes,
                           [shade = WeakRef<engine::Node>(shade)](engine::SkeletonAnimation&,
                                                                  engine::TrackEntry&, int) {
                               if (engine::Node* s = shade.get()) s->removeFromParent();
                           });
    return Value();
}

Value BattleView::onViewEffect(Args args) {
    // Gives null for a unit without a key or without a sprite, and the effects below are then
    // started with a null caster or target.
    auto spriteOf = [this](const Value& unit) -> engine::Node* {
        const std::optional<std::string> key = BattleSprite::unitKey(unit);
        return key ? objmanager_->getSceneObj(*key) : nullptr;
    };
    engine::Node* caster = spriteOf(argAt(args, 1));
    std::vector<engine::Node*> targets;
    // Null sprites are kept in the list, since targetIndex counts positions in it; dropping one
    // would shift the effects after it to the wrong unit.
    if (const Table* list = argAt(args, 2).tablePtr())
        list->forEachIndex([&](int64_t, const Value& unit) { targets.push_back(spriteOf(unit)); });
    for (const ViewEffectCall& call : viewEffectCalls(argAt(args, 0), targets.size())) {
        engine::Node* target = nullptr;
        switch (call.target) {
            case EffectTarget::View:
                target = this;
                break;
            case EffectTarget::Caster:
                target = caster;
                break;
            case EffectTarget::Target:
                target = targets[call.targetIndex];
                break;
            case EffectTarget::None:
                break;
        }
        onEventEffect(call.kind, caster, target, call.args);
    }
    return Value();
}

Value BattleView::setRoleInfoShow(Args args) {
    // Outside the editor the request is ignored. The switch is static, so it applies to the
    // sprites as a class, not to one unit.
    if (editorEnabled()) BattleSprite::setRoleInfoShow(argAt(args, 0).truthy());
    return Value();
}

Value BattleView::worldTimePause(Args) {
    onWorldTimePause();
    return Value();
}

Value BattleView::worldTimeResume(Args) {
    onWorldTimeResume();
    return Value();
}

}  // namespace battleview
