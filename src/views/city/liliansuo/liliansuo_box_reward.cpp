/*
 * Shows the contents of one reward box and lets the player take its items singly or all at once.
 * initUI finds the box in the host's record, builds the item grid and fills in both prices. A tap
 * then goes through checkPrice, which continues to the server request, and the reply marks the
 * item as bought or closes the screen before the awards are shown. The entries of items_ tie each
 * cell to its price, its bought flag and the position sent to the server.
 */
#include "views/city/liliansuo/liliansuo_box_reward.h"

#include <string>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/liliansuo/liliansuo_common.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<BoxRewardView> kRegistration{BoxRewardView::kViewName};

constexpr std::string_view kLogTag = "liliansuo";
constexpr int64_t kGold = 10002;

// The spend check of a price in the currency it names; gold as the callers' default.
void checkPrice(const std::optional<liliansuo::Price>& price, uieasy::Callback then) {
    // Without a price, or with an amount of 0 or below, the action runs at once and no currency is
    // checked.
    if (!price || price->amount <= 0) {
        then();
        return;
    }
    if (price->currency == kGold) {
        uieasy::checkGoldEnoughAndCall(Value(price->amount), std::move(then));
        return;
    }
    uieasy::checkCurrencyEnoughAndCall(Value(price->currency), Value(price->amount),
                                       std::move(then));
}

}  // namespace

void BoxRewardView::bindNodes() {
    list_ = bind<engine::ListView>("panel_box.list_items");
    rowTemplate_ = bind<engine::Widget>("node_item");
    itemTemplate_ = bind<engine::Widget>("node_item.one_item");
    labOldPrice_ = bind<engine::Text>("panel_box.lab_old_price");
    labNewPrice_ = bind<engine::Text>("panel_box.lab_new_price");
    btnOnce_ = bind<engine::Button>("panel_box.btn_once");
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
}

void BoxRewardView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void BoxRewardView::onCreate(Args args) {
    addSwallowTouchLayer(SwallowTap::ignore());
    showDarkBackGroundLayer_(true, 0);
    boxId_ = args.size() > 0 && !args[0].isNil() ? args[0] : Value("");
    callback_ = args.size() > 1 ? args[1] : Value();
    closed_ = false;
    // The templates stay hidden and serve only as sources for clone(); setRewards makes each copy
    // visible again.
    rowTemplate_->setVisible(false);
    itemTemplate_->setVisible(false);
    widgetex::onClick(
        *btnOnce_, [this](const widgetex::ClickPayload&) { takeAll(); }, kTapLock);
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound("close"));
    initUI();
    doEnterAni();
}

// Runs its body once, however often it is called. The extra reference keeps the view alive through
// the base class's close, and the callback is copied out first so that it can run after the screen
// has closed without reading the member again.
void BoxRewardView::onClose() {
    if (closed_) return;
    closed_ = true;
    Ref<ViewBase> keep(this);
    const Value callback = callback_;
    ViewBase::onClose();
    if (callback.isFunction()) callback.call({});
}

void BoxRewardView::initUI() {
    const Value box =
        liliansuo::findBox(uieasy::hostModule(recordNumber(ModulesRecord::randBoxModule)), boxId_);
    // An unknown box is only logged. The screen still opens, with no items and both totals at 0.
    if (box.isNil())
        logf(LogLevel::Warn, kLogTag, "reward box {} not in record 42", boxId_.describe());
    const Value info = box.get("info");
    // A missing info is accepted silently as an empty list; only a value of another type is
    // logged.
    if (!info.isNil() && !info.isTable())
        logf(LogLevel::Warn, kLogTag, "reward box {}: info {} is no list", boxId_.describe(),
             info.describe());
    // This has to come before the sum below, because it fills items_ and their prices.
    setRewards(info.isTable() ? info : makeTable());
    oldPrice_ = 0;
    // Free items add nothing to the old price: amounts of 30 and 50 beside one free item give 80.
    for (const Item& item : items_)
        if (item.price) oldPrice_ += item.price->amount;
    // When the box has no open-all price, allPrice_ stays empty. The label then shows the amount
    // 0, and takeAll goes ahead without a currency check.
    allPrice_ = liliansuo::singlePrice(box.get("openAllPrice"), "open-all price");
    allAmount_ = allPrice_ ? allPrice_->amount : 0;
    labOldPrice_->setString(liliansuo::wholeAmount(oldPrice_));
    labNewPrice_->setString(liliansuo::wholeAmount(allAmount_));
}

void BoxRewardView::setRewards(const Value& info) {
    list_->removeAllItems();
    list_->setBounceEnabled(false);
    items_.clear();
    std::vector<Value> entries;
    info.asTable().forEachIndex([&](int64_t, const Value& entry) { entries.push_back(entry); });
    // The scroll bar appears only when the entries need more than one row.
    list_->setScrollBarEnabled(entries.size() > kRowItems);
    // Sized once before the loop, so the Item references taken below stay valid while the cells
    // are built.
    items_.resize(entries.size());
    Ref<engine::Widget> row;
    for (size_t k = 0; k < entries.size(); ++k) {
        // A new row starts at every multiple of kRowItems. With 4 to a row, for example, k = 5
        // would be the second cell of node_item_2.
        if (k % kRowItems == 0) {
            row = Ref<engine::Widget>(static_cast<engine::Widget*>(rowTemplate_->clone().get()));
            row->setVisible(true);
            // The item template lies inside the row template; rows hold clones only.
            if (engine::Node* inner = row->getChildByName("one_item")) inner->removeFromParent();
            row->setName(formatText("node_item_%s", k / kRowItems + 1));
            list_->pushBackCustomItem(row);
        }
        Ref<engine::Widget> widget(static_cast<engine::Widget*>(itemTemplate_->clone().get()));
        widget->setVisible(true);
        widget->setName(formatText("one_item_%s", k + 1));
        widget->setPositionX(liliansuo::boxItemX(static_cast<int64_t>(k % kRowItems) + 1));
        row->addChild(widget);
        Item& item = items_[k];
        // The server is sent this position, which counts from 1, while items_ and the tap handler
        // count from 0.
        item.idx = static_cast<int64_t>(k) + 1;
        item.widget = widget.get();
        refrehItem(item, *widget, entries[k]);
        widget->setTouchEnabled(true);
        // The handler captures the index and not the Item, since a later setRewards call would
        // replace the elements of items_; takeItem checks the index against the current size.
        widgetex::onClick2(
            *widget, [this, k](const widgetex::ClickPayload&) { takeItem(k); }, kTapLock);
    }
}

// Fills one cell from its box entry and stores the parsed price in the item for takeItem. Child
// nodes that the layout lacks are skipped. Only the first reward of the entry gives the icon, name
// and colour, and an entry without rewards keeps the template's icon.
void BoxRewardView::refrehItem(Item& item, engine::Widget& widget, const Value& entry) {
    if (engine::Node* mark = widget.getChildByName("img_buy")) mark->setVisible(false);
    const std::vector<std::pair<Value, Value>> reward = uieasy::rewardItems(entry.get("reward"));
    if (engine::Node* icon = widget.getChildByName("node_icon"); icon && !reward.empty()) {
        icon->removeAllChildren();
        if (Ref<engine::Node> made = uieasy::createItem(reward[0].first, reward[0].second))
            icon->addChild(made);
    }
    if (auto* name = dynamic_cast<engine::Text*>(widget.getChildByName("lab_name"))) {
        const Value row = reward.empty() ? Value() : tsv::commonRow("item", reward[0].first);
        name->setString(langtool::getStr(row.get("itemName")));
        // A missing quality counts as 1, and a quality without a colour of its own also takes the
        // colour of 1. That fallback is evaluated on every call, so QUALITY_COLOR_1 must contain
        // an entry for 1.
        const int64_t quality = row.get("itemQuality").toInt(1);
        const ui::Color c =
            ui::QUALITY_COLOR_1.find(quality).value_or(*ui::QUALITY_COLOR_1.find(1));
        name->setTextColor({c.r, c.g, c.b, c.a});
    }
    item.price = liliansuo::singlePrice(entry.get("price"), "box item price");
    if (auto* price = dynamic_cast<engine::Text*>(widget.getChildByName("lab_price")))
        price->setString(item.price ? liliansuo::wholeAmount(item.price->amount)
                                    : langtool::getUIStr("sm_free"));
}

void BoxRewardView::refreshItemBuy(Item& item) {
    // The flag is set even when the cell has no widget, because takeItem relies on it to refuse a
    // second purchase.
    item.bought = true;
    if (!item.widget) return;
    if (engine::Node* mark = item.widget->getChildByName("img_buy")) mark->setVisible(true);
}

void BoxRewardView::takeItem(size_t index) {
    if (index >= items_.size() || items_[index].bought) return;
    // The currency check and the request may finish after the screen has gone, so the lambdas hold
    // a weak reference and their own copies of the box id and position, not this.
    const WeakRef<ViewBase> weak = weakSelf();
    const Value boxId = boxId_;
    const Value idx(items_[index].idx);
    checkPrice(items_[index].price, [weak, boxId, idx, index] {
        views::sendFromScreen<BoxRewardView>(weak, "randBox/openBox", {boxId, idx},
                                             [index](BoxRewardView& view, const Value& reply) {
                                                 // The index is tested again because the list may
                                                 // have changed between the request and its reply.
                                                 if (index < view.items_.size())
                                                     view.refreshItemBuy(view.items_[index]);
                                                 const Value reward =
                                                     reply.get("data").get("reward");
                                                 if (uieasy::isRewardSet(reward))
                                                     uieasy::showAwards(reward);
                                             });
    });
}

void BoxRewardView::takeAll() {
    const WeakRef<ViewBase> weak = weakSelf();
    const Value boxId = boxId_;
    checkPrice(allPrice_, [weak, boxId] {
        views::sendFromScreen<BoxRewardView>(
            weak, "randBox/openAllBox", {boxId}, [](BoxRewardView& view, const Value& reply) {
                // The reward is read before closing, and the view is not touched after onClose.
                // The close callback therefore runs first, and the awards appear once this screen
                // is closed.
                const Value reward = reply.get("data").get("reward");
                view.onClose();
                if (uieasy::isRewardSet(reward)) uieasy::showAwards(reward);
            });
    });
}
