#pragma once
// Activity10 ("activity.activity10"): the recharge tier page, cumulative recharge or a counted
// value by tiers, for activities 10, 13, 67, 129, 135, 146, 147, 149, 204, 205, 211, 404, 405
// and 411, each with its texts and title picture from the display table below. A tier not
// reached leads to the recharge or the task screen by the activity's id set, else its claim
// button is disabled.

#include <cstdint>
#include <optional>
#include <string>

#include "views/activity/tier_page.h"

namespace activity10 {

// The display settings of an activity of the recharge page. The row text key, the total label
// text key of the counted-value activities, both followed by "_" and the text variant (field 2
// of row 1) where byVariant says so.
struct Display {
    std::string rowKey;
    bool byVariant = false;
    // Nothing keeps the layout's title.
    std::optional<std::string> title;
    // The counted-value activities: the total label reads "activity135_tip_text_<variant>" and
    // V, in colour 14 with outline 12.
    bool countedTotal = false;
    // 205 and 405: the progress label leads with "activity205_btn_text_<field 4>".
    bool labelledProgress = false;
};
// The settings of the id; an id outside the table takes those of 10.
const Display& display(int64_t activityId);

}  // namespace activity10

class Activity10 final : public TierPage {
public:
    static constexpr ResourceFile<Activity10> RESOURCE_FILENAME{"ui_activity_hd_10"};
    static constexpr std::string_view kViewName = "activity.activity10";

protected:
    double progressValue(const Value& progress) const override;
    std::string rowText(const Value& row) const override;
    std::string progressText(const Value& row, double value) const override;
    std::optional<std::string> titlePicture() const override;
    void showTotal(engine::Text& label) const override;
    GoTo goTo() const override;

private:
    int64_t id() const;
    std::string variant() const;
};
