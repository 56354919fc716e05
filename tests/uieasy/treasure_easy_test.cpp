/*
 * Checks the treasure helpers, from reading records and config rows through computed attribute
 * values, wear checks, lists and sorting to the widgets that show them. Each test fills a table of
 * owned treasures that the fixture has put in module slot 22, and the helpers find the records
 * there by id. Two kinds of id run through the tests: small ones such as 11 name an owned record,
 * while those like 40001 name a config row. Widget tests build bare nodes with the expected names
 * and read back what was written into them.
 */
#include "uieasy/treasure_easy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/ui/text.h"
#include "kit_widgets.h"
#include "log_capture.h"
#include "strict_weak_order.h"
#include "uieasy/table.h"
#include "utils_ui/ui/labeltool.h"

namespace {

using namespace uieasy;

// Sample treasures: 40001 (qualification 13, suit 1, position 1, critResistance from 0.8, +0.02 a
// level in every band, wear level 30); 40013 (qualification 16, suit 4, from 2.4, +0.06 a level
// to 10 and +0.075 to 20; star 1 gives 3 percent, star 2 9).
constexpr int64_t kSuit1 = 40001;
constexpr int64_t kSuit1Pos2 = 40002;
constexpr int64_t kQualified = 40013;
constexpr int64_t kFragment = 50001;  // fragments of 40001; 10 compose it

class Treasures : public KitWidgets {
protected:
    void SetUp() override {
        KitWidgets::SetUp();
        // The slot and treasures_ share one table, so records added later by a test are seen by
        // the helpers without setting the slot again.
        modules_.set(22, treasures_);
        // An index stored among the records under a text key; it has the shape of an entry but
        // must never be counted or returned as a treasure.
        treasures_.set("heros", makeMap({{1, makeList({11})}}));
    }
    void add(int64_t id, int64_t level, int64_t treasureId, int64_t hero = 0, int64_t star = 0) {
        // Fields are read by position starting at 1: level, config id, hero, star. Hero 0 means
        // that nobody wears the treasure.
        treasures_.set(id, makeList({level, treasureId, hero, star}));
    }
    static std::vector<int64_t> ids(const std::vector<TreasureEntry>& entries) {
        std::vector<int64_t> out;
        for (const TreasureEntry& e : entries)
            out.push_back(e.id.asInt());
        // Sorted so that the comparisons do not depend on the order in which a list is delivered.
        std::sort(out.begin(), out.end());
        return out;
    }
    Value treasures_ = makeTable();
};

TEST_F(Treasures, RecordsSkipTheHeroIndex) {
    add(11, 5, kSuit1, 1);
    add(12, 1, kSuit1Pos2);
    EXPECT_EQ(treasureGetData()->count, 2);
    EXPECT_EQ(treasureGetOneData(Value(11))->getInt(1), 5);
    EXPECT_FALSE(treasureGetOneData(Value("heros")));
    Value copy = treasureGetData(Copy::Yes)->treasures;
    // Writes into a nested record of the copy; the original still reading 5 shows that the copy
    // goes deeper than the outer table.
    copy.get(11).set(1, Value(99));
    EXPECT_EQ(treasures_.get(11).getInt(1), 5);
    modules_.set(22, Value());
    EXPECT_FALSE(treasureGetData());
}

TEST_F(Treasures, BandsSuitsAndFragments) {
    // A band is named by its top level, which still belongs to it: 10 falls in the first, 11 in
    // the second. Level 0 and a null level also use the first.
    for (auto [level, band] : {std::pair{0, 10}, {1, 10}, {10, 10}, {11, 20}, {20, 20}}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(treasureGetQHData(Value(kSuit1), Value(level))->getInt("levelMax"), band);
    }
    EXPECT_EQ(treasureGetQHData(Value(kSuit1), Value())->getInt("levelMax"), 10);
    EXPECT_FALSE(treasureGetQHData(Value(99999)));

    add(11, 5, kQualified);
    // The argument is the id of an owned record, not a config id, which is why 12 finds nothing.
    const Value suit = *treasureGetSuitData(Value(11));
    EXPECT_EQ(suit.getInt("id"), 4);
    EXPECT_EQ(suit.getInt("star"), 0);
    EXPECT_FALSE(treasureGetSuitData(Value(12)));

    // One piece short of the ten needed, then exactly ten: the bound itself is enough.
    items_.set(kFragment, Value(9));
    EXPECT_EQ(treasureCanPartBeSynthesized(Value(kFragment)), false);
    items_.set(kFragment, Value(10));
    EXPECT_EQ(treasureCanPartBeSynthesized(Value(kFragment)), true);
    EXPECT_FALSE(treasureCanPartBeSynthesized(Value(10001)));  // no attribute1
}

TEST_F(Treasures, ShownValuesSumTheLevelGainsAndRaiseByTheStar) {
    // At level 12 the gains are taken band by band, ten steps of the first and two of the second:
    // 2.4 + 0.6 + 0.15 = 3.15. The star then raises the whole sum, not just the gains: 3.15 * 1.03
    // = 3.2445.
    const struct {
        int64_t level;
        int64_t treasureId;
        int64_t star;
        double value;
    } cases[] = {
        {0, kSuit1, 0, 0.8},
        {12, kSuit1, 0, 0.8 + 12 * 0.02},
        {0, kQualified, 1, 2.4 * 1.03},
        {12, kQualified, 1, (2.4 + 10 * 0.06 + 2 * 0.075) * 1.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const Value record = makeList({c.level, c.treasureId, 0, c.star});
        // With a null id the record passed in is used, so nothing has to be stored for these
        // cases.
        const auto texts = *treasureGetAddtion(Value(), record);
        ASSERT_TRUE(texts[0]);
        EXPECT_EQ(texts[0]->first, "Critical Resistance");
        // The value is a shown text, so the tolerance leaves room for rounding to two decimals.
        EXPECT_NEAR(std::stod(texts[0]->second), c.value, 0.005) << texts[0]->second;
        EXPECT_FALSE(texts[1]);  // a single attribute
    }
    EXPECT_FALSE(treasureGetAddtion(Value(11)));
    // Now the record exists but its config id has no row, a second way to get no result.
    add(11, 3, 99999);
    EXPECT_FALSE(treasureGetAddtion(Value(11)));
}

TEST_F(Treasures, WearCheckAgainstTheOwnedHerosLevel) {
    test::LogCapture log;
    // The debug level outlives the test, so the old value is kept and put back at the end. The
    // checks in between are all EXPECTs, which do not leave the test early.
    const int previous = debugLevel();
    setDebugLevel(1);
    cards_.set(1, makeMap({{"level", 30}}));
    cards_.set(2, makeMap({{"level", 29}}));
    EXPECT_EQ(treasureCheckEuqipLevel(Value(kSuit1), Value(1)), true);
    EXPECT_EQ(treasureCheckEuqipLevel(Value(kSuit1), Value(2), ShowTip::Yes), false);
    EXPECT_EQ(log.count(LogLevel::Info, "The hero needs level 30 to wear this treasure."), 1u);
    EXPECT_EQ(treasureCheckEuqipLevel(Value(kSuit1), Value(3)), false);  // not owned
    // The missing config row decides before the hero does: hero 3 is not owned, yet the answer is
    // true.
    EXPECT_EQ(treasureCheckEuqipLevel(Value(99999), Value(3)), true);    // no row
    EXPECT_FALSE(treasureCheckEuqipLevel(Value(), Value(1)));
    setDebugLevel(previous);
}

TEST_F(Treasures, ListsByHeroAndByPosition) {
    add(11, 1, kSuit1, 7);
    add(12, 1, kSuit1Pos2, 7);
    add(13, 1, kSuit1, 0);
    add(14, 1, kQualified, 8);
    EXPECT_EQ(ids(treasureGetBWDataInCard(Value(7))), (std::vector<int64_t>{11, 12}));
    // Record 13 has hero 0, but asking for hero 0 does not list the unworn treasures.
    EXPECT_TRUE(treasureGetBWDataInCard(Value(0)).empty());
    EXPECT_EQ(ids(treasureGetBWDataAccPos(Value(1))), (std::vector<int64_t>{11, 13, 14}));
    // Unlike the call above, this one lists config rows, so the ids are config ids and do not
    // depend on what is owned.
    EXPECT_EQ(ids(treasureGetBWLocalDataAccPos(Value(1))),
              (std::vector<int64_t>{40001, 40005, 40009, 40013, 40045}));
}

TEST_F(Treasures, SortPutsFreeTreasuresFirstInAStrictWeakOrdering) {
    add(1, 1, kSuit1, 5);      // worn, whatever its row
    add(2, 1, kSuit1);         // qualification 13
    add(3, 1, kQualified);     // qualification 16
    add(4, 1, kSuit1Pos2);     // position 2 before position 1
    add(5, 9, kSuit1);         // higher level
    add(6, 1, 40005);          // qualification 14
    add(7, 1, kSuit1);         // ties with 2
    add(8, 1, 99999);          // no row
    add(9, 1, kQualified, 5);  // worn
    std::vector<Value> all;
    for (int64_t i = 1; i <= 9; ++i)
        all.push_back(Value(i));
    all.push_back(Value(77));  // no record
    // Run before sorting, because std::stable_sort has undefined behaviour with a comparison that
    // is not a strict weak ordering.
    expectStrictWeakOrdering(all, treasureSort);
    std::vector<Value> sorted = all;
    // Records 2 and 7 compare equal; only a stable sort gives them a fixed order.
    std::stable_sort(sorted.begin(), sorted.end(), treasureSort);
    std::vector<int64_t> order;
    for (const Value& v : sorted)
        order.push_back(v.asInt());
    // Free treasures run by qualification 16, 14, 13; within 13 comes position 2, then level 9
    // before level 1. Record 8 without a row closes the free ones, the worn 9 and 1 follow, and
    // the id without a record is last.
    EXPECT_EQ(order, (std::vector<int64_t>{3, 6, 4, 5, 2, 7, 8, 9, 1, 77}));
}

TEST_F(Treasures, SuitLinesByPiecesWornAndTheSkillTestOfTheCalculator) {
    Ref<engine::Node> container = engine::Node::create();
    SuitAdditionOptions o;
    // Three pieces reach the first step but not the second, so one call shows both the active and
    // the inactive colour.
    o.count = 3;
    const Value row =
        makeMap({{"suit2Id", 7}, {"suit2Value", 100}, {"suit4Id", 100}, {"suit4Value", 20}});
    treasureSetSuitAddition(container.get(), row, o);
    auto* two = dynamic_cast<engine::Text*>(container->getChildByName("lab_add_1"));
    auto* four = dynamic_cast<engine::Text*>(container->getChildByName("lab_add_2"));
    ASSERT_TRUE(two && four);
    EXPECT_EQ(two->getString(), "2-piece set bonus:Defence +100");
    EXPECT_EQ(four->getString(),
              "4-piece set bonus:" + langtool::getStr(Value("skill_common_short_stun")));
    // A skill without a row, so without a short description: the line's effect stays empty.
    treasureSetSuitAddition(
        container.get(),
        makeMap({{"suit2Id", 7}, {"suit2Value", 100}, {"suit4Id", 100}, {"suit4Value", 19}}), o);
    EXPECT_EQ(four->getString(), "4-piece set bonus:");
    auto c4 = [](ui::Color c) { return engine::Color4B{c.r, c.g, c.b, c.a}; };
    EXPECT_EQ(two->getTextColor(), c4(o.activeColor));
    EXPECT_EQ(four->getTextColor(), c4(o.unactiveColor));
    // Lines run downwards from 0, so the second sits below the measured height of the first plus
    // the gap.
    EXPECT_EQ(four->getPositionY(), -(two->getContentSize().height + o.gapY));

    // Four pieces: both active; an id above 100 is an attribute id by the calculator's test, and
    // an unknown one shows no effect.
    o.count = 4;
    treasureSetSuitAddition(container.get(), makeMap({{"suit2Id", 101}, {"suit2Value", 5}}), o);
    EXPECT_EQ(two->getString(), "2-piece set bonus:");
    // Several calls on the same container still leave two labels: they are found by name and
    // refilled, which also keeps the pointers two and four valid.
    EXPECT_EQ(container->getChildren().size(), 2u);
    EXPECT_EQ(four->getTextColor(), c4(o.activeColor));

    // A skill with a short description shows it.
    tsv::data("skill_common").set(20, makeMap({{"desc_short", "card_name_1"}}));
    treasureSetSuitAddition(container.get(), row, {});
    EXPECT_EQ(four->getString(), "4-piece set bonus:" + langtool::getStr(Value("card_name_1")));
}

TEST_F(Treasures, TheTableReadsTheSuitOptionsAndWritesTheirDefaults) {
    uieasy::Table t;
    addTreasureEasy(t);
    Ref<engine::Node> container = engine::Node::create();
    // Only two options are given; the others must be filled in by the call.
    const Value options = makeMap({{"count", 3}, {"fontSize", 24}});
    t.call("treasureSetSuitAddition", Value::object(container),
           makeMap({{"suit2Id", 7}, {"suit2Value", 100}, {"suit4Id", 7}, {"suit4Value", 5}}),
           options);
    auto* two = dynamic_cast<engine::Text*>(container->getChildByName("lab_add_1"));
    auto* four = dynamic_cast<engine::Text*>(container->getChildByName("lab_add_2"));
    ASSERT_TRUE(two && four);
    EXPECT_EQ(two->getString(), "2-piece set bonus:Defence +100");
    EXPECT_EQ(two->getFontSize(), 24);
    const SuitAdditionOptions defaults;
    auto c4 = [](ui::Color c) { return engine::Color4B{c.r, c.g, c.b, c.a}; };
    EXPECT_EQ(two->getTextColor(), c4(defaults.activeColor));
    EXPECT_EQ(four->getTextColor(), c4(defaults.unactiveColor));
    // The defaults are written into the caller's own table. That options is const does not prevent
    // it, as the handle shares its table.
    EXPECT_EQ(options.getNumber("gapY"), defaults.gapY);
    EXPECT_EQ(labeltool::colorOf(options.get("unactiveColor")), c4(defaults.unactiveColor));
}

TEST_F(Treasures, StarUpComparesThisStarWithTheNext) {
    add(11, 12, kQualified, 0, 1);
    Ref<engine::Node> panel = engine::Node::create();
    for (const char* name : {"node_stars", "node_next_stars"}) {
        Ref<engine::Node> n = engine::Node::create();
        n->setName(name);
        // With this child left in place the count below would be 6, so 5 shows that old stars are
        // removed first.
        n->addChild(engine::Node::create());  // left from an earlier fill
        panel->addChild(n);
    }
    for (const char* name : {"lab_attr_name", "lab_curr_add", "lab_next_add"}) {
        Ref<engine::Text> t = labeltool::newText("");
        t->setName(name);
        panel->addChild(t);
    }
    treasureSetStarUp(panel.get(), Value(11), treasures_.get(11));
    EXPECT_EQ(at(*panel, "node_stars").childCount, 5u);
    EXPECT_EQ(at(*panel, "node_next_stars").childCount, 5u);
    EXPECT_EQ(at(*panel, "lab_attr_name").text, "Critical Resistance");
    // Star 1 gives 3 percent, star 2 9 percent.
    EXPECT_NEAR(std::stod(*at(*panel, "lab_curr_add").text), 3.15 * 1.03, 0.005);
    // The base is 3.15 at level 12 for both labels; only the star factor differs, giving 3.2445
    // now and 3.4335 next.
    EXPECT_NEAR(std::stod(*at(*panel, "lab_next_add").text), 3.15 * 1.09, 0.005);
}

TEST_F(Treasures, CellsAndSuitIconsShowTheTreasureVariant) {
    add(11, 12, kQualified, 0, 2);
    Ref<engine::Node> cell = engine::Node::create();
    Ref<engine::Node> holder = engine::Node::create();
    holder->setName("img_icon_bg");
    holder->setContentSize({100, 100});
    cell->addChild(holder);
    Ref<engine::Text> name = labeltool::newText("");
    name->setName("lab_name");
    cell->addChild(name);
    treasureSetIconAndName(cell.get(), {Value(11), treasures_.get(11)});
    // The dotted path walks down by child name, so this also checks that the icon was put inside
    // the holder.
    EXPECT_EQ(at(*cell, "img_icon_bg.node_icon").scaleX, 0.75);
    EXPECT_EQ(at(*cell, "img_icon_bg.node_icon.lab_level").text, "Lv.12");
    EXPECT_EQ(at(*cell, "lab_name").text, langtool::getStr(Value("item_name_40013")));
    // The colour is looked up by the qualification of the config row, 16 for this treasure, and
    // not by its star or level.
    const ui::Color c = *ui::TREASURE_QUALITY_COLOR.find(16);
    EXPECT_EQ(name->getTextColor(), (engine::Color4B{c.r, c.g, c.b, c.a}));

    Ref<engine::Node> icon = treasureSuitViewItemUI(Value(11), Value(kQualified), 10);
    ASSERT_TRUE(icon);
    EXPECT_EQ(at(*icon, "img_bg").picture, "common_icon/gambling_icon_5.astc");
    EXPECT_EQ(at(*icon, "img_frame").opacity, 0);
    EXPECT_EQ(at(*icon, "img_frame").localZOrder, 1);
    EXPECT_EQ(at(*icon, "lab_level").position, engine::Vec2(56, 12));
    EXPECT_EQ(at(*icon, "lab_level").anchor, engine::Vec2(0.5, 0.5));
    EXPECT_EQ(at(*icon, "node_stars").position.y, 31);
    // The owned record exists here; it is the config id without a row that yields no icon.
    EXPECT_FALSE(treasureSuitViewItemUI(Value(11), Value(99999)));
}

}  // namespace
