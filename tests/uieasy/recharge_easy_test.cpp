// The purchase flow through the application's screen host, with the real view stack, server link
// and SDK bridge against the loopback test server and a scripted native side.

#include "uieasy/recharge_easy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_sdk.h"
#include "app/sdk_entry_points.h"
#include "base/json.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/channel_def.h"
#include "engine/native_bridge.h"
#include "log_capture.h"
#include "uieasy/include.h"
#include "uieasy/screen_host.h"
#include "uieasy/table.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::string_view kConfirm = "Buy it?";

// Each test picks the purchase path through the app globals: Android and iOS go through the native
// "pay" call, while Windows completes on the server's reply alone. The loopback server and the
// scripted bridge record what reached them.
class RechargeFlow : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        app::PLATFORM = app::Platform::Android;
        app::PLATFORM_STR = "android";
        app::IS_3_CHANNEL = true;
        app::CHANNEL = "pelun";
        app::RECHARGE_METHOD = Value();
        app::CHANNEL_RECHARGE_ITEM_ID = Value();
        auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
        // The raw pointer is taken before ownership moves to the engine below; the tests need it
        // to script answers and read calls, and must not delete it.
        bridge_ = bridge.get();
        bridge_->script("pay", R"({"state":"success"})");
        bridge_->script("consumeProduct", "{}");
        engine::setNativeBridge(std::move(bridge));
        installSdkEntryPoints();
        uieasy::load();
        // Gives the view stack a plain base screen, on which the boxes and panels of the flow then
        // open.
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        // These globals outlive the fixture, so the platform and sub-channel settings are put back
        // here; otherwise a later test would start as a device build.
        app::PLATFORM = app::Platform::Windows;
        app::PLATFORM_STR = "android";
        app::IS_3_CHANNEL = false;
        app::RECHARGE_METHOD = Value();
        app::CHANNEL_RECHARGE_ITEM_ID = Value();
        setDebugLevel(0);
        uieasy::table().clear();
        CityFixture::TearDown();
    }

    // The records of the native calls of that name, decoded.
    std::vector<Value> nativeCalls(std::string_view name) const {
        std::vector<Value> out;
        for (const engine::NativeCall& c : bridge_->calls()) {
            if (c.funcName != name) continue;
            auto decoded = jsonDecode(c.json);
            // Undecodable text is kept as nil rather than skipped, so the size of the result still
            // equals the number of native calls.
            out.push_back(decoded ? *decoded : Value());
        }
        return out;
    }
    // Gives the raw text, for checks that decoding could blur, such as whether a long integer was
    // written digit for digit.
    std::vector<std::string> nativeJson(std::string_view name) const {
        std::vector<std::string> out;
        for (const engine::NativeCall& c : bridge_->calls())
            if (c.funcName == name) out.push_back(c.json);
        return out;
    }
    // The WebSocket messages of that action the server received.
    std::vector<Value> sent(std::string_view action) const {
        // The server's list grows for the whole test, so callers that run several cases compare
        // the size before and after.
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == action) out.push_back(m);
        return out;
    }
    MessageBox* confirmBox() const {
        // Returns the first message box on the layer, or null when none is open; callers use null
        // as proof that nothing was offered.
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) return b;
        return nullptr;
    }
    // The standard error panels on the top layer.
    size_t errorPanels() const {
        size_t n = 0;
        // Both kinds of error view count. Each comparison yields 0 or 1, so other views on the
        // layer add nothing.
        for (const Ref<engine::Node>& child : ui_->topLayer().getChildren())
            if (auto* v = dynamic_cast<ViewBase*>(child.get()))
                n += v->getViewName() == GameUI::kMessageBoxView ||
                     v->getViewName() == GameUI::kErrorBoxView;
        return n;
    }
    void confirm() {
        // A failed ASSERT leaves only this helper, not the test that called it. The test is marked
        // as failed but goes on.
        ASSERT_TRUE(confirmBox());
        engine::touch::tap(engine::touch::centreOf(*confirmBox()->btnConfirm()));
    }
    // Waits until the link and the native side are quiet.
    void settleAll() {
        // Two rounds are needed because handling a reply can start new work, for example a native
        // call whose answer leads to another message. The short advance lets that work run before
        // the second wait.
        ASSERT_TRUE(settle());
        advance(0.1);
        ASSERT_TRUE(settle());
        advance(0.1);
    }
    // Gives the row held by the config store, so a set on the result changes what the purchase
    // code reads.
    static Value row(int64_t id) { return tsv::store().get("common").get("recharge").get(id); }

    engine::FakeNativeBridge* bridge_ = nullptr;
};

TEST_F(RechargeFlow, TheOrderTakesTheRowsFieldsOverTheExtrasAndTheBuildsColumn) {
    struct Case {
        const char* name;
        app::Platform platform;
        const char* platformStr;
        Value itemId;        // the sub-channel's "recharge_item_id"
        Value method;        // "recharge_method"
        const char* column;  // set on row 6 for the case, nil: as shipped
        Value rechargeItem;
        Value rechargeMethod;
    };
    // The method falls back to the channel name, "pelun", when no recharge method is set. On iOS a
    // sub-channel id selects its own column: 7 reads rechargeItemIos_7. Id "9" has no such column,
    // so the identifier is nil.
    const Case cases[] = {
        {"android", app::Platform::Android, "android", Value(), Value(), nullptr,
         Value("product_4.99_tamor"), Value("pelun")},
        {"a recharge method", app::Platform::Android, "android", Value(), Value("paypal"), nullptr,
         Value("product_4.99_tamor"), Value("paypal")},
        {"sub-channel 7 on iOS", app::Platform::IPhone, "ios", Value(7), Value(),
         "rechargeItemIos_7", Value("sub_seven"), Value("pelun")},
        {"sub-channel without its column", app::Platform::IPhone, "ios", Value("9"), Value(),
         nullptr, Value(), Value("pelun")},
    };
    // Every field here competes with something except mallGoodsId. Type and method win over the
    // arguments and defaults, while price, item and name lose to the row: 0.01 gives way to 4.99.
    const Value extra = makeMap({{"productType", 9},
                                 {"rechargeMethod", "mine"},
                                 {"price", 0.01},
                                 {"rechargeItem", "free"},
                                 {"goodsName", "a bargain"},
                                 {"mallGoodsId", 3}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::PLATFORM = c.platform;
        app::PLATFORM_STR = c.platformStr;
        app::CHANNEL_RECHARGE_ITEM_ID = c.itemId;
        app::RECHARGE_METHOD = c.method;
        // The column stays on the row for the remaining case, which reads another column and so
        // doesn't see it.
        if (c.column) row(6).set(c.column, "sub_seven");
        const Value order = uieasy::rechargeOrder(Value(1), Value(6), extra);
        // The extras come after the type and the method, before the row's fields.
        EXPECT_EQ(order.get("productType"), Value(9));
        EXPECT_EQ(order.get("rechargeMethod"), Value("mine"));
        EXPECT_EQ(order.get("mallGoodsId"), Value(3));
        EXPECT_EQ(order.get("price"), Value(4.99));
        EXPECT_EQ(order.get("goodsName"), Value("300 Recharged Gold"));
        // The row decides even when it has nothing: in the last case the caller's "free" is
        // replaced by nil, not kept.
        EXPECT_EQ(order.get("rechargeItem"), c.rechargeItem);
        // A second order without extras, because "mine" hides the method that the build itself
        // would choose.
        const Value plain = uieasy::rechargeOrder(Value(1), Value(6), Value());
        EXPECT_EQ(plain.get("rechargeMethod"), c.rechargeMethod);
    }
    // A row without price or name, and no row at all.
    row(6).set("price", Value());
    row(6).set("goodsName", Value());
    // An empty row and an absent one give the same defaults: price -1 and an empty name, rather
    // than nil.
    for (const Value& id : {Value(6), Value(999)}) {
        SCOPED_TRACE(id.describe());
        const Value order = uieasy::rechargeOrder(Value(1), id, Value());
        EXPECT_EQ(order.get("price"), Value(-1));
        EXPECT_EQ(order.get("goodsName"), Value(""));
    }
}

TEST_F(RechargeFlow, ADeviceProductWithoutIdentifierTipsAndADesktopOneIsBoughtLocally) {
    startServer(makeMap({{"recharge/recharge", makeMap({{"data", makeMap({{"ok", 1}})}})}}));
    // Takes away the Android product identifier. A device can't pay without it, so the purchase
    // must end in a toast before any box opens.
    row(6).set("rechargeItemAndroid", Value());
    std::vector<Value> paid;
    auto buy = [&] {
        uieasy::recharge(Value(1), Value(6), Value(), kConfirm,
                         [&](const Value& reply) { paid.push_back(reply); });
        // The box opens with a later frame, so it can be looked for only after time has moved on.
        advance(0.1);
    };
    buy();
    EXPECT_THAT(
        toasts(),
        ElementsAre("This product is not in the store (product 6, column rechargeItemAndroid)."));
    EXPECT_FALSE(confirmBox());

    clearScreens();
    uieasy::recharge(Value(1), Value(), Value(), kConfirm, {});
    advance(0.1);
    EXPECT_FALSE(confirmBox()) << "a nil product starts nothing";
    EXPECT_THAT(toasts(), IsEmpty());

    // The same row without an identifier is good enough here, because the desktop path never
    // reaches the store.
    app::PLATFORM = app::Platform::Windows;
    buy();
    ASSERT_TRUE(confirmBox());
    EXPECT_EQ(confirmBox()->contentText(), kConfirm);
    confirm();
    settleAll();
    const std::vector<Value> orders = sent("recharge/recharge");
    ASSERT_EQ(orders.size(), 1u);
    // The order goes out with an empty identifier, and the completion still runs once with the
    // server's reply.
    EXPECT_FALSE(orders[0].get("productParam").get("rechargeItem").truthy());
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].get("data").get("ok"), Value(1));
    EXPECT_THAT(nativeCalls("pay"), IsEmpty());
}

TEST_F(RechargeFlow, VoskOnIosFollowsItsPayWay) {
    struct Case {
        const char* name;
        Value way;
        const char* opens;  // "confirm", "panel" or "nothing"
        Value voskPayWay;
    };
    // Ways 1 and 2 open the confirm box and travel in the order as voskPayWay. Way 3 opens the
    // choice panel instead. An unknown or unset way starts nothing at all.
    const Case cases[] = {
        {"way 1", Value(1), "confirm", Value(1)}, {"way 2", Value(2), "confirm", Value(2)},
        {"way 3", Value(3), "panel", Value()},    {"way 4", Value(4), "nothing", Value()},
        {"unset", Value(), "nothing", Value()},
    };
    startServer(makeMap({{"recharge/recharge", makeMap({{"data", makeMap({{"orderId", 41}})}})}}));
    app::CHANNEL = "vosk";
    app::PLATFORM = app::Platform::IPhone;
    app::PLATFORM_STR = "ios";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The channel options are loaded anew for each case, since the pay way is read from them
        // and not from an app global.
        chan::load(makeMap({{"vosk", makeMap({{"options", makeMap({{"vosk_pay_way", c.way}})}})}}));
        // Orders from earlier cases are still in the server's list, so only the growth by one
        // belongs to this case.
        const size_t before = sent("recharge/recharge").size();
        uieasy::recharge(Value(1), Value(6), Value(), kConfirm, {});
        advance(0.1);
        std::string opened = "nothing";
        // The box is checked after the panel, so if both were open the result would read
        // "confirm".
        if (ui_->getStackViewByName("common.recharge_choose_panel_ulv")) opened = "panel";
        if (confirmBox()) opened = "confirm";
        EXPECT_EQ(opened, c.opens);
        if (confirmBox()) {
            confirm();
            settleAll();
            const std::vector<Value> orders = sent("recharge/recharge");
            ASSERT_EQ(orders.size(), before + 1);
            EXPECT_EQ(orders.back().get("productParam").get("voskPayWay"), c.voskPayWay);
        }
        clearScreens();
    }
}

TEST_F(RechargeFlow, TheStorePathPaysWithTheServersOrderAndNeverRunsTheCompletion) {
    // The replies are used in turn, and the last one serves again for the third purchase. The
    // first has data but no order id. The id in the second is 2^53 + 1, which a double can't hold:
    // it would turn into 9007199254740992.
    startServer(
        makeMap({{"recharge/recharge",
                  makeList({makeMap({{"data", makeMap({{"none", 1}})}}),
                            makeMap({{"data", makeMap({{"orderId", int64_t{9007199254740993}},
                                                       {"sdkRechargeParam",
                                                        makeMap({{"nonce", "n1"},
                                                                 {"k", makeList({1})}})}})}})})}}));
    std::vector<Value> paid;
    auto buy = [&] {
        uieasy::recharge(Value(1), Value(6), makeMap({{"innerId", 2}}), kConfirm,
                         [&](const Value& reply) { paid.push_back(reply); });
        advance(0.1);
        confirm();
        settleAll();
    };
    buy();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("recharge_failed")));
    // Without an order id the native side must not be asked to pay; the player sees only the
    // failure toast.
    EXPECT_THAT(nativeCalls("pay"), IsEmpty());

    clearScreens();
    buy();
    const std::vector<Value> pays = nativeCalls("pay");
    ASSERT_EQ(pays.size(), 1u);
    const Value pay = pays[0];
    EXPECT_EQ(pay.get("productId"), Value(6));
    EXPECT_EQ(pay.get("innerId"), Value(2));
    EXPECT_EQ(pay.get("rechargeItem"), Value("product_4.99_tamor"));
    // The order id is sent twice, at the top level and inside extinfo, and both must match.
    EXPECT_EQ(pay.get("extinfo").get("orderId"), pay.get("orderId"));
    EXPECT_EQ(pay.get("sdkRechargeParam").get("nonce"), Value("n1"));
    // Checked in the raw text because a decoded value that had lost its last digit might compare
    // equal to an equally damaged one.
    EXPECT_THAT(nativeJson("pay")[0], HasSubstr(R"("orderId":9007199254740993)"));
    EXPECT_THAT(toasts(), IsEmpty());
    // A successful payment still leaves the completion unused on this path. Code that must react
    // to a store purchase can't rely on that callback.
    EXPECT_THAT(paid, IsEmpty());

    // The store refuses: "buy_failure".
    bridge_->script("pay", R"({"state":"cancel"})");
    buy();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("buy_failure")));
    EXPECT_THAT(paid, IsEmpty());
}

TEST_F(RechargeFlow, TheLocalPathCompletesWithTheReplyAndARefusalShowsThePanelAlone) {
    app::PLATFORM = app::Platform::Windows;
    // The first reply is a refusal with code 7, the second a success, so one test covers both ends
    // of the local path.
    startServer(makeMap(
        {{"recharge/recharge", makeList({makeMap({{"code", 7}, {"message", "no"}}),
                                         makeMap({{"data", makeMap({{"reward", 1}})}})})}}));
    std::vector<Value> paid;
    auto buy = [&] {
        uieasy::recharge(Value(1), Value(6), Value(), kConfirm,
                         [&](const Value& reply) { paid.push_back(reply); });
        advance(0.1);
        confirm();
        settleAll();
    };
    buy();
    EXPECT_EQ(errorPanels(), 1u);
    EXPECT_THAT(paid, IsEmpty());
    // Removes the panel of the refusal before the second purchase starts on a free screen.
    ui_->topLayer().removeAllChildren();
    buy();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].get("data").get("reward"), Value(1));
}

// A report as the native side sends it through its entry point.
void report(const Value& purchase) {
    // Works on a deep copy because funcName is added below, and the caller's table belongs to a
    // list of cases. A value that is no table becomes an empty report.
    Value call = purchase.isTable() ? purchase.deepCopy() : makeTable();
    call.set("funcName", "postPurchaseInfoToServer");
    ASSERT_TRUE(engine::callNativeEntryPoint("sdk_call_uieasy_func", jsonEncode(call)));
}

std::string verifyText(const char* method) {
    // Returned as JSON text, not as a table: the report carries verifyParam as a string inside its
    // own JSON, and the receiver has to decode it a second time.
    return jsonEncode(makeMap({{"rechargeMethod", method},
                               {"googleParam", "PURCHASE-DATA-1"},
                               {"googleSign", "SIGNATURE-1"}}));
}

TEST_F(RechargeFlow, AStoreReportIsVerifiedThenConsumedAsItsAnswerSays) {
    // Each answer is tied to an order id by "when", so the result depends on the order and not on
    // the sequence of the cases.
    startServer(
        makeMap({{"recharge/verifyReceipt",
                  makeList({makeMap({{"when", makeMap({{"orderId", 1}})}, {"code", 0}}),
                            makeMap({{"when", makeMap({{"orderId", 410}})}, {"code", 410}}),
                            makeMap({{"when", makeMap({{"orderId", 7}})}, {"code", 7}})})}}));
    struct Case {
        const char* name;
        Value purchase;
        size_t sent;
        size_t consumed;
        size_t panels;
        std::vector<std::string> toasts;
    };
    // The first three reports never reach the server: one lacks an order id and gives a toast, one
    // has another method, and one has text that doesn't decode. Of the rest, code 410 consumes the
    // product just as success does and shows no panel. Code 7 shows the panel and leaves the
    // product unconsumed.
    const Case cases[] = {
        {"no order id",
         makeMap({{"verifyParam", verifyText("google")}}),
         0,
         0,
         0,
         {langtool::getStr("recharge_failed")}},
        {"another method",
         makeMap({{"orderId", 1}, {"verifyParam", verifyText("apple")}}),
         0,
         0,
         0,
         {}},
        {"no record", makeMap({{"orderId", 1}, {"verifyParam", "[1,2"}}), 0, 0, 0, {}},
        {"accepted", makeMap({{"orderId", 1}, {"verifyParam", verifyText("google")}}), 1, 1, 0, {}},
        {"refused 410",
         makeMap({{"orderId", 410}, {"verifyParam", verifyText("google")}}),
         1,
         1,
         0,
         {}},
        {"refused 7",
         makeMap({{"orderId", 7}, {"verifyParam", verifyText("google")}}),
         1,
         0,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists keep growing over the cases, so each case is judged by the difference.
        const size_t sentBefore = sent("recharge/verifyReceipt").size();
        const size_t consumedBefore = nativeCalls("consumeProduct").size();
        report(c.purchase);
        settleAll();
        const std::vector<Value> verifies = sent("recharge/verifyReceipt");
        ASSERT_EQ(verifies.size() - sentBefore, c.sent);
        if (c.sent) {
            EXPECT_EQ(verifies.back().get("verifyParam").get("googleSign"), Value("SIGNATURE-1"));
        }
        const std::vector<Value> consumed = nativeCalls("consumeProduct");
        ASSERT_EQ(consumed.size() - consumedBefore, c.consumed);
        if (c.consumed) {
            // The purchase data goes back to the native side unchanged, as the only field of the
            // call.
            EXPECT_EQ(jsonEncode(consumed.back()), R"({"googleOriginData":"PURCHASE-DATA-1"})");
        }
        EXPECT_EQ(errorPanels(), c.panels);
        EXPECT_EQ(toasts(), c.toasts);
        ui_->topLayer().removeAllChildren();
        clearScreens();
    }
}

// Pending orders as checkOrder answers them.
Value pending(Value count, int entries, int64_t firstId = 101) {
    // count and entries are separate, so a test can announce a number that doesn't match the
    // entries present.
    Value orders = makeMap({{"way", "google"}});
    if (!count.isNil()) orders.set("count", count);
    for (int i = 1; i <= entries; ++i) {
        const std::string n = std::to_string(i);
        // Fields are numbered from 1 and ids rise from firstId: two entries give orderId1 = 101
        // and orderId2 = 102.
        orders.set("orderId" + n, firstId + i - 1);
        orders.set("sign" + n, "SIGN-" + n);
        orders.set("original" + n, "ORIGINAL-" + n);
    }
    return orders;
}

// The consumption of each replayed entry: sign and pass.
std::vector<std::string> consumptions(const std::vector<Value>& calls) {
    std::vector<std::string> out;
    // Reduces each call to one short line. A call that lacks consume = 1 gets a suffix, so it
    // can't pass for the consumption of a replayed entry.
    for (const Value& c : calls)
        out.push_back(c.getString("sign") + " pass " + std::to_string(c.getInt("pass")) +
                      (c.getInt("consume") == 1 ? "" : " (not a replay)"));
    return out;
}

TEST_F(RechargeFlow, AReplayVerifiesEachEntryAfterTheLastOnesReply) {
    // Only order 101 is answered late, by 0.5 seconds, which leaves time to look at the chain
    // while it waits. Other orders are accepted at once.
    startServer(makeMap(
        {{"recharge/verifyReceipt",
          makeList({makeMap({{"when", makeMap({{"orderId", 101}})}, {"code", 0}, {"delay", 0.5}}),
                    makeMap({{"code", 0}})})}}));
    // The count arrives as text here and is accepted like a number.
    uieasy::checkHistoryOrder(pending(Value("2"), 2));
    advance(0.3);
    EXPECT_EQ(sent("recharge/verifyReceipt").size(), 1u) << "entry 2 waits for reply 1";
    // Another answer while the chain runs sends nothing.
    uieasy::checkHistoryOrder(pending(Value(1), 1));
    settleAll();
    // Moves past the 0.5 second delay, so that reply 1 arrives and entry 2 is sent; the next wait
    // then lets entry 2 finish.
    advance(0.6);
    settleAll();
    const std::vector<Value> verifies = sent("recharge/verifyReceipt");
    ASSERT_EQ(verifies.size(), 2u);
    EXPECT_EQ(verifies[0].get("orderId"), Value(101));
    EXPECT_EQ(verifies[1].get("orderId"), Value(102));
    EXPECT_EQ(
        jsonEncode(verifies[1].get("verifyParam")),
        R"({"extChannel":"pelun","rechargeMethod":"google","googleSign":"SIGN-2","googleParam":"ORIGINAL-2"})");
    EXPECT_THAT(consumptions(nativeCalls("consumeProduct")),
                ElementsAre("SIGN-1 pass 1", "SIGN-2 pass 1"));
    EXPECT_EQ(nativeCalls("consumeProduct")[0].getString("original"), "ORIGINAL-1");

    // The chain is over: a new answer replays.
    uieasy::checkHistoryOrder(pending(Value(1), 1));
    settleAll();
    EXPECT_EQ(sent("recharge/verifyReceipt").size(), 3u);
}

TEST_F(RechargeFlow, AnswersWithoutEntriesOrWithAFieldMissingReplayNothing) {
    startServer(makeMap({{"recharge/verifyReceipt", makeMap({{"code", 0}})}}));
    // Entry 2 of this answer is complete, but the gap in entry 1 is enough to stop the whole
    // replay.
    Value noSign = pending(Value(2), 2);
    noSign.set("sign1", Value());
    Value wrongKind = pending(Value(1), 1);
    wrongKind.set("original1", makeMap({{"a", 1}}));
    // Counts that are zero, absent, negative, fractional, not numeric or far too large are all
    // refused, even though two valid entries lie beside them. The last answer is not a table at
    // all.
    const Value answers[] = {Value(),
                             pending(Value(0), 2),
                             pending(Value(), 2),
                             pending(Value("two"), 2),
                             pending(Value(-1), 2),
                             pending(Value(1.5), 2),
                             pending(Value("1e300"), 2),
                             noSign,
                             wrongKind,
                             Value("count")};
    for (const Value& a : answers) {
        SCOPED_TRACE(jsonEncode(a));
        uieasy::checkHistoryOrder(a);
        settleAll();
        EXPECT_THAT(sent("recharge/verifyReceipt"), IsEmpty());
    }
    // None of them left a chain running.
    uieasy::checkHistoryOrder(pending(Value(1), 1));
    settleAll();
    EXPECT_EQ(sent("recharge/verifyReceipt").size(), 1u);
}

TEST_F(RechargeFlow, ARefusedEntryIsConsumedWithPassZeroAndTheChainGoesOn) {
    struct Case {
        int64_t code;
        size_t panels;
    };
    // Codes 25 and 28 pass without a panel, while 7 shows one. All three consume the entry with
    // pass 0 and let the next one go ahead.
    const Case cases[] = {{25, 0}, {28, 0}, {7, 1}};
    Value replies = makeTable();
    // The code times 100 serves as the refused order's id: code 25 refuses order 2500, and its
    // second entry, 2501, falls to the general success added last.
    for (const Case& c : cases)
        replies.asTable().append(
            makeMap({{"when", makeMap({{"orderId", c.code * 100}})}, {"code", c.code}}));
    replies.asTable().append(makeMap({{"code", 0}}));
    startServer(makeMap({{"recharge/verifyReceipt", replies}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = nativeCalls("consumeProduct").size();
        uieasy::checkHistoryOrder(pending(Value(2), 2, c.code * 100));
        settleAll();
        settleAll();
        std::vector<Value> calls = nativeCalls("consumeProduct");
        // Drops the calls of earlier cases, so that just this chain's two consumptions are
        // compared.
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_THAT(consumptions(calls), ElementsAre("SIGN-1 pass 0", "SIGN-2 pass 1"));
        EXPECT_EQ(errorPanels(), c.panels);
        ui_->topLayer().removeAllChildren();
    }
}

TEST_F(RechargeFlow, ASilentServerFreesTheReplayAfterTwiceTheReplyTimeOut) {
    // A link that never answers.
    uieasy::ScreenHost host = uieasy::screenHost();
    int sends = 0;
    // Counts the request and drops both callbacks, so neither a reply nor an error ever ends the
    // chain.
    host.doServerLogicWithErrorHandle = [&](std::string_view, std::vector<Value>,
                                            std::function<void(const Value&)>,
                                            uieasy::ScreenHost::RequestError) { ++sends; };
    // With a time-out of 5 seconds, the replay is held for 10.
    host.replyTimeOut = [] { return 5.0; };
    uieasy::setScreenHost(host);
    uieasy::checkHistoryOrder(pending(Value(1), 1));
    EXPECT_EQ(sends, 1);
    // At 9.8 seconds the chain still blocks a new answer. The next step brings the total to 10.2,
    // past the limit, and the answer is sent.
    advance(9.8);
    uieasy::checkHistoryOrder(pending(Value(1), 1));
    EXPECT_EQ(sends, 1) << "within twice the time-out";
    advance(0.4);
    uieasy::checkHistoryOrder(pending(Value(1), 1));
    EXPECT_EQ(sends, 2);
}

TEST_F(RechargeFlow, NoReceiptOrPurchaseDataReachesTheLogAndLongOrderIdsStayWhole) {
    // The debug level is raised so that the check covers the more talkative log output too;
    // TearDown sets it back to 0.
    setDebugLevel(2);
    startServer(makeMap(
        {{"recharge/recharge",
          makeMap({{"data", makeMap({{"orderId", int64_t{9007199254740993}},
                                     {"sdkRechargeParam", makeMap({{"secret", "SDK-PARAM"}})}})}})},
         {"recharge/verifyReceipt", makeMap({{"code", 0}})}}));
    // Capturing starts before the first purchase, so the order, the payment, the report and the
    // replay all fall under the check.
    test::LogCapture log;
    uieasy::recharge(Value(1), Value(6), Value(), kConfirm, {});
    advance(0.1);
    confirm();
    settleAll();
    report(
        makeMap({{"orderId", int64_t{9007199254740993}}, {"verifyParam", verifyText("google")}}));
    settleAll();
    Value orders = pending(Value(1), 1);
    // This time the long id comes as text, the other form in which an order id may arrive.
    orders.set("orderId1", "9007199254740993");
    uieasy::checkHistoryOrder(orders);
    settleAll();

    const std::vector<Value> verifies = sent("recharge/verifyReceipt");
    // One verification comes from the store report and one from the replay; the purchase itself
    // sends none.
    ASSERT_EQ(verifies.size(), 2u);
    EXPECT_EQ(verifies[0].get("orderId"), Value(int64_t{int64_t{9007199254740993}}));
    EXPECT_THAT(nativeJson("pay").at(0), HasSubstr(R"("orderId":9007199254740993)"));
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines()) {
        // The last entry is a piece of JSON, not a value: it catches a receipt written out as text
        // whatever its content.
        for (const char* secret : {"SIGNATURE-1", "PURCHASE-DATA-1", "SIGN-1", "ORIGINAL-1",
                                   "SDK-PARAM", "googleParam\":\""}) {
            EXPECT_THAT(line, Not(HasSubstr(secret)));
        }
    }
    EXPECT_TRUE(log.contains("consume goods success"));
}

}  // namespace
