// The part panel on the real view stack over the city's player and the loopback test server: the
// attribute line, the note at the cap, the cost and its buttons, the silver prompt, the obtain
// way, the level-up to the cap and the detail's glow after it, paging, a malformed cost and the
// closing message.

#include "views/city/trick/trick_part_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/skeleton_animation.h"
#include "trick_fixture.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the part panel through real taps and, where a request may go out, the loopback server's
// replies. Each case starts from the record that the set-up writes, then changes items, silver or
// a table row before it opens the panel, and reads the result back from the nodes under
// panel_main. The helper here wraps JSON text as a successful reply whose data.autoStore holds the
// changes to merge into the player. Requests are read only after settle(), so that an empty list
// means nothing was sent.
Value ok(std::string_view autoStore) {
    auto decoded = jsonDecode(autoStore);
    return makeMap({{"code", 0}, {"data", makeMap({{"autoStore", *decoded}})}});
}

// Counts the trick_detail_reset_view messages posted during its own lifetime. It registers itself
// as the target, so the destructor has to unregister it, or the handler would be left with a dead
// object.
struct Closings {
    Closings() {
        message::regMessage("trick_detail_reset_view", this,
                            [](Closings& self, std::string_view, Args) { ++self.count; });
    }
    ~Closings() { message::unRegTargetMessages(this); }
    int count = 0;
};

class TrickPart : public test::TrickFixture {
protected:
    void SetUp() override {
        // The base set-up loads the configuration and the sheets and opens the plain screen first;
        // the record is written over that state.
        TrickFixture::SetUp();
        // Trick 1 at star 1 (cap 6): parts 11 and 12 at the cap, part 13 at 5.
        setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 5}]})");
    }
    // Takes a path relative to panel_main. A missing node or one without text reads as "<no
    // text>", so a wrong path fails the comparison instead of crashing.
    std::string at(TrickPartPanel& p, std::string_view path) {
        return textAt(p, "panel_main." + std::string(path));
    }
    // A missing node counts as hidden, just like an invisible one.
    bool shown(TrickPartPanel& p, std::string_view path) {
        return shownAt(p, "panel_main." + std::string(path));
    }
    // Gives the visible texts in tree order, the item count before the silver. The visibility of
    // panel_cost itself is not looked at, and the node must exist because it is dereferenced.
    std::vector<std::string> cost(TrickPartPanel& p) {
        return texts(*p.getResourceNode("panel_main.panel_cost"));
    }
};

// Only the item count picks the button: 11 of 12 items shows obtain even with 99999 silver, while
// 12 of 12 with no silver still shows level-up. The lack of silver is dealt with at the tap.
TEST_F(TrickPart, BelowTheCapTheNextLevelsCostAndTheButtonThatFitsShow) {
    const struct {
        const char* name;
        int64_t items, silver;
        bool levelUp, obtain;
        std::vector<std::string> cost;
    } cases[] = {
        {"items and silver enough", 12, 6000, true, false, {"12/12", "6000"}},
        {"items enough, silver short", 12, 0, true, false, {"12/12", "6000"}},
        {"items short", 11, 99999, false, true, {"11/12", "6000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setItems({{"671", c.items}});
        setPlayer({{"silver", c.silver}});
        TrickPartPanel* p = openPart(1, 13);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->part().level, 5);
        EXPECT_EQ(at(*p, "lab_attr_name"), "Defence");
        EXPECT_EQ(at(*p, "lab_attr_now"), "55");  // 15 + 5 x 8
        // One level further on the same formula: 15 + 6 x 8.
        EXPECT_EQ(at(*p, "lab_attr_next"), "63");
        EXPECT_EQ(shown(*p, "btn_level_up"), c.levelUp);
        EXPECT_EQ(shown(*p, "btn_obtain"), c.obtain);
        EXPECT_FALSE(shown(*p, "node_note"));
        EXPECT_EQ(cost(*p), c.cost);
        // The next row finds its panel by view name, so this one has to be gone before it opens.
        clearScreens();
    }
}

// Star 1 caps the parts at level 6 and part 11 stands there, so cost and buttons give way to the
// note. The next value ignores the cap: 20 + 7 x 10 = 90.
TEST_F(TrickPart, AtTheCapTheNoteNamesTheNextStarAndTheNextValueIsStillOneLevelUp) {
    TrickPartPanel* p = openPart(1, 11);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->part().isMax);
    EXPECT_FALSE(shown(*p, "btn_level_up"));
    EXPECT_FALSE(shown(*p, "btn_obtain"));
    EXPECT_FALSE(shown(*p, "panel_cost"));
    EXPECT_EQ(at(*p, "node_note.lab_note"),
              "The part is at its cap. Raise the trick to star 2 to go further.");
    EXPECT_EQ(at(*p, "lab_attr_now"), "80");  // 20 + 6 x 10
    EXPECT_EQ(at(*p, "lab_attr_next"), "90");
}

TEST_F(TrickPart, SilverShortOpensTheSilverPromptAndSendsNothing) {
    test::StubViews stubs({"common.message_box"});
    // The server runs although no request is expected, so that one sent by mistake would be
    // recorded.
    startServer();
    // Twelve items are just enough to bring up the level-up button; the 100 silver is then what
    // stops the tap, against a cost of 6000.
    setItems({{"671", 12}});
    setPlayer({{"silver", 100}});
    TrickPartPanel* p = openPart(1, 13);
    tapAt(*p, "panel_main.btn_level_up");
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.message_box");
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("trick/partLevelUp"), IsEmpty());
}

TEST_F(TrickPart, TheObtainButtonAndTheCostIconOpenTheObtainWayOfTheItem) {
    test::StubViews stubs({std::string(TrickPartPanel::kObtainView)});
    // Three of the twelve items needed keep the obtain button in view.
    setItems({{"671", 3}});
    TrickPartPanel* p = openPart(1, 13);
    tapAt(*p, "panel_main.btn_obtain");
    advance(0.2);
    ui_->getStackTopView()->onClose();  // the stub over the panel
    advance(0.5);
    // The icon can be tapped only once the stub is closed, since the stub covers the panel.
    tapAt(*p, "panel_main.panel_cost.node_item.cost_item");
    advance(0.2);
    // One opening for each tap, both with the item's id as first argument.
    ASSERT_EQ(stubs.opened().size(), 2u);
    for (const test::StubOpening& o : stubs.opened())
        EXPECT_EQ(o.args.at(0), Value(671));
}

TEST_F(TrickPart, TheLevelUpToTheCapSwitchesToTheNoteAndTheDetailGlowsAfterTheClose) {
    // The reply holds the state after the payment: part 13 at 6, 20 - 12 = 8 items and 10000 -
    // 6000 = 4000 silver. Key 3 with 23 is the trick record, key 1 the items and key 0 the
    // player's own fields.
    startServer(
        makeMap({{"trick/partLevelUp", ok(R"({"3": {"23": {"1": [1, {"13": 6}]}}, "1": {"671": 8},
                                 "0": {"silver": 4000}})")}}));
    setItems({{"671", 20}});
    setPlayer({{"silver", 10000}});
    // The detail is opened first so that it lies under the panel and can show the glow once the
    // panel closes.
    TrickDetailView* detail = openDetail(1);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->glowShown());
    TrickPartPanel* p = openPart(1, 13);
    tapAt(*p, "panel_main.btn_level_up");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("trick/partLevelUp"), ElementsAre(R"({"trickId":1,"partId":13})"));
    // The same open panel is read again: the merged reply took the part from 5 to its cap of 6
    // without a reopening.
    EXPECT_TRUE(p->part().isMax);
    EXPECT_TRUE(shown(*p, "node_note"));
    EXPECT_FALSE(shown(*p, "btn_level_up"));
    ASSERT_NE(p->updateEffect(), nullptr);
    EXPECT_TRUE(p->updateEffect()->isVisible());
    EXPECT_EQ(p->updateEffect()->getCurrentAnimationName(), "update");
    p->onClose();
    advance(0.1);
    EXPECT_TRUE(detail->glowShown());
}

// The index starts at 1 and the parts run 11, 12, 13. The arrows hide at the two ends, yet page()
// itself still wraps, so one more step from 13 lands on 11.
TEST_F(TrickPart, PagingWrapsAndTheArrowsFollowTheShownPart) {
    TrickPartPanel* p = openPart(1, 11);
    EXPECT_EQ(p->index(), 1);
    EXPECT_FALSE(shown(*p, "btn_left"));
    EXPECT_TRUE(shown(*p, "btn_right"));
    p->page(1);
    EXPECT_EQ(p->part().id, 12);
    EXPECT_TRUE(shown(*p, "btn_left"));
    p->page(1);
    EXPECT_EQ(p->part().id, 13);
    EXPECT_FALSE(shown(*p, "btn_right"));
    p->page(1);
    EXPECT_EQ(p->part().id, 11);
}

TEST_F(TrickPart, AMalformedCostShowsNoButtonAndSendsNothing) {
    startServer();
    setItems({{"671", 50}});
    setPlayer({{"silver", 100000}});
    // The cost of going from 5 to 6 stands in the row of level 6. Its entry is cut to an item id
    // without an amount, and this has to happen before the panel opens and reads it.
    partRow(13, 6).set("cost", makeList({makeList({671})}));
    TrickPartPanel* p = openPart(1, 13);
    EXPECT_FALSE(shown(*p, "btn_level_up"));
    EXPECT_FALSE(shown(*p, "btn_obtain"));
    EXPECT_FALSE(shown(*p, "panel_cost"));
    // Called directly because there is no button to tap. Items and silver are plentiful, so a
    // shortage cannot be what holds the request back.
    p->levelUp();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("trick/partLevelUp"), IsEmpty());
}

TEST_F(TrickPart, BadArgumentsOrAVanishedTrickCloseAndEveryClosePostsTheResetMessage) {
    Closings closings;
    // In order: no arguments, no part, a trick id given as text, a part given as a bare number,
    // and trick 2, which the record does not hold.
    const std::vector<std::vector<Value>> bad = {{},
                                                 {Value(), Value(1)},
                                                 {Value(), Value("1"), makeMap({{"id", 13}})},
                                                 {Value(), Value(1), Value(13)},
                                                 {Value(), Value(2), makeMap({{"id", 21}})}};
    for (const auto& args : bad) {
        SCOPED_TRACE(args.size());
        closings.count = 0;
        ui_->stackUI(TrickPartPanel::kViewName, args);
        advance(0.1);
        EXPECT_EQ(ui_->getStackViewByName(TrickPartPanel::kViewName), nullptr);
        // Exactly one message, so a panel that closes itself while opening neither skips the post
        // nor repeats it.
        EXPECT_EQ(closings.count, 1);
    }
    closings.count = 0;
    openPart(1, 13);
    engine::touch::tap({5, 5});  // outside the panel
    advance(0.2);
    EXPECT_EQ(ui_->getStackViewByName(TrickPartPanel::kViewName), nullptr);
    EXPECT_EQ(closings.count, 1);
}

}  // namespace
