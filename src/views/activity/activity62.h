#pragma once
// Activity62 ("activity.activity62", layout "ui_activity_fl_62"): the VIP-level page of the
// hub. Only the rows of the player's VIP level and the next two show; a row can be claimed once
// the VIP level reaches its level (field 1), and its claim sends its position among all rows.
// Showing the tab again after a VIP change rebuilds the page.

#include <cstdint>
#include <set>

#include "base/value.h"
#include "views/activity/activity_page.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

class Activity62 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity62> RESOURCE_FILENAME{"ui_activity_fl_62"};
    static constexpr std::string_view kViewName = "activity.activity62";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;
    void onClose() override;

    void initData();
    void initView();
    bool checkReceiveCondition(int64_t index) const;
    engine::Widget* rowWidget(int64_t index) const;
    double lastVipLevel() const { return lastVipLevel_; }

private:
    Value itemInfoTb_;
    std::set<double> claimed_;
    double lastVipLevel_ = 0;
    activity::EndCountdown countdown_;
    engine::Node* panelTime_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
};
