// The trick selection on the real view stack over the city's player: the focus at opening, the
// order of the two sections, the board's equip and unload buttons, the refusal of a locked trick
// and the announcement of every close.

#include "views/city/trick/trick_select_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_ui.h"
#include "base/json.h"
#include "trick_fixture.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every "trick_equip_change": its one argument as JSON, or "nothing" without one.
struct Announcements {
    // Registers itself as the target, so each announcement is added to the lines of this object
    // until it is destroyed.
    Announcements() {
        message::regMessage(
            TrickSelectPanel::kChangeMessage, this,
            [](Announcements& self, std::string_view, Args args) {
                // More than one argument adds " ..." to the line, so a surplus argument fails a
                // comparison with a plain "3".
                self.lines.push_back(args.empty()
                                         ? "nothing"
                                         : jsonEncode(args[0]) + (args.size() > 1 ? " ..." : ""));
            });
    }
    // Takes the handler away before the lines it writes to are gone.
    ~Announcements() { message::unRegTargetMessages(this); }
    std::vector<std::string> lines;
};

class TrickSelect : public test::TrickFixture {
protected:
    // A nil argument becomes an empty argument list, so the panel is opened with nothing rather
    // than with a nil value. The result is null when the panel closed itself.
    TrickSelectPanel* open(const Value& arg = Value()) {
        std::vector<Value> args;
        if (!arg.isNil()) args.push_back(arg);
        ui_->stackUI(TrickSelectPanel::kViewName, args);
        advance(0.5);
        return dynamic_cast<TrickSelectPanel*>(
            ui_->getStackViewByName(TrickSelectPanel::kViewName));
    }
    bool isOpen() { return ui_->getStackViewByName(TrickSelectPanel::kViewName) != nullptr; }
    // Keeps the order of the section, which is what the sorting case compares.
    static std::vector<int64_t> ids(const std::vector<uieasy::TrickState>& states) {
        std::vector<int64_t> out;
        for (const auto& s : states)
            out.push_back(s.id);
        return out;
    }
    void tapOutside() {
        engine::touch::tap({10, 10});
        advance(0.1);
    }
    // Looks through both sections for the cell named after the id, such as cell_3. An id without a
    // cell taps nothing and only lets the time pass.
    void tapCell(TrickSelectPanel& v, int64_t id) {
        for (engine::Widget* c : v.unlockedCells())
            if (c->getName() == "cell_" + std::to_string(id)) tapNode(*c);
        for (engine::Widget* c : v.lockedCells())
            if (c->getName() == "cell_" + std::to_string(id)) tapNode(*c);
        advance(0.1);
    }

    // Trick 1 at star 1 and trick 3 at star 5; trick 2 is missing and therefore locked.
    const char* kTwoUnlocked = R"({"1": [1, {"11": 6}], "3": [5, {"31": 9}]})";
};

// The unload button stands for "the focused trick is the team's", whether or not it is unlocked:
// trick 2 is locked and still gets it. An id given as text counts as no id, so "3" falls back to
// the first cell.
TEST_F(TrickSelect, TheFocusOpensOnTheTeamsTrickElseOnTheFirstCell) {
    const struct {
        const char* name;
        const char* tricks;
        Value arg;
        int64_t focused;
        bool unload;
    } cases[] = {
        // First, while the record is empty: the first locked trick.
        {"none unlocked", "{}", Value(), 1, false},
        {"nothing", kTwoUnlocked, Value(), 1, false},
        {"the team's trick", kTwoUnlocked, Value(3), 3, true},
        {"an id that is no number", kTwoUnlocked, Value("3"), 1, false},
        {"a locked trick", kTwoUnlocked, Value(2), 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTricks(c.tricks);
        TrickSelectPanel* v = open(c.arg);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->focusedId(), c.focused);
        EXPECT_EQ(shownAt(*v, "panel_board.btn_unload"), c.unload);
        EXPECT_EQ(shownAt(*v, "panel_board.btn_equip"), !c.unload);
        // The frame sits on the focused cell.
        engine::Node* frame = nullptr;
        // The focused cell may lie in either section, so both are searched for the one that holds
        // the frame.
        for (auto* cells : {&v->unlockedCells(), &v->lockedCells()})
            for (engine::Widget* cell : *cells)
                if (cell->getName() == "cell_" + std::to_string(c.focused))
                    frame = cell->getChildByName("img_select");
        EXPECT_NE(frame, nullptr);
        clearScreens();
    }
}

// The lower aptitude comes first and equal ones go by the higher id: 14 puts trick 2 ahead, then 3
// stands before 1 at 15 each. The fields are changed before the panel opens, as the sections are
// read from it afterwards.
TEST_F(TrickSelect, SectionsSortByAptitudeThenTheHigherIdAndAnEmptyOneHides) {
    setTrickField(1, "qualification", Value(15));
    setTrickField(2, "qualification", Value(14));
    setTrickField(3, "qualification", Value(15));
    // Nothing unlocked yet: the locked section alone.
    TrickSelectPanel* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_THAT(ids(v->sections().locked), ElementsAre(2, 3, 1));
    EXPECT_THAT(ids(v->sections().unlocked), IsEmpty());
    EXPECT_FALSE(shownAt(*v, "list_sections.panel_unlocked"));
    clearScreens();

    // Being in the record is enough to be unlocked, even at star 0 and without any parts.
    setTricks(R"({"1": [0, {}], "2": [0, {}], "3": [0, {}]})");
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_THAT(ids(v->sections().unlocked), ElementsAre(2, 3, 1));
    EXPECT_THAT(ids(v->sections().locked), IsEmpty());
    EXPECT_TRUE(shownAt(*v, "list_sections.panel_unlocked"));
    EXPECT_FALSE(shownAt(*v, "list_sections.panel_locked"));
    // The hidden section also shrinks to height 0, so it leaves no gap in the list.
    EXPECT_EQ(v->getResourceNode("list_sections.panel_locked")->getContentSize().height, 0);
    // Four cells to a row: all three stand on one row, left to right in the section's order.
    ASSERT_EQ(v->unlockedCells().size(), 3u);
    EXPECT_EQ(v->unlockedCells()[0]->getName(), "cell_2");
    EXPECT_LT(v->unlockedCells()[0]->getPositionX(), v->unlockedCells()[1]->getPositionX());
    EXPECT_EQ(v->unlockedCells()[0]->getPositionY(), v->unlockedCells()[2]->getPositionY());
    // Without a team's trick the focus follows the sorted order, not the lowest id.
    EXPECT_EQ(v->focusedId(), 2);
}

// Unload only clears the choice inside the panel. The message goes out once, at the close, and
// carries the id chosen by then, or no argument when nothing is equipped.
TEST_F(TrickSelect, EveryCloseAnnouncesTheEquippedTrickOrNothing) {
    const struct {
        const char* name;
        Value arg;
        bool unload;
        int64_t equip;  // 0: a tap outside closes
        std::vector<std::string> announced;
    } cases[] = {
        {"opened with nothing, a tap outside", Value(), false, 0, {"nothing"}},
        {"opened with the team's trick, a tap outside", Value(1), false, 0, {"1"}},
        {"unload, then a tap outside", Value(1), true, 0, {"nothing"}},
        {"unload, then equip another", Value(1), true, 3, {"3"}},
        {"equip another at once", Value(1), false, 3, {"3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTricks(kTwoUnlocked);
        // Made anew for each row and before the panel opens, so it hears that row's messages
        // alone.
        Announcements heard;
        TrickSelectPanel* v = open(c.arg);
        ASSERT_NE(v, nullptr);
        if (c.unload) {
            tapAt(*v, "panel_board.btn_unload");
            advance(0.1);
            EXPECT_TRUE(isOpen());
            // 0 stands for no equipped trick.
            EXPECT_EQ(v->equippedId(), 0);
            EXPECT_TRUE(shownAt(*v, "panel_board.btn_equip"));
            EXPECT_THAT(heard.lines, IsEmpty());
        }
        if (c.equip) {
            // The equip button acts on the focused trick, so the cell is tapped first to move the
            // focus. Equipping closes the panel by itself, without a tap outside.
            tapCell(*v, c.equip);
            tapAt(*v, "panel_board.btn_equip");
        } else {
            tapOutside();
        }
        advance(0.1);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(heard.lines, c.announced);
        clearScreens();
    }
}

// Opening with the locked trick 2 puts the focus on it, but as the team's trick it offers unload.
// Unloading brings up the equip button, whose tap is then refused: no announcement, and the
// equipped id stays 0.
TEST_F(TrickSelect, EquipOnALockedTrickShowsTheTipAndStaysOpen) {
    setTricks(kTwoUnlocked);
    Announcements heard;
    TrickSelectPanel* v = open(Value(2));
    ASSERT_NE(v, nullptr);
    tapAt(*v, "panel_board.btn_unload");
    advance(0.1);
    tapAt(*v, "panel_board.btn_equip");
    advance(0.1);
    EXPECT_TRUE(isOpen());
    EXPECT_THAT(toasts(), ElementsAre("Unlock this trick before a team can carry it."));
    EXPECT_THAT(heard.lines, IsEmpty());
    EXPECT_EQ(v->equippedId(), 0);
}

// Clearing rows 2 and 3 leaves trick 1 alone in the table. The id passed in is announced
// unchanged, although trick 3 no longer has a row.
TEST_F(TrickSelect, ATableOfOneTrickClosesAtOnceAnnouncingTheIdItGot) {
    alterConfigs->trick.set(2, Value());
    alterConfigs->trick.set(3, Value());
    setTricks(kTwoUnlocked);
    // Listens before the opening because the close already happens during it.
    Announcements heard;
    ui_->stackUI(TrickSelectPanel::kViewName, {Value(3)});
    advance(0.2);
    EXPECT_FALSE(isOpen());
    EXPECT_THAT(heard.lines, ElementsAre("3"));
}

// The holder shows five stars, lit ones up to the trick's star and grey ones for the rest: trick 3
// at star 5 gives 5 and 0, trick 1 at star 1 gives 1 and 4.
TEST_F(TrickSelect, TheBoardShowsTheFocusedTricksNameStarsAndBaseEffect) {
    setTricks(kTwoUnlocked);
    TrickSelectPanel* v = open(Value(3));
    ASSERT_NE(v, nullptr);
    // Kept from the first focus, to show that a tap on another cell redraws the board.
    const std::string name3 = textAt(*v, "panel_board.lab_name");
    EXPECT_EQ(stars(v->getResourceNode("panel_board.node_stars")), std::make_pair(5, 0));
    tapCell(*v, 1);
    EXPECT_EQ(v->focusedId(), 1);
    EXPECT_NE(textAt(*v, "panel_board.lab_name"), name3);
    EXPECT_EQ(stars(v->getResourceNode("panel_board.node_stars")), std::make_pair(1, 4));
    EXPECT_EQ(textAt(*v, "panel_board.lab_qualification"), "14");
    EXPECT_NE(v->getResourceNode("panel_board.node_base_desc")->getChildByName("lab_desc"),
              nullptr);
    EXPECT_GT(v->getResourceNode("panel_board.list_stars")->getChildrenCount(), 0u);
    // Tricks 1 and 3 are not the team's now: the board offers equip.
    EXPECT_TRUE(shownAt(*v, "panel_board.btn_equip"));
}

}  // namespace
