#pragma once
// The recharge-day pages of the hub, refreshed on "currencyRefresh" and when their tab is chosen
// again:
// - Activity89 ("activity.activity89", "ui_activity_hd_89"): tiers as tabs, each with a daily
//   reward for recharging the tier amount today and chests for enough such days along a bar,
//   and the way to the recharge screen;
// - Activity61 ("activity.activity61", "ui_activity_hd_61"): a recharge target per activity
//   day and a grand prize for meeting enough of them.
// The row rules are the kit's (uieasy/activity_easy_days.h), which the badges read too.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "uieasy/activity_easy_days.h"
#include "views/activity/activity_page.h"
#include "views/activity/event_pieces.h"

namespace engine {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine

class Activity89 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity89> RESOURCE_FILENAME{"ui_activity_hd_89"};
    static constexpr std::string_view kViewName = "activity.activity89";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;

    // Ids other than 89 count in recharged gold and show every tab of the layout.
    bool isLingShi() const;
    // The tier shown (1-based), and its state as the page read it last.
    int64_t shownTier() const { return shownTier_; }
    const std::vector<uieasy::DaysTier>& tiers() const { return tiers_; }
    uieasy::DaysTierState tierState(int64_t tier) const;
    // Today's day number: the seconds since the start divided by a day, rounded up.
    int64_t today() const;
    void onChangePage(int64_t tier);

private:
    struct Chest {
        Ref<engine::Widget> node;
        activity::ScoreChest figure;
    };

    void readData();
    void resetView(int64_t tier);
    void setTodayShow(int64_t tier);
    void setBaoxiangShow(int64_t tier);
    void showBaoxiangAwards(size_t chest, int64_t tier);
    void claimChest(size_t chest, int64_t tier);
    const uieasy::DaysTier* tierOf(int64_t tier) const;

    Value info_;
    Value progress_;
    std::vector<uieasy::DaysTier> tiers_;
    std::vector<engine::Button*> tabs_;
    std::vector<Chest> chests_;
    int64_t shownTier_ = 1;
    activity::EndCountdown countdown_;
    engine::Widget* panelDay_ = nullptr;
    engine::Widget* panelProgress_ = nullptr;
    engine::Widget* chestModel_ = nullptr;
    engine::Node* chestAwards_ = nullptr;
};

class Activity61 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity61> RESOURCE_FILENAME{"ui_activity_hd_61"};
    static constexpr std::string_view kViewName = "activity.activity61";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;
    void onClose() override;

    bool checkReceiveCondition(int64_t position) const;
    int64_t getRechargeDays() const;
    // The activity day shown: the seconds since the start divided by a day, rounded down, + 1.
    int64_t currentDay() const;
    // The panel of a row; the grand prize is the fixed panel.
    engine::Widget* rowWidget(int64_t position) const;

private:
    void readData();
    void writeDays();
    void setListItemState(engine::Widget& panel, int64_t position);
    void fillRow(engine::Widget& panel, int64_t position, const Value& row);

    Value info_;
    Value rows_;
    Value progress_;
    std::set<double> claimed_;
    std::vector<std::pair<int64_t, Ref<engine::Widget>>> built_;
    activity::EndCountdown countdown_;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
    engine::Widget* prize_ = nullptr;
    engine::Text* labDay_ = nullptr;
    engine::Text* labGold_ = nullptr;
};
