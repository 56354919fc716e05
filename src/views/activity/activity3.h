#pragma once
// Activity3 ("activity.activity3", layout "ui_activity_hd_3"): the login-day list page, one row
// per reward line with its claim button, for the login-day activities 3, 57, 130, 131, 140, 141,
// 201, 401 and the level rewards of 51, each with its text, title picture and claim rule from
// the table below. Rows build two a frame; only those inside the list's visible band show.
//
// The page reads its records once, at creation: a claim re-checks the row on them and, once
// granted, changes only its row (the progress record is never read again).

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "views/activity/activity_page.h"

namespace engine {
class ImageView;
class ListView;
class Widget;
}  // namespace engine

namespace activity3 {

// When a row (its day, or for 51 its level, in field 1) can be claimed.
enum class Rule {
    // The day is recorded and is today's day number.
    Today,
    // The day is recorded.
    Recorded,
    // The day is at most the furthest recorded day.
    UpToFurthest,
    // The level is at most the player's.
    Level,
    // An id outside the table: nothing is claimable.
    None,
};

struct Display {
    std::string rowKey;
    // Nothing keeps the layout's title.
    std::optional<std::string> title;
    Rule rule = Rule::None;
};
// The settings of the id; an id outside the table shows "activity3_item_text" rows under the
// layout's title, none claimable.
const Display& display(int64_t activityId);
bool known(int64_t activityId);

// What the rules read: the recorded days, today's day number and the player's level.
struct Standing {
    std::set<double> recordedDays;
    int64_t today = 0;
    double level = 0;
};
// The day or level of a row; a field that is no number counts 9999.
double rowNeed(const Value& row);
bool canClaim(Rule rule, const Value& row, const Standing& standing);
// The number in the row's text: for 51 its level (the position when absent), else the position.
int64_t rowNumber(int64_t activityId, const Value& row, int64_t position);

}  // namespace activity3

class Activity3 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity3> RESOURCE_FILENAME{"ui_activity_hd_3"};
    static constexpr std::string_view kViewName = "activity.activity3";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override {}
    void onClose() override;

    // The rule of the table for row position idx, on the records read at creation; the claimed
    // rows are not looked at.
    bool checkReceiveCondition(int64_t idx) const;
    // The rows built so far and the widget of a row position (1-based); null when not built.
    size_t builtRowCount() const { return rows_.size(); }
    engine::Widget* rowWidget(int64_t position) const;

private:
    struct Row {
        int64_t position = 0;
        Ref<engine::Widget> node;
    };

    engine::Task buildRows();
    void buildRow(int64_t position, const Value& data);
    void claim(int64_t position);
    activity3::Standing standing() const;
    int64_t id() const;

    engine::ImageView* imgTitle_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelTime_ = nullptr;
    engine::Widget* panelItem_ = nullptr;

    Value info_;
    Value itemInfoTb_;
    Value serverData_;
    std::set<double> claimed_;
    std::vector<Row> rows_;
    activity::EndCountdown countdown_;
};
