#pragma once
// The first-recharge offer of activity 14: one reward row claimed once, as soon as anything was
// recharged. Two screens show it and decide their one button `btn_ok` from the records, read
// again on every refresh:
// - Activity14 ("activity.activity14", layout "ui_activity_fl_14"), a page of the welfare hub:
//   nothing recharged opens the recharge screen, claimable claims row 1 (then the city rebuilds
//   its icons on "msgRightUpBtnsRefresh"), claimed is disabled;
// - Activity14Preview ("activity.activity14_preview", layout "ui_activity_fl_14_tanchuang"),
//   stacked with (14, isPopUP): after its intro it leads to the recharge screen or to the welfare
//   hub on this tab, and claims nothing itself.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/activity_page.h"
#include "views/activity/offer_rules.h"

namespace engine {
class Button;
class Node;
class Widget;
}  // namespace engine

namespace offers {
// The hero, its pedestal and the row-1 rewards of activity 14 in the screen's nodes.
struct FirstRechargeLook {
    engine::Node* hero = nullptr;
    engine::Node* circle = nullptr;
    std::vector<engine::Node*> rewards;
};
FirstRechargeLook showFirstRecharge(engine::Node& spineHolder, engine::Node& itemHolder,
                                    const Value& activityId);
}  // namespace offers

class Activity14 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity14> RESOURCE_FILENAME{"ui_activity_fl_14"};
    static constexpr std::string_view kViewName = "activity.activity14";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;

    offers::FirstState btnState() const { return state_; }

private:
    void onOk();

    offers::FirstState state_ = offers::FirstState::Recharge;
    engine::Node* nodeItem_ = nullptr;
    engine::Node* nodeSpine_ = nullptr;
    engine::Button* btnOk_ = nullptr;
};

class Activity14Preview final : public ViewBase {
public:
    static constexpr ResourceFile<Activity14Preview> RESOURCE_FILENAME{
        "ui_activity_fl_14_tanchuang"};
    static constexpr std::string_view kViewName = "activity.activity14_preview";

    static constexpr double kFirstShow = 1.2;
    static constexpr double kSecondShow = 0.3;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override { close(false); }
    void resetShow();

    // Removes the screen; without skipNext a chain popup then moves the chain on.
    void close(bool skipNext);
    offers::FirstState btnState() const { return state_; }

private:
    void onOk();

    Value activityId_;
    bool isPopUP_ = false;
    bool closed_ = false;
    offers::FirstState state_ = offers::FirstState::Recharge;
    engine::Node* nodeItem_ = nullptr;
    engine::Node* nodeSpine_ = nullptr;
    engine::Node* nodeCenter_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Button* btnClose_ = nullptr;
};
