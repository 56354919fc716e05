#pragma once
// Activity11 ("activity.activity11"): the spend tier page of activities 11, 49, 70, 159, 203
// and 403: tiers of `totalCost`; a tier not reached has its claim button disabled and no go
// button.

#include <optional>
#include <string>

#include "views/activity/tier_page.h"

class Activity11 final : public TierPage {
public:
    static constexpr ResourceFile<Activity11> RESOURCE_FILENAME{"ui_activity_hd_11"};
    static constexpr std::string_view kViewName = "activity.activity11";

protected:
    double progressValue(const Value& progress) const override;
    std::string rowText(const Value& row) const override;
    std::optional<std::string> titlePicture() const override;
    void showTotal(engine::Text& label) const override;
    GoTo goTo() const override { return GoTo::None; }
    int textTag() const override { return 5; }
};
