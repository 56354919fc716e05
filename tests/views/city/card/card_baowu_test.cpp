// The treasure tab of the hero info hub with the shipped treasure rows, hero 1 wearing some of
// the player's treasures and the loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "views/city/card/card_baowu/card_baowu.h"
#include "views/city/card/hero_tabs_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(CardBWTiming, GainsStartOnTriangularFramesAndTheLayerOutlastsBoth) {
    const double f = 1.0 / 30;
    // Gain k starts after 1 + 2 + ... + (k - 1) frames of 1/30 s, so the fourth waits 6 frames and
    // an eighth would wait 28.
    const struct {
        int k;
        double start;
    } starts[] = {{1, 0}, {2, f}, {3, 3 * f}, {4, 6 * f}};
    for (const auto& s : starts)
        EXPECT_NEAR(CardBWPanel::gainStart(s.k), s.start, 1e-9) << s.k;
    // The layer lasts as long as the later of two ends: the last gain's start plus 16 frames and
    // 0.1 s, or 16 frames and 0.38 s for losses, which do not stagger. With eight gains and one
    // loss that is about 1.57 s against 0.91 s, so the gains decide. With nothing to play it is 0.
    const struct {
        int gains, losses;
        double time;
    } blocks[] = {
        {0, 0, 0},
        {1, 0, 16 * f + 0.1},
        {0, 2, 16 * f + 0.38},
        {1, 1, 16 * f + 0.38},  // the losses end later
        {4, 0, 6 * f + 16 * f + 0.1},
        {8, 1, 28 * f + 16 * f + 0.1},  // the eighth gain ends later
    };
    for (const auto& b : blocks)
        EXPECT_NEAR(CardBWPanel::blockTime(b.gains, b.losses), b.time, 1e-9)
            << b.gains << " gains, " << b.losses << " losses";
}

// Treasure record: level, treasure id, wearer, star, gems.
Value treasure(int64_t id, int64_t level, int64_t hero) {
    // The arguments come in another order than the record, which has the level before the treasure
    // id. Hero 0 leaves the treasure free.
    return makeList({level, id, hero, 0, makeList({})});
}

class CardBWTest : public test::HeroTabsFixture {
protected:
    // Hero 1 at level 35 wears 40001, 40002 and 40003 (positions 1 to 3); free for position 4:
    // 40004 at levels 5 and 9 (the higher wins), 40008 (better, wearLevel 35) and 40012 (best,
    // but wearLevel 40).
    void own() {
        merge(test::heroStore(1, test::heroArray(1, 3, 35)));
        // The outer keys identify the owned records, while the 4000x numbers name the kind of
        // treasure. Two records of 40004 can therefore differ in level, and requests name the key.
        setRecord(ModulesRecord::treasureModule, makeMap({{"1", treasure(40001, 10, 1)},
                                                          {"2", treasure(40002, 10, 1)},
                                                          {"3", treasure(40003, 10, 1)},
                                                          {"4", treasure(40004, 5, 0)},
                                                          {"5", treasure(40004, 9, 0)},
                                                          {"6", treasure(40012, 1, 0)}}));
        setPlayer({{"cp", Value(6000)}});
    }
    CardBWPanel* open(Value actions = makeTable()) {
        return openPanel<CardBWPanel>(CardBWPanel::kViewName, std::move(actions));
    }
    // Builds a reply's store change. It is merged into the player's records, so a reply lists just
    // the treasures that changed and the others stay as they were.
    static Value store(const Value& treasures) {
        return makeMap({{"autoStore", makeMap({{"3", makeMap({{"22", treasures}})}})}});
    }
};

TEST_F(CardBWTest, WearAllPicksTheBestFreeTreasureTheHeroMayWear) {
    own();
    // Record 5 is the 40004 at level 9; the reply returns it with hero 1 as its wearer, which
    // fills position 4.
    CardBWPanel* panel = open(makeMap(
        {{"treasure/whileWear", test::okReply(store(makeMap({{"5", treasure(40004, 9, 1)}})))}}));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->drawnPositions().size(), 3U);
    EXPECT_FALSE(panel->blocked()) << "the first drawing has no animation";
    EXPECT_TRUE(shownNode(*panel, "node_btns.btn_wear_all"));
    EXPECT_FALSE(shownNode(*panel, "node_btns.btn_unload_all"));
    EXPECT_TRUE(shownNode(*panel, "node_btns.btn_strengthen"));

    tapAt(*panel->getResourceNode("node_btns.btn_wear_all"));
    ASSERT_TRUE(settle());
    // A single gain blocks for 16 frames and 0.1 s, about 0.63 s. This short step lands inside
    // that time and the full second below goes past it.
    advance(0.05);
    EXPECT_THAT(sent("treasure/whileWear"), ElementsAre(R"({"treasureIds":[5],"heroId":1})"));
    EXPECT_THAT(cpPosts_, ElementsAre(R"({"fromCp":6000,"id":1})"));
    EXPECT_EQ(panel->drawnPositions().at(4).toInt(), 5);
    EXPECT_TRUE(panel->blocked()) << "the gain plays behind the touch layer";
    advance(1.0);
    EXPECT_FALSE(panel->blocked());
    EXPECT_FALSE(shownNode(*panel, "node_btns.btn_wear_all"));
    EXPECT_TRUE(shownNode(*panel, "node_btns.btn_unload_all"));
}

TEST_F(CardBWTest, UnloadAllTakesOffOneAfterAnotherAndStopsAtARefusal) {
    own();
    // Record 4 now counts as worn too, so positions 1 to 4 are all filled and unloading is
    // offered.
    setRecord(ModulesRecord::treasureModule, makeMap({{"4", treasure(40004, 5, 1)}}));
    // The entry with "when" answers for treasure 1; the request for treasure 2 gets the other
    // entry, whose code 5 is the refusal.
    CardBWPanel* panel = open(
        makeMap({{"treasure/unWear",
                  makeList({makeMap({{"when", makeMap({{"treasureId", 1}})},
                                     {"code", 0},
                                     {"data", store(makeMap({{"1", treasure(40001, 10, 0)}}))}}),
                            makeMap({{"code", 5}, {"message", "bound"}})})}}));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(shownNode(*panel, "node_btns.btn_unload_all"));
    tapAt(*panel->getResourceNode("node_btns.btn_unload_all"));
    ASSERT_TRUE(settle());
    advance(0.1);
    // The second request goes out after the first has been answered, so it needs a settle of its
    // own. Had the run gone on after the refusal, treasure 3 would appear in the sent list.
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("treasure/unWear"), ElementsAre(R"({"treasureId":1})", R"({"treasureId":2})"));
    EXPECT_EQ(panel->drawnPositions().count(1), 0U) << "what came off stays off";
    EXPECT_EQ(panel->drawnPositions().size(), 3U);
    EXPECT_THAT(cpPosts_, ElementsAre(R"({"fromCp":6000,"id":1})"));
}

TEST_F(CardBWTest, PagingToAnotherHeroDrawsWithoutAnimation) {
    own();
    merge(test::heroStore(2, test::heroArray(2, 3, 35)));
    CardBWPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Hero 2 wears none of the records, so positions 1 to 3 empty at once. Treated as losses they
    // would have blocked the panel.
    panel->resetView(2, true);
    EXPECT_THAT(panel->drawnPositions(), IsEmpty());
    EXPECT_FALSE(panel->blocked());
    EXPECT_FALSE(shownNode(*panel, "node_btns.btn_strengthen"));
}

}  // namespace
