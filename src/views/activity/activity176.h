#pragma once
// Activity176 ("activity.activity176"): the draw-count tier page of activities 176 and 177. A
// row counts the draws made on the draw ids of its field 1 (`record` maps a draw id to draws)
// against field 2; a row not reached leads to the recruitment screen on the page of its first
// draw id. It refreshes only when its tab is chosen again, and then sets every row.

#include <optional>
#include <string>

#include "views/activity/tier_page.h"

class Activity176 final : public TierPage {
public:
    static constexpr ResourceFile<Activity176> RESOURCE_FILENAME{"ui_activity_hd_10"};
    static constexpr std::string_view kViewName = "activity.activity176";

protected:
    double progressValue(const Value&) const override { return 0; }
    double rowValue(const Value& row, const Value& progress) const override;
    std::optional<double> threshold(const Value& row) const override;
    std::string rowText(const Value& row) const override;
    std::optional<std::string> titlePicture() const override;
    void showTotal(engine::Text& label) const override;
    GoTo goTo() const override { return GoTo::Recruitment; }
    bool hearsCurrency() const override { return false; }
    bool skipsUnchanged() const override { return false; }
};
