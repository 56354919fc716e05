/*
 * Fills in the tier page for a family of recharge activities that differ in their texts, title
 * picture and label style. The activity id picks a Display record, and the overridden hooks read
 * it anew on each call, so nothing is cached here and another activity is mainly a matter of a
 * table entry. Texts that vary take their suffix from the rows data.
 */
#include "views/activity/activity10.h"

#include <map>

#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "utils/langtool.h"

namespace {

const mvc::ViewRegistration<Activity10> kRegistration{Activity10::kViewName};

constexpr double kOutlineSize = 3;
constexpr int64_t kOutline = 13;
constexpr int64_t kCountedColour = 14;
constexpr int64_t kCountedOutline = 12;

const std::string kHd1067 = "activity_yq/huodong/hd_10_67.astc";

}  // namespace

namespace activity10 {

// The records are function statics, so the pointers in the table and the returned reference stay
// valid for the rest of the run. Several ids share a record: 67, 129 and 146 all read recharge67.
const Display& display(int64_t activityId) {
    static const Display recharge{"activity10_item_text", true, std::nullopt};
    static const Display recharge67{"activity10_item_text", true, kHd1067};
    static const Display recharge13{"activity13_item_text", true,
                                    "activity_yq/huodong/hd_13_147.astc"};
    static const Display counted149{"activity149_item_text", false,
                                    "activity_yq/huodong/hd_149.astc"};
    static const Display recharge204{"activity10_item_text", false, kHd1067};
    static const Display festival205{"activity205_item_text", false,
                                     "activity_yq/jieri/hd_205.astc", false, true};
    static const Display counted135{"activity135_item_text", true,
                                    "activity_yq/fuli/fl_135_211/fl_135_211.astc", true};
    static const std::map<int64_t, const Display*> table = {
        {10, &recharge},     {67, &recharge67},   {129, &recharge67},  {146, &recharge67},
        {13, &recharge13},   {147, &recharge13},  {149, &counted149},  {204, &recharge204},
        {404, &recharge204}, {205, &festival205}, {405, &festival205}, {135, &counted135},
        {211, &counted135},  {411, &counted135},  {176, &counted135},  {177, &counted135},
    };
    const auto it = table.find(activityId);
    return it == table.end() ? recharge : *it->second;
}

}  // namespace activity10

// Gives 0 for an id that is not a whole number; 0 is not in the table, so display() then falls
// back to its default record.
int64_t Activity10::id() const {
    return activityId().isIntegral() ? activityId().asInt() : 0;
}

// Reads one cell for the whole page, not one of the row being drawn. A cell without a number gives
// "0", so the text key still gets a suffix.
std::string Activity10::variant() const {
    const Value cell = rowsData().get(1).get(2);
    return numberOf(cell) ? numberToText(cell) : std::string("0");
}

double Activity10::progressValue(const Value& progress) const {
    return uieasy::tierProgress(activityId(), progress);
}

// With id 67 and variant 2 the key is "activity10_item_text_2"; with id 204, where byVariant is
// off, it stays "activity10_item_text".
std::string Activity10::rowText(const Value& row) const {
    const activity10::Display& d = activity10::display(id());
    const std::string key = d.byVariant ? d.rowKey + "_" + variant() : d.rowKey;
    const Value need(thresholdText(threshold(row)));
    return formatText(langtool::getStr(Value(key)), Args(&need, 1), MissingArg::Empty);
}

std::string Activity10::progressText(const Value& row, double value) const {
    if (!activity10::display(id()).labelledProgress) return TierPage::progressText(row, value);
    const Value kind = row.get(4);
    const std::string label = langtool::getStr(
        Value("activity205_btn_text_" + (numberOf(kind) ? numberToText(kind) : std::string("0"))));
    return formatText("%s %s/%s", label, numberToText(value), thresholdText(threshold(row)));
}

std::optional<std::string> Activity10::titlePicture() const {
    return activity10::display(id()).title;
}

// The counted label appends the variant to its key whatever byVariant says, and sets its own text
// colour; the other label keeps the colour it has.
void Activity10::showTotal(engine::Text& label) const {
    const activity10::Display& d = activity10::display(id());
    const std::string value = numberToText(totalRecharge());
    if (d.countedTotal) {
        label.setString(langtool::getStr(Value("activity135_tip_text_" + variant())) + value);
        const ui::Color c = ui::TEXT_COLOR[kCountedColour];
        label.setTextColor({c.r, c.g, c.b, c.a});
    } else {
        label.setString(langtool::getStr(Value("activity10_recharge_record")) + value);
    }
    const ui::Color o = ui::OUTLINE_COLOR[d.countedTotal ? kCountedOutline : kOutline];
    label.enableOutline({o.r, o.g, o.b, o.a}, kOutlineSize);
}

// The recharge set is asked first, so an id listed in both sets leads to the recharge screen.
TierPage::GoTo Activity10::goTo() const {
    const uieasy::ActivityConfig& config = uieasy::getActivityConfig();
    if (config.GoToRecharge.contains(id())) return GoTo::Recharge;
    if (config.GoToTask.contains(id())) return GoTo::Task;
    return GoTo::None;
}
