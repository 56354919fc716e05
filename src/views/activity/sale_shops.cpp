/*
 * Runs two shop screens, the buy-count panel they share and a popup that leads to the discount
 * shop. SaleShop::onCreate builds a card per priced goods and leaves what differs between the
 * shops to hooks such as goodsRows, readState and refreshCard. A tap goes through the shop's check
 * and either shows a tip or stacks the panel with the row and the current counts. After a purchase
 * the panel posts kBought, and the shop takes the record, reads its state again and redraws. The
 * goods index ties this together: it names the row, the card, the counts and the purchase request.
 */
#include "views/activity/sale_shops.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/time_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/activity/activity_page.h"
#include "views/activity/event_pieces.h"

namespace {

// These static objects tie the view names to their classes during static initialization; the
// stackUI calls below open the screens by the same names.
const mvc::ViewRegistration<Activity121> kSale{Activity121::kViewName};
const mvc::ViewRegistration<Activity181> kShop{Activity181::kViewName};
const mvc::ViewRegistration<Activity121BuyPanel> kBuy{Activity121BuyPanel::kViewName};
const mvc::ViewRegistration<Activity181PopupPanel> kPopup{Activity181PopupPanel::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kStrike = "3_lingsansucai_yq/dazhexian.astc";
constexpr std::string_view kBought = "activity_121_bought";
constexpr std::string_view kStockPush = "push_functionType_16";
constexpr double kStrikePad = 10;
constexpr double kStrikeHeight = 3;
constexpr double kPriceGap = 12;
constexpr double kCardGap = 5;
constexpr double kPressedScale = 0.95;

// Render tags of a card's parts.
constexpr int kTagBackground = 1;
constexpr int kTagCostBackground = 2;
constexpr int kTagVip = 3;
constexpr int kTagText = 6;
// The next number, 8, is taken too: strikePrice gives it to the strike line.
constexpr int kTagCost = 7;
constexpr int kTagIcon = 10;
// 52 is in use as well, for the badge's text in Activity181::refreshCard, so a new tag has to
// avoid it.
constexpr int kTagDiscount = 51;
constexpr int kTagStamp = 53;

// Gives null both when the node is absent and when it is not a Text, so callers have to test the
// result. The cast passes a null node through as null.
engine::Text* textIn(engine::Node& parent, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(parent, name));
}

void setText(engine::Node& parent, std::string_view name, const std::string& text) {
    if (engine::Text* t = textIn(parent, name)) t->setString(text);
}

using nodetool::setShown;

// A missing, non-numeric or non-finite argument reads as 0, so a view opened with too few
// arguments still gets a defined value.
int64_t wholeArg(Args args, size_t i) {
    if (args.size() <= i) return 0;
    const std::optional<double> n = numberOrNumericText(args[i]);
    return n && std::isfinite(*n) ? static_cast<int64_t>(std::floor(*n)) : 0;
}

std::string itemName(const Value& itemId) {
    return langtool::getStr(tsv::commonRow("item", itemId).get("itemName"));
}

std::string timeText(std::string_view key, double seconds) {
    return langtool::formatStr(Value(key), textOrNumberText(uieasy::getDayOrTimeAccStamp(
                                               Value(seconds), uieasy::WithUnit::Yes)));
}

// Floors the count at 0: a limit of 3 with 5 bought shows 0 rather than -2.
std::string canBuyText(int64_t left) {
    return formatText("%s %s", langtool::getStr(Value("can_buy_times")),
                      std::to_string(std::max<int64_t>(0, left)));
}

// The map shape that createShopCost is given for both the struck price on a card and the total in
// the buy panel.
Value costOf(const Value& id, double amount) {
    return makeMap({{"itemId", id}, {"price", amount}});
}

}  // namespace

// ---- Both shops

void SaleShop::bindShopNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    labRemainTime_ = bind<engine::Text>("lab_remain_time");
    scItems_ = bind<engine::ScrollView>("sc_items");
    template_ = bind<engine::Widget>("template_item");
}

// Order matters here: data_ is set before goodsRows reads it, record_ before showTime, and
// readState runs before refreshCards, which draws from the counts and discount it stores. The
// nodes must be bound already, since btnEnd_ and template_ are used without a null test.
void SaleShop::onCreate(Args args) {
    id_ = wholeArg(args, 0);
    data_ = args.size() > 1 ? args[1] : Value();
    const Value& data = data_;
    // The guard keeps a second call from stacking another layer under the same name.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    record_ = uieasy::activityRecord(Value(id_));
    goods_ = sale_shop::readAllGoods(goodsRows(data));
    const Value rows = goodsRows(data);
    // readAllGoods drops rows without a price silently, so the same walk, up to the first missing
    // row, is repeated here to log which indexes were left out.
    for (int64_t i = 1; rows.isTable() && !rows.get(i).isNil(); ++i)
        if (!sale_shop::readGoods(rows.get(i)))
            logf(LogLevel::Warn, kTag, "activity {} goods {} has no price: not shown", id_, i);
    readState();
    // Called once directly so that the label has its text before the first scheduled run.
    showTime();
    viewSchedule([this] { showTime(); }, 1, 1);

    template_->setVisible(false);
    scItems_->removeAllChildren();
    cards_.clear();
    uieasy::ItemIconParams params;
    params.light = true;
    params.renderTag = kTagIcon;
    for (const auto& [index, g] : goods_) {
        Ref<engine::Widget> c = refCast<engine::Widget>(template_->clone());
        if (!c) break;
        // The template was hidden above and the clone takes that over, so the copy has to be shown
        // again.
        c->setVisible(true);
        c->setName("item_" + std::to_string(index));
        // The grid places centred nodes.
        c->setAnchorPoint({0.5, 0.5});
        activity::setPartTag(nodetool::get(*c, "img_bg"), kTagBackground);
        activity::setPartTag(nodetool::get(*c, "img_cost_bg"), kTagCostBackground);
        activity::setPartTag(nodetool::get(*c, "node_vip"), kTagVip);
        activity::setPartTag(nodetool::get(*c, "img_bought"), kTagStamp);
        for (const char* label : {"lab_name", "lab_can_buy_times", "lab_remain"})
            if (engine::Text* t = textIn(*c, label)) t->setDrawTag(kTagText);
        if (engine::Node* holder = nodetool::get(*c, "node_icon")) {
            holder->removeAllChildren();
            if (Ref<engine::Node> icon = activity::tipItemIcon(g.itemId, Value(g.count), params))
                holder->addChild(icon);
        }
        setText(*c, "lab_name", itemName(g.itemId));
        if (engine::Node* vip = nodetool::get(*c, "node_vip")) {
            vip->setVisible(g.vipLimit > 0);
            setText(*vip, "lab_vip", std::to_string(g.vipLimit));
        }
        fillCard(*c, index, g);
        c->setTouchEnabled(true);
        // A plain copy for the tap lambda: index is a structured binding, which older C++
        // standards do not let a lambda capture.
        const int64_t at = index;
        uitool::addUITouchEventListenerEnded(
            c.get(), [this, at](engine::Widget&) { tapCard(at); }, kPressedScale);
        // The map's reference lets refreshCards and card() find the widget by goods index later,
        // without searching the scroll view's children.
        cards_[index] = c;
        scItems_->addChild(c);
    }
    refreshCards();
    // Takes the stock from the message first, then reads the state again, then redraws, so the
    // cards show both new values. The flag tells the two messages apart because the push may wrap
    // the shop's record in a larger one, while the buy panel posts the record itself.
    auto update = [this](std::string_view name, Args a) {
        onStockMessage(name == kStockPush, a.empty() ? Value() : a[0]);
        readState();
        refreshCards();
    };
    regMsg(kBought, update);
    regMsg(kStockPush, update);
    bindExtra();
}

engine::Widget* SaleShop::card(int64_t index) const {
    const auto it = cards_.find(index);
    return it == cards_.end() ? nullptr : it->second.get();
}

const sale_shop::SaleGoods* SaleShop::goodsAt(int64_t index) const {
    // A linear search by stored index, not by position: when row 2 has no price, goods 3 sits
    // second in the list.
    for (const auto& [i, g] : goods_)
        if (i == index) return &g;
    return nullptr;
}

sale_shop::Player SaleShop::player() const {
    const Value p = uieasy::hostPlayer();
    return {p.getInt("level", 0), p.getInt("vip", 0)};
}

// Clears the holder, puts the cost node in it and draws a line across the amount. Other content
// for the holder therefore has to be added after this call, as Activity121::fillCard does with its
// price. Without a cost node the holder stays empty.
void SaleShop::strikePrice(engine::Node& holder, const sale_shop::SaleGoods& g, double full) const {
    holder.removeAllChildren();
    Ref<engine::Node> cost = uieasy::createShopCost(costOf(g.cynId, full), makeTable(),
                                                    makeMap({{"renderTag", kTagCost}}));
    if (!cost) return;
    holder.addChild(cost);
    engine::Node* amount = nodetool::get(*cost, "lab_count");
    // Falls back to the whole cost node. Its parent is the holder by then, because it was added
    // above, so the getParent() call below has a node to return.
    if (!amount) amount = cost.get();
    const engine::Size size = amount->getContentSize();
    if (Ref<engine::Sprite> line = engine::Sprite::create(kStrike)) {
        line->setName("img_strike");
        line->setScale9Enabled(true);
        line->setCapInsets(engine::Rect(42, 1.5, 1, 1));
        // The line is kStrikePad wider than the amount and starts half of that further left. For a
        // left-anchored amount 60 wide it is 70 wide and runs from -5 to 65, sticking out 5 on
        // both sides.
        line->setContentSize({size.width + kStrikePad, kStrikeHeight});
        line->setAnchorPoint(amount->getAnchorPoint());
        line->setPosition(amount->getPosition() - engine::Vec2(kStrikePad / 2, 0));
        line->setDrawTag(kTagCost + 1);
        amount->getParent()->addChild(line);
    }
}

// Redraws the changing parts of the cards, then lays them out again in rows of two. Icons, names
// and VIP marks are set once in onCreate and are not touched here.
void SaleShop::refreshCards() {
    std::vector<engine::Node*> nodes;
    for (const auto& [index, c] : cards_) {
        if (const sale_shop::SaleGoods* g = goodsAt(index)) refreshCard(*c, index, *g);
        nodes.push_back(c.get());
    }
    uieasy::ScrollArrangeParams params;
    params.node = scItems_;
    params.items = nodes;
    params.oneLine = 2;
    params.gap = {kCardGap, kCardGap};
    params.changeSize = true;
    params.maxSize = scItems_->getContentSize();
    uieasy::arrangeItemsForScrollView(params);
}

// ---- The flash sale

void Activity121::bindNodes() {
    bindShopNodes();
    labVipLv_ = bind<engine::Text>("lab_vip_lv");
}

Value Activity121::goodsRows(const Value& data) const {
    return data.isTable() ? data.get("seckillShopTsvData") : Value();
}

void Activity121::readState() {
    // The opening data supplies the stock just once, while stock_ is still nil. Later values come
    // from onStockMessage, and reading the opening data again would bring back old numbers.
    if (stock_.isNil()) stock_ = data_.isTable() ? data_.get("seckillShop").get("have") : Value();
    bought_ = uieasy::activityProgress(Value(id_)).get("exchange");
    labVipLv_->setString(std::to_string(player().vip));
}

// Picks one of three texts from the begin and end times. With begin 1000 and end 5000, a time of
// 400 shows 600 seconds until the start, 1200 shows 3800 seconds left, and 5001 shows the ended
// text. An end time that is not a number means no end, and a missing begin time counts as 0, thus
// already begun.
void Activity121::showTime() {
    const Value end = record_.get("endTime");
    if (!end.isNumber()) {
        labRemainTime_->setString(langtool::getStr(Value("date_forever")));
        return;
    }
    const double now = timetool::getTime();
    const double begin = numberOf(record_.get("beginTime")).value_or(0);
    if (now < begin)
        labRemainTime_->setString(timeText("activity121_buy_time_desc", begin - now));
    else if (now > end.asNumber())
        labRemainTime_->setString(langtool::getStr(Value("activity144_time_desc3")));
    else
        labRemainTime_->setString(timeText("activity121_activity_time_desc", end.asNumber() - now));
}

void Activity121::fillCard(engine::Widget& c, int64_t, const sale_shop::SaleGoods& g) {
    if (engine::Node* holder = nodetool::get(c, "node_cost")) {
        // The original price is struck out here and the real one written beside it. This call
        // empties the holder, so it has to come before the price is added.
        strikePrice(*holder, g, static_cast<double>(g.oriPrice));
        Ref<engine::Text> price =
            engine::Text::create(uieasy::getCommaNumber(Value(g.price)), "", 30);
        price->setName("lab_price");
        price->setAnchorPoint({0, 0.5});
        double right = 0;
        // Finds the right edge of what strikePrice added, taking x plus width of the holder's
        // direct children. A cost node at 0 that is 80 wide puts the price at 80 + 12 = 92.
        for (const Ref<engine::Node>& child : holder->getChildren())
            right = std::max(right, child->getPositionX() + child->getContentSize().width);
        price->setPosition({right + kPriceGap, 0});
        price->setDrawTag(kTagText);
        holder->addChild(price);
    }
}

void Activity121::onStockMessage(bool push, const Value& record) {
    const Value shop = push && record.isTable() ? record.get("seckillShop") : record;
    stock_ = shop.isTable() ? shop.get("have") : Value();
    // An empty table instead of nil matters: readState takes nil as "no stock read yet" and would
    // go back to the opening data.
    if (!stock_.isTable()) stock_ = makeTable();
}

void Activity121::refreshCard(engine::Widget& c, int64_t index, const sale_shop::SaleGoods& g) {
    const int64_t stock = stockAt(index);
    const int64_t bought = sale_shop::countAt(bought_, index);
    setShown(nodetool::get(c, "img_bought"), sale_shop::soldOutStamp(g, stock, bought, true));
    setText(c, "lab_can_buy_times", canBuyText(g.canBuyTimes - bought));
    setText(
        c, "lab_remain",
        langtool::formatStr(Value("ui_item_extract_goods"),
                            formatText("%s/%s", std::to_string(stock), std::to_string(g.have))));
}

void Activity121::onClose() {
    if (!left_) {
        // Set before sending, so a repeated onClose does not report the leave a second time.
        left_ = true;
        // The reply is not waited for: the screen goes at once.
        if (gGameNet) gGameNet->doServerLogic("globalSeckillShop/leaveSeckillShop", {});
    }
    // Holds a reference until the function returns, as closing may release the last other one
    // while this method is still running.
    Ref<ViewBase> keep(this);
    cards_.clear();
    ViewBase::onClose();
}

// Runs the check against the stock and count held at the moment of the tap, not those drawn on the
// card. A check with an argument, such as the required level, fills it into the tip text; one
// without uses the plain text.
void Activity121::tapCard(int64_t index) {
    const sale_shop::SaleGoods* g = goodsAt(index);
    if (!g) return;
    const double begin = numberOf(record_.get("beginTime")).value_or(0);
    const int64_t bought = sale_shop::countAt(bought_, index);
    const int64_t stock = stockAt(index);
    const sale_shop::Check check =
        sale_shop::flashSaleCheck(*g, begin, timetool::getTime(), player(), stock, bought);
    if (!check.ok()) {
        uieasy::showTip(check.arg.empty() ? langtool::getStr(Value(check.tip))
                                          : langtool::formatStr(Value(check.tip), check.arg));
        return;
    }
    const Value rows = goodsRows(data_);
    // The panel gets the raw row and parses it again with readGoods. The row can be fetched by
    // index because goods keep their row number even when earlier rows were left out. Stock and
    // bought count are passed as they stand now; the panel does not update them while open.
    if (gGameUI)
        gGameUI->stackUI(Activity121BuyPanel::kViewName,
                         {Value(id_), Value(index), rows.get(index), Value(stock), Value(bought)});
}

// ---- The discount shop

void Activity181::bindNodes() {
    bindShopNodes();
    labDiscountTip_ = bind<engine::Text>("lab_discount_tip");
    labAllDiscount_ = bind<engine::Text>("lab_all_discount");
    labRefreshTimes_ = bind<engine::Text>("lab_refresh_times");
    btnReroll_ = bind<engine::Button>("panel_right.btn_refresh_discount");
}

Value Activity181::goodsRows(const Value& data) const {
    return data.isTable() ? data.get("gShopConfigData") : Value();
}

void Activity181::readState() {
    // The first activity row carries both the discount options and the number of rerolls allowed,
    // whatever goods the shop sells.
    const Value first = uieasy::activityRows(Value(id_)).get(int64_t{1});
    const auto [low, high] = sale_shop::discountRange(first);
    labDiscountTip_->setString(langtool::formatStr(Value("activity181_discount_tip"),
                                                   numberToText(low), numberToText(high)));
    // discountRange gives {10, 0} when there are fewer than two options, so the tip is hidden in
    // that case. Options of 0.7 and 0.9 give a low end of 7 and show it.
    labDiscountTip_->setVisible(low < 10);
    progress_ = uieasy::activityProgress(Value(id_));
    bought_ = progress_.get("rewardLine");
    discount_ = sale_shop::discountOf(progress_);
    labAllDiscount_->setString(sale_shop::discountText(discount_));
    labRefreshTimes_->setString(langtool::getStr(Value("remain_refresh_times")) + ": " +
                                std::to_string(sale_shop::rerollsLeft(first, progress_)));
}

void Activity181::bindExtra() {
    // Bound in this hook, which onCreate calls last, when the progress that tapReroll tests has
    // been read.
    widgetex::onClick(*btnReroll_, [this](const widgetex::ClickPayload&) { tapReroll(); });
}

// Unlike the flash sale there is no waiting text before the start: the label shows the time left,
// the ended text or the text for no end.
void Activity181::showTime() {
    const Value end = record_.get("endTime");
    if (!end.isNumber()) {
        labRemainTime_->setString(langtool::getStr(Value("date_forever")));
        return;
    }
    const double now = timetool::getTime();
    labRemainTime_->setString(
        now > end.asNumber() ? langtool::getStr(Value("activity144_time_desc3"))
                             : timeText("activity121_activity_time_desc", end.asNumber() - now));
}

void Activity181::fillCard(engine::Widget& c, int64_t, const sale_shop::SaleGoods& g) {
    // The price before the discount is struck out here. The discounted one is written in
    // refreshCard, because a reroll changes it.
    if (engine::Node* holder = nodetool::get(c, "node_cost")) strikePrice(*holder, g, g.price);
    activity::setPartTag(nodetool::get(c, "img_discount"), kTagDiscount);
}

void Activity181::refreshCard(engine::Widget& c, int64_t index, const sale_shop::SaleGoods& g) {
    const int64_t bought = sale_shop::countAt(bought_, index);
    // This shop has no stock. The 0 is ignored because the last argument is false, leaving the
    // purchase limit to decide the stamp.
    setShown(nodetool::get(c, "img_bought"), sale_shop::soldOutStamp(g, 0, bought, false));
    setText(c, "lab_can_buy_times", canBuyText(g.canBuyTimes - bought));
    // With a price of 99 and a discount of 0.85 the card shows 84, from 84.15 rounded down.
    setText(c, "lab_discount_price",
            uieasy::getCommaNumber(Value(sale_shop::cardPrice(g.price, discount_))));
    if (engine::Text* badge = textIn(c, "img_discount.lab_discount")) {
        badge->setDrawTag(kTagDiscount + 1);
        badge->setString(std::to_string(sale_shop::discountBadge(discount_)) +
                         langtool::getStr(Value("discount_1")));
    }
}

void Activity181::tapCard(int64_t index) {
    const sale_shop::SaleGoods* g = goodsAt(index);
    if (!g) return;
    const int64_t bought = sale_shop::countAt(bought_, index);
    const sale_shop::Check check = sale_shop::discountShopCheck(*g, player(), bought);
    if (!check.ok()) {
        uieasy::showTip(check.arg.empty() ? langtool::getStr(Value(check.tip))
                                          : langtool::formatStr(Value(check.tip), check.arg));
        return;
    }
    const Value rows = goodsRows(data_);
    // The argument order is the panel's own: stock goes in as 0 to keep its place, and the
    // discount follows as a sixth value that the flash sale leaves out.
    if (gGameUI)
        gGameUI->stackUI(Activity121BuyPanel::kViewName,
                         {Value(id_), Value(index), rows.get(index), Value(int64_t{0}),
                          Value(bought), Value(discount_)});
}

void Activity181::tapReroll() {
    const Value first = uieasy::activityRows(Value(id_)).get(int64_t{1});
    if (sale_shop::rerollsLeft(first, progress_) <= 0) {
        uieasy::showTip(langtool::getStr(Value("activity181_refresh_tip")));
        return;
    }
    // The message box keeps the callback after this method has returned, and the shop may be
    // closed by the time the player answers. The weak reference is tested before anything uses
    // this.
    const WeakRef<ViewBase> weak = weakSelf();
    auto confirm = [weak, this](Args) {
        if (!weak.get() || !gGameNet) return Value();
        gGameNet->doServerLogic(
            "activity/getReward",
            [this](const Value&) {
                // The state has to be read first: both the redrawn cards and the tip use
                // discount_, which still holds the old value until then.
                readState();
                refreshCards();
                uieasy::showTip(langtool::formatStr(Value("activity181_refresh_tip3"),
                                                    sale_shop::discountText(discount_)));
            },
            {Value(id_), Value(int64_t{0})}, ReplyOwner(this));
        return Value();
    };
    uieasy::showMessageBox(
        makeMap({{"content", langtool::formatStr(Value("activity181_refresh_tip2"),
                                                 sale_shop::discountText(discount_))},
                 {"yesCb", Value::function(confirm)},
                 {"noCb", Value::function([](Args) { return Value(); })}}));
}

// ---- The buy-count panel

void Activity121BuyPanel::bindNodes() {
    labNumber_ = bind<engine::Text>("lab_number");
    nodePrice_ = bind("node_price");
    btnAdd_ = bind<engine::Button>("panel_main.btn_add");
    btnAddTen_ = bind<engine::Button>("panel_main.btn_add_ten");
    btnMax_ = bind<engine::Button>("panel_main.btn_max");
    btnSub_ = bind<engine::Button>("panel_main.btn_sub");
    btnCancel_ = bind<engine::Button>("panel_main.btn_cancel");
    btnYes_ = bind<engine::Button>("panel_main.btn_yes");
    nodeIcon_ = bind("node_icon");
    labName_ = bind<engine::Text>("lab_name");
    nodeHave_ = bind("node_have");
    labCanBuy_ = bind<engine::Text>("lab_can_buy");
    labStock_ = bind<engine::Text>("lab_stock");
}

void Activity121BuyPanel::onCreate(Args args) {
    id_ = wholeArg(args, 0);
    index_ = wholeArg(args, 1);
    // A row that cannot be read gives empty goods with a limit of 0. max_ then becomes 0 and
    // confirm refuses to send.
    goods_ =
        sale_shop::readGoods(args.size() > 2 ? args[2] : Value()).value_or(sale_shop::SaleGoods{});
    const int64_t stock = wholeArg(args, 3);
    const int64_t bought = wholeArg(args, 4);
    // The flash sale passes five arguments, so its total is computed with a discount of 1, the
    // full price of the row.
    discount_ = args.size() > 5 ? numberOrNumericText(args[5]).value_or(1) : 1;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(0);
    max_ = sale_shop::maxCount(goods_, bought);

    nodeIcon_->removeAllChildren();
    uieasy::ItemIconParams params;
    params.light = true;
    if (Ref<engine::Node> icon = activity::tipItemIcon(goods_.itemId, Value(goods_.count), params))
        nodeIcon_->addChild(icon);
    labName_->setString(itemName(goods_.itemId));
    nodeHave_->removeAllChildren();
    Ref<engine::Text> have = engine::Text::create(
        langtool::getStr(Value("lab_havenumber")) +
            std::to_string(static_cast<int64_t>(uieasy::hostItemCount(goods_.itemId))),
        "", 28);
    have->setName("lab_have");
    nodeHave_->addChild(have);
    labCanBuy_->setString(canBuyText(max_));
    // The stock line belongs to the flash sale; for ids other than 121 the text is set but stays
    // hidden.
    labStock_->setVisible(id_ == 121);
    labStock_->setString(
        langtool::formatStr(Value("ui_item_extract_goods"), std::to_string(stock)));

    widgetex::onClick(*btnAdd_, [this](const widgetex::ClickPayload&) { change(1); });
    widgetex::onClick(*btnAddTen_, [this](const widgetex::ClickPayload&) { change(10); });
    // Adding max_ to a count of at least 1 overshoots, and the clamp brings it back to max_: with
    // 3 chosen and a max of 7, 10 becomes 7.
    widgetex::onClick(*btnMax_, [this](const widgetex::ClickPayload&) { change(max_); });
    widgetex::onClick(*btnSub_, [this](const widgetex::ClickPayload&) { change(-1); });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { onClose(); });
    widgetex::onClick(*btnYes_, [this](const widgetex::ClickPayload&) { confirm(); });
    // The starting count is whatever number the layout's label holds, or 1 if it holds none.
    // change(0) then clamps it and draws the price and button states without moving it further.
    count_ = static_cast<int64_t>(numberOrNumericText(Value(labNumber_->getString())).value_or(1));
    change(0);
    doEnterAni();
}

// The one place that changes the count after opening. It clamps, writes the label, rebuilds the
// price and sets the buttons together, so they agree. The label matters beyond display because
// confirm reads the count back from it.
void Activity121BuyPanel::change(int64_t delta) {
    count_ = sale_shop::clampCount(count_ + delta, max_);
    labNumber_->setString(std::to_string(count_));
    nodePrice_->removeAllChildren();
    if (Ref<engine::Node> cost = uieasy::createShopCost(
            costOf(goods_.cynId,
                   static_cast<double>(sale_shop::totalCost(goods_.price, count_, discount_))),
            makeTable(), makeTable()))
        nodePrice_->addChild(cost);
    btnAdd_->setEnabled(count_ < max_);
    btnAddTen_->setEnabled(count_ < max_);
    btnMax_->setEnabled(count_ < max_);
    btnSub_->setEnabled(count_ > 1);
}

void Activity121BuyPanel::confirm() {
    const int64_t n =
        static_cast<int64_t>(numberOrNumericText(Value(labNumber_->getString())).value_or(0));
    // Refuses a count outside 1 to max_, and a further tap while a purchase is still waiting for
    // its answer.
    if (n <= 0 || n > max_ || sending_) return;
    const int64_t total = sale_shop::totalCost(goods_.price, n, discount_);
    const WeakRef<ViewBase> weak = weakSelf();
    // The count and total are fixed before the currency check, so the amount tested is the one for
    // the count sent. The callback tests the weak reference before it touches the panel.
    uieasy::checkCurrencyEnoughAndCall(goods_.cynId, Value(total), [weak, this, n] {
        if (!weak.get() || !gGameNet) return;
        sending_ = true;
        gGameNet->doServerLogicWithErrorHandle(
            "activity/getReward",
            [this](const Value& reply) {
                sending_ = false;
                const Value data = reply.get("data");
                const Value reward = data.get("reward");
                // A reply without a reward leaves the panel open, with sending_ already cleared so
                // that the player can try again.
                if (reward.isNil()) return;
                // Posted without a wrapper, which is why the shop's handler treats this message
                // differently from the stock push.
                message::postMessage(kBought, data.get("seckillShop"));
                // Keeps the panel alive through onClose and until the awards have been shown.
                Ref<ViewBase> keep(this);
                onClose();
                uieasy::showAwards(reward);
            },
            [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
                // A failed request clears the flag, or the confirm button would stay blocked. The
                // panel may have been closed meanwhile, hence the weak reference and the cast.
                if (auto* self = dynamic_cast<Activity121BuyPanel*>(weak.get()))
                    self->sending_ = false;
                return true;
            },
            {Value(id_), Value(index_), Value(n)}, ReplyOwner(this));
    });
}

// ---- The promotion popup

void Activity181PopupPanel::bindNodes() {
    labDiscount_ = bind<engine::Text>("lab_discount");
    btnClose_ = bind<engine::Button>("panel_main.btn_close");
    btnGo_ = bind<engine::Button>("panel_main.btn_go");
}

void Activity181PopupPanel::onCreate(Args args) {
    if (!args.empty()) id_ = wholeArg(args, 0);
    // The second argument tells whether the panel was opened as part of the popup chain; closeWith
    // sends the chain's messages just in that case.
    isPopUP_ = args.size() > 1 && args[1].truthy();
    closed_ = false;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    labDiscount_->setString(
        sale_shop::discountText(sale_shop::discountOf(uieasy::activityProgress(Value(id_)))));
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { closeWith(Go::No); });
    widgetex::onClick(*btnGo_, [this](const widgetex::ClickPayload&) { closeWith(Go::Yes); });
    doEnterAni();
}

// Lets the first tap on either button win and ignores later ones. Outside the chain both buttons
// simply close the panel. Within it, No asks for the next popup, while Yes requests the shop's
// data and ends the chain.
void Activity181PopupPanel::closeWith(Go go) {
    if (closed_) return;
    closed_ = true;
    // Copied before onClose, so nothing after it depends on the panel's members. The reply
    // callback likewise captures the id and not this, as the panel is closed by then.
    const bool popup = isPopUP_;
    const int64_t id = id_;
    Ref<ViewBase> keep(this);
    onClose();
    if (!popup) return;
    if (go == Go::No) {
        message::postMessage("msgOnNextPopUp");
        return;
    }
    // The shop opens from the reply, after the chain has gone.
    if (gGameNet)
        gGameNet->doServerLogic(
            "activity/getPlayerActivityData",
            [id](const Value& reply) {
                // The id and the reply's data fill the two arguments SaleShop::onCreate reads;
                // goodsRows later takes the shop's rows from that data.
                if (gGameUI)
                    gGameUI->stackUI(Activity181::kViewName, {Value(id), reply.get("data")});
            },
            {Value(id)});
    message::postMessage("msgOnClosePopUp");
}
