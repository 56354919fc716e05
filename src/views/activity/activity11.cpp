/*
 * Adapts the shared tier page to activities that count spending: progress comes from the totalCost
 * member of the progress record and one text key serves all rows, while the figure in the total
 * label is the page's totalRecharge().
 */
#include "views/activity/activity11.h"

#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy_rows.h"
#include "utils/langtool.h"

namespace {

const mvc::ViewRegistration<Activity11> kRegistration{Activity11::kViewName};

constexpr int64_t kSpendTitled = 159;
constexpr double kOutlineSize = 3;
constexpr int64_t kOutline = 13;

}  // namespace

double Activity11::progressValue(const Value& progress) const {
    return uieasy::activity_rows::memberOr(progress, "totalCost");
}

std::string Activity11::rowText(const Value& row) const {
    const Value need(thresholdText(threshold(row)));
    return formatText(langtool::getStr(Value("activity11_item_text")), Args(&need, 1),
                      MissingArg::Empty);
}

// Only id 159 replaces the title picture; an empty result means that this activity has no picture
// of its own.
std::optional<std::string> Activity11::titlePicture() const {
    if (activityId().isIntegral() && activityId().asInt() == kSpendTitled)
        return std::string("activity_yq/huodong/hd_159.astc");
    return std::nullopt;
}

void Activity11::showTotal(engine::Text& label) const {
    label.setString(langtool::getStr(Value("activity11_recharge_record")) +
                    numberToText(totalRecharge()));
    const ui::Color o = ui::OUTLINE_COLOR[kOutline];
    label.enableOutline({o.r, o.g, o.b, o.a}, kOutlineSize);
}
