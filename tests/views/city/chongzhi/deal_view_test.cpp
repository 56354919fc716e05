// The exchange and its two panels on the real view stack against the loopback server: the tab
// it opens on, the silver history lines of one reply, the used-up prompt, the stamina ceiling and
// the missing items, the multi-buy's offer and confirm, and the conversion's count, its held
// button and its use.

#include "views/city/chongzhi/deal_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/chongzhi/deal_panels.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int64_t kPotion = 945;  // 30 stamina

// Runs the exchange and its panels against player data merged in by used(), hold() and
// setPlayer(). Presses go through real touches, and the outcome is read from labels, toasts and
// the requests the server received.
class Deal : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();  // the stamina items by their currency
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        CityFixture::TearDown();
        // Drops the lookups derived from the config loaded in SetUp, so that they do not carry
        // over into the next test.
        easy::resetDerivedLookups();
    }
    // Records n buys already made under the given counter: 10057 is used for silver and 10056 for
    // stamina.
    void used(const char* timesId, int64_t n) {
        merge(makeMap(
            {{"autoStore",
              makeMap({{"3", makeMap({{"40", makeMap({{timesId, makeMap({{"1", n}})}})}})}})}}));
    }
    // Sets the number of potions held. The item id is a string key here, as in the server reply
    // that later lowers the count.
    void hold(int64_t potions) {
        merge(makeMap(
            {{"autoStore", makeMap({{"1", makeMap({{std::to_string(kPotion), potions}})}})}}));
    }
    template <class T>
    T& open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<T*>(ui_->getStackViewByName(name));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    static std::string label(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "?";
    }
    // Also runs the clock for 0.1 s, so the reaction can be checked straight away. A test that
    // times single frames has to tap without it.
    void press(ViewBase& v, std::string_view path) {
        engine::touch::tap(engine::touch::centreOf(*v.getResourceNode(path)));
        advance(0.1);
    }
    // Returns the first message box on the layer, or null when there is none.
    MessageBox* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) return b;
        return nullptr;
    }
    // Looks the text up by key, so the expectations follow the language table instead of a fixed
    // wording.
    std::string tip(const char* key) const { return langtool::getStr(Value(key)); }
};

// No argument and a currency without a tab of its own (970) both lead to the silver tab, the only
// one that shows the history list.
TEST_F(Deal, OpensOnTheTabOfTheCurrencyAndSilverOtherwise) {
    struct Case {
        std::vector<Value> args;
        int tab;
        const char* left;
    } cases[] = {
        {{Value(10003)}, 3, "Use Items"},
        {{Value(10020)}, 2, "Buy"},
        {{}, 1, "Buy"},
        {{Value(970)}, 1, "Buy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        DealView& view = open<DealView>(DealView::kViewName, c.args);
        EXPECT_EQ(view.tab().number, c.tab);
        EXPECT_EQ(label(view, "panel_box.btn_left.lab_left"), c.left);
        EXPECT_EQ(view.getResourceNode("panel_box.list_history")->isVisible(), c.tab == 1);
        auto* chosen = dynamic_cast<engine::Button*>(
            view.getResourceNode("panel_box.btn_tab_" + std::to_string(c.tab)));
        // The button of the open tab is disabled, which also marks it as the chosen one.
        EXPECT_FALSE(chosen->isEnabled());
        clearScreens();
    }
}

TEST_F(Deal, ASilverReplyAddsOneHistoryLinePerEntryATenthOfASecondApart) {
    used("10057", 4);
    Value three = makeList(
        {makeMap({{"10001", 42900}}), makeMap({{"10001", 43560}}), makeMap({{"10001", 44220}})});
    startServer(makeMap({{DealView::kSilverRequest,
                          makeMap({{"code", 0}, {"data", makeMap({{"rewardShow", three}})}})}}));
    DealView& view = open<DealView>(DealView::kViewName);
    // 30 buys a day less the 4 recorded above.
    EXPECT_EQ(label(view, "panel_box.lab_count"), "26/30");  // VIP 4
    EXPECT_EQ(label(view, "panel_box.node_price.lab_amount"), "42,900");
    // Tapped directly instead of through press(), whose 0.1 s would let lines appear before the
    // timing loop starts.
    engine::touch::tap(engine::touch::centreOf(*view.getResourceNode("panel_box.btn_left")));
    // The times at which the lines come, on frames of 10 ms.
    std::vector<double> at;
    for (int frame = 1; frame <= 100; ++frame) {
        const int before = view.historyLines();
        test::pumpFrames(1, 0.01);
        // Stores one time per line, so two lines arriving in the same frame would give a gap of 0
        // and fail the checks below.
        for (int i = before; i < view.historyLines(); ++i)
            at.push_back(frame * 0.01);
    }
    ASSERT_EQ(at.size(), 3u);
    // The tolerance of one and a half frames allows for a line falling on the neighbouring 10 ms
    // frame.
    EXPECT_NEAR(at[1] - at[0], 0.1, 0.015);
    EXPECT_NEAR(at[2] - at[1], 0.1, 0.015);
    EXPECT_THAT(sent(DealView::kSilverRequest), ElementsAre(R"({"buyTimes":1})"));
}

// rewardShow is a number instead of a list: the request still counts as sent, but the history
// stays empty.
TEST_F(Deal, ASilverReplyWithoutAListOfRewardsAddsNoLine) {
    startServer(makeMap({{DealView::kSilverRequest,
                          makeMap({{"code", 0}, {"data", makeMap({{"rewardShow", 7}})}})}}));
    DealView& view = open<DealView>(DealView::kViewName);
    press(view, "panel_box.btn_left");
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_EQ(view.historyLines(), 0);
    EXPECT_THAT(sent(DealView::kSilverRequest), ElementsAre(R"({"buyTimes":1})"));
}

TEST_F(Deal, UsedUpBuysOfferTheVipScreenAndSendNothing) {
    used("10056", 20);
    startServer();
    DealView& view = open<DealView>(DealView::kViewName, {Value(10003)});
    EXPECT_TRUE(view.state().usedUp());
    press(view, "panel_box.btn_right");
    MessageBox* prompt = box();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->contentText(), tip("ui_tili_pool_tip"));
    EXPECT_THAT(sent(DealView::kStaminaRequest), IsEmpty());
}

TEST_F(Deal, StaminaTipsAtTheCeilingAndWithoutItems) {
    startServer();
    // At 400 a buy is already refused, although converting items still has room for 100 at the
    // same stamina.
    setPlayer({{"pveStamina", 400}});
    DealView& view = open<DealView>(DealView::kViewName, {Value(10003)});
    press(view, "panel_box.btn_right");
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_pve_tili_buy_max")));
    // Clears the first tip so that the next check sees only the one from the left button.
    ui_->messageLayer().removeAllChildren();
    advance(0.2);
    press(view, "panel_box.btn_left");
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_haveno_tili_convert_prop")));
    EXPECT_EQ(ui_->getStackViewByName(StaminaConvertPanel::kViewName), nullptr);
    EXPECT_THAT(sent(DealView::kStaminaRequest), IsEmpty());
}

TEST_F(Deal, TheMultiBuyOffersTheRestOfTheTierAndConfirmsWithCountAndGold) {
    used("10057", 4);
    std::vector<std::pair<int64_t, int64_t>> confirmed;
    // The panel calls this with the count and the gold. It writes to a local by reference, so it
    // must not be called after the test body ends.
    const Value onConfirm = Value::function([&](Args a) {
        confirmed.emplace_back(a[0].toInt(), a[1].toInt());
        return Value();
    });
    DealSilverPanel& panel = open<DealSilverPanel>(DealSilverPanel::kViewName, {onConfirm});
    EXPECT_EQ(panel.offer().count, 6);  // buys 5 to 10
    // Six buys at 20 gold each.
    EXPECT_EQ(label(panel, "panel_box.lab_gold"), "120");
    // Buy 5 gives 42,900 and the amount grows by 660 a buy up to 46,200 for buy 10: 6 * 42,900 +
    // 15 * 660 = 267,300.
    EXPECT_EQ(label(panel, "panel_box.lab_silver"), "267,300");
    press(panel, "panel_box.btn_ok");
    EXPECT_THAT(confirmed, ElementsAre(std::pair<int64_t, int64_t>{6, 120}));
    EXPECT_EQ(ui_->getStackViewByName(DealSilverPanel::kViewName), nullptr);
}

TEST_F(Deal, TheConversionCountsWithinTheCeilingAndUsesTheChosenItem) {
    hold(5);
    setPlayer({{"pveStamina", 490}});
    // The reply leaves 2 of the 5 potions, matching a use of 3, and sets the stamina to 160.
    startServer(makeMap(
        {{StaminaConvertPanel::kUseRequest,
          makeMap(
              {{"code", 0},
               {"data", makeMap({{"autoStore", makeMap({{"0", makeMap({{"pveStamina", 160}})},
                                                        {"1", makeMap({{"945", 2}})}})}})}})}}));
    auto& panel = open<StaminaConvertPanel>(StaminaConvertPanel::kViewName, {Value(10003)});
    EXPECT_THAT(panel.items(), ElementsAre(kPotion));
    EXPECT_EQ(panel.chosen(), kPotion);
    EXPECT_EQ(panel.maximum(), 1);  // room 10 for 30 each
    // The maximum of 1 is only the lower bound of the count, since 10 / 30 gives 0. use() still
    // refuses at this stamina and sends nothing.
    panel.use();
    EXPECT_THAT(toasts(), ElementsAre(tip("ui_pve_tili_max")));
    EXPECT_THAT(sent(std::string(StaminaConvertPanel::kUseRequest)), IsEmpty());
    ui_->messageLayer().removeAllChildren();

    // Room for 3 of the 5: a held plus stops at the maximum.
    setPlayer({{"pveStamina", 400}});
    // Works out the maximum again from the new stamina: room for 100 at 30 each gives 3, below the
    // 5 potions held.
    panel.rebuild();
    EXPECT_EQ(panel.maximum(), 3);
    engine::touch::tap(engine::touch::centreOf(*panel.getResourceNode("panel_box.btn_jia")));
    advance(0.1);
    EXPECT_EQ(panel.count(), 2);  // the tap's one step
    // Ten more steps from 2 stop at the maximum.
    panel.step(10);
    EXPECT_EQ(panel.count(), 3);
    panel.use();
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent(std::string(StaminaConvertPanel::kUseRequest)),
                ElementsAre(R"({"itemId":945,"param":3})"));
    // 90 is the 3 potions at 30 each; 160 is the stamina taken from the reply, not 400 + 90.
    EXPECT_THAT(toasts(), ElementsAre(langtool::formatStr("ui_item_pve_tili_add", 90, 160)));
    // The list rebuilt, the potion still chosen, the panel still open.
    EXPECT_EQ(panel.chosen(), kPotion);
    EXPECT_NE(ui_->getStackViewByName(StaminaConvertPanel::kViewName), nullptr);
}

TEST_F(Deal, AHeldPlusRepeatsOnTheFrameClockAndNeverPassesTheMaximum) {
    hold(50);
    setPlayer({{"pveStamina", 0}});
    auto& panel = open<StaminaConvertPanel>(StaminaConvertPanel::kViewName, {Value(10003)});
    // The ceiling limits the count here, not the 50 potions held.
    ASSERT_EQ(panel.maximum(), 16);  // 500 / 30
    engine::Node* plus = panel.getResourceNode("panel_box.btn_jia");
    const engine::Vec2 at = engine::touch::centreOf(*plus);
    engine::touch::began(at);
    // The first repeat is due after 0.2 s and the next 0.1 s later. The count is therefore 1 at
    // 0.19 s, 2 at 0.21 s and 3 at 0.31 s.
    test::pumpFrames(19, 0.01);
    EXPECT_EQ(panel.count(), 1);
    test::pumpFrames(2, 0.01);
    EXPECT_EQ(panel.count(), 2);
    test::pumpFrames(10, 0.01);
    EXPECT_EQ(panel.count(), 3);
    // The remaining 13 steps need well under 3 s, so the button is still held long after the
    // maximum is reached.
    advance(3);
    EXPECT_EQ(panel.count(), 16);
    engine::touch::ended(at);
    advance(0.05);
    // Letting go asks for one more step, which the maximum must also hold back.
    EXPECT_EQ(panel.count(), 16);
}

}  // namespace
