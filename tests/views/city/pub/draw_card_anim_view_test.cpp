// The draw result screen on the real view stack with the shipped tables, the real reveal and the
// loopback server: the slots' timeline, the reveals that gate the buttons, the souls posted on
// closing, the skip box, the guarantee and free-draw lines and the screen's dead ends.

#include "views/city/pub/draw_card_anim_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_overlay.h"
#include "engine/ui/check_box.h"
#include "log_capture.h"
#include "pub_fixture.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "utils/langtool.h"
#include "views/city/pub/show_new_card_panel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the draw result screen through scripted time and taps. Each test calls start() to bring
// up the server and the city, then openResult() pushes the screen with its positional arguments,
// and advance() moves the clock past the animation's "skill" moment. Paths given to at(), shown()
// and tapAt() are resolved in whichever view is on top, so an open reveal has to be closed before
// the result screen's nodes can be reached again. What the screen posts is read back from
// messages_ and refreshes_, and btn_sure ends a case so that the next one starts on an empty
// stack.
constexpr std::string_view kView = DrawCardAnimView::kViewName;
// The draw animation fires "skill" 1 s into "stand" (0.8 s into "stand2").
constexpr double kSkill = 1.0;

// Heroes by item quality: 1 (3, blue), 3 (4), 30 and 5 (5, orange); weapon 5001 (3); silver and
// hero 30's fragments as plain items.
const Value kTenLow = test::results(
    {{1, 1}, {3, 1}, {5001, 1}, {10001, 500}, {130, 5}, {2, 1}, {4, 1}, {10, 1}, {13, 1}, {16, 1}});
// The order matters, since tests tap by index: the quality-5 heroes 30 and 5 sit in slots 1 and 4,
// a quality-3 hero in slot 2 and the silver in slot 5.
const Value kTwoGold = test::results(
    {{30, 1}, {1, 1}, {3, 1}, {5, 1}, {10001, 500}, {2, 1}, {4, 1}, {10, 1}, {13, 1}, {16, 1}});

// Serves both as the screen's third argument and as the `data` of a canned server reply. Without a
// reward the "drawReward" key is left out altogether.
Value drawResult(const Value& shown, Value reward = Value()) {
    Value r = makeMap({{"rewardShow", shown}});
    if (!reward.isNil()) r.set("drawReward", reward);
    return r;
}

class DrawCardAnimTest : public test::PubFixture {
protected:
    // Returns null when the view on top afterwards is not the result screen, for instance because
    // it closed itself while opening.
    DrawCardAnimView* openResult(Value drawId, const Value& result, Value activity = Value(),
                                 Value extra = Value()) {
        std::vector<Value> args = {drawId, activity, result};
        // Appended only when given, so an ordinary draw passes exactly three arguments.
        if (!extra.isNil()) args.push_back(extra);
        return open<DrawCardAnimView>(kView, std::move(args));
    }
    std::string slotPath(int i) const { return "node_items.node_item_" + std::to_string(i); }
    // The slots shown, as their indices.
    std::vector<int> shownSlots() const {
        std::vector<int> out;
        // Slot names count from 1. A slot counts as shown only if all its ancestors are visible
        // too. The list always rises, so it tells which slots are there, not the order they came
        // in.
        for (int i = 1; i <= DrawCardAnimView::kSlots; ++i)
            if (shown(slotPath(i))) out.push_back(i);
        return out;
    }
    // Finishes the reveal on top: its button is usable 2.8 s after it opened (2.93 s for a
    // qualification above 15).
    void closeReveal() {
        auto* reveal = dynamic_cast<ShowNewCardPanel*>(ui_->getStackTopView());
        // A failed ASSERT leaves this helper only; the calling test goes on to its own checks of
        // the stack top.
        ASSERT_NE(reveal, nullptr);
        advance(3.0);
        tapAt("btn_ok");
        advance(0.1);
    }
};

TEST_F(DrawCardAnimTest, ASingleDrawShowsItsSlotInTheCentreWithTheButtons) {
    start();
    DrawCardAnimView* view = openResult(3, drawResult(test::results({{3, 1}})));
    ASSERT_NE(view, nullptr);
    // 0.9 s in, just before "skill"; the next step of 0.2 s takes the clock to 1.1 s, just after
    // it.
    advance(kSkill - 0.1);
    EXPECT_THAT(shownSlots(), IsEmpty());
    EXPECT_FALSE(shown("node_again"));
    EXPECT_EQ(view->mainAnimation()->getCurrentAnimationName(), "stand");
    advance(0.2);
    EXPECT_THAT(shownSlots(), ElementsAre(1));
    EXPECT_EQ(at(slotPath(1))->getPosition(), at("node_center")->getPosition());
    // A quality-4 hero reveals itself; the buttons show as its slot comes.
    EXPECT_TRUE(view->slot(1).revealed);
    EXPECT_TRUE(shown("node_again"));
    EXPECT_TRUE(shown("node_again.panel_next"));
}

TEST_F(DrawCardAnimTest, TenSlotsComeInIndexOrderAFiftiethOfASecondApart) {
    start();
    DrawCardAnimView* view = openResult(4, drawResult(kTenLow));
    ASSERT_NE(view, nullptr);
    // Samples are taken at 1.01, 1.21 and 1.51 s. They are held to bounds instead of exact counts:
    // at most two slots, then more but not yet ten, then all ten.
    advance(kSkill + 0.01);
    const std::vector<int> first = shownSlots();
    advance(0.2);
    const std::vector<int> middle = shownSlots();
    EXPECT_FALSE(shown("node_again"));
    advance(0.3);
    ASSERT_FALSE(first.empty());
    EXPECT_LE(first.size(), 2u);
    EXPECT_EQ(first.front(), 1);
    EXPECT_GT(middle.size(), first.size());
    EXPECT_LT(middle.size(), 10u);
    EXPECT_EQ(shownSlots().size(), 10u);
    // In a ten-draw a slot ends at its own grid place, unlike the single draw's slot, which moves
    // to node_center.
    EXPECT_EQ(at(slotPath(1))->getPosition(), view->slot(1).gridPosition);
    // Only heroes and weapons of quality 4 or less: the buttons as slot 10 comes.
    EXPECT_TRUE(shown("node_again"));
    // The hero fragment of a hero not owned tells the summon count.
    const auto needed = uieasy::getFragCountAccCardId(30).toInt();
    // The 5 is the count of the {130, 5} entry in slot 5; the needed number is read from the
    // tables, so the check follows them.
    EXPECT_EQ(test::nodeText(nodetool::get(*at(slotPath(5)), "lab_frag")),
              "(5/" + std::to_string(needed) + ")");
}

TEST_F(DrawCardAnimTest, GoldHeroesHoldTheButtonsUntilBothRevealsClosed) {
    start();
    DrawCardAnimView* view = openResult(4, drawResult(kTwoGold));
    ASSERT_NE(view, nullptr);
    // At 1.6 s all ten slots have had time to come, so only the two unopened gold heroes can still
    // be holding the buttons back.
    advance(kSkill + 0.6);
    EXPECT_FALSE(shown("node_again"));
    EXPECT_FALSE(view->slot(1).revealed);
    // A plain item and a revealed hero take no touch.
    tapAt(slotPath(5));
    tapAt(slotPath(2));
    EXPECT_EQ(ui_->getStackTopView(), view);
    tapAt(slotPath(1));
    // Three slots have been tapped by now, yet one message is expected: the two ignored taps must
    // not post a guide click either.
    EXPECT_THAT(messages("MsgGuideClick"), ElementsAre("MsgGuideClick node_item_1"));
    closeReveal();
    EXPECT_EQ(ui_->getStackTopView(), view);
    EXPECT_TRUE(view->slot(1).revealed);
    EXPECT_FALSE(shown("node_again"));
    // Once revealed, a gold slot behaves like the others: a second tap opens nothing.
    tapAt(slotPath(1));
    EXPECT_EQ(ui_->getStackTopView(), view);
    tapAt(slotPath(4));
    closeReveal();
    EXPECT_TRUE(shown("node_again"));
    tapAt("node_again.btn_sure");
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_EQ(messages("MsgGuideClick").back(), "MsgGuideClick btn_sure");
}

TEST_F(DrawCardAnimTest, SoulsAddUpOverDrawAgainAndCommonDrawsPostNone) {
    // The reply keys its souls by string and gives 10017 a value that is no number, which has to
    // count as 0.
    const Value reply = makeMap(
        {{"code", 0},
         {"data", drawResult(test::results({{3, 1}}), makeMap({{"10016", 100}, {"10017", "x"}}))}});
    start(makeMap({{"drawCard/draw", reply}}));
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"970", 5}, {"969", 5}})}})}}));
    struct Case {
        int64_t drawId;
        Value activity, extra;
        const char* posted;
    };
    // Passed as the fourth argument in the activity case; the other two cases leave it nil and so
    // open with three arguments.
    const Value limit = makeMap({{"itemId", 971}, {"count", 1}, {"isGlobal", 0}, {"times", 1}});
    // Draw 3 opens with 100 souls and gains 100 from each of two repeats: 100 + 100 + 100 = 300.
    // The integer key 10016 of the opening result and the string key "10016" of the replies must
    // land in one total.
    const Case cases[] = {
        {3, Value(), Value(), R"({"10016":300,"10017":0})"},
        {1, Value(), Value(), "{}"},
        {-1, 152, limit, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawId);
        refreshes_.lines.clear();
        // Each case opens with the same 100 souls, so an empty map at the end is due to the kind
        // of draw and not to a missing reward.
        const Value first = drawResult(test::results({{3, 1}}), makeMap({{10016, 100}}));
        ASSERT_NE(openResult(c.drawId, first, c.activity, c.extra), nullptr);
        advance(2.2);
        if (c.drawId != -1) {
            for (int again = 0; again < 2; ++again) {
                tapAt("node_again.btn_again");
                ASSERT_TRUE(settle());
                advance(2.2);
            }
            EXPECT_THAT(received(), ::testing::Contains("drawCard/draw"));
        }
        tapAt("node_again.btn_sure");
        // Exactly one line: the repeats only add to the total, and closing posts it.
        EXPECT_THAT(refreshes_.lines, ElementsAre(c.posted));
    }
}

TEST_F(DrawCardAnimTest, TheSkipBoxShowsTheNextResultsWithoutTheAnimation) {
    // The reply brings item 1 while the screen opens with item 3, so the slot's item id tells
    // whether the new result replaced the old one.
    const Value reply = makeMap({{"code", 0}, {"data", drawResult(test::results({{1, 1}}))}});
    start(makeMap({{"drawCard/draw", reply}}));
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"970", 5}})}})}}));
    DrawCardAnimView* view = openResult(3, drawResult(test::results({{3, 1}})));
    ASSERT_NE(view, nullptr);
    advance(2.2);
    tapAt("node_again.panel_tgdh");
    EXPECT_TRUE(
        dynamic_cast<engine::CheckBox*>(at("node_again.panel_tgdh.chk_tgdh"))->isSelected());
    tapAt("node_again.btn_again");
    ASSERT_TRUE(settle());
    // Far less than the 1 s the animation needs to reach "skill", so a slot shown by now cannot
    // have waited for it.
    advance(0.1);
    EXPECT_THAT(shownSlots(), ElementsAre(1));
    EXPECT_EQ(view->slot(1).itemId, 1);
    EXPECT_TRUE(shown("node_again"));
    EXPECT_FALSE(view->mainAnimation()->isVisible());
}

TEST_F(DrawCardAnimTest, TheGuaranteeLineCountsSinglesAndTens) {
    start();
    struct Case {
        int64_t singles, tens;
        const char* left;
    };
    // A ten counts as ten draws towards a guarantee every 50: 7 + 2 * 10 = 27 leaves 23. With 30 +
    // 2 * 10 = 50 the count has just come round, and the line reads 50 again, not 0.
    for (const Case& c : {Case{7, 2, "23"}, Case{30, 2, "50"}}) {
        SCOPED_TRACE(c.left);
        setRecord(ModulesRecord::drawModule,
                  makeMap({{"totalDrawTimes", makeMap({{"3", c.singles}, {"4", c.tens}})}}));
        openResult(3, drawResult(test::results({{3, 1}})));
        advance(2.2);
        EXPECT_THAT(textAt("node_again.panel_next"),
                    HasSubstr(std::string("in ") + c.left + " draws"));
        tapAt("node_again.btn_sure");
    }
}

TEST_F(DrawCardAnimTest, ACommonSingleShowsItsFreeDrawsAGoldSingleItsCost) {
    start();
    // Records three draws as used, so the label must show the allowance less 3, followed by the
    // allowance itself.
    setRecord(ModulesRecord::timesModule, makeMap({{"10066", makeMap({{"1", 3}})}}));
    const auto allowed = static_cast<int64_t>(uieasy::getFunctionTimesData(10066));
    openResult(1, drawResult(test::results({{3, 1}})));
    advance(2.2);
    EXPECT_TRUE(shown("node_again.btn_again.lab_free"));
    EXPECT_FALSE(shown("node_again.btn_again.node_pay"));
    EXPECT_EQ(textAt("node_again.btn_again.lab_free"),
              langtool::formatStr("sm_free_times", allowed - 3, allowed));
    tapAt("node_again.btn_sure");
    // The times record is still in place, so the change from the free label to a price comes from
    // the draw id alone.
    openResult(3, drawResult(test::results({{3, 1}})));
    advance(2.2);
    EXPECT_FALSE(shown("node_again.btn_again.lab_free"));
    EXPECT_TRUE(shown("node_again.btn_again.node_pay"));
    EXPECT_EQ(textAt("node_again.btn_again.node_pay.lab_cost"), "1");
}

TEST_F(DrawCardAnimTest, TheCommonSingleDrawPlaysItsOwnAnimation) {
    start();
    DrawCardAnimView* view = openResult(1, drawResult(test::results({{3, 1}})));
    ASSERT_NE(view, nullptr);
    advance(0.1);
    EXPECT_EQ(view->mainAnimation()->getCurrentAnimationName(), "stand2");
}

TEST_F(DrawCardAnimTest, DeadEndsEndInButtonsOrAClose) {
    start();
    {
        SCOPED_TRACE("no draw id or no result: closed at once, no souls");
        // The first set has a result but a nil draw id; the second stops after the draw id. They
        // go straight to stackUI because openResult() always passes at least three arguments.
        for (const std::vector<Value>& args :
             {std::vector<Value>{Value(), Value(), drawResult(kTenLow)},
              std::vector<Value>{Value(3)}}) {
            refreshes_.lines.clear();
            ui_->stackUI(kView, args);
            advance(0.1);
            EXPECT_EQ(ui_->getStackTopView(), nullptr);
            // "none" means the message came without arguments, which differs from the "{}" of a
            // draw that closes with an empty souls map.
            EXPECT_THAT(refreshes_.lines, ElementsAre("none"));
        }
    }
    {
        SCOPED_TRACE("no results: the buttons at once");
        // The first result lacks "rewardShow", the second has an empty one. Both must show the
        // buttons within 0.1 s, long before "skill".
        for (const Value& result : {makeTable(), drawResult(makeTable())}) {
            openResult(4, result);
            advance(0.1);
            EXPECT_TRUE(shown("node_again"));
            tapAt("node_again.btn_sure");
        }
    }
    {
        SCOPED_TRACE("a single draw with two results: its one slot ends it");
        openResult(3, drawResult(test::results({{3, 1}, {1, 1}})));
        advance(kSkill + 0.6);
        EXPECT_THAT(shownSlots(), ElementsAre(1));
        EXPECT_TRUE(shown("node_again"));
        tapAt("node_again.btn_sure");
    }
    {
        SCOPED_TRACE("bad entries and items without a row: empty slots");
        // Set up before the screen opens, so that the missing-row line logged for item 99999 is
        // caught.
        test::LogCapture log;
        Value shownList = test::results({{3, 1}, {99999, 1}});
        // A string where an {id, count} pair belongs. Like the unknown item, it must leave item id
        // 0 in its slot and not hold back the buttons.
        shownList.asTable().append(Value("x"));
        DrawCardAnimView* view = openResult(4, drawResult(shownList));
        advance(kSkill + 0.6);
        EXPECT_EQ(view->slot(2).itemId, 0);
        EXPECT_EQ(view->slot(3).itemId, 0);
        EXPECT_TRUE(shown("node_again"));
        EXPECT_TRUE(log.contains("no item row 99999"));
        tapAt("node_again.btn_sure");
    }
    {
        SCOPED_TRACE("a draw without a row: ten slots, no guarantee line");
        DrawCardAnimView* view = openResult(99, drawResult(test::results({{3, 1}})));
        advance(kSkill + 0.6);
        EXPECT_EQ(view->drawType(), -1);
        EXPECT_EQ(view->times(), 0);
        // One result was passed, yet ten slots show: with no row to give a draw type, the screen
        // falls back to the full grid.
        EXPECT_EQ(shownSlots().size(), 10u);
        EXPECT_TRUE(shown("node_again"));
        EXPECT_FALSE(shown("node_again.panel_next"));
        tapAt("node_again.btn_sure");
    }
    {
        SCOPED_TRACE("no draw animation: the buttons, no results");
        test::ContentOverlay overlay;
        // Hidden before the screen opens, so no animation can be loaded. Slots wait for its
        // "skill" event and stay away, while the buttons still have to come so that the player can
        // leave.
        overlay.hide("res/spine/draw_card/draw_card_ani/draw_card_ani.json");
        DrawCardAnimView* view = openResult(4, drawResult(kTenLow));
        advance(kSkill + 0.6);
        EXPECT_EQ(view->mainAnimation(), nullptr);
        EXPECT_THAT(shownSlots(), IsEmpty());
        EXPECT_TRUE(shown("node_again"));
        tapAt("node_again.btn_sure");
    }
}

}  // namespace
