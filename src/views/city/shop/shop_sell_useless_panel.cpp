/*
 * Shows a list of items with the silver they sell for, and sells them all on one confirmation.
 * onCreate keeps the entries it is given, builds one cell per entry that has an item row, and
 * shows the total from silverOf. confirm later reads the same stored entries to build the request,
 * so they must stay unchanged while the panel is open. The panel closes itself once the sale is
 * answered.
 */
#include "views/city/shop/shop_sell_useless_panel.h"

#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<ShopSellUselessPanel> kRegistration{ShopSellUselessPanel::kViewName};

constexpr int64_t kSilver = 10001;
constexpr double kIconScale = 0.85;
constexpr double kRowCentreX = 282;
constexpr double kRowY = 90;
constexpr double kCellGap = -20;
constexpr double kSilverGap = 10;

}  // namespace

// Adds up price times count. An entry whose price is missing or -1 is skipped: 3 items at 100 and
// 2 at -1 give 300. Anything but a table gives 0.
double ShopSellUselessPanel::silverOf(const Value& entries) {
    double total = 0;
    if (const ::Table* t = entries.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& e) {
            const Value price = tsv::commonRow("item", e.get("id")).get("itemPrice");
            if (!price.isNumber() || price.asNumber() == -1) return;
            total += price.asNumber() * e.getNumber("count", 0);
        });
    }
    return total;
}

void ShopSellUselessPanel::bindNodes() {
    imgItemsBg_ = bind<engine::ImageView>("panel_box.img_items_bg");
    scItems_ = bind<engine::ScrollView>("panel_box.img_items_bg.sc_items");
    template_ = bind<engine::Widget>("panel_template");
    smCanObtain_ = bind<engine::Text>("panel_box.sm_can_obtain");
    nodeSilver_ = bind<engine::Node>("panel_box.node_silver");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void ShopSellUselessPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ShopSellUselessPanel::onCreate(Args args) {
    entries_ = args.empty() ? Value() : args[0];
    // Without a table there is nothing to list, and the forEachIndex calls here and in confirm
    // rely on entries_ being one.
    if (!entries_.isTable()) {
        onClose();
        return;
    }
    // The touch layer, dark background and entry animation belong to the first init only;
    // everything after this block is redone on each call.
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
    }
    template_->setVisible(false);
    scItems_->setScrollBarEnabled(false);
    // Cells from an earlier call are dropped first, otherwise a repeated init would add a second
    // set on top.
    scItems_->removeAllChildren();
    uieasy::Nodes cells;
    entries_.asTable().forEachIndex([&](int64_t, const Value& e) {
        const Value row = tsv::commonRow("item", e.get("id"));
        // An id without an item row gets no cell; the return leaves only this step of the walk, so
        // later entries are still shown.
        if (!row.isTable()) return;
        Ref<engine::Widget> cell = nodetool::cloneShown(*template_);
        cell->setName("cell_" + textOrNumberText(e.get("id")));
        if (engine::Node* icon = nodetool::get(*cell, "node_icon")) {
            if (Ref<engine::Node> item = uieasy::createItem(e.get("id"), e.get("count"))) {
                item->setScale(kIconScale);
                icon->addChild(item);
            }
        }
        if (auto* label = dynamic_cast<engine::Text*>(nodetool::get(*cell, "lab_name_and_count"))) {
            label->setString(formatText("%sx%d", uieasy::getCurrencyName(e.get("id")),
                                        static_cast<int64_t>(e.getNumber("count", 0))));
        }
        cell->setAnchorPoint({0.5, 0.5});
        scItems_->addChild(cell);
        cells.push_back(cell.get());
    });
    // Placement waits until all cells exist, because centring the row depends on how many there
    // are. The negative gap makes neighbours overlap by 20.
    uieasy::centerDistributeItems(cells, {kRowCentreX, kRowY}, {kCellGap, 0});
    scItems_->setPosition(imgItemsBg_->getContentSize().width / 2,
                          imgItemsBg_->getContentSize().height / 2);

    nodeSilver_->removeAllChildren();
    // Puts the silver just right of the label, whatever its text width or anchor. With the label
    // at x 200, width 100 and anchor 0.5, its right edge is 250 and the silver starts at 260.
    nodeSilver_->setPositionX(
        smCanObtain_->getPositionX() +
        smCanObtain_->getContentSize().width * (1 - smCanObtain_->getAnchorPoint().x) + kSilverGap);
    if (Ref<engine::Node> silver =
            uieasy::createCYNCommonUI(Value(kSilver), Value(silverOf(entries_)),
                                      makeMap({{"abbr", true}, {"fontSize", 30}, {"scale", 0.6}})))
        nodeSilver_->addChild(silver);
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { confirm(); });
}

void ShopSellUselessPanel::confirm() {
    Value items = makeTable();
    entries_.asTable().forEachIndex([&](int64_t, const Value& e) {
        // The request maps item id to count, with the id as text so that the keys are strings
        // rather than list positions.
        items.set(Value(textOrNumberText(e.get("id"))), e.get("count"));
    });
    // Closing happens in the reply callback, not right after sending, so the panel stays up until
    // the answer arrives.
    views::sendFromScreen<ShopSellUselessPanel>(
        weakSelf(), "items/sell", {items},
        [](ShopSellUselessPanel& panel, const Value&) { panel.onClose(); });
}
