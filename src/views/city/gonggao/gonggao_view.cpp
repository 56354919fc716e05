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

// A field of the record as text: numbers read from the file show as they were written.
std::string fieldText(const Value& record, std::string_view key) {
    const Value v = record.get(Value(key));
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return {};
}

}  // namespace

void GonggaoView::bindNodes() {
    panelNotice_ = bind<engine::Widget>("panel_notice");
    labTitle_ = bind<engine::Text>("lab_title");
    labContent_ = bind<engine::Text>("lab_content");
}

void GonggaoView::onCreate(Args args) {
    const Value record = args.empty() ? Value() : args[0];
    if (record.isTable()) {
        labTitle_->setString(fieldText(record, "title"));
        labContent_->setString(fieldText(record, "content"));
    } else {
        labTitle_->setString(langtool::getUIStr("sm_tip"));
        labContent_->setString(langtool::getStr("tip_no_gonggao"));
    }
    widgetex::onClick(*panelNotice_, [this](const widgetex::ClickPayload&) { onClose(); });
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
}
