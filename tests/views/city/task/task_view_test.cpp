// The task screen on the real view stack against the loopback server: the daily list's order and
// states, the activity bar and its chests, the claims and their replies, the tabs, the redraw
// when the screen is on top again, the guide's focus and the release of the rows on closing.

#include "views/city/task/task_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton_animation.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kTask = "city.task.task";
constexpr std::string_view kAwards = "common.awards_display";

// Wraps a payload in the envelope of a successful answer, code 0. Called without an argument it
// carries an empty table, which the tests use for a claim that succeeds but brings no reward.
Value reply(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

// Holds the shared start state and the readers for the screen. A test that needs other records
// sets them before open(), because the rows, chests and badges are drawn from the records when the
// screen comes up.
class TaskViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // Listening starts before the screen exists, so the log holds every guide message from the
        // first tap on and the tests can compare it as a whole.
        guides_.listen({"MsgGuideClick"});
        // Chapter 5 passed: every stage-bound daily row shows at level 30.
        setRecord(ModulesRecord::dungeonModule, test::passedChapters(5));
        // The keys are task ids and the values their progress. 5 for task 2 and 3 for task 5
        // complete both, while task 1 has no entry and shows as 0/10.
        setDaily(makeMap({{"2", 5}, {"5", 3}}), 0, makeTable());
        // Chain 1 has step 5 behind it, so the main list offers step 6, "Growing up 6", and its
        // claim carries taskType 1 with typeId 6.
        setRecord(ModulesRecord::mainTaskModule, makeMap({{"1", 5}}));
    }
    // Writes the daily record with all its fields at once. score drives the activity bar, and
    // chests lists the 1-based numbers of the chests already claimed.
    void setDaily(const Value& progress, int64_t score, const Value& chests) {
        setRecord(ModulesRecord::dailyTaskModule, makeMap({{"record", progress},
                                                           {"rewardLine", makeTable()},
                                                           {"score", score},
                                                           {"scoreRewardLine", chests}}));
    }
    // Brings up the server with the canned answers, then the city, then the task screen, and keeps
    // the top view in view_. The part, row, badge and chest readers go through view_, so none of
    // them may be used before this call.
    TaskView& open(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(kTask);
        advance(0.5);
        view_ = dynamic_cast<TaskView*>(ui_->getStackTopView());
        EXPECT_NE(view_, nullptr);
        return *view_;
    }
    engine::Node* part(std::string_view path) const {
        return view_->getChildByPath("resNode." + std::string(path));
    }
    // A path that leads nowhere or to another kind of node gives an empty vector, so the tests
    // check the size before they index. The pointers belong to the list and must be fetched again
    // after a redraw or a reopening.
    std::vector<engine::Widget*> rows(std::string_view list) const {
        auto* l = dynamic_cast<engine::ListView*>(part(list));
        return l ? l->getItems() : std::vector<engine::Widget*>{};
    }
    // A missing text yields "?" instead of a null access, so a comparison fails with a readable
    // value.
    static std::string rowText(engine::Widget& row, std::string_view name) {
        auto* t = dynamic_cast<engine::Text*>(row.getChildByName(std::string(name)));
        return t ? t->getString() : "?";
    }
    // A node that is absent and one that is hidden both count as not shown. Only the node's own
    // flag is read, not those of its parents.
    static bool shown(engine::Node& row, std::string_view name) {
        engine::Node* n = row.getChildByName(std::string(name));
        return n && n->isVisible();
    }
    bool badge(std::string_view button) const {
        engine::Node* b = part(button);
        engine::Node* dot = b ? b->getChildByName("sp_red_dot") : nullptr;
        return dot && dot->isVisible();
    }
    // The animation name stands for the chest's state on screen: baoxiang_1 not reached,
    // baoxiang_2 claimable, baoxiang_3 opening and baoxiang_4 claimed.
    std::string chestAnimation(int index) const {
        auto* anim = dynamic_cast<engine::SkeletonAnimation*>(
            part("panel_daily.panel_activity.bar_activity.node_box_" + std::to_string(index) +
                 ".ani_chest"));
        return anim ? anim->getCurrentAnimationName() : "?";
    }
    // Picks the requests for one action out of everything the server has received, in order of
    // arrival. The log grows over a whole test, so repeated claims are judged by the difference in
    // count.
    std::vector<std::string> sent(std::string_view action) const {
        std::vector<std::string> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == action) out.push_back(m.describe());
        return out;
    }

    MessageLog guides_;
    // A plain pointer that owns nothing. After the screen is closed and stacked again it has to be
    // fetched anew from the top of the stack.
    TaskView* view_ = nullptr;
};

TEST_F(TaskViewTest, DailyRowsCompleteFirstThenById) {
    TaskView& v = open();
    ASSERT_NE(&v, nullptr);
    // The button of the tab in view is the disabled one, so this pair of checks shows that the
    // screen starts on the daily tab.
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(part("btn_daily"))->isEnabled());
    EXPECT_TRUE(dynamic_cast<engine::Widget*>(part("btn_main"))->isEnabled());
    EXPECT_TRUE(part("panel_daily")->isVisible());
    EXPECT_FALSE(part("panel_main")->isVisible());
    const std::vector<engine::Widget*> daily = rows("panel_daily.list_daily");
    ASSERT_GE(daily.size(), 3u);
    // Rows 2 (elite, complete), 5 (trial grounds, complete), then 1 (story wins).
    EXPECT_EQ(rowText(*daily[0], "txt_name"), "Elite victories");
    EXPECT_EQ(rowText(*daily[1], "txt_name"), "Trial grounds");
    EXPECT_EQ(rowText(*daily[2], "txt_name"), "Win story battles");
    EXPECT_EQ(rowText(*daily[2], "txt_condition"), "Win 10 story battles");
    EXPECT_EQ(rowText(*daily[2], "txt_progress"), "0/10");
    // A complete row: the marker with its effect, no progress, no background, no go button.
    EXPECT_TRUE(shown(*daily[0], "node_completed"));
    EXPECT_NE(daily[0]->getChildByPath("node_completed.daily_task_lingjiang"), nullptr);
    EXPECT_FALSE(shown(*daily[0], "txt_progress"));
    EXPECT_FALSE(shown(*daily[0], "img_row_bg"));
    EXPECT_FALSE(shown(*daily[0], "btn_go"));
    EXPECT_TRUE(shown(*daily[2], "btn_go"));
    EXPECT_FALSE(shown(*daily[2], "node_completed"));
    // Rewards left to right, then the activity points.
    EXPECT_NE(daily[2]->getChildByPath("panel_rewards.item_10004"), nullptr);
    auto* points =
        dynamic_cast<engine::Text*>(daily[2]->getChildByPath("panel_rewards.txt_activity"));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getString(), "Activityx20");
    // The daily-task count (type 49) never offers a go button.
    for (engine::Widget* row : daily)
        if (rowText(*row, "txt_name") == "Daily diligence") {
            EXPECT_FALSE(shown(*row, "btn_go"));
        }
    EXPECT_TRUE(badge("btn_daily"));
    EXPECT_TRUE(badge("btn_main"));  // the level chain's step 6 (level 30) is complete
}

TEST_F(TaskViewTest, ChestsByScoreAndClaims) {
    test::StubViews stubs({std::string(kAwards)});
    // Score 85, chests 1 and 2 claimed, no task complete.
    setDaily(makeTable(), 85, makeList({1, 2}));
    open();
    auto* score = dynamic_cast<engine::Text*>(part("panel_daily.panel_activity.txt_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "85");
    auto* bar = dynamic_cast<engine::LoadingBar*>(part("panel_daily.panel_activity.bar_activity"));
    ASSERT_NE(bar, nullptr);
    // 155 points fill the bar, so 85 points give about 54.8 percent.
    EXPECT_NEAR(bar->getPercent(), 85.0 / 155 * 100, 1e-9);
    EXPECT_EQ(chestAnimation(1), "baoxiang_4");
    EXPECT_EQ(chestAnimation(2), "baoxiang_4");
    EXPECT_EQ(chestAnimation(3), "baoxiang_1");
    EXPECT_FALSE(badge("btn_daily"));
    // A claimed chest ignores taps; one not reached previews its rewards in the plain style.
    view_->tapChest(2);
    EXPECT_THAT(stubs.opened(), IsEmpty());
    view_->tapChest(3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(2), Value(""));
    // The first argument is the reward table of the tapped chest, with four entries for chest 3.
    // The preview is purely local, as the empty request list below confirms.
    EXPECT_EQ(stubs.opened()[0].args.at(0).asTable().length(), 4u);
    EXPECT_THAT(sent("dailyTask/scoreReward"), IsEmpty());
}

TEST_F(TaskViewTest, AClaimableChestClaimsAtItsOpenEventAndLightsTheBadgeAlone) {
    test::StubViews stubs({std::string(kAwards)});
    // Only chest 1 is claimed here, which leaves chest 2 reached and open to claim at the same 85
    // points.
    setDaily(makeTable(), 85, makeList({1}));
    open(makeMap(
        {{"dailyTask/scoreReward", reply(makeMap({{"reward", makeMap({{"10002", 25}})}}))}}));
    EXPECT_EQ(chestAnimation(2), "baoxiang_2");
    EXPECT_TRUE(badge("btn_daily"));  // no task complete, a chest claimable
    view_->tapChest(2);
    // The tap switches the animation at once, but the request waits for the animation's event.
    // That gap is why a second tap has to be ignored.
    EXPECT_EQ(chestAnimation(2), "baoxiang_3");
    EXPECT_EQ(view_->chestState(2), TaskView::ChestState::Opening);
    view_->tapChest(2);  // ignored while it opens
    advance(0.4);        // before the "open" event at 0.5 s
    EXPECT_THAT(sent("dailyTask/scoreReward"), IsEmpty());
    // 0.4 + 0.2 = 0.6 s is past the event at 0.5 s, so the claim has now gone out and settle() can
    // wait for its answer.
    advance(0.2);
    ASSERT_TRUE(settle());
    ASSERT_EQ(sent("dailyTask/scoreReward").size(), 1u);
    EXPECT_EQ(server_.received.back().get("rewardIdx"), Value(2));
    advance(0.5);  // the animation ends: no second claim
    EXPECT_EQ(sent("dailyTask/scoreReward").size(), 1u);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kAwards);
}

TEST_F(TaskViewTest, AScoreAboveTheFullValueReachesTheBarUnclamped) {
    // 220 of 155 points is about 142 percent. No chest is claimed, so all four must show as
    // claimable.
    setDaily(makeTable(), 220, makeTable());
    open();
    auto* bar = dynamic_cast<engine::LoadingBar*>(part("panel_daily.panel_activity.bar_activity"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->getPercent(), 100);
    for (int chest = 1; chest <= 4; ++chest)
        EXPECT_EQ(chestAnimation(chest), "baoxiang_2");
}

TEST_F(TaskViewTest, DailyClaimsShowTheirRewardsAndRedraw) {
    test::StubViews stubs({std::string(kAwards)});
    const struct {
        const char* name;
        // The member hides the free function reply() only inside the struct; the initialisers
        // below still call the function.
        Value reply;
        size_t awards;
    } cases[] = {
        {"with a reward", reply(makeMap({{"reward", makeMap({{"10004", 150}})}})), 1},
        {"without a reward", reply(), 0},
        {"a reward that is no reward set", reply(makeMap({{"reward", "lots"}})), 0},
        {"refused", makeMap({{"code", 7}, {"message", "no"}}), 0},
    };
    Value actions = makeTable();
    // One answer per case in the same order, so the first claim meets the first case and so on.
    // The tap on the incomplete row must therefore send nothing, or every later case would get the
    // wrong answer.
    Value replies = makeTable();
    for (const auto& c : cases)
        replies.asTable().append(c.reply);
    actions.set("dailyTask/finsh", replies);
    open(actions);
    // An incomplete row sends nothing.
    engine::touch::tap(engine::touch::centreOf(*rows("panel_daily.list_daily").at(2)));
    advance(0.2);
    EXPECT_THAT(sent("dailyTask/finsh"), IsEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stubs.clear();
        const std::vector<engine::Widget*> daily = rows("panel_daily.list_daily");
        ASSERT_FALSE(daily.empty());
        const size_t before = sent("dailyTask/finsh").size();
        engine::touch::tap(engine::touch::centreOf(*daily[0]));
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_EQ(sent("dailyTask/finsh").size(), before + 1);
        // It is task 2 in every round: the answers leave the stored record as it was, so the
        // reopened screen puts the same complete row on top again.
        EXPECT_EQ(server_.received.back().get("taskId"), Value(2));
        EXPECT_EQ(stubs.opened().size(), c.awards);
        // Closes the rewards screen, if one came up, together with the task screen, so each case
        // starts from a freshly built list.
        ui_->closeAllStackUI();
        ui_->stackUI(kTask);
        advance(0.5);
        view_ = dynamic_cast<TaskView*>(ui_->getStackTopView());
        ASSERT_NE(view_, nullptr);
    }
}

TEST_F(TaskViewTest, TheMainTabClaimsTheChainsStepAndTellsTheGuide) {
    test::StubViews stubs({std::string(kAwards)});
    open(makeMap({{"task/finsh", reply()}}));
    engine::touch::tap(engine::touch::centreOf(*part("btn_main")));
    advance(0.1);
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(part("btn_main"))->isEnabled());
    EXPECT_TRUE(part("panel_main")->isVisible());
    EXPECT_FALSE(part("panel_daily")->isVisible());
    const std::vector<engine::Widget*> main = rows("panel_main.list_main");
    // A chain shows just its current step, not the steps before or after it.
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(rowText(*main[0], "txt_name"), "Growing up 6");
    EXPECT_EQ(rowText(*main[0], "txt_condition"), "Reach player level 30");
    EXPECT_FALSE(shown(*main[0], "btn_go"));
    engine::touch::tap(engine::touch::centreOf(*main[0]));
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_EQ(sent("task/finsh").size(), 1u);
    EXPECT_EQ(server_.received.back().get("taskType"), Value(1));
    EXPECT_EQ(server_.received.back().get("typeId"), Value(6));
    // The tab tap and the row tap each report to the guide, and the row's message adds the step id
    // 6.
    EXPECT_THAT(guides_.lines,
                ElementsAre("MsgGuideClick btn_main", "MsgGuideClick panel_template 6"));
    EXPECT_THAT(stubs.opened(), IsEmpty());  // no reward in the reply
}

TEST_F(TaskViewTest, OnlyBeingOnTopAgainRedraws) {
    test::StubViews stubs({"test.deeper_1", "test.deeper_2"});
    open();
    ui_->stackUI("test.deeper_1");
    ui_->stackUI("test.deeper_2");
    advance(0.5);
    // Task 1 completes without a refresh message.
    setDaily(makeMap({{"2", 5}, {"5", 3}, {"1", 10}}), 0, makeTable());
    // Fetches the rows on every call, since a redraw may replace the widgets.
    auto firstName = [&] {
        const std::vector<engine::Widget*> daily = rows("panel_daily.list_daily");
        return daily.empty() ? std::string("?") : rowText(*daily[0], "txt_name");
    };
    EXPECT_EQ(firstName(), "Elite victories");
    ui_->getStackTopView()->onClose();  // the screen above the one above: no redraw
    advance(0.1);
    EXPECT_EQ(firstName(), "Elite victories");
    ui_->getStackTopView()->onClose();  // on top again
    advance(0.1);
    EXPECT_EQ(firstName(), "Win story battles");
}

TEST_F(TaskViewTest, TheGuideFindsMainTasksFirstAndClosingReleasesTheRows) {
    open();
    // Id 6 is looked up among the main tasks before the daily ones. The result names the node and
    // gives its rectangle for the guide, or is empty when neither list has the id, as with 77
    // below.
    const std::optional<TaskView::GuideFocus> main = view_->setGuideTaskInView(Value(6));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->name, "panel_template");
    EXPECT_DOUBLE_EQ(main->rect.size.width, 1460);
    EXPECT_DOUBLE_EQ(main->rect.size.height, 150);
    EXPECT_TRUE(view_->setGuideTaskInView(Value(5)));  // a daily task
    EXPECT_FALSE(view_->setGuideTaskInView(Value(77)));

    const std::vector<engine::Widget*> daily = rows("panel_daily.list_daily");
    ASSERT_FALSE(daily.empty());
    // A weak reference watches the row without keeping it alive, so it can tell later whether the
    // row was really freed.
    WeakRef<engine::Widget> row(daily[0]);
    EXPECT_GT(view_->cachedRowCount(), 0u);
    // Keeps the view itself alive past its closing. The row count can then still be read, and the
    // rows must have been let go by the closing, not by the view's destruction.
    Ref<ViewBase> keep(view_);
    engine::touch::tap(engine::touch::centreOf(*part("btn_end")));
    advance(0.2);
    EXPECT_FALSE(ui_->isTheViewInTop(kTask));
    EXPECT_EQ(view_->cachedRowCount(), 0u);
    EXPECT_FALSE(row.lock());
    // The close button is the only entry, so looking up tasks for the guide sends no click message
    // of its own.
    EXPECT_THAT(guides_.lines, ElementsAre("MsgGuideClick btn_end"));
}

}  // namespace
