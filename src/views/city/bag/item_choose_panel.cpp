/*
 * Lets the player pick one choice of a chest and the number of chests to use. onCreate works out
 * the limits, sets up the count frame and starts drawChoices, which makes a cell for each entry of
 * choices_; a tap on a cell goes to choose, which stores the item id, moves the selection frame
 * and enables the button that leads to confirm. choices_ and cells_ share their indices, so both
 * must keep the same order.
 */
#include "views/city/bag/item_choose_panel.h"

#include <cmath>

#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "utils/langtool.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/bag/bag_actions.h"

namespace {

const mvc::ViewRegistration<ItemChoosePanel> kRegistration{ItemChoosePanel::kViewName};

constexpr double kCell = 170;
constexpr double kCellHeight = 200;
constexpr double kGap = 20;

}  // namespace

void ItemChoosePanel::bindNodes() {
    btnSub_ = bind<engine::Button>("panel_box.btn_sub");
    btnAdd_ = bind<engine::Button>("panel_box.btn_add");
    btnAddTen_ = bind<engine::Button>("panel_box.btn_add_ten");
    btnAddMax_ = bind<engine::Button>("panel_box.btn_add_max");
    btnGet_ = bind<engine::Button>("panel_box.btn_get");
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    scItems_ = bind<engine::ScrollView>("panel_box.sc_items");
    frameTemplate_ = bind<engine::Widget>("panel_box.img_xuanze_kuang");
}

void ItemChoosePanel::onCreate(Args args) {
    itemId_ = args.empty() ? Value() : args[0];
    itemRow_ = tsv::commonRow("item", itemId_);
    bag::LimitInput in;
    in.owned = bag::ownedCount(itemId_);
    if (std::optional<int64_t> key = bag::chestKey(itemRow_))
        in.keysOwned = bag::ownedCount(Value(*key));
    const bag::Limits limits = bag::limitsFor(bag::Dialog::Choose, itemRow_, in);
    // Runs before the closeTip check, so the dialog has its frame and a drawn count even when it
    // is about to close; the choices are then not read and btn_get is not wired.
    setUp(limits, {btnSub_, btnAdd_, btnAddTen_, btnAddMax_, labCount_, CountLabel::Alone});
    if (!limits.closeTip.empty()) {
        uieasy::showTip(langtool::getStr(Value(limits.closeTip)));
        closeViewSoon(*this);
        return;
    }
    frameTemplate_->setVisible(false);
    btnGet_->setEnabled(false);
    btnGet_->setBright(false);
    widgetex::onClick(*btnGet_, [this](const widgetex::ClickPayload&) { confirm(); });
    choices_.clear();
    if (const ::Table* list = itemRow_.get("attribute1").tablePtr())
        list->forEachIndex([&](int64_t, const Value& pair) {
            // Entries that are no {item id, count} pair are left out.
            if (numberOf(pair.get(1)) && numberOf(pair.get(2))) choices_.push_back(pair);
        });
    // drawChoices yields once per choice; the extra step leaves room to run past the last yield to
    // its end.
    asyncFor([this] { return drawChoices(); }, {}, static_cast<int>(choices_.size()) + 1, 1);
}

engine::Task ItemChoosePanel::drawChoices() {
    const engine::Size area = scItems_->getContentSize();
    // Rounds up: 7 choices give (7 + 4) / 5 = 2 rows.
    const size_t rows = (choices_.size() + kPerRow - 1) / kPerRow;
    // At least the visible height, so that a few rows still start at the top of the area rather
    // than lower down.
    const double innerHeight = std::max(area.height, rows * kCellHeight);
    scItems_->setInnerContainerSize({area.width, innerHeight});
    const size_t inFirstRow = std::min<size_t>(choices_.size(), kPerRow);
    // Three choices take 3 * 170 + 2 * 20 = 550.
    const double rowWidth = inFirstRow * kCell + (inFirstRow - 1) * kGap;
    for (size_t i = 0; i < choices_.size(); ++i) {
        const Value& pair = choices_[i];
        uieasy::ItemIconParams params;
        params.bottomName = true;
        params.nameColor = true;
        Ref<engine::Node> icon = uieasy::createItem(pair.get(1), pair.get(2), Value(0), params);
        Ref<engine::Widget> cell = engine::Widget::create();
        cell->setName("choice_" + std::to_string(i + 1));
        cell->setContentSize({kCell, kCellHeight});
        cell->setTouchEnabled(true);
        if (icon) {
            icon->setName("node_item");
            nodeex::alignCenter(*icon, *cell, 0, 20);
            cell->addChild(icon);
        }
        const size_t row = i / kPerRow, col = i % kPerRow;
        // One row stands centred; a grid starts at the left.
        const double x0 = choices_.size() <= kPerRow ? (area.width - rowWidth) / 2 : 0;
        // y is measured from the bottom: with two rows and an inner height of 400, row 0 gets 200
        // and row 1 gets 0.
        cell->setPosition({x0 + col * (kCell + kGap), innerHeight - (row + 1) * kCellHeight});
        uitool::addUITouchEventListenerEnded(
            cell.get(), [this, i](engine::Widget&) { choose(i); }, 0.95);
        scItems_->addChild(cell);
        cells_.push_back(cell);
        co_await asyncYeild();
    }
}

void ItemChoosePanel::choose(size_t index) {
    // Tests cells_ and not choices_, since a choice whose cell is not drawn yet has nothing to put
    // the frame on.
    if (index >= cells_.size()) return;
    chosen_ = choices_[index].get(1);
    engine::Node* icon = cells_[index]->getChildByName("node_item");
    if (!selection_) {
        selection_ = frameTemplate_->clone();
        selection_->setVisible(true);
    }
    if (!uieasy::changeSelectedOnlyOneItem(icon, selection_.get())) {
        // Fallback for when the call above returns false: the frame must leave its old parent
        // before addChild, and the reference in selection_ keeps it alive in between.
        selection_->removeFromParent();
        selection_->setName("img_selected");
        cells_[index]->addChild(selection_);
    }
    btnGet_->setEnabled(true);
    btnGet_->setBright(true);
}

void ItemChoosePanel::confirm() {
    if (chosen_.isNil()) {
        uieasy::showTip(langtool::getStr(Value("chose_box_emtpy_item")));
        return;
    }
    if (count() <= 0) return;
    // Without attribute3 the needed level is 0.
    const int64_t need = itemRow_.getInt("attribute3", 0);
    if (bag::playerLevel() < need) {
        uieasy::showTip(langtool::getStr(Value("level_not_enough")));
        return;
    }
    // The reply may come after the dialog is gone; the weak reference and the parent check then
    // skip the close.
    bag::sendUse(itemId_, Value(count()), chosen_, [self = weakSelf()](const Value&) {
        if (Ref<ViewBase> view = self.lock(); view && view->getParent()) view->onClose();
    });
}
