/*
 * Runs the trick rules against a small sample config: which tricks are unlocked, when a part or a
 * star can go up, what a part's bonus adds up to, and how cells, star lines and part rows are
 * filled. Player data enters through two paths, the trick records in module 23 and the held items
 * and currencies, and states are worked out from them at the time of the call. A test therefore
 * changes a store and asks again instead of keeping an earlier state. The last test takes the same
 * rules through the by-name table, where states travel as records and lists count from 1.
 */
#include "uieasy/trick_easy.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "kit_widgets.h"
#include "utils_ui/ui/labeltool.h"

namespace {

using namespace uieasy;

// Sample tricks: 1 and 3 of type 1, 2 of type 2; stars 0 to 5 with part caps 3, 6 ... 18; trick 1
// costs 200 gold to unlock and has parts 11 to 13, whose levels 1, 2, 3 cost 2, 4, 6 of item 671
// and 1000, 2000, 3000 silver; each part gives 20 at level 0 and 10 a level after.
class Tricks : public KitWidgets {
protected:
    void SetUp() override {
        KitWidgets::SetUp();
        // The module holds the same table as records_ and not a copy, so a trick unlocked later in
        // a test is seen by the next call without setting the module again.
        modules_.set(23, records_);
    }
    // A record is the pair of star and parts, the parts mapping a part id to its level. Having a
    // record is what makes a trick active, even at star 0 or with an empty parts table. A second
    // call for the same trick replaces the first record.
    void unlock(int64_t trick, int64_t star, Value parts) {
        records_.set(trick, makeList({star, parts}));
    }
    // A part row: the texts "lab_name" and "lab_value".
    static Ref<engine::Node> partRowTemplate() {
        Ref<engine::Node> row = engine::Node::create();
        for (const char* n : {"lab_name", "lab_value"}) {
            Ref<engine::Text> t = labeltool::newText("");
            t->setName(n);
            row->addChild(t);
        }
        return row;
    }
    // Looks a part up by id because its position can shift: parts without a config row are left
    // out of allPart. The pointer leads into the given state, which must outlive it, and null
    // means the part is not listed.
    static const TrickPartState* part(const TrickState& s, int64_t id) {
        for (const TrickPartState& p : s.allPart)
            if (p.id == id) return &p;
        return nullptr;
    }
    Value records_ = makeTable();
};

TEST_F(Tricks, LockedTricksCanBeActivatedWhenTheCostIsCovered) {
    // Currency 10002 is the gold of the unlock costs: 300 covers the 200 of trick 1 but not the
    // 800 of trick 3.
    currencies_.set(10002, Value(300));
    const TrickStates states = *trickDataHandler();
    ASSERT_EQ(states.size(), 3u);
    const TrickState& one = states.at(1);
    EXPECT_FALSE(one.isActive);
    EXPECT_TRUE(one.canActive);
    EXPECT_TRUE(one.redDot);
    // A locked trick has no record, yet its parts are all listed. An unlocked one lists just the
    // parts its record holds.
    ASSERT_EQ(one.allPart.size(), 3u);
    EXPECT_EQ(one.allPart[2].id, 13);
    EXPECT_FALSE(states.at(3).canActive);  // 800 gold
    EXPECT_EQ(trickAnyRedDotOrUp(), true);
    // With 0 gold no unlock is covered, and while every trick is locked no part or star can raise
    // the dot either.
    currencies_.set(10002, Value(0));
    EXPECT_EQ(trickAnyRedDotOrUp(), false);
}

TEST_F(Tricks, AStarUpNeedsEveryPartAtTheCapOfTheCurrentStar) {
    // The cap is 3 * (star + 1), so 3 at star 0 and 18 at star 5. A level above the cap counts as
    // reaching it, as part 13 at 4 does in the first case, and a record without parts has none
    // below the cap, which leaves the star up open.
    const struct {
        const char* name;
        int64_t star;
        Value parts;
        bool canUp;
        bool isMax;
        // Can be fewer than the record holds: part 12 at level 99 has no row, so that case lists
        // part 11 alone, and the missing part does not hold back the star up.
        size_t listed;
    } cases[] = {
        {"all at cap 3", 0, makeMap({{11, 3}, {12, 3}, {13, 4}}), true, false, 3},
        {"one below", 0, makeMap({{11, 3}, {12, 2}, {13, 3}}), false, false, 3},
        {"no parts yet", 1, makeTable(), true, false, 0},
        {"a part without a row at its level is left out", 0, makeMap({{11, 3}, {12, 99}}), true,
         false, 1},
        {"the top star", 5, makeMap({{11, 18}, {12, 18}, {13, 18}}), false, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the record of the case before, so the cases do not build on each other.
        unlock(1, c.star, c.parts);
        const TrickState s = trickDataHandler()->at(1);
        EXPECT_TRUE(s.isActive);
        EXPECT_EQ(s.level, c.star);
        EXPECT_EQ(s.canUp, c.canUp);
        EXPECT_EQ(s.isMax, c.isMax);
        EXPECT_EQ(s.allPart.size(), c.listed);
    }
}

TEST_F(Tricks, APartCanBeLevelledWhenItsItemsAreHeldWhateverTheSilver) {
    // A level-up costs twice the new level in items: 2 for part 11 going to level 1, 4 for part 13
    // going to level 2. Part 12 is at 3, the cap of star 0.
    unlock(1, 0, makeMap({{13, 1}, {11, 0}, {12, 3}}));
    items_.set(671, Value(2));
    TrickState s = trickDataHandler()->at(1);
    ASSERT_EQ(s.allPart.size(), 3u);
    EXPECT_EQ(s.allPart[0].id, 11);    // by part id
    EXPECT_TRUE(part(s, 11)->canUp);   // level 1 costs 2 items and silver, none held
    EXPECT_FALSE(part(s, 13)->canUp);  // level 2 costs 4 items
    EXPECT_FALSE(part(s, 12)->canUp);  // at the cap
    EXPECT_TRUE(part(s, 12)->isMax);
    EXPECT_EQ(part(s, 11)->result.getInt("cynCount"), 1);
    // One part that can be levelled is enough for the dot of the whole trick; the star up is
    // closed here, as parts 11 and 13 are below the cap.
    EXPECT_TRUE(s.redDot);
    items_.set(671, Value(1));
    EXPECT_FALSE(trickDataHandler()->at(1).redDot);
}

// A malformed cost must not read as a free level: it offers no level-up at all.
TEST_F(Tricks, ACostThatIsNotAListOfPairsGivesNoResultAndNoLevelUp) {
    unlock(1, 1, makeMap({{11, 0}}));
    // Items and silver lie far above the sample costs, so a refusal below can come from the shape
    // of the cost alone.
    items_.set(671, Value(50));
    currencies_.set(10001, Value(100000));
    // A part at level 0 pays the cost in the row of level 1. The row is a handle into the shared
    // config, so setting its cost changes what the handler reads, and the old cost is kept to be
    // put back at the end.
    const Value row = alterConfigs->trick_part.get(11).get(1);
    const Value kept = row.get("cost");
    const struct {
        const char* name;
        Value cost;
        // One flag serves both checks, since a usable cost gives a result table and, with enough
        // held, a level-up. A bare pair is taken as a list of one.
        bool offered;
    } cases[] = {
        {"the list of pairs", makeList({makeList({671, 2}), makeList({10001, 1000})}), true},
        {"one bare pair", makeList({671, 2}), true},
        {"a text", Value("671,2"), false},
        {"a pair without its count", makeList({makeList({671})}), false},
        {"a count that is no number", makeList({makeList({671, "two"})}), false},
        {"an empty list", makeTable(), false},
        {"a map of pairs", makeMap({{"a", makeList({671, 2})}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        row.set("cost", c.cost);
        // Held in a local because p points into its allPart.
        const TrickState state = trickDataHandler()->at(1);
        const TrickPartState* p = part(state, 11);
        // The part stays listed whatever its cost looks like, because its row at level 0 is still
        // there.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->result.isTable(), c.offered);
        EXPECT_EQ(p->canUp, c.offered);
    }
    row.set("cost", kept);
}

TEST_F(Tricks, PartBonusSumsTheLevelsFromZeroAndReportsTheRowsValueType) {
    // The bonus is the sum of the rows from 0 up to the level: 20 at level 0, and 20 + 10 + 10 +
    // 10 = 50 at level 3. The next value adds one more row, so it is 30 here.
    const TrickAddition zero = trickPartAddition(Value(11), Value(0), WithNext::Yes);
    EXPECT_EQ(zero.id, Value(5));
    EXPECT_EQ(zero.curr, 20);
    EXPECT_EQ(zero.next, 30);
    EXPECT_EQ(zero.valueType, 1);
    EXPECT_EQ(trickPartAddition(Value(11), Value(3)).curr, 50);
    // The next value has to be asked for; without WithNext::Yes it is not filled in, although a
    // level 4 exists.
    EXPECT_FALSE(trickPartAddition(Value(11), Value(3)).next);
    // Level 18 has no row after it, so next stays at the current sum of 200 instead of going to
    // 210.
    EXPECT_EQ(trickPartAddition(Value(11), Value(18), WithNext::Yes).next, 20 + 18 * 10);

    // Only the row of level 0 is given type 2, and the bonus asked for at level 1 is expected to
    // report it.
    alterConfigs->trick_part.get(12).get(0).set("valueType", Value(2));
    EXPECT_EQ(trickPartAddition(Value(12), Value(1)).valueType, 2);
    // Missing input gives the starting record.
    const TrickAddition none = trickPartAddition(Value(99), Value(1));
    // Part 99 has no rows, so this id belongs to the starting record and not to the part.
    EXPECT_EQ(none.id, Value(1));
    EXPECT_EQ(none.curr, 0);
}

TEST_F(Tricks, ListsByTypeAndPositions) {
    // The second result is a position counted from 1, while the vector counts from 0: trick 3 is
    // typeOne[1] and position 2. A trick that is not in the list falls back to position 1.
    const auto [typeOne, selected] = *trickGetTricksAccType(Value(1), Value(3));
    ASSERT_EQ(typeOne.size(), 2u);
    EXPECT_EQ(typeOne[1].id, 3);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(trickGetTricksAccType(Value(1), Value(2))->second, 1);  // trick 2 is of type 2
    // The type has to be a number; the text "1" is refused and not converted.
    EXPECT_FALSE(trickGetTricksAccType(Value("1")));

    EXPECT_EQ(trickGetTrickDataAndPartIndex(Value(1), Value(13))->second, 3);
    // An unknown part falls back to position 1, whereas an unknown trick, as in the next line,
    // gives no result at all.
    EXPECT_EQ(trickGetTrickDataAndPartIndex(Value(1), Value(99))->second, 1);
    EXPECT_FALSE(trickGetTrickDataAndPartIndex(Value(7)));

    // A lookup of one trick gives no states.
    Value only = makeMap({{1, alterConfigs->trick.get(1)}});
    // With a single trick in the config the handler's result is empty, and so is the list by type.
    alterConfigs->trick = only;
    EXPECT_FALSE(trickDataHandler());
    EXPECT_FALSE(trickGetTricksAccType(Value(1)));
}

TEST_F(Tricks, CellsAndLinesAreFilledAgainWithoutLeftovers) {
    Ref<engine::Node> cell = engine::Node::create();
    for (const char* name : {"node_icon", "node_stars"}) {
        Ref<engine::Node> n = engine::Node::create();
        n->setName(name);
        cell->addChild(n);
    }
    Ref<engine::Text> name = labeltool::newText("");
    name->setName("lab_name");
    cell->addChild(name);
    TrickIconOptions o;
    o.name = true;
    o.star = TrickStarOption{};
    trickRefreshIcon(cell.get(), {Value(1), Value(2), false}, o);
    // The second refresh of the same cell must replace what the first put in; adding to it would
    // leave 2 icons and 10 stars.
    trickRefreshIcon(cell.get(), {Value(1), Value(2), true}, o);
    EXPECT_EQ(at(*cell, "node_icon").childCount, 1u);
    EXPECT_EQ(at(*cell, "node_stars").childCount, 5u);
    EXPECT_EQ(at(*cell, "lab_name").text, langtool::getStr(Value("trick_name_1_2")));

    // The star lines: trick 1 has all five; trick 2 loses its rows above star 2.
    Ref<engine::ListView> list = engine::ListView::create();
    Ref<engine::Widget> line = engine::Widget::create();
    for (const char* child : {"img_star", "node_desc"}) {
        // The star is an image view because its picture is switched between lit and unlit. The
        // description is a plain widget that gets its text as a child.
        Ref<engine::Widget> w = child == std::string("img_star")
                                    ? Ref<engine::Widget>(engine::ImageView::create())
                                    : engine::Widget::create();
        w->setName(child);
        line->addChild(w);
    }
    TrickState one;
    // Id and level are enough to fill the star lines; the other fields keep their defaults.
    one.id = 1;
    one.level = 2;
    trickRefreshAddition(list.get(), line.get(), one);
    ASSERT_EQ(list->getItemCount(), 5u);
    // Item i stands for star i + 1, so at level 2 item 1 is the last lit star and item 2 the first
    // unlit one.
    EXPECT_EQ(at(*list->getItem(1), "img_star").picture, "common_yq/js_xx.astc");
    EXPECT_EQ(at(*list->getItem(2), "img_star").picture, "common_yq/js_xx_bj.astc");
    EXPECT_TRUE(has(*list->getItem(0), "node_desc.lab_desc"));
    for (int64_t star = 3; star <= 5; ++star)
        alterConfigs->trick.get(2).set(star, Value());
    TrickState two;
    two.id = 2;
    trickRefreshAddition(list.get(), line.get(), two);
    // The list still held the five lines of trick 1, so a count of 2 also shows that the old lines
    // were removed.
    EXPECT_EQ(list->getItemCount(), 2u);
}

TEST_F(Tricks, PartRowsShowOnlyForAnUnlockedTrick) {
    Ref<engine::Node> container = engine::Node::create();
    container->setContentSize({400, 200});
    Ref<engine::Node> row = partRowTemplate();
    unlock(1, 0, makeMap({{11, 2}, {12, 0}}));
    const TrickState s = trickDataHandler()->at(1);
    trickShowPartAddition(container.get(), row.get(), s);
    EXPECT_TRUE(container->isVisible());
    ASSERT_EQ(container->getChildren().size(), 2u);
    EXPECT_EQ(at(*container->getChildren()[0], "lab_name").text, "Attack");
    // Part 11 at level 2 sums to 20 + 10 + 10 = 40.
    EXPECT_EQ(at(*container->getChildren()[0], "lab_value").text, "+40");

    trickShowPartAddition(container.get(), row.get(), trickDataHandler()->at(2));  // locked
    // The container still belongs to the rows of trick 1, so a locked trick has to hide it.
    EXPECT_FALSE(container->isVisible());
}

// The table's members take and give states as records, which travel back in unchanged.
TEST_F(Tricks, TheTableCarriesStatesAsRecords) {
    uieasy::Table t;
    addTrickEasy(t);
    unlock(1, 0, makeMap({{11, 2}, {12, 0}}));
    const Value states = t.call("trickDataHandler");
    const Value one = states.get(1);
    EXPECT_EQ(one.get("isActive"), Value(true));
    EXPECT_EQ(one.get("allPart").get(1).get("id"), Value(11));
    EXPECT_EQ(one.get("allPart").get(1).get("level"), Value(2));
    EXPECT_EQ(states.get(2).get("allPart").get(1).get("level"), Value());  // locked: ids alone

    // By type, from the states given: trick 3 is the second of type 1.
    const Value typeOne = t.call("trickGetTricksAccType", 1, 3, states);
    EXPECT_EQ(typeOne.get(1).asTable().length(), 2u);
    EXPECT_EQ(typeOne.get(1).get(2).get("id"), Value(3));
    EXPECT_EQ(typeOne.get(2), Value(2));
    EXPECT_TRUE(t.call("trickGetTricksAccType", "1").isNil());
    const Value part = t.call("trickGetTrickDataAndPartIndex", 1, 12);
    EXPECT_EQ(part.get(1).get("id"), Value(1));
    EXPECT_EQ(part.get(2), Value(2));

    // The second argument is the row of trick 1 at star 0, which brings the cap 3. The parts come
    // in as 12, 11 and go out sorted by id; slot 3 is false because part 11 is at 1, however far
    // part 12 is over the cap.
    const Value parts = t.call("trickPartDataHandler", makeMap({{12, 6}, {11, 1}}),
                               alterConfigs->trick.get(1).get(0));
    EXPECT_EQ(parts.get(1).get(1).get("id"), Value(11));
    EXPECT_EQ(parts.get(3), Value(false));  // part 11 below the cap 3

    // A state record fills the part rows as the state does.
    Ref<engine::Node> container = engine::Node::create();
    container->setContentSize({400, 200});
    Ref<engine::Node> row = partRowTemplate();
    t.call("trickShowPartAddition", Value::object(container), Value::object(row), one);
    ASSERT_EQ(container->getChildren().size(), 2u);
    EXPECT_EQ(at(*container->getChildren()[0], "lab_value").text, "+40");

    Ref<engine::Node> node = engine::Node::create();
    node->setContentSize({300, 100});
    // Without an options record the call returns nil; with one it returns an object.
    EXPECT_TRUE(t.call("trickSetEffectDetail", Value::object(node), makeMap({{"id", 1}})).isNil());
    EXPECT_TRUE(t.call("trickSetEffectDetail", Value::object(node), makeMap({{"id", 1}}),
                       makeMap({{"fontSize", 18}}))
                    .isObject());
    EXPECT_TRUE(has(*node, "lab_desc"));
}

}  // namespace
