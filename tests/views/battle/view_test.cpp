/*
 * Runs battle views frame by frame on the test director and checks the node tree, the log, the
 * recorded audio calls and the battle model behind the view. The usual path is a record from
 * onStage or record, changed as the case needs, then open, which sets up view and model, then
 * stepped frames, then the checks. Changes to the record, build settings and log capture come
 * before open, because the model has already read its data when open returns. The director, the
 * audio call list and the build settings outlive a single view, so tests that depend on them clear
 * or restore them. Two tests replay a seeded record and compare its outcome with what
 * battleSimLine gives for the same fixture and seed.
 */
#include "views/battle/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/uieasy_link.h"
#include "base/json.h"
#include "battle/gate/gate.h"
#include "battle/skill/fly_obj.h"
#include "battle/view_contract.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/skeleton_animation.h"
#include "engine/touch_injection.h"
#include "engine/ui/image_view.h"
#include "log_capture.h"
#include "settings/build_settings.h"
#include "utils/message.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/battle_view_fixture.h"
#include "views/battle/event_effect/effect_manager.h"
#include "views/battle/event_effect/view_effect.h"
#include "views/battle/module/battle_module.h"
#include "views/battle/module/object_manager.h"
#include "views/battle/module/stage.h"
#include "views/battle/node_pools.h"

namespace {

using battleview::BattleView;

// An append panel that records what reaches it.
class RecordingPanel final : public ViewBase, public battleview::BattleModule {
public:
    // Keeps the first creation argument, or nil when there is none, so a test can check that the
    // panel was handed the view itself.
    void onCreate(Args args) override { createdWith = args.empty() ? Value() : args[0]; }
    // Answers true for whatever name arrives. An unknown notification gives nil, so a true coming
    // back through onProxyNotify shows that the call reached this panel.
    std::optional<Value> notify(std::string_view method, Args) override {
        calls.emplace_back(method);
        return Value(true);
    }
    Value createdWith;
    std::vector<std::string> calls;
};
// Registered during static initialization, before a test runs. The last part of the name,
// test_panel, is the key that the addAppendPanels notification uses to ask for it.
const mvc::ViewRegistration<RecordingPanel> kPanel{"battle.append_panels.test_panel"};

// Names come in child order, so comparing the whole vector catches a missing, extra or misplaced
// child in one check.
std::vector<std::string> childNames(const engine::Node& node) {
    std::vector<std::string> names;
    for (const Ref<engine::Node>& c : node.getChildren())
        names.push_back(c->getName());
    return names;
}

using BattleViewTest = test::BattleViewFixture;

// Info lines for the life of the object.
class InfoLog {
public:
    // The object has to stand before open(), because the map info lines the tests look for are
    // written while the battle is set up. The destructor puts the earlier level back even when an
    // ASSERT leaves the test early.
    InfoLog() : level_(debugLevel()) { setDebugLevel(1); }
    ~InfoLog() { setDebugLevel(level_); }

private:
    int level_;
};

// Child order is compared as well as presence, since siblings of equal z-order are drawn in the
// order they stand. The in-battle flag is read on both sides of onClose: set by open, cleared by
// the close.
TEST_F(BattleViewTest, TheLayersSublayersModulesAndLayoutStandInTheirOrder) {
    BattleView& view = open(onStage(10086));
    EXPECT_TRUE(game::IS_IN_BATTLE);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(childNames(view),
              (std::vector<std::string>{"stageLongLayer", "stageMidLayer", "stageLayer", "gameNode",
                                        "frontStageLayer", "uiLayer"}));
    EXPECT_EQ(childNames(view.gameNode()),
              (std::vector<std::string>{"darkLayer", "effectLayerLower", "gameLayer",
                                        "effectLayerUpper", "effectLayer", "effectLayerNum"}));
    const engine::LayerColor& dark = view.darkLayer();
    EXPECT_EQ(dark.getLocalZOrder(), -1);
    EXPECT_EQ(dark.getOpacity(), 180);
    EXPECT_EQ(dark.getColor(), engine::Color3B(0, 0, 0));
    // The shade is far larger than one design screen, 15360 by 4320 against 1920 by 1080.
    EXPECT_EQ(dark.getContentSize(), engine::Size(8 * 1920, 4 * 1080));
    EXPECT_FALSE(dark.isVisible());
    for (const char* name :
         {"stage", "objmanager", "flyobjmanager", "mainarea", "skillinfo", "settings"})
        EXPECT_NE(view.module(name), nullptr) << name;
    ASSERT_EQ(view.uiLayer().getChildrenCount(), 1u);
    // The layout is a view of its own inside uiLayer. uiWidget() must be the resource node of that
    // view, not the view.
    auto* layout = dynamic_cast<ViewBase*>(view.uiLayer().getChildren()[0].get());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getName(), "ui_battle");
    EXPECT_EQ(view.uiWidget(), layout->getResourceNode());
    // Geometry on the design width, the same as every headless driver's.
    EXPECT_EQ(view.data().getPath({"mapInfo", "totalMapWidth"}), Value(1920));
    EXPECT_EQ(view.getSceneModel()->initDone, true);
    EXPECT_EQ(engine::Director::instance().getTimeScale(), 1);

    view.onClose();
    EXPECT_FALSE(game::IS_IN_BATTLE);
}

TEST_F(BattleViewTest, OpeArgsReachTheBattleModeBeforeItStartsAndOnlyWhenTheyHoldSomething) {
    // The mode's own limit, then the limits of each case.
    double ownLimit = 0;
    // The cast gives all three list entries the type const char*. A bare nullptr has a type of its
    // own, and the loop could not deduce one element type for the list.
    for (const char* opeArgs :
         {static_cast<const char*>(nullptr), "{}", R"({"battleTime": 12345})"}) {
        SCOPED_TRACE(opeArgs ? opeArgs : "none");
        Value data = onStage(10101);
        if (opeArgs) data.set("opeArgs", *jsonDecode(opeArgs));
        BattleView& view = open(data);
        const battle::Scene& scene = *view.getSceneModel();
        // Filled on the first pass, which has no opeArgs, and used by the second as the expected
        // limit. The case without opeArgs therefore has to stay first in the list.
        if (!opeArgs) ownLimit = scene.gate->battleTime;
        // Counts as given when the text is longer than the two characters of an empty object. "{}"
        // has size 2 and must leave the mode's own limit, while the battleTime text must replace
        // it with 12345.
        const bool given = opeArgs && std::string_view(opeArgs).size() > 2;
        EXPECT_EQ(scene.gate->battleTime, given ? 12345 : ownLimit);
        EXPECT_EQ(scene.storyGateArgs.asTable().size(), given ? 1u : 0u);
        view.onClose();
    }
    // If the mode's own limit were 12345 too, the third case would pass even with its argument
    // ignored.
    EXPECT_NE(ownLimit, 12345);
}

TEST_F(BattleViewTest, EveryNotificationOfTheContractReachesItsModuleAndAnUnknownOneGivesNil) {
    BattleView& view = open(onStage(10086));
    // One entry for each outcome: a registered panel that is asked for, a name that is asked for
    // but has no panel class, and a name switched off. The last two must leave no module behind.
    const Value panels = makeMap({{"test_panel", true}, {"not_built", true}, {"off", false}});
    view.onProxyNotify("", "addAppendPanels", std::vector<Value>{panels});
    auto* panel = dynamic_cast<RecordingPanel*>(view.module("test_panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), &view.uiLayer());
    EXPECT_EQ(panel->getLocalZOrder(), 99);
    // The view is cast to its RefCounted base so that both sides hold the address of the same base
    // part. With several base classes that address can differ from the view's own.
    EXPECT_EQ(panel->createdWith.objectPtr(), static_cast<RefCounted*>(&view));
    EXPECT_EQ(view.module("not_built"), nullptr);
    EXPECT_EQ(view.module("off"), nullptr);

    for (const battle::ViewContractEntry& e : battle::kViewContract) {
        // Sprite entries are left out because no module of that name is looked up on the view;
        // they address single units.
        if (e.target == "sprite") continue;
        SCOPED_TRACE(std::string(e.target) + "." + std::string(e.method));
        if (e.target == "view") {
            EXPECT_TRUE(BattleView::hasOwnNotification(e.method));
            continue;
        }
        if (e.target == "yjdx_panel") continue;  // made only by its append panel
        battleview::BattleModule* module = view.module(e.target);
        ASSERT_NE(module, nullptr);
        // As many nil values as the entry allows arguments. A handler has to take missing data
        // without throwing, as well as be reachable by its name.
        const std::vector<Value> args(static_cast<size_t>(e.maxArgs));
        EXPECT_NO_THROW(view.onProxyNotify(e.target, e.method, args));
        // The managers answer the removals that come by name; the adds come through the seam.
        if ((e.target == "objmanager" || e.target == "flyobjmanager") &&
            e.method.starts_with("onViewDel")) {
            // Asked of the module directly because its optional tells an unhandled name from a
            // handled one. Through onProxyNotify an unknown name comes back as plain nil, which a
            // handler could also answer.
            EXPECT_TRUE(module->notify(e.method, args).has_value());
        }
    }
    // An append panel takes the notifications of its name.
    EXPECT_EQ(view.onProxyNotify("test_panel", "onPlayStartAni", {}), Value(true));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"onPlayStartAni"}));

    EXPECT_TRUE(view.onProxyNotify("no_module", "setRoundNumber", {}).isNil());
    EXPECT_TRUE(view.onProxyNotify("", "noSuchMethod", {}).isNil());
    EXPECT_TRUE(view.onProxyNotify("objmanager", "noSuchMethod", {}).isNil());
    // The contract lists this target, but its panel was not asked for here, so the call ends in
    // nil just like one to a module that does not exist.
    EXPECT_TRUE(view.onProxyNotify("yjdx_panel", "onPlayStartAni", {}).isNil());
    EXPECT_FALSE(BattleView::hasOwnNotification("noSuchMethod"));
}

// The ticks the battle has run.
int64_t ticks(BattleView& view) {
    // Read through the view on each call, so the view must still have its scene. After a close or
    // clean-up getSceneModel() is null.
    return view.getSceneModel()->ticksRun();
}

// Pauses do not add up: they set a wish that is applied at the next frame, and one resume cancels
// it or ends it. At the default frame length ten frames run ten ticks, so the count goes from
// before to before + 10, stays there while paused, and reaches before + 20 after the resume.
TEST_F(BattleViewTest, APauseWaitsForTheFrameBoundaryAndOneResumeEndsAnyNumberOfThem) {
    BattleView& view = open(onStage(10086));
    director().runFrames(120);
    ASSERT_GT(view.objmanager().liveCount(), 0u);
    const battleview::BattleSprite* unit = view.objmanager().getSceneObjById(1);
    ASSERT_NE(unit, nullptr);

    // Two pauses, then one resume before the frame: the battle runs on.
    int64_t before = ticks(view);
    view.battlePause();
    view.battlePause();
    view.battleResume();
    director().runFrames(10);
    EXPECT_EQ(ticks(view), before + 10);
    EXPECT_FALSE(view.isModelPaused());

    // Two pauses applied at the frame, one resume: running again.
    view.battlePause();
    view.battlePause();
    director().runFrames(10);
    EXPECT_TRUE(view.isModelPaused());
    EXPECT_TRUE(view.isViewPaused());
    EXPECT_TRUE(unit->isPaused());
    EXPECT_EQ(ticks(view), before + 10);
    view.battleResume();
    // Checked with no frame in between: a resume frees the sprites at once, whereas a pause takes
    // hold at a frame.
    EXPECT_FALSE(unit->isPaused());
    director().runFrames(10);
    EXPECT_EQ(ticks(view), before + 20);
}

TEST_F(BattleViewTest, TheGuidePausesAndResumesThroughItsMessage) {
    BattleView& view = open(onStage(10086));
    director().runFrames(10);
    const int64_t before = ticks(view);
    message::postMessage("MsgBattleEvent", "battlePause");
    director().runFrames(10);
    EXPECT_TRUE(view.isModelPaused());
    EXPECT_EQ(ticks(view), before);
    // An operation with no match must change nothing. The battle stays paused here until the
    // battleResume that follows, and the ten ticks counted afterwards come from that one.
    message::postMessage("MsgBattleEvent", "noSuchOperation");
    message::postMessage("MsgBattleEvent", "battleResume");
    director().runFrames(10);
    EXPECT_EQ(ticks(view), before + 10);
}

TEST_F(BattleViewTest, DeveloperControlsShowOnlyWithTheEditorAidsAndDriveTheBattle) {
    // The build settings are global, so the whole struct is copied here and written back at the
    // end. Otherwise later battles would open with the editor aids on, as the last pass leaves
    // them.
    const BuildSettings saved = gBuildSettings;
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        // Set before open, because the controls are expected to be there, or missing, as soon as
        // the view is up.
        gBuildSettings.EDITOR_ENABLE = editor;
        BattleView& view = open(onStage(10086));
        engine::Node* controls = view.uiLayer().getChildByName("devControls");
        EXPECT_EQ(controls != nullptr, editor);
        if (controls) {
            director().runFrames(30);
            engine::touch::tap(engine::touch::centreOf(*controls->getChildByName("pause")));
            // The tap asks for a pause, which needs a frame boundary to take effect. The half map
            // button scales gameNode directly, so its check needs no frames.
            director().runFrames(2);
            EXPECT_TRUE(view.isModelPaused());
            engine::touch::tap(engine::touch::centreOf(*controls->getChildByName("half map")));
            EXPECT_EQ(view.gameNode().getScale(), 0.5);
            EXPECT_NE(controls->getChildByName("timeScale"), nullptr);
        }
        view.onClose();
    }
    gBuildSettings = saved;
}

// The second tick of the frame must still run after the pause request. With 60 ticks done, pauseAt
// is 61, the frame ends at 62, and the five frames after it stay at 62.
TEST_F(BattleViewTest, APauseAskedInsideANotificationStopsTheModelOnlyAtTheNextFrame) {
    BattleView& view = open(onStage(10086));
    director().runFrames(30, 1.0 / 30);
    battle::Scene& scene = *view.model().getScene();
    // At 30 frames a second a frame runs two ticks; the pause comes during the first.
    const int64_t pauseAt = scene.ticksRun() + 1;
    scene.setTickObserver([&](const battle::Scene&, int64_t n) {
        if (n == pauseAt) view.battlePause();
    });
    director().stepFrame(1.0 / 30);
    EXPECT_EQ(scene.ticksRun(), pauseAt + 1);
    EXPECT_FALSE(view.isModelPaused());
    director().runFrames(5, 1.0 / 30);
    EXPECT_EQ(scene.ticksRun(), pauseAt + 1);
    EXPECT_TRUE(view.isModelPaused());
    // The observer refers to locals of this test, so it is taken off the scene before they go out
    // of scope.
    scene.setTickObserver({});
}

// Closing from inside a tick must not destroy the scene that is still running that tick. The scene
// is released after the update returns but within the same frame, so one stepFrame is enough to
// find it gone.
TEST_F(BattleViewTest, ClosedInsideANotificationTheBattleGoesOnceTheModelsUpdateReturns) {
    BattleView& view = open(onStage(10086));
    director().runFrames(30, 1.0 / 30);
    battle::Scene& scene = *view.model().getScene();
    const int64_t closeAt = scene.ticksRun() + 1;
    scene.setTickObserver([&](const battle::Scene&, int64_t n) {
        if (n == closeAt) view.onClose();
    });
    director().stepFrame(1.0 / 30);
    // From here the scene reference taken above is dangling, so the checks go through the view
    // alone.
    EXPECT_EQ(view.getSceneModel(), nullptr);
    EXPECT_TRUE(view.isBattleEnd());
    EXPECT_EQ(view.objmanager().liveCount(), 0u);
    EXPECT_FALSE(game::IS_IN_BATTLE);
}

// The screen sprites are found through a blackboard table keyed by node identity. One entry is on
// the scene and carries a light child in a user field, which has to be tinted along with it; the
// other was never added to the tree.
TEST_F(BattleViewTest, TheWorldTimeStopDarkensAndGreysTheScreenSpritesAndItsEndUndoesBoth) {
    BattleView& view = open(onStage(10086));
    Ref<engine::Node> sprite = engine::Node::create();
    Ref<engine::Node> light = engine::Node::create();
    sprite->addChild(light);
    sprite->setUserField(BattleView::kSpecialLightObj, Value::object(light));
    view.effectLayer().addChild(sprite);
    Ref<engine::Node> offTree = engine::Node::create();
    // Each key is the node's identity, the same value that delBlackboard takes at the end to
    // remove a single entry.
    view.addToBlackboard(BattleView::kScreenSprites,
                         makeMap({{Value(sprite->getIdentity()), Value::object(sprite)},
                                  {Value(offTree->getIdentity()), Value::object(offTree)}}));

    view.onWorldTimePause();
    EXPECT_TRUE(view.darkLayer().isVisible());
    EXPECT_TRUE(sprite->isPaused());
    EXPECT_EQ(sprite->getColor(), BattleView::kWorldStopGrey);
    EXPECT_EQ(light->getColor(), BattleView::kWorldStopGrey);
    // The entry whose node is off the scene went as it was met.
    EXPECT_EQ(view.getBlackboard(BattleView::kScreenSprites).asTable().size(), 1u);

    view.onWorldTimeResume();
    EXPECT_FALSE(view.darkLayer().isVisible());
    EXPECT_FALSE(sprite->isPaused());
    EXPECT_EQ(sprite->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(light->getColor(), engine::Color3B(255, 255, 255));

    // The battle's pause reaches the screen sprites too.
    view.battlePause();
    // The battle's pause needs this frame to reach the sprite. The world time stop above paused it
    // inside the call.
    director().stepFrame(1.0 / 60);
    EXPECT_TRUE(sprite->isPaused());
    view.battleResume();
    EXPECT_FALSE(sprite->isPaused());
    view.delBlackboard(BattleView::kScreenSprites, Value(sprite->getIdentity()));
    EXPECT_EQ(view.getBlackboard(BattleView::kScreenSprites).asTable().size(), 0u);
}

// No refer means the view, 2 the caster and 3 one call for each target. An unknown number or a
// refer that is not a number still gives one call, addressed to none. Digits at the end of a key
// are dropped from the kind, so "sound2" becomes "sound", and a bare number stands for idx.
TEST(ViewEffectCalls, EachEntryBecomesOneCallPerTargetByRefer) {
    struct Case {
        const char* effects;
        size_t targets;
        std::vector<std::string> calls;  // kind, target, idx or refer
    };
    auto describe = [](const battleview::ViewEffectCall& c) {
        // Indexed by the enum's value, so the strings must follow the order of EffectTarget's
        // members.
        const char* targets[] = {"view", "caster", "target", "none"};
        std::string t = targets[static_cast<int>(c.target)];
        if (c.target == battleview::EffectTarget::Target) t += std::to_string(c.targetIndex);
        return c.kind + " " + t + " " + c.args.get("idx").describe();
    };
    // The middle number is how many targets were hit. With refer 3, two targets turn one entry
    // into two calls and zero targets turn it into none. JSON that is not an object, such as a
    // list or plain text, gives no calls.
    const Case cases[] = {
        {R"({"sound2": 5})", 0, {"sound view 5"}},
        {R"({"shaker": 3, "sound": {"refer": 2, "idx": 1}})",
         0,
         {"shaker view 3", "sound caster 1"}},
        {R"({"spriteEffect": {"refer": 3, "idx": 7}})",
         2,
         {"spriteEffect target0 7", "spriteEffect target1 7"}},
        {R"({"spriteEffect": {"refer": 3}})", 0, {}},
        {R"({"sound": {"refer": 9, "idx": 2}})", 1, {"sound none 2"}},
        {R"({"sound": {"refer": "x", "idx": 2}})", 1, {"sound none 2"}},
        {R"([1, 2])", 0, {}},
        {R"("text")", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects);
        std::vector<std::string> got;
        for (const battleview::ViewEffectCall& call :
             battleview::viewEffectCalls(*jsonDecode(c.effects), c.targets))
            got.push_back(describe(call));
        EXPECT_EQ(got, c.calls);
    }
}

// Something is put in each place before cleaning: a cached sprite, a cached sound and a pooled
// image still hanging on effectLayer. Empty counts afterwards then show a real release and not a
// store that was never filled.
TEST_F(BattleViewTest, TheCleanUpRunsOnceAndLeavesThePoolsAndTheBattleCachesEmpty) {
    BattleView& view = open(onStage(10086));
    director().runFrames(60);
    constexpr const char* kSkel = "res/spine/common/nowifi/nowifi.skel";
    gCache.cacheBattleSprite(spritetool::create(kSkel), kSkel);
    gCache.cacheBattleSoundEffect("res/sound/ui/button_click.mp3");
    Ref<engine::ImageView> lent = view.pools().getImage("res/map/sky.astc");
    view.effectLayer().addChild(lent);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The clean-up is a task that yields between its steps and moves on only when resumed. The
        // first run yields six times; the second finds the work done and ends on its first resume.
        engine::Task clean = view.onCleanResAsync();
        int yields = 0;
        while (clean.resume() == engine::TaskStep::Yielded)
            ++yields;
        EXPECT_EQ(yields, run == 0 ? 6 : 0);
    }
    EXPECT_TRUE(view.isBattleEnd());
    EXPECT_EQ(view.getSceneModel(), nullptr);
    EXPECT_TRUE(view.pools().gone());
    EXPECT_EQ(view.pools().held(), 0u);
    EXPECT_EQ(view.objmanager().liveCount() + view.objmanager().poolSize(), 0u);
    EXPECT_EQ(gCache.heldSprites(GameCache::kBattleGroup, kSkel), nullptr);
    const auto calls = engine::AudioEngine::instance().describeCalls();
    // Counted over both runs, so exactly one unload also shows that the second run did not release
    // the sound again.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unloadEffect res/sound/ui/button_click.mp3"),
              1);
    EXPECT_EQ(childNames(view), (std::vector<std::string>{"uiLayer"}));
    // The per-frame drive stopped for good.
    director().runFrames(5);
    EXPECT_EQ(view.getSceneModel(), nullptr);
}

// A missing stage row is a warning, not a failure: the battle is still built, with dungeon type 0,
// one round and the map jingjichang. One round is one screen wide, so the distance to a next round
// is 0.
TEST_F(BattleViewTest, AStageWithoutItsRowRunsAsATestBattleOnTheArenaMap) {
    InfoLog info;
    test::LogCapture log;
    BattleView& view = open(onStage(424242));
    EXPECT_EQ(log.count(LogLevel::Warn, "[warning] instance has not sceneID:424242"), 1u);
    EXPECT_EQ(view.dungeonType(), 0);
    EXPECT_EQ(view.roundLimit(), 1);
    EXPECT_EQ(view.stage().curMapName(), "jingjichang");
    EXPECT_TRUE(view.getSceneModel()->initDone);
    EXPECT_TRUE(
        log.contains(" map info: roundLimit=1, width=1920, totalWidth=1920, move2NextRunDis=0"));
}

TEST_F(BattleViewTest, AThreeRoundMapGivesItsMoveDistanceAndAResetMapMeasuresItAgain) {
    Value data = record("story_3_waves.json");
    InfoLog info;
    test::LogCapture log;
    BattleView& view = open(data);
    EXPECT_EQ(view.roundLimit(), 3);
    // The total is the round limit times the screen width, 3 * 1920 = 5760. The expected distances
    // in this test fit half of what lies beyond the first screen: (5760 - 1920) / 2 = 1920 here
    // and (3840 - 1920) / 2 = 960 after the reset.
    EXPECT_EQ(view.move2NextRunDis(), 1920);
    EXPECT_TRUE(
        log.contains(" map info: roundLimit=3, width=1920, totalWidth=5760, move2NextRunDis=1920"));
    // The new limit has to be in place before resetMap, which measures the total width from it: 2
    // * 1920 = 3840.
    view.setRoundLimit(2);
    view.resetMap(Value("map_pvp"));
    EXPECT_EQ(view.stage().curMapName(), "map_pvp");
    EXPECT_EQ(view.totalMapWidth(), 3840);
    EXPECT_EQ(view.move2NextRunDis(), 960);
    EXPECT_TRUE(
        log.contains(" reset map info: mapWidth=1920, totalWidth=3840, move2NextRunDis=960"));
    // The engine answers at once with the instant move of the layers.
    EXPECT_EQ(view.stageLayer().getPositionX(), -view.getSceneModel()->gate->getScreenPos(false));
}

// The city is made the current root first, so there is a screen to stay on. The record is then
// spoiled by putting text where roleData should hold a table, and the switch must leave the root
// name and the in-battle flag as they were.
TEST_F(BattleViewTest, ARefusedRecordBuildsNoBattleAndThePlayerStaysInTheCity) {
    installUieasyHost();
    ui_->switchUI(GameUI::kCityView);
    ui_->closeUIRoot();
    test::LogCapture log;
    Value bad = onStage(10086);
    bad.set("roleData", Value("no record"));
    ui_->switchUI(GameUI::kBattleView, {bad});
    EXPECT_EQ(log.count(LogLevel::Error, "refused: roleData"), 1u);
    EXPECT_FALSE(game::IS_IN_BATTLE);
    EXPECT_EQ(ui_->getUIRootName(), GameUI::kCityView);
}

TEST_F(BattleViewTest, AWeatherArenaPlaysItsWeatherOnceOverAShadeAndAnUnknownIdTheFirst) {
    // The same notification goes to both stages, so the stage decides whether weather plays at
    // all: 10087 gets the figure and its shade, 10086 gets neither.
    for (const int64_t stage : {10087, 10086}) {
        SCOPED_TRACE(stage);
        BattleView& view = open(onStage(stage));
        view.onProxyNotify("", "showWeatherAni", std::vector<Value>{Value(9)});
        auto* figure = dynamic_cast<engine::SkeletonAnimation*>(view.getChildByName("weatherAni"));
        engine::Node* shade = view.getChildByName("weatherShade");
        if (stage == 10086) {
            EXPECT_EQ(figure, nullptr);
            continue;
        }
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(shade, nullptr);
        EXPECT_EQ(figure->getFile(), "res/spine/instance/pvp_weather_battle/qingtian.skel");
        EXPECT_EQ(figure->getLocalZOrder(), 999);
        // One below the figure, so the shade dims the battle without covering the animation.
        EXPECT_EQ(shade->getLocalZOrder(), 998);
        EXPECT_EQ(shade->getOpacity(), 150);
        // Long enough for the single play to end. Figure and shade are both gone by then, with no
        // call from the test to remove them.
        wait(2);
        EXPECT_EQ(view.getChildByName("weatherAni"), nullptr);
        EXPECT_EQ(view.getChildByName("weatherShade"), nullptr);
        view.onClose();
    }
}

// Each fixture runs at two frame lengths against the same expected line, so outcome and tick count
// may not depend on the frame rate. The number of random draws is compared too, since it can
// reveal a battle that took another course to the same result.
TEST_F(BattleViewTest, ABattleOnScreenEndsAsBattleSimRunsItAtSixtyAndThirtyFrames) {
    struct Case {
        const char* fixture;
        int64_t seed;
        double dt;
    };
    const Case cases[] = {
        {"arena_3v3", 777, 1.0 / 60},
        {"arena_3v3", 777, 1.0 / 30},
        {"story_3_waves", 1, 1.0 / 60},
        {"story_3_waves", 1, 1.0 / 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " at " + std::to_string(int(1 / c.dt)));
        Value data = record(std::string(c.fixture) + ".json");
        // The seed goes into the record before open. Otherwise the battle would not draw the same
        // random numbers as the expected line.
        data.set("randSeed", c.seed);
        BattleView& view = open(data);
        ASSERT_TRUE(runToEnd(view, c.dt));
        const battle::Scene& scene = *view.getSceneModel();
        const Value expected = test::battleSimLine(c.fixture, c.seed);
        EXPECT_EQ(Value(scene.gate->result), expected.get("result"));
        EXPECT_EQ(Value(*scene.gate->gateStar), expected.get("star"));
        EXPECT_EQ(Value(scene.ticksRun()), expected.get("ticks"));
        EXPECT_EQ(Value(static_cast<int64_t>(scene.myrandom.draws())), expected.get("draws"));
        EXPECT_TRUE(view.hasEndInformation());
        view.onClose();
    }
}

// Every projectile sprite under the node, with the attach mode of its projectile and whether it
// hangs where that mode puts it.
void collectFlySprites(const engine::Node& node, BattleView& view,
                       std::map<int64_t, int64_t>& placedByMode, int64_t& misplaced) {
    for (const Ref<engine::Node>& child : node.getChildren()) {
        if (const auto* fly = dynamic_cast<const battleview::FlySprite*>(child.get())) {
            const battle::FlyObj* model = fly->model();
            if (!model) continue;
            const int64_t mode = battleview::FlySprite::attachMode(*model);
            // The default holder, which also serves mode 3 when the projectile has no current
            // target.
            const engine::Node* holder = &view.gameLayer();
            // On a unit: inside that unit's sprite (live or still dying), in its body node for
            // mode 2 and in its role node for mode 3.
            if (mode == 2 || (mode == 3 && model->curTarget)) {
                // Climbs to the nearest unit sprite above the projectile, or to null when it hangs
                // outside any unit.
                const engine::Node* up = fly->getParent();
                while (up && !dynamic_cast<const battleview::BattleSprite*>(up))
                    up = up->getParent();
                auto* unit = const_cast<battleview::BattleSprite*>(
                    dynamic_cast<const battleview::BattleSprite*>(up));
                const battle::UnitId want = mode == 2 ? model->masterId : model->curTarget->id;
                // Null unless the unit found is the wanted one. A child's parent is not null, so a
                // projectile on the wrong unit, or on none, counts as misplaced.
                holder = nullptr;
                if (unit && unit->id() == want)
                    holder = mode == 2 ? &unit->sprNode() : unit->roleNode();
            }
            ++placedByMode[mode];
            if (fly->getParent() != holder) ++misplaced;
            continue;
        }
        collectFlySprites(*child, view, placedByMode, misplaced);
    }
}

TEST_F(BattleViewTest, TheSampleBattleShowsItsProjectilesAndEffectsAndEndsAsBattleSimRunsIt) {
    // Drops calls recorded by earlier tests, so that entry 0 of the list is this battle's own
    // music.
    engine::AudioEngine::instance().clearCalls();
    Value data = record("story_3_waves.json");
    data.set("randSeed", 1);
    BattleView& view = open(data);
    std::map<std::string, int64_t> effects;  // kind, and "spriteEffect refer <r>"
    view.effectManager().onAdded = [&](std::string_view key, const battleview::EventEffect& e) {
        std::string kind(key);
        // Keys such as "sound2" and "sound" are counted under one kind. The cast is needed because
        // isdigit is undefined for negative char values.
        while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back())))
            kind.pop_back();
        ++effects[kind];
        if (kind == "spriteEffect") {
            const Value refer = e.args().get("refer");
            const std::string res(e.args().get("res").toString());
            // A missing refer is counted as 1, the view, so the check for "spriteEffect refer 1"
            // covers effects with and without it.
            ++effects["spriteEffect refer " + (refer.isNil() ? "1" : refer.describe())];
            if (res.find(".plist") != std::string::npos) ++effects["spriteEffect particle"];
        }
    };
    std::map<int64_t, int64_t> placedFrames;  // attach mode -> frames showing one
    int64_t misplaced = 0;
    const battle::Scene* scene = nullptr;
    // The cap of 400000 frames, about 111 minutes of battle at 60 a second, turns a battle that
    // never ends into a failed assertion instead of a hang.
    for (int64_t i = 0; i < 400000; ++i) {
        scene = view.getSceneModel();
        // Tested before the step, so the loop leaves with the pointer it has just read, and the
        // checks below can still use that scene.
        if (scene && scene->isAllEnd) break;
        director().stepFrame(1.0 / 60);
        collectFlySprites(view.gameLayer(), view, placedFrames, misplaced);
    }
    ASSERT_TRUE(scene && scene->isAllEnd);

    EXPECT_EQ(misplaced, 0);
    for (int64_t mode : {1, 2, 3})
        EXPECT_GT(placedFrames[mode], 0) << "attach mode " << mode;
    for (const char* kind : {"sound", "shaker", "spriteEffect refer 1", "spriteEffect refer 2",
                             "spriteEffect refer 3", "spriteEffect particle"})
        EXPECT_GT(effects[kind], 0) << kind;
    // The audio the battle asked for, in order: its music, then the skills' and hits' sounds and
    // the hero bar's full-MP sound.
    const std::vector<std::string> audio = engine::AudioEngine::instance().describeCalls();
    ASSERT_FALSE(audio.empty());
    EXPECT_EQ(audio[0],
              "playMusic res/sound/music/battle_" + std::to_string(view.musicIdx()) + ".mp3 loop");
    std::set<std::string> sounds;
    // The set drops order and repeats, so the comparison is about which sounds played and not how
    // often.
    for (size_t i = 1; i < audio.size(); ++i)
        sounds.insert(audio[i]);
    const std::set<std::string> expectedSounds = {"playEffect res/sound/battle/fireball.mp3",
                                                  "playEffect res/sound/battle/hit_arrow.mp3",
                                                  "playEffect res/sound/battle/hit_blade.mp3",
                                                  "playEffect res/sound/battle/hit_fire.mp3",
                                                  "playEffect res/sound/battle/magic_charge.mp3",
                                                  "playEffect res/sound/battle/skill_cast.mp3",
                                                  "playEffect res/sound/battle/wind.mp3",
                                                  "playEffect res/sound/ui/battle_energy_full.mp3"};
    const Value expected = test::battleSimLine("story_3_waves", 1);
    // The end music of the outcome, then the skills' and hits' sounds.
    const std::string endMusic = std::string("playMusic res/sound/music/battle_") +
                                 (expected.get("result") == Value("win") ? "win" : "fail") +
                                 ".mp3 loop";
    // Erasing returns 1 only if the end music was played. It also takes it out of the set, so that
    // the rest must equal the expected sounds exactly, with none missing and none extra.
    EXPECT_EQ(sounds.erase(endMusic), 1u);
    EXPECT_EQ(sounds, expectedSounds);

    EXPECT_EQ(Value(scene->gate->result), expected.get("result"));
    EXPECT_EQ(Value(*scene->gate->gateStar), expected.get("star"));
    EXPECT_EQ(Value(scene->ticksRun()), expected.get("ticks"));
    EXPECT_EQ(Value(static_cast<int64_t>(scene->myrandom.draws())), expected.get("draws"));
}

// The shake moves the view, and the delayed steps are actions of that same node. A shake that
// began by stopping all the view's actions would drop them, leaving stepAt at 0 and the clock
// slowed for good.
TEST_F(BattleViewTest, AHitShakeLeavesTheViewsDelayedStepsToRun) {
    BattleView& view = open(onStage(10086));
    director().runFrames(60);
    battleview::BattleSprite* target = view.objmanager().getSceneObjById(1001);
    ASSERT_NE(target, nullptr);
    // The end of a battle waits on the view itself: a step 0.1 s on and the restore of bullet
    // time 0.15 s on, plain actions of the view.
    engine::Director& clock = director();
    // At a tenth of the speed a frame of 1/60 s counts as 1/600 s. The step at 0.1 s therefore
    // falls on frame 60 and the restore at 0.15 s on frame 90.
    clock.setTimeScale(0.1);
    int64_t frame = 0;
    int64_t stepAt = 0, restoredAt = 0;
    engine::performWithDelay(
        view, [&] { stepAt = frame; }, 0.1);
    engine::performWithDelay(
        view,
        [&] {
            restoredAt = frame;
            engine::Director::instance().setTimeScale(1);
        },
        0.15);
    // A skill with a hit shake strikes.
    target->onBeAttackPlayAni(makeMap({{"skillId", Value(1100)}, {"attackerFaceTo", Value(1)}}));
    bool shook = false;
    // Counts in the outer variable that both delayed steps read. The frames after 90 run at full
    // speed and give the shake time to finish.
    for (frame = 1; frame <= 200; ++frame) {
        clock.stepFrame(1.0 / 60);
        // Remembered over the frames, because the position is back at the origin by the end and a
        // single check there would miss the shake.
        shook = shook || view.getPosition() != engine::Vec2(0, 0);
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(stepAt, 60);
    EXPECT_EQ(restoredAt, 90);
    EXPECT_EQ(clock.getTimeScale(), 1);
    EXPECT_EQ(view.getPosition(), engine::Vec2(0, 0));
}

}  // namespace
