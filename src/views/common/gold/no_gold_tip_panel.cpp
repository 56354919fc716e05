/*
 * Turns a gold cost into two whole numbers, the gold still missing and the recharged gold that
 * buys it, and lets the player act on them. onCreate works both out once and keeps them with the
 * callback, using the widgets that bindNodes has to bind first. confirm relies on those stored
 * numbers but reads the recharged gold balance at the moment of the tap.
 */
#include "views/common/gold/no_gold_tip_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/currency_easy.h"
#include "uieasy/member_args.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/common/gold/gold_exchange.h"

namespace {

const mvc::ViewRegistration<NoGoldTipPanel> kRegistration{"common.gold.no_gold_tip"};

constexpr std::string_view kDescName = "rich_desc";

}  // namespace

void NoGoldTipPanel::bindNodes() {
    nodeDesc_ = bind("panel_box.node_desc");
    labNeedNum_ = bind<engine::Text>("panel_box.lab_need_num");
    note_ = bind("panel_box.sm_duihuan_tishi");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
}

void NoGoldTipPanel::onCreate(Args args) {
    const Value need = args.empty() ? Value() : args[0];
    callback_ = args.size() > 1 ? args[1] : Value();
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();

    // A cost the gold already covers leaves nothing to exchange: confirm then only carries on.
    const double short_ = uieasy::margs::dataNumber(need, 0) - gold::playerGold();
    missing_ = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(short_)));
    // Rounded up so that the exchange covers the whole shortfall: with 250 missing and a rate of
    // 100, 2.5 becomes 3. The cast keeps the fraction even if the rate is an integer.
    asked_ = static_cast<int64_t>(std::ceil(static_cast<double>(missing_) / gold::exchangeRate()));

    // A description added earlier under this name is taken out first, so texts cannot pile up in
    // the node.
    if (engine::Node* old = nodeDesc_->getChildByName(kDescName)) old->removeFromParent();
    const ui::Color c = ui::TEXT_COLOR[kDescColour];
    richtext::RichBlock desc = richtext::createWithWidth(
        langtool::formatStr(Value("not_enough_gold_tip"), std::to_string(missing_)), kDescFontSize,
        nodeDesc_->getContentSize().width, {c.r, c.g, c.b}, engine::TextHAlignment::Center);
    desc.widget->setName(std::string(kDescName));
    const engine::Size box = nodeDesc_->getContentSize();
    desc.widget->setPosition({box.width / 2, box.height / 2});
    nodeDesc_->addChild(desc.widget);
    labNeedNum_->setString(std::to_string(missing_));
    note_->setVisible(gold::bonusEventShown());

    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { confirm(); });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { cancel(); });
}

void NoGoldTipPanel::confirm() {
    // Holds the panel until the method returns, because onClose may drop the other references to
    // it.
    Ref<ViewBase> keep(this);
    const Value cb = callback_;
    // Captures only the callback and gets the prompt as a parameter, so it keeps no pointer to the
    // panel while an exchange is under way.
    const auto carryOn = [cb](ViewBase& prompt) {
        prompt.onClose();
        if (cb.isFunction()) cb.call({});
    };
    if (asked_ <= 0) {
        carryOn(*this);
        return;
    }
    if (gold::playerRechargeGold() >= static_cast<double>(asked_)) {
        gold::sendExchange(weakSelf(), asked_, carryOn);
        return;
    }
    onClose();
    uieasy::showCurrencyAccess(Value(gold::kRechargeGold));
}

void NoGoldTipPanel::cancel() {
    Ref<ViewBase> keep(this);
    onClose();
    // Still runs on this panel after it was closed, which is why cancel holds a reference too.
    stackFromControl("btn_cancel", gold::kExchangeView, {});
}
