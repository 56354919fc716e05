/*
 * Sells a chosen number of one item for silver. onCreate reads the price and sets up the count
 * frame, a change of the count redraws the total through onCountChanged, and confirm sends the
 * sale, whose reply handler refreshes the bag and closes the panel.
 */
#include "views/city/bag/item_sell_panel.h"

#include "base/number.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/currency_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/bag/bag_actions.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<ItemSellPanel> kRegistration{ItemSellPanel::kViewName};

constexpr int64_t kSilver = 10001;

// The silver icon with an amount, replacing what the holder showed.
void showSilver(engine::Node* holder, double amount) {
    if (!holder) return;
    // The total is redrawn at every count change, so the old icon must go first.
    holder->removeAllChildren();
    auto [coin, width] = uieasy::createMoneyAndCountSprite(
        Value(kSilver), 0.5, makeMap({{"str", numberToText(amount)}, {"fontSize", 28}}));
    if (!coin) return;
    coin->setName("node_silver");
    holder->addChild(coin);
}

}  // namespace

void ItemSellPanel::bindNodes() {
    bindStepperNodes();
    nodePrice_ = bind<engine::Node>("panel_box.node_price");
    nodeTotal_ = bind<engine::Node>("panel_box.node_total");
}

void ItemSellPanel::onCreate(Args args) {
    itemId_ = args.empty() ? Value() : args[0];
    itemRow_ = tsv::commonRow("item", itemId_);
    const double owned = args.size() > 1 ? args[1].toNumber(0) : 0;
    // Must be set before setUp, whose first redraw already multiplies by it in onCountChanged; an
    // item without a sale price counts as 0.
    price_ = bag::salePrice(itemRow_).value_or(0);
    bag::fillItemHeader(itemId_, owned, nodeIcon_, labName_, labHas_);
    showSilver(nodePrice_, price_);
    bag::LimitInput in;
    in.owned = owned;
    setUp(bag::limitsFor(bag::Dialog::Sell, itemRow_, in), stepperControls());
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { confirm(); });
}

void ItemSellPanel::onCountChanged() {
    // At a price of 250, a count of 3 shows 750.
    showSilver(nodeTotal_, static_cast<double>(count()) * price_);
}

void ItemSellPanel::confirm() {
    // With nothing to sell the panel closes without sending a request.
    if (count() <= 0) {
        onClose();
        return;
    }
    views::sendFromScreen<ItemSellPanel>(weakSelf(), "items/sell", {makeMap({{itemId_, count()}})},
                                         [](ItemSellPanel& panel, const Value&) {
                                             bag::postRefresh();
                                             panel.onClose();
                                         });
}
