// The seven-day screens on the real view stack: the new-server event's open days and day shown
// first, its row states and the redraw on a currency refresh, its chests and event flag; the
// VIP-level page's rows and rebuild; the target page's counter and claimed rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "uieasy/red_dot_easy.h"
#include "utils/message.h"
#include "utils_ui/ui/widget.h"
#include "views/activity/activity150.h"
#include "views/activity/activity161.h"
#include "views/activity/activity52.h"
#include "views/activity/activity62.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;

constexpr double kBegin = 1772000000;
constexpr double kDay = 86400;

// Cells go in as text, so a list within a cell is written with commas, such as "600,300" for the
// two prices of an offer.
Value cells(std::initializer_list<const char*> row) {
    Value out = makeTable();
    for (const char* c : row)
        out.asTable().append(Value(c));
    return out;
}
// Rows may differ in length; cells left off at the end are simply absent.
Value rowsOf(std::initializer_list<std::initializer_list<const char*>> rows) {
    Value out = makeTable();
    for (const auto& r : rows)
        out.asTable().append(cells(r));
    return out;
}

class SevenDay : public test::ActivityFixture {
protected:
    // Screens are cleared while the fixture's world still stands, since the base tear-down
    // follows.
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Sets up the tab activity: each row gives a day, the kind of content, a label and the day
    // again. The rows that are claimed come from the source activities.
    void event(const Value& tabs, double begin = kBegin) {
        world().activity(RawActivity(161).rows(tabs).begin(begin).end(begin + 7 * kDay));
    }
    // One activity that feeds rows or chests to the event. It shares the event's default begin, so
    // both count the same day.
    void source(int64_t id, const Value& rows) {
        world().activity(RawActivity(id).rows(rows).begin(kBegin).end(kBegin + 7 * kDay));
    }
    // The clock is set before the view is stacked, because the page picks its first day from it. A
    // result of null means that the view did not open, so callers assert on it before use.
    Activity161* openEvent(double now) {
        world().at(now);
        ui_->stackUI(Activity161::kViewName, {Value(161)});
        advance(0.6);
        return dynamic_cast<Activity161*>(ui_->getStackViewByName(Activity161::kViewName));
    }
    // The list holds the rows of the chosen day, so a row of another day gives null until that day
    // is selected.
    static engine::Node* row(Activity161& v, const std::string& name) {
        auto* list = dynamic_cast<engine::ListView*>(v.getResourceNode("list_items"));
        return list ? list->getChildByName(name) : nullptr;
    }
    // "done", "claim", "go", "expired" or "disabled" for a row of the list.
    static std::string state(engine::Node* r) {
        // The order of the tests matters: the done mark is looked at first, then the go button,
        // and the claim button is judged last, once it is known to be visible.
        if (!r) return "<none>";
        auto* claim = dynamic_cast<engine::Button*>(r->getChildByName("btn_lingqu"));
        if (shownNode(r->getChildByName("img_get"))) return "done";
        if (shownNode(r->getChildByName("btn_go"))) return "go";
        if (!shownNode(claim)) return "hidden";
        if (claim->isEnabled()) return "claim";
        // An expired row and a plain disabled one both have a disabled button; the label is what
        // tells them apart.
        return textOf(claim->getChildByName("lab_btn_name")) == "It has expired." ? "expired"
                                                                                  : "disabled";
    }
};

TEST_F(SevenDay, OpenDaysAndTheDayShownFirstFollowToday) {
    // The listed days 2, 3 and 5 leave gaps on purpose, so that today's number and the list
    // position differ: on day 4 the page shows position 1, which is day 3.
    event(rowsOf({{"2", "1", "A", "2"}, {"3", "1", "B", "3"}, {"5", "1", "C", "5"}}));
    struct Case {
        const char* name;
        double now;
        int64_t today;
        size_t shown;
        std::vector<std::string> buttons;
    };
    for (const Case& c : {
             // Before the begin today is 1, which no listed day has reached; position 0 is still
             // shown, but locked. Twenty days later today is 21, and the last position is shown.
             Case{
                 "before the first listed day", kBegin - 100, 1, 0, {"locked", "locked", "locked"}},
             Case{"day 4", kBegin + 3 * kDay, 4, 1, {"open", "chosen", "locked"}},
             Case{"beyond the last day", kBegin + 20 * kDay, 21, 2, {"open", "open", "chosen"}},
         }) {
        SCOPED_TRACE(c.name);
        Activity161* v = openEvent(c.now);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->today(), c.today);
        ASSERT_TRUE(v->currentDay());
        EXPECT_EQ(*v->currentDay(), c.shown);
        auto* days = dynamic_cast<engine::ListView*>(v->getResourceNode("list_days"));
        ASSERT_NE(days, nullptr);
        // Before the first day nothing is open, so no button is the chosen (disabled) one.
        std::vector<std::string> buttons;
        // A locked button takes no touches; the chosen one takes them but is disabled. Touch is
        // tested first, so a locked day reads as locked whatever its enabled state.
        for (engine::Widget* b : days->getItems())
            buttons.push_back(!b->isTouchEnabled() ? "locked" : b->isEnabled() ? "open" : "chosen");
        EXPECT_EQ(buttons, c.buttons);
        // The view is closed before the next case, which looks the page up by name and must not
        // find this one.
        v->onClose();
        advance(0.1);
    }
}

TEST_F(SevenDay, RowsShowTheirStateAndARefreshMeetsARechargeRow) {
    event(rowsOf({{"1", "1", "Day 1", "1"}, {"2", "1", "Day 2", "2"}}));
    // The first cell is the day for 162, but the tier to reach for 163 and 164, where the day
    // moves to the second cell.
    source(162, rowsOf({{"1", "1", "", "", "10001,100"}, {"2", "2", "", "", "10001,100"}}));
    source(163, rowsOf({{"60", "1", "", "", "10002,60"}, {"60", "2", "", "", "10002,60"}}));
    source(164, rowsOf({{"100", "2", "", "", "10002,60"}}));
    world().progress(162, R"({"recordDay": [2]})");
    // One day and 10 seconds after the begin. The sign-in of day 2 is recorded, while the two
    // recharge tiers have no progress yet, so they offer the way to the shop instead of a claim.
    Activity161* v = openEvent(kBegin + kDay + 10);  // day 2
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(state(row(*v, "row_162_2")), "claim");
    EXPECT_EQ(state(row(*v, "row_163_2")), "go");
    EXPECT_EQ(state(row(*v, "row_164_1")), "go");
    // Takes a position in the day list, not a day number. Day 1 is over, and neither its sign-in
    // nor its recharge was recorded, so both rows have expired.
    v->selectDay(0);
    EXPECT_EQ(state(row(*v, "row_162_1")), "expired");
    EXPECT_EQ(state(row(*v, "row_163_1")), "expired");
    v->selectDay(1);
    // Key 2 is row 2 of activity 163, whose tier of 60 is now met exactly. The open page learns of
    // it through the message below, and the wait lets the redraw run before the row is looked up
    // again.
    world().progress(163, R"({"recordRecharge": {"2": 60}})");
    message::postMessage("currencyRefresh");
    advance(0.3);
    EXPECT_EQ(state(row(*v, "row_163_2")), "claim");
}

TEST_F(SevenDay, AChestAtItsNeedIsClaimableAndAnUnboughtOfferFlagsTheEvent) {
    // Today is day 1, so the second tab stays locked. The single offer belongs to day 4.
    event(rowsOf({{"1", "3", "Offer", "1"}, {"4", "3", "Locked offer", "4"}}));
    source(165, rowsOf({{"600,300", "4", "", "", "969,1"}}));
    source(167, rowsOf({{"100", "1,0", "1", "", "10001,1"},
                        {"320", "", "2", "", "10001,1"},
                        {"600", "", "3", "", "10001,1"}}));
    world().progress(167, R"({"record": 320, "rewardLine": [1]})");
    Activity161* v = openEvent(kBegin + 10);
    ASSERT_NE(v, nullptr);
    // Positions count from 0 while rewardLine counts from 1, so the claimed entry 1 is position 0.
    // The score of 320 meets the second chest exactly and falls short of 600.
    EXPECT_EQ(v->chestState(0), seven_day::ChestState::Claimed);
    EXPECT_EQ(v->chestState(1), seven_day::ChestState::Claimable);
    EXPECT_EQ(v->chestState(2), seven_day::ChestState::Locked);
    EXPECT_TRUE(v->checkJifenRedDotShow());
    // The offer of locked day 4 still flags the event.
    EXPECT_TRUE(v->eventFlag());
    // Day flags are separate from the event's: position 0 is day 1, which has no offer, and
    // position 1 is day 4, which has the unbought one.
    EXPECT_FALSE(v->checkDayRedDotShow(0));
    EXPECT_TRUE(v->checkDayRedDotShow(1));
}

TEST_F(SevenDay, TheCityButtonShowsTheEventFlagOrTheChestFlag) {
    event(rowsOf({{"1", "1", "Day 1", "1"}, {"4", "1", "Day 4", "4"}}));
    source(167, rowsOf({{"100", "", "1", "", "10001,1"}}));
    struct Case {
        const char* name;
        const char* total;
        const char* chests;
        bool badge;
    };
    // The tier of 100 belongs to day 4, which is still locked at the time used below. A badge in
    // the second case therefore shows that locked days count too.
    source(164, rowsOf({{"100", "4", "", "", "10002,60"}}));
    // Both needs are 100. With 50 in each neither flag is raised; then the recharge total and the
    // score are lifted to 100 one at a time, so each flag has to light the badge without the
    // other.
    for (const Case& c : {
             Case{"nothing to claim", R"({"totalRecharge": 50})", R"({"record": 50})", false},
             Case{"a met tier of a locked day", R"({"totalRecharge": 100})", R"({"record": 50})",
                  true},
             Case{"a chest only", R"({"totalRecharge": 50})", R"({"record": 100})", true},
         }) {
        SCOPED_TRACE(c.name);
        // Progress is written before the city opens, so the button and the page start from the
        // records of this case.
        world().progress(164, c.total);
        world().progress(167, c.chests);
        world().at(kBegin + 10);
        CityView& city = openCity();
        engine::Node* button = city.getResourceNode()
                                   ? widgettool::member(*city.getResourceNode(), "btn_qiri3")
                                   : nullptr;
        ASSERT_NE(button, nullptr);
        // The event page goes on top of the city, and the badge is then read from the city's
        // button beneath it.
        ui_->stackUI(Activity161::kViewName, {Value(161)});
        advance(0.6);
        EXPECT_EQ(shownNode(button->getChildByName(uieasy::kRedDotName)), c.badge);
        clearScreens();
        // Leaves the city for a plain view, so the next case opens it anew instead of reusing the
        // button and badge of this one.
        ui_->switchUI("test.plain");
        advance(0.1);
    }
}

TEST_F(SevenDay, AChestClaimedBeforeOnlyPreviewsAndOneOpenedHereIgnoresTaps) {
    event(rowsOf({{"1", "1", "Day 1", "1"}}));
    // The score of 320 reaches both needs, 100 and 300. The first chest is already in rewardLine,
    // so only the second can still be claimed.
    source(167, rowsOf({{"100", "", "1", "", "10001,1"}, {"300", "", "2", "", "10002,5"}}));
    world().progress(167, R"({"record": 320, "rewardLine": [1]})");
    // The reply carries the activity's new progress under autoStore, nested down to key 167. Its
    // rewardLine of 1 and 2 is what turns the second chest to claimed; reward lists what was won.
    Value data = makeMap(
        {{"autoStore",
          makeMap({{"3", makeMap({{"12", makeMap({{"167", makeMap({{"record", 320},
                                                                   {"rewardLine",
                                                                    makeList({1, 2})}})}})}})}})},
         {"reward", makeMap({{"10002", 5}})}});
    startServer(makeMap({{"activity/getReward", makeMap({{"code", 0}, {"data", data}})}}));
    Activity161* v = openEvent(kBegin + 10);
    ASSERT_NE(v, nullptr);
    // Position 0 is the chest claimed earlier: the tap sends nothing and opens the awards window
    // as a preview.
    v->tapChest(0);
    advance(0.3);
    EXPECT_TRUE(sent("activity/getReward").empty());
    EXPECT_NE(ui_->getStackViewByName("common.awards_display"), nullptr);
    clearScreens();
    // The page is opened again after the clearing, and v is set anew because the earlier pointer
    // belongs to the cleared screen.
    v = openEvent(kBegin + 10);
    ASSERT_NE(v, nullptr);
    v->tapChest(1);
    // The reply has to arrive before the state is read; the wait after it leaves time for what the
    // claim shows.
    ASSERT_TRUE(settle());
    advance(0.7);
    // The request names the chest by its row, counted from 1: position 1 is sent as idx 2.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":167,"idx":2})"));
    EXPECT_EQ(v->chestState(1), seven_day::ChestState::Claimed);
    v->tapChest(1);
    advance(0.3);
    // Gives a wrongly sent request the chance to arrive before the count. The result is ignored
    // because no request is expected.
    settle();
    EXPECT_EQ(sent("activity/getReward").size(), 1u);
}

class VipPage : public test::ActivityFixture {
protected:
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Lists the rows from top to bottom as their names, with a plus for an enabled claim button
    // and a minus for a disabled or absent one.
    static std::vector<std::string> shown(Activity62& page) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<engine::ListView*>(page.getResourceNode("list"));
        for (engine::Widget* w : list->getItems()) {
            auto* b = dynamic_cast<engine::Button*>(w->getChildByName("btn_lingqu"));
            out.push_back(w->getName() + (b && b->isEnabled() ? "+" : "-"));
        }
        return out;
    }
};

TEST_F(VipPage, ShowsThreeLevelsAndRebuildsAfterAVipChange) {
    // The rows stand for levels 3 to 9, so row 3 is level 5. At level 5 the page shows rows 3, 4
    // and 5, that is levels 5, 6 and 7, and the first of them can be claimed.
    world().activity(RawActivity(62).rows(rowsOf({{"3", "", "", "", "10001,1"},
                                                  {"4", "", "", "", "10001,1"},
                                                  {"5", "", "", "", "10001,1"},
                                                  {"6", "", "", "", "10001,1"},
                                                  {"7", "", "", "", "10001,1"},
                                                  {"8", "", "", "", "10001,1"},
                                                  {"9", "", "", "", "10001,1"}})));
    world().player({{"vip", 5}});
    auto* page = openPage<Activity62>(Activity62::kViewName, 62);
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(shown(*page), ElementsAre("panel_item_3+", "panel_item_4-", "panel_item_5-"));
    // A rebuild without a change must give the same three rows, which also shows that the old ones
    // are removed and not added to.
    page->resetShow();
    EXPECT_THAT(shown(*page), ElementsAre("panel_item_3+", "panel_item_4-", "panel_item_5-"));
    // At level 6 the window moves on by one row: row 4 is level 6 and can be claimed, rows 5 and 6
    // are not reached.
    world().player({{"vip", 6}});
    page->resetShow();
    EXPECT_THAT(shown(*page), ElementsAre("panel_item_4+", "panel_item_5-", "panel_item_6-"));
}

TEST_F(VipPage, TargetCounterWithoutRecordReadsZeroAndAClaimedRowShowsItsMark) {
    // Row 1 is a counter with a need of 0. Zero progress would meet that need, yet without a
    // record entry the row must not be claimable, as its disabled button shows.
    world().activity(RawActivity(52).rows(
        rowsOf({{"2001", "0", "", "", "10001,1"}, {"2002", "5", "", "", "10001,1"}})));
    // The entry is the row's index, so 2 marks the second row and not the task number in its first
    // cell.
    world().progress(52, R"({"rewardLine": [2]})");
    auto* page = openPage<Activity52>(Activity52::kViewName, 52);
    ASSERT_NE(page, nullptr);
    advance(0.5);
    engine::Widget* counter = page->rowWidget(1);
    engine::Widget* claimed = page->rowWidget(2);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(textOf(counter->getChildByName("lab_desc")), "Summons (0/0)");
    EXPECT_FALSE(dynamic_cast<engine::Button*>(counter->getChildByName("btn_lingqu"))->isEnabled());
    EXPECT_TRUE(shownNode(claimed->getChildByName("img_get")));
    EXPECT_FALSE(shownNode(claimed->getChildByName("btn_lingqu")));
}

class TaskPage : public test::ActivityFixture {
protected:
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Day 1 with four categories, day 2 and 3; chests at 50 and 120.
    void tasks(double begin, const char* progress) {
        // Rows 1 to 4 are the tasks of day 1, rows 5 and 6 those of days 2 and 3, and rows 7 and 8
        // the chests, marked by a first cell of 0. Task widgets and claim requests use these row
        // numbers.
        world().activity(RawActivity(150)
                             .rows(rowsOf({{"1002", "100", "", "1", "10001,1", "1,0"},
                                           {"2001", "5", "", "1", "10001,1"},
                                           {"2002", "2", "", "1", "10001,1"},
                                           {"2003", "2", "", "1", "10001,1"},
                                           {"2001", "3", "", "2", "10001,1"},
                                           {"2001", "3", "", "3", "10001,1"},
                                           {"0", "50", "1", "", "10001,1"},
                                           {"0", "120", "2", "", "10001,1"}}))
                             .begin(begin)
                             .end(begin + 7 * kDay));
        world().progress(150, progress);
    }
    // Opens the hub at the given time and returns its task page, or null when the hub or the page
    // is absent. The hub owns the page, so the pointer is good only while the hub stays open.
    Activity150* open(double now) {
        world().at(now);
        Activity* hub = openHub({Value(1), Value(150)});
        if (!hub) return nullptr;
        if (engine::Node* centre = hub->getResourceNode("panel_center"))
            for (const Ref<engine::Node>& child : centre->getChildren())
                if (auto* p = dynamic_cast<Activity150*>(child.get())) return p;
        return nullptr;
    }
    // The number is the row in the whole activity, not the place in the list. A task of another
    // day or category gives null.
    static engine::Node* task(Activity150& page, int64_t row) {
        auto* list = dynamic_cast<engine::ListView*>(page.getResourceNode("list_task"));
        return list ? list->getChildByName("task_" + std::to_string(row)) : nullptr;
    }
    // A screen stacked over the hub and closed again.
    void comeBackFromAScreen() {
        // The reference keeps the covering view alive until it is closed. The wait on each side
        // lets the hub see itself covered and then uncovered, which is when the page compares its
        // record.
        Ref<ViewBase> over = ui_->stackUI("test.plain", {});
        advance(0.1);
        if (over) over->onClose();
        advance(0.1);
    }
    // Works as the event's day check does: touch off is locked, and disabled with touch on is
    // chosen.
    static std::vector<std::string> dayButtons(Activity150& page) {
        std::vector<std::string> out;
        auto* days = dynamic_cast<engine::ListView*>(page.getResourceNode("list_day"));
        for (engine::Widget* b : days->getItems())
            out.push_back(!b->isTouchEnabled() ? "locked" : b->isEnabled() ? "open" : "chosen");
        return out;
    }
};

TEST_F(TaskPage, DaysOpenUpToTodayAndADayShowsAtMostThreeCategories) {
    tasks(kBegin, "{}");
    Activity150* page = open(kBegin + 10);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentDay(), 1);
    EXPECT_THAT(dayButtons(*page), ElementsAre("chosen", "locked", "locked"));
    // The page keeps all four categories, though it has three buttons. The third button is
    // labelled with the general word "Tasks" instead of the name of one category.
    EXPECT_THAT(page->categories(), ElementsAre(1002, 2001, 2002, 2003));
    auto* third = dynamic_cast<engine::Button*>(page->getResourceNode("panel_task_btns.btn_task3"));
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(textOf(third->getChildByName("lab_name")), "Tasks");
    // A counter task without a record: 0, an empty bar, "forward".
    page->selectCategory(1);
    // Position 1 is category 2001, whose task on day 1 is row 2 with a need of 5.
    engine::Node* counter = task(*page, 2);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(textOf(counter->getChildByName("lab_jindu")), "0/5");
    EXPECT_EQ(dynamic_cast<engine::LoadingBar*>(counter->getChildByName("bar"))->getPercent(), 0);
    EXPECT_EQ(textOf(counter->getChildByPath("btn_go.lab_btn_name")), "Go");
    // The first hub is closed before the second opens at another time, so the later page picks its
    // day from the new clock.
    page->onClose();
    clearScreens();

    // Nine days on, today would be 10. The page stops at the last day it has tasks for, which is
    // 3, and leaves the earlier days open.
    Activity150* late = open(kBegin + 9 * kDay);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->currentDay(), 3);
    EXPECT_THAT(dayButtons(*late), ElementsAre("open", "open", "chosen"));
}

TEST_F(TaskPage, AClaimThatRaisesTheScoreOpensAChestAtOnce) {
    // The task's count of 5 meets its need, so it can be claimed. There is no entry 0, so the
    // score is 0 and the chest at 50 is locked.
    tasks(kBegin, R"({"record": {"2001": 5}})");
    // The reply brings both results of the claim: row 2 joins rewardLine, and entry 0 lifts the
    // score to 60.
    Value data = makeMap(
        {{"autoStore",
          makeMap(
              {{"3",
                makeMap(
                    {{"12", makeMap({{"150", makeMap({{"record", makeMap({{"0", 60}, {"2001", 5}})},
                                                      {"rewardLine", makeList({2})}})}})}})}})},
         {"reward", makeMap({{"10001", 1}})}});
    startServer(makeMap({{"activity/getReward", makeMap({{"code", 0}, {"data", data}})}}));
    Activity150* page = open(kBegin + 10);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->chestState(0), seven_day::ChestState::Locked);
    page->selectCategory(1);
    engine::Node* row = task(*page, 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(textOf(row->getChildByPath("btn_go.lab_btn_name")), "Ready to claim");
    // The one button serves both purposes: it leads to the task while it is unmet and claims once
    // it is met, as its label shows.
    tapNode(row->getChildByName("btn_go"));
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":150,"idx":2})"));
    // The row found before the tap is read again, so the claim has to update it in place; a
    // rebuilt list would leave this pointer hanging.
    EXPECT_TRUE(shownNode(row->getChildByName("img_get")));
    // 60 is past the need of 50, and the page was neither reopened nor given another day in
    // between.
    EXPECT_EQ(page->chestState(0), seven_day::ChestState::Claimable);
}

TEST_F(TaskPage, BackFromAJumpRedrawsOnlyWhenTheRecordChanged) {
    // The count of 1 is below the need of 5 and stays below it at 3 later, so what is tested is a
    // change of the record and not a finished task.
    tasks(kBegin, R"({"record": {"2001": 1}})");
    Activity150* page = open(kBegin + 10);
    ASSERT_NE(page, nullptr);
    page->selectCategory(1);
    ASSERT_EQ(page->currentDay(), 1);
    comeBackFromAScreen();
    // Nothing changed: the second category stays chosen.
    auto* second =
        dynamic_cast<engine::Button*>(page->getResourceNode("panel_task_btns.btn_task2"));
    ASSERT_NE(second, nullptr);
    // A chosen category button is disabled, so this says that the choice made before leaving was
    // kept.
    EXPECT_FALSE(second->isEnabled());
    // Entry 2001 goes from 1 to 3 while the page is open. The page compares it with its own copy
    // on the next return.
    world().progress(150, R"({"record": {"2001": 3}})");
    comeBackFromAScreen();
    // Progress made: the day shows again from its first category.
    EXPECT_TRUE(second->isEnabled());
    EXPECT_FALSE(dynamic_cast<engine::Button*>(page->getResourceNode("panel_task_btns.btn_task1"))
                     ->isEnabled());
}

}  // namespace
