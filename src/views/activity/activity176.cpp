/*
 * Supplies the row count, threshold, row text and title picture that the TierPage base asks for
 * through its overrides. The static registration object puts the class in the view registry under
 * its name.
 */
#include "views/activity/activity176.h"

#include "base/number.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"

namespace {

const mvc::ViewRegistration<Activity176> kRegistration{Activity176::kViewName};

}  // namespace

double Activity176::rowValue(const Value& row, const Value& progress) const {
    return uieasy::drawCountOfRow(row, progress);
}

std::optional<double> Activity176::threshold(const Value& row) const {
    return uieasy::activity_rows::field(row, 2);
}

std::string Activity176::rowText(const Value& row) const {
    const Value text = row.get(4);
    return text.isNil() ? std::string("???") : textOrNumberText(text);
}

std::optional<std::string> Activity176::titlePicture() const {
    return std::string("activity_yq/huodong/hd_176_177.astc");
}

void Activity176::showTotal(engine::Text& label) const {
    label.setVisible(false);
}
