/*
 * Runs one fund page that serves two activity ids, which differ in title picture, condition text
 * and whether a login-day count is shown. initData reads the records into members, and the row and
 * buy-panel code then draws from those members. Rows are built by an asynchronous task and kept by
 * index in built_, so later changes restate existing widgets instead of rebuilding the list. A
 * claim updates its row in place, while a purchase ends in onBuySuccess, which reads the data
 * again before it shows anything.
 */
#include "views/activity/activity82.h"

#include <algorithm>
#include <string>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/activity/offer_rules.h"

namespace {

const mvc::ViewRegistration<Activity82> kRegistration{Activity82::kViewName};

constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr int64_t kFundFunction = 205;
constexpr int64_t kLoginDaysRecord = 42;
constexpr double kListPadding = 5;
constexpr double kGoldGap = 2;
constexpr double kCostGap = 10;
// buildRow hides each row it adds once built_ holds more than this many.
constexpr int64_t kFirstShownRows = 6;

struct FundLook {
    std::string_view conditionKey;
    std::string_view title;
    bool loginDays;
};

// Only id 188 gets the login look. Any other id, including the 0 that idOf gives for a non-number,
// falls back to the level look.
const FundLook& lookOf(int64_t id) {
    static const FundLook level{"activity82_condition_text", "activity_yq/fuli/fl_82/fl_82.astc",
                                false};
    static const FundLook login{"activity188_condition_text", "activity_yq/fuli/fl_188/fl_188.astc",
                                true};
    return id == 188 ? login : level;
}

int64_t idOf(const Value& id) {
    return static_cast<int64_t>(numberOf(id).value_or(0));
}

using nodetool::setShown;

// Stays empty when the record has no number, and standing() passes that on unchanged, so the fund
// rules can tell an absent count from zero. The label in initView shows 0 instead.
std::optional<double> loginDays() {
    const Value stats = uieasy::hostModule(recordNumber(ModulesRecord::statModule));
    return numberOf(stats.get(kLoginDaysRecord));
}

std::string coinOf(const Value& itemId) {
    return tsv::commonRow("item", itemId).getString("itemIconCoin");
}

// Centres the row of nodes (in one line, gap apart) on x.
void centreLine(const std::vector<engine::Node*>& nodes, double gap, double x) {
    // Hidden or missing nodes take no part, so callers must set visibility and text before
    // centring.
    std::vector<engine::Node*> shown;
    for (engine::Node* n : nodes)
        if (n && n->isVisible()) shown.push_back(n);
    if (shown.empty()) return;
    const double width = uieasy::setNodesInOneLine(shown, gap);
    const engine::Node* first = shown.front();
    const double left = first->getPositionX() - first->getContentSize().width * first->getScaleX() *
                                                    first->getAnchorPoint().x;
    const double shift = x - width / 2 - left;
    for (engine::Node* n : shown)
        n->setPositionX(n->getPositionX() + shift);
}

}  // namespace

void Activity82::bindNodes() {
    imgTitle_ = bind<engine::ImageView>("img_title");
    panelTime_ = bind("panel_time");
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
    labBuyCondition_ = bind<engine::Text>("panel_down.lab_buy_conditon");
    labActiveType_ = bind<engine::Text>("panel_down.lab_activetype");
    btnBuy_ = bind<engine::Button>("panel_down.btn_buy");
    imgCost_ = bind<engine::ImageView>("panel_down.btn_buy.img_cost");
    labBuy_ = bind<engine::Text>("panel_down.btn_buy.lab_buy");
}

void Activity82::onCreate(Args args) {
    takePageArgs(args);
    initData();
    initView();
    // The push is shared with other products, so it counts only when its productId equals this
    // fund's recharge id. A fund without a recharge id ignores every push. Without an "activity"
    // table the reward is nil, and onBuySuccess then shows the plain message.
    regMsg("push_functionType_13", [this](std::string_view, Args a) {
        const Value push = a.empty() ? Value() : a[0];
        if (!push.isTable() || !purchase_.rechargeId) return;
        const std::optional<double> product = numberOf(push.get("productId"));
        if (!product || *product != static_cast<double>(*purchase_.rechargeId)) return;
        const Value part = push.get("activity");
        onBuySuccess(part.isTable() ? part.get("reward") : Value());
    });
}

// Runs before initView and again on every resetShow. The order matters: claimed_ is taken from
// serverData_ and purchase_ from rows_, so both sources must be read first.
void Activity82::initData() {
    info_ = uieasy::activityRecord(activityId());
    rows_ = uieasy::activityRows(activityId());
    serverData_ = uieasy::activityProgress(activityId());
    claimed_ = uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
    purchase_ = purchase::fundPurchase(rows_);
    // A missing openVip becomes 0, which leaves the condition label empty and lets a player of VIP
    // 0 pass the check in buy().
    buyNeedVip_ =
        numberOf(tsv::commonRow("function_on", Value(kFundFunction)).get("openVip")).value_or(0);
}

// Built anew on each call, so VIP, level and login days are current, while the bought flag is only
// as fresh as the last initData.
purchase::FundPlayer Activity82::standing() const {
    purchase::FundPlayer p;
    p.activityId = idOf(activityId());
    p.bought = purchase::fundBought(serverData_);
    const Value player = uieasy::hostPlayer();
    p.vip = numberOf(player.get("vip")).value_or(0);
    p.level = numberOf(player.get("level")).value_or(0);
    p.needVip = buyNeedVip_;
    p.loginDays = loginDays();
    return p;
}

// Tells only whether the row's condition is met; an index without a row gives false. It does not
// look at claimed_, which setListItemState tests first.
bool Activity82::checkReceiveCondition(int64_t index) const {
    const Value row = rows_.get(index);
    return row.isTable() && purchase::fundRowClaimable(standing(), row);
}

// The pointer is borrowed from the reference in built_, so it must not be kept across a rebuild or
// onClose, which clear that map.
engine::Widget* Activity82::rowWidget(int64_t index) const {
    const auto it = built_.find(index);
    return it == built_.end() ? nullptr : it->second.get();
}

void Activity82::initView() {
    const FundLook& look = lookOf(idOf(activityId()));
    spritetool::loadTextureEx(imgTitle_, look.title);
    imgTitle_->setVisible(true);
    countdown_.start(*this, panelTime_, info_.get("endTime"));
    // The day label is optional in the layout, hence the cast and test. It is hidden for the level
    // fund.
    if (auto* days = dynamic_cast<engine::Text*>(getResourceNode("lab_login_day"))) {
        days->setVisible(look.loginDays);
        if (look.loginDays)
            days->setString(langtool::formatStr(Value("activity188_day_text"),
                                                numberToText(Value(loginDays().value_or(0)))));
    }

    // Cleared together with the list, because buildRow uses the size of built_ to decide which
    // rows start hidden.
    built_.clear();
    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setPadding(kListPadding, kListPadding, 0, 0);
    activity::drawRowsGrouped(*list_);
    uieasy::hideListItemsWhileScrolling(*list_);
    uieasy::beginAsyncListFill(*list_);
    // The template and its three state parts are hidden before any cloning, so each clone starts
    // with no state shown until setListItemState picks one.
    panelItem_->setVisible(false);
    setShown(*panelItem_, "lab_condition", false);
    setShown(*panelItem_, "node_get", false);
    setShown(*panelItem_, "btn_receive", false);
    const int64_t count = uieasy::activity_rows::rowCount(rows_);
    // Only a finished fill ends the list's fill mode; a run stopped for another reason, or a null
    // list_, leaves the callback at once. The count handed over is at least 1 even when there are
    // no rows.
    asyncFor([this] { return buildRows(); },
             [this](double, AsyncLoad::Reason reason) {
                 if (reason != AsyncLoad::Reason::Finished || !list_) return;
                 uieasy::endAsyncListFill(*list_);
             },
             static_cast<int>(std::max<int64_t>(count, 1)), 2);
    // Does not wait for the rows: the buy panel is drawn while they are still being built.
    showBuyPanel();
}

engine::Task Activity82::buildRows() {
    return buildRowsInTurn(rows_,
                           [this](int64_t index, const Value& row) { buildRow(index, row); });
}

// Clones the template for one row, fills it, sets its state and only then adds it to the list. The
// index goes into the widget name, the claimed lookup and the claim request.
void Activity82::buildRow(int64_t index, const Value& row) {
    Ref<engine::Widget> node = refCast<engine::Widget>(panelItem_->clone());
    if (!node) return;
    node->setName("panel_item_" + std::to_string(index));
    node->setVisible(true);
    // Field 5 holds the rewards, of which only the first pair is shown. Without rewards the coin
    // picture keeps the template's look and the amount is empty.
    const auto rewards = offers::rewardPairs(row.get(int64_t{5}));
    const Value firstId = rewards.empty() ? Value() : rewards.front().first;
    auto* gold = dynamic_cast<engine::ImageView*>(nodetool::get(*node, "img_gold"));
    auto* sign = nodetool::get(*node, "lab_gold_x");
    auto* amount = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_gold"));
    if (gold && !firstId.isNil()) {
        // The picture is looked up as a sprite frame first and loaded as a separate icon file when
        // no such frame exists.
        const std::string frame = formatText(ui::IMG_PLIST_PATH, coinOf(firstId));
        if (engine::pictureExists(frame))
            gold->loadTexture(frame, engine::PictureSource::Frame);
        else
            gold->loadTexture(formatText(ui::ITEM_ICON, coinOf(firstId)));
    }
    if (amount)
        amount->setString(rewards.empty() ? std::string()
                                          : textOrNumberText(rewards.front().second));
    // Must follow the amount text and the coin picture, since both can change the width being
    // centred.
    centreLine({gold, sign, amount}, kGoldGap, panelItem_->getContentSize().width / 2);
    if (auto* desc = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_price_desc")))
        desc->setString(langtool::formatStr(Value("activity82_item_text"),
                                            numberToText(Value(purchase::fundShownValue(row)))));
    if (auto* item = dynamic_cast<engine::ImageView*>(nodetool::get(*node, "img_item"))) {
        const std::optional<std::string> picture = purchase::fundRowPicture(firstId, index);
        item->setVisible(picture.has_value());
        if (picture) item->loadTexture(*picture);
    }
    setListItemState(*node, index, claimed_.contains(static_cast<double>(index)));
    built_[index] = node;
    list_->pushBackCustomItem(node);
    // The row has already been counted here, so rows one to six stay visible and the seventh is
    // the first to be hidden.
    if (static_cast<int64_t>(built_.size()) > kFirstShownRows) node->setVisible(false);
}

// Shows exactly one of three states: the received mark when claimed, the button when claimable,
// otherwise the condition text. Used both for new rows and to restate old ones.
void Activity82::setListItemState(engine::Widget& row, int64_t index, bool claimed) {
    auto* button = dynamic_cast<engine::Button*>(nodetool::get(row, "btn_receive"));
    auto* condition = dynamic_cast<engine::Text*>(nodetool::get(row, "lab_condition"));
    const bool claimable = !claimed && checkReceiveCondition(index);
    setShown(row, "node_get", claimed);
    if (button) {
        button->setVisible(claimable);
        button->setEnabled(claimable);
        button->setBright(claimable);
        // The handler captures the index by value and is set only in the claimable state; in the
        // others the button is disabled and hidden.
        if (claimable)
            widgetex::onClick(*button,
                              [this, index](const widgetex::ClickPayload&) { claim(index); });
    }
    if (condition) {
        condition->setVisible(!claimed && !claimable);
        condition->setString(langtool::formatStr(
            Value(lookOf(idOf(activityId())).conditionKey),
            numberToText(Value(purchase::fundConditionShown(rows_.get(index))))));
    }
}

// Draws one of three forms: bought, real-money price or currency price. The bought form returns
// early, leaving the button disabled and its click handler untouched.
void Activity82::showBuyPanel() {
    labBuyCondition_->setString(buyNeedVip_ == 0
                                    ? std::string()
                                    : langtool::formatStr(Value("activity82_buy_vip_desc"),
                                                          numberToText(Value(buyNeedVip_))));
    // Hidden up front, so only the real-money branch has to turn it on.
    labActiveType_->setVisible(false);
    const double centre = btnBuy_->getContentSize().width / 2;
    if (purchase::fundBought(serverData_)) {
        imgCost_->setVisible(false);
        labBuy_->setString(langtool::getStr(Value("bought")));
        centreLine({labBuy_}, 0, centre);
        btnBuy_->setEnabled(false);
        btnBuy_->setBright(false);
        return;
    }
    if (purchase_.realMoney) {
        labActiveType_->setVisible(true);
        labActiveType_->setString(
            langtool::getStr(Value("activity82_RMB_buy_tip")) + "    " +
            langtool::getStr(Value("buy_active_type_" + numberToText(purchase_.activeType))));
        imgCost_->setVisible(false);
        labBuy_->setString(
            langtool::formatStr(Value("currency_str"), numberToText(Value(purchase_.cost))));
        centreLine({labBuy_}, 0, centre);
    } else {
        imgCost_->setVisible(true);
        const std::string coin = coinOf(Value(purchase_.currencyId));
        // An item without a coin picture keeps the one already loaded.
        if (!coin.empty()) imgCost_->loadTexture(formatText(ui::ITEM_ICON, coin));
        labBuy_->setString(numberToText(Value(purchase_.cost)));
        centreLine({imgCost_, labBuy_}, kCostGap, centre);
    }
    btnBuy_->setEnabled(true);
    btnBuy_->setBright(true);
    widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) { buy(); });
}

// Restates only rows that exist already. Rows still to be built read claimed_ in buildRow and so
// pick up the new data themselves. The buy panel is redrawn only once the fund is bought, since
// until then it stays as drawn.
void Activity82::resetShow() {
    initData();
    for (const auto& [index, row] : built_)
        setListItemState(*row, index, claimed_.contains(static_cast<double>(index)));
    if (purchase::fundBought(serverData_)) showBuyPanel();
}

// The condition is passed as a callback, so it is evaluated against the state at that moment and
// not the one at the time the row was drawn.
void Activity82::claim(int64_t index) {
    activity::claimWithRecheck(
        *this, index, [this, index] { return checkReceiveCondition(index); },
        [this, index] {
            // Marks the claim locally, so a row restated before the next initData still counts as
            // received. initData later replaces the whole set with the server's.
            claimed_.insert(static_cast<double>(index));
            if (engine::Widget* row = rowWidget(index)) {
                if (auto* b = dynamic_cast<engine::Button*>(nodetool::get(*row, "btn_receive"))) {
                    b->setEnabled(false);
                    b->setVisible(false);
                }
                setShown(*row, "node_get", true);
                setShown(*row, "lab_condition", false);
            }
        });
}

// Checks VIP first, then takes one of two paths: the recharge flow for real money, or a currency
// check followed by a reward request with index 0.
void Activity82::buy() {
    const Value player = uieasy::hostPlayer();
    if (numberOf(player.get("vip")).value_or(0) < buyNeedVip_) {
        uieasy::showMessageBox(
            makeMap({{"content", langtool::getStr(Value("activity82_buy_tip"))},
                     {"yesText", "ui_vip_check_vip"},
                     {"noText", "sm_cancel"},
                     {"yesCb", Value::function([](Args) -> Value {
                          stackFromControl("btn_buy", kRechargeView, {Value(), Value(int64_t{2})});
                          return Value();
                      })},
                     {"noCb", Value::function([](Args) -> Value { return Value(); })}}));
        return;
    }
    if (purchase_.realMoney) {
        const uieasy::ScreenHost& h = uieasy::screenHost();
        // The recharge callback is empty because the result arrives through the push handler
        // registered in onCreate.
        if (h.recharge)
            h.recharge(Value(uieasy::kActivityProductType), Value(purchase_.rechargeId.value_or(0)),
                       makeMap({{"innerId", 1}, {"activityType", activityId()}}),
                       langtool::getStr(Value(uieasy::kRechargeConfirmKey)), [](const Value&) {});
        return;
    }
    // The currency check and the reply may come back after the page has gone, so each callback
    // tests the weak reference before touching this.
    const WeakRef<ViewBase> self = weakSelf();
    uieasy::checkCurrencyEnoughAndCall(
        Value(purchase_.currencyId), Value(purchase_.cost), [self, this] {
            if (!self.get()) return;
            uieasy::getActivityReward(activityId(), Value(int64_t{0}), [self, this](const Value&) {
                if (self.get()) onBuySuccess(Value());
            });
        });
}

// Reads the data again first, and shows nothing unless the fresh progress says the fund is bought.
// A non-empty reward table opens the award display; the currency path passes nil and gets the text
// message.
void Activity82::onBuySuccess(const Value& rewards) {
    resetShow();
    if (!purchase::fundBought(serverData_)) return;
    if (rewards.isTable() && !rewards.asTable().empty()) {
        uieasy::showAwards(rewards);
        return;
    }
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr(Value("buy_success"))}}));
}

void Activity82::onClose() {
    // Holds a reference to the view itself, so it stays alive until the base onClose has returned,
    // even if clearing the rows or closing drops the other references.
    Ref<ViewBase> keep(this);
    built_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
