// The login-day grid page on the real view stack: its cells by the recorded and claimed days,
// the running total, the page's button (one day per tap) and the cell taps, against the
// loopback server.

#include "views/activity/activity310.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "stub_views.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;

// Days 1 to n, each paying 10 stamina.
Value days(int n) {
    Value out = makeTable();
    // Rows run from day 1 without gaps, so a row's position equals its day, and n rows pay 10 * n
    // in all: 70 for seven rows, 40 for four. The totals the tests expect rest on this.
    for (int d = 1; d <= n; ++d)
        out.asTable().append(makeList({d, "", "", "", "10003,10"}));
    return out;
}

Value claimReply(int idx, const char* recordDay, const char* rewardLine) {
    // Both arguments are JSON text pasted in unquoted, so a caller passes a whole list such as
    // "[1, 2]". They give the full record after the claim, not just the day added by it.
    Value progress = fixture::table(std::string(R"({"recordDay": )") + recordDay +
                                    R"(, "rewardLine": )" + rewardLine + "}");
    return makeMap(
        {{"when", makeMap({{"type", 310}, {"idx", idx}})},
         {"code", 0},
         {"data",
          makeMap({{"autoStore", makeMap({{"3", makeMap({{"12", makeMap({{"310", progress}})}})}})},
                   {"reward", makeMap({{"10003", 10}})}})}});
}

class LoginDayGrid : public test::ActivityFixture {
protected:
    // The screens go first, while world_ still exists; the base TearDown destroys it.
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // The rows and the progress are set before the page is stacked. The result is null when no
    // Activity310 stands under the view name, which is why each test asserts it first.
    Activity310* open(int n, const char* progress) {
        world().activity(RawActivity(310).rows(days(n)));
        world().progress(310, progress);
        return openPage<Activity310>(Activity310::kViewName, 310);
    }
    // "claimed", "bright" or "-" per cell.
    static std::vector<std::string> cells(Activity310& page) {
        std::vector<std::string> out;
        for (int64_t d = 1; d <= static_cast<int64_t>(page.cellCount()); ++d) {
            engine::Widget* cell = page.cellWidget(d);
            // The claimed picture is tested first, so a cell that shows both pictures counts as
            // "claimed".
            out.push_back(shownNode(cell->getChildByName("img_receive_bg"))  ? "claimed"
                          : shownNode(cell->getChildByName("img_bright_bg")) ? "bright"
                                                                             : "-");
        }
        return out;
    }
    static std::string button(Activity310& page) {
        auto* b = dynamic_cast<engine::Button*>(page.getResourceNode("btn_lingqu"));
        // A node that is missing or is no Button casts to null and reads as "hidden" too.
        if (!shownNode(b)) return "hidden";
        return std::string(b->isEnabled() ? "enabled " : "disabled ") +
               textOf(b->getChildByName("sm_receive"));
    }
    static std::string count(Activity310& page) {
        return textOf(page.getResourceNode("lab_count"));
    }
};

TEST_F(LoginDayGrid, CellsTotalsAndTheButtonFollowTheRecord) {
    // In the second case only days 1 and 3 are recorded, yet day 2 is bright as well: the furthest
    // recorded day opens the days before it. One claimed day of seven gives 10/70.
    struct Case {
        const char* name;
        const char* progress;
        std::vector<std::string> cells;
        std::string button, count;
    };
    for (const Case& c : {
             Case{"nothing recorded",
                  R"({"recordDay": []})",
                  {"-", "-", "-", "-", "-", "-", "-"},
                  "disabled Come again tomorrow",
                  "Rewards in all: 70  0/70"},
             Case{"recorded up to day 3, day 1 claimed",
                  R"({"recordDay": [1, 3], "rewardLine": [1]})",
                  {"claimed", "bright", "bright", "-", "-", "-", "-"},
                  "enabled Claim",
                  "Rewards in all: 70  10/70"},
             Case{"every day claimed",
                  R"({"recordDay": [1, 2, 3, 4, 5, 6, 7], "rewardLine": [1, 2, 3, 4, 5, 6, 7]})",
                  {"claimed", "claimed", "claimed", "claimed", "claimed", "claimed", "claimed"},
                  "hidden",
                  "Rewards in all: 70  70/70"},
             Case{"a recordDay that is no list records nothing",
                  R"({"recordDay": 4})",
                  {"-", "-", "-", "-", "-", "-", "-"},
                  "disabled Come again tomorrow",
                  "Rewards in all: 70  0/70"},
         }) {
        SCOPED_TRACE(c.name);
        Activity310* page = open(7, c.progress);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->cellCount(), 7u);
        EXPECT_EQ(cells(*page), c.cells);
        EXPECT_EQ(button(*page), c.button);
        EXPECT_EQ(count(*page), c.count);
        // The page is closed and the activity ended so that the next case starts from its own rows
        // and record.
        clearScreens();
        world().end(310);
    }
}

TEST_F(LoginDayGrid, CellsStandFiveALine) {
    Activity310* page = open(7, "{}");
    ASSERT_NE(page, nullptr);
    const double y1 = page->cellWidget(1)->getPositionY();
    EXPECT_EQ(page->cellWidget(5)->getPositionY(), y1);
    // Y grows upwards, so a smaller Y means the line below. Cell 6 starts the second line,
    // directly under cell 1.
    EXPECT_LT(page->cellWidget(6)->getPositionY(), y1);
    EXPECT_LT(page->cellWidget(1)->getPositionX(), page->cellWidget(2)->getPositionX());
    EXPECT_EQ(page->cellWidget(6)->getPositionX(), page->cellWidget(1)->getPositionX());
}

TEST_F(LoginDayGrid, WithNothingClaimableEveryCellOpensItsTip) {
    test::StubViews stubs({"common.tips.tips_entrance"});
    Activity310* page = open(3, R"({"recordDay": []})");
    ASSERT_NE(page, nullptr);
    for (int64_t d = 1; d <= 3; ++d) {
        tapNode(page->cellWidget(d));
        advance(0.3);
        ViewBase* tip = ui_->getStackViewByName("common.tips.tips_entrance");
        ASSERT_NE(tip, nullptr) << "day " << d;
        // Each tip is closed before the next tap. Otherwise the lookup by name could find the tip
        // of the day before and pass without a new one.
        tip->onClose();
        advance(0.5);
    }
    // Exactly one tip per tap: three days, three openings.
    EXPECT_EQ(stubs.opened().size(), 3u);
}

TEST_F(LoginDayGrid, EachTapOfTheButtonClaimsOneDay) {
    // Two replies, one for each tap, in the order the claims are expected: day 2, then day 3. Each
    // carries the record as it stands after that claim.
    startServer(
        makeMap({{"activity/getReward", makeList({claimReply(2, "[1, 2, 3]", "[1, 2]"),
                                                  claimReply(3, "[1, 2, 3]", "[1, 2, 3]")})}}));
    // Days 2 and 3 are open and unclaimed, so the button has to take the lower one first.
    Activity310* page = open(4, R"({"recordDay": [1, 2, 3], "rewardLine": [1]})");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(button(*page), "enabled Claim");
    for (int tap = 0; tap < 2; ++tap) {
        tapNode(page->getResourceNode("btn_lingqu"));
        ASSERT_TRUE(settle());
        advance(0.3);
        ASSERT_NE(ui_->getStackViewByName("common.awards_display"), nullptr);
        // Closing the awards view makes the check in the second round prove that the second claim
        // opened one of its own.
        ui_->getStackViewByName("common.awards_display")->onClose();
        advance(0.5);
    }
    EXPECT_THAT(sent("activity/getReward"),
                ElementsAre(R"({"type":310,"idx":2})", R"({"type":310,"idx":3})"));
    EXPECT_EQ(cells(*page), (std::vector<std::string>{"claimed", "claimed", "claimed", "-"}));
    // Day 4 is still unclaimed but not recorded, so the button stays visible and disabled; it
    // hides only when every day is claimed. Three claims of 10 out of four days give 30/40.
    EXPECT_EQ(button(*page), "disabled Come again tomorrow");
    EXPECT_EQ(count(*page), "Rewards in all: 40  30/40");
}

TEST_F(LoginDayGrid, AClaimableCellClaimsItsOwnDay) {
    startServer(makeMap({{"activity/getReward", claimReply(3, "[1, 2, 3]", "[3]")}}));
    Activity310* page = open(3, R"({"recordDay": [1, 2, 3]})");
    ASSERT_NE(page, nullptr);
    // A cell tap passes over the lower open days: with days 1 to 3 all claimable, the request
    // carries idx 3, where the page's button would start with day 1. The other two stay bright
    // afterwards.
    tapNode(page->cellWidget(3));
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":310,"idx":3})"));
    EXPECT_EQ(cells(*page), (std::vector<std::string>{"bright", "bright", "claimed"}));
}

}  // namespace
