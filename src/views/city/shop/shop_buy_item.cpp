/*
 * Runs a panel that picks a quantity of one item, shows the total and sends the purchase. onCreate
 * settles the item type, then the currency, then the unit price, in that order because each choice
 * feeds the next. The buttons change number_ through setNumber, which redraws, while exchange
 * builds the request from the same stored values. A successful reply closes the panel and then
 * opens the awards view.
 */
#include "views/city/shop/shop_buy_item.h"

#include <algorithm>
#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

// Constructed at static initialisation, so the view name is tied to the class before any code asks
// for it by name.
const mvc::ViewRegistration<ShopBuyItem> kRegistration{ShopBuyItem::kViewName};

constexpr std::string_view kTag = "[shop]";
constexpr std::string_view kAwards = "common.awards_display";
constexpr int64_t kHGGiftProp = 14;
constexpr int64_t kDrawCardProp = 15;
constexpr int64_t kSilver = 10001;
constexpr int64_t kGold = 10002;

// The lowest draw page whose cost names the token.
std::optional<int64_t> pageOfToken(int64_t token) {
    // The result does not depend on the order in which rows are visited: if pages 7, 3 and 5 name
    // the token, 3 is kept. It stays empty when the table is absent or no row matches.
    std::optional<int64_t> page;
    const ::Table* rows = tsv::common("draw_card").tablePtr();
    if (!rows) return page;
    rows->forEach([&](const Value& key, const Value& row) {
        const std::optional<double> id = numberOrNumericText(key);
        // A row whose key is not numeric cannot be a page id and is passed over.
        if (!id) return;
        bool names = false;
        if (const ::Table* cost = row.get("costItem").tablePtr())
            cost->forEachIndex([&](int64_t, const Value& pair) {
                // The first element of a cost pair is the item id. Once one pair matches, names
                // stays true for the rest of the row.
                names = names || pair.get(1).toInt(-1) == token;
            });
        if (names && (!page || *id < *page)) page = static_cast<int64_t>(*id);
    });
    return page;
}

int64_t currencyOfPage(int64_t page) {
    const Value buyType = tsv::commonRow("draw_card", page).get("costItemBuyType");
    // A page without a numeric currency falls back to silver.
    return buyType.isNumber() ? buyType.toInt() : kSilver;
}

}  // namespace

void ShopBuyItem::bindNodes() {
    nodeItem_ = bind<engine::Node>("panel_box.node_item");
    labName_ = bind<engine::Text>("panel_box.lab_name");
    labOwned_ = bind<engine::Text>("panel_box.lab_yongyou");
    labNumber_ = bind<engine::Text>("panel_box.lab_number");
    nodeCoin_ = bind<engine::Node>("panel_box.node_coin");
    btnMinus_ = bind<engine::Button>("panel_box.btn_jian");
    btnPlus_ = bind<engine::Button>("panel_box.btn_jia");
    btnTen_ = bind<engine::Button>("panel_box.btn_add_ten");
    btnHundred_ = bind<engine::Button>("panel_box.btn_add_100");
    btnMax_ = bind<engine::Button>("panel_box.btn_max");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
    btnExchange_ = bind<engine::Button>("panel_box.btn_exchange");
}

void ShopBuyItem::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ShopBuyItem::onCreate(Args args) {
    itemId_ = args.empty() ? Value() : args[0];
    const Value start = args.size() > 1 ? args[1] : Value();
    // A missing or non-numeric start counts as 1, and a negative one becomes 0, which exchange
    // refuses to send.
    number_ = std::max<int64_t>(0, start.isNumber() ? start.toInt() : 1);
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
    }
    const Value row = tsv::commonRow("item", itemId_);
    itemType_ = row.getInt("itemType");
    currency_ = kSilver;
    // Clears what an earlier init may have left, so a page or gift flag from another item cannot
    // steer this purchase.
    drawPage_.reset();
    gift_ = false;
    if (itemType_ == kDrawCardProp) {
        // The listener has to be in place before the request is posted, because drawPage_ is read
        // straight after postMsg returns. An answer that is no number or is negative is ignored,
        // which leaves the fallback below free to choose.
        regMsg("send_draw_card_page_id", [this](std::string_view, Args a) {
            const Value page = a.empty() ? Value() : a[0];
            if (!page.isNumber() || page.toInt() < 0) return;
            drawPage_ = page.toInt();
        });
        postMsg("get_draw_card_page_id");
        // No draw screen answered: the first page that costs this token.
        if (!drawPage_ && itemId_.isNumber()) drawPage_ = pageOfToken(itemId_.toInt());
        if (drawPage_) currency_ = currencyOfPage(*drawPage_);
    } else if (itemType_ == kHGGiftProp) {
        gift_ = true;
        currency_ = kGold;
    }
    const ::uieasy::ScreenHost& host = uieasy::screenHost();
    // Prices are looked up by item and then by currency, so currency_ must be final by now.
    // Without a server table or a matching entry the price stays empty, and exchange then sends
    // nothing.
    const Value price =
        host.serverTsv ? host.serverTsv("shopPrice").get(itemId_).get(Value(currency_)) : Value();
    unitPrice_ = numberOrNumericText(price);

    nodeItem_->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(itemId_, Value(0))) nodeItem_->addChild(icon);
    labName_->setString(uieasy::getCurrencyName(itemId_));
    labOwned_->setFontSize(38);
    labOwned_->setString(
        langtool::formatStr("has_count", numberToText(uieasy::getCurrencyOrItemCount(itemId_))));

    widgetex::onClick(*btnMinus_, [this](const widgetex::ClickPayload&) { step(-1); });
    widgetex::onClick(*btnPlus_, [this](const widgetex::ClickPayload&) { step(1); });
    widgetex::onClick(*btnTen_, [this](const widgetex::ClickPayload&) { step(10); });
    widgetex::onClick(*btnHundred_, [this](const widgetex::ClickPayload&) { step(100); });
    widgetex::onClick(*btnMax_, [this](const widgetex::ClickPayload&) { setNumber(kMaximum); });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { onClose(); });
    widgetex::onClick(*btnExchange_, [this](const widgetex::ClickPayload&) { exchange(); });
    // Comes last because it needs the number, the currency and the unit price to be settled.
    redraw();
}

void ShopBuyItem::step(int64_t delta) {
    setNumber(number_ + delta);
}

void ShopBuyItem::setNumber(int64_t number) {
    // Every button that changes the quantity ends up here, so their results stay within 0 and
    // kMaximum: 0 - 1 gives 0.
    number_ = std::clamp<int64_t>(number, 0, kMaximum);
    redraw();
}

void ShopBuyItem::redraw() {
    // Minus is off at 1, so the buttons cannot bring the quantity down to 0.
    btnMinus_->setEnabled(number_ > 1);
    btnPlus_->setEnabled(number_ < kMaximum);
    btnMax_->setEnabled(number_ < kMaximum);
    // The larger steps are enabled only when they fit whole: at 950 there is room for 50, so the
    // ten button works and the hundred button does not.
    btnTen_->setEnabled(kMaximum - number_ >= 10);
    btnHundred_->setEnabled(kMaximum - number_ >= 100);
    labNumber_->setString(std::to_string(number_));
    nodeCoin_->removeAllChildren();
    const std::string total =
        unitPrice_ ? numberToText(static_cast<double>(number_) * *unitPrice_) : std::string("???");
    if (Ref<engine::Node> coin = uieasy::createCYNCommonUI(
            Value(currency_), Value(), makeMap({{"scale", 0.7}, {"fontSize", 32}}))) {
        if (auto* label = dynamic_cast<engine::Text*>(coin->getChildByName("lab_count")))
            label->setString(total);
        nodeCoin_->addChild(coin);
    }
}

void ShopBuyItem::exchange() {
    if (number_ <= 0) return;
    // The price must be checked before the total is worked out, since reading an empty optional is
    // undefined behaviour.
    if (!unitPrice_) {
        logWarn(kTag, formatText("item %s has no unit price in %s", itemId_, currency_));
        return;
    }
    std::string request;
    std::vector<Value> fields;
    if (gift_) {
        request = "buySomeThing/buyHaremGfItem";
        // The two requests differ in their first field: a gift sends its item id, while a token
        // sends the draw page and not the token's own id.
        fields = {itemId_, Value(number_)};
    } else if (itemType_ == kDrawCardProp) {
        if (!drawPage_) {
            logWarn(kTag, formatText("no draw page costs item %s", itemId_));
            return;
        }
        request = "buySomeThing/buyDrawCardToken";
        fields = {Value(*drawPage_), Value(number_)};
    } else {
        return;
    }
    const double total = static_cast<double>(number_) * *unitPrice_;
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::checkCurrencyEnoughAndCall(Value(currency_), Value(total), [weak, request, fields] {
        Ref<ViewBase> self = weak.lock();
        // The panel may have been closed by the time the currency check calls back. Without a live
        // panel that still has a parent, nothing is sent.
        if (!self || !self->getParent() || !gGameNet) return;
        gGameNet->doServerLogic(
            request,
            [weak](const Value& reply) {
                Ref<ViewBase> panel = weak.lock();
                // Closing comes first so the awards view is stacked after this panel has gone. A
                // reply without a reward table still opens the awards view, with an empty table.
                if (panel) panel->onClose();
                Value reward = reply.get("data").get("reward");
                if (!reward.isTable()) reward = makeTable();
                if (viewBuilt(kAwards) && gGameUI) gGameUI->stackUI(kAwards, {reward});
            },
            fields, ReplyOwner(self.get()));
    });
}

void ShopBuyItem::onClose() {
    if (gift_ && gGameUI) {
        ViewBase* parent = gGameUI->getUIRoot();
        // Finds the view directly below this panel: for a stack of A, B and this panel, parent
        // moves to A, then B, and the loop stops. If this panel is at index 1, parent remains the
        // UI root. The search runs before the base close, while the panel can still be met on the
        // stack. A gift panel refreshes that view on cancel as well as after a purchase.
        for (int i = 1; i <= gGameUI->getUIStackTopIdx(); ++i) {
            ViewBase* v = gGameUI->getStackViewByIdx(i);
            if (v == this) break;
            parent = v;
        }
        if (auto* gifts = dynamic_cast<GiftPageScreen*>(parent)) gifts->refershGiftView();
    }
    ViewBase::onClose();
}
