#pragma once
// The privilege-days page of the welfare hub ("activity.activity174", layout
// "ui_activity_fl_174"). Row 1 sells the privilege (field 1 the product, 2 the purchase kind, 3
// the days bought); while it lasts (`stillTimer` of the progress), every paid row from row 2 on
// is claimed free ("activity/getReward" with times 1), free rows always are, and otherwise a
// row is bought by itself through activityRecharge with its own index. Every push 13 re-reads
// and redraws; one for activity 174 with a reward shows it 0.1 s later.

#include <cstdint>
#include <map>

#include "base/ref.h"
#include "base/value.h"
#include "views/activity/activity_page.h"
#include "views/activity/purchase_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine

class Activity174 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity174> RESOURCE_FILENAME{"ui_activity_fl_174"};
    static constexpr std::string_view kViewName = "activity.activity174";
    static constexpr double kRefreshDelay = 0.1;

    void bindNodes() override;
    void onCreate(Args args) override;
    // Re-reads the records; redraws nothing.
    void resetShow() override { readData(); }
    void onClose() override;

    purchase::PrivilegeRow checkBtnState(int64_t index) const;
    int64_t daysLeft() const;
    engine::Widget* rowWidget(int64_t index) const;

private:
    void readData();
    void setBtnBuyDaysState();
    void refreshAllItems();
    void setListItemState(engine::Widget& row, int64_t index);
    void press(int64_t index);
    void refreshSoon();

    Value rows_;
    Value progress_;
    std::map<int64_t, Ref<engine::Widget>> built_;
    activity::EndCountdown countdown_;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
    engine::Node* panelTime_ = nullptr;
    engine::Button* btnBuyDays_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
};
