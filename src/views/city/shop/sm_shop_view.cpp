/*
 * Runs the mystery shop screen, whose pages come from one model record instead of a request per
 * page. onCreate reads record_ and its tags, buildPageButtons makes the page buttons, and
 * selectPage disables the chosen one. That disabled button is the only note of the current page,
 * and getCurrTag reads it back for drawing and refreshing. drawGoods fills the rows and then draws
 * the refresh bar, which works out the refreshInfo_ that refresh needs. A refresh by hand and a
 * timed one both end in flush, which reads the record again after the reply.
 */
#include "views/city/shop/sm_shop_view.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/shop/mystery_rules.h"

namespace {

const mvc::ViewRegistration<SMShopView> kRegistration{SMShopView::kViewName};

constexpr std::string_view kTag = "[mystery]";
constexpr std::string_view kBuyPanel = "city.shop.shop_buy";
constexpr int64_t kMysteryRecord = 49;
constexpr int64_t kTimesRecord = 40;
constexpr int64_t kMysteryFeature = 92;
constexpr int64_t kRenewalRow = 8;
constexpr int64_t kVipNote = 7;
constexpr double kRowGap = 3;
constexpr double kTagGap = 2;
constexpr double kListPad = 10;
constexpr double kStrikePad = 5;
constexpr double kCopyShift = 30;
const char* const kCells[] = {"node_item_1", "node_item_2"};

// Read at opening and again after a flush; in between the screen works from record_.
Value record49() {
    return uieasy::hostModule(kMysteryRecord);
}

uieasy::RefreshCounter counterOf(int64_t timesId) {
    const double limit = uieasy::getFunctionTimesData(Value(timesId));
    const Value used = uieasy::getModelModulesData(Value(kTimesRecord), Value(timesId), Value(1));
    return {limit, used.isNumber() ? used.asNumber() : 0};
}

// A request whose reply reaches the screen only while it is shown.
void send(SMShopView& screen, std::string_view name, std::vector<Value> args,
          std::function<void(SMShopView&, const Value& data)> onData) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    if (!host.doServerLogicWithErrorHandle) return;
    const WeakRef<ViewBase> weak = screen.weakSelf();
    host.doServerLogicWithErrorHandle(
        name, std::move(args),
        [weak, onData](const Value& reply) {
            // The strong reference keeps the view alive while onData runs. After a refusal onData
            // is not called, so the screen stays as it was.
            Ref<ViewBase> self = weak.lock();
            auto* s = dynamic_cast<SMShopView*>(self.get());
            if (s && s->getParent()) onData(*s, reply.get("data"));
        },
        [](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            return true;
        });
}

}  // namespace

void SMShopView::bindNodes() {
    btnEnd_ = bind<engine::Button>("panel_top.btn_end");
    labCountDown_ = bind<engine::Text>("panel_top.lab_count_down");
    listTags_ = bind<engine::ListView>("panel_left.li_tags");
    tagTemplate_ = bind<engine::Button>("btn_template");
    listItems_ = bind<engine::ListView>("li_items");
    rowTemplate_ = bind<engine::Widget>("panel_template");
    labTime_ = bind<engine::Text>("panel_bottom.lab_time");
    imgRequire_ = bind<engine::Widget>("panel_bottom.img_require");
    nodeCost_ = bind<engine::Node>("panel_bottom.img_require.node_cost");
    btnRefresh_ = bind<engine::Button>("panel_bottom.img_require.btn_refresh");
    imgSlogan_ = bind<engine::Node>("panel_right.img_slogan_bg");
    smSlogan_ = bind<engine::Node>("panel_right.img_slogan_bg.sm_shop_slogan");
    panelVip_ = bind<engine::Widget>("panel_right.img_slogan_bg.panel_vip");
    labVip_ = bind<engine::Text>("panel_right.img_slogan_bg.panel_vip.lab_vip");
    smUnlockForever_ =
        bind<engine::Text>("panel_right.img_slogan_bg.panel_vip.sm_mystery_shop_unlock_forever");
    panelUnlock_ = bind<engine::Widget>("panel_right.panel_unlock");
    labCost_ = bind<engine::Text>("panel_right.panel_unlock.lab_cost");
    btnUnlock_ = bind<engine::Button>("panel_right.panel_unlock.btn_unlock");
}

void SMShopView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void SMShopView::onCreate(Args args) {
    if (onFirstInitFlag()) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    tagTemplate_->setVisible(false);
    rowTemplate_->setVisible(false);
    imgRequire_->setVisible(false);
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter(TopBarShow{});

    // tags_ is set here alone, while flush renews record_ later, so the page buttons keep
    // following the tags found at opening.
    record_ = record49();
    tags_ = mystery::pageTags(record_);
    buttons_.clear();
    listTags_->removeAllItems();
    listItems_->removeAllItems();
    // The back button is already wired, so an empty screen can still be closed. No pool or timer
    // is set up on this path, which is why onClose tests pool_ before clearing it.
    if (!record_.isTable()) {
        logWarn(kTag, "no mystery shop record; the screen stays empty");
        return;
    }
    openedAt_ = timetool::getTime();
    listItems_->setScrollBarEnabled(false);
    listItems_->setItemsMargin(kRowGap);
    // The new pool has to be in place before selectPage, because drawGoods hands it to
    // shopRefreshNeedItems.
    if (pool_) pool_->clear();
    pool_ = uieasy::createObjectPool(Ref<engine::Widget>(rowTemplate_));

    buildPageButtons();
    const Value arg = args.empty() ? Value() : args[0];
    // Takes a number or numeric text and drops any fraction, so 2.7 asks for tag 2. A tag that is
    // not in tags_ falls back to the first page; without tags no page is selected.
    const std::optional<double> wanted = numberOrNumericText(arg);
    bool found = false;
    for (int64_t t : tags_)
        if (wanted && t == static_cast<int64_t>(*wanted)) found = true;
    if (found)
        selectPage(static_cast<int64_t>(*wanted));
    else if (!tags_.empty())
        selectPage(tags_.front());

    // The old timer is dropped first, so a second onCreate does not leave two running.
    viewUnSchedule();
    viewSchedule([this] { onTimer(); }, 1, 0);
    uieasy::shopPlayRightDialogAni(imgSlogan_, uieasy::Delayed::No);
    regMsg("currencyRefresh", [this](std::string_view, Args) { drawRefreshBar(); });
}

void SMShopView::onClose() {
    listItems_->removeAllItems();
    if (pool_) pool_->clear();
    ViewBase::onClose();
}

// Makes the buttons anew without choosing a page, so the caller has to run selectPage afterwards.
// The refresh bar is hidden for the time in between, when it has no page to describe.
void SMShopView::buildPageButtons() {
    imgRequire_->setVisible(false);
    listTags_->removeAllItems();
    listTags_->setScrollBarEnabled(false);
    listTags_->setItemsMargin(kTagGap);
    // These are raw pointers to buttons that listTags_ holds, so they must go whenever its items
    // are removed.
    buttons_.clear();
    for (int64_t tag : tags_) {
        Ref<engine::Node> clone = tagTemplate_->clone();
        Ref<engine::Button> button(dynamic_cast<engine::Button*>(clone.get()));
        if (!button) continue;
        button->setName("btn_tag_" + std::to_string(tag));
        button->setVisible(true);
        // The label is emptied because the button's picture, picked by page name below, stands in
        // for it.
        if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*button, "lab_tag_name"))) {
            lab->setString("");
            lab->setVisible(false);
        }
        const Value page = record_.get(tag);
        const std::string normal = mystery::pageButtonPicture(page.get("pageName"), false);
        const std::string selected = mystery::pageButtonPicture(page.get("pageName"), true);
        // The selected picture serves as both the pressed and the disabled one. The current page's
        // button is disabled, so this is what makes it look selected.
        button->loadTextures(normal, selected, selected);
        const Value ani = page.get("pageAni");
        if (!ani.isNil() && !(ani.isString() && ani.asString().empty())) {
            const std::string name = textOrNumberText(ani);
            uieasy::SpineParams p;
            p.anim = "stand";
            p.loop = true;
            if (Ref<engine::SkeletonAnimation> s =
                    uieasy::createCommonSpine(formatText(ui::SPINE_COMMON_PATH, name, name), p)) {
                // selectPage finds the effect by this name and switches it between "stand" and
                // "in"; a page without pageAni has no such child and is skipped there.
                s->setName("spine_effect");
                const engine::Size size = button->getContentSize();
                s->setPosition(size.width / 2, size.height / 2);
                button->addChild(s);
            }
        }
        widgetex::onClick(*button, [this, tag](const widgetex::ClickPayload&) { selectPage(tag); });
        listTags_->pushBackCustomItem(button);
        buttons_.emplace_back(tag, button.get());
    }
    listTags_->requestDoLayout();
    drawUnlock();
}

// Finds the page by its disabled button. The result is empty before a page has been selected, so
// callers need their own answer for that case.
std::optional<int64_t> SMShopView::getCurrTag() const {
    for (const auto& [tag, button] : buttons_)
        if (!button->isEnabled()) return tag;
    return std::nullopt;
}

// The buttons must be switched before drawGoods, which asks getCurrTag for the page. Disabling the
// chosen button also keeps a second tap from selecting the same page again.
void SMShopView::selectPage(int64_t tag) {
    for (const auto& [t, button] : buttons_) {
        button->setEnabled(t != tag);
        if (auto* s =
                dynamic_cast<engine::SkeletonAnimation*>(button->getChildByName("spine_effect")))
            s->setAnimation(0, t == tag ? "in" : "stand", true);
    }
    drawGoods();
}

// Switches between two states: an active shop shows the slogan alone, an inactive one shows the
// level note and the unlock panel. It is called again after an unlock, so each branch sets all
// three nodes.
void SMShopView::drawUnlock() {
    const bool forGood = uieasy::mysteryShopIsActive();
    if (forGood) {
        panelUnlock_->setVisible(false);
        panelVip_->setVisible(false);
        smSlogan_->setVisible(true);
        return;
    }
    smSlogan_->setVisible(false);
    panelVip_->setVisible(true);
    panelUnlock_->setVisible(true);
    // The note names a fixed level; the design table's level is not read here.
    labVip_->setString(std::to_string(kVipNote));
    smUnlockForever_->setString(std::string(12, ' ') +
                                langtool::getUIStr(Value("sm_mystery_shop_unlock_forever")));
    smUnlockForever_->setLineSpacing(20);
    // Without a cost the label stays empty, and unlock() returns before it shows a box.
    const auto cost = uieasy::shopGetUnlockCost();
    labCost_->setString(cost ? textOrNumberText(cost->second) : std::string());
    widgetex::onClick(*btnUnlock_, [this](const widgetex::ClickPayload&) { unlock(); });
}

// The cost is read again at the tap and captured by value, so the question and the later currency
// check use the same price.
void SMShopView::unlock() {
    const auto cost = uieasy::shopGetUnlockCost();
    if (!cost) return;
    const Value price = cost->second;
    const WeakRef<ViewBase> weak = weakSelf();
    Value params = makeMap(
        {{"content", langtool::formatStr("shop_whether_to_activate_the_mystery_shop",
                                         uieasy::getCurrencyName(Value(cost->first)), price)},
         {"noCb", true}});
    // The tests run when the player says yes: first the level, then the currency, then whether the
    // view still exists. An openVip that is not a number counts as 99 and a missing player level
    // as 0. With openVip 9, a player at 8 gets the tip and no request is sent.
    params.set("yesCb", Value::function([weak, price, gold = cost->first](Args) {
                   const Value openVip =
                       tsv::commonRow("function_on", kMysteryFeature).get("openVip");
                   const double need = openVip.isNumber() ? openVip.asNumber() : 99;
                   if (uieasy::hostPlayer().getNumber("vip", 0) < need) {
                       uieasy::showTip(langtool::getStr("vip_level_insufficient"));
                       return Value();
                   }
                   if (!uieasy::isCurrencyEnough(Value(gold), price)) return Value();
                   Ref<ViewBase> self = weak.lock();
                   auto* view = dynamic_cast<SMShopView*>(self.get());
                   if (!view) return Value();
                   // The refresh bar is hidden while the shop is inactive, so it has to be drawn
                   // again along with the unlock panel. The goods are not touched.
                   send(*view, "buySomeThing/openMysteryShop", {}, [](SMShopView& v, const Value&) {
                       v.drawUnlock();
                       v.drawRefreshBar();
                   });
                   return Value();
               }));
    uieasy::showMessageBox(params);
}

// A page without a goods table asks for zero rows and hides the list. An empty table is not
// treated that way: it goes on to the refresh bar, so the player can still refresh that page.
void SMShopView::drawGoods() {
    const std::optional<int64_t> tag = getCurrTag();
    const Value page = tag ? record_.get(*tag) : Value();
    const ::Table* goods = page.get("goods").tablePtr();
    if (!goods) {
        uieasy::shopRefreshNeedItems(listItems_, 0, pool_.get());
        listItems_->setVisible(false);
        return;
    }
    const size_t count = goods->length();
    uieasy::shopRefreshNeedItems(listItems_, count, pool_.get());
    for (size_t r = 0; r < listItems_->getItemCount(); ++r) {
        engine::Widget* row = listItems_->getItem(r);
        row->setName("row_" + std::to_string(r + 1));
        for (int c = 0; c < 2; ++c) {
            // Numbers the goods across the rows from 1. With 3 goods the second row holds 3 and 4;
            // 4 is past the end, so that cell is given nil.
            const int64_t index = static_cast<int64_t>(r * 2 + c + 1);
            auto* cell = dynamic_cast<engine::Widget*>(row->getChildByName(kCells[c]));
            if (cell)
                fillCell(cell, index <= static_cast<int64_t>(count) ? goods->get(index) : Value(),
                         index);
        }
    }
    listItems_->setPadding(0, kListPad, 0, kListPad);
    listItems_->requestDoLayout();
    listItems_->setVisible(true);
    drawRefreshBar();
}

// vipLimit belongs to the page, so every goods on it gets the same level badge, which is hidden at
// 0. The signature comes from the whole record, not from the page.
void SMShopView::fillCell(engine::Widget* cell, const Value& row, int64_t index) {
    const int64_t tag = getCurrTag().value_or(0);
    const Value page = record_.get(tag);
    const double vipLimit = page.getNumber("vipLimit", 0);
    const std::optional<Value> goods =
        mystery::goodsRecord(row, tag, index, record_.get("goodsSign"), vipLimit);
    if (!goods) {
        uieasy::shopRefreshGoods(cell, Value());
        return;
    }
    uieasy::shopRefreshGoods(cell, *goods);

    if (engine::Node* vip = nodetool::get(*cell, "img_vip")) {
        vip->setVisible(vipLimit > 0);
        if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*vip, "panel_lab.lab_vip")))
            lab->setString(numberToText(vipLimit));
    }

    // d is the share of the price that is still paid. At 0.85 the badge shows floor(8.5) = 8
    // before the discount text, and a price of 1250 becomes floor(1062.5) = 1062. Both are rounded
    // down.
    const double d = mystery::discountOf(row);
    engine::Node* badge = nodetool::get(*cell, "img_discount");
    engine::Node* amount = nodetool::get(*cell, "node_cost.node_currency.lab_count");
    if (badge) badge->setVisible(mystery::showsDiscount(d));
    if (mystery::showsDiscount(d) && amount) {
        if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(*badge, "lab_discount")))
            lab->setString(formatText("%d%s", static_cast<int64_t>(std::floor(d * 10)),
                                      langtool::getStr("discount_1")));
        // The line and the second price become siblings of the old price, so its position can be
        // used for them unchanged.
        engine::Node* parent = amount->getParent();
        const engine::Size size = amount->getContentSize();
        // Strikes out the old price: the line shares its anchor and position, is 5 wider and is
        // drawn one step above it. If the picture cannot be loaded, the reduced price is still
        // added.
        Ref<engine::Sprite> line = engine::Sprite::create("3_lingsansucai_yq/dazhexian.astc");
        if (line) {
            line->setName("img_strike");
            line->setCapInsets(engine::Rect(42, 1.5, 1, 1));
            line->setScale9Enabled(true);
            line->setContentSize({size.width + kStrikePad, 3});
            line->setAnchorPoint(amount->getAnchorPoint());
            line->setPosition(amount->getPosition());
            line->setDrawTag(amount->getDrawTag() + 1);
            parent->addChild(line);
        }
        // A clone keeps the look of the old price. It moves right by that price's width plus 30:
        // at x 40 and width 60 it lands at 130.
        Ref<engine::Node> copy = amount->clone();
        if (auto* text = dynamic_cast<engine::Text*>(copy.get())) {
            const double price = goods->get("cost").getNumber("price", 0);
            text->setName("lab_discounted");
            text->setString(uieasy::getCommaNumber(Value(std::floor(price * d))));
            text->setPosition(amount->getPositionX() + size.width + kCopyShift,
                              amount->getPositionY());
            parent->addChild(copy);
        }
    }

    // A purchase changes just this cell: the callback shows the stamp and marks the cell's goods,
    // without redrawing the page. The cell is held weakly since the record can outlive it.
    const WeakRef<engine::Node> weakCell(cell);
    if (!goods->get("isSoldOut").truthy()) {
        goods->set("cb", Value::function([weakCell](Args) {
                       Ref<engine::Node> c = weakCell.lock();
                       if (!c) return Value();
                       if (engine::Node* stamp = c->getChildByName("img_sold_out"))
                           stamp->setVisible(true);
                       Value g = c->getUserField("goods");
                       if (g.isTable()) g.set("isSoldOut", true);
                       return Value();
                   }));
    }
    // Stored so that the touch handler reads the goods from the tapped cell and does not capture
    // them; a refilled cell then opens its new goods.
    cell->setUserField("goods", *goods);
    cell->setTouchEnabled(true);
    uitool::addUITouchEventListenerEnded(
        cell,
        [this](engine::Widget& w) {
            const Value g = w.getUserField("goods");
            if (g.get("isSoldOut").truthy()) {
                uieasy::showTip(langtool::getStr("shop_goods_sold_out"));
                return;
            }
            if (Ref<ViewBase> panel = stackFromControl(w.getName(), kBuyPanel, {g}))
                buyPanel_ = panel->weakSelf();
        },
        0.98);
}

// refreshInfo_ is cleared first, so an early return also leaves refresh() without anything to do.
// The bar needs an active shop and a selected page.
void SMShopView::drawRefreshBar() {
    refreshInfo_.reset();
    const std::optional<int64_t> tag = getCurrTag();
    const Value page = tag ? record_.get(*tag) : Value();
    if (!uieasy::mysteryShopIsActive() || !page.isTable()) {
        imgRequire_->setVisible(false);
        return;
    }
    const Value times = tsv::commonRow("daily_time", kRenewalRow).get("time");
    // The views below point into these strings, so owned must be complete before they are made and
    // must outlive them.
    std::vector<std::string> owned;
    if (const ::Table* t = times.tablePtr())
        t->forEachIndex([&](int64_t, const Value& v) { owned.push_back(textOrNumberText(v)); });
    // Without renewal times the label keeps its former text.
    if (!owned.empty()) {
        std::vector<std::string_view> views(owned.begin(), owned.end());
        const timetool::DateRecord at = timetool::getDate(timetool::getNearRefreshTime(views));
        labTime_->setString(timetool::formatClock(at.hour, at.min, at.sec));
    }
    // A page without refresh ids gets zero counters and no bar. With ids, one positive limit, free
    // or paid, is enough to show it.
    const std::optional<mystery::RefreshIds> ids = mystery::refreshIds(*tag);
    const uieasy::RefreshCounter freeCounter =
        ids ? counterOf(ids->freeId) : uieasy::RefreshCounter{};
    const uieasy::RefreshCounter paidCounter =
        ids ? counterOf(ids->paidId) : uieasy::RefreshCounter{};
    if (!ids || (freeCounter.limit <= 0 && paidCounter.limit <= 0)) {
        imgRequire_->setVisible(false);
        return;
    }
    refreshInfo_ = uieasy::shopRefreshCost(nodeCost_, Value(*tag), Value(ids->priceId), freeCounter,
                                           paidCounter, uieasy::ShopKind::Mystery);
    widgetex::onClick(*btnRefresh_, [this](const widgetex::ClickPayload&) { refresh(); });
    imgRequire_->setVisible(true);
}

void SMShopView::refresh() {
    const std::optional<int64_t> tag = getCurrTag();
    if (!tag || !refreshInfo_) return;
    const std::optional<mystery::RefreshIds> ids = mystery::refreshIds(*tag);
    if (!ids) return;
    // A token or a free use left goes straight to flush. Otherwise the paid counter is checked
    // first, and the flush follows only if that check allows it.
    if (refreshInfo_->refreshToken.value_or(false) ||
        uieasy::getLastTimeById(Value(ids->freeId)) > 0) {
        flush(false);
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::buySomethingTimesCheck(
        Value(ids->paidId), Value(ids->priceId), makeMap({{"isShowBuyBox", false}}),
        [weak](bool canPay) {
            Ref<ViewBase> self = weak.lock();
            if (auto* view = dynamic_cast<SMShopView*>(self.get()); view && canPay)
                view->flush(false);
        },
        [](double, double) { return langtool::getStr("shop_tip_today_refresh_times_max"); });
}

// With timed false the page stays and its goods are redrawn; with timed true the buttons are
// rebuilt as well. Without a current page the request names the first tag, or 1 if there are no
// tags.
void SMShopView::flush(bool timed) {
    const std::optional<int64_t> tag = getCurrTag();
    const int64_t shown = tag.value_or(tags_.empty() ? 1 : tags_.front());
    send(*this, "shopMystery/flush", {Value(shown)}, [timed, shown](SMShopView& v, const Value&) {
        // The reply's own data is ignored; the new goods are taken from the model record. If that
        // record is gone there is nothing left to show, so the view closes.
        v.record_ = record49();
        if (!v.record_.isTable()) {
            closeViewSoon(v);
            return;
        }
        if (!timed) {
            v.drawGoods();
            return;
        }
        // The buttons come back from the tags read at opening, on the first page.
        v.buildPageButtons();
        if (v.tags_.empty()) return;
        // The rebuilt buttons have no page chosen yet, and this also draws the goods.
        v.selectPage(v.tags_.front());
        if (shown == v.tags_.front())
            if (Ref<ViewBase> panel = v.buyPanel_.lock()) panel->onClose();
    });
}

void SMShopView::onTimer() {
    if (!record_.isTable()) return;
    const double now = timetool::getTime();
    const Value end = record_.get("endTimer");
    // The countdown stops at 0 once the end has passed: end 100 at time 130 gives 0, not -30.
    if (end.isNumber())
        labCountDown_->setString(
            timetool::number2FormatClock(Value(std::max(0.0, end.asNumber() - now))));
    const Value next = record_.get("nextFlushTimer");
    // Fires once for each renewal time between openedAt_ and now. Opened at 1000 with the next at
    // 1060, it fires at 1060 and moves openedAt_ there; 1060 > 1060 is then false, so later ticks
    // do not repeat the request while the reply is pending.
    if (next.isNumber() && next.asNumber() > openedAt_ && next.asNumber() <= now) {
        openedAt_ = now;
        flush(true);
    }
}

// Goods 5 gives row 6 / 2 - 1 = 2 and cell 6 % 2 = 0, the first cell of the third row. Numbers
// below 1 and rows that are not in the list give null.
engine::Widget* SMShopView::goodsCell(int64_t n) const {
    if (n < 1) return nullptr;
    const size_t row = static_cast<size_t>((n + 1) / 2 - 1);
    if (row >= listItems_->getItemCount()) return nullptr;
    return dynamic_cast<engine::Widget*>(
        listItems_->getItem(row)->getChildByName(kCells[(n + 1) % 2]));
}
