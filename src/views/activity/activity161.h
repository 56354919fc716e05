#pragma once
// Activity161 ("activity.activity161", layout "ui_activity_dl_161"): the new-server seven-day
// event, opened with (161) from the city's `btn_qiri3`. Day buttons (locked ones greyed with a
// lock), the chosen day's tabs, and the chosen tab's rows: login, daily and accumulated
// recharge and target rows (seven_day_rules.h) or one half-price offer; the score chests of 167
// with their bar, and 167's big reward in two looks. Today's day number is taken once at
// opening. Badges on day and tab buttons and on the city's `btn_qiri3`; "currencyRefresh"
// redraws the current tab's rows in place.

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/event_pieces.h"
#include "views/activity/seven_day_chests.h"
#include "views/activity/seven_day_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class Activity161 final : public ViewBase {
public:
    static constexpr ResourceFile<Activity161> RESOURCE_FILENAME{"ui_activity_dl_161"};
    static constexpr std::string_view kViewName = "activity.activity161";
    static constexpr double kBadgeDelay = 0.1;
    static constexpr double kVoiceDelay = 0.3;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    // 0.1 s later: the current tab's rows gathered again and redrawn onto the rows in the list,
    // then the badges (a half-price tab is not redrawn).
    void resetShow();
    void setBaoxiangShow();
    void refreshDayRedDot();
    bool checkDayRedDotShow(size_t day) const;
    bool checkJifenRedDotShow() const;
    // The city's `btn_qiri3`: the event flag, or the chest flag when that is false.
    void refreshCityRedDot();
    bool eventFlag() const;

    void selectDay(size_t day);
    void selectTab(size_t tab);
    void showLook(int look);
    void tapChest(size_t k);

    int64_t today() const { return today_; }
    const std::vector<seven_day::Day>& days() const { return days_; }
    std::optional<size_t> currentDay() const { return curDay_; }
    size_t currentTab() const { return curTab_; }
    int look() const { return look_; }
    std::optional<seven_day::ChestState> chestState(size_t k) const;

private:
    void readTabs();
    void buildDayButtons();
    void buildChests();
    void showTab();
    void fillRow(engine::Widget& item, const seven_day::GatheredRow& row);
    void fillHalfPrice(const seven_day::GatheredRow& row);
    void claimRow(const seven_day::GatheredRow& row);
    void buyOffer(const seven_day::GatheredRow& row);
    void startCountdown();
    void refreshCountdown();
    bool done(const seven_day::GatheredRow& row) const;
    Value tabRow(size_t day, size_t tab) const;
    int64_t kindOfCurrentTab() const;

    Value tabRows_;
    std::vector<seven_day::Day> days_;
    int64_t today_ = 1;
    size_t openDays_ = 0;
    std::optional<size_t> curDay_;
    size_t curTab_ = 0;
    std::vector<seven_day::GatheredRow> rows_;
    std::vector<Ref<engine::Widget>> rowWidgets_;
    // Rows claimed or bought on this screen: done even when the reply carried no progress.
    std::set<std::pair<int64_t, int64_t>> doneHere_;
    std::vector<engine::Button*> dayButtons_;
    std::vector<engine::Button*> tabButtons_;
    seven_day::ChestBar chests_;
    int look_ = 1;
    std::optional<double> end_;
    bool cityBadgeLogged_ = false;

    engine::Button* btnEnd_ = nullptr;
    engine::Node* panelTime_ = nullptr;
    engine::Text* labelDay_ = nullptr;
    engine::Text* labelHour_ = nullptr;
    engine::Text* permanent_ = nullptr;
    engine::ListView* listDays_ = nullptr;
    engine::ListView* listTabs_ = nullptr;
    engine::ListView* listItems_ = nullptr;
    engine::Button* tempDay_ = nullptr;
    engine::Button* tempTab_ = nullptr;
    engine::Widget* lock_ = nullptr;
    engine::Widget* item3_ = nullptr;
    engine::Widget* item10_ = nullptr;
    engine::Widget* panelHalf_ = nullptr;
    engine::Node* halfAwards_ = nullptr;
    engine::Text* labPrice_ = nullptr;
    engine::Text* labNowPrice_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* chestHolder_ = nullptr;
    engine::Text* labScore_ = nullptr;
    engine::Widget* chestTemplate_ = nullptr;
    engine::Node* nodeSpine_ = nullptr;
    engine::ImageView* imgName_ = nullptr;
    engine::Button* imgBig_ = nullptr;
};
