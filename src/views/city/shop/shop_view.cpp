/*
 * Runs the item shop screen. Selecting a shop shows its cached list or requests it; replies go
 * through storeList into cache_ before showPage redraws the page. currShop_ decides what is drawn,
 * so a reply for a shop that is no longer selected only updates the cache. A repeating check
 * queues the lists that are due, and serveReloads requests them one after another. drawBottom
 * works out refreshInfo_, without which refresh does nothing. onCreate resets this state and
 * prepares the pool before it selects the first shop.
 */
#include "views/city/shop/shop_view.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/game_model.h"
#include "models/items.h"
#include "mvc/guide_starter.h"
#include "mvc/ui_module.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/shop/shop_rules.h"

namespace {

const mvc::ViewRegistration<ShopView> kRegistration{ShopView::kViewName};

constexpr std::string_view kTag = "[shop]";
constexpr std::string_view kBuyPanel = "city.shop.shop_buy";
constexpr std::string_view kSellPanel = "city.shop.shop_sell_useless";
constexpr int kPoolSize = 40;
constexpr double kShopGap = 3;
constexpr double kRowGap = 4;
constexpr double kTimeGap = 20;
constexpr double kSellDelay = 0.28;
constexpr double kUnblockDelay = 0.1;
constexpr int64_t kTimesModule = 40;
const char* const kCells[] = {"node_item_1", "node_item_2"};

// The counter of a refresh id: the allowance today and the times used.
uieasy::RefreshCounter counterOf(int64_t timesId) {
    const double limit = uieasy::getFunctionTimesData(Value(timesId));
    const Value used = uieasy::getModelModulesData(Value(kTimesModule), Value(timesId), Value(1));
    return {limit, used.isNumber() ? used.asNumber() : 0};
}

bool guideRunning() {
    const auto* guides =
        gGameUI ? dynamic_cast<const GuideStarter*>(gGameUI->guideManager()) : nullptr;
    return guides && guides->isNowHasGuideOn();
}

std::string deviceClock(double unixSeconds) {
    const std::tm t = clocks::deviceLocalTime(static_cast<int64_t>(unixSeconds));
    return timetool::formatClock(t.tm_hour, t.tm_min, t.tm_sec);
}

// A request whose reply reaches the screen only while it is shown; a refusal shows the
// standard error panel after onError.
void send(ShopView& screen, std::string_view name, std::vector<Value> args,
          std::function<void(ShopView&, const Value& data)> onData,
          std::function<void(ShopView&)> onError = {}) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    if (!host.doServerLogicWithErrorHandle) return;
    // The reply can arrive after the screen is gone, so the callbacks hold it weakly. A screen
    // without a parent counts as gone, and then neither onData nor onError runs.
    const WeakRef<ViewBase> weak = screen.weakSelf();
    auto live = [weak]() -> ShopView* {
        Ref<ViewBase> self = weak.lock();
        auto* s = dynamic_cast<ShopView*>(self.get());
        return s && s->getParent() ? s : nullptr;
    };
    host.doServerLogicWithErrorHandle(
        name, std::move(args),
        [live, onData](const Value& reply) {
            if (ShopView* s = live()) onData(*s, reply.get("data"));
        },
        [live, onError](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            if (ShopView* s = live(); s && onError) onError(*s);
            return true;
        });
}

}  // namespace

void ShopView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_top.btn_end");
    imgTitle_ = bind<engine::ImageView>("panel_top.img_title");
    listShops_ = bind<engine::ListView>("panel_left.li_shops");
    for (const shop::ShopDef& d : shop::kShops)
        buttons_[d.id] = bind<engine::Button>("panel_left.li_shops." + std::string(d.button));
    listItems_ = bind<engine::ListView>("li_items");
    rowTemplate_ = bind<engine::Widget>("panel_template");
    panelBottom_ = bind<engine::Node>("panel_bottom");
    labNextTime_ = bind<engine::Text>("panel_bottom.sm_next_refresh_time");
    labTime_ = bind<engine::Text>("panel_bottom.lab_time");
    imgRequire_ = bind<engine::Widget>("panel_bottom.img_require");
    nodeCost_ = bind<engine::Node>("panel_bottom.img_require.node_cost");
    btnRefresh_ = bind<engine::Button>("panel_bottom.img_require.btn_refresh");
    panelCantTouch_ = bind<engine::Widget>("panel_cant_touch");
    imgSlogan_ = bind<engine::Node>("panel_right.img_slogan_bg");
}

void ShopView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void ShopView::onCreate(Args args) {
    const bool first = onFirstInitFlag();
    if (first) addSwallowTouchLayer(SwallowTap::ignore());
    rowTemplate_->setVisible(false);
    imgRequire_->setVisible(false);
    panelCantTouch_->setVisible(false);
    // The guide message goes out after onClose through a free function, so no member is used once
    // the view is closed.
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
        message::postMessage("MsgGuideClick", Value("btn_shop"));
    });
    widgetex::onClick(*btnRefresh_, [this](const widgetex::ClickPayload&) { refresh(); });

    openedAt_ = timetool::getTime();
    cache_.clear();
    cacheOrder_.clear();
    reloadQueue_.clear();
    // A reload whose reply was dropped because the screen had no parent leaves this set; clearing
    // it lets the queue move again.
    reloadRunning_ = false;
    currShop_.reset();
    topBarShown_ = false;
    if (pool_) pool_->clear();
    pool_ = uieasy::createObjectPool();

    if (first) offerJunkSale();

    for (const shop::ShopDef& d : shop::kShops) {
        engine::Button* button = buttons_[d.id];
        button->setEnabled(true);
        const int64_t id = d.id;
        widgetex::onClick(*button, [this, id](const widgetex::ClickPayload&) { selectShop(id); });
    }
    const Value arg = args.empty() ? Value() : args[0];
    const int64_t initial =
        arg.isNumber() && shop::shopDef(arg.toInt()) ? arg.toInt() : shop::kCommonShop;

    pool_->init(Ref<engine::Widget>(rowTemplate_), kPoolSize);
    listShops_->setScrollBarEnabled(false);
    listShops_->setItemsMargin(kShopGap);
    listItems_->setScrollBarEnabled(false);
    listItems_->setItemsMargin(kRowGap);
    listItems_->removeAllItems();
    listItems_->setVisible(false);
    selectShop(initial);

    viewUnSchedule();
    viewSchedule([this] { timedCheck(); }, 1, 0);
    uieasy::shopPlayRightDialogAni(imgSlogan_, uieasy::Delayed::Yes);
    regMsg("currencyRefresh", [this](std::string_view, Args) { drawBottom(); });
}

void ShopView::onClose() {
    if (Ref<ViewBase> panel = buyPanel_.lock()) panel->onClose();
    listItems_->removeAllItems();
    if (pool_) pool_->clear();
    ViewBase::onClose();
}

// The touch panel stays up for 0.28 + 0.1 = 0.38 in all. Hiding it is a step of its own, so it
// also happens when the sell panel was not opened. The guide is checked after the first delay, so
// one that starts in the meantime still holds the offer back.
void ShopView::offerJunkSale() {
    const Value items = gGameModel ? gGameModel->items().getItems() : Value();
    const Value junk = shop::junkItems(items);
    if (junk.asTable().length() == 0) return;
    panelCantTouch_->setVisible(true);
    namespace act = engine::actions;
    const WeakRef<ViewBase> weak = weakSelf();
    runAction(act::sequence({act::delay(kSellDelay), act::call([this, junk] {
                                 if (!guideRunning() && gGameUI)
                                     stackFromControl("panel_cant_touch", kSellPanel, {junk});
                             }),
                             act::delay(kUnblockDelay),
                             act::call([this] { panelCantTouch_->setVisible(false); })}));
}

// An unknown shop or a closed feature returns before anything changes, so the old selection stays.
// The chosen button is disabled, which keeps a second tap from asking again. While a request is
// under way the former page stays on screen, although currShop_ already names the new shop.
void ShopView::selectShop(int64_t shopId) {
    const shop::ShopDef* def = shop::shopDef(shopId);
    if (!def) return;
    if (!uieasy::functionOnTrace(Value(def->feature), uieasy::ShowTip::Yes).open) return;
    for (const auto& [id, button] : buttons_)
        button->setEnabled(id != shopId);
    currShop_ = shopId;
    if (cache_.count(shopId)) {
        showPage(shopId);
        return;
    }
    // Example: shop A is picked, then B before A's reply. A's list goes into the cache, but the id
    // test fails and B's page is left alone.
    send(*this, "shop/get", {Value(shopId)}, [shopId](ShopView& view, const Value& data) {
        view.storeList(shopId, data);
        if (view.currShop_ == shopId) view.showPage(shopId);
    });
}

// The first reply for a shop is stored as it came, even without a list, and adds the id to
// cacheOrder_. So cacheOrder_ holds each cached id once, in the order the shops were first loaded.
void ShopView::storeList(int64_t shopId, const Value& data) {
    // A reply without its list keeps the cached one.
    if (cache_.count(shopId)) {
        if (data.get("shop").isTable()) cache_[shopId] = data;
        return;
    }
    cacheOrder_.push_back(shopId);
    cache_[shopId] = data;
}

// A shop that is not cached gives a shared nil value instead of a new entry. Otherwise the
// reference points into cache_ and ends when a failed timed reload erases the entry.
const Value& ShopView::shopData(int64_t shopId) const {
    static const Value kNone;
    const auto it = cache_.find(shopId);
    return it == cache_.end() ? kNone : it->second;
}

void ShopView::showPage(int64_t shopId) {
    const shop::ShopDef* def = shop::shopDef(shopId);
    if (!def) return;
    imgTitle_->loadTexture(std::string(def->title));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        std::vector<CurrencySlot> slots = {CurrencySlot{1}, CurrencySlot{2}, CurrencySlot{3}};
        if (def->extraSlot > 0) slots.push_back(static_cast<CurrencySlot>(def->extraSlot));
        show.showSlots = std::move(slots);
        // The first page after opening brings the bar in with its animation; later pages change it
        // without one.
        if (topBarShown_)
            bar->noAniEnter(show);
        else
            bar->aniEnter(show);
        topBarShown_ = true;
    }
    drawGoods();
    drawBottom();
}

void ShopView::drawGoods() {
    const Value list = currShop_ ? shopData(*currShop_).get("shop") : Value();
    const ::Table* goods = list.get("goods").tablePtr();
    if (!goods || goods->length() == 0) {
        uieasy::shopRefreshNeedItems(listItems_, 0, pool_.get());
        listItems_->setVisible(false);
        return;
    }
    limitMap_ = uieasy::getM74FmtData();
    const size_t count = goods->length();
    uieasy::shopRefreshNeedItems(listItems_, count, pool_.get());
    for (size_t r = 0; r < listItems_->getItemCount(); ++r) {
        engine::Widget* row = listItems_->getItem(r);
        row->setName("row_" + std::to_string(r + 1));
        for (int c = 0; c < 2; ++c) {
            // Goods are numbered across the rows: row 0 holds 1 and 2, row 1 holds 3 and 4. With 5
            // goods the third row's second cell has index 6, past the end, so it is given nil and
            // cleared.
            const int64_t index = static_cast<int64_t>(r * 2 + c + 1);
            auto* cell = dynamic_cast<engine::Widget*>(row->getChildByName(kCells[c]));
            if (!cell) continue;
            fillCell(cell, index <= static_cast<int64_t>(count) ? goods->get(index) : Value(),
                     index);
        }
    }
    listItems_->requestDoLayout();
    listItems_->setVisible(true);
}

// index is the place in the whole list, from 1, not in the row. A row that is not nil needs
// currShop_ to be set; drawGoods ensures that, since without a shop it finds no goods and returns
// early.
void ShopView::fillCell(engine::Widget* cell, const Value& row, int64_t index) {
    if (row.isNil()) {
        uieasy::shopRefreshGoods(cell, Value());
        return;
    }
    const int64_t shopId = *currShop_;
    const std::optional<Value> goods = shop::goodsRecord(
        row, shopId, index, shopData(shopId).get("shop").get("goodsSign"), limitMap_);
    if (!goods) {
        uieasy::shopRefreshGoods(cell, Value());
        return;
    }
    uieasy::shopRefreshGoods(cell, *goods);
    // Goods already sold get no purchase callback. The callback holds the view weakly because the
    // record goes to the buy panel and can be used after this screen is gone.
    if (!goods->get("isSoldOut").truthy()) {
        const WeakRef<ViewBase> weak = weakSelf();
        goods->set("cb", Value::function([weak](Args a) {
                       Ref<ViewBase> self = weak.lock();
                       if (auto* view = dynamic_cast<ShopView*>(self.get()); view && !a.empty())
                           view->afterPurchase(a[0]);
                       return Value();
                   }));
    }
    cell->setTouchEnabled(true);
    widgetex::onClick(*cell, [this](const widgetex::ClickPayload& p) {
        if (p.target) openBuyPanel(*p.target);
    });
}

void ShopView::openBuyPanel(engine::Widget& cell) {
    const Value goods = cell.getUserField("goods");
    if (!goods.isTable()) return;
    if (goods.get("isSoldOut").truthy()) {
        uieasy::showTip(langtool::getStr("shop_goods_sold_out"));
        return;
    }
    Ref<ViewBase> panel = stackFromControl(cell.getName(), kBuyPanel, {goods});
    if (!panel) return;
    // Held weakly: onClose and a timed reload close the panel through this if it still exists.
    buyPanel_ = panel->weakSelf();
    postMsg("MsgGuideClick", Value(cell.getName()), Value(1));
}

// Marks the goods in the list of the shop they belong to, even if another shop is selected by now;
// the selection decides just the redraw. limitMap_ is read again first so that the mark works with
// current limits.
void ShopView::afterPurchase(const Value& goods) {
    const int64_t shopId = goods.getInt("id");
    limitMap_ = uieasy::getM74FmtData();
    shop::markBought(shopData(shopId).get("shop").get("goods"), shopId, goods.get("itemId"),
                     limitMap_);
    if (currShop_ == shopId) drawGoods();
}

void ShopView::drawBottom() {
    const Value list = currShop_ ? shopData(*currShop_).get("shop") : Value();
    // Cleared before the early returns, so whenever the refresh button is hidden refresh() has
    // nothing to act on.
    refreshInfo_.reset();
    if (!list.isTable()) {
        imgRequire_->setVisible(false);
        return;
    }
    const Value end = list.get("shopEndTimer");
    labTime_->setString(deviceClock(end.isNumber() ? end.asNumber() : clocks::deviceTime()));
    labTime_->setAnchorPoint({0, 0.5});
    // Places the time 20 to the right of the caption's right edge, whatever the caption's anchor.
    // With x 100, width 80 and anchor 0.5 that is 100 + 80 * 0.5 + 20 = 160, which the anchor of 0
    // set above makes the label's left edge.
    labTime_->setPositionX(
        labNextTime_->getPositionX() +
        labNextTime_->getContentSize().width * (1 - labNextTime_->getAnchorPoint().x) + kTimeGap);

    const int64_t shopId = *currShop_;
    const auto mode = uieasy::shopRefreshMode(Value(shopId), uieasy::ShopKind::Item);
    const uieasy::RefreshCounter freeCounter = counterOf(shop::freeRefreshId(shopId));
    const uieasy::RefreshCounter paidCounter = counterOf(shop::paidRefreshId(shopId));
    // There is no button without a mode, with a mode whose first value is 3, or when neither
    // counter has an allowance. One positive limit is enough to go on.
    if (!mode || mode->first == 3 || (freeCounter.limit <= 0 && paidCounter.limit <= 0)) {
        imgRequire_->setVisible(false);
        return;
    }
    refreshInfo_ = uieasy::shopRefreshCost(nodeCost_, Value(shopId), Value(shop::priceId(shopId)),
                                           freeCounter, paidCounter);
    imgRequire_->setVisible(refreshInfo_.has_value());
}

void ShopView::refresh() {
    if (!currShop_ || !refreshInfo_) return;
    const int64_t shopId = *currShop_;
    // The pay check below may answer later, so this holds the view weakly and keeps the shop that
    // was current at the tap.
    auto flush = [weak = weakSelf(), shopId] {
        Ref<ViewBase> self = weak.lock();
        auto* view = dynamic_cast<ShopView*>(self.get());
        if (!view) return;
        send(*view, "shop/flush", {Value(shopId)}, [shopId](ShopView& v, const Value& data) {
            v.storeList(shopId, data);
            if (v.currShop_ == shopId) v.showPage(shopId);
        });
    };
    const uieasy::RefreshCounter freeCounter = counterOf(shop::freeRefreshId(shopId));
    // A refresh token or a free use left skips the pay check: a limit of 3 with 2 used flushes at
    // once, while 3 with 3 used goes on to the paid counter. The free counter is read anew, not
    // taken from drawBottom.
    if (refreshInfo_->refreshToken.value_or(false) || freeCounter.limit > freeCounter.use) {
        flush();
        return;
    }
    uieasy::buySomethingTimesCheck(
        Value(shop::paidRefreshId(shopId)), Value(shop::priceId(shopId)),
        makeMap({{"isShowBuyBox", false}}),
        [flush](bool canPay) {
            if (canPay) flush();
        },
        [](double, double) { return langtool::getStr("shop_tip_today_refresh_times_max"); });
}

// Looks at cached shops only. A due shop's data stays the same until its reply, so later ticks can
// report it again; a shop that is already waiting or being reloaded is therefore not queued a
// second time.
void ShopView::timedCheck() {
    if (!cache_.empty()) {
        std::vector<std::pair<int64_t, Value>> cached;
        for (int64_t id : cacheOrder_)
            if (cache_.count(id)) cached.emplace_back(id, cache_[id]);
        for (int64_t id : shop::dueReloads(cached, openedAt_, timetool::getTime())) {
            const bool waiting =
                std::find(reloadQueue_.begin(), reloadQueue_.end(), id) != reloadQueue_.end();
            if (!waiting && !(reloadRunning_ && runningReload_ == id)) reloadQueue_.push_back(id);
        }
    }
    serveReloads();
}

// Takes the newest entry: with A and B queued in that order, B is loaded first. Both callbacks
// clear reloadRunning_ and then call this again, which is what moves the queue on.
void ShopView::serveReloads() {
    if (reloadRunning_ || reloadQueue_.empty()) return;
    const int64_t shopId = reloadQueue_.back();
    reloadQueue_.pop_back();
    // Set before send, because a reply handled inside that call would otherwise have its reset
    // overwritten.
    reloadRunning_ = true;
    runningReload_ = shopId;
    send(
        *this, "shop/get", {Value(shopId)},
        [shopId](ShopView& view, const Value& data) {
            view.storeList(shopId, data);
            // An open buy panel shows goods from the list just replaced, so it closes before the
            // redraw. A reload of another shop leaves it open.
            if (view.currShop_ == shopId) {
                if (Ref<ViewBase> panel = view.buyPanel_.lock()) panel->onClose();
                view.showPage(shopId);
            }
            view.reloadRunning_ = false;
            view.serveReloads();
        },
        [shopId](ShopView& view) {
            logWarn(kTag, formatText("the timed reload of shop %s failed", shopId));
            // The id has to leave both containers; kept in cacheOrder_, it would stand there twice
            // once storeList adds it again.
            view.cache_.erase(shopId);
            view.cacheOrder_.erase(
                std::remove(view.cacheOrder_.begin(), view.cacheOrder_.end(), shopId),
                view.cacheOrder_.end());
            view.reloadRunning_ = false;
            view.serveReloads();
        });
}

// Goods 4 gives row 5 / 2 - 1 = 1 and cell 5 % 2 = 1, the second cell of the second row. With an
// odd number of goods, the empty last cell is returned too.
engine::Widget* ShopView::goodsCell(int64_t n) const {
    if (n < 1) return nullptr;
    const size_t row = static_cast<size_t>((n + 1) / 2 - 1);
    if (row >= listItems_->getItemCount()) return nullptr;
    return dynamic_cast<engine::Widget*>(
        listItems_->getItem(row)->getChildByName(kCells[(n + 1) % 2]));
}

// Measures the cell where it is and does not scroll the list. The rectangle has the bounding box's
// size and is centred on the cell's anchor point in world space: point (300, 200) and size 100 by
// 60 put its origin at (250, 170).
std::optional<newbie_guide::Focus> ShopView::setShopInView(int64_t n) {
    engine::Widget* cell = goodsCell(n);
    if (!cell) return std::nullopt;
    const engine::Vec2 centre =
        cell->convertToWorldSpace({cell->getContentSize().width * cell->getAnchorPoint().x,
                                   cell->getContentSize().height * cell->getAnchorPoint().y});
    const engine::Size size = cell->getBoundingBox().size;
    return newbie_guide::Focus{engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2,
                                            size.width, size.height),
                               Value(cell->getName()), Value()};
}

std::optional<newbie_guide::Focus> ShopView::guideFocus(std::string_view kind, const Value& x,
                                                        const Value&) {
    if (kind != "shop") return std::nullopt;
    return setShopInView(x.toInt());
}
