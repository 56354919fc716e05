#include "views/common/preloading.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "base/error_hook.h"
#include "base/log.h"
#include "base/random.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_ui/ui/node_func.h"

namespace {

const mvc::ViewRegistration<PreLoadingView> kRegistration{"common.preloading"};

constexpr std::string_view kTag = "[PreLoadingView]";
// Set once closing has begun, so no later frame starts it again.
constexpr double kNeverAgain = 99999;

engine::Task emptyLoad() {
    co_return;
}

// Brings the city back as the root when a load closed the root and ended without a new one.
void restoreRootIfGone() {
    if (!gGameUI || gGameUI->getUIRoot()) return;
    logWarn(kTag, "no root view after the load: back to the city");
    guard("PreLoadingView.restoreRoot", [] { gGameUI->switchUI(GameUI::kCityView); });
}

}  // namespace

void PreLoadingView::startLoading(std::function<engine::Task()> load, std::function<void()> done,
                                  int budget, double minSeconds) {
    onLoadingCb_ = std::move(load);
    onOverCb_ = std::move(done);
    init({Value(budget), Value(minSeconds)});
}

std::string PreLoadingView::drawTip() {
    // From a drawn tip down to the first, the first text that is not empty.
    for (int64_t n = generalRandom().nextInt(1, kTipCount); n >= 1; --n) {
        std::string text = langtool::getStr(Value(std::string(kTipKey) + std::to_string(n)));
        if (!text.empty()) return text;
    }
    return {};
}

void PreLoadingView::onCreate(Args args) {
    const int budget =
        std::max(kLeastBudget, static_cast<int>(args.size() > 0 ? args[0].toNumber(0) : 0));
    delayTime_ = args.size() > 1 ? args[1].toNumber(0) : 0;
    asyncOver_ = false;
    asyncBreak_ = false;
    isOver_ = false;

    // Every touch goes to the cover and does nothing.
    addSwallowTouchLayer(SwallowTap::ignore(), ui::Color{0, 0, 0, kCoverOpacity}, UseColour::Yes,
                         TapSound::silent());
    tip_ = drawTip();
    uieasy::showLoadingAni(this, kLoadingText, tip_);

    std::function<engine::Task()> load = onLoadingCb_;
    if (!load) {
        logWarn(kTag, "opened without a load task");
        load = emptyLoad;
    }
    asyncFor([load = std::move(load)] { return load(); },
             [this](double elapsed, AsyncLoad::Reason reason) { onLoadOver(elapsed, reason); },
             budget);
}

void PreLoadingView::onLoadOver(double elapsedSeconds, AsyncLoad::Reason reason) {
    delayTime_ -= elapsedSeconds;
    if (reason == AsyncLoad::Reason::Finished) {
        asyncOver_ = true;
        return;
    }
    // A missing resource breaks the load off; an error raised in it ends it the same way.
    asyncBreak_ = true;
    logf(LogLevel::Warn, kTag, "the load {} after {:.2f} s",
         reason == AsyncLoad::Reason::Break ? "broke off" : "failed", elapsedSeconds);
    showLoadError();
}

void PreLoadingView::showLoadError() {
    WeakRef<ViewBase> self = weakSelf();
    Value params = makeTable();
    params.set("content", langtool::getStr(Value(kErrorKey)));
    params.set("yesCb", Value::function([self, after = afterError_](Args) {
                   Ref<ViewBase> view = self.lock();
                   if (!view) return Value();
                   view->onClose();
                   if (after) {
                       after();
                       return Value();
                   }
                   restoreRootIfGone();
                   return Value();
               }));
    uieasy::showMessageBox(params);
}

void PreLoadingView::onViewUpdate(double dt) {
    if (asyncBreak_ || isOver_) return;
    delayTime_ -= dt;
    if (!(delayTime_ < 0) || !asyncOver_) return;
    isOver_ = true;
    delayTime_ = kNeverAgain;
    engine::performWithDelay(
        *this, [this] { closeAndFinish(); }, kCloseDelay);
}

void PreLoadingView::closeAndFinish() {
    // The screen goes with its own close; what follows must not touch it.
    Ref<ViewBase> keep(this);
    std::function<void()> done = std::exchange(onOverCb_, {});
    onClose();
    if (done) guard("PreLoadingView.done", done);
    restoreRootIfGone();
}
