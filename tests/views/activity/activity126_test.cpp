// The meal-time stamina page on the real view stack: a window's state around its start and end
// in the server's zone, the claimed window, the three arrangements, the guild's bonus and the
// claims, free and made up for gold, against the loopback server.

#include "views/activity/activity126.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "stub_views.h"
#include "utils/easy/config.h"

namespace {

using activity126::WindowState;
using test::RawActivity;
using ::testing::ElementsAre;

// 2026-03-04 00:00:00 on the server's wall clock (zone "cn", UTC+8).
constexpr double kMidnight = 1772553600;

// Turns a wall-clock time of the test day into the server's seconds, with no range check on the
// parts. serverClock(11, 30, 0) is kMidnight + 39600 + 1800, so it falls on the start of a
// "11:30:00" window to the second.
double serverClock(int hour, int min, int sec) {
    return kMidnight + hour * 3600 + min * 60 + sec;
}

// One row of the activity's configuration, read by position: start, end, make-up price, an empty
// cell, then the reward as "item,count". The 50 in "10003,50" is the stamina the page shows before
// any guild bonus. Cases replace the price with 9000 to make it too dear, or with empty text to
// leave it out.
Value window(const char* start, const char* end, Value price = Value(20)) {
    return makeList({start, end, std::move(price), "", "10003,50"});
}
// Gathers rows into the list that open() takes. The order matters, because the page, the progress
// record and the claim request all number the windows from 1 in this order.
Value rows(std::initializer_list<Value> list) {
    Value out = makeTable();
    for (const Value& r : list)
        out.asTable().append(r);
    return out;
}

class MealTime : public test::ActivityFixture {
protected:
    // The screens go first, while what the base fixture set up still stands; the base is torn down
    // only after that.
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Puts rows, progress and clock in place before the page opens. The clock can't come later: a
    // page keeps the state it found on opening until resetShow() runs. The result can be null, so
    // callers assert it before use.
    Activity126* open(Value windows, const char* progress, double now) {
        world().activity(RawActivity(126).rows(std::move(windows)));
        world().progress(126, progress);
        world().at(now);
        return openPage<Activity126>(Activity126::kViewName, 126);
    }
    // What one window shows: "time", "claim", "make-up <price>" or "claimed", each with what
    // else is visible.
    static std::string look(Activity126& page, int64_t i) {
        // Panels count from 1. A missing one gives "none", so the comparison fails with readable
        // text instead of a null access.
        engine::Widget* panel = page.windowPanel(i);
        if (!panel) return "none";
        // Paths start at the panel, and a dot steps down to a child, as in
        // "node_desc.img_time_bg".
        auto shown = [&](const char* path) { return shownNode(panel->getChildByPath(path)); };
        std::string s;
        // The two pictures are tested separately, not as either-or. If both were visible, both
        // words would land in the text and the comparison would fail.
        if (shown("img_tu_ybj")) s += "claimed-picture ";
        if (shown("img_tu")) s += "picture ";
        if (shown("node_desc")) {
            s += "desc ";
            if (shown("node_desc.img_time_bg")) s += "time-bg ";
        }
        // The button's caption comes from whichever of its two parts is visible, so a claimable
        // window gives "picture desc button [Claim]" and a missed one "picture desc button [Make
        // up for 20]".
        if (shown("btn_lingqu")) {
            s += "button";
            if (shown("btn_lingqu.sm_receive"))
                s += " [" + textOf(panel->getChildByPath("btn_lingqu.sm_receive")) + "]";
            if (shown("btn_lingqu.node_buling"))
                s +=
                    " [" + textOf(panel->getChildByPath("btn_lingqu.node_buling.lab_buling")) + "]";
        }
        // The words before the button each leave a space behind, which would break the comparison
        // when no button follows: "claimed-picture " becomes "claimed-picture". The empty check
        // comes first because back() on an empty string is undefined.
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
};

// The window is half open: 11:30:00 is already claimable, while 13:30:00 already needs the
// make-up. A claim recorded for the window outranks the clock, and a start that can't be parsed
// leaves the window in NotYet even at noon.
TEST_F(MealTime, AWindowsStateFollowsTheServerClock) {
    struct Case {
        const char* name;
        Value row;
        const char* progress;
        double now;
        WindowState state;
        std::string look;
    };
    for (const Case& c : {
             Case{"a second before the start", window("11:30:00", "13:30:00"), "{}",
                  serverClock(11, 29, 59), WindowState::NotYet, "picture desc time-bg"},
             Case{"the start is inside", window("11:30:00", "13:30:00"), "{}",
                  serverClock(11, 30, 0), WindowState::Claimable, "picture desc button [Claim]"},
             Case{"the end is outside: the make-up", window("11:30:00", "13:30:00"), "{}",
                  serverClock(13, 30, 0), WindowState::MakeUp,
                  "picture desc button [Make up for 20]"},
             Case{"a make-up without a price shows 0", window("11:30:00", "13:30:00", Value("")),
                  "{}", serverClock(14, 0, 0), WindowState::MakeUp,
                  "picture desc button [Make up for 0]"},
             Case{"claimed, whatever the time", window("11:30:00", "13:30:00"),
                  R"({"rewardLine": [1]})", serverClock(12, 0, 0), WindowState::Claimed,
                  "claimed-picture"},
             Case{"a time that is no HH:MM:SS waits", window("11h30", "13:30:00"), "{}",
                  serverClock(12, 0, 0), WindowState::NotYet, "picture desc time-bg"},
         }) {
        SCOPED_TRACE(c.name);
        Activity126* page = open(rows({c.row}), c.progress, c.now);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->state(1), c.state);
        EXPECT_EQ(look(*page, 1), c.look);
        // Page and activity are both taken down, so the next case opens a new page on its own row,
        // progress and clock.
        clearScreens();
        world().end(126);
    }
}

// A marker's name holds the arrangement and the place in it, so "pos_2_1" is the first of two.
// Four rows fall back to the arrangement of three.
TEST_F(MealTime, TheRowCountChoosesTheArrangement) {
    struct Case {
        size_t rows;
        std::vector<std::string> markers;
    };
    for (const Case& c :
         {Case{1, {"pos_1_1"}}, Case{2, {"pos_2_1", "pos_2_2"}},
          Case{3, {"pos_3_1", "pos_3_2", "pos_3_3"}}, Case{4, {"pos_3_1", "pos_3_2", "pos_3_3"}}}) {
        SCOPED_TRACE(c.rows);
        Value windows = makeTable();
        for (size_t i = 0; i < c.rows; ++i)
            windows.asTable().append(window("06:00:00", "09:00:00"));
        Activity126* page = open(windows, "{}", serverClock(7, 0, 0));
        ASSERT_NE(page, nullptr);
        engine::Node* pos = page->getResourceNode("panel_pos");
        ASSERT_NE(pos, nullptr);
        // Panels count from 1 and the vector from 0, hence markers[i - 1] for panel i.
        for (size_t i = 1; i <= c.markers.size(); ++i) {
            engine::Widget* panel = page->windowPanel(static_cast<int64_t>(i));
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getName(), "panel" + std::to_string(i));
            EXPECT_EQ(panel->getPosition(), pos->getChildByName(c.markers[i - 1])->getPosition());
        }
        // Holds for four rows too: the fourth row gets no panel.
        EXPECT_EQ(page->windowPanel(4), nullptr);
        clearScreens();
        world().end(126);
    }
}

// The first half runs without a guild and shows the bare 50 of the row. The second adds the
// technology's 20 and expects 70.
TEST_F(MealTime, TheStaminaAddsTheGuildsMealBonusAndTheTimeShowsHoursAndMinutes) {
    Activity126* page = open(rows({window("11:30:00", "13:30:00")}), "{}", serverClock(12, 0, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->windowPanel(1)->getChildByPath("node_desc.lab_desc")), "50");
    EXPECT_EQ(textOf(page->windowPanel(1)->getChildByPath("node_desc.lab_time")), "11:30-13:30");
    clearScreens();

    // Meal technology {2, 7} at level 4 (20 stamina) in a guild whose tree 2 stands at 8; the
    // technology rows come from the derived lookups.
    easy::loadConfig();
    world().player({{"guildId", 77}});
    world().module(63, R"({"skillLevel": {"2": {"7": 4}}})");
    merge(makeMap(
        {{"autoStore",
          makeMap({{"5", makeMap({{"11", makeMap({{"level", makeMap({{"2", 8}})}})}})}})}}));
    // Stacked directly instead of through open(), since the rows, progress and noon clock from the
    // first half still apply. The guild data has to be merged before this line for the new page to
    // count it.
    page = dynamic_cast<Activity126*>(ui_->stackUI(Activity126::kViewName, {Value(126)}).get());
    advance(0.6);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->windowPanel(1)->getChildByPath("node_desc.lab_desc")), "70");
    easy::resetDerivedLookups();
}

// The clock passes the start by five seconds and the page runs for 1.2 more, yet the state stays
// NotYet. Only the explicit resetShow() makes the page look at the clock again.
TEST_F(MealTime, AWindowOpeningWhileThePageShowsWaitsForTheTab) {
    Activity126* page = open(rows({window("11:30:00", "13:30:00")}), "{}", serverClock(11, 29, 59));
    ASSERT_NE(page, nullptr);
    world().at(serverClock(11, 30, 5));
    advance(1.2);
    EXPECT_EQ(page->state(1), WindowState::NotYet);
    page->resetShow();
    EXPECT_EQ(page->state(1), WindowState::Claimable);
}

TEST_F(MealTime, ClaimsFreeInsideTheWindowAndForGoldAfterIt) {
    // The reply to a claim. Its autoStore part records window 1 as claimed, which is what turns
    // the page to "claimed-picture" afterwards.
    Value data = makeMap(
        {{"autoStore",
          makeMap(
              {{"3",
                makeMap({{"12", makeMap({{"126", makeMap({{"rewardLine", makeList({1})}})}})}})}})},
         {"reward", makeMap({{"10003", 50}})}});
    startServer(makeMap({{"activity/getReward", makeMap({{"code", 0}, {"data", data}})}}));
    test::StubViews stubs({"common.gold.no_gold_tip"});
    struct Case {
        const char* name;
        Value row;
        double now;
        double gold;
        bool sends;
        std::vector<std::string> opened;
    };
    // Gold 0 is enough inside the window because that claim is free. Afterwards 5000 covers the
    // price of 20 but not 9000. A row without a price is charged as 999,999, so even 500000 falls
    // short, although its button reads 0.
    for (const Case& c : {
             Case{"inside the window",
                  window("11:30:00", "13:30:00"),
                  serverClock(12, 0, 0),
                  0,
                  true,
                  {}},
             Case{"made up with gold enough",
                  window("06:00:00", "09:00:00"),
                  serverClock(12, 0, 0),
                  5000,
                  true,
                  {}},
             Case{"made up without gold enough",
                  window("06:00:00", "09:00:00", Value(9000)),
                  serverClock(12, 0, 0),
                  5000,
                  false,
                  {"common.gold.no_gold_tip"}},
             Case{"made up without a price asks 999,999",
                  window("06:00:00", "09:00:00", Value("")),
                  serverClock(12, 0, 0),
                  500000,
                  false,
                  {"common.gold.no_gold_tip"}},
         }) {
        SCOPED_TRACE(c.name);
        setPlayer({{"gold", c.gold}});
        // The list of sent requests grows over the cases, so each case compares with the count
        // before its own tap. In the second case it goes from 1 to 2, which still counts as one
        // request.
        const size_t before = sent("activity/getReward").size();
        Activity126* page = open(rows({c.row}), "{}", c.now);
        ASSERT_NE(page, nullptr);
        tapNode(page->windowPanel(1)->getChildByName("btn_lingqu"));
        ASSERT_TRUE(settle());
        advance(0.3);
        EXPECT_EQ(sent("activity/getReward").size() - before, c.sends ? 1u : 0u);
        if (c.sends) {
            // The request names the activity in "type" and the window in "idx", counted from 1
            // like the panels.
            EXPECT_EQ(sent("activity/getReward").back(), R"({"type":126,"idx":1})");
            EXPECT_EQ(look(*page, 1), "claimed-picture");
        }
        std::vector<std::string> opened;
        for (const test::StubOpening& o : stubs.opened())
            opened.push_back(o.name);
        EXPECT_EQ(opened, c.opened);
        // Drops the recorded openings, or the tip of one case would be counted again in the next.
        stubs.clear();
        clearScreens();
        world().end(126);
    }
}

}  // namespace
