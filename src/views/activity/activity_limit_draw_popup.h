#pragma once
// ActivityLDPopupPanel ("activity.activity_limit_draw_popup", layout
// "ui_activity_xianshi_popup"): the start-up chain's announcement of the time-limited draw,
// opened with 0 (activity 152) or 1 (153). It shows the event's background, its weapon and skin
// and the hero's skills 2 to 5; close moves the chain on, go leaves it and, once the chain is
// gone, asks "timeLimitDrawCard/get" and opens the event on its reply.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
}  // namespace engine

class ActivityLDPopupPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ActivityLDPopupPanel> RESOURCE_FILENAME{
        "ui_activity_xianshi_popup"};
    static constexpr std::string_view kViewName = "activity.activity_limit_draw_popup";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override { close(Go::No); }

    enum class Go { No, Yes };
    void close(Go go);
    int64_t activityId() const { return activityId_; }

private:
    void showItems(const Value& fields);
    void showSkills(const Value& cardId, const Value& skinId);

    Value isGlobal_;
    int64_t activityId_ = 152;
    bool closed_ = false;
    engine::ImageView* imgBg_ = nullptr;
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnGo_ = nullptr;
    engine::Node* nodeWeapon_ = nullptr;
    engine::Node* nodeSkin_ = nullptr;
    engine::Node* nodeSkill_ = nullptr;
};
