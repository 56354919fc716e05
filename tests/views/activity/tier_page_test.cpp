// The threshold tier pages (recharge, spend, draw count) on the real view stack, stacked alone
// or inside the hub: their row states, texts, titles and countdowns, the claim with its re-check
// and against the loopback server, the refreshes and the go buttons.

#include "views/activity/tier_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "engine/ui/image_view.h"
#include "uieasy/activity_easy.h"
#include "utils/message.h"
#include "views/activity/activity10.h"
#include "views/activity/activity11.h"
#include "views/activity/activity176.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A tier row: field 1, field 2 (the text variant on row 1), field 4 and a reward.
Value row(Value f1, Value f2 = Value(""), Value f4 = Value("")) {
    // The reward text sits in the fifth field, so the unused third one is filled with an empty
    // string to keep the places right. The reward names two items; 10002 is the one the render tag
    // test looks up in the row.
    return makeList({std::move(f1), std::move(f2), "", std::move(f4), "10002,100|969,1"});
}
// An initializer list hands out const elements, so each row is copied into the table. The order
// given is the row's position counted from 1, the number that rewardLine and rowWidget use.
Value rows(std::initializer_list<Value> list) {
    Value out = makeTable();
    for (const Value& r : list)
        out.asTable().append(r);
    return out;
}

// The ids of the spend page and of the draw count page are listed by hand and the rest fall to the
// recharge page. An id of another page that is not added here gets the name of Activity10 without
// a complaint.
std::string pageOf(int64_t id) {
    switch (id) {
        case 11:
        case 159:
            return std::string(Activity11::kViewName);
        case 176:
            return std::string(Activity176::kViewName);
        default:
            return std::string(Activity10::kViewName);
    }
}

// The helpers turn a page into short texts, so a case can state all its rows as one list of
// strings.
class TierPages : public test::ActivityFixture {
protected:
    // The screens go first, while the fixture they were opened on is still up; the base class
    // takes down its own part after that.
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // The activity and its progress are put into the world before the page is opened, so the first
    // build already draws from them. An end of 0 means that no end is set. The tiers are taken by
    // value, which lets a caller pass the table of a const case. The result may be null, and the
    // tests assert on it before use.
    TierPage* open(int64_t id, Value tiers, const char* progress, double end = 0) {
        RawActivity a = RawActivity(id).rows(std::move(tiers));
        if (end) a.end(end);
        world().activity(a);
        world().progress(id, progress);
        return openPage<TierPage>(pageOf(id), id);
    }
    // "claimed", "claim", "go" or "disabled", and the progress label when it shows.
    static std::string state(TierPage& page, int64_t position) {
        // Positions count from 1. A row without a widget gets a text of its own, so a comparison
        // fails readably and not on a null pointer.
        engine::Widget* r = page.rowWidget(position);
        if (!r) return "not built";
        auto* claim = dynamic_cast<engine::Button*>(r->getChildByName("btn_lingqu"));
        std::string s;
        // "claimed" needs the picture shown and both buttons hidden, and "go" needs the claim
        // button hidden. A row that wrongly shows the claim button beside the claimed picture
        // therefore comes out as "claim" or "disabled", and a row with none of the three as "?".
        if (shownNode(r->getChildByName("img_get")) && !shownNode(claim) &&
            !shownNode(r->getChildByName("btn_go")))
            s = "claimed";
        else if (shownNode(r->getChildByName("btn_go")) && !shownNode(claim))
            s = "go";
        else if (shownNode(claim))
            s = claim->isEnabled() ? "claim" : "disabled";
        else
            s = "?";
        engine::Node* progress = r->getChildByName("lab_progress");
        // The label is added after a space, as in "claim (300/300)". A hidden label adds nothing,
        // so a bare "claimed" in an expected list also asserts that a claimed row hides its
        // progress.
        if (shownNode(progress)) s += " " + textOf(progress);
        return s;
    }
    static std::vector<std::string> states(TierPage& page) {
        std::vector<std::string> out;
        // The list is as long as the number of rows built so far, so comparing it with the
        // expected one checks the row count as well.
        for (int64_t i = 1; i <= static_cast<int64_t>(page.builtRowCount()); ++i)
            out.push_back(state(page, i));
        return out;
    }
    static std::string text(TierPage& page, std::string_view path) {
        return textOf(page.getResourceNode()->getChildByPath(path));
    }
};

// With a total of 300 and tiers of 100, 300 and 600, tier 1 is in rewardLine and reads claimed,
// tier 2 can be claimed since 300 reaches 300, and tier 3 is short. What a short row shows depends
// on the activity: a go button for 10, a disabled claim button for 149 and 11.
TEST_F(TierPages, EachRowShowsItsState) {
    struct Case {
        const char* name;
        int64_t id;
        Value tiers;
        const char* progress;
        std::vector<std::string> expected;
    };
    for (const Case& c : {
             Case{"a threshold met exactly claims",
                  10,
                  rows({row("100"), row("300"), row("600")}),
                  R"({"totalRecharge": 300, "rewardLine": [1]})",
                  {"claimed", "claim (300/300)", "go (300/600)"}},
             Case{"no go set: short is disabled",
                  149,
                  rows({row("100"), row("600")}),
                  R"({"totalRecharge": 300})",
                  {"claim (300/100)", "disabled (300/600)"}},
             Case{"spend: short is disabled, never a go",
                  11,
                  rows({row("200"), row("500")}),
                  R"({"totalCost": 250})",
                  {"claim (250/200)", "disabled (250/500)"}},
             Case{"a counted value compares record, not the recharge",
                  211,
                  rows({row("1")}),
                  R"({"record": 0, "totalRecharge": 500})",
                  {"go (0/1)"}},
             Case{"a threshold that is no number never claims",
                  135,
                  rows({row("soon"), row("1")}),
                  R"({"record": 2})",
                  {"go (2/???"
                   ")",
                   "claim (2/1)"}},
             Case{"a value of the wrong kind reads 0",
                  149,
                  rows({row("100")}),
                  R"({"totalRecharge": {"a": 1}})",
                  {"disabled (0/100)"}},
             Case{"draws sum over the listed ids",
                  176,
                  rows({row("7,8", "7"), row("7,8", "8"), row("7", "3"), row("9", "")}),
                  R"({"record": {"7": 3, "8": 4}, "rewardLine": [3]})",
                  {"claim (7/7)", "go (7/8)", "claimed",
                   "go (0/???"
                   ")"}},
         }) {
        SCOPED_TRACE(c.name);
        TierPage* page = open(c.id, c.tiers, c.progress);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(states(*page), c.expected);
        // Id 149 comes up twice in the list, so the old page and the old activity must be gone
        // before it is opened with other tiers.
        clearScreens();
        world().end(c.id);
    }
}

// The texts depend on the id as well as on the tier: 67 and 204 share a title picture and the same
// row but word the description differently. Activity 211 shows 0 points although totalRecharge is
// 500, because its value comes from record. 205 and 405 agree in title and description, yet the
// label reads "Spent" for the first, whose row sets field 4, and "Recharged" for the second, whose
// row leaves it empty.
TEST_F(TierPages, TextsAndTitlesFollowTheDisplayTable) {
    struct Case {
        int64_t id;
        Value tiers;
        const char* progress;
        std::string title, total, desc, progressLabel;
    };
    // The second tier of 176 is made with makeList and ends after two fields, because row() would
    // put an empty string into field 4 and the case of a missing description would not be reached.
    for (const Case& c : {
             Case{10, rows({row("100")}), R"({"totalRecharge": 50})",
                  "activity_yq/huodong/hd_10_title.astc", "Recharged: 50",
                  "Recharge 100 recharged gold in total", "(50/100)"},
             Case{67, rows({row("100", "1")}), R"({"totalRecharge": 50})",
                  "activity_yq/huodong/hd_10_67.astc", "Recharged: 50",
                  "Recharge 100 recharged gold during the event", "(50/100)"},
             Case{204, rows({row("100", "1")}), "{}", "activity_yq/huodong/hd_10_67.astc",
                  "Recharged: 0", "Recharge 100 recharged gold", "(0/100)"},
             Case{211, rows({row("3", "1")}), R"({"record": 0, "totalRecharge": 500})",
                  "activity_yq/fuli/fl_135_211/fl_135_211.astc", "Activity points: 0",
                  "Earn 3 activity points", "(0/3)"},
             Case{205, rows({row("100", "", "1")}), R"({"totalRecharge": 40})",
                  "activity_yq/jieri/hd_205.astc", "Recharged: 40", "Festival tier 100",
                  "Spent 40/100"},
             Case{405, rows({row("100")}), R"({"totalRecharge": 40})",
                  "activity_yq/jieri/hd_205.astc", "Recharged: 40", "Festival tier 100",
                  "Recharged 40/100"},
             Case{11, rows({row("200")}), R"({"totalCost": 20})",
                  "activity_yq/huodong/hd_11_title.astc", "Spent: 20", "Spend 200 gold",
                  "(20/200)"},
             Case{159, rows({row("200")}), "{}", "activity_yq/huodong/hd_159.astc", "Spent: 0",
                  "Spend 200 gold", "(0/200)"},
             Case{176, rows({row("7", "5", "Summon 5 times"), makeList({"7", "9"})}),
                  R"({"record": {"7": 1}})", "activity_yq/huodong/hd_176_177.astc", "",
                  "Summon 5 times", "(1/5)"},
         }) {
        SCOPED_TRACE(c.id);
        TierPage* page = open(c.id, c.tiers, c.progress);
        ASSERT_NE(page, nullptr);
        auto* title = dynamic_cast<engine::ImageView*>(page->getResourceNode("img_title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPictureName(), c.title);
        engine::Node* total = page->getResourceNode("lab_gold");
        // A hidden total counts as an empty text, so the draw count case with its empty
        // expectation passes when the label is not shown.
        EXPECT_EQ(shownNode(total) ? textOf(total) : std::string(), c.total);
        engine::Widget* first = page->rowWidget(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(textOf(first->getChildByName("lab_desc")), c.desc);
        EXPECT_EQ(textOf(first->getChildByName("lab_progress")), c.progressLabel);
        // This tier has no field 4 to take its description from, and the page must fall back to
        // question marks instead of failing.
        if (c.id == 176) {
            EXPECT_EQ(textOf(page->rowWidget(2)->getChildByName("lab_desc")), "???");
        }
        clearScreens();
        world().end(c.id);
    }
}

// Without an end the page shows the permanent picture. With one it shows the hour label, and the
// day label joins it while at least a whole day is left: 6 * 86400 + 1800 seconds give "6 d" and
// half an hour on the clock.
TEST_F(TierPages, TheEndCountdown) {
    const double now = 1772572018;
    struct Case {
        const char* name;
        // The optional keeps an absent end apart from one in the past: the first reads as
        // permanent, the second as a clock standing at zero.
        std::optional<double> end;
        bool permanent, day;
        std::string dayText, hourText;
    };
    for (const Case& c : {
             Case{"no end", std::nullopt, true, false, "", ""},
             Case{"days left", now + 6 * 86400 + 1800, false, true, "6 d", ""},
             Case{"less than a day", now + 1800, false, false, "", ""},
             Case{"ended", now - 60, false, false, "", "00:00:00"},
         }) {
        SCOPED_TRACE(c.name);
        // The time is set anew on each pass, since the cases that are still running advance by 2.1
        // seconds at the end of the loop body.
        world().at(now);
        RawActivity a = RawActivity(10).rows(rows({row("100")}));
        if (c.end) a.end(*c.end);
        world().activity(a);
        // No progress is set here, so the page also has to open for an activity without a record.
        TierPage* page = openPage<TierPage>(Activity10::kViewName, 10);
        ASSERT_NE(page, nullptr);
        engine::Node* panel = page->getResourceNode("panel_time");
        EXPECT_EQ(shownNode(panel->getChildByName("sm_yongjiu_time")), c.permanent);
        engine::Node* day = panel->getChildByName("label_day");
        engine::Node* hour = panel->getChildByName("label_hour");
        EXPECT_EQ(shownNode(day), c.day);
        EXPECT_EQ(shownNode(hour), !c.permanent);
        // An empty text in a case means that the label is not compared, not that it must be blank.
        if (!c.dayText.empty()) {
            EXPECT_EQ(textOf(day), c.dayText);
        }
        // Of the cases with an end, only the ended one names its hour text: a running clock has no
        // fixed text to compare, while an ended one must stop at zero and not go negative.
        if (!c.hourText.empty()) {
            EXPECT_EQ(textOf(hour), c.hourText);
        }
        // With no day label in front of it, the hour label moves to the place marked by node_time.
        if (!c.permanent && !c.day) {
            EXPECT_EQ(hour->getPosition(), panel->getChildByName("node_time")->getPosition());
        }
        if (c.end && *c.end > now) {
            // The clock runs on every second.
            const std::string before = textOf(hour);
            // More than two seconds pass, so at least two whole seconds change on the clock
            // wherever in a second the first text was read.
            advance(2.1);
            EXPECT_NE(textOf(hour), before);
        }
        clearScreens();
        world().end(10);
    }
}

// The row is drawn as claimable and the record is then lowered from 300 to 100 without a
// currencyRefresh, so the button stays pressable. The tap has to compare the value again: 100 does
// not reach 300, and the claim must stop before the request.
TEST_F(TierPages, AFailedRecheckTipsAndSendsNothing) {
    startServer();
    TierPage* page = open(10, rows({row("100"), row("300")}), R"({"totalRecharge": 300})");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(state(*page, 2), "claim (300/300)");
    // The record the page holds no longer reaches the tier when the button is pressed.
    uieasy::activityProgress(Value(10)).set("totalRecharge", 100);
    tapNode(page->rowWidget(2)->getChildByName("btn_lingqu"));
    advance(0.3);
    // The server gets its time to receive a request before the list is read; without this wait a
    // count of 0 would prove little.
    settle();
    EXPECT_THAT(toasts(), ElementsAre("This reward's condition is not met yet."));
    const std::vector<std::string> sent = received();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "activity/getReward"), 0);
}

// The three cases cover a claim that brings a reward and new progress, one that brings new
// progress alone, and one that the server refuses.
TEST_F(TierPages, AClaimOnTheServerChangesOnlyItsRow) {
    // The server picks a reply by the type and idx of the request, so one list can answer
    // different claims on the same route. A code other than 0 makes the reply a refusal with a
    // message.
    auto claim = [](int64_t type, int64_t idx, Value data, int code = 0) {
        return makeMap({{"when", makeMap({{"type", type}, {"idx", idx}})},
                        {"code", code},
                        {"message", code ? "refused" : ""},
                        {"data", std::move(data)}});
    };
    // The reply carries the changed record under autoStore, nested down to the activity id. The
    // expected states after a claim rely on this record being taken over, as the tests do not set
    // the progress themselves after the tap.
    auto progressMerge = [](const char* id, Value record) {
        return makeMap({{"autoStore",
                         makeMap({{"3", makeMap({{"12", makeMap({{id, std::move(record)}})}})}})}});
    };
    Value withReward =
        progressMerge("10", makeMap({{"totalRecharge", 300}, {"rewardLine", makeList({1, 2})}}));
    // This is the one reply with a reward, which is why only the case of activity 10 expects the
    // awards view.
    withReward.set("reward", makeMap({{"10002", 300}}));
    startServer(
        makeMap({{"activity/getReward",
                  makeList({claim(10, 2, withReward),
                            claim(176, 1,
                                  progressMerge("176", makeMap({{"record", makeMap({{"7", 7}})},
                                                                {"rewardLine", makeList({1})}}))),
                            claim(11, 1, makeTable(), 5)})}}));
    struct Case {
        int64_t id;
        Value tiers;
        const char* progress;
        // The position of the row to tap. It must equal the idx in the server's reply for that
        // activity, or no reply matches the claim.
        int64_t claimed;
        std::vector<std::string> after;
        bool awards;
    };
    // Both tiers of 176 ask for 7 draws and have them. After the claim of tier 1 the second must
    // still read "claim (7/7)", which shows that a claim marks its own row and not all rows with
    // the same threshold. The refused claim on 11 leaves its row claimable.
    for (const Case& c : {
             Case{10,
                  rows({row("100"), row("300"), row("600")}),
                  R"({"totalRecharge": 300, "rewardLine": [1]})",
                  2,
                  {"claimed", "claimed", "go (300/600)"},
                  true},
             Case{176,
                  rows({row("7", "7"), row("7", "7")}),
                  R"({"record": {"7": 7}})",
                  1,
                  {"claimed", "claim (7/7)"},
                  false},
             Case{11, rows({row("200")}), R"({"totalCost": 250})", 1, {"claim (250/200)"}, false},
         }) {
        SCOPED_TRACE(c.id);
        TierPage* page = open(c.id, c.tiers, c.progress);
        ASSERT_NE(page, nullptr);
        tapNode(page->rowWidget(c.claimed)->getChildByName("btn_lingqu"));
        // The reply has to be in before the rows are read; the short advance after it lets the
        // views act on it.
        ASSERT_TRUE(settle());
        advance(0.3);
        EXPECT_EQ(states(*page), c.after);
        EXPECT_EQ(ui_->getStackViewByName("common.awards_display") != nullptr, c.awards);
        clearScreens();
        world().end(c.id);
    }
}

// The refresh looks at the value, not at the whole record. The first one adds tier 1 to rewardLine
// but leaves the total at 100, so nothing is redrawn and the row still reads "claim (100/100)".
// The second raises the total to 300, and that single redraw also brings in the claimed mark. The
// count starts at 0 after the build, so building is not counted.
TEST_F(TierPages, ARefreshWithAnUnchangedValueRedrawsNothing) {
    TierPage* page = open(10, rows({row("100"), row("300")}), R"({"totalRecharge": 100})");
    ASSERT_NE(page, nullptr);
    world().progress(10, R"({"totalRecharge": 100, "rewardLine": [1]})");
    message::postMessage("currencyRefresh");
    EXPECT_EQ(page->redrawCount(), 0);
    EXPECT_THAT(states(*page), ElementsAre("claim (100/100)", "go (100/300)"));
    world().progress(10, R"({"totalRecharge": 300, "rewardLine": [1]})");
    message::postMessage("currencyRefresh");
    EXPECT_EQ(page->redrawCount(), 1);
    EXPECT_THAT(states(*page), ElementsAre("claimed", "claim (300/300)"));
    EXPECT_EQ(text(*page, "lab_gold"), "Recharged: 300");
}

// Three draws are already recorded when the message is posted, yet the row stays at 1 of 3 until
// resetShow. Unlike the refresh of the recharge page, resetShow redraws even with an unchanged
// record, so the second call brings the count to 2.
TEST_F(TierPages, TheDrawCountPageRefreshesOnlyWhenChosenAgain) {
    TierPage* page = open(176, rows({row("7", "3")}), R"({"record": {"7": 1}})");
    ASSERT_NE(page, nullptr);
    world().progress(176, R"({"record": {"7": 3}})");
    message::postMessage("currencyRefresh");
    EXPECT_THAT(states(*page), ElementsAre("go (1/3)"));
    page->resetShow();
    EXPECT_THAT(states(*page), ElementsAre("claim (3/3)"));
    page->resetShow();
    EXPECT_EQ(page->redrawCount(), 2);
}

// Twelve tiers from 100 to 1200 are enough for the build to be caught part way.
TEST_F(TierPages, ARefreshDuringTheBuildSetsTheRowsBuiltSoFar) {
    Value tiers = makeTable();
    for (int i = 1; i <= 12; ++i)
        tiers.asTable().append(row(Value(std::to_string(i * 100))));
    world().activity(RawActivity(10).rows(tiers));
    world().progress(10, R"({"totalRecharge": 100})");
    // The page is stacked directly and given only 0.04 seconds, so the refresh can fall between
    // the first row and the last.
    ui_->stackUI(Activity10::kViewName, {Value(10)});
    advance(0.04);
    auto* page = dynamic_cast<TierPage*>(ui_->getStackViewByName(Activity10::kViewName));
    ASSERT_NE(page, nullptr);
    const size_t built = page->builtRowCount();
    // If the build had not begun or were already finished, the refresh would not meet a half-built
    // list and the checks below would prove nothing.
    ASSERT_GT(built, 0u);
    ASSERT_LT(built, 12u);
    world().progress(10, R"({"totalRecharge": 1200})");
    message::postMessage("currencyRefresh");
    advance(0.5);
    ASSERT_EQ(page->builtRowCount(), 12u);
    // Row 1 existed before the refresh and has to be redrawn by it; row 12 was built afterwards
    // and has to start from the new total of 1200.
    EXPECT_EQ(state(*page, 1), "claim (1200/100)");
    EXPECT_EQ(state(*page, 12), "claim (1200/1200)");
}

// With an empty record no threshold is met, so each first row shows its go button. The draw page
// passes on the first id of its list: "7,8" opens the view with nil and 7.
TEST_F(TierPages, GoButtonsOpenWhereTheProgressIsMade) {
    test::StubViews stubs({"city.chongzhi.chongzhi", "city.task.task", "city.pub.pub_new"});
    struct Case {
        int64_t id;
        Value tiers;
        std::string opened;
    };
    for (const Case& c : {
             Case{10, rows({row("100")}), "city.chongzhi.chongzhi"},
             Case{135, rows({row("100")}), "city.task.task"},
             Case{176, rows({row("7,8", "20")}), "city.pub.pub_new nil 7"},
         }) {
        SCOPED_TRACE(c.id);
        // The stubs outlive the loop, so the openings noted in the previous case are dropped
        // before the exact comparison.
        stubs.clear();
        TierPage* page = open(c.id, c.tiers, "{}");
        ASSERT_NE(page, nullptr);
        tapNode(page->rowWidget(1)->getChildByName("btn_go"));
        advance(0.3);
        EXPECT_THAT(stubs.openedLines(), ElementsAre(c.opened));
        clearScreens();
        world().end(c.id);
    }
}

// A page inside the hub must hang in the hub's centre panel while its hubRoot is the root node of
// the hub, not its own. Both activities use tier pages, so the cast holds for either of them.
TEST_F(TierPages, InsideTheHubThePageKeepsTheHubRoot) {
    world().activity(RawActivity(10).order(2).rows(rows({row("100")})));
    world().activity(RawActivity(11).order(1).rows(rows({row("100")})));
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    auto* page = dynamic_cast<TierPage*>(hub->pageView(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->hubRoot(), hub->getResourceNode());
    EXPECT_EQ(page->getParent(), hub->getResourceNode("panel_center"));
    hub->onClose();
    advance(0.1);
    EXPECT_EQ(ui_->getStackViewByName(Activity::kViewName), nullptr);
}

}  // namespace

namespace {

// The list draws its rows in groups, so the parts need fixed tags. The texts, the captions on the
// buttons and the award icons share one tag, which is 5 on the spend page and 6 on the other two.
TEST_F(TierPages, RowPartsCarryTheirRenderTags) {
    struct Case {
        int64_t id;
        int text;
    };
    for (const Case& c : {Case{10, 6}, Case{11, 5}, Case{176, 6}}) {
        SCOPED_TRACE(c.id);
        // The same row suits all three pages: 7 is a threshold for 10 and 11, and for 176 it is a
        // draw id with a threshold of 7.
        TierPage* page = open(c.id, rows({row("7", "7")}), "{}");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->getResourceNode("list")->hasDrawGroups());
        engine::Widget* r = page->rowWidget(1);
        ASSERT_NE(r, nullptr);
        // A dot in a path steps down to a child, so the captions are checked apart from the
        // buttons that hold them. The last entry relies on the reward text that row() fills in.
        const std::vector<std::pair<std::string, int>> tags = {{"img_bg", 1},
                                                               {"img_line", 2},
                                                               {"img_get", 3},
                                                               {"btn_lingqu", 4},
                                                               {"btn_go", 5},
                                                               {"lab_desc", c.text},
                                                               {"lab_progress", c.text},
                                                               {"btn_lingqu.sm_receive", c.text},
                                                               {"btn_go.sm_qianwang_1", c.text},
                                                               {"node_awards.item_10002", c.text}};
        for (const auto& [part, tag] : tags) {
            engine::Node* n = r->getChildByPath(part);
            ASSERT_NE(n, nullptr) << part;
            EXPECT_EQ(n->getDrawTag(), tag) << part;
        }
        clearScreens();
        world().end(c.id);
    }
}

}  // namespace
