// The trial hall on the real view stack over the city: its six cards and what they show from
// the daily counters, the taps and what they open, the centring and focus hooks of the guide,
// the opening by argument, and the refresh and rebuild that keep the strip where it was.

#include "views/city/liliansuo/liliansuo_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "node_text.h"
#include "scoped_env.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The hall's name comes from the view class itself, while the two screens it opens are named here
// as the stubs expect them.
constexpr std::string_view kHall = LiLianSuoView::kViewName;
constexpr std::string_view kPreview = "city.liliansuo.liliansuo_preview";
constexpr std::string_view kCoin = "city.liliansuo.liliansuo_cbdk_preview";
// 2026-03-04 05:00 UTC.
constexpr int64_t kFiveInTheMorning = 1772600400;

// The tests set the daily counters first and open the hall afterwards. The clicks it posts for the
// guide are collected in messages_, which lets a test tell a tap from an opening by code.
class TrialHallTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        startServer();
        openCity();
        messages_.listen({"MsgGuideClick"});
    }
    // The arguments are optional: a function id to centre on, and a flag that also opens that
    // trial. Without them the hall just shows its strip.
    LiLianSuoView* open(std::vector<Value> args = {}) {
        ui_->stackUI(kHall, std::move(args));
        advance(0.6);
        return dynamic_cast<LiLianSuoView*>(ui_->getStackTopView());
    }
    // Some labels on a card are rich text, whose visible string exists only after layout, so that
    // type is tried before the plain reader.
    static std::string shown(engine::Node& card, std::string_view path) {
        engine::Node* node = card.getChildByPath(path);
        if (auto* rich = dynamic_cast<engine::RichText*>(node)) return rich->getLaidOutText();
        return test::nodeText(node);
    }
    // Scrolls the card into view and taps it; the toasts it shows are kept in shownTips_ and
    // taken away, as they take the touches while they show.
    void tapCard(LiLianSuoView& hall, size_t position) {
        // Positions count from 1 as in the guide's messages, while the rows and the cards are
        // indexed from 0. The strip is moved first because the tap lands at the card's place on
        // the screen, which could otherwise lie outside the strip.
        hall.setFuncItemCenter(Value(liliansuo::trialRows().at(position - 1).funcId));
        engine::touch::tap(engine::touch::centreOf(*hall.nodeFuncs().at(position - 1)));
        advance(0.4);
        // Copied before the layer is emptied, since the toasts are read from what is on screen.
        for (const std::string& tip : toasts())
            shownTips_.push_back(tip);
        ui_->messageLayer().removeAllChildren();
        advance(0.1);
    }

    // Reset hours depend on the device zone, so it is fixed to UTC. As a member it is set before
    // SetUp runs and holds while the hall is built.
    test::ScopedEnv zone_{"TZ", "UTC"};
    MessageLog messages_;
    std::vector<std::string> shownTips_;
};

// Each odd record falls back on its own: three uses of an allowance of 2 show -1/2, an entry that
// is not a table gives the full 2/2, and a reset time that is text is taken as 0 and shows 24:00.
TEST_F(TrialHallTest, SixCardsInRowOrderShowTheirFaceCountAndReset) {
    // The player: level 30, four chapters passed; the race needs stage 5-6, the chaos trial
    // level 40.
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10074", makeMap({{"1", 3}, {"3", kFiveInTheMorning}})},
                       {"10075", 7},  // not a record: the full allowance, time 0
                       {"10077", makeMap({{"1", 1}, {"3", "soon"}})}}));
    LiLianSuoView* hall = open();
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->nodeFuncs().size(), 6u);
    struct Row {
        int64_t funcId;
        bool open;
        const char* text;  // the count, or the lock reason
        const char* reset;
    };
    const Row rows[] = {
        {22, false, "Stage 5-6", ""},
        {23, true, "Sweeps left today: 1/1", "Resets daily at 24:00"},
        {24, true, "Times left today: -1/2", "Resets daily at 5:00"},
        {25, true, "Times left today: 2/2", "Resets daily at 24:00"},
        {26, true, "Times left today: 1/2", "Resets daily at 24:00"},
        {27, false, "Level 40", ""},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].funcId);
        engine::Widget& card = *hall->nodeFuncs()[i];
        EXPECT_EQ(card.getName(), "node_template");
        EXPECT_EQ(card.getUserField("_func_id"), Value(rows[i].funcId));
        // The stored index counts from 1, and it is the number that the click message of a card
        // carries.
        EXPECT_EQ(card.getUserField("_idx"), Value(static_cast<int64_t>(i + 1)));
        EXPECT_EQ(card.getChildByName("node_open")->isVisible(), rows[i].open);
        // A card shows exactly one of its two faces, so the closed face must be the opposite of
        // the open one.
        EXPECT_NE(card.getChildByName("node_close")->isVisible(), rows[i].open);
        if (rows[i].open) {
            // The caption and the number are two labels, joined here to compare the line as a
            // player reads it.
            EXPECT_EQ(shown(card, "node_open.node_count.lab_tip") +
                          shown(card, "node_open.node_count.lab_num"),
                      rows[i].text);
            // The card shows 5:00 although resetHour gives "05" for the same time, so the leading
            // zero is dropped on the way to the label.
            EXPECT_EQ(shown(card, "node_open.node_reset_time.lab_count"), rows[i].reset);
        } else {
            EXPECT_EQ(shown(card, "node_close.lab_open_condition"), rows[i].text);
        }
    }
    // The row keeps the negative count as well, so code that reads remain must not take it to be
    // zero or more.
    EXPECT_EQ(hall->rows()[2].remain, -1);
}

// Midnight reads as 24 and never as 00, and an unset time is converted like the others: 0 is
// midnight in UTC but 08 in Shanghai.
TEST_F(TrialHallTest, ResetHoursReadTheDeviceZone) {
    struct Case {
        const char* zone;
        int64_t time;
        const char* hour;
    };
    // The fourth case goes back five hours to midnight UTC and eight more to 16:00 UTC of the day
    // before, which is midnight in Shanghai and so gives 24.
    const Case cases[] = {
        {"UTC", 0, "24"},
        {"UTC", kFiveInTheMorning, "05"},
        {"UTC", kFiveInTheMorning + 2 * 3600, "07"},
        {"Asia/Shanghai", kFiveInTheMorning - 5 * 3600 - 8 * 3600, "24"},
        {"Asia/Shanghai", 0, "08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.time));
        // Replaces the fixture's UTC for this case, so the zone must be read on each call and not
        // kept from an earlier one.
        test::ScopedEnv zone("TZ", c.zone);
        EXPECT_EQ(liliansuo::resetHour(c.time), c.hour);
    }
}

// Being locked stops a tap, while having no times left does not: the popup behind the card is
// where a used-up trial is refused.
TEST_F(TrialHallTest, ALockedTapShowsTheReasonAndAUsedUpTrialStillOpens) {
    test::StubViews stubs({std::string(kPreview), std::string(kCoin)});
    // Both of the unmatched trial's two times are used, so its card stands at 0 when it is tapped.
    setRecord(ModulesRecord::timesModule, makeMap({{"10077", makeMap({{"1", 2}})}}));
    LiLianSuoView* hall = open();
    ASSERT_NE(hall, nullptr);
    tapCard(*hall, 1);  // the race, locked
    EXPECT_THAT(stubs.opened(), IsEmpty());
    ASSERT_EQ(shownTips_.size(), 1u);
    EXPECT_NE(shownTips_[0].find("to open"), std::string::npos) << shownTips_[0];
    // The chaos trial has a route of its own, which must test the level before it asks the server
    // for anything.
    tapCard(*hall, 6);  // the chaos trial, locked: its route tells why and sends nothing
    EXPECT_THAT(stubs.opened(), IsEmpty());
    ASSERT_EQ(shownTips_.size(), 2u);
    EXPECT_NE(shownTips_[1].find("40"), std::string::npos) << shownTips_[1];
    tapCard(*hall, 5);  // the unmatched trial, both times used
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kPreview);
    EXPECT_THAT(stubs.opened()[0].args, ElementsAre(Value(26)));
    // The click is posted for locked cards too, so the guide can count a tap that opened nothing.
    EXPECT_THAT(messages_.lines,
                ElementsAre("MsgGuideClick node_template 1", "MsgGuideClick node_template 6",
                            "MsgGuideClick node_template 5"));
    EXPECT_THAT(received(), ::testing::Not(::testing::Contains("chaos/getChaosData")));
}

TEST_F(TrialHallTest, TheTowerCardOpensTheTowerEntrance) {
    test::StubViews stubs({"city.liliansuo.liliansuo_wdsy_entrance"});
    LiLianSuoView* hall = open();
    ASSERT_NE(hall, nullptr);
    tapCard(*hall, 2);
    // Each line is the view's name followed by its arguments. The tower goes to its own entrance
    // and not to the difficulty popup.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.liliansuo.liliansuo_wdsy_entrance 23"));
    EXPECT_THAT(shownTips_, IsEmpty());
}

// A card is centred by putting its middle at the middle of the view, and the result is held within
// the ends of the strip, so the first and last cards may sit off centre.
TEST_F(TrialHallTest, CentringScrollsByTheCardsWidthAndStaysAtZeroWhenNegative) {
    LiLianSuoView* hall = open();
    ASSERT_NE(hall, nullptr);
    engine::ScrollView& strip = *hall->strip();
    const double w = hall->nodeFuncs().front()->getContentSize().width;
    const double total = 6 * w, view = strip.getContentSize().width;
    // The formula below divides by the part of the strip that does not fit, so the cards have to
    // be wider than the view together.
    ASSERT_GT(total, view);
    for (int64_t position = 1; position <= 6; ++position) {
        SCOPED_TRACE(position);
        // Starts each round from the middle, so a call that did nothing would not pass for the
        // cards at the ends.
        strip.jumpToPercentHorizontal(50);
        hall->setFuncItemCenter(Value(liliansuo::trialRows()[position - 1].funcId));
        // With cards 200 wide in a view of 800, the strip can move 400. Card 4 then needs (600 +
        // 100 - 400) / 400, or 75%, while card 1 comes to -75% and is held at 0 and card 6 to 175%
        // and is held at 100.
        const double offset =
            (static_cast<double>(position - 1) * w + w / 2 - view / 2) / (total - view) * 100;
        EXPECT_NEAR(strip.getScrolledPercentHorizontal(), std::clamp(offset, 0.0, 100.0), 1e-6);
    }
    strip.jumpToPercentHorizontal(40);
    // An id that no card has must leave the strip where it is, here at 40%, and not send it back
    // to the start.
    hall->setFuncItemCenter(Value(99));
    EXPECT_NEAR(strip.getScrolledPercentHorizontal(), 40, 1e-6);
    // The guide's centring step reaches the hall on top.
    EXPECT_TRUE(newbie_guide::centreFunction(Value(22)));
    EXPECT_NEAR(strip.getScrolledPercentHorizontal(), 0, 1e-6);
}

// Positions run from 1 to 6. Both 0 and 7 give no focus, so the guide gets an empty answer instead
// of a rectangle for a card that is not there.
TEST_F(TrialHallTest, TheGuideFocusIsTheCardsWorldRectangle) {
    LiLianSuoView* hall = open();
    ASSERT_NE(hall, nullptr);
    EXPECT_FALSE(hall->setGuideLiliansuoInView(Value(7)));
    EXPECT_FALSE(hall->setGuideLiliansuoInView(Value(0)));
    const auto focus = hall->setGuideLiliansuoInView(Value(3));
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->second, "node_template");
    engine::Widget& card = *hall->nodeFuncs()[2];
    const engine::Vec2 centre = engine::touch::centreOf(card);
    // The rectangle starts at a corner, so half its size is added to compare it with the card's
    // centre in world coordinates.
    EXPECT_NEAR(focus->first.origin.x + focus->first.size.width / 2, centre.x, 1e-6);
    EXPECT_NEAR(focus->first.origin.y + focus->first.size.height / 2, centre.y, 1e-6);
    EXPECT_NEAR(focus->first.size.width, card.getBoundingBox().size.width, 1e-6);
    // Through the guide's hook kind, with the position as the click's extra.
    const auto hooked = newbie_guide::hookFocus("liliansuo", Value(3), Value());
    ASSERT_TRUE(hooked);
    EXPECT_EQ(hooked->name, Value("node_template"));
    // The extra is the same number that a click on the card posts, which lets the guide match the
    // click to this step.
    EXPECT_EQ(hooked->extra, Value(3));
    EXPECT_FALSE(newbie_guide::hookFocus("liliansuo", Value(7), Value()));
}

TEST_F(TrialHallTest, OpeningWithTheCoinTrialCentresItAndOpensItAFrameLater) {
    test::StubViews stubs({std::string(kCoin)});
    ui_->stackUI(kHall, {Value(24), Value(true)});
    // Nothing may open within the stacking call itself, as the hall is still being put on the
    // stack. The trial follows in a later frame.
    EXPECT_THAT(stubs.opened(), IsEmpty());
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kCoin);
    EXPECT_THAT(stubs.opened()[0].args, ElementsAre(Value(24)));
    // Opening by argument does not pass through the card's tap, so no guide click is posted.
    EXPECT_THAT(messages_.lines, IsEmpty());
    // Centred only: nothing opens without the flag.
    ui_->closeAllStackUI();
    advance(0.5);
    ui_->stackUI(kHall, {Value(24)});
    advance(0.5);
    // The count is still the one from the first half of the test, so the second hall centred the
    // card and opened nothing.
    EXPECT_EQ(stubs.opened().size(), 1u);
}

TEST_F(TrialHallTest, ARefreshAndARebuildKeepTheStripAndTheCountBox) {
    LiLianSuoView* hall = open();
    ASSERT_NE(hall, nullptr);
    engine::Node* box = hall->nodeFuncs()[3]->getChildByPath("node_open.node_count");
    // Remembers where the count box stands after the first build. An offset added again on each
    // refresh would move it, and the checks below would show that.
    const double boxX = box->getPositionX();
    hall->strip()->jumpToPercentHorizontal(60);
    setRecord(ModulesRecord::timesModule, makeMap({{"10075", makeMap({{"1", 1}})}}));
    // The record alone does not redraw the cards. The message for the end of a dungeon does, and
    // the box is looked up again afterwards in case its card was built anew.
    message::postMessage("onDungeonEnd", Value(50101), Value(true));
    box = hall->nodeFuncs()[3]->getChildByPath("node_open.node_count");
    EXPECT_EQ(test::nodeText(box->getChildByName("lab_num")), " 1/2");
    EXPECT_DOUBLE_EQ(box->getPositionX(), boxX);
    // The rebuild after a battle: the strip where it was, the cards in place at once.
    hall->tearDown();
    hall->rebuild();
    EXPECT_NEAR(hall->strip()->getScrolledPercentHorizontal(), 60, 1e-6);
    ASSERT_EQ(hall->nodeFuncs().size(), 6u);
    // Read right after the rebuild, before any frame has run. The same position 0.6 seconds later
    // shows that the cards did not slide in again.
    const engine::Vec2 before = hall->nodeFuncs()[0]->getPosition();
    advance(0.6);
    EXPECT_EQ(hall->nodeFuncs()[0]->getPosition(), before);
    EXPECT_DOUBLE_EQ(hall->nodeFuncs()[3]->getChildByPath("node_open.node_count")->getPositionX(),
                     boxX);
}

TEST_F(TrialHallTest, ClosingPostsTheShopClick) {
    LiLianSuoView* hall = open();
    ASSERT_NE(hall, nullptr);
    engine::touch::tap(engine::touch::centreOf(*hall->getResourceNode("btn_close")));
    advance(0.5);
    EXPECT_FALSE(ui_->isTheViewInTop(kHall));
    // The close button reports itself as btn_shop and not by its node name, and whoever waits for
    // the click has to use that name.
    EXPECT_THAT(messages_.lines, ElementsAre("MsgGuideClick btn_shop"));
}

// Goes through the city's real button and so covers the link from the city to the hall, which the
// other tests skip by stacking the view themselves.
TEST_F(TrialHallTest, TheCitysTrialButtonOpensTheHall) {
    tap("btn_liliansuo");
    advance(0.6);
    EXPECT_TRUE(ui_->isTheViewInTop(kHall));
}

}  // namespace
