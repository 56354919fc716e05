/*
 * Drives an order from its start to the payment, with the native side, the server's replies and
 * the passing of time in the test's hands. The fixture selects an Android channel and installs a
 * bridge that holds each question about payment methods until the test releases its answer, so
 * late and foreign answers can be staged. One test taps through the points panel and its
 * confirmation to the server request, and two drive the currency panel and its cache. The rest are
 * tables: which way a channel sends the order, and how an amount is converted.
 */
#include "views/common/recharge_choose_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "def/channel_def.h"
#include "engine/native_bridge.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "uieasy/recharge_easy.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The native side of a channel with a payment panel: "getPayMethodList" is answered, when the
// test releases it, with one method named after the currency asked; "openPayMethod" is recorded.
class PayMethodBridge final : public engine::NativeBridge {
public:
    // A question together with the callback that answers it; keeping the callback is what lets a
    // test decide when, and in which order, the answers arrive.
    struct Asked {
        Value extra;
        engine::NativeAnswer answer;
    };
    std::string_view platformName() const override { return "android"; }
    void call(std::string_view funcName, std::string_view json,
              engine::NativeAnswer answer) override {
        // Text that does not decode counts as an empty table, so its event name matches neither
        // branch and the call leaves no trace.
        auto decoded = jsonDecode(json);
        const Value sent = decoded ? *decoded : makeTable();
        if (funcName != "eventTracking") return;
        const std::string event = sent.getString("eventName");
        if (event == "getPayMethodList") asked.push_back({sent, std::move(answer)});
        if (event == "openPayMethod") opened.push_back(sent);
    }
    // Answers the oldest question.
    void answerNext(const char* eventName = "getPayMethodList") {
        ASSERT_FALSE(asked.empty());
        // The question leaves the list before its callback runs, so a callback that asks again can
        // append to the list without disturbing the entry being answered.
        Asked a = std::move(asked.front());
        asked.erase(asked.begin());
        const int64_t currency = a.extra.getInt("pay_currency_idx");
        a.answer(jsonEncode(
            makeMap({{"eventName", eventName},
                     {"meathod_list",
                      makeList({makeMap({{"name", "card" + std::to_string(currency)},
                                         {"currency", currency == 1 ? "CNY" : "TWD"}})})}})));
    }
    // Holds the questions still waiting. An empty list after a choice of currency therefore shows
    // that no new question was sent.
    std::vector<Asked> asked;
    std::vector<Value> opened;
};

class PayPanels : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        app::PLATFORM = app::Platform::Android;
        app::IS_3_CHANNEL = true;
        // The raw pointer is taken before ownership moves to the engine; the tests use it to read
        // and answer questions, and must not delete it.
        auto bridge = std::make_unique<PayMethodBridge>();
        bridge_ = bridge.get();
        engine::setNativeBridge(std::move(bridge));
        ui_->switchUI("test.plain");
        // The points price of product 6.
        tsv::store().get("common").get("recharge").get(6).set("point", 120);
    }
    // Finds the first message box in the message layer, which is separate from the view stack.
    // Without one it returns null, so tests assert on it before reading its text or buttons.
    MessageBox* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) return b;
        return nullptr;
    }
    static void tapNode(engine::Node& node) { engine::touch::tap(engine::touch::centreOf(node)); }
    // Looks the path up in whichever view is on top of the stack at the time of the call, so the
    // panel under test has to be open already.
    engine::Node* top(std::string_view path) const {
        return ui_->getStackTopView()->getResourceNode()->getChildByPath(path);
    }
    PayMethodBridge* bridge_ = nullptr;
};

TEST_F(PayPanels, OnUlvTheFlowOffersPointsThatMustCoverThePriceAndCompletesAfterClosing) {
    app::CHANNEL = "ulv";
    startServer(
        makeMap({{"recharge/recharge", makeMap({{"code", 0}, {"data", makeMap({{"ok", 1}})}})}}));
    std::vector<std::string> calls;
    // The completion notes whether the panel is still on the stack at the moment it runs, which is
    // how the order of closing and completing becomes visible.
    auto buy = [&] {
        uieasy::recharge(
            Value(6), Value(6), makeMap({{"timeLimitGiftSignId", "7_1"}}),
            langtool::getStr("chongzhi_tip_check_buy"), [&](const Value&) {
                calls.push_back(ui_->getStackViewByName("common.recharge_choose_panel_ulv")
                                    ? "completion, panel open"
                                    : "completion, panel closed");
            });
        advance(0.4);
    };
    // One point short of the price of 120.
    setPlayer({{"point", 119}});
    buy();
    ASSERT_TRUE(ui_->getStackViewByName("common.recharge_choose_panel_ulv"));
    EXPECT_EQ(dynamic_cast<engine::Text*>(top("panel_box.lab_xuqiu"))->getString(),
              "Points needed: 120");
    EXPECT_EQ(dynamic_cast<engine::Text*>(top("panel_box.lab_yongyou"))->getString(),
              "Points owned: 119");
    tapNode(*top("panel_box.btn2"));
    // The shortage is reported before the confirmation: a toast appears, no box opens and no
    // request reaches the server.
    EXPECT_THAT(toasts(), ElementsAre("Not enough points."));
    EXPECT_FALSE(box());
    EXPECT_THAT(received(), IsEmpty());

    // Closing never runs the completion.
    advance(1.5);
    tapNode(*top("panel_box.btn_end"));
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->contentText(), "Leave without buying?");
    tapNode(*box()->btnConfirm());
    advance(0.2);
    EXPECT_FALSE(ui_->getStackViewByName("common.recharge_choose_panel_ulv"));
    EXPECT_THAT(calls, IsEmpty());

    // Exactly the price: 120 owned against 120 needed is enough, so the purchase goes on to the
    // confirmation.
    setPlayer({{"point", 120}});
    buy();
    advance(1.3);
    tapNode(*top("panel_box.btn2"));
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->contentText(), "Pay with points?");
    tapNode(*box()->btnConfirm());
    // The server's reply has to arrive before the completion can be expected.
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(received(), ElementsAre("recharge/recharge"));
    // A single entry: the abandoned first purchase added none, and the second completed after its
    // panel had left the stack.
    EXPECT_THAT(calls, ElementsAre("completion, panel closed"));
}

TEST_F(PayPanels, TheCurrencyPanelAsksEachCurrencyOnceAndConvertsTheSecond) {
    app::CHANNEL = "pelun";
    Value order = uieasy::rechargeOrder(Value(6), Value(6), makeMap({{"amount", 6.5}}));
    ui_->stackUI("common.recharge_choose_panel", {order});
    advance(0.4);
    auto* panel = dynamic_cast<RechargeChooseMethodPanel*>(ui_->getStackTopView());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->methodArea()->isVisible());

    // Both currencies are chosen before an answer is released, which leaves two questions waiting,
    // the first currency's in front.
    panel->showMethods(1);
    panel->showMethods(2);
    ASSERT_EQ(bridge_->asked.size(), 2u);
    EXPECT_EQ(bridge_->asked[0].extra.get("orderInfo").get("amount"), Value(6.5));
    // The second currency is asked with the converted amount: at a ratio of 5, 6.5 becomes 32.5
    // and is cut to 32.
    EXPECT_EQ(bridge_->asked[1].extra.get("orderInfo").get("amount"), Value(32));
    // The first currency's answer comes late: cached, not shown while the second is chosen.
    bridge_->answerNext();
    EXPECT_TRUE(panel->methodList()->getItems().empty());
    bridge_->answerNext();
    ASSERT_EQ(panel->methodList()->getItems().size(), 1u);
    auto* row = dynamic_cast<engine::Button*>(panel->methodList()->getItems()[0]);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getTitleText(), "  card2  TWD");
    panel->showMethods(1);
    EXPECT_TRUE(bridge_->asked.empty());  // from the cache
    ASSERT_EQ(panel->methodList()->getItems().size(), 1u);
    // The tapped row pays in the currency now chosen: the amount is 6.5 again, not 32, and the
    // method is the cached one from the first answer.
    tapNode(*panel->methodList()->getItems()[0]);
    ASSERT_EQ(bridge_->opened.size(), 1u);
    EXPECT_EQ(bridge_->opened[0].get("orderInfo").get("amount"), Value(6.5));
    EXPECT_EQ(bridge_->opened[0].get("payMethodInfo").getString("name"), "card1");
}

TEST_F(PayPanels, AnAnswerOfAnotherEventOrAnOrderWithoutAnAmountShowsNoChoice) {
    app::CHANNEL = "pelun";
    ui_->stackUI("common.recharge_choose_panel",
                 {uieasy::rechargeOrder(Value(6), Value(6), Value())});
    advance(0.4);
    auto* panel = dynamic_cast<RechargeChooseMethodPanel*>(ui_->getStackTopView());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(top("panel_box.node_currency2")->isVisible());
    // Hiding the second currency's node is not the only guard: choosing it directly still sends no
    // question when the order has no amount.
    panel->showMethods(2);
    EXPECT_TRUE(bridge_->asked.empty());
    panel->showMethods(1);
    // The reply carries a usable method list, but under another event name, so the list must stay
    // empty.
    bridge_->answerNext("somethingElse");
    EXPECT_TRUE(panel->methodList()->getItems().empty());
}

// The channel's way from the order to the payment: the points panel, the confirmation or
// nothing.
TEST_F(PayPanels, EachChannelTakesTheOrderItsOwnWay) {
    struct Case {
        const char* name;
        const char* channel;
        app::Platform platform;
        bool review;
        Value voskWay;
        Value productId;
        const char* opens;  // "panel", "confirm", "toast" or "nothing"
    };
    // The vosk pay way counts on the iPhone: 0 opens nothing there, while the same 0 on Android
    // leads to the confirmation. Review replaces the ulv panel by the confirmation.
    const Case cases[] = {
        {"ulv", "ulv", app::Platform::Android, false, Value(), Value(6), "panel"},
        {"ulv in review", "ulv", app::Platform::Android, true, Value(), Value(6), "confirm"},
        {"vosk way 1", "vosk", app::Platform::IPhone, false, Value(1), Value(6), "confirm"},
        {"vosk way 3", "vosk", app::Platform::IPhone, false, Value(3), Value(6), "panel"},
        {"vosk way 0", "vosk", app::Platform::IPhone, false, Value(0), Value(6), "nothing"},
        {"vosk on Android", "vosk", app::Platform::Android, false, Value(0), Value(6), "confirm"},
        {"another channel", "pelun", app::Platform::Android, false, Value(), Value(6), "confirm"},
        {"a product without a row", "pelun", app::Platform::Android, false, Value(), Value(999),
         "toast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chan::load(
            makeMap({{"vosk", makeMap({{"options", makeMap({{"vosk_pay_way", c.voskWay}})}})}}));
        app::CHANNEL = c.channel;
        app::PLATFORM = c.platform;
        app::IS_SHEN_HE = c.review;
        uieasy::recharge(Value(6), c.productId, Value(), langtool::getStr("chongzhi_tip_check_buy"),
                         {});
        advance(0.1);
        // Later checks overwrite earlier ones, so a toast outranks a box and a box outranks the
        // panel.
        std::string opened = "nothing";
        if (ui_->getStackViewByName("common.recharge_choose_panel_ulv")) opened = "panel";
        if (box()) opened = "confirm";
        if (!toasts().empty()) opened = "toast";
        EXPECT_EQ(opened, c.opens);
        // The box sits in the message layer rather than on the view stack, so it is removed
        // separately; left behind, it would make the next case read "confirm".
        if (box()) box()->removeFromParent();
        ui_->closeAllStackUI();
        advance(1);
    }
    // The flag is global and outlives the fixture, so it is left false whatever case comes last.
    app::IS_SHEN_HE = false;
}

// The function is static and needs no panel. A numeric string converts like the number, and the
// first currency returns the amount untouched, fraction included.
TEST(PayAmounts, TheSecondCurrencyIsTheAmountTimesTheRatioRoundedDown) {
    struct Case {
        Value amount;
        int currency;
        Value asked;
    };
    const Case cases[] = {
        {Value(6.5), 2, Value(32)},
        {Value("6.5"), 2, Value(32)},
        {Value(6.5), 1, Value(6.5)},
        {Value(10), 2, Value(50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.describe());
        EXPECT_EQ(RechargeChoosePanel::convertedAmount(c.amount, c.currency), c.asked);
    }
}

}  // namespace
