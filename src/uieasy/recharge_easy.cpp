/*
 * Takes a purchase from the button press to the consumed store product, and replays pending
 * orders. recharge builds the order and opens either the points panel or a confirm box, which
 * leads to rechargeBySDK on devices and rechargeLocal on Windows; both first send the order to the
 * server. Store reports enter through postPurchaseInfoToServer and pending orders through
 * checkHistoryOrder, and both ask the server for verification before they consume anything. The
 * state kept here is one Replay record: it allows a single chain at a time, and its chain number
 * tells current answers from late ones.
 */
#include "uieasy/recharge_easy.h"

#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "config/recharge.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/channel_def.h"
#include "uieasy/box_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "recharge_easy";
constexpr std::string_view kTag = "[recharge]";
constexpr std::string_view kOrderRequest = "recharge/recharge";
constexpr std::string_view kVerifyRequest = "recharge/verifyReceipt";
constexpr std::string_view kPointsPanel = "common.recharge_choose_panel_ulv";
constexpr std::string_view kNoItemTip = "no item when buy! productId: %s, itemStr: %s";
constexpr std::string_view kReplayDoneTip = "服务器补单完成！";
constexpr std::string_view kReplayErrorTip = "[error] [recharge/verifyReceipt] get wrong order !!!";
// Verification refusals of a replayed entry that end without the error panel.
constexpr int64_t kQuietReplayCodes[] = {25, 28};
// A store report refused with this code is consumed all the same, without the panel.
constexpr int64_t kConsumedReportCode = 410;

// The one replay chain that may run.
struct Replay {
    bool running = false;
    // Goes up by one for each chain and is not set back, so a number identifies one chain for the
    // life of the process.
    uint64_t chain = 0;
    // Frame time of the chain's latest request, from which replayExpired measures the wait.
    double lastSend = 0;
};

Replay& replay() {
    static Replay r;
    return r;
}

bool onIos() {
    return app::PLATFORM == app::Platform::IPhone || app::PLATFORM == app::Platform::IPad;
}

// Every platform except Windows counts as a device and pays through the SDK.
bool onDevice() {
    return app::PLATFORM != app::Platform::Windows;
}

std::string channel() {
    // An unset channel becomes empty text, which matches none of the channel names tested in
    // recharge.
    return app::CHANNEL.value_or(std::string());
}

void tipKey(std::string_view key) {
    showTip(langtool::getStr(Value(key)));
}

// Tips of the developer builds.
void debugTip(std::string_view key) {
    if (debugLevel() >= 2) tipKey(key);
}

// Names the column for the log and the tip from the same platform and channel settings that
// rechargeOrder passes to the config lookup.
std::string storeColumn() {
    return config::rechargeItemColumn(app::PLATFORM_STR, app::CHANNEL_RECHARGE_ITEM_ID);
}

// A key present in both tables takes the value of from, so the order of calls decides which source
// wins. A from that is no table, such as a nil extra, changes nothing.
void copyMembers(const Value& from, Value& into) {
    if (const ::Table* t = from.tablePtr())
        t->forEach([&](const Value& key, const Value& value) { into.set(key, value); });
}

// "vosk_pay_way" of channel vosk; 0 when it is no whole number.
int64_t voskPayWay() {
    const Value way = chan::getChannelInfo("vosk", "vosk_pay_way");
    // 0 is none of the ways recharge accepts, so a missing or malformed setting ends there with
    // nothing bought.
    return way.isIntegral() ? way.asInt() : 0;
}

// Without a server link onReply does not run, so the caller gets no sign of the failure beyond the
// log line.
void sendOrder(const Value& order, std::function<void(const Value& reply)> onReply) {
    const ScreenHost& host = screenHost();
    if (!host.doServerLogic) {
        logWarn(kTag, "no server link: the order is not sent");
        return;
    }
    host.doServerLogic(kOrderRequest, {order}, std::move(onReply));
}

void consume(const Value& params, std::function<void(const Value&)> onAnswer = {}) {
    const ScreenHost& host = screenHost();
    // Without an SDK function neither the consumption nor onAnswer happens, so no later step may
    // wait for onAnswer; verifyEntry goes on to the next entry without it.
    if (host.sdkConsumeProduct) host.sdkConsumeProduct(params, std::move(onAnswer));
}

void confirmThenBuy(const Value& order, std::string_view confirmText, RechargePaid onPaid) {
    // The box outlives this call, so the text is copied out of its view and the button handler
    // holds its own order and callback.
    showMessageBox(makeMap({
        {"content", std::string(confirmText)},
        {"yesCb", Value::function([order, onPaid = std::move(onPaid)](Args) {
             if (onDevice()) {
                 // onPaid is not handed on here: the SDK path reports through the store's answer
                 // and does not call it.
                 rechargeBySDK(order);
             } else {
                 rechargeLocal(order, onPaid);
             }
             return Value();
         })},
        {"noCb", true},
    }));
}

void openPointsPanel(const Value& order, RechargePaid onPaid) {
    const ScreenHost& host = screenHost();
    if (!host.stackUI) return;
    Value done = Value::function([onPaid = std::move(onPaid)](Args args) {
        // A panel that calls back without arguments passes nil on to onPaid.
        if (onPaid) onPaid(args.empty() ? Value() : args[0]);
        return Value();
    });
    host.stackUI(kPointsPanel, {order, done});
}

// --- Replay -------------------------------------------------------------------------------------

bool isText(const Value& v) {
    return v.isString();
}

bool isOrderId(const Value& v) {
    return v.isString() || v.isIntegral();
}

bool replayExpired(const Replay& r) {
    const ScreenHost& host = screenHost();
    const double timeOut = host.replyTimeOut ? host.replyTimeOut() : app::NET_CONNECT_TIME_OUT;
    // Twice the reply time-out must have passed since the last request: with a time-out of 10, a
    // chain is given up only after more than 20 without a new send.
    return clocks::frameTime() - r.lastSend > 2 * timeOut;
}

void endReplay() {
    // The chain number stays as it is; clearing the flag is enough to make chainCurrent reject
    // answers still on their way.
    replay().running = false;
}

// An answer of the chain still running; a late one of a chain given up is dropped.
bool chainCurrent(uint64_t chain) {
    // Both tests are needed. The flag rejects answers after a chain has ended, and the number
    // rejects an answer of chain 3 that arrives while chain 4 is running.
    return replay().running && replay().chain == chain;
}

// checkHistoryOrderOneByOne has tested all four fields for presence and kind before an entry
// reaches verifyEntry.
struct ReplayEntry {
    Value orderId, way, sign, original;
};

void verifyEntry(const ReplayEntry& entry, std::function<void()> next) {
    const ScreenHost& host = screenHost();
    if (!host.doServerLogicWithErrorHandle) {
        logWarn(kTag, "no server link: the replay ends");
        // The flag must be cleared here, or the next checkHistoryOrder would be turned away until
        // the time-out had passed.
        endReplay();
        return;
    }
    const Value verifyParam = makeMap({{"extChannel", channel()},
                                       {"rechargeMethod", entry.way},
                                       {"googleSign", entry.sign},
                                       {"googleParam", entry.original}});
    // Taken at send time and kept in the answer handler, so that the handler can tell whether its
    // own chain is still the running one.
    const uint64_t chain = replay().chain;
    // Shared by both outcomes, with pass 1 after a success and 0 after a refusal. The product is
    // consumed in either case and the chain moves on; only a late answer does neither, and returns
    // false.
    auto answered = [entry, next, chain](int64_t pass) {
        if (!chainCurrent(chain)) {
            logf(LogLevel::Warn, kTag, "a late answer for order {} of a replay given up",
                 textOrNumberText(entry.orderId));
            return false;
        }
        Value params = makeMap(
            {{"consume", 1}, {"sign", entry.sign}, {"original", entry.original}, {"pass", pass}});
        std::function<void(const Value&)> onConsumed;
        if (debugLevel() >= 2)
            onConsumed = [](const Value&) { logDebug(kTag, "consume goods success！"); };
        consume(params, std::move(onConsumed));
        // Runs after consume, because it may send the next entry's request at once.
        next();
        return true;
    };
    // Renewed for each entry, so a long list is not given up as long as the single answers keep
    // coming.
    replay().lastSend = clocks::frameTime();
    host.doServerLogicWithErrorHandle(
        kVerifyRequest, {entry.orderId, verifyParam},
        [answered](const Value&) {
            if (answered(1)) debugTip(kReplayDoneTip);
        },
        [answered](std::optional<int64_t> code, const std::optional<std::string>&, const Value&) {
            // The returned value tells the host whether to show its error panel. A late answer and
            // the quiet codes return false; any other refusal, including one without a code,
            // returns true.
            if (!answered(0)) return false;
            debugTip(kReplayErrorTip);
            for (int64_t quiet : kQuietReplayCodes)
                if (code == quiet) return false;
            return true;
        });
}

// The count of an answer: a whole number or a text of one; none otherwise (a count past any
// list the store keeps included).
std::optional<int64_t> replayCount(const Value& orders) {
    constexpr double kMostEntries = 1e9;
    const std::optional<double> n = margs::dataNumber(orders.get("count"));
    // The bound also keeps the cast below within the range of int64_t. A negative whole number
    // such as -1 passes here, and both callers treat it as a list without entries.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > kMostEntries || *n != std::floor(*n))
        return std::nullopt;
    return static_cast<int64_t>(*n);
}

}  // namespace

Value rechargeOrder(const Value& productType, const Value& productId, const Value& extra) {
    const Value row = tsv::commonRow("recharge", productId);
    const config::RechargeOrder fields =
        config::rechargeOrder(row, app::PLATFORM_STR, app::CHANNEL_RECHARGE_ITEM_ID);
    // A configured recharge method takes precedence; the channel name stands in only when it is
    // nil.
    const Value method = app::RECHARGE_METHOD.isNil() ? Value(channel()) : app::RECHARGE_METHOD;
    Value order = makeMap(
        {{"productType", productType}, {"productId", productId}, {"rechargeMethod", method}});
    // The position matters: extra may replace the three fields set above, but the store
    // identifier, price and goods name are written afterwards, so extra cannot change what the
    // product row says.
    copyMembers(extra, order);
    if (!fields.storeItem.empty()) {
        order.set("rechargeItem", fields.storeItem);
    } else {
        // Clears an identifier that extra may have brought along, so that recharge sees the
        // product as having none.
        order.set("rechargeItem", Value());
    }
    order.set("price", fields.price);
    order.set("goodsName", fields.goodsName);
    return order;
}

void recharge(const Value& productType, const Value& productId, const Value& extra,
              std::string_view confirmText, RechargePaid onPaid) {
    if (productId.isNil()) return;
    Value order = rechargeOrder(productType, productId, extra);
    const std::string column = storeColumn();
    logf(LogLevel::Info, kTag, "type {}, product {}, column {}, identifier {}",
         textOrNumberText(productType), textOrNumberText(productId), column,
         order.get("rechargeItem").isString() ? order.getString("rechargeItem") : "(none)");
    // An identifier is required only where the store is asked to pay. On Windows the order goes to
    // rechargeLocal, so a row without one may still be bought.
    if (onDevice() && !order.get("rechargeItem").isString()) {
        logValue(LogLevel::Warn, kTag, "product row without identifier",
                 tsv::commonRow("recharge", productId));
        showTip(langtool::formatStr(Value(kNoItemTip), textOrNumberText(productId), column));
        return;
    }
    const std::string ch = channel();
    // This channel goes straight to the points panel without the confirm box, unless IS_SHEN_HE is
    // set, in which case the order takes the ordinary way below.
    if (ch == "ulv" && !app::IS_SHEN_HE) {
        openPointsPanel(order, std::move(onPaid));
        return;
    }
    if (ch == "vosk" && onIos()) {
        const int64_t way = voskPayWay();
        if (way == 1 || way == 2) {
            // Ways 1 and 2 still pass the confirm box. The way travels as a field of the order, so
            // it reaches the server request and, through copyMembers, the SDK payment.
            order.set("voskPayWay", way);
        } else if (way == 3) {
            openPointsPanel(order, std::move(onPaid));
            return;
        } else {
            logWarn(kTag, "vosk_pay_way is not 1, 2 or 3: nothing bought");
            return;
        }
    }
    confirmThenBuy(order, confirmText, std::move(onPaid));
}

void rechargeBySDK(const Value& order, const RechargePaid&) {
    // The server is asked first because the payment needs its order id; the SDK is called only
    // from this reply.
    sendOrder(order, [order](const Value& reply) {
        const Value data = reply.get("data");
        const Value orderId = data.get("orderId");
        if (orderId.isNil()) {
            tipKey("recharge_failed");
            return;
        }
        // The payment gets a table of its own, so the fields added below do not end up in the
        // order that was sent.
        Value paid = makeTable();
        copyMembers(order, paid);
        if (const Value param = data.get("sdkRechargeParam"); !param.isNil())
            paid.set("sdkRechargeParam", param.deepCopy());
        // Set after copyMembers, so the server's order id wins over an orderId that the order may
        // already carry.
        paid.set("orderId", orderId);
        paid.set("extinfo", makeMap({{"orderId", orderId}}));
        auto onAnswer = [](const Value& answer) {
            const Value state = answer.get("state");
            // Only the text "success" counts as paid; a nil answer, a missing state or any other
            // value shows the failure tip.
            if (!(state.isString() && state.asString() == "success")) tipKey("buy_failure");
        };
        const ScreenHost& host = screenHost();
        if (!host.sdkPay) {
            logWarn(kTag, "no SDK bridge: the payment fails");
            // Goes through the same handler with a nil answer, so a missing bridge looks to the
            // player like a failed payment.
            onAnswer(Value());
            return;
        }
        host.sdkPay(paid, onAnswer);
    });
}

void rechargeLocal(const Value& order, RechargePaid onPaid) {
    sendOrder(order, [onPaid = std::move(onPaid)](const Value& reply) {
        if (reply.get("data").isNil()) {
            tipKey("recharge_failed");
            return;
        }
        // onPaid receives the whole reply, not just its data, which was only tested for being
        // there.
        if (onPaid) onPaid(reply);
    });
}

void postPurchaseInfoToServer(const Value& purchase) {
    const Value orderId = purchase.isTable() ? purchase.get("orderId") : Value();
    if (orderId.isNil()) {
        tipKey("recharge_failed");
        return;
    }
    const Value text = purchase.get("verifyParam");
    // A verifyParam that is no text becomes a nil result, so it ends at the same test as broken
    // JSON or JSON that is no table.
    Result<Value> decoded = text.isString() ? jsonDecode(text.asString()) : Result<Value>(Value());
    if (!decoded || !decoded->isTable()) {
        logf(LogLevel::Warn, kTag, "store report for order {}: verifyParam is no record, ignored",
             textOrNumberText(orderId));
        return;
    }
    const Value verifyParam = *decoded;
    const Value method = verifyParam.get("rechargeMethod");
    if (!(method.isString() && method.asString() == "google")) {
        logf(LogLevel::Warn, kTag, "store report for order {} by method {}: not sent",
             textOrNumberText(orderId), textOrNumberText(method));
        return;
    }
    const ScreenHost& host = screenHost();
    if (!host.doServerLogicWithErrorHandle) {
        logWarn(kTag, "no server link: the store report is not sent");
        return;
    }
    const Value consumeParams = makeMap({{"googleOriginData", verifyParam.get("googleParam")}});
    host.doServerLogicWithErrorHandle(
        kVerifyRequest, {orderId, verifyParam},
        [consumeParams](const Value&) { consume(consumeParams); },
        [consumeParams](std::optional<int64_t> code, const std::optional<std::string>&,
                        const Value&) {
            // Any other refusal, or one without a code, returns true for the error panel and
            // leaves the product unconsumed.
            if (code != kConsumedReportCode) return true;
            consume(consumeParams);
            return false;
        });
}

void checkHistoryOrder(const Value& orders) {
    if (orders.isNil()) return;
    Replay& r = replay();
    // A second list is turned away instead of mixed in, because both would share the one Replay
    // record. It is not stored, so the caller has to pass it again later.
    if (r.running && !replayExpired(r)) {
        logWarn(kTag, "a replay is running: these pending orders wait for the next");
        return;
    }
    if (r.running) logWarn(kTag, "the running replay had no answer in time: given up");
    // Ends a chain that was given up even when the new list turns out empty, and makes the next
    // step take a new chain number, so answers of the old chain no longer match.
    endReplay();
    const std::optional<int64_t> count = orders.isTable() ? replayCount(orders) : std::nullopt;
    if (!count || *count <= 0) return;
    checkHistoryOrderOneByOne(orders, 1);
}

// Handles one entry and returns; the next one starts from its answer, so only one verification of
// a chain is pending at a time. Index counts from 1.
void checkHistoryOrderOneByOne(const Value& orders, int64_t index) {
    Replay& r = replay();
    if (!r.running) {
        // Called on its own: it starts a chain of its own.
        ++r.chain;
        r.running = true;
    }
    const std::optional<int64_t> count = orders.isTable() ? replayCount(orders) : std::nullopt;
    // With a count of 2, indexes 1 and 2 are handled and the call with 3 ends the chain here.
    if (!count || *count < index) {
        endReplay();
        return;
    }
    const std::string n = std::to_string(index);
    // The way is shared by the whole list, while the other fields carry the index: entry 2 reads
    // orderId2, sign2 and original2.
    const ReplayEntry entry{orders.get("orderId" + n), orders.get("way"), orders.get("sign" + n),
                            orders.get("original" + n)};
    // A gap ends the whole chain: if entry 2 lacks its sign, entry 3 is not tried.
    if (entry.orderId.isNil() || entry.way.isNil() || entry.sign.isNil() ||
        entry.original.isNil()) {
        logf(LogLevel::Info, kTag, "pending order {} has a field missing: the replay ends", n);
        endReplay();
        return;
    }
    if (!isOrderId(entry.orderId) || !isText(entry.way) || !isText(entry.sign) ||
        !isText(entry.original)) {
        logf(LogLevel::Warn, kTag,
             "pending order {} has a field of the wrong kind: the replay ends", n);
        endReplay();
        return;
    }
    // The closure holds orders by value, since the list must still be there when the answer
    // arrives.
    verifyEntry(entry, [orders, index] { checkHistoryOrderOneByOne(orders, index + 1); });
}

void resetRechargeState() {
    // The chain count goes on, so that no late answer of a chain before the reload matches one
    // after it.
    replay().running = false;
}

void addRechargeEasy(Table& table) {
    // (productType, productId, extra, confirmText, onPaid)
    table.setFunction(kModule, "recharge", [](Args args) {
        const Value onPaid = margs::at(args, 4);
        RechargePaid paid;
        // A value that is no function leaves paid empty, which the receiving code tests before
        // calling. The span passes the reply as the single argument.
        if (onPaid.isFunction())
            paid = [onPaid](const Value& reply) { onPaid.call(std::span<const Value>(&reply, 1)); };
        // Kept in a local because the view passed to recharge points into its text; confirmThenBuy
        // copies that text before this call returns.
        const Value text = margs::at(args, 3);
        recharge(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2),
                 text.isString() ? text.asString() : std::string_view(), std::move(paid));
    });
    // (order)
    table.setFunction(kModule, "rechargeBySDK",
                      [](Args args) { rechargeBySDK(margs::at(args, 0)); });
    // (order, onPaid)
    table.setFunction(kModule, "rechargeLocal", [](Args args) {
        const Value onPaid = margs::at(args, 1);
        RechargePaid paid;
        if (onPaid.isFunction())
            paid = [onPaid](const Value& reply) { onPaid.call(std::span<const Value>(&reply, 1)); };
        rechargeLocal(margs::at(args, 0), std::move(paid));
    });
    // (purchase)
    table.setFunction(kModule, "postPurchaseInfoToServer",
                      [](Args args) { postPurchaseInfoToServer(margs::at(args, 0)); });
    // (orders)
    table.setFunction(kModule, "checkHistoryOrder",
                      [](Args args) { checkHistoryOrder(margs::at(args, 0)); });
    // (orders, index)
    table.setFunction(kModule, "checkHistoryOrderOneByOne", [](Args args) {
        const std::optional<double> index = margs::dataNumber(margs::at(args, 1));
        // A missing or non-numeric index starts at the first entry, and a fraction is cut off, so
        // 2.7 starts at entry 2.
        checkHistoryOrderOneByOne(margs::at(args, 0), index ? static_cast<int64_t>(*index) : 1);
    });
}

}  // namespace uieasy
