// The closing half of BattleView: the end notifications of the engine, the result screen of the
// battle mode, the retreat dialog, the end error box and the way back to the city.
//
// The end sequence's delayed steps are untagged actions on the view, on its scaled clock. What
// runs once the preloading screen has closed (the messages to the screen that started the
// battle) holds copies of the scene and gate ids, never the view, which is gone by then.

#include "views/battle/view.h"

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/to_city.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/battle/end_panels/end_flow.h"
#include "views/battle/module/battle_module.h"

namespace battleview {

namespace {

constexpr std::string_view kTag = "[BattleView]";
// The delay that ends bullet time runs on the view's scaled clock, so the two values work
// together: 0.15 s at scale 0.1 lasts about 1.5 s of real time.
constexpr double kBulletTimeScale = 0.1;
constexpr double kBulletTimeSeconds = 0.15;
constexpr double kWinMusicSeconds = 4.2;
constexpr double kFailMusicSeconds = 6.2;
constexpr double kEndStepSeconds = 0.1;
// Dungeon types that get their own branch below: 1 looks up a closing dialogue, 6 hides an append
// panel before the result, 103 may show a series panel first, and 999 answers the back button with
// a tip instead of the retreat dialog.
constexpr int64_t kStory = 1;
constexpr int64_t kRace = 6;
constexpr int64_t kPeakArena = 103;
constexpr int64_t kOpening = 999;
constexpr int64_t kGuideEventResult = 8;
constexpr std::string_view kRacePanel = "yjdx_panel";

// Undoes both a director pause and a changed time scale. It ends bullet time and also opens the
// end sequence, so a result arriving during slow motion still continues at normal speed.
void liftEnginePause() {
    engine::Director& director = engine::Director::instance();
    director.resume();
    director.setTimeScale(1);
}

std::string rootViewName() {
    return gGameUI ? gGameUI->getUIRootName() : std::string();
}

}  // namespace

// Depends on the dungeon type alone. The end step, the result panel and the retreat button ask it
// before posting "MsgGuideEvent".
bool BattleView::checkNeedGuideMsg() const {
    return isGuideRelevant(dungeonType_);
}

// --- The engine's end notifications ----------------------------------------------------------

Value BattleView::bulletTimeShow(Args) {
    engine::Director::instance().setTimeScale(kBulletTimeScale);
    performWithDelay(*this, liftEnginePause, kBulletTimeSeconds);
    return Value();
}

// Plays the win or fail track, then goes back to the battle track after 4.2 s for a win or 6.2 s
// for a loss. A name missing from the table leaves the current music alone.
Value BattleView::plaEndMusic(Args args) {
    const bool won = argAt(args, 0).truthy();
    if (auto music = ui::MUSIC_BATTLE_NAME.find(won ? "win" : "fail")) uieasy::playMusic(*music);
    performWithDelay(
        *this,
        [idx = musicIdx_] {
            if (auto music = ui::MUSIC_BATTLE_NAME.find("battle" + std::to_string(idx)))
                uieasy::playMusic(*music);
        },
        won ? kWinMusicSeconds : kFailMusicSeconds);
    return Value();
}

Value BattleView::showEndView(Args args) {
    // The first end notification wins. showEndViewError tests and sets the same flag, so a later
    // one neither replaces the stored result nor starts a second ending. The flag also disables
    // the back button at once, before the delayed step below has run.
    if (hasEndInformation_) return Value();
    resultData_ = argAt(args, 0);
    response_ = argAt(args, 1);
    hasEndInformation_ = true;
    logf(LogLevel::Debug, kTag, "showEndView {}", resultData_.get("result").describe());
    performWithDelay(
        *this,
        [this] {
            if (engine::Node* back = uiNode("btn_back")) back->setVisible(false);
            // Done before the dialogue starts, because a pause or slow motion left from the battle
            // would otherwise carry over into it.
            liftEnginePause();
            if (checkNeedGuideMsg()) postMsg("MsgGuideEvent", Value(), "battleOver");
            // Only the exact result "win" counts as won; anything else takes the fail trigger.
            const bool won = resultData_.get("result") == Value("win");
            const Value trigger = Value(won ? ui::STORY_TRIGGER_TYPE["battleWin"]
                                            : ui::STORY_TRIGGER_TYPE["battleFail"]);
            // Stays empty unless the dungeon type is 1. startJuqing is called either way, since
            // its callback is what leads on to the result.
            Value talkId;
            if (dungeonType_ == kStory)
                talkId = uieasy::checkJuqing(trigger, sceneCfg_.get("chapter"),
                                             sceneCfg_.get("idx"), Value());
            // The dialogue may finish after the view has gone, so the callback holds a weak
            // reference and does nothing when the cast gives null.
            uieasy::startJuqing(talkId, [self = weakSelf()] {
                if (auto* view = dynamic_cast<BattleView*>(self.get()))
                    view->takeDownAndShowResult();
            });
        },
        kEndStepSeconds);
    return Value();
}

// Runs after the closing dialogue: hides the battle interface, takes the battle down, then shows
// the result, with the series panel in between when a peak arena series is settled. It does
// nothing if the view was closed or began leaving while the dialogue played.
void BattleView::takeDownAndShowResult() {
    if (closed_ || leaving_) return;
    // This reference keeps the view and its members valid until the method returns, whatever the
    // calls below release.
    Ref<engine::Node> keep(this);
    if (uiWidget_) uiWidget_->setVisible(false);
    if (dungeonType_ == kRace)
        for (const AppendPanel& panel : appendPanels_)
            if (panel.name == kRacePanel && panel.view) panel.view->setVisible(false);
    // The scene is no longer available after this, so the steps that follow use only the values
    // kept on the view: the record, preData_, resultData_ and response_.
    takeBattleDown();
    const bool isReplay = data_.get("isBattleReplay").truthy();
    if (dungeonType_ == kPeakArena && !isReplay) {
        const bool won = resultData_.get("result") == Value("win");
        // The series is judged with this battle's result counted in. If it is decided, the series
        // panel comes first and its callback continues to showEndPanel; if not, the normal path
        // below is taken directly. Replays skip this step.
        if (seriesAfter(preData_, won).decided() && gGameUI) {
            Value next = Value::function([self = weakSelf()](Args) {
                if (auto* view = dynamic_cast<BattleView*>(self.get())) view->showEndPanel();
                return Value();
            });
            gGameUI->stackUI(kSeriesEndPanel, {resultData_, preData_, response_, next});
            return;
        }
    }
    showEndPanel();
}

// Reached directly from takeDownAndShowResult or later through the series panel's callback, hence
// the repeated leaving_ test. chooseEnd picks one of three routes from the dungeon type and the
// record.
void BattleView::showEndPanel() {
    if (leaving_) return;
    const EndChoice choice = chooseEnd(dungeonType_, data_);
    const bool won = resultData_.get("result") == Value("win");
    switch (choice.route) {
        case EndRoute::TapToReturn: {
            // A second call keeps the existing label instead of stacking another one on top.
            if (tapToReturn_) return;
            Ref<engine::Text> label =
                engine::Text::create(kTapToReturnText, ui::FONT_PATH, kTapToReturnSize);
            label->setName("lab_tap_to_return");
            label->setPosition(gDisplay.designCx, gDisplay.designCy);
            uiLayer_->addChild(label, kEndOverlayZ);
            tapToReturn_ = label;
            // Leaves as an abort, so the message sent afterwards is "onDungeonAbort", whereas the
            // City route below sends "onDungeonEnd".
            widgetex::onClick(
                *label, [this](const widgetex::ClickPayload&) { leaveToCity(OnBack::Abort); });
            return;
        }
        case EndRoute::City:
            leaveToCity(OnBack::End);
            return;
        case EndRoute::Panel:
            break;
    }
    std::string panel = choice.panel;
    // Checked before stacking, so a route naming an unregistered panel still ends on a result
    // screen.
    if (!mvc::findView(panel)) {
        logf(LogLevel::Info, kTag, "{} is not built yet: the normal result panel instead", panel);
        panel = std::string(kNormalEndPanel);
    }
    if (!gGameUI) return;
    // The argument order is a contract with the panels and differs from the series panel, which
    // takes the result, preData_, the response and a callback.
    gGameUI->stackUI(panel, {resultData_, data_, preData_, response_});
    if (checkNeedGuideMsg()) postMsg("MsgGuideEvent", Value(kGuideEventResult), Value(won));
}

Value BattleView::showEndViewError(Args args) {
    if (hasEndInformation_) return Value();
    // Shares the flag with showEndView, so an ordinary result arriving after the error is ignored.
    // resultData_ is not filled here.
    hasEndInformation_ = true;
    Value params = makeTable();
    params.set("autoClose", true);
    params.set("content", endErrorText(argAt(args, 0)));
    params.set("yesCb", Value::function([self = weakSelf()](Args) {
                   if (auto* view = dynamic_cast<BattleView*>(self.get()))
                       view->leaveToCity(OnBack::Abort);
                   return Value();
               }));
    uieasy::showMessageBox(params);
    return Value();
}

// --- Leaving ---------------------------------------------------------------------------------

void BattleView::onBackClick() {
    // Once the end information is in, the end sequence decides how the view is left, so the
    // retreat dialog must not open over it.
    if (hasEndInformation_ || leaving_ || !started_) return;
    if (dungeonType_ == kOpening) {
        uieasy::showTip(langtool::getStr(Value("battle_back_on_story_tip")));
        return;
    }
    // Takes effect at the next frame boundary. battleResume also drops a pause still waiting, so
    // continuing within the same frame leaves the battle running.
    battlePause();
    // Built on the first press and kept; later presses only show it again. The view owns the
    // dialog, which is why the button handlers can use this directly.
    if (!retreatDialog_) {
        if (!gGameUI) return;
        retreatDialog_ = gGameUI->createSimpleView(kBackLayout, uiLayer_.get());
        retreatDialog_->init();
        retreatDialog_->setLocalZOrder(kEndOverlayZ);
        retreatDialog_->addSwallowTouchLayer(SwallowTap::ignore(),
                                             ui::Color{0, 0, 0, kBackShadeAlpha}, UseColour::Yes);
        auto button = [this](std::string_view name) {
            return dynamic_cast<engine::Widget*>(
                retreatDialog_->getResourceNode("panel_box." + std::string(name)));
        };
        if (engine::Widget* goOn = button("btn_goon"))
            widgetex::onClick(*goOn, [this](const widgetex::ClickPayload&) {
                if (leaving_) return;
                retreatDialog_->setVisible(false);
                battleResume();
            });
        if (engine::Widget* retreat = button("btn_retreat"))
            widgetex::onClick(*retreat, [this](const widgetex::ClickPayload&) {
                if (leaving_) return;
                if (checkNeedGuideMsg()) postMsg("MsgGuideEvent", Value(), "battleAbort");
                leaveToCity(OnBack::Abort);
            });
    }
    retreatDialog_->setVisible(true);
    retreatDialog_->doEnterAni();
}

// The shared way out for the tap label, the City route, the error box and the retreat button.
// leaving_ is set before backToCity so that a second tap cannot start another return, and cleared
// if backToCity refuses, so the player can try again.
void BattleView::leaveToCity(OnBack post) {
    if (leaving_) return;
    leaving_ = true;
    const std::string root = rootViewName();
    const bool wasRoot = root == GameUI::kBattleView;
    // Copied now because done runs after the view is gone.
    const Value scene = sceneID_;
    const Value gate = gateID_;
    const bool won = resultData_.get("result") == Value("win");
    BackToCity way;
    way.battleView = WeakRef<engine::Node>(this);
    way.rootName = root;
    way.done = [post, wasRoot, scene, gate, won] {
        // An abort is reported only when the battle was the root view; an end is reported in
        // either case.
        if (post == OnBack::Abort && wasRoot)
            message::postMessage("onDungeonAbort", scene, Value(), gate);
        if (post == OnBack::End) message::postMessage("onDungeonEnd", scene, Value(won), gate);
    };
    if (!backToCity(std::move(way))) leaving_ = false;
}

// --- The battle story's ways out ------------------------------------------------------------

void BattleView::showRolePanel(std::function<void()> created) {
    // Without a game UI or a built role view nothing is stacked and the callback is not called.
    if (!gGameUI || !viewBuilt(kRoleView)) return;
    gGameUI->stackUI(kRoleView, {Value(kRoleCreateMode), Value::function([created](Args) {
                                     if (created) created();
                                     return Value();
                                 })});
}

// Asks the server for the city data first and leaves only when the reply arrives. Unlike
// leaveToCity it sets no done step, so no dungeon message is posted.
void BattleView::storyToCity() {
    if (!gGameNet) return;
    toCity(
        *gGameNet,
        [self = weakSelf()](const Value&) {
            auto* view = dynamic_cast<BattleView*>(self.get());
            // The view may have closed or started leaving while the request was under way.
            if (!view || view->leaving_) return;
            view->leaving_ = true;
            BackToCity way;
            way.battleView = WeakRef<engine::Node>(view);
            way.rootName = rootViewName();
            way.budget = kStoryBackBudget;
            way.minSeconds = kStoryBackSeconds;
            way.buildTables = true;
            if (!backToCity(std::move(way))) view->leaving_ = false;
        },
        [self = weakSelf()](std::optional<int64_t>, const std::optional<std::string>&,
                            const Value&) {
            if (!gGameUI) return true;
            Value options = makeTable();
            options.set("content", langtool::getStr("net_server_get_data_error"));
            // Confirming the error box repeats the whole request, provided the view still exists.
            options.set("yesCb", Value::function([self](Args) {
                            if (auto* view = dynamic_cast<BattleView*>(self.get()))
                                view->storyToCity();
                            return Value();
                        }));
            gGameUI->showErrorMessagePanel(options);
            return false;
        },
        ReplyOwner(this));
}

}  // namespace battleview
