/*
 * Checks how timed gift packs are read, priced, shown and bought, first through the plain helpers
 * in the gift namespace and then through the panel on a running UI. The panel tests write a
 * record, stack the panel over a plain screen, and step time by hand. Purchases go through a
 * message box to a scripted server, and a stub view catches the reward screen so that its
 * arguments can be counted. A new record does not redraw the panel by itself in these tests: a
 * choice, a push or a city message follows it.
 */
#include "views/common/time_limit_gift.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"
#include "views/common/time_limit_gift_data.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Numeric text and a number both count. Empty text, nil, a list and a bool do not, so a condition
// field of the wrong type is treated like an absent one.
TEST(GiftData, AConditionCountsOnlyAsANumberOrATextThatIsNotEmpty) {
    EXPECT_TRUE(gift::counts(Value("10")));
    EXPECT_TRUE(gift::counts(Value(10)));
    EXPECT_FALSE(gift::counts(Value("")));
    EXPECT_FALSE(gift::counts(Value()));
    EXPECT_FALSE(gift::counts(makeList({1, 2})));
    EXPECT_FALSE(gift::counts(Value(true)));
}

// Only the part before the first bar is read: "10011,300|10002,5" gives currency 10011 and amount
// 300, and the second pair is ignored. Zero, negative and fractional amounts, a missing amount and
// a currency that is no number all give no cost. So does the plain number 6, which is the form a
// money price takes.
TEST(GiftData, ATextCostIsACurrencyAndAPositiveWholeAmountBeforeAnyBar) {
    struct Case {
        Value cost;
        std::optional<std::pair<int64_t, int64_t>> read;
    };
    const Case cases[] = {
        {Value("10011,300|10002,5"), std::pair<int64_t, int64_t>{10011, 300}},
        {Value("10001,20"), std::pair<int64_t, int64_t>{10001, 20}},
        {Value("10001,0"), std::nullopt},
        {Value("10001,-5"), std::nullopt},
        {Value("10001,2.5"), std::nullopt},
        {Value("10001"), std::nullopt},
        {Value("abc,5"), std::nullopt},
        {Value(6), std::nullopt},
        {Value(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost.describe());
        const std::optional<gift::TextCost> read = gift::textCost(c.cost);
        // Presence is compared first and ends the test on a mismatch, so the dereference of c.read
        // below happens only when both sides hold a pair.
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read) {
            EXPECT_EQ(std::pair(read->currency, read->amount), *c.read);
        }
    }
}

// The gift of the login data fixture: packs 1, 2 and 4 of gift 7, ending in `left` seconds.
Value giftRecord(double left, const Value& bought = makeList({})) {
    // The end is an absolute server time, stored as the first element of each pack's list with the
    // pack's fields second. Pack 7_4 is malformed on purpose: its name is a number, its cost has
    // no numeric amount and its reward is not a map, so tests can reach the fallbacks without
    // another record.
    const double end = test::kCityServerTime + left;
    return makeMap({
        {"record", makeList({"7_1", "7_2", "7_4"})},
        {"buyRecord", bought},
        {"7_1", makeList({end, makeMap({{"name", "Starter"},
                                        {"page", 2},
                                        {"cost", 6},
                                        {"openLevel", "10"},
                                        {"reward", makeMap({{"10002", 100}})}})})},
        {"7_2", makeList({end, makeMap({{"name", "Better"},
                                        {"cost", "10011,300|10002,5"},
                                        {"openDrawCard", "20"},
                                        {"reward", makeMap({{"10002", 200}, {"10001", 50}})}})})},
        {"7_4", makeList({end, makeMap({{"name", 5}, {"cost", "10001,abc"}, {"reward", 3}})})},
    });
}

// The record must be in place before the panel is stacked, which open() takes care of. panel_
// holds a reference to the panel opened last, and the lookup helpers work on that one.
class GiftPanel : public test::CityFixture {
protected:
    LimitTimeGiftPanel& open(const Value& record, int64_t giftId = 7) {
        setRecord(ModulesRecord::timedGiftModule, record);
        // The base screen is created only once, so a test can close a panel and open another over
        // the same root.
        if (!ui_->getUIRoot()) ui_->switchUI("test.plain");
        Ref<ViewBase> v = ui_->stackUI("common.time_limit_gift", {Value(giftId)});
        panel_ = Ref<LimitTimeGiftPanel>(dynamic_cast<LimitTimeGiftPanel*>(v.get()));
        EXPECT_TRUE(panel_);
        // These 0.4 s count against the gift's remaining time, which the countdown test has to add
        // back.
        advance(0.4);
        return *panel_;
    }
    engine::Node* panelNode(std::string_view path) const {
        return panel_->getResourceNode()->getChildByPath(path);
    }
    std::string panelText(std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(panelNode(path));
        return t ? t->getString() : "<none>";
    }
    // Gives the first message box on the message layer, or null when there is none; tests use the
    // null to prove that no question was asked.
    MessageBox* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) return b;
        return nullptr;
    }
    Ref<LimitTimeGiftPanel> panel_;
};

TEST_F(GiftPanel, PacksOneTwoAndFourGiveThreeTabsThatOpenOnlyInOrder) {
    startServer();
    LimitTimeGiftPanel& panel = open(giftRecord(3600));
    EXPECT_THAT(panel.packs(), ElementsAre("7_1", "7_2", "7_4"));
    std::vector<std::string> captions;
    for (const char* key : {"7_1", "7_2", "7_4"}) {
        auto* tab =
            dynamic_cast<engine::Button*>(panelNode(std::string("panel_box.panel_tabs.") + key));
        ASSERT_TRUE(tab) << key;
        captions.push_back(tab->getTitleText());
    }
    EXPECT_THAT(captions, ElementsAre("Starter", "Better", ""));  // a name that is no text
    EXPECT_EQ(panelText("panel_box.lab_reason"), "Offered because you reached level 10");
    EXPECT_EQ(dynamic_cast<engine::ImageView*>(panelNode("panel_box.img_bg"))->getPictureName(),
              "xianshilibao_yq/xslb_2.astc");

    // Choices are zero-based, so 1 means pack 7_2. It is refused while 7_1 is not in buyRecord,
    // and the selection stays at 0.
    panel.choose(1);
    EXPECT_EQ(panel.chosen(), 0u);
    EXPECT_THAT(toasts(), ElementsAre("Buy the pack before this one first."));

    // With only 7_1 bought, index 2 is still refused because 7_2 comes before it, while index 1
    // now opens. The reason label then follows the chosen pack, from its openLevel of 10 to the
    // openDrawCard of 20.
    setRecord(ModulesRecord::timedGiftModule, makeMap({{"buyRecord", makeList({"7_1"})}}));
    panel.choose(2);  // pack 4 needs pack 2
    EXPECT_EQ(panel.chosen(), 0u);
    panel.choose(1);
    EXPECT_EQ(panel.chosen(), 1u);
    EXPECT_EQ(panelText("panel_box.lab_reason"), "Offered because you drew heroes 20 times");
}

TEST_F(GiftPanel, ABoughtPackShowsSoldOutAndATextCostShowsAndSpendsItsFirstPair) {
    startServer(makeMap(
        {{"timeLimitGift/buy",
          makeMap({{"code", 0}, {"data", makeMap({{"reward", makeMap({{"10002", 200}})}})}})}}));
    // The balance of 500 covers the 300 of the pack's first price pair.
    setPlayer({{"rechargeGold", 500}});
    test::StubViews stubs({"common.awards_display"});
    LimitTimeGiftPanel& panel = open(giftRecord(3600, makeList({"7_1"})));
    // The panel starts on index 0 even when that pack is already bought, so the sold-out picture
    // replaces the buy button from the start.
    EXPECT_FALSE(panel.buyButton()->isVisible());
    EXPECT_TRUE(panelNode("panel_box.img_sold_out")->isVisible());

    panel.choose(1);
    ASSERT_TRUE(panel.buyButton()->isVisible());
    EXPECT_FALSE(panelNode("panel_box.img_sold_out")->isVisible());
    engine::Node* price = panel.buyButton()->getChildByName("node_currency");
    ASSERT_TRUE(price);
    EXPECT_EQ(dynamic_cast<engine::Text*>(price->getChildByName("lab_count"))->getString(), "300");
    panel.buy();
    MessageBox* ask = box();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->contentText(), "Spend 300 diamonds?");
    engine::touch::tap(engine::touch::centreOf(*ask->btnConfirm()));
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(received(), ElementsAre("timeLimitGift/buy"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // One item proves that the reward shown is the one in the reply: pack 7_2 itself lists two,
    // 10002 and 10001.
    EXPECT_EQ(uieasy::rewardItems(stubs.opened()[0].args[0]).size(), 1u);
}

TEST_F(GiftPanel, APackWithoutAReadablePriceToastsAndBuysNothing) {
    startServer();
    // Both earlier packs are marked as bought, since otherwise index 2 could not be chosen.
    LimitTimeGiftPanel& panel = open(giftRecord(3600, makeList({"7_1", "7_2"})));
    panel.choose(2);
    ASSERT_EQ(panel.chosen(), 2u);
    // The cost "10001,abc" gives no amount, so no price node is built. Buying then stops at the
    // toast, before a message box or a request.
    EXPECT_FALSE(panel.buyButton()->getChildByName("node_currency"));
    panel.buy();
    EXPECT_THAT(toasts(), ElementsAre("This pack has no price."));
    EXPECT_FALSE(box());
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(GiftPanel, AMoneyPackOnTheDesktopBuysLocallyAndShowsTheRepliedReward) {
    startServer(makeMap(
        {{"recharge/recharge",
          makeMap({{"code", 0}, {"data", makeMap({{"reward", makeMap({{"10002", 100}})}})}})}}));
    test::StubViews stubs({"common.awards_display"});
    LimitTimeGiftPanel& panel = open(giftRecord(3600));
    // The numeric cost 6 marks a money pack, whose price is written into the button's title
    // instead of a currency node.
    EXPECT_NE(panel.buyButton()->getTitleText().find(" USD"), std::string::npos);
    panel.buy();
    MessageBox* ask = box();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->contentText(), "Buy this pack?");
    engine::touch::tap(engine::touch::centreOf(*ask->btnConfirm()));
    ASSERT_TRUE(settle());
    advance(0.1);
    // A money pack goes out as recharge/recharge, not as timeLimitGift/buy, although both ask for
    // confirmation first.
    EXPECT_THAT(received(), ElementsAre("recharge/recharge"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(uieasy::rewardItems(stubs.opened()[0].args[0]).size(), 1u);
}

TEST_F(GiftPanel, TheCountdownReadsDaysOrAClockAndTheEndClosesThePanel) {
    startServer();
    struct Case {
        double left;
        const char* text;
    };
    // The extra 0.4 s is used up inside open(), leaving the stated time when the label is read. 26
    // hours is one day and two hours, of which only the day is shown; 3661 s is one hour, one
    // minute and one second.
    for (const Case& c : {Case{26 * 3600, "Ends in 1 d"}, Case{3661, "Ends in 01:01:01"}}) {
        SCOPED_TRACE(c.text);
        LimitTimeGiftPanel& panel = open(giftRecord(c.left + 0.4));
        EXPECT_EQ(panel.countdown()->getString(), c.text);
        panel.onClose();
        advance(0.2);
    }
    LimitTimeGiftPanel& panel = open(giftRecord(1.5));
    // The reference keeps the object alive once it has left the stack, so its parent can still be
    // read. By then 2.4 s have passed against an end at 1.5 s.
    Ref<ViewBase> keep(&panel);
    advance(2);
    EXPECT_FALSE(panel.getParent());
}

TEST_F(GiftPanel, ADeliveryPushShowsItsRewardAMomentLaterAndABadOneOnlyRefreshes) {
    startServer();
    test::StubViews stubs({"common.awards_display"});
    LimitTimeGiftPanel& panel = open(giftRecord(3600));
    // The purchase is written to the record before the push, because the refresh reads it from
    // there and hides the buy button.
    setRecord(ModulesRecord::timedGiftModule, makeMap({{"buyRecord", makeList({"7_1"})}}));
    message::postMessage("push_functionType_13", Value("delivered"));
    EXPECT_FALSE(panel.buyButton()->isVisible());  // refreshed at once
    // A map without a reward opens no reward screen, just like the plain text push before it.
    message::postMessage("push_functionType_13",
                         makeMap({{"functionType", 13}, {"timeLimitGift", makeMap({{"id", 1}})}}));
    message::postMessage(
        "push_functionType_13",
        makeMap({{"functionType", 13},
                 {"timeLimitGift", makeMap({{"reward", makeMap({{Value(10002), 100}})}})}}));
    // The reward screen is still absent after 0.1 s and present after 0.2 s. The final count of
    // one also shows that the two bad pushes queued nothing.
    advance(0.1);
    EXPECT_THAT(stubs.opened(), IsEmpty());
    advance(0.1);
    EXPECT_EQ(stubs.opened().size(), 1u);
}

TEST_F(GiftPanel, AGiftWithoutPacksClosesAtOnce) {
    startServer();
    setRecord(ModulesRecord::timedGiftModule, giftRecord(3600));
    ui_->switchUI("test.plain");
    // Gift 8 has no key in the record, so the panel removes itself and leaves the stack empty. The
    // reference v keeps it readable afterwards.
    Ref<ViewBase> v = ui_->stackUI("common.time_limit_gift", {Value(8)});
    advance(0.1);
    EXPECT_FALSE(v->getParent());
    EXPECT_TRUE(ui_->uiStack().empty());
}

TEST_F(GiftPanel, TheCityOpensTheHighestOpenGiftForAPackKeyItHasNotSeen) {
    startServer();
    test::StubViews stubs({"common.time_limit_gift"});
    setRecord(ModulesRecord::timedGiftModule, giftRecord(3600));
    openCity();
    EXPECT_THAT(stubs.opened(), IsEmpty());  // what the first look finds is known
    // Pack 9_1 is the only key added since the city's first look. The levelChange message makes
    // the city look again, and it opens gift 9 rather than the known gift 7.
    Value more = giftRecord(3600);
    more.get("record").asTable().append(Value("9_1"));
    more.set("9_1", makeList({test::kCityServerTime + 60, makeMap({{"name", "New"}})}));
    setRecord(ModulesRecord::timedGiftModule, more);
    message::postMessage("levelChange");
    advance(0.6);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("common.time_limit_gift 9"));
    // Pack 9_1 ended at +60, so at +61 it no longer counts and gift 7, open until +3600, is the
    // highest.
    EXPECT_EQ(gift::highestOpenGift(more, test::kCityServerTime + 61), 7);
}

}  // namespace
