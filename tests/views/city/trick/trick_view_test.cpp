// The trick list on the real view stack over the city's player: the count, the cells of each use
// type with their stars and badges, the tab kept across the detail's close, the empty page, the
// one-trick table and the cell's tap.

#include "views/city/trick/trick_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "trick_fixture.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Cases set the player's gold, items and trick record first, then open the list and read its
// cells, tabs and badges, so a later change of data shows only what the list redraws by itself.
class TrickList : public test::TrickFixture {
protected:
    // What one cell shows. The stars are the lit ones, then the grey ones; a trick at star 1 reads
    // (1, 4).
    struct Cell {
        std::string name;
        std::pair<int, int> stars;
        bool badge = false;
    };
    static Cell cell(engine::Widget* w) {
        // A cell without a badge node counts as one without a badge, the same as a hidden badge.
        engine::Node* badge = w->getChildByName("img_badge");
        return {textOf(w->getChildByName("lab_name")), stars(w->getChildByName("node_stars")),
                badge && badge->isVisible()};
    }
};

TEST_F(TrickList, NothingUnlockedCountsZeroWithGreyCellsAndBadgesOnlyOnWhatIsAffordable) {
    setPlayer({{"gold", 300}});  // trick 1 costs 200, trick 2 400, trick 3 800
    TrickView& list = openList();
    EXPECT_EQ(textAt(list, "lab_count"), "Unlocked tricks: 0/3");
    EXPECT_EQ(list.chosenTab(), 1);
    // The chosen tab's button is disabled and the other stays enabled; the checks after
    // chooseTab(2) expect the two to swap.
    EXPECT_FALSE(list.tabButton(1)->isEnabled());
    const auto cells = list.shownCells();
    ASSERT_EQ(cells.size(), 2u);  // tricks 1 and 3
    const Cell first = cell(cells[0]);
    EXPECT_EQ(first.name, "Iron Phalanx");
    EXPECT_EQ(first.stars, std::make_pair(0, 5));
    EXPECT_TRUE(first.badge);
    const Cell third = cell(cells[1]);
    EXPECT_EQ(third.name, "Burning Vanguard");
    EXPECT_EQ(third.stars, std::make_pair(0, 5));
    EXPECT_FALSE(third.badge);
    // A tab carries a badge when one of its cells does: 300 gold covers trick 1's 200 on tab 1,
    // but not trick 2's 400 on tab 2.
    EXPECT_TRUE(list.tabBadge(1)->isVisible());
    EXPECT_FALSE(list.tabBadge(2)->isVisible());
    list.chooseTab(2);
    ASSERT_EQ(list.shownCells().size(), 1u);
    EXPECT_FALSE(cell(list.shownCells()[0]).badge);  // 400 gold not held
    EXPECT_FALSE(list.tabButton(2)->isEnabled());
    EXPECT_TRUE(list.tabButton(1)->isEnabled());
}

TEST_F(TrickList, TheDetailsCloseRebuildsTheSameTabWithTheNewCountStarsAndMarks) {
    setPlayer({{"gold", 1000}});
    TrickView& list = openList();
    list.chooseTab(2);
    EXPECT_TRUE(cell(list.shownCells()[0]).badge);
    // The unlock and a star-up happened in the detail.
    setPlayer({{"gold", 0}});
    // The entry holds the star first, then the level of each part. Star 1 unlocks trick 2, hence
    // 1/3 and one lit star of five.
    setTricks(R"({"2": [1, {"21": 0, "22": 0, "23": 0}]})");
    // Hidden by hand in place of an open detail, so that the visibility check below depends on the
    // message. No frame is run after the post, so the handler must finish its work within it.
    list.getResourceNode()->setVisible(false);
    message::postMessage("trick_reset_view");
    EXPECT_TRUE(list.getResourceNode()->isVisible());
    EXPECT_EQ(list.chosenTab(), 2);
    EXPECT_EQ(textAt(list, "lab_count"), "Unlocked tricks: 1/3");
    ASSERT_EQ(list.shownCells().size(), 1u);
    const Cell second = cell(list.shownCells()[0]);
    EXPECT_EQ(second.stars, std::make_pair(1, 4));
    EXPECT_FALSE(second.badge);  // level 1 of its parts costs 2 of item 671, none held
    EXPECT_FALSE(list.tabBadge(2)->isVisible());
}

TEST_F(TrickList, TheTopStarLightsEveryStarAndBadgesOnlyWhileAPartCanRise) {
    // Trick 3 at star 5: the cap is 18 and level 10 costs 20 of item 671.
    setTricks(R"({"3": [5, {"31": 9, "32": 9, "33": 9}]})");
    setPlayer({{"gold", 0}});  // trick 1's unlock is no badge here
    const struct {
        int64_t items;
        // The two sides of the price: 20 items pay for level 10 and light the badge, 19 do not.
        bool badge;
    } cases[] = {{20, true}, {19, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        setItems({{"671", c.items}});
        TrickView& list = openList();
        const auto cells = list.shownCells();
        ASSERT_EQ(cells.size(), 2u);
        const Cell third = cell(cells[1]);
        EXPECT_EQ(third.stars, std::make_pair(5, 0));
        EXPECT_EQ(third.badge, c.badge);
        EXPECT_EQ(list.tabBadge(1)->isVisible(), c.badge);
        // At the top star nothing is left to raise there, so the badge above can come from the
        // parts alone.
        const uieasy::TrickState state = uieasy::trickDataHandler()->at(3);
        EXPECT_TRUE(state.isMax);
        EXPECT_FALSE(state.canUp);
        clearScreens();
    }
}

TEST_F(TrickList, ANextLevelCostingOnlyCurrencyIsReadyWhateverTheSilver) {
    setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 5}]})");
    setPlayer({{"silver", 0}});
    // Part 13 stands at 5, so the row changed is that of its next level. With silver at 0 the
    // badge must still show, so the 6000 is not held against the player.
    partRow(13, 6).set("cost", makeList({makeList({10001, 6000})}));
    TrickView& list = openList();
    EXPECT_TRUE(cell(list.shownCells()[0]).badge);
    EXPECT_TRUE(list.tabBadge(1)->isVisible());
}

TEST_F(TrickList, AUseTypeWithoutTricksShowsAnEmptyPage) {
    // Trick 2 moves to the first use type, which leaves three cells on tab 1 and none on tab 2.
    // Going back to tab 1 shows that the empty page leaves nothing behind.
    setTrickField(2, "type", Value(1));
    TrickView& list = openList();
    EXPECT_EQ(list.shownCells().size(), 3u);
    list.chooseTab(2);
    EXPECT_THAT(list.shownCells(), IsEmpty());
    list.chooseTab(1);
    EXPECT_EQ(list.shownCells().size(), 3u);
}

TEST_F(TrickList, ATableOfOneTrickOrNoneClosesTheListAtOnce) {
    // Emptying rows 2 and 3 leaves trick 1 as the only one in the table.
    alterConfigs->trick.set(2, Value());
    alterConfigs->trick.set(3, Value());
    ui_->stackUI(TrickView::kViewName);
    advance(0.1);
    EXPECT_EQ(ui_->getStackViewByName(TrickView::kViewName), nullptr);
}

TEST_F(TrickList, ACellOpensTheDetailWithItsStateAndTheListHidesUntilTheDetailCloses) {
    test::StubViews stubs({std::string(TrickView::kDetailView)});
    setTricks(R"({"3": [2, {"31": 1, "32": 0, "33": 0}]})");
    TrickView& list = openList();
    // Tab 1 holds tricks 1 and 3, so its second cell is trick 3.
    tapNode(*list.shownCells()[1]);
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const Value arg = stubs.opened()[0].args.at(0);
    EXPECT_EQ(arg.getInt("id"), 3);
    // The level handed over is the star, the first field of the entry, not the level of a part.
    EXPECT_EQ(arg.getInt("level"), 2);
    EXPECT_EQ(arg.get("isActive"), Value(true));
    list.getResourceNode()->setVisible(false);
    message::postMessage("trick_reset_view");
    EXPECT_TRUE(list.getResourceNode()->isVisible());
}

TEST_F(TrickList, TheRulesOpenHelpPage400) {
    test::StubViews stubs({std::string(TrickView::kHelpView)});
    TrickView& list = openList();
    tapAt(list, "btn_rules");
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The page id is passed as text; the number 400 would not match.
    EXPECT_EQ(stubs.opened()[0].args.at(0).get("startId"), Value("400"));
}

}  // namespace
