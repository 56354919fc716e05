/*
 * Turns a product's config row into an order table and takes that order to payment. recharge()
 * builds the order, the channel settings then choose between the points panel and a message box,
 * and after a yes the order goes to the server, whose reply leads either to the native SDK or to
 * the completion. Requests pass through the screen host's doServerLogic, so the later steps run in
 * callbacks that hold their own copies of the order handle and the completion.
 */
#include "views/city/chongzhi/recharge_flow.h"

#include <utility>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/channel_def.h"
#include "mvc/purchase_flow.h"
#include "uieasy/box_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"

namespace recharge {

namespace {

constexpr std::string_view kTag = "[recharge]";
constexpr std::string_view kRequest = "recharge/recharge";
constexpr std::string_view kPointsPanel = "common.recharge_choose_panel_ulv";

bool onIos() {
    return app::PLATFORM == app::Platform::IPhone || app::PLATFORM == app::Platform::IPad;
}

void toast(std::string_view key) {
    uieasy::showTip(langtool::getStr(Value(key)));
}

// Without a doServerLogic hook in the host the request is dropped and `onReply` never runs, so
// neither a toast nor a completion follows.
void send(const Value& order, std::function<void(const Value& reply)> onReply) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    if (!host.doServerLogic) return;
    host.doServerLogic(kRequest, {order}, std::move(onReply));
}

void buy(const Value& order, Completion completion) {
    if (app::PLATFORM == app::Platform::Windows) {
        rechargeLocal(order, std::move(completion));
    } else {
        rechargeBySDK(order, std::move(completion));
    }
}

// The yes callback captures the order and the completion by value because the box outlives this
// call. It copies the completion into buy() instead of moving it, so the stored callback stays
// whole.
void confirmThenBuy(const Value& order, std::string_view confirmText, Completion completion) {
    uieasy::showMessageBox(makeMap({
        {"content", langtool::getStr(Value(confirmText))},
        {"yesCb", Value::function([order, completion = std::move(completion)](Args) {
             buy(order, completion);
             return Value();
         })},
        {"noCb", true},
    }));
}

void openPointsPanel(const Value& order, Completion completion) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    if (!host.stackUI) return;
    // The panel hands back its result as the first argument; when it calls back with no arguments
    // the completion gets nil. An empty completion is allowed.
    Value done = Value::function([completion = std::move(completion)](Args args) {
        if (completion) completion(args.empty() ? Value() : args[0]);
        return Value();
    });
    host.stackUI(kPointsPanel, {order, done});
}

}  // namespace

Value makeOrder(const Value& productType, const Value& productId, const Value& extra) {
    const Value row = tsv::commonRow("recharge", productId);
    if (!row.isTable()) return Value();
    // An item id set for the channel wins over both platform columns of the row.
    const Value item = app::CHANNEL_RECHARGE_ITEM_ID.isNil()
                           ? row.get(onIos() ? "rechargeItemIos" : "rechargeItemAndroid")
                           : app::CHANNEL_RECHARGE_ITEM_ID;
    Value order = makeMap({{"productType", productType},
                           {"productId", productId},
                           {"rechargeMethod", app::RECHARGE_METHOD},
                           {"rechargeItem", item},
                           {"price", row.get("price")},
                           {"goodsName", row.get("goodsName")}});
    // Runs last, so a key in `extra` replaces the one set above: with a row price of 30 and
    // `extra` {price: 6} the order carries 6.
    if (const ::Table* t = extra.tablePtr())
        t->forEach([&](const Value& key, const Value& value) { order.set(key, value); });
    return order;
}

void recharge(const Value& productType, const Value& productId, const Value& extra,
              std::string_view confirmText, Completion completion) {
    const Value order = makeOrder(productType, productId, extra);
    if (order.isNil()) {
        logf(LogLevel::Warn, kTag, "no recharge row {}: nothing bought", productId.describe());
        toast("recharge_failed");
        return;
    }
    const std::string channel = app::CHANNEL.value_or(std::string());
    if (channel == "ulv" && !app::IS_SHEN_HE) {
        openPointsPanel(order, std::move(completion));
        return;
    }
    if (channel == "vosk" && onIos()) {
        // A missing or non-integer setting becomes 0 and so ends in the branch that buys nothing.
        const Value way = chan::getChannelInfo(channel, "vosk_pay_way");
        const int64_t n = way.isIntegral() ? way.asInt() : 0;
        if (n == 1 || n == 2) {
            // Must come before confirmThenBuy, so that the order sent after the yes already has
            // the key.
            order.set("voskPayWay", n);
        } else if (n == 3) {
            openPointsPanel(order, std::move(completion));
            return;
        } else {
            logWarn(kTag, "vosk_pay_way is not 1, 2 or 3: nothing bought");
            return;
        }
    }
    confirmThenBuy(order, confirmText, std::move(completion));
}

void rechargeBySDK(const Value& order, Completion) {
    send(order, [order](const Value& reply) {
        const Value orderId = reply.get("data").get("orderId");
        if (orderId.isNil() || !gGameSdk) {
            toast("recharge_failed");
            return;
        }
        // The members go into a new table so that `orderId` does not end up in the caller's order.
        Value paid = makeTable();
        if (const ::Table* t = order.tablePtr())
            t->forEach([&](const Value& key, const Value& value) { paid.set(key, value); });
        paid.set("orderId", orderId);
        gGameSdk->pay(
            [](const Value& answer) {
                const Value state = answer.get("state");
                // The type is tested before asString(), so an answer with no state, or one that is
                // not a string, counts as not paid.
                if (!(state.isString() && state.asString() == GameSdk::SUCCESS))
                    toast("buy_failure");
            },
            paid);
    });
}

void rechargeLocal(const Value& order, Completion completion) {
    send(order, [completion = std::move(completion)](const Value& reply) {
        if (reply.get("data").isNil()) {
            toast("recharge_failed");
            return;
        }
        if (completion) completion(reply);
    });
}

namespace {

// The flow as the module that the application hands the UI kit.
class RechargeFlowModule final : public mvc::PurchaseFlow {
public:
    void recharge(const Value& productType, const Value& productId, const Value& extra,
                  std::string_view confirmText,
                  std::function<void(const Value& reply)> completion) override {
        // The qualified name is needed: a plain recharge() here would find this method and call
        // itself.
        recharge::recharge(productType, productId, extra, confirmText, std::move(completion));
    }
};

// Constructing this namespace-scope object does the registration, so no function here has to be
// called for it.
const mvc::ModuleRegistration<RechargeFlowModule> kRegistration{
    std::string(mvc::kPurchaseFlowModule)};

}  // namespace

}  // namespace recharge
