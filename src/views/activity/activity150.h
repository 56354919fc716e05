#pragma once
// Activity150 ("activity.activity150", layout "ui_activity_hd_150"): the seven-day task page of
// the hub. Task rows grouped by day (field 4) and category (record type), judged by the
// record-type table; score rows (field 1 = 0) as chests on a bar; the showcase hero of row 1's
// field 6. Days open up to today (days of 86400 s from the begin time); the first shown is
// min(today, N). Back from a screen a forward button opened, with only the hub left on the
// stack, a changed `record` shows the current day again.

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "views/activity/activity_page.h"
#include "views/activity/event_pieces.h"
#include "views/activity/seven_day_chests.h"
#include "views/activity/seven_day_rules.h"

namespace engine {
class Button;
class ListView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class Activity150 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity150> RESOURCE_FILENAME{"ui_activity_hd_150"};
    static constexpr std::string_view kViewName = "activity.activity150";

    void bindNodes() override;
    void onCreate(Args args) override;
    // Reads the data again and shows the current day again (its first category).
    void resetShow() override;

    bool checkReceiveCondition(int64_t rowIndex) const;
    void taskGo(int64_t recordType);
    void setBaoxiangShow();

    void selectDay(int64_t day);
    void selectCategory(size_t k);
    void tapChest(size_t k);

    int64_t today() const { return today_; }
    int64_t currentDay() const { return curDay_; }
    int64_t dayCount() const { return plan_.dayCount(); }
    const std::vector<int64_t>& categories() const { return categories_; }
    std::optional<seven_day::ChestState> chestState(size_t k) const;

private:
    void readData();
    void buildDays();
    void buildChests();
    void showTasks(int64_t recordType);
    void fillTask(engine::Widget& item, int64_t rowIndex);
    void claim(int64_t rowIndex);
    void startCountdown();

    Value rows_;
    Value progress_;
    Value recordCopy_;
    int64_t today_ = 1;
    seven_day::TaskPlan plan_;
    std::vector<int64_t> dayNumbers_;
    int64_t curDay_ = 0;
    std::vector<int64_t> categories_;
    std::vector<engine::Button*> dayButtons_;
    seven_day::ChestBar chests_;
    std::set<int64_t> claimedHere_;
    activity::EndCountdown countdown_;

    engine::Node* panelTime_ = nullptr;
    engine::ListView* listDay_ = nullptr;
    engine::Button* tempDay_ = nullptr;
    engine::Widget* lock_ = nullptr;
    engine::Button* taskButtons_[3] = {nullptr, nullptr, nullptr};
    engine::ListView* listTask_ = nullptr;
    engine::Widget* taskTemplate_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* chestHolder_ = nullptr;
    engine::Widget* chestTemplate_ = nullptr;
    engine::Text* labScore_ = nullptr;
    engine::Node* bigAwards_ = nullptr;
    engine::Text* labTip_ = nullptr;
};
