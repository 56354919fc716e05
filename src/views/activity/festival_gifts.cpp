/*
 * Runs the pages 205 and 207, which list gift packs, and page 206, which offers one pack chosen by
 * the day of the event. Each page loads its rows and progress in initData, and the drawing steps
 * read those members, so a refresh has to call initData first. GiftListPage builds its row widgets
 * in initView and keeps them in built_ by row index; later refreshes only restyle them. Its
 * stampStyle() selects between two layouts. Activity206 redraws everything in resetView, while a
 * finished purchase updates only the button through refreshShopState.
 */
#include "views/activity/festival_gifts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/activity/event_pieces.h"
#include "views/activity/offer_rules.h"

namespace {

const mvc::ViewRegistration<Activity205> k205{Activity205::kViewName};
const mvc::ViewRegistration<Activity207> k207{Activity207::kViewName};
const mvc::ViewRegistration<Activity206> k206{Activity206::kViewName};

constexpr std::string_view kSoldOutTip = "不满足领取条件啊";
constexpr int64_t kRechargeGold = 10011;
constexpr double kRefreshDelay = 0.1;
constexpr double kListTop = 5;
constexpr double kRowGap = 3;

using nodetool::setShown;

void setText(engine::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<engine::Text*>(node)) t->setString(text);
}

std::optional<double> rechargePrice(const Value& productId) {
    return numberOf(
        tsv::commonRow("recharge", Value(numberOf(productId).value_or(0))).get("price"));
}

// Field 1 of a gift row holds the recharge product id, so 0, a missing value or a non-number there
// marks the row as free.
bool freeRow(const Value& row) {
    return numberOf(row.get(int64_t{1})).value_or(0) == 0;
}

std::string priceOr(const std::optional<double>& p, std::string_view key) {
    return p ? langtool::formatStr(Value(key), numberToText(Value(*p))) : std::string("???");
}

// Only the node's scale is set; code that needs the size on screen multiplies the content size by
// that scale, as initView does.
Ref<engine::Node> rewardIcon(const Value& id, const Value& count, double scale) {
    Ref<engine::Node> icon = activity::tipItemIcon(id, count, uieasy::ItemIconParams{});
    if (icon) icon->setScale(scale);
    return icon;
}

}  // namespace

namespace festival {

int64_t subDay(double now, double begin, int64_t rows) {
    if (rows <= 0) return 0;
    // Days are counted from 1 in steps of 86400 s after `begin`, not from midnight. With 7 rows,
    // 2.5 days after the start gives floor(2.5) + 1 = 3, and 10 days gives 11, cut to 7, so the
    // last row stays.
    const int64_t day = static_cast<int64_t>(std::floor((now - begin) / 86400)) + 1;
    return std::min(day, rows);
}

// Some ids have a picture of their own and others share the page's: on page 205, id 85 gives hd_85
// and id 302 gives hd_205. An id is matched only under its own page; with no match the caller
// leaves the title image alone.
std::optional<std::string> giftTitle(int64_t page, int64_t id) {
    const std::string base = "activity_yq/huodong/hd_%s.astc";
    if (page == 205) {
        if (id == 84 || id == 85 || id == 86) return formatText(base, id);
        if (id == 205 || id == 302 || id == 405) return formatText(base, 205);
    } else if (page == 207) {
        if (id == 87 || id == 88 || id == 173) return formatText(base, id);
        if (id == 207 || id == 303 || id == 407) return formatText(base, 207);
    }
    return std::nullopt;
}

}  // namespace festival

// ---- 205 and 207

void GiftListPage::bindNodes() {
    imgTitle_ = bind<engine::ImageView>("img_title");
    labActiveType_ = bind<engine::Text>("lab_active_type");
    panelTime_ = bind("panel_time");
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
}

void GiftListPage::onCreate(Args args) {
    takePageArgs(args);
    initData();
    initView();
    // The push reloads the data and restyles the rows before any rewards are shown, so the rows
    // behind the award display are already current.
    regMsg("push_functionType_13", [this](std::string_view, Args a) {
        initData();
        refreshAllItems();
        const std::optional<Value> rewards =
            activity::deliveredRewards(a.empty() ? Value() : a[0], numberOf(activityId()));
        if (rewards) activity::showAwardsSoon(*this, *rewards);
    });
}

void GiftListPage::initData() {
    rows_ = uieasy::activityRows(activityId());
    progress_ = uieasy::activityProgress(activityId());
}

void GiftListPage::initView() {
    // The first row's kind supplies the caption for the whole page; a kind of 2 reads the string
    // buy_active_type_2.
    const Value kind = rows_.get(int64_t{1}).get(int64_t{2});
    labActiveType_->setString(
        kind.isNil() ? std::string()
                     : langtool::getStr(Value("buy_active_type_" + textOrNumberText(kind))));
    const int64_t id = static_cast<int64_t>(numberOf(activityId()).value_or(0));
    if (const std::optional<std::string> title = festival::giftTitle(pageNumber(), id))
        spritetool::loadTextureEx(imgTitle_, *title);
    countdown_.start(*this, panelTime_, uieasy::activityRecord(activityId()).get("endTime"));

    // The map and the list are emptied together, so that built_ holds no row that the list has
    // dropped.
    built_.clear();
    list_->removeAllItems();
    list_->setPadding(0, kListTop, 0, 0);
    list_->setScrollBarEnabled(false);
    if (!stampStyle()) {
        list_->setBounceEnabled(true);
        list_->setItemsMargin(kRowGap);
    }
    activity::drawRowsGrouped(*list_);
    // The template itself stays hidden, and every clone is made visible again below.
    panelItem_->setVisible(false);
    uieasy::activity_rows::walkRows(rows_, [&](int64_t index, const Value& row) {
        Ref<engine::Widget> item = refCast<engine::Widget>(panelItem_->clone());
        if (!item) return false;
        item->setVisible(true);
        item->setName("panel_item_" + std::to_string(index));
        if (!stampStyle())
            setText(nodetool::get(*item, "lab_desc"),
                    freeRow(row)
                        ? langtool::getStr(Value("price_free"))
                        : priceOr(rechargePrice(row.get(int64_t{1})), "activity205_item_text"));
        if (engine::Node* holder = nodetool::get(*item, "node_awards")) {
            holder->removeAllChildren();
            double x = 0;
            int64_t k = 0;
            for (const auto& [itemId, count] : offers::rewardPairs(row.get(int64_t{5}))) {
                Ref<engine::Node> icon = rewardIcon(itemId, count, stampStyle() ? 0.8 : 0.95);
                // A reward without an icon leaves no gap, because x and k advance only after an
                // icon is placed.
                if (!icon) continue;
                const engine::Size raw = icon->getContentSize();
                const engine::Size size{raw.width * icon->getScale(),
                                        raw.height * icon->getScale()};
                if (stampStyle()) {
                    const int64_t line = k / 3;
                    const int64_t column = k % 3;
                    icon->setPosition(
                        {5 + size.width / 2 + static_cast<double>(column) * (size.width + 10),
                         -size.height / 2 - static_cast<double>(line) * (size.height + 25)});
                } else {
                    // x is the left edge of the next icon, and the anchor share moves the icon to
                    // it. Two icons 95 wide with anchor 0.5 stand at 47.5 and 107 + 47.5 = 154.5.
                    icon->setPosition({x + size.width * icon->getAnchorPoint().x, 0});
                    x += size.width + 12;
                }
                holder->addChild(icon);
                ++k;
            }
        }
        if (auto* button = dynamic_cast<engine::Button*>(nodetool::get(*item, "btn_buy")))
            widgetex::onClick(*button,
                              [this, index](const widgetex::ClickPayload&) { press(index); });
        built_[index] = item;
        list_->pushBackCustomItem(item);
        return false;
    });
    refreshAllItems();
}

bool GiftListPage::checkBuyCondition(int64_t index) const {
    return offers::packState(rows_.get(index), index, progress_).canBuy();
}

engine::Widget* GiftListPage::rowWidget(int64_t index) const {
    const auto it = built_.find(index);
    return it == built_.end() ? nullptr : it->second.get();
}

void GiftListPage::refreshAllItems() {
    for (const auto& [index, row] : built_)
        setListItemState(*row, index);
}

// Derives the whole look of a row from rows_ and progress_, so it can be called again after any
// reload without rebuilding the widget.
void GiftListPage::setListItemState(engine::Widget& item, int64_t index) {
    const Value row = rows_.get(index);
    const offers::PackState s = offers::packState(row, index, progress_);
    const Value kind = row.get(int64_t{4});
    setText(nodetool::get(item, "lab_progress"),
            formatText(
                "%s %s/%s",
                langtool::getStr(Value("activity205_btn_text_" +
                                       (numberOf(kind) ? numberToText(kind) : std::string("0")))),
                numberToText(Value(s.bought)), numberToText(Value(s.limit))));
    auto* button = dynamic_cast<engine::Button*>(nodetool::get(item, "btn_buy"));
    engine::Node* caption = nodetool::get(item, "btn_buy.lab_state");
    const bool buyable = s.canBuy();
    // This layout swaps the button for img_bought, so the caption matters only while the button is
    // shown. The other layout keeps the button in place and disables and dims it.
    if (stampStyle()) {
        setShown(button, buyable);
        setShown(nodetool::get(item, "img_bought"), !buyable);
        if (buyable)
            setText(caption, freeRow(row)
                                 ? langtool::getStr(Value("price_free"))
                                 : priceOr(rechargePrice(row.get(int64_t{1})), "currency_str"));
        return;
    }
    setText(caption,
            buyable ? langtool::getUIStr(Value("sm_buy_1")) : langtool::getStr(Value("bought")));
    if (button) {
        button->setEnabled(buyable);
        button->setBright(buyable);
    }
}

void GiftListPage::press(int64_t index) {
    if (!checkBuyCondition(index)) {
        uieasy::showTip(langtool::getStr(Value(kSoldOutTip)));
        return;
    }
    // The reply may come after the page has gone, so the callback tests the weak reference before
    // it touches `this`.
    const WeakRef<ViewBase> self = weakSelf();
    uieasy::activityRecharge(activityId(), rows_.get(index).get(int64_t{1}), Value(index),
                             [self, this](const Value&) {
                                 if (!self.get()) return;
                                 engine::performWithDelay(
                                     *this,
                                     [this] {
                                         initData();
                                         refreshAllItems();
                                     },
                                     kRefreshDelay);
                             });
}

void GiftListPage::onClose() {
    // Holds the page until the function ends, since closing may release the last other reference
    // to it.
    Ref<ViewBase> keep(this);
    built_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}

// ---- 206

void Activity206::bindNodes() {
    panelTime_ = bind("panel_time");
    panelItem_ = bind("panel_item");
    labOld_ = bind<engine::Text>("lab_old");
    imgRedLine_ = bind("img_red_line");
    labDiscount_ = bind<engine::Text>("lab_discount");
    btnBuy_ = bind<engine::Button>("btn_buy");
}

void Activity206::initData() {
    record_ = uieasy::activityRecord(activityId());
    rows_ = uieasy::activityRows(activityId());
    progress_ = uieasy::activityProgress(activityId());
    // Worked out on every load, so a reload picks up a change of day. It needs record_ and rows_
    // set first; a missing beginTime counts as 0, which leads to the last row.
    subDay_ = festival::subDay(timetool::getTime(), numberOf(record_.get("beginTime")).value_or(0),
                               uieasy::activity_rows::rowCount(rows_));
}

void Activity206::onCreate(Args args) {
    takePageArgs(args);
    initData();
    countdown_.start(*this, panelTime_, record_.get("endTime"));
    widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) { buy(); });
    resetView();
    setShown(nodetool::get(*panelTime_, "sm_yongjiu_time"), false);
    const uieasy::Host& h = uieasy::host();
    const Value gvars = h.gvars ? h.gvars() : Value();
    if (gvars.isTable()) {
        Value opened = gvars.get("firstEnterActivityIdTb");
        // The new table is stored and kept in `opened` by one expression, so the mark below lands
        // in the stored table.
        if (!opened.isTable()) gvars.set("firstEnterActivityIdTb", opened = makeTable());
        opened.set(numericKey(activityId()), true);
    }
}

void Activity206::resetShow() {
    initData();
    resetView();
}

void Activity206::resetView() {
    const Value row = rows_.get(subDay_);
    panelItem_->removeAllChildren();
    std::vector<engine::Node*> icons;
    for (const auto& [id, count] : offers::rewardPairs(row.get(int64_t{5})))
        if (Ref<engine::Node> icon = rewardIcon(id, count, 1.1)) {
            panelItem_->addChild(icon);
            icons.push_back(icon.get());
        }
    // The icons are placed only after all of them exist, because centring needs the full set. The
    // bare pointers stay valid as panelItem_ holds the nodes.
    const engine::Size size = panelItem_->getContentSize();
    uieasy::centerDistributeItems(icons, {size.width / 2, size.height / 2}, {10, 0});
    // Here field 1 is a pair, the full price and then the discounted one, unlike the single
    // product id in the gift lists.
    const Value prices = row.get(int64_t{1});
    const Value full = prices.isTable() ? prices.get(int64_t{1}) : Value();
    const Value discount = prices.isTable() ? prices.get(int64_t{2}) : Value();
    labOld_->setString(numberOf(full) ? numberToText(full) : std::string("???"));
    // Has to follow setString, as the line takes its width from the new text: a price 60 wide gets
    // a line of 80.
    imgRedLine_->setContentSize({labOld_->getContentSize().width + 20, 5});
    labDiscount_->setString(numberOf(discount) ? numberToText(discount) : std::string("???"));
    refreshShopState();
}

void Activity206::refreshShopState() {
    bool bought = false;
    const Value exchange = progress_.get("exchange");
    if (exchange.isTable())
        exchange.asTable().forEach([&](const Value&, const Value& day) {
            // The values in `exchange` are day numbers and the keys are ignored. On day 3 the pack
            // counts as bought once some entry equals 3; an entry that is no number matches
            // nothing.
            bought = bought || numberOf(day) == static_cast<double>(subDay_);
        });
    setText(btnBuy_->getChildByName("sm_receive"),
            bought ? langtool::getStr(Value("bought")) : langtool::getUIStr(Value("sm_buy_1")));
    btnBuy_->setEnabled(!bought);
    btnBuy_->setBright(!bought);
}

void Activity206::buy() {
    const Value row = rows_.get(subDay_);
    const Value prices = row.get(int64_t{1});
    const std::optional<double> discount =
        prices.isTable() ? numberOf(prices.get(int64_t{2})) : std::nullopt;
    if (!discount) return;
    // Taken before the currency check, so the request names the row that was on offer at the tap
    // even if rows_ is reloaded meanwhile.
    const Value idx = row.get(int64_t{2});
    const WeakRef<ViewBase> self = weakSelf();
    uieasy::checkCurrencyEnoughAndCall(Value(kRechargeGold), Value(*discount), [self, this, idx] {
        if (!self.get()) return;
        uieasy::getActivityReward(activityId(), idx, [self, this](const Value&) {
            if (!self.get()) return;
            initData();
            refreshShopState();
        });
    });
}
