/*
 * Shows one gem beside the suit screen, with a button to its own screen and one that takes it out.
 * resetView stores the hero and gem ids and draws; gem::kAttributesChange draws the same gem
 * again. The button handlers read the ids at press time, so after another resetView they act on
 * the gem now shown.
 */
#include "views/city/suit_gem/suit_gem_info_panel.h"

#include <string>

#include "app/uieasy_link.h"
#include "base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/suit_gem/gem_panel_parts.h"
#include "views/city/suit_gem/gem_rules.h"
#include "views/city/suit_gem/suit_request.h"
#include "views/city/suit_gem/suit_rules.h"

namespace {

const mvc::ViewRegistration<SuitGemInfoPanel> kRegistration{SuitGemInfoPanel::kViewName};

constexpr std::string_view kTag = "[Suit]";

}  // namespace

void SuitGemInfoPanel::bindNodes() {
    content_ = bind<engine::Widget>("panel_content");
    nodeIcon_ = bind<engine::Node>("panel_content.node_icon");
    labName_ = bind<engine::Node>("panel_content.lab_name");
    btnPeiyang_ = bind<engine::Button>("panel_content.btn_peiyang");
    btnUnload_ = bind<engine::Button>("panel_content.btn_unload");
    gem::bindGemLines([this](const std::string& path) { return bind<engine::Node>(path); },
                      "panel_content.img_ditu.", base_, extra_);
}

void SuitGemInfoPanel::onCreate(Args args) {
    widgetex::onClick(*btnPeiyang_, [this](const widgetex::ClickPayload&) {
        if (gemId_.isNil()) return;
        stackFromControl("btn_peiyang", gem::kGemView, {heroId_, gemId_});
    });
    widgetex::onClick(*btnUnload_, [this](const widgetex::ClickPayload&) { unload(); });
    regMsg(gem::kAttributesChange, [this](std::string_view, Args) { draw(); });
    resetView(args);
}

void SuitGemInfoPanel::resetView(Args args) {
    // Missing arguments become nil, so ids of an earlier showing cannot linger.
    heroId_ = args.size() > 0 ? args[0] : Value();
    gemId_ = args.size() > 1 ? args[1] : Value();
    draw();
}

void SuitGemInfoPanel::draw() {
    // A gem without a record or rows shows nothing and offers nothing.
    const bool known = gem::drawGemHead(gemId_, *nodeIcon_, *labName_);
    // Both buttons lie under panel_content, so hiding it withdraws them together with the icon,
    // name and lines.
    content_->setVisible(known);
    if (!known) {
        logf(LogLevel::Warn, kTag, "{}: gem {} has no record or rows", kViewName,
             gemId_.describe());
        return;
    }
    uieasy::gemRefreshAttr(gemId_, base_, extra_, gem::brightLines());
}

void SuitGemInfoPanel::unload() {
    if (!uieasy::gemGetOneData(gemId_)) return;
    // Read before the request goes out, because the reply handler needs the value from before the
    // gem left its socket.
    const Value fromCp = suit::playerCp();
    suit::send<SuitGemInfoPanel>(
        *this, "treasure/unWearGem", {gemId_},
        [fromCp](SuitGemInfoPanel& p, const Value&) { gem::postSocketChanged(p, fromCp); });
}
