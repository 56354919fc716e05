/*
 * Runs a count dialog that turns item fragments into a product. onCreate re-reads the owned
 * amount, draws the fragment and product icons from the item's row and hands the limits to the
 * shared count control; confirm sends the chosen count and, on success, closes and announces the
 * result. bindNodes has to run first, because onCreate dereferences the bound button.
 */
#include "views/city/bag/item_synth_panel.h"

#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/bag/bag_actions.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<ItemSynthPanel> kRegistration{ItemSynthPanel::kViewName};

// Clears the holder first, so a repeated call leaves one icon. A missing holder or icon changes
// nothing and the old children stay.
void showIcon(engine::Node* holder, Ref<engine::Node> icon) {
    if (!holder || !icon) return;
    holder->removeAllChildren();
    icon->setName("node_item");
    holder->addChild(icon);
}

}  // namespace

void ItemSynthPanel::bindNodes() {
    btnSub_ = bind<engine::Button>("panel_box.btn_sub");
    btnAdd_ = bind<engine::Button>("panel_box.btn_add");
    btnSynth_ = bind<engine::Button>("panel_box.btn_synth");
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    nodeFrag_ = bind<engine::Node>("panel_box.node_frag");
    nodeProduct_ = bind<engine::Node>("panel_box.node_product");
}

void ItemSynthPanel::onCreate(Args args) {
    itemId_ = args.empty() ? Value() : args[0];
    itemRow_ = tsv::commonRow("item", itemId_);
    const double owned = bag::ownedCount(itemId_);
    uieasy::ItemIconParams need;
    need.cmp = true;
    // attribute1 is the number of fragments one product takes: at 10 each, 35 owned allow 3.
    need.total = itemRow_.getNumber("attribute1", 0);
    showIcon(nodeFrag_, uieasy::createItem(itemId_, Value(owned), Value(0), need));
    showIcon(nodeProduct_, uieasy::createItem(itemRow_.get("attribute2")));
    bag::LimitInput in;
    in.owned = owned;
    setUp(bag::limitsFor(bag::Dialog::Synth, itemRow_, in),
          {btnSub_, btnAdd_, nullptr, nullptr, labCount_, CountLabel::OverUpper});
    widgetex::onClick(*btnSynth_, [this](const widgetex::ClickPayload&) { confirm(); });
}

void ItemSynthPanel::confirm() {
    // Too few fragments for one product leave the count at 0, so nothing is sent and the player
    // gets a tip.
    if (count() <= 0) {
        uieasy::showTip(langtool::getStr(Value("item_fragments_is_not_enough")));
        onClose();
        return;
    }
    views::sendFromScreen<ItemSynthPanel>(weakSelf(), "items/fusion2", {itemId_, Value(count())},
                                          [](ItemSynthPanel& panel, const Value& reply) {
                                              panel.onClose();
                                              bag::postRefresh();
                                              bag::showRewardLater(reply);
                                          });
}
