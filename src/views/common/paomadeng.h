#pragma once
// Paomadeng: the scrolling notice bar ("common.paomadeng") at the top of the city and the guild
// hub. showPMDMsg queues a server text (at most five wait; the oldest goes first) and the bar
// scrolls them one after another, each formatted as a server push string, from the right edge
// of its 1070 px window to the left at 100 px/s; it hides when the queue is empty.

#include <deque>

#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/box_easy.h"

class Paomadeng final : public ViewBase, public uieasy::NoticeView {
public:
    static constexpr double kWindowWidth = 1070;
    static constexpr double kSpeed = 100;
    static constexpr size_t kMaxWaiting = 5;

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
