/*
 * Runs a store screen with two pages in one view: a grid of recharge products and a browser of VIP
 * levels with their gifts and privileges. onCreate wires the buttons, builds the grid and calls
 * refreshVip, which reloads the gift table and ends in showLevel, the step that draws the browsed
 * level. A purchase goes from a cell through the confirmation panel to buy. Its reply and the
 * delivery push both refresh the cell and the VIP figures, and thankedOrders_ links the two.
 * Purchase replies and delayed refreshes hold a weak reference and check it before touching the
 * view.
 */
#include "views/city/chongzhi/chongzhi_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/geometry.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spinetool.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<ExChangeView> kRegistration{ExChangeView::kViewName};

constexpr std::string_view kTag = "[recharge]";
constexpr std::string_view kReviewLayout = "ui_chongzhi_fbi";
constexpr std::string_view kBuyPanel = "city.chongzhi.chongzhi_buy";
constexpr std::string_view kGemSkeleton = "res/spine/recharge/recharge/recharge.skel";
constexpr std::string_view kThanksSkeleton =
    "res/spine/recharge/recharge_thanks/recharge_thanks.skel";
constexpr int64_t kRechargeGold = 10011;
constexpr int64_t kBoughtGiftsRecord = 4;
constexpr int64_t kFlagsRecord = 3;
constexpr int kPerRow = 4;
constexpr double kCellStepX = 420;
constexpr double kCellStepY = 330;
constexpr double kPressScale = 0.95;
constexpr double kCheckOrderGuard = 2;
// Counted in openings of the screen: the 10th, the 20th and so on replay the orders.
constexpr int64_t kReplayEvery = 10;
constexpr double kVipRefreshAfterPush = 0.5;
constexpr double kVipRefreshAfterLocal = 0.1;
constexpr int kThanksZ = 100;
// One above kThanksZ, so the flying coins are drawn over the dark thanks overlay and not hidden
// beneath it.
constexpr int kBurstZ = 101;
constexpr int kGiftItems = 6;
constexpr double kGiftItemScale = 0.8;
// Distance between the centres of neighbouring gift items, not the space between their edges.
constexpr double kGiftItemGap = 150;
constexpr double kLineGap = 10;
constexpr size_t kArrowLines = 4;
constexpr double kArrowHidePercent = 95;
constexpr double kArrowRise = 3;
constexpr double kArrowTick = 1.0 / 30;
constexpr CurrencyPanel kBurstPanel{3};

// The counter is a function static, shared by every instance of the view, so it goes on counting
// after a view is closed. It is returned by reference so that callers can increment or reset it.
int64_t& openings() {
    static int64_t count = 0;
    return count;
}

engine::Text* textOf(engine::Node& parent, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(parent, name));
}

void setText(engine::Node& parent, std::string_view name, const std::string& text) {
    if (engine::Text* t = textOf(parent, name)) t->setString(text);
}

using nodetool::setShown;

// A nil amount gives an empty label.
std::string amountText(const Value& v) {
    return v.isNil() ? std::string() : textOrNumberText(v);
}

// Falls back to 1 when the setting is not a number, so the VIP gold sums still get a usable ratio.
double goldRatio() {
    const Value ratio = easy::settingInForce("RMB_TO_RECHARGE_GOLD_RATIO");
    return ratio.isNumber() ? ratio.toNumber(1) : 1;
}

int64_t playerVip() {
    return uieasy::hostPlayer().getInt("vip");
}

bool onWindows() {
    return app::PLATFORM == app::Platform::Windows;
}

// The store lists `recharge_fbi` in review builds when it exists.
Value productTable() {
    if (app::IS_SHEN_HE) {
        const Value review = tsv::store().get("common").get("recharge_fbi");
        if (review.isTable()) return review;
    }
    return tsv::store().get("common").get("recharge");
}

// The bonus of a product as the player's data stand.
config::PackBonus bonusOf(const Value& row, int64_t productId) {
    return config::packBonus(row, productId, uieasy::getRechargeMul(Value(productId)),
                             uieasy::hostModule(kFlagsRecord));
}

}  // namespace

int64_t ExChangeView::openingCount() {
    return openings();
}

void ExChangeView::resetOpeningCount() {
    openings() = 0;
}

void ExChangeView::bindNodes() {
    // The layout has to be replaced before the binds below, because they look their nodes up by
    // name in the layout in force and keep the pointers.
    if (app::IS_SHEN_HE) createResourceNode(kReviewLayout);
    btnClose_ = bind<engine::Button>("panel_top.btn_close");
    labActiveType_ = bind<engine::Text>("panel_top.lab_actvite_type");
    btnSwitch_ = bind<engine::Button>("panel_top.btn_switch");
    labSwitch_ = bind<engine::Text>("panel_top.btn_switch.lab_switch");
    btnCheckOrder_ = bind<engine::Button>("panel_top.btn_check_order");
    labCheckOrder_ = bind<engine::Text>("panel_top.lab_check_order");
    labVipNow_ = bind<engine::Text>("panel_vip_info.lab_vip_now");
    labVipNext_ = bind<engine::Text>("panel_vip_info.lab_vip_next");
    barVip_ = bind<engine::LoadingBar>("panel_vip_info.bar_vip");
    labProgress_ = bind<engine::Text>("panel_vip_info.lab_progress");
    panelNeed_ = bind<engine::Widget>("panel_vip_info.panel_need");
    labNeedGold_ = bind<engine::Text>("panel_vip_info.panel_need.lab_need_gold");
    panelProducts_ = bind<engine::Widget>("panel_products");
    scProducts_ = bind<engine::ScrollView>("panel_products.sc_products");
    cellTemplate_ = bind<engine::Widget>("panel_cell");
    panelVip_ = bind<engine::Widget>("panel_vip");
    btnLeft_ = bind<engine::Button>("panel_vip.btn_left");
    btnRight_ = bind<engine::Button>("panel_vip.btn_right");
    labGiftTitle_ = bind<engine::Text>("panel_vip.lab_gift_title");
    panelGiftItems_ = bind<engine::Widget>("panel_vip.panel_gift_items");
    labOldPrice_ = bind<engine::Text>("panel_vip.lab_old_price");
    labGiftPrice_ = bind<engine::Text>("panel_vip.lab_gift_price");
    panelGiftLine_ = bind<engine::Widget>("panel_vip.panel_gift_line");
    imgBought_ = bind<engine::ImageView>("panel_vip.img_bought");
    btnBuyGift_ = bind<engine::Button>("panel_vip.btn_buy_gift");
    labBuyGift_ = bind<engine::Text>("panel_vip.lab_buy_gift");
    listPrivilege_ = bind<engine::ListView>("panel_vip.list_privilege");
    lineTemplate_ = bind<engine::Widget>("panel_privilege_line");
    imgArrow_ = bind<engine::ImageView>("panel_vip.img_arrow");
}

void ExChangeView::onBeforeInit() {
    useParentAsBg_ = 3;
}

void ExChangeView::onCreate(Args args) {
    // onCreate can run more than once on the same view. Steps guarded by this flag, such as the
    // touch layer, the schedule and the opening count, must happen once; the rest is written to be
    // repeated.
    const bool first = onFirstInitFlag();
    if (first) addSwallowTouchLayer(SwallowTap::ignore());
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    // The two templates stay hidden and serve only as sources for clone(); each clone is made
    // visible on its own.
    cellTemplate_->setVisible(false);
    lineTemplate_->setVisible(false);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        onClose();
    });
    labActiveType_->setString(langtool::getStr("buy_active_type_3"));
    labBuyGift_->setString(langtool::getStr("vip_gift_buy"));
    labCheckOrder_->setString(langtool::getStr("recharge_check_order_tip"));

    // The second argument picks the page: the number 2 opens the VIP page, and a missing or
    // different value opens the products.
    const Value page = args.size() > 1 ? args[1] : Value();
    showVip_ = page.isNumber() && page.toNumber(0) == 2;
    // May be 0 for a player without VIP; showLevel later raises it to 1. It has to be set before
    // refreshVip() below, which draws this level.
    browsedLevel_ = playerVip();
    if (first) uieasy::addDefBtnEffect(btnSwitch_);
    widgetex::onClick(*btnSwitch_, [this](const widgetex::ClickPayload&) { switchView(); });
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { browse(-1); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { browse(1); });
    widgetex::onClick(*btnBuyGift_, [this](const widgetex::ClickPayload&) { buyGift(); });

    buildProducts();
    refreshVip();
    panelProducts_->setVisible(!showVip_);
    panelVip_->setVisible(showVip_);
    labSwitch_->setString(langtool::getStr(showVip_ ? "btn_chongzhi" : "btn_privilege"));
    // A push without arguments reaches onDelivered as nil, which it ignores.
    regMsg("push_functionType_13",
           [this](std::string_view, Args a) { onDelivered(a.empty() ? Value() : a[0]); });

    const bool checkButton = app::CHANNEL == "kev" && app::PLATFORM == app::Platform::Android;
    btnCheckOrder_->setVisible(checkButton);
    labCheckOrder_->setVisible(checkButton);
    if (checkButton) {
        widgetex::onClick(
            *btnCheckOrder_, [](const widgetex::ClickPayload&) { ExChangeView::replayOrders(); },
            kCheckOrderGuard);
    }
    if (first) {
        // The resting place is read once, before the schedule starts. Read again later, it could
        // catch the arrow in mid-bob and the arrow would drift upwards.
        arrowBase_ = imgArrow_->getPosition();
        viewSchedule([this] { bobArrow(); }, kArrowTick);
        // Incremented before the test, so the first opening counts as 1 and does not trigger a
        // replay.
        ++openings();
        if (openings() % kReplayEvery == 0) replayOrders();
        doEnterAni();
    }
}

// Static, and its answer handler captures nothing, so an answer that arrives after the view has
// closed is still handled. Without an SDK it does nothing.
void ExChangeView::replayOrders() {
    if (!gGameSdk) return;
    gGameSdk->checkOrder([](const Value& answer) { uieasy::checkHistoryOrder(answer); });
}

// Returns a reference into cells_, or to a shared nil value when the product is not listed. The
// reference is good only until buildProducts() fills cells_ again.
const Value& ExChangeView::productRow(int64_t productId) const {
    static const Value none;
    for (const Cell& c : cells_)
        if (c.productId == productId) return c.row;
    return none;
}

std::vector<int64_t> ExChangeView::productIds() const {
    std::vector<int64_t> ids;
    for (const Cell& c : cells_)
        ids.push_back(c.productId);
    return ids;
}

// Gives a borrowed pointer; the cell entry keeps the reference. Null when the product is not in
// the grid.
engine::Widget* ExChangeView::cellOf(int64_t productId) const {
    for (const Cell& c : cells_)
        if (c.productId == productId) return c.node.get();
    return nullptr;
}

// --- Products ----------------------------------------------------------------------------------

void ExChangeView::buildProducts() {
    engine::Layout* inner = scProducts_->getInnerContainer();
    // Detach the nodes before clearing the list: the container holds them too, so clearing cells_
    // alone would leave the old grid on screen.
    for (Cell& c : cells_)
        c.node->removeFromParent();
    cells_.clear();
    const Value table = productTable();
    const std::vector<int64_t> ids = config::rechargeStoreList(
        table, app::PLATFORM_STR,
        onWindows() ? config::StoreBuild::Desktop : config::StoreBuild::Device);
    // Division rounded up: 9 products at 4 per row give (9 + 3) / 4 = 3 rows, and 8 give 2.
    const auto rows = static_cast<int>((ids.size() + kPerRow - 1) / kPerRow);
    const engine::Size view = scProducts_->getContentSize();
    // Three rows need 990 points. With fewer rows the container still fills the viewport, so a
    // short grid starts at the top and not at the bottom.
    const double height = std::max(view.height, rows * kCellStepY);
    scProducts_->setInnerContainerSize({view.width, height});
    for (size_t i = 0; i < ids.size(); ++i) {
        Cell cell{ids[i], table.get(ids[i]), refCast<engine::Widget>(cellTemplate_->clone())};
        cell.node->setName("cell_" + std::to_string(ids[i]));
        cell.node->setVisible(true);
        const auto column = static_cast<double>(i % kPerRow);
        const auto line = static_cast<double>(i / kPerRow);
        cell.node->setPosition(kCellStepX * (column + 0.5), height - kCellStepY * (line + 0.5));
        inner->addChild(cell.node);
        // The first three show the gem animation, the biggest gem first.
        const bool gem = i < 3;
        // The template carries both the still icon and the holder for the animation, so the icon
        // is hidden where a gem is to play.
        setShown(*cell.node, "img_icon", !gem);
        if (gem) {
            if (Ref<engine::SkeletonAnimation> ani =
                    engine::SkeletonAnimation::createWithFile(kGemSkeleton)) {
                ani->setName("ani_gem");
                ani->setDrawTag(6);
                if (engine::Node* holder = nodetool::get(*cell.node, "node_gem"))
                    holder->addChild(ani);
                // Index 0 plays baoshi_lv3, index 1 baoshi_lv2 and index 2 baoshi_lv1.
                spinetool::play(ani.get(), "baoshi_lv" + std::to_string(3 - i),
                                spinetool::Loop::Yes);
            }
        } else if (auto* icon =
                       dynamic_cast<engine::ImageView*>(nodetool::get(*cell.node, "img_icon"))) {
            const Value picture = cell.row.get("icon");
            // Without a string in the icon column the cell keeps the template's picture.
            if (picture.isString()) icon->loadTexture(picture.asString());
        }
        setText(*cell.node, "lab_price",
                langtool::formatStr("currency_str", amountText(cell.row.get("price"))));
        setText(*cell.node, "lab_gold", amountText(cell.row.get("gold")));
        const int64_t id = ids[i];
        // A plain pointer is enough for the listener, because the listener belongs to this very
        // node. Capturing a counted reference would make the node keep itself alive.
        engine::Widget* node = cell.node.get();
        node->setTouchEnabled(true);
        node->addTouchEventListener([this, id, node](engine::Widget&, engine::TouchEventType t) {
            if (t == engine::TouchEventType::Began) node->setScale(kPressScale);
            // Both ways a press can finish restore the scale, but only Ended opens the panel, so a
            // cancelled touch buys nothing.
            if (t == engine::TouchEventType::Canceled) node->setScale(1);
            if (t == engine::TouchEventType::Ended) {
                node->setScale(1);
                openBuyPanel(id);
            }
        });
        cells_.push_back(std::move(cell));
        // Refreshes the stored entry, since the local cell has been moved from by now.
        refreshCell(cells_.back());
    }
}

// Recomputes the bonus from the player's current data, so it can be called again after a purchase.
// Both badges are set each time, which hides one that no longer applies; at most one is visible.
void ExChangeView::refreshCell(Cell& cell) {
    const config::PackBonus bonus = bonusOf(cell.row, cell.productId);
    engine::Node& n = *cell.node;
    setShown(n, "img_badge_mul", bonus.kind == config::BonusKind::Multiplier);
    setShown(n, "img_badge_extra", bonus.kind == config::BonusKind::Extra);
    if (bonus.kind == config::BonusKind::Multiplier) {
        setText(n, "img_badge_mul.lab_badge_mul",
                numberToText(bonus.multiplier) + langtool::getStr("times"));
    } else if (bonus.kind == config::BonusKind::Extra) {
        setText(n, "img_badge_extra.lab_badge_extra", numberToText(bonus.extraGold));
    }
}

void ExChangeView::openBuyPanel(int64_t productId) {
    if (!gGameUI) return;
    // The confirmation panel keeps this callback and may outlast the view. The weak reference
    // covers a destroyed view, and the parent check covers one that still exists but has been
    // taken off the screen.
    Value onBuy = Value::function([weak = weakSelf(), productId](Args) {
        Ref<ViewBase> self = weak.lock();
        if (self && self->getParent()) static_cast<ExChangeView&>(*self).buy(productId);
        return Value();
    });
    gGameUI->stackUI(kBuyPanel, {Value(productId), onBuy});
}

void ExChangeView::buy(int64_t productId) {
    uieasy::recharge(Value(1), Value(productId), Value(),
                     langtool::getStr("chongzhi_tip_check_buy"),
                     [weak = weakSelf(), productId](const Value& reply) {
                         // The reply can come after the view has gone, so the same two checks as
                         // in openBuyPanel come before any member is used.
                         Ref<ViewBase> self = weak.lock();
                         if (!self || !self->getParent()) return;
                         auto& view = static_cast<ExChangeView&>(*self);
                         view.refreshVip();
                         for (Cell& c : view.cells_)
                             if (c.productId == productId) view.refreshCell(c);
                         // Off Windows the reply only refreshes the figures, and the thanks
                         // animation is left to onDelivered. On Windows it starts right here.
                         if (!onWindows()) return;
                         const Value orderId = reply.get("data").get("orderId");
                         // Recording the order id makes the insert in onDelivered fail for this
                         // order, so a later push does not play the thanks a second time.
                         if (!orderId.isNil())
                             view.thankedOrders_.insert(textOrNumberText(orderId));
                         view.playThanks(productId);
                         // The VIP figures were already redrawn above; this second pass picks up
                         // player data that changes shortly after the reply.
                         engine::performWithDelay(
                             view,
                             [weak = view.weakSelf()] {
                                 Ref<ViewBase> again = weak.lock();
                                 if (again) static_cast<ExChangeView&>(*again).refreshVip();
                             },
                             kVipRefreshAfterLocal);
                     });
}

void ExChangeView::onDelivered(const Value& push) {
    if (!push.isTable()) return;
    const Value orderId = push.get("orderId");
    const Value productId = push.get("productId");
    const Value reward = push.get("reward");
    // All three fields must be present and the product id integral, otherwise the push is dropped
    // whole, without a refresh.
    if (orderId.isNil() || !productId.isIntegral() || reward.isNil()) return;
    auto it = std::find_if(cells_.begin(), cells_.end(),
                           [&](const Cell& c) { return c.productId == productId.asInt(); });
    if (it == cells_.end()) return;
    // insert().second is true only for an order id not seen before, so a repeated push for one
    // order refreshes the cell but does not replay the animation.
    if (thankedOrders_.insert(textOrNumberText(orderId)).second) playThanks(it->productId);
    refreshCell(*it);
    engine::performWithDelay(
        *this,
        [weak = weakSelf()] {
            Ref<ViewBase> self = weak.lock();
            if (self) static_cast<ExChangeView&>(*self).refreshVip();
        },
        kVipRefreshAfterPush);
}

void ExChangeView::playThanks(int64_t productId) {
    // An unlisted product yields the nil row.
    const Value& row = productRow(productId);
    // The overlay is built at the first thanks and afterwards only hidden and shown again, so its
    // size and listener are set once.
    if (!overlay_) {
        overlay_ = engine::Layout::create();
        overlay_->setName("panel_thanks");
        // A view without a width of its own falls back to 1920 by 1080, otherwise the overlay
        // would cover nothing.
        overlay_->setContentSize(getContentSize().width > 0 ? getContentSize()
                                                            : engine::Size{1920, 1080});
        overlay_->setBackGroundColorType(engine::BackGroundColorType::Solid);
        overlay_->setBackGroundColor({0, 0, 0});
        overlay_->setBackGroundColorOpacity(150);
        overlay_->setTouchEnabled(true);
        overlay_->setSwallowTouches(true);
        // The skeleton can fail to load; the overlay then works without the figure, and the code
        // below allows for a null thanks_.
        thanks_ = engine::SkeletonAnimation::createWithFile(kThanksSkeleton);
        if (thanks_) {
            thanks_->setName("ani_thanks");
            thanks_->setScale(2);
            // Its feet at the origin: the figure stands centred on the screen.
            thanks_->setPosition(
                overlay_->getContentSize().width / 2,
                overlay_->getContentSize().height / 2 - thanks_->getContentSize().height);
            spinetool::play(thanks_.get(), "stand", spinetool::Loop::Yes);
            overlay_->addChild(thanks_);
        }
        overlay_->addTouchEventListener([this](engine::Widget&, engine::TouchEventType t) {
            if (t == engine::TouchEventType::Ended && overlayTappable_) overlay_->setVisible(false);
        });
        addChild(overlay_, kThanksZ);
    }
    overlay_->setVisible(true);
    // Reset at each showing, since the previous one left it true and a tap could then dismiss the
    // overlay before the animation has played.
    overlayTappable_ = false;
    if (thanks_) {
        const std::string ani1 = row.getString("ani1");
        const std::string ani2 = row.getString("ani2");
        spinetool::playActions(
            *thanks_, {ani1, ani2}, spinetool::Loop::Yes, spinetool::RemoveWhenDone::No,
            [weak = weakSelf()](engine::SkeletonAnimation&, engine::TrackEntry&, int count) {
                Ref<ViewBase> self = weak.lock();
                // Only the callback with count 1 unlocks the overlay; until then taps are
                // swallowed without effect.
                if (self && count == 1) static_cast<ExChangeView&>(*self).overlayTappable_ = true;
            });
    } else {
        // With no animation there is no callback to unlock the overlay, so it must be tappable at
        // once or it would block the screen for good.
        overlayTappable_ = true;
    }
    // The coin shower into the top bar's recharged gold.
    TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr;
    // Asked for before the burst starts, so the bar does not show the new amount ahead of the
    // coins; finalCb refreshes it at the end.
    if (bar) bar->setStopUIRefreshOnce(true);
    // One coin per 10 gold, rounded down and capped at 100: 60 gold give 6 coins, 6480 give 100.
    const double coins = std::min(std::floor(row.getNumber("gold", 0) / 10), 100.0);
    uieasy::BurstOptions options;
    options.zOrder = kBurstZ;
    options.oriPos = {getContentSize().width / 2, getContentSize().height / 2};
    options.firstCb = [] {
        // The top bar is looked up afresh in each callback, because it may have gone by the time
        // the coins land.
        if (TopBarView* b = gGameUI ? gGameUI->topUI() : nullptr)
            b->playCurrencyIconAnim(kBurstPanel);
    };
    options.finalCb = [] {
        if (TopBarView* b = gGameUI ? gGameUI->topUI() : nullptr) b->refresh();
    };
    uieasy::CYNBurstIntoOneAni(this, Value(kRechargeGold), coins, kBurstPanel, std::move(options));
}

// --- VIP ---------------------------------------------------------------------------------------

void ExChangeView::switchView() {
    // Each switch returns the VIP page to the player's own level and forgets how far the arrows
    // had browsed.
    browsedLevel_ = playerVip();
    showVip_ = !showVip_;
    panelProducts_->setVisible(!showVip_);
    panelVip_->setVisible(showVip_);
    labSwitch_->setString(langtool::getStr(showVip_ ? "btn_chongzhi" : "btn_privilege"));
    refreshVip();
}

// May step outside the valid range for a moment; showLevel clamps the result before it is used.
void ExChangeView::browse(int64_t delta) {
    browsedLevel_ += delta;
    showLevel();
}

// Order matters here: gifts_ and highest_ must be renewed before showLevel(), which takes its
// limits and rows from them.
void ExChangeView::refreshVip() {
    const Value gifts =
        uieasy::screenHost().serverTsv ? uieasy::screenHost().serverTsv("vipGift") : Value();
    gifts_ = config::vipGiftRows(gifts);
    const int64_t vip = playerVip();
    highest_ = config::highestVisibleVipLevel(gifts_, vip);
    // Kept at 1 or more so that the clamp below has a valid range even when no level is visible;
    // std::clamp is undefined when its lower bound exceeds the upper.
    const int64_t top = std::max<int64_t>(1, highest_);
    // At VIP 3 with 8 as the highest level the next is 4; at VIP 8 it stays 8.
    const int64_t next = std::clamp<int64_t>(vip + 1, 1, top);
    labVipNow_->setString("V" + std::to_string(vip));
    labVipNext_->setString("V" + std::to_string(next));
    const bool atTop = vip >= highest_;
    panelNeed_->setVisible(!atTop);
    if (atTop) {
        labProgress_->setString(langtool::getStr("highest"));
        barVip_->setPercent(100);
    } else {
        const double exp = uieasy::hostPlayer().getNumber("vipExp", 0);
        // count() is asked first so that indexing does not add an empty row for a missing level.
        const Value need = gifts_.count(next) ? gifts_[next].get("needVipExp") : Value();
        if (!need.isNumber()) {
            logf(LogLevel::Warn, kTag, "vipGift row {} has no needVipExp", next);
            labProgress_->setString("");
            barVip_->setPercent(0);
            labNeedGold_->setString("");
        } else {
            const double needExp = need.toNumber(0);
            labProgress_->setString(
                langtool::formatStr("%s/%s", numberToText(exp), numberToText(needExp)));
            // 150 of 600 experience gives 25 percent. A requirement of 0 or less counts as full,
            // which also avoids the division by zero.
            barVip_->setPercent(needExp > 0 ? std::clamp(exp / needExp * 100, 0.0, 100.0) : 100);
            labNeedGold_->setString(
                std::to_string(config::vipGoldNeeded(needExp, exp, goldRatio())));
        }
    }
    showLevel();
}

void ExChangeView::showLevel() {
    const int64_t top = std::max<int64_t>(1, highest_);
    // Every path that changes the browsed level ends here, so the level drawn lies between 1 and
    // top, and an arrow is shown only where there is a level to go to.
    browsedLevel_ = std::clamp<int64_t>(browsedLevel_, 1, top);
    btnLeft_->setVisible(browsedLevel_ > 1);
    btnRight_->setVisible(browsedLevel_ < top);
    showGift();
    showPrivileges();
}

void ExChangeView::showGift() {
    const int64_t level = browsedLevel_;
    const Value row = gifts_.count(level) ? gifts_[level] : Value();
    labGiftTitle_->setString(langtool::formatStr("exchange_vip_title", std::to_string(level)));
    // Also runs after a gift is bought, so the old items are cleared before the row is built
    // again.
    panelGiftItems_->removeAllChildren();
    std::vector<Ref<engine::Node>> items;
    for (int i = 1; i <= kGiftItems; ++i) {
        const Value id = row.get("itemID" + std::to_string(i));
        // Empty slots are skipped and the remaining items close up, while the node name keeps the
        // slot number: with slot 2 empty, the second icon is still item_3.
        if (id.isNil()) continue;
        Ref<engine::Node> item = uieasy::createItem(id, row.get("itemNum" + std::to_string(i)));
        if (!item) continue;
        item->setScale(kGiftItemScale);
        item->setName("item_" + std::to_string(i));
        if (auto* w = dynamic_cast<engine::Widget*>(item.get())) {
            widgetex::onClick(*w, [id, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", id}}), w);
            });
        }
        items.push_back(item);
    }
    const engine::Size box = panelGiftItems_->getContentSize();
    for (size_t i = 0; i < items.size(); ++i) {
        // Spreads the centres evenly about the middle: three items get offsets of -150, 0 and 150,
        // two get -75 and 75. The size is cast before 1 is taken off, so the subtraction is
        // signed.
        const double x =
            box.width / 2 +
            (static_cast<double>(i) - (static_cast<double>(items.size()) - 1) / 2) * kGiftItemGap;
        items[i]->setPosition(x, box.height / 2);
        panelGiftItems_->addChild(items[i]);
    }
    labOldPrice_->setString(amountText(row.get("oldPrice")));
    labGiftPrice_->setString(amountText(row.get("price")));

    // "Recharge <gold> more to reach V<level>", the closing text before the level on ulv.
    const double needExp = row.getNumber("needVipExp", 0);
    // Called with 0 as the experience already held, so the figure depends on the level's
    // requirement and not on the player's progress.
    setText(*panelGiftLine_, "lab_line_gold",
            std::to_string(config::vipGoldNeeded(needExp, 0, goldRatio())));
    setText(*panelGiftLine_, "lab_line_vip", "V" + std::to_string(level));
    std::vector<std::string> order = {"sm_vip_line_1", "img_line_gold", "lab_line_gold",
                                      "sm_vip_line_2", "lab_line_vip",  "sm_vip_line_3"};
    // Swapping the last two names is enough, because the loops below measure and place the parts
    // in the order of this list.
    if (app::CHANNEL == "ulv") std::swap(order[4], order[5]);
    double width = 0;
    std::vector<engine::Node*> parts;
    for (const std::string& name : order) {
        engine::Node* part = nodetool::get(*panelGiftLine_, name);
        // A part the layout lacks is left out of both the width and the gaps, so the line stays
        // centred.
        if (!part) continue;
        parts.push_back(part);
        width += part->getContentSize().width * part->getScaleX();
    }
    // The gaps lie between parts only, hence one fewer than the parts; the empty case keeps the
    // unsigned subtraction from wrapping.
    width += kLineGap * static_cast<double>(parts.empty() ? 0 : parts.size() - 1);
    double x = (panelGiftLine_->getContentSize().width - width) / 2;
    for (engine::Node* part : parts) {
        const double w = part->getContentSize().width * part->getScaleX();
        // Anchored at the left edge and half height, so x is where the part begins and can move on
        // by its width plus the gap. This must follow the texts set above, whose widths it uses.
        part->setAnchorPoint({0, 0.5});
        part->setPosition(x, panelGiftLine_->getContentSize().height / 2);
        x += w + kLineGap;
    }

    // Any entry under the level in this record, whatever its value, marks the gift as bought.
    const bool bought = !uieasy::hostModule(kBoughtGiftsRecord).get(level).isNil();
    imgBought_->setVisible(bought);
    btnBuyGift_->setVisible(!bought);
    labBuyGift_->setVisible(!bought);
    // The dot shows only when the gift can be taken now. The button itself also appears for levels
    // above the player's, where buyGift answers with a tip.
    uieasy::addRedDot(btnBuyGift_, std::nullopt, !bought && playerVip() >= level);
}

void ExChangeView::buyGift() {
    // Taken once and captured by value, so browsing on while the gold check or the request is
    // pending does not change which gift is bought.
    const int64_t level = browsedLevel_;
    if (playerVip() < level) {
        uieasy::showTip(langtool::getStr("vip_gift_1"));
        return;
    }
    const Value price = gifts_.count(level) ? gifts_[level].get("price") : Value();
    // A missing or negative price ends the purchase silently; 0 is accepted as a free gift.
    if (!price.isNumber() || price.toNumber(0) < 0) return;
    uieasy::checkGoldEnoughAndCall(price, [weak = weakSelf(), level] {
        views::sendFromScreen<ExChangeView>(
            weak, "vip/buyVipGift", {Value(level)}, [](ExChangeView& view, const Value& reply) {
                // Redraws whichever level is being browsed when the reply comes, so the bought
                // mark and the red dot follow the record.
                view.showGift();
                const Value reward = reply.get("data").get("reward");
                if (uieasy::isRewardSet(reward)) uieasy::showAwards(reward);
                if (gGameSdk) gGameSdk->eventTracking({}, GameSdk::EventName::RewardVipGift);
            });
    });
}

void ExChangeView::showPrivileges() {
    // The privilege lists are computed on the first call and kept for the life of the view; later
    // calls only pick a level from them.
    if (!privileges_) {
        const Value& common = tsv::store().get("common");
        const Value kefu = easy::settingInForce("OPEN_MEINV_VIP_KEFU");
        privileges_ = config::vipPrivileges(
            common.get("vip"), common.get("function_on"), common.get("function_times"),
            kefu.isNumber() ? kefu.toNumber(-1) : -1, std::max<int64_t>(1, highest_));
    }
    const int64_t level = browsedLevel_;
    struct Line {
        std::string text;
        bool highlighted;
    };
    std::vector<Line> lines;
    // From level 2 on, the list opens with a line saying that the previous level's privileges are
    // included.
    if (level > 1) lines.push_back({langtool::getStr("ui_vip_contain_pre_level"), true});
    if (auto it = privileges_->find(level); it != privileges_->end()) {
        for (const config::VipPrivilege& p : it->second) {
            // Privileges without a count use their text as it is; the others have the count
            // formatted into it.
            const std::string text =
                p.times.isNil() ? langtool::getStr(Value(p.textKey))
                                : langtool::formatStr(Value(p.textKey), textOrNumberText(p.times));
            lines.push_back({text, p.isNew || p.isTop});
        }
    }
    listPrivilege_->removeAllItems();
    // Needs more than 4 lines, so a fifth brings up the arrow, and only while the VIP page is
    // showing.
    imgArrow_->setVisible(showVip_ && lines.size() > kArrowLines);
    arrowStart_ = clocks::frameTime();
    listPrivilege_->addEventListener([this](engine::ScrollView& list, engine::ScrollEventType t) {
        const double percent = list.getScrolledPercentVertical();
        if (t == engine::ScrollEventType::ScrollingEnded ||
            t == engine::ScrollEventType::AutoscrollEnded) {
            // The arrow goes once the list rests beyond 95 percent, and a new scroll begun at or
            // above that point brings it back.
            if (percent > kArrowHidePercent) imgArrow_->setVisible(false);
        } else if (t == engine::ScrollEventType::ScrollingBegan) {
            if (percent <= kArrowHidePercent && listPrivilege_->getItems().size() > kArrowLines)
                imgArrow_->setVisible(true);
        }
    });
    // Numbers this fill of the list. Lines are added across several steps, so a quick change of
    // level can start a new fill while an older one is still running.
    const uint64_t build = ++listBuild_;
    asyncFor(
        [this, lines, build]() -> engine::Task {
            for (const Line& line : lines) {
                // A newer fill has raised listBuild_, so the older one stops here before it can
                // mix its lines into the new list.
                if (build != listBuild_) co_return;
                Ref<engine::Widget> item = refCast<engine::Widget>(lineTemplate_->clone());
                item->setVisible(true);
                setText(*item, "lab_privilege", line.text);
                const int colour = line.highlighted ? 1 : 2;
                if (engine::Text* t = textOf(*item, "lab_privilege"))
                    t->setTextColor(colour == 1 ? engine::Color4B{255, 222, 120, 255}
                                                : engine::Color4B{236, 228, 210, 255});
                listPrivilege_->pushBackCustomItem(item);
                co_await asyncYeild();
            }
        },
        {}, 1, 2);
}

void ExChangeView::bobArrow() {
    // Up and back over a second, in whole points.
    const double phase = std::fmod(clocks::frameTime() - arrowStart_, 1.0);
    const double rise = phase < 0.5 ? phase / 0.5 : (1 - phase) / 0.5;
    imgArrow_->setPosition(arrowBase_.x, arrowBase_.y + std::round(kArrowRise * rise));
}

// Reads the texts back from the list itself, so while a fill is still running it returns only the
// lines added so far.
std::vector<std::string> ExChangeView::privilegeLines() const {
    std::vector<std::string> out;
    for (engine::Widget* item : listPrivilege_->getItems())
        if (engine::Text* t = textOf(*item, "lab_privilege")) out.push_back(t->getString());
    return out;
}
