#pragma once
// Activity310 ("activity.activity310", layout "ui_activity_fl_310"): the login-day grid page, one
// cell per day of the activity five a line, the running total of the rewards and one claim
// button for the page, which claims one day per tap. A day d can be claimed once d is at most
// the furthest recorded day; the page reads the progress record again after each of its claims.

#include <cstdint>
#include <set>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "views/activity/activity_page.h"

namespace engine {
class Button;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

namespace activity310 {

// Day d can be claimed: at most the furthest of the recorded days (none recorded: 0).
bool dayReached(int64_t day, const std::set<double>& recordedDays);

}  // namespace activity310

class Activity310 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity310> RESOURCE_FILENAME{"ui_activity_fl_310"};
    static constexpr std::string_view kViewName = "activity.activity310";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override {}

    // The rule for day d on the records last read; the claimed days are not looked at.
    bool checkReceiveCondition(int64_t day) const;
    // Claims the day when it is reached and not claimed, else the tip.
    void receiveCurrDayReward(int64_t day);
    // Recomputes every cell, the totals and the button.
    void refreshItemsState();

    size_t cellCount() const { return cells_.size(); }
    // The cell of day d (1-based); null when not built.
    engine::Widget* cellWidget(int64_t day) const;

private:
    struct Cell {
        int64_t day = 0;
        Value itemId;
        Value count;
        Ref<engine::Widget> node;
    };

    engine::Task buildCells();
    void buildCell(int64_t day, const Value& data);
    void layOut();
    void readProgress();
    bool claimable(int64_t day) const;
    void claimNext();

    engine::ScrollView* scItems_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnLingqu_ = nullptr;
    engine::Widget* panelTime_ = nullptr;

    Value info_;
    Value itemInfoTb_;
    Value serverData_;
    std::set<double> claimed_;
    std::set<double> recordedDays_;
    std::vector<Cell> cells_;
    activity::EndCountdown countdown_;
    double scrollWidth_ = 0;
    double scrollHeight_ = 0;
};
