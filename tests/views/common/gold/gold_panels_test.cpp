// The gold exchange and the not-enough-gold prompt: the steps and their clamp, the button states,
// the bonus of event 148 while it runs, the exchange and its refusal, and the prompt's exchange of
// the missing gold or its recharge offer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/currency_easy.h"
#include "views/city/city_fixture.h"
#include "views/common/gold/get_gold_panel.h"
#include "views/common/gold/no_gold_tip_panel.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The scripted replies and the filter in exchanges() both use this name, so a mismatch would make
// a test see no requests at all.
constexpr const char* kExchange = "buySomeThing/exchangeGold";

// Each test sets the player's gold, opens a panel and reads it back through view_, which label(),
// visible(), enabled() and open() all inspect. A panel opened by other code must be put into view_
// by hand before those helpers are used. The Ref also keeps a closed panel alive, so it can still
// be questioned.
class GoldPanels : public test::CityFixture {
protected:
    // Exchanges of 180 and 2000 succeed with the new amounts; any other is refused.
    void serve() {
        // Each reply is bound to one requested num and merges only the new gold amount; the
        // recharged gold is left as the test set it. The last entry of the list below has no
        // "when", so it answers whatever num the first two do not.
        auto done = [](int num, int gold) {
            return makeMap(
                {{"when", makeMap({{"num", num}})},
                 {"code", 0},
                 {"data", makeMap({{"autoStore", makeMap({{"0", makeMap({{"gold", gold}})}})}})}});
        };
        startServer(makeMap({{kExchange, makeList({done(180, 300), done(2000, 7000),
                                                   makeMap({{"code", 5}, {"message", "no"}})})}}));
    }
    // Event 148 with the multiplier and, unless nil, its end in server time.
    void runEvent(const Value& multiplier, const Value& endTime) {
        // The event record is positional: the end time is at index 7 and the multiplier lies two
        // lists deep at index 10. Adding or dropping an element before them shifts both.
        Value raw = makeList(
            {148, 1, 1, "title", 1, 0, 0, endTime, 0, Value(), makeList({makeList({multiplier})})});
        merge(
            makeMap({{"autoStore", makeMap({{"4", makeMap({{"8", makeMap({{"148", raw}})}})}})}}));
    }
    void endEvent() {
        // The empty table is sent under the id itself, since a merge that left 148 out would say
        // nothing about the event.
        merge(makeMap(
            {{"autoStore", makeMap({{"4", makeMap({{"8", makeMap({{"148", makeTable()}})}})}})}}));
    }
    void root() {
        // Dialogs are stacked over a root view. The check keeps the present root when one test
        // opens several panels.
        if (!ui_->getUIRoot()) ui_->switchUI("test.plain");
    }
    // Opens a view, remembers it in view_ and steps half a second so that it has settled. A view
    // of another class makes the reference cast throw, which fails the test there. The next call
    // replaces view_, so do not rely on an earlier reference after that unless something else
    // holds the view.
    template <class T>
    T& stack(std::string_view name, std::vector<Value> args = {}) {
        root();
        Ref<ViewBase> v = ui_->stackUI(name, std::move(args));
        view_ = v;
        advance(0.5);
        return dynamic_cast<T&>(*v);
    }
    std::string label(std::string_view name) const {
        // A missing node or one that is no text gives "?", so a wrong name shows up as a failed
        // comparison instead of a crash.
        auto* t = dynamic_cast<engine::Text*>(view_->getResourceNode(name));
        return t ? t->getString() : "?";
    }
    // Unlike label(), this needs a node of that name to exist.
    bool visible(std::string_view name) const { return view_->getResourceNode(name)->isVisible(); }
    // The buttons that take touches, of jian, jia, zuida.
    std::string enabled() const {
        // The names come out in the fixed order of the loop, joined by one space, such as "btn_jia
        // btn_zuida"; expected strings must keep that order. All three nodes must be widgets.
        std::string out;
        for (const char* b : {"btn_jian", "btn_jia", "btn_zuida"})
            if (dynamic_cast<engine::Widget*>(view_->getResourceNode(std::string("panel_box.") + b))
                    ->isTouchEnabled())
                out += std::string(out.empty() ? "" : " ") + b;
        return out;
    }
    // A closed view has left the tree and has no parent; view_ still holds it, so asking is valid.
    bool open() const { return view_->getParent() != nullptr; }
    // Lists the amounts as the server received them, in order and whatever the reply was, so a
    // refused exchange appears here too.
    std::vector<Value> exchanges() const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == kExchange) out.push_back(m.get("num"));
        return out;
    }
    // Null when the message layer holds no message box, which lets a test assert that one is there
    // before tapping it.
    MessageBox* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) return b;
        return nullptr;
    }
    Ref<ViewBase> view_;
};

TEST_F(GoldPanels, StepsStayWithinTheRechargedGoldAndSetTheButtons) {
    // The change to apply, then the count and the touchable buttons expected after it.
    struct Step {
        int64_t delta;
        int64_t count;
        const char* enabled;
    };
    // A step of 0 checks the state a freshly opened panel starts in. Recharged gold that is not a
    // number must act like 0, leaving nothing to choose.
    const struct {
        Value recharged;
        std::vector<Step> steps;
    } cases[] = {
        {Value(0), {{0, 0, ""}, {1000, 0, ""}, {10000, 0, ""}, {-1000, 0, ""}}},
        {Value("abc"), {{1000, 0, ""}}},
        {Value(2500),
         {{0, 0, "btn_jia btn_zuida"},
          {1000, 1000, "btn_jian btn_jia btn_zuida"},
          {1000, 2000, "btn_jian btn_jia btn_zuida"},
          {1000, 2500, "btn_jian"},
          {-1000, 1500, "btn_jian btn_jia btn_zuida"},
          {2500, 2500, "btn_jian"},
          {-10000, 0, "btn_jia btn_zuida"},
          {10000, 2500, "btn_jian"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recharged.describe());
        // The amount has to be in place before the panel opens, as it sets the panel's upper
        // bound.
        setPlayer({{"rechargeGold", c.recharged}});
        auto& panel = stack<GetGoldPanel>("common.gold.get_gold", {Value(10002)});
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.delta);
            // Steps add up and are clamped each time: with 2500 recharged, three steps of 1000
            // give 2500, not 3000, and the following -1000 starts from the clamped value and gives
            // 1500, not 2000.
            panel.step(s.delta);
            EXPECT_EQ(panel.count(), s.count);
            EXPECT_EQ(label("panel_box.lab_shuliang"), std::to_string(s.count));
            // The amount gained equals the count here because no event runs and the rate is 1.
            EXPECT_EQ(label("panel_box.lab_zuanshi"), std::to_string(s.count));
            EXPECT_EQ(visible("panel_box.lab_lingshi2"), s.count > 0);
            if (s.count > 0) {
                EXPECT_EQ(label("panel_box.lab_lingshi2"), "(-" + std::to_string(s.count) + ")");
            }
            // btn_jian needs a count above 0, the other two a count below the maximum; with a
            // maximum of 0 neither holds and no button takes touches.
            EXPECT_EQ(enabled(), s.enabled);
        }
        EXPECT_EQ(label("panel_box.lab_lingshi"), std::to_string(panel.maxCount()));
        panel.onClose();
        advance(0.1);
    }
}

TEST_F(GoldPanels, TheMaxButtonTakesAllAndConfirmExchangesOrTipsAtZero) {
    serve();
    setPlayer({{"rechargeGold", 2000}});
    auto& panel = stack<GetGoldPanel>("common.gold.get_gold");
    // Nothing is chosen yet, so this must only show the toast and send no request.
    panel.confirm();
    EXPECT_THAT(toasts(), ElementsAre("Choose how many diamonds to exchange."));
    EXPECT_THAT(exchanges(), IsEmpty());
    advance(1);
    engine::touch::tap(engine::touch::centreOf(*view_->getResourceNode("panel_box.btn_zuida")));
    advance(0.1);
    EXPECT_EQ(panel.count(), 2000);
    panel.confirm();
    // The reply arrives over later frames; the panel closes on success only once it has been
    // handled.
    ASSERT_TRUE(settle());
    EXPECT_THAT(exchanges(), ElementsAre(Value(2000)));
    EXPECT_FALSE(open());
}

TEST_F(GoldPanels, ARefusedExchangeLeavesThePanelOpen) {
    serve();
    setPlayer({{"rechargeGold", 2500}});
    auto& panel = stack<GetGoldPanel>("common.gold.get_gold");
    // One large step reaches the limit at once. 2500 is neither of the scripted amounts, so the
    // server refuses it.
    panel.step(2500);
    panel.confirm();
    ASSERT_TRUE(settle());
    EXPECT_THAT(exchanges(), ElementsAre(Value(2500)));
    EXPECT_TRUE(open());
}

TEST_F(GoldPanels, TheEventBonusShowsWhileTheEventRuns) {
    setPlayer({{"rechargeGold", 5000}});
    // The bonus is the multiplier less 1, here 0.5. The end lies 1.5 s ahead, and opening the
    // panel uses up 0.5 s of that, so the first checks still see the event running.
    runEvent(Value(1.5), Value(test::kCityServerTime + 1.5));
    auto& panel = stack<GetGoldPanel>("common.gold.get_gold");
    EXPECT_DOUBLE_EQ(panel.bonusFraction(), 0.5);
    EXPECT_TRUE(visible("panel_box.lab_activity_tip"));
    EXPECT_EQ(label("panel_box.lab_activity_tip"),
              "Exchange bonus: 500 extra gold per 1000 exchanged.");
    // With nothing chosen the label is a bare 0, without a "+ 0" behind it.
    EXPECT_EQ(label("panel_box.lab_zuanshi"), "0");
    panel.step(2000);
    // 2000 times 0.5 gives the 1000 extra.
    EXPECT_EQ(label("panel_box.lab_zuanshi"), "2000 + 1000");
    // The end passes while the panel is open: within a second the bonus goes.
    advance(2.2);
    EXPECT_DOUBLE_EQ(panel.bonusFraction(), 0);
    EXPECT_FALSE(visible("panel_box.lab_activity_tip"));
    // Only the bonus part disappears; the chosen count stays.
    EXPECT_EQ(label("panel_box.lab_zuanshi"), "2000");
}

TEST_F(GoldPanels, AnEventThatStartsLaterIsPickedUpAndOneEndedOrOddGivesNoBonus) {
    setPlayer({{"rechargeGold", 5000}});
    // Opened before any event exists, so the bonus below can only arrive through the open panel's
    // own updating.
    auto& panel = stack<GetGoldPanel>("common.gold.get_gold");
    EXPECT_FALSE(visible("panel_box.lab_activity_tip"));
    runEvent(Value(2), Value("never"));  // an end that is not a number: no end
    advance(1.2);
    EXPECT_DOUBLE_EQ(panel.bonusFraction(), 1);
    EXPECT_TRUE(visible("panel_box.lab_activity_tip"));
    panel.onClose();
    advance(0.1);

    runEvent(Value(2), Value(test::kCityServerTime - 10));
    auto& ended = stack<GetGoldPanel>("common.gold.get_gold");
    EXPECT_DOUBLE_EQ(ended.bonusFraction(), 0);
    EXPECT_FALSE(visible("panel_box.lab_activity_tip"));
    ended.onClose();
    advance(0.1);

    runEvent(Value("x"), Value());  // a multiplier that is not a number counts 1
    auto& odd = stack<GetGoldPanel>("common.gold.get_gold");
    // A multiplier of 1 leaves a fraction of 0, so the amount below has no bonus part.
    EXPECT_DOUBLE_EQ(odd.bonusFraction(), 0);
    odd.step(1000);
    EXPECT_EQ(label("panel_box.lab_zuanshi"), "1000");
    endEvent();
}

TEST_F(GoldPanels, ThePromptExchangesTheMissingGoldThenCarriesOn) {
    serve();
    // The cost of 300 less 120 leaves 180 missing, which the 200 recharged gold covers.
    setPlayer({{"gold", 120}, {"rechargeGold", 200}});
    int spent = 0;
    root();
    // The gold falls short, so this opens the prompt and holds the callback back until the
    // exchange has succeeded.
    uieasy::checkGoldEnoughAndCall(Value(300), [&spent] { ++spent; });
    advance(0.5);
    auto* prompt = dynamic_cast<NoGoldTipPanel*>(ui_->getStackTopView());
    ASSERT_TRUE(prompt);
    view_ = Ref<ViewBase>(prompt);
    EXPECT_EQ(prompt->missing(), 180);
    EXPECT_EQ(label("panel_box.lab_need_num"), "180");
    EXPECT_FALSE(visible("panel_box.sm_duihuan_tishi"));
    engine::touch::tap(engine::touch::centreOf(*view_->getResourceNode("panel_box.btn_confirm")));
    ASSERT_TRUE(settle());
    EXPECT_THAT(exchanges(), ElementsAre(Value(180)));
    EXPECT_FALSE(open());
    EXPECT_EQ(spent, 1);
}

TEST_F(GoldPanels, ThePromptWithTooLittleRechargedGoldOffersTheStore) {
    serve();
    setPlayer({{"gold", 120}, {"rechargeGold", 100}});
    // Even half as much again would turn the 100 recharged gold into 150, still short of the 180
    // missing, so the store is offered with or without the bonus.
    runEvent(Value(1.5), Value());
    int spent = 0;
    test::StubViews stubs({"city.chongzhi.chongzhi"});
    root();
    uieasy::checkGoldEnoughAndCall(Value(300), [&spent] { ++spent; });
    advance(0.5);
    auto& prompt = dynamic_cast<NoGoldTipPanel&>(*ui_->getStackTopView());
    view_ = Ref<ViewBase>(&prompt);
    EXPECT_TRUE(visible("panel_box.sm_duihuan_tishi"));
    // With too little to exchange, confirming closes the prompt and opens a message box instead of
    // sending a request.
    prompt.confirm();
    advance(0.5);
    EXPECT_FALSE(open());
    EXPECT_THAT(exchanges(), IsEmpty());
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->getViewName(), "common.message_box");
    engine::touch::tap(engine::touch::centreOf(*box()->btnConfirm()));
    advance(0.5);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.chongzhi.chongzhi 10011"));
    // Opening the store does not pay the cost, so the callback must not run.
    EXPECT_EQ(spent, 0);
}

TEST_F(GoldPanels, ARefusedPromptStaysAndCancelOpensTheExchange) {
    serve();
    // 500 recharged gold is enough for the 200 missing, so a request does go out; it fails only
    // because the server script has no entry for 200.
    setPlayer({{"gold", 100}, {"rechargeGold", 500}});
    int spent = 0;
    root();
    uieasy::checkGoldEnoughAndCall(Value(300), [&spent] { ++spent; });  // 200 missing: refused
    advance(0.5);
    auto& prompt = dynamic_cast<NoGoldTipPanel&>(*ui_->getStackTopView());
    view_ = Ref<ViewBase>(&prompt);
    prompt.confirm();
    ASSERT_TRUE(settle());
    EXPECT_THAT(exchanges(), ElementsAre(Value(200)));
    EXPECT_TRUE(open());
    EXPECT_EQ(spent, 0);

    test::StubViews stubs({"common.gold.get_gold"});
    prompt.cancel();  // the refusal's error box holds the touches
    advance(0.5);
    EXPECT_FALSE(open());
    EXPECT_THAT(stubs.openedLines(), ElementsAre("common.gold.get_gold"));
    // Cancelling leads to the exchange panel and drops the callback.
    EXPECT_EQ(spent, 0);
}

// At a rate other than 1 the amount stays recharged gold: the panel is bounded by it and shows it
// times the rate; the prompt asks the missing gold divided by the rate, rounded up.
TEST_F(GoldPanels, AtAnotherRateTheAmountIsRechargedGold) {
    tsv::common("config").set("RECHARGE_GOLD_EXCHANGE_GOLD", makeMap({{"val", 2}}));
    setPlayer({{"gold", 120}, {"rechargeGold", 1500}});
    auto& panel = stack<GetGoldPanel>("common.gold.get_gold");
    // The bound counts recharged gold, so doubling the rate does not raise it.
    EXPECT_EQ(panel.maxCount(), 1500);
    panel.step(1000);
    EXPECT_EQ(label("panel_box.lab_zuanshi"), "2000");
    panel.onClose();
    advance(0.1);
    auto& prompt = stack<NoGoldTipPanel>("common.gold.no_gold_tip", {Value(301)});
    // 301 less the 120 held.
    EXPECT_EQ(prompt.missing(), 181);
    // 181 divided by 2 is 90.5, rounded up to 91; 90 would bring only 180 and leave the cost one
    // short.
    EXPECT_EQ(prompt.asked(), 91);
    // A rate that is not a positive number counts 1.
    tsv::common("config").set("RECHARGE_GOLD_EXCHANGE_GOLD", makeMap({{"val", "abc"}}));
    prompt.onClose();
    auto& again = stack<NoGoldTipPanel>("common.gold.no_gold_tip", {Value(301)});
    EXPECT_EQ(again.asked(), 181);
}

TEST_F(GoldPanels, APromptWithNothingMissingOnlyCarriesOn) {
    startServer();
    setPlayer({{"gold", 500}});
    // A cost the gold covers, and costs that are not numbers (0).
    for (const Value& need : {Value(300), Value("abc"), Value()}) {
        SCOPED_TRACE(need.describe());
        int spent = 0;
        const Value cb = Value::function([&spent](Args) {
            ++spent;
            return Value();
        });
        // With nothing missing, confirm has no exchange to wait for and goes straight to closing
        // and calling back.
        auto& prompt = stack<NoGoldTipPanel>("common.gold.no_gold_tip", {need, cb});
        EXPECT_EQ(prompt.missing(), 0);
        prompt.confirm();
        advance(0.1);
        EXPECT_FALSE(open());
        EXPECT_EQ(spent, 1);
    }
    EXPECT_THAT(exchanges(), IsEmpty());
    // Without a callback the confirm just closes.
    auto& bare = stack<NoGoldTipPanel>("common.gold.no_gold_tip", {Value(300)});
    // Only the cost was passed, so confirm must cope with an absent callback.
    bare.confirm();
    advance(0.1);
    EXPECT_FALSE(open());
    // Its other button opens the exchange panel.
    test::StubViews stubs({"common.gold.get_gold"});
    stack<NoGoldTipPanel>("common.gold.no_gold_tip", {Value(300)});
    engine::touch::tap(engine::touch::centreOf(*view_->getResourceNode("panel_box.btn_cancel")));
    advance(0.5);
    EXPECT_FALSE(open());
    EXPECT_THAT(stubs.openedLines(), ElementsAre("common.gold.get_gold"));
}

}  // namespace
