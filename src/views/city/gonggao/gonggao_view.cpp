/*
 * Shows a single notice, or a fallback text, until it is tapped. onCreate passes its first
 * argument through firstNotice, which accepts one record or a collection of them, and fills the
 * labels from the result. bindNodes has to run before that, since the labels are used without a
 * null test.
 */
#include "views/city/gonggao/gonggao_view.h"

#include "app/game_ui.h"
#include "base/number.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<GonggaoView> kRegistration{"city.gonggao"};

// Whether notice a comes before b: the higher `orderId` first, then the lower `id`.
bool comesFirst(const Value& a, const Value& b) {
    const double orderA = a.get("orderId").toNumber(0);
    const double orderB = b.get("orderId").toNumber(0);
    if (orderA != orderB) return orderA > orderB;
    return a.get("id").toNumber(0) < b.get("id").toNumber(0);
}

}  // namespace

Value GonggaoView::firstNotice(const Value& notices) {
    const Table* table = notices.tablePtr();
    if (!table) return Value();
    // A title at the top level marks a single record; a collection has none there and is searched
    // instead.
    if (!notices.get("title").isNil()) return notices;
    Value first;
    table->forEach([&](const Value&, const Value& notice) {
        // The kept notice gives way only to one that strictly comes before it, so on a tie the one
        // met earlier stays.
        if (notice.isTable() && (first.isNil() || comesFirst(notice, first))) first = notice;
    });
    return first;
}

void GonggaoView::bindNodes() {
    panelNotice_ = bind<engine::Widget>("panel_notice");
    labTitle_ = bind<engine::Text>("lab_title");
    labContent_ = bind<engine::Text>("lab_content");
}

void GonggaoView::onCreate(Args args) {
    const Value record = firstNotice(args.empty() ? Value() : args[0]);
    if (record.isTable()) {
        labTitle_->setString(textOrNumberText(record.get("title")));
        labContent_->setString(textOrNumberText(record.get("content")));
    } else {
        labTitle_->setString(langtool::getUIStr("sm_tip"));
        labContent_->setString(langtool::getStr("tip_no_gonggao"));
    }
    widgetex::onClick(*panelNotice_, [this](const widgetex::ClickPayload&) { onClose(); });
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
}
