/*
 * Checks the dialog for a single reward set: its icon rows, the forms of reward data it accepts,
 * its title modes, and what closing it posts and closes. Tests open it through uieasy::showAwards
 * or showAwards2, step the virtual clock and read the icons' x positions from the list, whose
 * first row is a spacer. The title argument selects one of two paths: the plain dialog lays its
 * icons out at once, while the reveal waits for an event of its effect. The closing tests compare
 * the order of messages, since listeners depend on what is still open when each one arrives.
 */
#include "views/common/awards_display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_screens_fixture.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/box_easy.h"

namespace {

using ::testing::ElementsAre;
using Rows = std::vector<std::vector<double>>;

class AwardsViewTest : public test::CommonScreensFixture {
public:
    // The dialog as showAwards stacks it.
    AwardsView& open(const Value& rewards, const Value& isClose = Value(), const Value& title = "",
                     const Value& boxType = Value(), const Value& boxIndex = Value()) {
        // The title defaults to empty text, which gives the plain dialog; a test that wants the
        // reveal has to pass nil or a picture. The returned reference does not keep the view
        // alive, so a test that looks at it after closing holds a Ref.
        Ref<engine::Node> view = uieasy::showAwards(rewards, isClose, title, boxType, boxIndex);
        auto* awards = dynamic_cast<AwardsView*>(view.get());
        EXPECT_NE(awards, nullptr);
        return *awards;
    }
    // The icons' columns, without the spacer row.
    static Rows iconColumns(const AwardsView& view) {
        Rows rows = columns(*view.list());
        // The list is empty until the reveal has laid its icons out, and erasing the first row of
        // an empty vector would be undefined.
        if (!rows.empty()) rows.erase(rows.begin());
        return rows;
    }
};

TEST_F(AwardsViewTest, IconsSitInCentredRowsOfFive) {
    auto rewards = [](int n) {
        Value list = makeTable();
        // The ids repeat after five, so larger sets hold the same id more than once; the list form
        // keeps those as separate icons.
        const int ids[] = {10001, 10002, 101, 1, 902};
        for (int i = 0; i < n; ++i)
            list.asTable().append(makeList({ids[i % 5], i + 1}));
        return list;
    };
    struct Case {
        int n;
        Rows columns;
        bool bounce;
        double topPadding;
        double spacer;
    };
    // The row template is 1300 wide: w / 2 = 650.
    const Case cases[] = {
        {1, {{650}}, false, -30, 70},
        {2, {{525, 775}}, false, -30, 70},
        {3, {{400, 650, 900}}, false, -30, 70},
        {5, {{150, 400, 650, 900, 1150}}, false, -30, 70},
        {6, {{150, 400, 650, 900, 1150}, {150}}, true, 10, 10},
        {11, {{150, 400, 650, 900, 1150}, {150, 400, 650, 900, 1150}, {150}}, true, 10, 10},
    };
    // Columns are 250 apart and a first row of n icons starts at 650 - 125 * (n - 1): 525 for two,
    // 150 for five. The sixth icon goes under the first column at 150 instead of to the middle.
    // One row does not bounce and is set lower by a spacer of 70 with top padding -30; from two
    // rows on the list bounces, and both values are 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        AwardsView& view = open(rewards(c.n));
        Ref<ViewBase> keep(&view);
        advance(0.5);
        EXPECT_EQ(iconColumns(view), c.columns);
        EXPECT_EQ(view.list()->isBounceEnabled(), c.bounce);
        EXPECT_EQ(view.list()->getTopPadding(), c.topPadding);
        EXPECT_EQ(view.list()->getBottomPadding(), 20);
        EXPECT_EQ(view.list()->getItemsMargin(), 40);
        EXPECT_FALSE(view.list()->isScrollBarEnabled());
        EXPECT_EQ(view.list()->getItem(0)->getContentSize().height, c.spacer);
        // An anchor of 1 fixes the list at its top edge.
        EXPECT_EQ(view.list()->getAnchorPoint().y, 1);
        view.onClose();
        advance(0.5);
    }
}

TEST_F(AwardsViewTest, IconsAreBuiltTwoAFrame) {
    Value rewards = makeTable();
    for (int i = 0; i < 10; ++i)
        rewards.asTable().append(makeList({10001, i + 1}));
    AwardsView& view = open(rewards);
    size_t icons = 0;
    std::vector<size_t> perFrame;
    // Ten icons at two a frame need five frames; seven leave some room for a frame that adds none.
    for (int frame = 0; frame < 7; ++frame) {
        // Frames are stepped one by one, so the icons added by each can be told apart.
        director().stepFrame(0.01);
        size_t now = 0;
        for (const auto& row : iconColumns(view))
            now += row.size();
        perFrame.push_back(now - icons);
        icons = now;
    }
    // Without this total, the limit below would also hold for a dialog that built nothing.
    EXPECT_EQ(icons, 10u);
    for (size_t added : perFrame)
        EXPECT_LE(added, 2u);
}

TEST_F(AwardsViewTest, BothRewardFormsAndBadEntries) {
    struct Case {
        const char* name;
        Value rewards;
        Rows columns;
    };
    // Left out are the entry whose id is text that is no number, the one without a count and the
    // one whose count is "many". The last entry is good: what follows id and count is ignored.
    Value mixed = makeList({makeList({10001, 5}), makeList({"x", 5}), makeList({10002}),
                            makeList({10002, "many"}), makeList({101, 2, "extra"})});
    // Ids and counts written as text are accepted when they are numbers, as with keys that come
    // from JSON.
    Value textKeys = makeTable();
    textKeys.set("10001", 500);
    textKeys.set("101", "2");
    const Case cases[] = {
        {"map form, in insertion order", makeMap({{10001, 500}, {101, 2}}), {{525, 775}}},
        {"JSON keys", textKeys, {{525, 775}}},
        // Three of five entries are bad: the two good ones make the row.
        {"bad entries", mixed, {{525, 775}}},
        // An id without an item row keeps its column: the icons stay at 1 and 3 of 3.
        {"id without a row",
         makeList({makeList({10001, 1}), makeList({777, 1}), makeList({1, 1})}),
         {{400, 900}}},
        {"not a record", Value(7), {}},
        {"empty", makeTable(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AwardsView& view = open(c.rewards);
        Ref<ViewBase> keep(&view);
        advance(0.3);
        // Data that is no record and an empty set both give no icon rows, and the dialog still
        // opens.
        EXPECT_EQ(iconColumns(view), c.columns);
        // The spacer row is there whatever the set holds.
        EXPECT_GE(view.list()->getItemCount(), 1u);
        view.onClose();
        advance(0.5);
    }
}

TEST_F(AwardsViewTest, TheTitleArgumentChoosesPlainOrReveal) {
    struct Case {
        const char* name;
        Value title;
        bool reveal;
        std::string picture;
    };
    // Only nil, false and a picture path choose the reveal; other text gives the plain dialog and
    // is not itself displayed, as the label reads "Rewards" even for "Rewards!". A path that leads
    // out of the package still gives the reveal, but with a replacement picture.
    const Case cases[] = {
        {"empty text", "", false, ""},
        {"any text", "Rewards!", false, ""},
        {"nil", Value(), true, "award_yq/award_title.astc"},
        {"false", false, true, "award_yq/award_title.astc"},
        {"a picture", "award_yq/award_mark.astc", true, "award_yq/award_mark.astc"},
        {"a picture outside the package", "../secret.astc", true,
         "3_lingsansucai_yq/weizhi_avatar.astc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AwardsView& view = open(makeMap({{10001, 5}}), Value(), c.title);
        Ref<ViewBase> keep(&view);
        EXPECT_EQ(view.isReveal(), c.reveal);
        EXPECT_EQ(view.labTitle()->isVisible(), !c.reveal);
        EXPECT_EQ(view.labTitle()->getString(), "Rewards");
        EXPECT_EQ(view.imgTitle()->isVisible(), c.reveal);
        if (c.reveal) {
            EXPECT_EQ(view.imgTitle()->getPictureName(), c.picture);
        }
        // Right after opening, the hint is visible in the plain dialog only; the reveal brings it
        // in after the icons.
        EXPECT_EQ(view.labHint()->isVisible(), !c.reveal);
        if (!c.reveal) {
            // The plain dialog lays its icons out at once.
            director().stepFrame(0.01);
            EXPECT_EQ(iconColumns(view), (Rows{{650}}));
        }
        view.onClose();
        advance(0.5);
    }
}

TEST_F(AwardsViewTest, TheRevealShowsTheIconsATenthAfterTheEffectsInskill) {
    AwardsView& view = open(makeMap({{10001, 5}, {10002, 1}}), Value(), Value());
    // The title starts large and transparent and settles at scale 1.
    EXPECT_EQ(view.imgTitle()->getScale(), 5);
    // Read before the first frame, while the title still has its starting values.
    EXPECT_EQ(view.imgTitle()->getOpacity(), 0);
    // The effect is added 0.2 s after opening; its "inskill" fires 0.5 s into "lingqudaoju".
    advance(0.19);
    engine::Node* center = view.getResourceNode("node_center");
    EXPECT_EQ(center->getChildrenCount(), 0u);
    advance(0.02);
    ASSERT_EQ(center->getChildrenCount(), 1u);
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(center->getChildren()[0].get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getCurrentAnimationName(), "lingqudaoju");
    EXPECT_TRUE(effect->isTwoColorTint());

    // inskill at about 0.71 s: nothing before 0.81 s, the icons right after.
    advance(0.58);
    EXPECT_EQ(view.imgTitle()->getScale(), 1);
    EXPECT_EQ(view.imgTitle()->getOpacity(), 255);
    // At 0.79 s the title has settled but the icons are still held back: 0.2 s to the effect, 0.5
    // s to its event and 0.1 s more make about 0.8 s.
    EXPECT_EQ(view.list()->getItemCount(), 0u);
    advance(0.04);
    EXPECT_EQ(iconColumns(view), (Rows{{525, 775}}));
    // The icons are already in the list at 0.83 s, but the list is still fading in; the hint
    // follows by 0.93 s.
    EXPECT_LT(view.list()->getOpacity(), 255);
    EXPECT_FALSE(view.labHint()->isVisible());
    advance(0.1);
    EXPECT_TRUE(view.labHint()->isVisible());
    advance(1);
    EXPECT_EQ(view.list()->getOpacity(), 255);
    EXPECT_EQ(view.labHint()->getOpacity(), 255);
}

TEST_F(AwardsViewTest, ARevealEffectWithoutItsEventStillShowsTheIcons) {
    struct Case {
        const char* name;
        const char* descriptor;
    };
    // The first effect plays its animation but has no event to wait for; the second does not even
    // have the animation. In both cases the icons must not depend on an event that cannot fire.
    const Case cases[] = {
        {"no inskill", R"({"animations": {"lingqudaoju": {"duration": 0.5}}})"},
        {"no animation", R"({"animations": {"play": {"duration": 0.5}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the descriptor is replaced, or a skeleton loaded earlier could be used
        // again and the case would test the old effect.
        engine::SkeletonCache::instance().clear();
        overlay_->add("res/spine/common/item_get/item_get.json", c.descriptor);
        AwardsView& view = open(makeMap({{10001, 5}}), Value(), Value());
        Ref<ViewBase> keep(&view);
        advance(1.5);
        EXPECT_EQ(iconColumns(view), (Rows{{650}}));
        view.onClose();
        advance(0.5);
    }
}

TEST_F(AwardsViewTest, TheBackdropClosesFromOneSecondOn) {
    Ref<ViewBase> below = ui_->stackUI("test.plain");
    advance(0.5);
    AwardsView& view = open(makeMap({{10001, 5}}));
    Ref<ViewBase> keep(&view);
    // Taps come at 0.5 s and at 1.2 s, on either side of the limit of one second.
    advance(0.5);
    tapBackdrop();
    EXPECT_NE(view.getParent(), nullptr);
    advance(0.7);
    // Counted just before the tap that closes, so only the sound of that tap makes the difference
    // of one.
    const int closes = played("ui/button_close");
    tapBackdrop();
    EXPECT_EQ(view.getParent(), nullptr);
    EXPECT_EQ(played("ui/button_close"), closes + 1);
    // Without isClose the screen below stays.
    EXPECT_NE(below->getParent(), nullptr);
}

TEST_F(AwardsViewTest, ClosingPostsTheBoxThenClosesThenPostsTheGuideEvent) {
    MessageLog log;
    log.listen({"onRefreshBox", "MsgGuideEvent", "MsgViewClose"});
    Ref<ViewBase> below = ui_->stackUI("test.plain");
    advance(0.5);
    // isClose is true, so the screen below is closed along with the dialog; 1 and 3 are the box
    // type and index that onRefreshBox has to carry.
    AwardsView& view = open(makeMap({{10001, 5}}), true, "", 1, 3);
    Ref<ViewBase> keep(&view);
    // The log gives the order of the messages; these two handlers record what was still open when
    // each one arrived.
    std::vector<std::string> seen;
    message::regMessage(
        "onRefreshBox", &seen, [&](std::vector<std::string>&, std::string_view, Args) {
            seen.push_back(view.getParent() ? "box, dialog open" : "box, dialog gone");
        });
    message::regMessage(
        "MsgGuideEvent", &seen, [&](std::vector<std::string>&, std::string_view, Args) {
            seen.push_back(below->getParent() ? "guide, below open" : "guide, below gone");
        });
    advance(1.2);
    tapBackdrop();
    advance(0.1);
    // The handlers refer to locals of this test, so they are removed while those still exist.
    message::unRegTargetMessages(&seen);
    // The box message goes out while the dialog is still open, and the guide event only after the
    // screen below has gone as well. Moving either of them would let its listeners see other
    // screens.
    EXPECT_THAT(seen, ElementsAre("box, dialog open", "guide, below gone"));
    EXPECT_THAT(log.lines, ElementsAre("onRefreshBox 1 3", "MsgViewClose 1 common.awards_display",
                                       "MsgViewClose 0 test.plain", "MsgGuideEvent 12 awardsView"));
    EXPECT_EQ(ui_->getUIStackTopIdx(), 0);
}

TEST_F(AwardsViewTest, WithoutABoxOnlyTheGuideEventIsPosted) {
    MessageLog log;
    log.listen({"onRefreshBox", "MsgGuideEvent"});
    AwardsView& view = open(makeMap({{10001, 5}}));
    Ref<ViewBase> keep(&view);
    view.close();
    // A second close has to do nothing, or the guide event would be posted twice.
    view.close();
    EXPECT_THAT(log.lines, ElementsAre("MsgGuideEvent 12 awardsView"));
}

TEST_F(AwardsViewTest, IsCloseOverTheRootClosesTheDialogOnly) {
    AwardsView& view = open(makeMap({{10001, 5}}), true);
    Ref<ViewBase> keep(&view);
    view.close();
    advance(0.1);
    EXPECT_EQ(view.getParent(), nullptr);
    // The root is the only screen below, and isClose must not take it away: it stays in place
    // although the flag is true.
    EXPECT_TRUE(ui_->rootIs("test.plain"));
    EXPECT_NE(ui_->getUIRoot()->getParent(), nullptr);
}

TEST_F(AwardsViewTest, TheMessageLayerFormIsADialogOfThatLayer) {
    Ref<engine::Node> node = uieasy::showAwards2(makeMap({{10001, 5}}), Value(), "");
    auto* view = dynamic_cast<AwardsView*>(node.get());
    ASSERT_NE(view, nullptr);
    // This form goes straight into the message layer instead of onto the screen stack, so both its
    // parent and the layer's count are checked, before and after closing.
    EXPECT_EQ(view->getParent(), &ui_->messageLayer());
    EXPECT_EQ(ui_->rootLayerCount("messageLayer"), 1);
    advance(0.2);
    EXPECT_EQ(iconColumns(*view), (Rows{{650}}));
    view->close();
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(ui_->rootLayerCount("messageLayer"), 0);
}

TEST_F(AwardsViewTest, AnIconTapShowsTheItemTip) {
    AwardsView& view = open(makeList({makeList({10002, 20})}));
    advance(0.6);
    // Row 0 is the spacer, so the first icons are in row 1.
    engine::Widget* row = view.list()->getItem(1);
    ASSERT_EQ(row->getChildrenCount(), 1u);
    engine::touch::tap(engine::touch::centreOf(*row->getChildren()[0]));
    advance(0.1);
    // Ends the test here if the tap opened nothing, since the lines below need a view on top.
    ASSERT_FALSE(ui_->uiStack().empty());
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), "common.tips.tips_entrance");
    const std::vector<Value>& args = ui_->getStackTopView()->initArgs();
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], Value(0));
    // The tip is given the id and count of the tapped entry, both as numbers.
    EXPECT_EQ(args[1].get("itemId"), Value(10002));
    EXPECT_EQ(args[1].get("count"), Value(20));
}

TEST_F(AwardsViewTest, ClosingWhileIconsAreBuiltStopsTheTask) {
    Value rewards = makeTable();
    // Forty icons at two a frame take at least 20 frames, so closing after one frame catches the
    // task with most of its work left.
    for (int i = 0; i < 40; ++i)
        rewards.asTable().append(makeList({10001, i + 1}));
    AwardsView& view = open(rewards);
    Ref<ViewBase> keep(&view);
    director().stepFrame(0.01);
    view.close();
    // Taken after closing; any row added in the next 0.5 s would mean that the task had outlived
    // its dialog. The Ref above keeps the list readable until then.
    const size_t rows = view.list()->getItemCount();
    advance(0.5);
    EXPECT_EQ(view.list()->getItemCount(), rows);
    // The coroutine flag has to be back at 0 as well, and stopping halfway must not be reported as
    // an error.
    EXPECT_EQ(app_.uiCoroutineFlag, 0);
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
