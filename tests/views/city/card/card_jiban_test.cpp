// The bonds tab of the hero info hub with the shipped bond rows and prices, hero 1 and its
// partners in several states and the loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stub_views.h"
#include "views/city/card/card_jiban/card_jiban.h"
#include "views/city/card/hero_tabs_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Bond 101 ties hero 1 to heroes 4 and 7 (star 3 to activate, +5 % a level); bond 102 ties it
// to weapon 1 (star 2, +4 % a level).
class CardJiBanTest : public test::HeroTabsFixture {
protected:
    // Heroes 4 and 7 get the same star, so the partners of bond 101 are ready or short together.
    // The silver covers the prices of 100000 and 200000 that the tests expect, and the power of
    // 5000 comes back as fromCp in the level-up test.
    void own(int64_t star, const Value& connections, int64_t partnerStar, Value weapons) {
        merge(test::heroStore(1, test::heroArray(1, star, 30, connections)));
        merge(test::heroStore(4, test::heroArray(4, partnerStar)));
        merge(test::heroStore(7, test::heroArray(7, partnerStar)));
        setRecord(ModulesRecord::weaponModule, std::move(weapons));
        setPlayer({{"silver", Value(1000000)}, {"cp", Value(5000)}});
    }
    // The actions table maps a server action to its canned reply, as the level-up test does. Tests
    // that send nothing leave it empty.
    CardJiBanPanel* open(Value actions = makeTable(), int64_t heroId = 1) {
        return openPanel<CardJiBanPanel>(CardJiBanPanel::kViewName, std::move(actions), heroId);
    }
    // The item is dereferenced without a check, so a caller must first know that the bond has a
    // row. "?" marks a label that is absent or not a text, because an empty string is itself an
    // expected result.
    std::string need(const CardJiBanPanel& panel, int64_t bond) const {
        engine::Node* n = nodetool::get(*panel.itemOf(bond), "lab_need");
        auto* t = dynamic_cast<engine::Text*>(n);
        return t ? t->getString() : "?";
    }
    // A missing button reads the same as a hidden one.
    bool button(const CardJiBanPanel& panel, int64_t bond) const {
        engine::Node* n = nodetool::get(*panel.itemOf(bond), "btn_up");
        return n && n->isVisible();
    }
};

// The previews follow the bond level, and an inactive bond previews its first level, which equals
// its activating star: bond 101 shows 3 x 5 = 15 % and bond 102 shows 2 x 4 = 8 %. An active bond
// shows its present level, so 102 at level 3 reads 3 x 4 = 12 %, while the condition and the price
// are those of the next level.
TEST_F(CardJiBanTest, ConditionsPreviewsAndPricesByBondLevel) {
    const struct {
        const char* name;
        int64_t star, partnerStar, weaponLevel;
        Value connections;
        int64_t bond;
        const char* attr;  // ends with
        const char* need;  // "" when the price shows
        bool button;
        std::vector<std::string> cost;
    } cases[] = {
        {"inactive below the star",
         2,
         3,
         0,
         makeTable(),
         101,
         "+15%",
         " all heroes at 3 stars",
         false,
         {}},
        {"inactive, partners ready", 3, 3, 0, makeTable(), 101, "+15%", "", true, {"100000"}},
        {"level 3 asks the fourth star",
         3,
         5,
         0,
         makeMap({{"101", 3}}),
         101,
         "+15%",
         " all heroes at 4 stars",
         false,
         {}},
        {"level 3 priced by row 4",
         4,
         5,
         0,
         makeMap({{"101", 3}}),
         101,
         "+15%",
         "",
         true,
         {"200000"}},
        {"an unforged weapon asks level 1",
         3,
         3,
         0,
         makeTable(),
         102,
         "+8%",
         " the hero at 2 stars, the weapon at level 1",
         false,
         {}},
        {"a weapon bond at level 3",
         3,
         3,
         12,
         makeMap({{"102", 3}}),
         102,
         "+12%",
         " the hero at 4 stars, the weapon at level 10",
         false,
         {}},
        {"past the top star",
         7,
         7,
         70,
         makeMap({{"101", 7}}),
         101,
         "+35%",
         " Highest level of this version.",
         false,
         {}},
    };
    // The hub is opened once. Later rounds change the records under it and have the tab built
    // again, so each case is drawn from its own data.
    bool started = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value weapons = makeTable();
        // The first element of a weapon row is its level. Level 0 adds no row at all, which is how
        // an unforged weapon looks in the records.
        if (c.weaponLevel > 0) weapons.set("1", makeList({c.weaponLevel, 0, 0, 0, makeTable()}));
        own(c.star, c.connections, c.partnerStar, weapons);
        CardJiBanPanel* panel = nullptr;
        if (!started) {
            panel = open();
            started = true;
        } else {
            // The records were changed just before, so the view must be created after own() to
            // pick them up. The short advance lets it appear before current() looks for it.
            hub_->infoPanel()->createRightView(CardJiBanPanel::kViewName);
            advance(0.1);
            panel = current<CardJiBanPanel>();
        }
        ASSERT_NE(panel, nullptr);
        // need() and button() dereference this item, so the round has to stop here if it is null.
        ASSERT_NE(panel->itemOf(c.bond), nullptr);
        auto* attr = dynamic_cast<engine::Text*>(nodetool::get(*panel->itemOf(c.bond), "lab_attr"));
        ASSERT_NE(attr, nullptr);
        EXPECT_THAT(attr->getString(), testing::EndsWith(c.attr));
        EXPECT_EQ(need(*panel, c.bond), c.need);
        EXPECT_EQ(button(*panel, c.bond), c.button);
        // A case that shows a condition expects an empty list here, so price and condition never
        // appear together in the table.
        std::vector<std::string> cost = amounts(nodetool::get(*panel->itemOf(c.bond), "node_cost"));
        EXPECT_EQ(cost, c.cost);
    }
}

TEST_F(CardJiBanTest, AConfirmedLevelUpAsksTheServerThenCountsThePower) {
    own(3, makeTable(), 3, makeTable());
    // The reply carries hero 1 with bond 101 already at level 3. The panel's later text therefore
    // comes from merged server data.
    CardJiBanPanel* panel = open(makeMap(
        {{"heros/connectLevelUp",
          test::okReply(test::heroStore(1, test::heroArray(1, 3, 30, makeMap({{"101", 3}}))))}}));
    ASSERT_NE(panel, nullptr);
    // The stub has to be in place before the tap, since it records the arguments the confirmation
    // box is opened with.
    test::StubViews stubs({"common.message_box"});
    tapAt(*nodetool::get(*panel->itemOf(101), "btn_up"));
    ASSERT_THAT(stubs.opened(), SizeIs(1));
    const Value box = stubs.opened()[0].args.at(0);
    EXPECT_THAT(box.get("content").toString(), HasSubstr("x100000"));
    EXPECT_THAT(received(), IsEmpty()) << "nothing is sent before the confirmation";
    // Calling the callback stands in for the player pressing yes; the request is expected to leave
    // only now.
    box.get("yesCb")();
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("heros/connectLevelUp"), ElementsAre(R"({"connectId":101})"));
    // fromCp is the power from before the level-up, the 5000 set by own().
    EXPECT_THAT(cpPosts_, ElementsAre(R"({"fromCp":5000,"id":1})"));
    // The pointer is the one from before the request, so the panel must have refreshed in place.
    // Hero 1 still has star 3 and level 4 asks for star 4.
    EXPECT_EQ(need(*panel, 101), " all heroes at 4 stars");
}

TEST_F(CardJiBanTest, MembersOpenTheirFragmentsSource) {
    own(3, makeTable(), 3, makeTable());
    CardJiBanPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    test::StubViews stubs({std::string(CardJiBanPanel::kObtainView)});
    // This local hides the fixture's own() for the rest of the test, so records have to be set up
    // above it.
    engine::Node* own = nodetool::get(*panel->itemOf(101), "node_member_1");
    ASSERT_NE(own, nullptr);
    ASSERT_THAT(own->getChildren(), SizeIs(1));
    EXPECT_DOUBLE_EQ(own->getChildren()[0]->getScale(), CardJiBanPanel::kIconScale);
    tapAt(*own->getChildren()[0]);
    ASSERT_THAT(stubs.opened(), SizeIs(1));
    EXPECT_EQ(stubs.opened()[0].args.at(0).toInt(), CardJiBanPanel::heroFragment(1).toInt());
    // The literal pins the fragment number, as the check above compares the panel with its own
    // helper. That it equals the bond number 101 is a coincidence.
    EXPECT_EQ(CardJiBanPanel::heroFragment(1).toInt(), 101);
}

TEST_F(CardJiBanTest, AHeroWithoutBondsLeavesTheTabEmpty) {
    merge(test::heroStore(9, test::heroArray(9, 3)));
    openPanel<CardJiBanPanel>(CardJiBanPanel::kViewName, makeTable(), 9);
    // With the hub known to exist, a null panel below means an empty tab and not a hub that failed
    // to open.
    ASSERT_NE(hub_, nullptr);
    advance(0.1);
    EXPECT_EQ(current<CardJiBanPanel>(), nullptr);
}

}  // namespace
