// The login-day list page on the real view stack: the day number of activity 3 around its day
// boundaries, the claim rule of every activity kind it serves, the row texts and titles, the
// visible band, and the claim with its re-check against the loopback server.

#include "views/activity/activity3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "uieasy/activity_easy.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;

// Both are in seconds; the cases give their clock as an offset from kBegin.
constexpr double kBegin = 1772000000;
constexpr double kDay = 86400;

// Rows with field 1 as given (a day or a level), each with one reward.
Value rows(std::initializer_list<Value> needs) {
    // A need may be a number or a text, which lets a test build rows whose field 1 is empty or not
    // numeric. The row's position, counted from 1, is independent of it.
    Value out = makeTable();
    for (const Value& need : needs)
        out.asTable().append(makeList({need, "", "", "", "10001,500"}));
    return out;
}

class LoginDayList : public test::ActivityFixture {
protected:
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // `now` is an absolute time, not an offset. The activity runs for 30 days from `begin`, so the
    // offsets used here, at most a little over two days, stay inside its span. The clock is set
    // before the page opens because the row states of activity 3 depend on it.
    Activity3* open(int64_t id, Value rowList, const char* progress, double now,
                    double begin = kBegin) {
        world().activity(
            RawActivity(id).rows(std::move(rowList)).begin(begin).end(begin + 30 * kDay));
        world().progress(id, progress);
        world().at(now);
        return openPage<Activity3>(Activity3::kViewName, id);
    }
    // "claimed", "claim" or "disabled" per built row.
    static std::vector<std::string> states(Activity3& page) {
        std::vector<std::string> out;
        for (int64_t i = 1; i <= static_cast<int64_t>(page.builtRowCount()); ++i) {
            engine::Widget* row = page.rowWidget(i);
            auto* claim = dynamic_cast<engine::Button*>(row->getChildByName("btn_lingqu"));
            // A row counts as claimed only when the tick shows and the button does not. With both
            // showing, the button decides, so a claimed row that kept its button would fail the
            // comparison.
            if (shownNode(row->getChildByName("img_get")) && !shownNode(claim))
                out.push_back("claimed");
            else
                out.push_back(claim && claim->isEnabled() ? "claim" : "disabled");
        }
        return out;
    }
};

TEST_F(LoginDayList, ActivityThreePaysOnlyTodaysRecordedDay) {
    // The expected day number is the elapsed time divided by a day, rounded up: 0 s gives 0, 1 s
    // and 86400 s give 1, 86401 s gives 2, and 172805 s gives 3. A row can be claimed only when
    // its day equals that number and is in recordDay, so a recorded day that was missed stays
    // disabled.
    struct Case {
        const char* name;
        double elapsed;
        const char* progress;
        std::vector<std::string> expected;
    };
    for (const Case& c : {
             Case{"the start second is day 0",
                  0,
                  R"({"recordDay": [1]})",
                  {"disabled", "disabled", "disabled"}},
             Case{"one second later day 1",
                  1,
                  R"({"recordDay": [1]})",
                  {"claim", "disabled", "disabled"}},
             Case{"a whole day later still day 1",
                  kDay,
                  R"({"recordDay": [1, 2]})",
                  {"claim", "disabled", "disabled"}},
             Case{"one second more is day 2",
                  kDay + 1,
                  R"({"recordDay": [1, 2]})",
                  {"disabled", "claim", "disabled"}},
             Case{"today not recorded",
                  1,
                  R"({"recordDay": [2]})",
                  {"disabled", "disabled", "disabled"}},
             Case{"day 2 recorded, the clock on day 3",
                  2 * kDay + 5,
                  R"({"recordDay": [1, 2]})",
                  {"disabled", "disabled", "disabled"}},
             Case{"a claimed row",
                  kDay + 1,
                  R"({"recordDay": [2], "rewardLine": [2]})",
                  {"disabled", "claimed", "disabled"}},
         }) {
        SCOPED_TRACE(c.name);
        // The three rows stand for days 1 to 3, so position and day agree and rewardLine [2] marks
        // the row of day 2.
        Activity3* page = open(3, rows({1, 2, 3}), c.progress, kBegin + c.elapsed);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(states(*page), c.expected);
        // The badge's rule agrees with the page.
        const bool anyClaim = std::count(c.expected.begin(), c.expected.end(), "claim") > 0;
        // Asked while the activity, its progress and the clock of this case are still set, before
        // end(3) takes the activity away.
        EXPECT_EQ(uieasy::checkActivityHasCanReceive(Value(3)).truthy(), anyClaim);
        clearScreens();
        world().end(3);
    }
}

TEST_F(LoginDayList, EachKindHasItsRule) {
    // The expected states show what each rule reads. For 57 a day must itself be in recordDay, so
    // day 2 is skipped between 1 and 3. For 140 the largest recorded day counts: with [1, 5], day
    // 3 can be claimed and day 6 cannot. For 51 the level counts: 30 is claimable and 31 is not,
    // with no recordDay at all.
    struct Case {
        const char* name;
        int64_t id;
        // rewardLine holds row positions, not the values of field 1: in the case of 51, [1] marks
        // the first row, whose level is 10.
        Value rowList;
        const char* progress;
        std::vector<std::string> expected;
    };
    for (const Case& c : {
             Case{"57: every recorded day, at any later time",
                  57,
                  rows({1, 2, 3}),
                  R"({"recordDay": [1, 3]})",
                  {"claim", "disabled", "claim"}},
             Case{"140: every day up to the furthest recorded",
                  140,
                  rows({1, 3, 5, 6}),
                  R"({"recordDay": [1, 5]})",
                  {"claim", "claim", "claim", "disabled"}},
             Case{"201: as 140, nothing recorded", 201, rows({1}), "{}", {"disabled"}},
             Case{"51: a level equal to the player's claims",
                  51,
                  rows({10, 30, 31}),
                  R"({"rewardLine": [1]})",
                  {"claimed", "claim", "disabled"}},
             Case{"a day that is no number never claims",
                  57,
                  rows({"", "x", 2}),
                  R"({"recordDay": [1, 2]})",
                  {"disabled", "disabled", "claim"}},
             Case{"a recordDay that is no list records nothing",
                  140,
                  rows({1}),
                  R"({"recordDay": 3})",
                  {"disabled"}},
             Case{"an id outside the table claims nothing",
                  999,
                  rows({1}),
                  R"({"recordDay": [1]})",
                  {"disabled"}},
         }) {
        SCOPED_TRACE(c.name);
        // Ten seconds after the start is day 1, yet 57 and 140 offer later days here: unlike
        // activity 3, their rules do not compare a row with today's day.
        Activity3* page = open(c.id, c.rowList, c.progress, kBegin + 10);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(states(*page), c.expected);
        clearScreens();
        world().end(c.id);
    }
}

TEST_F(LoginDayList, RowTextsAndTitles) {
    // Ids do not map one to one to pictures: 401 shows the title of 201, and the unlisted 999
    // falls back to the title and texts of activity 3.
    struct Case {
        int64_t id;
        std::string title;
        std::vector<std::string> texts;
    };
    for (const Case& c : {
             Case{3, "activity_yq/huodong/hd_3_title.astc", {"Log in on day 1", "Log in on day 2"}},
             Case{57, "activity/fuli/fl_57.astc", {"Log in on day 1", "Log in on day 2"}},
             Case{141, "activity_yq/fuli/fl_141.astc", {"Log in for 1 days", "Log in for 2 days"}},
             Case{401, "activity_yq/jieri/hd_201.astc", {"Log in on day 1", "Log in on day 2"}},
             // The level, or the position where the row has none.
             Case{51, "activity_yq/fuli/fl_51.astc", {"Reach level 20", "Reach level 2"}},
             Case{999,
                  "activity_yq/huodong/hd_3_title.astc",
                  {"Log in on day 1", "Log in on day 2"}},
         }) {
        SCOPED_TRACE(c.id);
        // Field 1 is 20 and then empty, which tells the two text sources apart. The login kinds
        // print the row's position, so the first row reads day 1 and not day 20. Only 51 prints
        // the field, and its second row falls back to position 2.
        Activity3* page = open(c.id, rows({20, ""}), "{}", kBegin + 10);
        ASSERT_NE(page, nullptr);
        auto* title = dynamic_cast<engine::ImageView*>(page->getResourceNode("img_title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPictureName(), c.title);
        std::vector<std::string> texts;
        for (int64_t i = 1; i <= 2; ++i)
            texts.push_back(textOf(page->rowWidget(i)->getChildByName("lab_desc")));
        EXPECT_EQ(texts, c.texts);
        clearScreens();
        world().end(c.id);
    }
}

TEST_F(LoginDayList, OnlyRowsInTheVisibleBandShow) {
    Activity3* page = open(57, rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "{}", kBegin + 10);
    ASSERT_NE(page, nullptr);
    // All ten rows are built at once; scrolling changes only which of them are visible. That is
    // why rowWidget(10) can be asked for before the list has moved.
    ASSERT_EQ(page->builtRowCount(), 10u);
    // The list shows four rows and a part of the fifth.
    std::vector<bool> shown;
    for (int64_t i = 1; i <= 10; ++i)
        shown.push_back(shownNode(page->rowWidget(i)));
    EXPECT_EQ(shown,
              (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}));
    auto* list = dynamic_cast<engine::ListView*>(page->getResourceNode("list"));
    ASSERT_NE(list, nullptr);
    list->jumpToBottom();
    // Time has to pass after the jump before the visibility of the rows is read again.
    advance(0.1);
    EXPECT_TRUE(shownNode(page->rowWidget(10)));
    // Row 1 must hide again once it leaves the band, not just row 10 appear.
    EXPECT_FALSE(shownNode(page->rowWidget(1)));
}

TEST_F(LoginDayList, AClaimSendsTypeAndIndexAndMarksItsRow) {
    // The reply brings the new record of activity 3 under autoStore, with row 2 in rewardLine, and
    // the reward separately. The row's new state is checked against that record.
    Value data = makeMap(
        {{"autoStore",
          makeMap(
              {{"3",
                makeMap({{"12", makeMap({{"3", makeMap({{"recordDay", makeList({1, 2})},
                                                        {"rewardLine", makeList({2})}})}})}})}})},
         {"reward", makeMap({{"10001", 500}})}});
    startServer(makeMap({{"activity/getReward", makeMap({{"code", 0}, {"data", data}})}}));
    // One day and five seconds after the start is day 2, so of the two recorded days only the
    // second row has a live button.
    Activity3* page = open(3, rows({1, 2, 3}), R"({"recordDay": [1, 2]})", kBegin + kDay + 5);
    ASSERT_NE(page, nullptr);
    tapNode(page->rowWidget(2)->getChildByName("btn_lingqu"));
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":3,"idx":2})"));
    // Row 1 is recorded but its day is over, so it stays disabled beside the claimed row.
    EXPECT_EQ(states(*page), (std::vector<std::string>{"disabled", "claimed", "disabled"}));
    EXPECT_NE(ui_->getStackViewByName("common.awards_display"), nullptr);
}

TEST_F(LoginDayList, AFailedRecheckTipsAndSendsNothing) {
    startServer();
    // Five seconds in is day 1, so the first row opens with its button enabled.
    Activity3* page = open(3, rows({1, 2}), R"({"recordDay": [1]})", kBegin + 5);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(states(*page), (std::vector<std::string>{"claim", "disabled"}));
    // Day 1 ends while the page shows: its button stays, the re-check refuses.
    world().at(kBegin + kDay + 5);
    tapNode(page->rowWidget(1)->getChildByName("btn_lingqu"));
    advance(0.3);
    // The result is not asserted, unlike in the claim test, since no request is expected here. The
    // wait still gives a wrongly sent one time to show up in the log checked below.
    settle();
    EXPECT_THAT(toasts(), ElementsAre("This reward cannot be claimed yet."));
    EXPECT_TRUE(sent("activity/getReward").empty());
}

}  // namespace
