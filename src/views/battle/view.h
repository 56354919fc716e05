#pragma once
// BattleView: the screen "battle.view", the root view of a watched battle. It owns the display
// side of one battle and nothing of its rules.
//
// Model:
// - Start-up (onCreate, all in one call): the engine's main loop is lifted out of any pause at
//   time scale 1; the scene row gives the dungeon type and the round limit; the layers are made
//   bottom to top (stageLongLayer, stageMidLayer, stageLayer, gameNode with darkLayer and its
//   five sublayers, frontStageLayer, uiLayer with the layout "ui_battle"); the sub-modules follow
//   in their order (stage, objmanager, flyobjmanager, mainarea, skillinfo, settings); the map is
//   built and its geometry added to the record (battle/map_info.h, the same as every headless
//   driver); the layout is set up for the dungeon type; the model is given the record and a seam
//   object of this view; opeArgs go to the engine once; the music starts; initScene runs, and
//   the engine's first notifications arrive during it.
// - The seam: the engine holds a ViewSeam (a battle::BattleView that reaches this screen through
//   a weak reference), never the screen itself; ViewBase and battle::BattleView both count
//   references. onProxyNotify finds the module of that name (or this view for none) and its
//   method; a module or method that does not exist gives nothing.
// - Every frame (onViewUpdate): a pause asked since the last frame is applied first, then the
//   model runs its whole ticks, then, once the scene has started and while the view is not
//   paused, the projectile sprites and the screen effects advance. So a pause asked inside a
//   notification stops the model only at the next frame boundary, never inside a tick.
// - The battle is taken down once (takeBattleDown: the model cleaned, then the projectile and
//   the unit sprites released); onCleanResAsync, run once by the return to the city, then empties
//   the node pools, removes the map and battle layers and drops gCache's battle groups; onClose
//   puts the time scale back to 1 and IS_IN_BATTLE to false.
// The screen's own draws (the music) use the general generator, never the battle's.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "battle/battle_model.h"
#include "battle/forward.h"
#include "battle/result_link.h"
#include "engine/layer.h"
#include "engine/task.h"
#include "mvc/view_base.h"
#include "uieasy/preload_easy.h"
#include "views/battle/story/story_host.h"

namespace battleview {

class BattleModule;
class DevControls;
class EffectManager;
class FlyObjectManager;
class MainArea;
class NodePools;
class ObjectManager;
class Settings;
class SkillInfo;
class Stage;
class StoryManager;
class ViewSeam;

class BattleView final : public ViewBase, public uieasy::BattleRelease, public StoryHost {
public:
    static constexpr std::string_view kViewName = "battle.view";
    static constexpr std::string_view kLayout = "ui_battle";
    static constexpr std::string_view kDefaultMap = "jingjichang";
    static constexpr std::string_view kScreenSprites = "screenSprites";
    static constexpr std::string_view kSpecialLightObj = "specialLightObj";
    static constexpr int kAppendPanelZ = 99;
    static constexpr int kBossInfoZ = 999;
    static constexpr int kWeatherZ = 999;
    static constexpr int kWeatherShadeZ = 998;
    static constexpr uint8_t kDarkLayerAlpha = 180;
    static constexpr uint8_t kWeatherShadeAlpha = 150;
    static constexpr engine::Color3B kWorldStopGrey{70, 70, 70};

    BattleView();
    ~BattleView() override;
    const char* typeName() const override { return "BattleView"; }

    // The links the next start-up gives the scene: by default the client's result link over the
    // server link and the process's monotonic clock. Headless drivers and tests give their own.
    void setSceneLinks(battle::SceneLinks links);

    // --- ViewBase -----------------------------------------------------------------------------
    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;
    // Time scale 1, the main loop lifted out of any pause, IS_IN_BATTLE false; then removed.
    void onClose() override;
    void onViewCleanup() override;

    // --- uieasy::BattleRelease ----------------------------------------------------------------
    // Once: the battle taken down, the node pools emptied, the map and battle layers removed,
    // gCache's battle sprites and sounds released, yielding between the heavy steps. A second
    // call does nothing.
    engine::Task onCleanResAsync() override;

    // --- What the engine calls through the seam -----------------------------------------------
    Value onProxyNotify(std::string_view module, std::string_view method, Args args);
    Ref<battle::BattleSprite> onViewAddObj(const battle::ViewKey& key,
                                           const battle::ObjectModel& unit);
    Ref<battle::BattleSprite> onViewAddFlyObj(const battle::ViewKey& key, const battle::FlyObj& fly,
                                              const battle::ViewKey& casterKey,
                                              const battle::ViewKey& targetKey);
    void onWorldTimePause();
    void onWorldTimeResume();

    // --- Operations offered to the modules, the sprites, the story and other screens ----------
    // Nothing before the model has its scene.
    void operateToModel(int64_t code, Args args = {}) override;
    // The scene, read only; null before start-up and once the battle is taken down.
    const battle::Scene* getSceneModel() const;
    // The pause waits for the next frame boundary; several before it count as one.
    void battlePause() override;
    // At once: drops a waiting pause and resumes a running one.
    void battleResume() override;
    // The scene's state (game::BATTLE_STATE_TYPE), nothing before it has one.
    std::optional<int64_t> getBattleState() const override;
    bool checkGateAddRolesDone() const override;
    // The battle story's new map ("jingjichang" for none): built anew and sent to the engine.
    void resetMap(const Value& mapName) override;
    bool isPVE() const { return dungeonType_ < 100; }
    void addSelfMP();
    // --- StoryHost (the battle story runner) --------------------------------------------------
    std::optional<StoryUnit> storyUnit(int64_t id) const override;
    engine::Node* storyButton() const override { return uiNode("btn_story"); }
    engine::Node& storyParent() override { return *this; }
    // Stacks "login.role" in its creation mode (1) with the callback.
    void showRolePanel(std::function<void()> created) override;
    void storyToCity() override;
    // The runner of a story battle, null in other battles.
    StoryManager* storyManager() const { return storyManager_.get(); }

    // The hero bar's rectangle of a hero for the guide; nothing while the bar has none.
    Value setGuideBattleCardInView(const Value& cardIdOrIndex);

    // The blackboard: shared notes of the modules. add merges the entries of a map into the map
    // under key (or stores it when absent); del removes one entry of the map under key, or the
    // key itself when no entry is named.
    void setBlackboard(std::string_view key, Value value);
    void addToBlackboard(std::string_view key, const Value& entries);
    void delBlackboard(std::string_view key, const Value& entry = Value());
    Value getBlackboard(std::string_view key) const;

    // A screen effect of the kind from the caster's sprite (or none) on the target (the view, a
    // sprite, or none); played by the effect manager.
    void onEventEffect(std::string_view kind, engine::Node* caster, engine::Node* target,
                       const Value& args);

    NodePools& pools() { return *pools_; }

    // --- The end of a battle and the way out (view_end.cpp) ---------------------------------
    static constexpr std::string_view kRoleView = "login.role";
    static constexpr int kRoleCreateMode = 1;
    static constexpr int kStoryBackBudget = 150;
    static constexpr double kStoryBackSeconds = 2;
    static constexpr std::string_view kBackLayout = "ui_battle_back";
    static constexpr std::string_view kTapToReturnText = "点击返回";
    static constexpr double kTapToReturnSize = 40;
    static constexpr int kEndOverlayZ = 999;
    static constexpr uint8_t kBackShadeAlpha = 180;
    // The result screen of the battle: the tap-to-return label, the way back (world boss) or
    // the result panel of the dungeon type (a panel that is not built falls back to the normal
    // one, logged).
    void showEndPanel();
    // The back button: the tip in the opening battle, else the paused battle's retreat dialog.
    // Nothing once the end information has come or the view is leaving.
    void onBackClick();
    bool checkNeedGuideMsg() const;
    // The retreat dialog and the tap-to-return label, null until made.
    ViewBase* retreatDialog() const { return retreatDialog_.get(); }
    engine::Node* tapToReturnLabel() const { return tapToReturn_.get(); }
    bool isLeaving() const { return leaving_; }

    // --- Fields the modules, sprites and story read -------------------------------------------
    const Value& data() const { return data_; }
    const Value& sceneID() const { return sceneID_; }
    const Value& gateID() const { return gateID_; }
    const Value& sceneCfg() const { return sceneCfg_; }
    int64_t dungeonType() const { return dungeonType_; }
    int64_t roundLimit() const { return roundLimit_; }
    void setRoundLimit(int64_t rounds) override { roundLimit_ = rounds; }
    double mapWidth() const { return mapWidth_; }
    double totalMapWidth() const { return totalMapWidth_; }
    double move2NextRunDis() const { return move2NextRunDis_; }
    double tick() const override { return tick_; }
    int64_t frames() const { return frames_; }
    bool isModelPaused() const { return modelPause_; }
    bool isViewPaused() const { return viewPause_; }
    bool isBattleEnd() const { return isBattleEnd_; }
    int64_t musicIdx() const { return musicIdx_; }
    const Value& preData() const { return preData_; }
    const Value& resultData() const { return resultData_; }
    const Value& response() const { return response_; }
    bool hasEndInformation() const { return hasEndInformation_; }
    bool isAutoSkill = false;
    int64_t battleSpeedIdx = 1;

    engine::Node* uiWidget() const { return uiWidget_; }
    // A node of the layout by a dotted path, or by its name anywhere in it; null when none.
    engine::Node* uiNode(std::string_view path) const;
    engine::Node& stageLongLayer() const { return *stageLongLayer_; }
    engine::Node& stageMidLayer() const { return *stageMidLayer_; }
    engine::Node& stageLayer() const { return *stageLayer_; }
    engine::Node& gameNode() const { return *gameNode_; }
    engine::LayerColor& darkLayer() const { return *darkLayer_; }
    engine::Node& effectLayerLower() const { return *effectLayerLower_; }
    engine::Node& gameLayer() const { return *gameLayer_; }
    engine::Node& effectLayerUpper() const { return *effectLayerUpper_; }
    engine::Node& effectLayer() const { return *effectLayer_; }
    engine::Node& effectLayerNum() const { return *effectLayerNum_; }
    engine::Node& frontStageLayer() const { return *frontStageLayer_; }
    engine::Node& uiLayer() const { return *uiLayer_; }

    Stage& stage() const { return *stage_; }
    ObjectManager& objmanager() const { return *objmanager_; }
    FlyObjectManager& flyobjmanager() const { return *flyobjmanager_; }
    EffectManager& effectManager() const { return *effectManager_; }
    battle::BattleModel& model() { return model_; }
    // The module of that name (a sub-module or an append panel), null when there is none.
    BattleModule* module(std::string_view name) const;
    // Whether the view itself answers the notification of that name.
    static bool hasOwnNotification(std::string_view method);

private:
    struct OwnNotification;
    static const OwnNotification* findOwnNotification(std::string_view method);

    bool initBattle(const Value& battleData);
    void resetStart();
    void createLayers();
    void createModules();
    void initMap();
    void initUIShow();
    void buildPreData();
    void pickMusic();
    void applyPause();
    void pauseScreenSprites(bool pause);
    void tintScreenSprites(engine::Color3B colour);
    // The screen sprites' nodes, with entries that hold no node on the scene removed.
    std::vector<Ref<engine::Node>> screenSprites();
    void takeBattleDown();
    // Once: the battle taken down, the append panels removed, IS_IN_BATTLE false, the main loop
    // at time scale 1 and out of any pause.
    void leaveBattle();
    void leaveRefusedBattle();

    // View-level notifications.
    Value addAppendPanels(Args args);
    Value showBattleTime(Args args);
    Value toNextMapArea(Args args);
    Value onCheckMeetBoss(Args args);
    Value onCheckJuqing(Args args);
    Value onNewGuideCheck(Args args);
    Value showWeatherAni(Args args);
    Value onViewEffect(Args args);
    Value bulletTimeShow(Args args);
    Value plaEndMusic(Args args);
    Value showEndView(Args args);
    Value showEndViewError(Args args);
    Value setRoleInfoShow(Args args);
    Value worldTimePause(Args args);
    Value worldTimeResume(Args args);
    // The view's operation of that name, for "MsgBattleEvent".
    void onBattleEvent(std::string_view operation);
    // The end sequence after its story dialogue: the battle taken down, the series step of the
    // peak arena, then showEndPanel.
    void takeDownAndShowResult();
    // The way back to the city; done runs once the preloading screen has closed.
    enum class OnBack { Nothing, Abort, End };
    void leaveToCity(OnBack post);

    // The record and what start-up derives from it.
    Value data_;
    Value sceneID_;
    Value gateID_;
    Value sceneCfg_ = makeTable();
    int64_t dungeonType_ = 0;
    int64_t roundLimit_ = 1;
    double mapWidth_ = 0;
    double totalMapWidth_ = 0;
    double move2NextRunDis_ = 0;
    Value preData_ = makeTable();
    Value resultData_;
    Value response_;
    bool hasEndInformation_ = false;
    int64_t musicIdx_ = 1;

    // The engine side. The links outlive the scene: the model is cleaned before they go.
    std::unique_ptr<battle::ResultLink> ownLink_;
    battle::SceneLinks links_;
    bool linksGiven_ = false;
    Ref<ViewSeam> seam_;
    battle::BattleModel model_;
    bool started_ = false;

    // The per-frame drive and the pause.
    double tick_ = 0;
    int64_t frames_ = 0;
    bool pauseWaiting_ = false;
    bool modelPause_ = false;
    bool viewPause_ = false;
    bool isBattleEnd_ = false;
    bool takenDown_ = false;
    bool inModelUpdate_ = false;
    bool modelCleanWaiting_ = false;
    bool cleanDone_ = false;
    bool closed_ = false;

    Value blackboard_ = makeTable();

    // Layers, bottom to top, and the layout.
    Ref<engine::Node> stageLongLayer_;
    Ref<engine::Node> stageMidLayer_;
    Ref<engine::Node> stageLayer_;
    Ref<engine::Node> gameNode_;
    Ref<engine::LayerColor> darkLayer_;
    Ref<engine::Node> effectLayerLower_;
    Ref<engine::Node> gameLayer_;
    Ref<engine::Node> effectLayerUpper_;
    Ref<engine::Node> effectLayer_;
    Ref<engine::Node> effectLayerNum_;
    Ref<engine::Node> frontStageLayer_;
    Ref<engine::Node> uiLayer_;
    Ref<ViewBase> uiView_;
    engine::Node* uiWidget_ = nullptr;

    // Sub-modules, in the order of their creation; the pools and the effects.
    std::unique_ptr<NodePools> pools_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<ObjectManager> objmanager_;
    std::unique_ptr<FlyObjectManager> flyobjmanager_;
    std::unique_ptr<MainArea> mainarea_;
    std::unique_ptr<SkillInfo> skillinfo_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<EffectManager> effectManager_;
    std::unique_ptr<DevControls> devControls_;
    std::unique_ptr<StoryManager> storyManager_;
    // Append panels by name ("yjdx_panel"), views on uiLayer that take notifications.
    struct AppendPanel {
        std::string name;
        WeakRef<ViewBase> view;
    };
    std::vector<AppendPanel> appendPanels_;
    // The end.
    Ref<ViewBase> retreatDialog_;
    Ref<engine::Node> tapToReturn_;
    bool leaving_ = false;
};

}  // namespace battleview
