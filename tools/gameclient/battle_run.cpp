#include "battle_run.h"

#include <cstdio>

#include "app/game_ui.h"
#include "battle/battle_data_check.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "engine/director.h"
#include "uieasy/preload_easy.h"
#include "utils/langtool.h"
#include "views/battle/view.h"
#include "views/common/preloading.h"

namespace {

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

// Resumes the task once; true when it has ended.
bool stepTask(engine::Task& task) {
    return task.resume() != engine::TaskStep::Yielded;
}

}  // namespace

Result<Value> BattleRun::read(const std::string& file) {
#ifdef GAME_DEVELOPER_BUILD
    return battle::readBattleRecord(file);
#else
    (void)file;
    return Error{"--battle is an option of the developer build"};
#endif
}

BattleRun::BattleRun(Value record, BattleWindow window, std::function<bool()> ready)
    : record_(std::move(record)), window_(window), ready_(std::move(ready)) {
    hook_ = engine::Director::instance().addFrameStartHook([this] { check(); });
}

BattleRun::~BattleRun() {
    engine::Director::instance().removeFrameStartHook(hook_);
    engine::Director::instance().setPacing(engine::Pacing::RealTime);
}

void BattleRun::check() {
    engine::Director& director = engine::Director::instance();
    switch (phase_) {
        case Phase::WaitForCity: {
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
            if (screen || (gGameUI && !gGameUI->getUIRoot())) return;
            // No battle was built: back in the city, which the watch then reports.
            std::fprintf(stderr, "gameclient: the battle did not open\n");
            phase_ = Phase::Done;
            return;
        }
        case Phase::Fighting: {
            battleview::BattleView* view = rootBattleView();
            const battle::Scene* scene = view ? view->getSceneModel() : nullptr;
            if (view && scene && !scene->isAllEnd) return;
            if (scene) printLine();
            director.setPacing(engine::Pacing::RealTime);
            task_ = uieasy::onBattleCleanThen2CityAsync(WeakRef<engine::Node>(view),
                                                        std::string(GameUI::kBattleView));
            phase_ = Phase::Leaving;
            [[fallthrough]];
        }
        case Phase::Leaving:
            if (stepTask(task_)) phase_ = Phase::Done;
            return;
        case Phase::Done:
            return;
    }
}

void BattleRun::printLine() const {
    const battle::Scene* scene = rootBattleView()->getSceneModel();
    const battle::Gate* gate = scene->gate.get();
    const std::string result = gate && !gate->result.empty() ? gate->result : "none";
    const int64_t star = gate && gate->gateStar ? *gate->gateStar : 0;
    std::printf("battle: %s %s star %lld ticks %lld\n", scene->battleID.c_str(), result.c_str(),
                static_cast<long long>(star), static_cast<long long>(scene->ticksRun()));
    std::fflush(stdout);
}
