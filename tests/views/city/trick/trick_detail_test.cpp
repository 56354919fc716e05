// The trick detail on the real view stack over the city's player and the loopback test server:
// the arrows and paging, a locked, an unlocked and a top-star trick, the redraw on item changes,
// the unlock and the star-up with their blocker, power change and popups, refusals, the effect
// without its animation, the bad argument and the closing message.

#include "views/city/trick/trick_detail_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_ui.h"
#include "engine/director.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "trick_fixture.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a successful reply whose autoStore holds the changes to merge into the player. The text
// must be valid JSON, because the decoded value is dereferenced at once.
Value ok(std::string_view autoStore) {
    auto decoded = jsonDecode(autoStore);
    return makeMap({{"code", 0}, {"data", makeMap({{"autoStore", *decoded}})}});
}
// A code other than 0 and no data, so there is nothing to merge.
Value refused() {
    return makeMap({{"code", 5}, {"message", "refused"}});
}

// Counts closing messages for as long as it lives. It registers its own address as the target, so
// it must stay in place and must unregister before it goes.
struct Closings {
    Closings() {
        message::regMessage("trick_reset_view", this,
                            [](Closings& self, std::string_view, Args) { ++self.count; });
    }
    ~Closings() { message::unRegTargetMessages(this); }
    int count = 0;
};

// Part nodes are named from 1 while partCell() counts from 0: partCell(0) is node_part_1.
class TrickDetail : public test::TrickFixture {
protected:
    std::string partLevel(TrickDetailView& v, int i) {
        return textAt(v, "panel_centre.node_part_" + std::to_string(i) + ".lab_level");
    }
    bool partBadge(TrickDetailView& v, int i) {
        return shownAt(v, "panel_centre.node_part_" + std::to_string(i) + ".img_badge");
    }
    // Both popups are stubbed together, so a test would also notice the wrong one opening.
    const std::vector<std::string> kPopups{std::string(TrickDetailView::kUnlockView),
                                           std::string(TrickDetailView::kUpView)};
};

TEST_F(TrickDetail, ArrowsShowBesideTheEndsOfTheUseTypeAndPagingWraps) {
    const struct {
        int64_t id;
        bool left, right;
        size_t listed;
    } cases[] = {
        {1, false, true, 2},   // the first of type 1 (tricks 1 and 3)
        {3, true, false, 2},   // the last
        {2, false, false, 1},  // alone in type 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TrickDetailView* v = openDetail(c.id);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->listSize(), c.listed);
        EXPECT_EQ(shownAt(*v, "btn_left"), c.left);
        EXPECT_EQ(shownAt(*v, "btn_right"), c.right);
        clearScreens();
    }
    TrickDetailView* v = openDetail(3);
    // Trick 3 has no right arrow, so paging is called directly to go past the end. With two tricks
    // in the list, one step forward from the last gives the first, and one step back from the
    // first gives the last.
    v->page(1);
    EXPECT_EQ(v->shown().id, 1);
    EXPECT_FALSE(shownAt(*v, "btn_left"));
    EXPECT_TRUE(shownAt(*v, "btn_right"));
    v->page(-1);
    EXPECT_EQ(v->shown().id, 3);
    v->page(-1);
    EXPECT_EQ(v->shown().id, 1);
    EXPECT_EQ(textAt(*v, "panel_board.lab_name"), "Iron Phalanx");
}

TEST_F(TrickDetail, ALockedTrickShowsLevelZeroPartsWithoutBadgesAndTellsWhyAPartWillNotOpen) {
    test::StubViews stubs({std::string(TrickDetailView::kPartView)});
    // Enough material is in hand, so the missing badges come from the lock and not from a lack of
    // items.
    setItems({{"671", 50}});
    TrickDetailView* v = openDetail(1);
    ASSERT_NE(v, nullptr);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(partLevel(*v, i), "+0");
        EXPECT_FALSE(partBadge(*v, i));
    }
    // Trick 1 has three parts; the fourth node stays hidden.
    EXPECT_FALSE(shownAt(*v, "panel_centre.node_part_4"));
    EXPECT_FALSE(shownAt(*v, "panel_bonus"));
    EXPECT_TRUE(shownAt(*v, "panel_unlock"));
    EXPECT_FALSE(shownAt(*v, "panel_star_up"));
    tapNode(*v->partCell(0));
    advance(0.1);
    EXPECT_THAT(toasts(), ElementsAre("Unlock the trick to raise its parts."));
    EXPECT_THAT(stubs.opened(), IsEmpty());
}

TEST_F(TrickDetail, TheUnlockButtonAndTheCostCountFollowTheItemsAndCurrencies) {
    test::StubViews stubs({std::string(TrickDetailView::kObtainView)});
    setPlayer({{"gold", 100}});
    TrickDetailView* v = openDetail(1);
    EXPECT_FALSE(shownAt(*v, "panel_unlock.btn_unlock"));
    EXPECT_TRUE(shownAt(*v, "panel_unlock.btn_obtain"));
    // The last text of the cost node reads owned/needed: 100 of 200 gold, hence the obtain button
    // and no unlock button.
    EXPECT_EQ(texts(*v->getResourceNode("panel_unlock.node_cost")).back(), "100/200");
    tapAt(*v, "panel_unlock.node_cost.cost_item");
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(10002));
    clearScreens();
    // clearScreens() closed the earlier view, so the old pointer must not be used any more.
    v = openDetail(1);
    // Merging changes the data; the message after it makes the open view redraw.
    merge(makeMap({{"autoStore", makeMap({{"0", makeMap({{"gold", 250}})}})}}));
    message::postMessage("itemRefresh");
    EXPECT_TRUE(shownAt(*v, "panel_unlock.btn_unlock"));
    EXPECT_FALSE(shownAt(*v, "panel_unlock.btn_obtain"));
    EXPECT_EQ(texts(*v->getResourceNode("panel_unlock.node_cost")).back(), "250/200");
}

TEST_F(TrickDetail, AnItemChangeRedrawsThePartBadges) {
    // The list holds the star, then each part's level by id. At star 1 the cap is 6, so part 13 at
    // level 5 is the one that can still rise.
    setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 5}]})");
    TrickDetailView* v = openDetail(1);
    EXPECT_FALSE(partBadge(*v, 3));
    setItems({{"671", 12}});
    message::postMessage("itemRefresh");
    EXPECT_TRUE(partBadge(*v, 3));
    EXPECT_FALSE(partBadge(*v, 1));  // at the cap of star 1
    EXPECT_EQ(partLevel(*v, 3), "+5");
    EXPECT_TRUE(shownAt(*v, "panel_bonus"));
}

TEST_F(TrickDetail, TheTopStarShowsOnlyTheMarkAndItsPartsStillOpen) {
    test::StubViews stubs({std::string(TrickDetailView::kPartView)});
    setTricks(R"({"3": [5, {"31": 9, "32": 9, "33": 9}]})");
    TrickDetailView* v = openDetail(3);
    EXPECT_TRUE(shownAt(*v, "panel_max"));
    EXPECT_FALSE(shownAt(*v, "panel_star_up"));
    EXPECT_FALSE(shownAt(*v, "panel_unlock"));
    EXPECT_EQ(stars(v->getResourceNode("panel_board.node_stars")), std::make_pair(5, 0));
    tapNode(*v->partCell(1));
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(1), Value(3));
    // partCell(1) is the second part, id 32; the screen receives the trick's id and then the
    // part's own state.
    EXPECT_EQ(stubs.opened()[0].args.at(2).getInt("id"), 32);
    EXPECT_EQ(stubs.opened()[0].args.at(2).getInt("level"), 9);
}

TEST_F(TrickDetail, AStarUpWithAPartBelowTheCapTellsTheCapAndSendsNothing) {
    // The server runs although no reply is prepared, so that a request, if one were sent, would
    // show up in sent().
    startServer();
    setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 5}]})");
    TrickDetailView* v = openDetail(1);
    EXPECT_EQ(textAt(*v, "panel_star_up.lab_condition"), "Raise every part to +6 to add a star");
    EXPECT_FALSE(v->glowShown());
    tapAt(*v, "panel_star_up.btn_star_up");
    advance(0.2);
    EXPECT_THAT(toasts(), ElementsAre("Every part must reach level 6 first."));
    EXPECT_THAT(sent("trick/star"), IsEmpty());
}

TEST_F(TrickDetail, AnUnlockBlocksTouchesUntilTheEffectEndsThenOpensItsPopupWithTheNewState) {
    test::StubViews stubs(kPopups);
    // The reply makes trick 1 active with its parts at 0, lowers gold from 300 to 100 and raises
    // the power to 4500.
    startServer(
        makeMap({{"trick/active", ok(R"({"3": {"23": {"1": [0, {"11": 0, "12": 0, "13": 0}]}},
                                 "0": {"gold": 100, "cp": 4500}})")}}));
    setPlayer({{"gold", 300}});
    TrickDetailView* v = openDetail(1);
    tapAt(*v, "panel_unlock.btn_unlock");
    ASSERT_TRUE(settle());
    // Just far enough to be inside the effect: the data is already new, while the popup still has
    // to wait.
    advance(0.04);
    EXPECT_THAT(sent("trick/active"), ElementsAre(R"({"trickId":1})"));
    EXPECT_TRUE(v->blocked());
    EXPECT_TRUE(v->shown().isActive);  // refreshed at once
    EXPECT_THAT(stubs.opened(), IsEmpty());
    // The power change stands at a third of the screen's width, 180 up, counting from 4321.
    engine::Node* counter = ui_->messageLayer().getChildByName("nodeZongZL");
    ASSERT_NE(counter, nullptr);
    const engine::Size win = engine::Director::instance().getWinSize();
    EXPECT_DOUBLE_EQ(counter->getPositionX(), win.width / 3);
    EXPECT_DOUBLE_EQ(counter->getPositionY(), 180);
    // Counting begins at the power held before the reply, so the old value must be kept from
    // before the merge.
    EXPECT_EQ(textOf(counter->getChildByName("labZZL")), "4321");
    advance(1.6);  // ui_qmshengxing3 lasts 1.5 s
    EXPECT_FALSE(v->blocked());
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, TrickDetailView::kUnlockView);
    // The popup gets the state after the unlock, not the one that was on screen when the button
    // was tapped.
    EXPECT_EQ(stubs.opened()[0].args.at(1).get("isActive"), Value(true));
    EXPECT_EQ(partLevel(*v, 1), "+0");
    EXPECT_TRUE(shownAt(*v, "panel_star_up"));
}

TEST_F(TrickDetail, ARefusedRequestStartsNothing) {
    test::StubViews stubs(kPopups);
    startServer(makeMap({{"trick/active", refused()}, {"trick/star", refused()}}));
    setPlayer({{"gold", 300}});
    TrickDetailView* v = openDetail(1);
    tapAt(*v, "panel_unlock.btn_unlock");
    ASSERT_TRUE(settle());
    // The refusal brings up an error panel, which is closed before the view is examined.
    closeErrorPanel();
    // Longer than the 1.5 s effect, so a popup that followed a refused request would have opened
    // by now.
    advance(2);
    EXPECT_FALSE(v->blocked());
    EXPECT_FALSE(v->shown().isActive);
    EXPECT_THAT(stubs.opened(), IsEmpty());
    // Puts every part at the cap, so the star-up gets past the view's own check and the refusal
    // comes from the server.
    setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 6}]})");
    message::postMessage("itemRefresh");
    v->starUp();
    ASSERT_TRUE(settle());
    closeErrorPanel();
    advance(2);
    EXPECT_FALSE(v->blocked());
    EXPECT_THAT(stubs.opened(), IsEmpty());
    EXPECT_EQ(v->shown().level, 1);
}

TEST_F(TrickDetail, AStarUpFliesThePartsInAndOpensTheStarPopupAfterTheEffect) {
    test::StubViews stubs(kPopups);
    startServer(
        makeMap({{"trick/star", ok(R"({"3": {"23": {"1": [2, {"11": 6, "12": 6, "13": 6}]}}})")}}));
    setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 6}]})");
    TrickDetailView* v = openDetail(1);
    // All parts are at the cap of 6, which lights the glow; with one part at 5 it stays off.
    EXPECT_TRUE(v->glowShown());
    v->starUp();
    ASSERT_TRUE(settle());
    advance(0.04);
    EXPECT_TRUE(v->blocked());
    EXPECT_TRUE(shownAt(*v, "panel_centre.img_ring_glow"));
    advance(0.8);  // the glow's 0.5 s, then the first parts' lights
    // The part's cell is hidden while its light flies in and has to be visible again once the
    // effect is over.
    EXPECT_FALSE(v->partCell(0)->isVisible());
    EXPECT_TRUE(v->blocked());
    // About 2.4 s in total since the reply, enough for the glow, the flights and the effect.
    advance(1.6);
    EXPECT_FALSE(v->blocked());
    EXPECT_FALSE(shownAt(*v, "panel_centre.img_ring_glow"));
    EXPECT_TRUE(v->partCell(0)->isVisible());
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, TrickDetailView::kUpView);
    EXPECT_EQ(stubs.opened()[0].args.at(1).getInt("level"), 2);
    // The view already shows the next goal: the cap moves from 6 at star 1 to 9 at star 2.
    EXPECT_EQ(textAt(*v, "panel_star_up.lab_condition"), "Raise every part to +9 to add a star");
}

TEST_F(TrickDetail, AnEffectWithoutTheAnimationCompletesAtOnceSoTheBlockerNeverStays) {
    // Five parts ask for "ui_qmshengxing5", which the effect lacks.
    test::StubViews stubs(kPopups);
    // Gives trick 1 a fourth and a fifth part before the view opens, since the animation's name
    // follows the number of parts.
    setTrickField(1, "partId4", Value(21));
    setTrickField(1, "partId5", Value(22));
    setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 6, "21": 6, "22": 6}]})");
    TrickDetailView* v = openDetail(1);
    ASSERT_TRUE(v->shown().canUp);
    // Called directly, without a request, because just the ending of the effect matters here.
    v->playSuccess(TrickDetailView::Animation::StarUp, Value(0));
    // Covers the glow's 0.5 s; the absent animation must add no wait after it, or the blocker
    // would still be up.
    advance(0.6);
    EXPECT_FALSE(v->blocked());
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, TrickDetailView::kUpView);
}

TEST_F(TrickDetail, AMissingOrWrongArgumentClosesAtOnceAndEveryClosePostsTheResetMessage) {
    Closings closings;
    // No argument, one that is no map, an id that is no number, and an id that no trick has.
    for (const Value& arg : {Value(), Value(3), makeMap({{"id", "x"}}), makeMap({{"id", 99}})}) {
        SCOPED_TRACE(arg.describe());
        closings.count = 0;
        ui_->stackUI(TrickDetailView::kViewName, {arg});
        advance(0.1);
        EXPECT_EQ(ui_->getStackViewByName(TrickDetailView::kViewName), nullptr);
        // Exactly one message per opening, even though the view closed itself before showing
        // anything.
        EXPECT_EQ(closings.count, 1);
    }
    closings.count = 0;
    TrickDetailView* v = openDetail(2);
    // The ordinary way out must post the same single message as the early one.
    tapAt(*v, "btn_close");
    advance(0.1);
    EXPECT_EQ(ui_->getStackViewByName(TrickDetailView::kViewName), nullptr);
    EXPECT_EQ(closings.count, 1);
}

}  // namespace
