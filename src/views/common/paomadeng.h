#pragma once
// Paomadeng: the scrolling notice bar ("common.paomadeng") at the top of the city and the guild
// hub. showPMDMsg queues a server text (at most five wait; the oldest goes first) and the bar
// scrolls them one after another, each formatted as a server push string, from the right edge
// of its 1070 x 120 window to the left at 100 px/s, 0.1 s after it starts and 0.2 s before the
// next; it hides when the queue is empty. The bar is a nine-slice picture of 1093 x 79, 415
// above the design centre, and the window clips with the same picture as its stencil.

#include <deque>

#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/box_easy.h"

class Paomadeng final : public ViewBase, public uieasy::NoticeView {
public:
    static constexpr double kWindowWidth = 1070;
    static constexpr double kWindowHeight = 120;
    static constexpr double kBarWidth = 1093;
    static constexpr double kBarHeight = 79;
    static constexpr double kStartDelay = 0.1;
    static constexpr double kEndDelay = 0.2;
    static constexpr double kSpeed = 100;
    static constexpr size_t kMaxWaiting = 5;

    // How long a label of that width stands in the bar: the pauses and its run through the
    // window at kSpeed, from just beyond its right edge to just beyond its left.
    static double runSeconds(double labelWidth) {
        return kStartDelay + (kWindowWidth + labelWidth) / kSpeed + kEndDelay;
    }

    void onBeforeInit() override { useInitTouchLayer_ = false; }
    void onCreate(Args args) override;
    void showPMDMsg(const Value& text) override;

    size_t waiting() const { return queue_.size(); }
    bool scrolling() const { return scrolling_; }

private:
    void next();

    std::deque<Value> queue_;
    bool scrolling_ = false;
    engine::Node* window_ = nullptr;
};
