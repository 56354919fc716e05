/*
 * Offers the player a choice between a purchase order and its payment, in three separate panels.
 * Each one keeps the order passed to onCreate in order_, then hands it, in one case as a changed
 * copy, to the store purchase, the local points purchase or the native SDK's event channel.
 * onCreate uses the widget pointers directly, so bindNodes has to run first. Confirm boxes and SDK
 * answers can arrive after a panel has gone, so their callbacks hold a weak reference and lock it
 * before touching the panel.
 */
#include "views/common/recharge_choose_panel.h"

#include <cmath>
#include <utility>
#include <vector>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

// Constructing these objects ties each view name to its class. Nothing else here refers to them,
// so they look unused but have to stay.
const mvc::ViewRegistration<RechargeChoosePointsPanel> kPoints{"common.recharge_choose_panel_ulv"};
const mvc::ViewRegistration<RechargeChooseWayPanel> kWays{"common.recharge_choose_panel_vosk"};
const mvc::ViewRegistration<RechargeChooseMethodPanel> kMethods{"common.recharge_choose_panel"};

constexpr double kDefaultRatio = 5;
constexpr double kRowFontSize = 28;

std::string text(std::string_view key) {
    return langtool::getStr(Value(key));
}

void toast(std::string_view key) {
    uieasy::showTip(text(key));
}

// A confirm box of the text whose confirm runs `yes`.
void confirmBox(std::string_view key, std::function<void()> yes) {
    // The box holds `yes` inside a value for as long as it needs it. Callers therefore capture a
    // weak reference, because the panel can go while the box is still open.
    uieasy::showMessageBox(makeMap({
        {"content", text(key)},
        {"yesCb", Value::function([yes = std::move(yes)](Args) { yes(); })},
        {"noCb", true},
    }));
}

// The text of the key formatted with the arguments, a missing one shown as nothing.
std::string formatted(std::string_view format, std::initializer_list<Value> values) {
    // Args is built from a pointer and a length, so this vector has to stay in scope until
    // formatText returns.
    std::vector<Value> args(values);
    return formatText(format, Args(args.data(), args.size()), MissingArg::Empty);
}

// A missing or non-table first argument becomes an empty table, which gives later get and set
// calls on order_ a table to work on.
Value orderOf(Args args) {
    return !args.empty() && args[0].isTable() ? args[0] : makeTable();
}

// The deep copy lets a caller overwrite the amount without touching order_. If the converted
// amount were written back, a second conversion would compound: 100 would become 500, then 2500.
Value copyOf(const Value& v) {
    return v.isTable() ? v.deepCopy() : makeTable();
}

}  // namespace

// An amount that is neither a number nor numeric text comes back as it was. With the default
// ratio, "30" in currency 2 gives the integer 150, and 0.99 gives 4.95, floored to 4.
Value RechargeChoosePanel::convertedAmount(const Value& amount, int currency) {
    const std::optional<double> base = numberOrNumericText(amount);
    if (!base) return amount;
    if (currency != 2) return amount;
    // A missing config object yields nil, which fails the number test below just as a non-numeric
    // setting does, so both cases end at kDefaultRatio.
    const Value setting = alterConfigs ? alterConfigs->config.get("RMB_TO_TWD_RATIO") : Value();
    const double ratio = setting.isNumber() ? setting.asNumber() : kDefaultRatio;
    return Value(static_cast<int64_t>(std::floor(*base * ratio)));
}

// --- The points panel --------------------------------------------------------------------------

void RechargeChoosePointsPanel::bindNodes() {
    btnStore_ = bind<engine::Button>("btn1");
    btnPoints_ = bind<engine::Button>("btn2");
    btnEnd_ = bind<engine::Button>("btn_end");
    labPrice_ = bind<engine::Text>("lab_xuqiu");
    labOwned_ = bind<engine::Text>("lab_yongyou");
}

void RechargeChoosePointsPanel::onCreate(Args args) {
    order_ = orderOf(args);
    // Any value is accepted here; completionStep tests whether it is a function only when the
    // purchase completes.
    completion_ = args.size() > 1 ? args[1] : Value();
    labPrice_->setString(formatted(text("ulv_tip3"), {Value(pointsPrice())}));
    labOwned_->setString(formatted(text("ulv_tip4"), {Value(pointsOwned())}));
    widgetex::onClick(
        *btnStore_, [this](const widgetex::ClickPayload&) { payInStore(); }, kPayGuard);
    widgetex::onClick(
        *btnPoints_, [this](const widgetex::ClickPayload&) { payWithPoints(); }, kPayGuard);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) { askClose(); });
    // The layer comes back with a rebuild, whose tear-down takes it.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
}

double RechargeChoosePointsPanel::pointsPrice() const {
    return tsv::commonRow("recharge", order_.get("productId")).getNumber("point", 0);
}

// Read from the player on each call, so the check in payWithPoints uses the current balance and
// not the one printed on the label at creation.
double RechargeChoosePointsPanel::pointsOwned() const {
    return uieasy::hostPlayer().getNumber("point", 0);
}

// Builds the callback that both purchase flows run at their end. It holds the panel weakly, so an
// unfinished purchase does not keep the panel alive.
Value RechargeChoosePointsPanel::completionStep() {
    return Value::function([weak = weakSelf()](Args) {
        // The strong reference keeps the panel alive through onClose, which may drop the last
        // other one.
        Ref<ViewBase> self = weak.lock();
        auto* panel = dynamic_cast<RechargeChoosePointsPanel*>(self.get());
        if (!panel || !panel->getParent()) return;
        // Taking the completion out first means a second callback finds nil and cannot run it
        // again. The local copy also survives the close, after which it is called.
        const Value completion = std::exchange(panel->completion_, Value());
        panel->onClose();
        if (completion.isFunction()) completion.call({});
    });
}

void RechargeChoosePointsPanel::payInStore() {
    const Value step = completionStep();
    uieasy::rechargeBySDK(order_, [step](const Value&) { step.call({}); });
}

void RechargeChoosePointsPanel::payWithPoints() {
    // Only a price above the balance is refused: 60 points owned are enough for a price of 60.
    if (pointsPrice() > pointsOwned()) {
        toast("ulv_tip5");
        return;
    }
    confirmBox("ulv_tip6", [weak = weakSelf()] {
        Ref<ViewBase> self = weak.lock();
        auto* panel = dynamic_cast<RechargeChoosePointsPanel*>(self.get());
        if (!panel || !panel->getParent()) return;
        // The mark is set only after the player confirms, so cancelling the box leaves the order
        // as it was for the store button.
        panel->order_.set("usePoint", true);
        const Value step = panel->completionStep();
        uieasy::rechargeLocal(panel->order_, [step](const Value&) { step.call({}); });
    });
}

void RechargeChoosePointsPanel::askClose() {
    confirmBox("pelun_tip4", [weak = weakSelf()] {
        Ref<ViewBase> self = weak.lock();
        if (!self || !self->getParent()) return;
        // The completion is dropped before closing, so a purchase callback that still arrives
        // finds nothing to run.
        static_cast<RechargeChoosePointsPanel&>(*self).completion_ = Value();
        self->onClose();
    });
}

// --- The two-way panel -------------------------------------------------------------------------

void RechargeChooseWayPanel::bindNodes() {
    btnWay1_ = bind<engine::Button>("btn_1");
    btnWay2_ = bind<engine::Button>("btn_2");
    btnEnd_ = bind<engine::Button>("btn_end");
}

void RechargeChooseWayPanel::onCreate(Args args) {
    order_ = orderOf(args);
    widgetex::onClick(
        *btnWay1_, [this](const widgetex::ClickPayload&) { pay(1); }, kPayGuard);
    widgetex::onClick(
        *btnWay2_, [this](const widgetex::ClickPayload&) { pay(2); }, kPayGuard);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); });
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    // The dark background is requested on the first initialisation only, not again when onCreate
    // runs for a rebuild.
    if (onFirstInitFlag() && gGameUI) gGameUI->showUniqueDarkBGLayer(1);
}

// Each press overwrites voskPayWay, so the last way chosen is the one sent. The purchase gets an
// empty callback, and nothing in this method closes the panel.
void RechargeChooseWayPanel::pay(int64_t way) {
    order_.set("voskPayWay", way);
    uieasy::rechargeBySDK(order_, {});
}

// --- The currency panel ------------------------------------------------------------------------

void RechargeChooseMethodPanel::bindNodes() {
    btnCurrency1_ = bind<engine::Button>("node_currency1");
    btnCurrency2_ = bind<engine::Button>("node_currency2");
    btnClose_ = bind<engine::Text>("sm_close");
    // The waiting label and the list are children of this layout, so hiding it hides both.
    panelMethods_ = bind<engine::Layout>("panel_box.panel_methods");
    labWaiting_ = bind<engine::Text>("panel_box.panel_methods.lab_waiting");
    listMethods_ = bind<engine::ListView>("panel_box.panel_methods.list_methods");
}

void RechargeChooseMethodPanel::onCreate(Args args) {
    order_ = orderOf(args);
    btnCurrency1_->setTitleText(text("pelun_tip1"));
    btnCurrency2_->setTitleText(text("pelun_tip2"));
    // NOTE: without a numeric amount the second currency has no price to convert.
    btnCurrency2_->setVisible(numberOrNumericText(order_.get("amount")).has_value());
    labWaiting_->setString(text("pelun_tip3"));
    panelMethods_->setVisible(false);
    widgetex::onClick(*btnCurrency1_, [this](const widgetex::ClickPayload&) { showMethods(1); });
    widgetex::onClick(*btnCurrency2_, [this](const widgetex::ClickPayload&) { showMethods(2); });
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { askClose(); });
    // A tap reaching the swallow layer hides the method area but leaves chosen_ set, so an answer
    // still on its way can fill the hidden list.
    if (!getChildByName(kSwallowLayerName))
        addSwallowTouchLayer(SwallowTap([this] { panelMethods_->setVisible(false); }));
}

void RechargeChooseMethodPanel::showMethods(int currency) {
    // The method is public, so the rule that hides the second button is applied here as well for
    // callers that do not go through it.
    if (currency == 2 && !btnCurrency2_->isVisible()) return;
    // Set before the request goes out, because onMethods compares its answer with this value and
    // drops the display of any other currency.
    chosen_ = currency;
    panelMethods_->setVisible(true);
    labWaiting_->setVisible(true);
    listMethods_->removeAllItems();
    // Once a currency has been answered, its list comes from the cache and the SDK is not asked
    // again.
    if (const auto it = cache_.find(currency); it != cache_.end()) {
        fillList(it->second);
        return;
    }
    if (!gGameSdk) return;
    Value info = copyOf(order_);
    info.set("amount", convertedAmount(order_.get("amount"), currency));
    gGameSdk->eventTracking(
        [weak = weakSelf(), currency](const Value& answer) {
            // The panel may be destroyed or off its parent by the time the SDK answers; the answer
            // is then discarded.
            Ref<ViewBase> self = weak.lock();
            if (!self || !self->getParent()) return;
            static_cast<RechargeChooseMethodPanel&>(*self).onMethods(currency, answer);
        },
        GameSdk::EventName::GetPayMethodList,
        makeMap({{"orderInfo", info}, {"pay_currency_idx", currency}}));
}

void RechargeChooseMethodPanel::onMethods(int currency, const Value& answer) {
    const Value name = answer.get("eventName");
    const Value list = answer.get("meathod_list");
    const bool valid = name.isString() && name.asString() == GameSdk::EventName::GetPayMethodList &&
                       list.isTable();
    // An answer with another event name or without a list is stored as an empty table, so the
    // waiting label still goes away and the currency counts as answered.
    cache_[currency] = valid ? list : makeTable();
    // A late answer for the other currency waits in the cache.
    if (chosen_ == currency) fillList(cache_[currency]);
}

void RechargeChooseMethodPanel::fillList(const Value& methods) {
    labWaiting_->setVisible(false);
    // Two taps on a currency before its first answer send two requests, and each answer fills the
    // list; clearing here prevents doubled rows.
    listMethods_->removeAllItems();
    const ::Table* t = methods.tablePtr();
    if (!t) return;
    t->forEachIndex([&](int64_t, const Value& method) {
        if (!method.isTable()) return;
        Ref<engine::Button> row = engine::Button::create("common_yq/btn_blue.astc");
        row->setName("btn_method");
        row->setTitleFontSize(kRowFontSize);
        row->setTitleText(formatted("  %s  %s", {method.get("name"), method.get("currency")}));
        // The method is captured by value because the loop's reference ends with the iteration,
        // long before the row is clicked.
        widgetex::onClick(*row,
                          [this, method](const widgetex::ClickPayload&) { openMethod(method); });
        listMethods_->pushBackCustomItem(row);
    });
}

// Converts again from the base amount in order_, using the currency whose list is on show, so the
// amount matches the one sent when the list was requested. The SDK's reply is ignored.
void RechargeChooseMethodPanel::openMethod(const Value& method) {
    if (!gGameSdk || !chosen_) return;
    Value info = copyOf(order_);
    info.set("amount", convertedAmount(order_.get("amount"), *chosen_));
    gGameSdk->eventTracking([](const Value&) {}, GameSdk::EventName::OpenPayMethod,
                            makeMap({{"orderInfo", info}, {"payMethodInfo", copyOf(method)}}));
}

void RechargeChooseMethodPanel::askClose() {
    confirmBox("pelun_tip4", [weak = weakSelf()] {
        Ref<ViewBase> self = weak.lock();
        if (!self || !self->getParent()) return;
        // The close waits kCloseDelay after the confirmation. The panel may disappear in that
        // time, so the inner callback locks the weak reference again and does not hold a strong
        // one.
        engine::performWithDelay(
            *self,
            [weak] {
                if (Ref<ViewBase> s = weak.lock()) s->onClose();
            },
            kCloseDelay);
    });
}
