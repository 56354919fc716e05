#pragma once
// PreLoadingView: the preloading screen ("common.preloading"), the cover of every heavy change of
// the root view (into a battle or a replay, back to the city, from login into the city). It lives
// on the message layer, so it stays up while the root below it is replaced.
//
// Model. startLoading (its init) covers the screen with a black layer that swallows every touch,
// shows the loading figure with a tip, and runs the caller's load task as its cooperative task:
// twice a frame for at least kLeastBudget resumes, then the rest in one frame. The screen stays
// up for the caller's minimum time, counted down by every frame from the opening; the load's
// running time is subtracted once more when it ends. In the first frame after the end of the
// load in which the remaining time is below 0, it begins to close: kCloseDelay later it closes
// and runs the done step.
//
// A load that breaks off (a missing resource) or raises an error ends in the "add_res_err" box;
// the done step never runs. Its OK closes the screen; when the task had closed the root view
// (a launch closes the city first), the city comes back as the root with its stack. The same
// holds after the done step: a screen never leaves the player without a root.

#include <functional>
#include <string>
#include <string_view>

#include "mvc/preloading_screen.h"
#include "mvc/view_base.h"

class PreLoadingView final : public ViewBase, public PreloadingScreen {
public:
    static constexpr int kTipCount = 15;
    static constexpr std::string_view kTipKey = "loading_tip_";
    static constexpr std::string_view kErrorKey = "add_res_err";
    static constexpr std::string_view kLoadingText = "loading";
    static constexpr int kLeastBudget = 300;
    static constexpr double kCloseDelay = 0.1;
    static constexpr uint8_t kCoverOpacity = 220;

    // The init of the Part: keeps the task and the done step, then init with the budget and the
    // minimum time.
    void startLoading(std::function<engine::Task()> load, std::function<void()> done, int budget,
                      double minSeconds) override;
    void setAfterLoadError(std::function<void()> afterError) override {
        afterError_ = std::move(afterError);
    }

    void onCreate(Args args) override;
    void onViewUpdate(double dt) override;

    double delayTime() const { return delayTime_; }
    bool asyncOver() const { return asyncOver_; }
    bool asyncBreak() const { return asyncBreak_; }
    bool isOver() const { return isOver_; }
    const std::string& tip() const { return tip_; }

private:
    void onLoadOver(double elapsedSeconds, AsyncLoad::Reason reason);
    void closeAndFinish();
    void showLoadError();
    static std::string drawTip();

    std::function<engine::Task()> onLoadingCb_;
    std::function<void()> onOverCb_;
    std::function<void()> afterError_;
    double delayTime_ = 0;
    bool asyncOver_ = false;
    bool asyncBreak_ = false;
    bool isOver_ = false;
    std::string tip_;
};
