#pragma once
// Activity160 ("activity.activity160", layout "ui_activity_dl_160"): the one-time reward of
// activity 160, opened with (160) from the city or (160, true) by the start-up chain. It shows
// row 1's rewards and claims them once; a successful claim closes it and leaves the chain, sets
// the activity-list flag (the city drops its icon) and shows the rewards above every screen.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

class Activity160 final : public ViewBase {
public:
    static constexpr ResourceFile<Activity160> RESOURCE_FILENAME{"ui_activity_dl_160"};
    static constexpr std::string_view kViewName = "activity.activity160";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override { close(false); }

    void close(bool leftChain);
    void claim();

private:
    Value activityId_;
    bool isPopUP_ = false;
    bool closed_ = false;
    engine::Node* nodeItem_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Button* btnClose_ = nullptr;
};
