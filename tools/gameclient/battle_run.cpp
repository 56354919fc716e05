/*
 * Plays one battle record inside the running client as a small state machine, stepped by a
 * frame-start hook. Every frame, check() looks at the global UI (root view, preloading screen,
 * result panel) and moves phase_ forward, never back, ending at Done. Nothing here blocks: a
 * condition that does not hold yet is asked again on the next frame. Headless, the steps also
 * switch the director's pacing and tap the leave control, whereas in a window those are left
 * alone.
 */
#include "battle_run.h"

#include <cstdio>

#include "app/game_ui.h"
#include "battle/battle_data_check.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "engine/director.h"
#include "engine/touch_injection.h"
#include "utils/langtool.h"
#include "views/battle/view.h"
#include "views/common/preloading.h"

namespace {

// Null covers both a missing root and a root of another type, so callers read it as "the battle is
// not on screen".
battleview::BattleView* rootBattleView() {
    if (!gGameUI || !gGameUI->getUIRoot()) return nullptr;
    return dynamic_cast<battleview::BattleView*>(gGameUI->getUIRoot());
}

bool cityIsRoot() {
    return gGameUI && gGameUI->getUIRoot() && gGameUI->getUIRootName() == GameUI::kCityView;
}

// The launcher's budget and minimum time.
constexpr int kLoadingBudget = 250;
constexpr double kLoadingMinSeconds = 2;
constexpr std::string_view kPreloadingView = "common.preloading";

const PreLoadingView* preloadingScreen() {
    if (!gGameUI) return nullptr;
    return dynamic_cast<const PreLoadingView*>(
        gGameUI->messageLayer().getChildByName(kPreloadingView));
}

// The city is the root again and the preloading screen has gone.
bool backInCity() {
    return cityIsRoot() && !preloadingScreen();
}

// A node's own flag is not enough, as a hidden parent hides it too, so the whole chain up to the
// top is tested.
bool shownInTree(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The result panels' leave controls: the node that fades in and the back button in it.
struct LeavePaths {
    std::string_view controls;
    std::string_view back;
};
// The first row whose two nodes both exist decides. In the last row the button is its own fading
// node, so its own opacity is tested.
constexpr LeavePaths kLeavePaths[] = {
    {"panel_show.node_back", "panel_show.node_back.btn_back"},  // the timed panels
    {"panel_box", "panel_box.btn_back"},                        // the coin trial's
    {"btn_back", "btn_back"},                                   // the arena result's
};

// What a player taps to leave the result: the battle's tap-to-return label, or the result
// panel's back button once its leave controls have faded in and the new view takes touches.
engine::Node* leaveControl() {
    battleview::BattleView* view = rootBattleView();
    if (view && view->tapToReturnLabel()) return view->tapToReturnLabel();
    ViewBase* top = gGameUI ? gGameUI->getStackTopView() : nullptr;
    // A top view equal to the battle view means no result panel is stacked over it yet.
    if (!top || top == view || !top->getResourceNode()) return nullptr;
    if (top->getChildByName(ViewBase::kInitTouchNodeName)) return nullptr;
    for (const LeavePaths& paths : kLeavePaths) {
        engine::Node* controls = top->getResourceNode(paths.controls);
        engine::Node* back = top->getResourceNode(paths.back);
        if (!controls || !back) continue;
        // The panel is known but not ready, so the search stops here and the caller asks again
        // next frame.
        if (!shownInTree(back) || controls->getOpacity() < 255) return nullptr;
        return back;
    }
    return nullptr;
}

}  // namespace

Result<Value> BattleRun::read(const std::string& file) {
    return battle::readBattleRecord(file);
}

BattleRun::BattleRun(Value record, BattleWindow window, std::function<bool()> ready)
    : record_(std::move(record)), window_(window), ready_(std::move(ready)) {
    // The hook holds this object's address, so the object must not move, and the destructor has to
    // remove the hook.
    hook_ = engine::Director::instance().addFrameStartHook([this] { check(); });
}

BattleRun::~BattleRun() {
    engine::Director::instance().removeFrameStartHook(hook_);
    // The run may be torn down in the middle of a battle, with the virtual clock still on.
    engine::Director::instance().setPacing(engine::Pacing::RealTime);
}

void BattleRun::check() {
    engine::Director& director = engine::Director::instance();
    switch (phase_) {
        case Phase::WaitForCity: {
            // ready_ must hold a callable, since calling an empty std::function throws.
            if (!cityIsRoot() || !ready_()) return;
            uieasy::BattleEntry entry;
            entry.battleData = record_;
            entry.budget = kLoadingBudget;
            entry.minSeconds = kLoadingMinSeconds;
            if (!uieasy::enterBattle(std::move(entry))) {
                std::fprintf(stderr, "gameclient: the battle did not open\n");
                phase_ = Phase::Done;
                return;
            }
            phase_ = Phase::Entering;
            return;
        }
        case Phase::Entering: {
            if (rootBattleView()) {
                phase_ = Phase::Fighting;
                if (window_ == BattleWindow::No) director.setPacing(engine::Pacing::Virtual);
                return;
            }
            const PreLoadingView* screen = preloadingScreen();
            if (screen && screen->asyncBreak()) {
                // The box waits for a tap; headless nobody taps it.
                failed_ = true;
                std::fprintf(stderr, "gameclient: %s\n",
                             langtool::getStr(Value(PreLoadingView::kErrorKey)).c_str());
                phase_ = Phase::Done;
                if (window_ == BattleWindow::No) director.end();
                return;
            }
            // Loading goes on while the screen is up or the UI is between two roots.
            if (screen || (gGameUI && !gGameUI->getUIRoot())) return;
            // No battle was built: back in the city, which the watch then reports.
            std::fprintf(stderr, "gameclient: the battle did not open\n");
            phase_ = Phase::Done;
            return;
        }
        case Phase::Fighting: {
            battleview::BattleView* view = rootBattleView();
            const battle::Scene* scene = view ? view->getSceneModel() : nullptr;
            // Without a scene there is nothing to print, and without a battle view there is no
            // result to tap, so that case goes straight to Leaving.
            if (view && scene && !scene->isAllEnd) return;
            if (scene) printLine();
            phase_ = view ? Phase::Result : Phase::Leaving;
            return;
        }
        case Phase::Result: {
            if (backInCity()) {
                finish();
                return;
            }
            // In the window the player taps; headless the run taps as soon as the control shows.
            engine::Node* control = leaveControl();
            if (!control || window_ == BattleWindow::Yes) return;
            // Set before the tap, so that the way back runs in real time. The phase then moves on,
            // which keeps it to a single tap.
            director.setPacing(engine::Pacing::RealTime);
            engine::touch::tap(engine::touch::centreOf(*control));
            phase_ = Phase::Leaving;
            return;
        }
        case Phase::Leaving:
            if (backInCity()) finish();
            return;
        case Phase::Done:
            return;
    }
}

void BattleRun::finish() {
    // Needed again here because a battle view that vanishes while Fighting skips the switch made
    // before the tap.
    engine::Director::instance().setPacing(engine::Pacing::RealTime);
    std::printf("back in the city\n");
    std::fflush(stdout);
    phase_ = Phase::Done;
}

// Needs a root battle view with a scene, which check() has tested just before the call. A gate
// that is missing or has no result and no star prints "none" and star 0.
void BattleRun::printLine() const {
    const battle::Scene* scene = rootBattleView()->getSceneModel();
    const battle::Gate* gate = scene->gate.get();
    const std::string result = gate && !gate->result.empty() ? gate->result : "none";
    const int64_t star = gate && gate->gateStar ? *gate->gateStar : 0;
    std::printf("battle: %s %s star %lld ticks %lld\n", scene->battleID.c_str(), result.c_str(),
                static_cast<long long>(star), static_cast<long long>(scene->ticksRun()));
    std::fflush(stdout);
}
