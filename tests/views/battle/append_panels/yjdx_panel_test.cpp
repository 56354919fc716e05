// The race panel: the course fraction and the marks of a stage, the bar and head, the timer and
// the count-down on a panel of its own, and in the recorded race of stage 60101 on the real view
// stack the panel the race mode asks for, its marks, the count-down before the fight and the
// head that follows the foremost hero until the result hides the panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/view_contract.h"
#include "engine/label.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "frame_pump.h"
#include "uieasy/widget_parts.h"
#include "views/battle/append_panels/yjdx_panel.h"
#include "views/battle/battle_city_fixture.h"
#include "views/battle/view.h"

namespace {

// The limit given to the long waits, so a race that stalls fails its test instead of hanging the
// run.
constexpr int kWatchdog = test::kBattleWatchdog;

// The fraction is the way from the start over the length of the course: 5060 gives (5060 - 240) /
// (9880 - 240) = 4820 / 9640 = 0.5. Places before the start give 0, places past the goal 1, and a
// NaN gives 0 and is not passed on to a position.
TEST(YjdxData, TheCourseRunsFromTheFirstStartOffsetToTheGoalClamped) {
    const yjdx::Course course = yjdx::raceCourse();
    EXPECT_EQ(course.startX, 240);
    EXPECT_EQ(course.endX, 9880);
    const struct {
        double x;
        double want;
    } cases[] = {{0, 0}, {-50, 0}, {240, 0}, {5060, 0.5}, {9880, 1}, {20000, 1}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(course.fraction(c.x), c.want) << c.x;
    // Start and end are equal here, so the plain formula would divide by zero.
    EXPECT_EQ((yjdx::Course{500, 500}).fraction(700), 0) << "a course of no length";
}

// The first field of a monster entry is its hero and the sixth its x. Heroes without a mark are
// left out, and a missing or unusable x falls back to 1000.
TEST(YjdxData, OnlyTheMarkedHerosOfTheStageAreMarkedAtTheirX) {
    // The marks are looked up in the config tables, so these must be loaded before the first call.
    auto loaded = tsv::load(GAME_RES_DIR "/config");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    auto marks = [](const Value& monsters) {
        std::vector<std::string> out;
        for (const yjdx::Mark& m : yjdx::marksOf(monsters))
            out.push_back(m.templateName + "@" + std::to_string(static_cast<int>(m.x)));
        return out;
    };
    using V = std::vector<std::string>;
    // 1206 and 1202 are the marked kinds of the sample (hero6 and hero3); 1201 is not.
    EXPECT_EQ(marks(tsv::commonRow("instance", Value(60101)).get("round1Monsters")),
              (V{"img_dl@5200", "img_lz@8000"}));
    EXPECT_EQ(marks(makeList({makeList({1206, 2, 2, 25, 1})})), (V{"img_dl@1000"}))
        << "no x: at 1000";
    EXPECT_EQ(marks(makeList({makeList({1202, 2, 2, 25, 1, "far", 0})})), (V{"img_lz@1000"}))
        << "an x that is not a number";
    // One good entry stands among a bare number, a string, an unmarked hero and an unknown one;
    // each of these has to be skipped without losing the good one.
    EXPECT_EQ(marks(makeList({makeList({1206, 1, 1, 1, 1, 3000}), Value(1202), Value("x"),
                              makeList({1201, 1, 1, 1, 1, 4000}), makeList({999999})})),
              (V{"img_dl@3000"}))
        << "entries that are not lists, unmarked and unknown heroes";
    // A list that starts with a number instead of a list is read as a single monster.
    EXPECT_EQ(marks(makeList({1202, 1, 1, 1, 1, 6000})), (V{"img_lz@6000"})) << "one flat entry";
    EXPECT_TRUE(marks(Value()).empty());
    EXPECT_TRUE(marks(Value("x")).empty());
}

class YjdxPanelTest : public test::BattleCityFixture {
protected:
    // Null both before a battle has its view and while that view holds no panel, so a test can
    // assert on it.
    YjdxPanel* battlePanel() const {
        battleview::BattleView* v = view();
        return v ? dynamic_cast<YjdxPanel*>(
                       v->uiLayer().getChildByName(std::string(YjdxPanel::kViewName)))
                 : nullptr;
    }
    // The panel opened alone on the message layer, with the marks of the stage.
    YjdxPanel& alone(Value sceneId = Value(60101)) {
        // The Ref ends with this method, and the panel lives on through the layer it was created
        // on. The returned reference is therefore good until the panel is removed from that layer.
        Ref<ViewBase> panel = gGameUI->createView(YjdxPanel::kViewName, &ui_->messageLayer());
        panel->init({Value(false), sceneId});
        return dynamic_cast<YjdxPanel&>(*panel);
    }
    void enterRace() { enter(record("race_60101.json")); }
    static engine::Node* node(YjdxPanel& p, std::string_view path) {
        return p.getResourceNode(path);
    }
    static double percent(YjdxPanel& p) {
        return dynamic_cast<engine::LoadingBar*>(node(p, "bar"))->getPercent();
    }
    static std::string timeText(YjdxPanel& p) {
        return dynamic_cast<engine::Text*>(node(p, "lab_time"))->getString();
    }
    // The marks in "node_bar": the x of each, by its picture.
    static std::vector<std::pair<std::string, double>> marks(YjdxPanel& p) {
        std::vector<std::pair<std::string, double>> out;
        // The marks are listed in child order, so a comparison with a fixed list also checks the
        // order in which they were added.
        for (const Ref<engine::Node>& m : node(p, "node_bar")->getChildren()) {
            EXPECT_TRUE(m->isVisible());
            EXPECT_EQ(m->getPositionY(), YjdxPanel::kMarkY);
            out.emplace_back(m->getName(), m->getPositionX());
        }
        return out;
    }
};

// The head moves from the left end of the bar by the bar's width times the fraction, while the bar
// itself takes the fraction as a percentage: x 5060 puts the head in the middle and the bar at 50.
TEST_F(YjdxPanelTest, TheHeadAndBarFollowTheForemostXAlongTheCourse) {
    openCity();
    YjdxPanel& p = alone();
    const double left = p.startPosX();
    const double width = p.barWidth();
    EXPECT_EQ(left, 960 - width / 2) << "the bar's left end";
    EXPECT_EQ(node(p, "img_player")->getPositionX(), left);
    EXPECT_FALSE(node(p, "img_npc")->isVisible());
    EXPECT_FALSE(node(p, "img_player")->getChildren().empty()) << "the player's head";
    for (const Ref<engine::Node>& n : node(p, "node_start_tip")->getChildren())
        EXPECT_FALSE(n->isVisible()) << n->getName();

    const struct {
        const char* name;
        Value x;
        double fraction;
    } cases[] = {
        {"before the start", Value(100), 0}, {"at the start", Value(240), 0},
        {"half way", Value(5060), 0.5},      {"at the goal", Value(9880), 1},
        {"past the goal", Value(12000), 1},  {"every own unit fallen", Value(0), 0},
        {"not a number", Value("front"), 0}, {"nothing", Value(), 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the half-way place. Without this, a call that ignored its value
        // would pass the cases that expect 0, because the head would still stand at the start from
        // the case before.
        p.resetBarAndHeadPos(Value(5060));
        p.resetBarAndHeadPos(c.x);
        EXPECT_DOUBLE_EQ(node(p, "img_player")->getPositionX(), left + width * c.fraction)
            << c.name;
        EXPECT_EQ(node(p, "img_player")->getPositionY(), p.playerPosY()) << c.name;
        EXPECT_DOUBLE_EQ(percent(p), c.fraction * 100) << c.name;
    }
}

// Milliseconds are cut down to whole seconds, not rounded: 59999 shows 59 seconds and 999 shows
// none. Times below zero show as zero.
TEST_F(YjdxPanelTest, TheTimerShowsWholeSecondsWithItsOutlineAndTheNotificationsItTakes) {
    openCity();
    YjdxPanel& p = alone();
    const struct {
        Value ms;
        const char* want;
    } cases[] = {{Value(80000), "01:20"},
                 {Value(59999), "00:59"},
                 {Value(999), "00:00"},
                 {Value(-4000), "00:00"},
                 {Value("x"), "00:00"} /* left as it was */};
    // The order of the cases matters: the last one is no number and keeps the old text, which is
    // "00:00" because of the case before it.
    for (const auto& c : cases) {
        const Value args[] = {c.ms};
        EXPECT_TRUE(p.notify("setBattleTime", args).has_value());
        EXPECT_EQ(timeText(p), c.want) << c.ms.describe();
    }
    p.setBattleTime(Value(80000));
    const engine::Label* label = dynamic_cast<engine::Text*>(node(p, "lab_time"))->getLabel();
    // The outline may be absent, so it is asserted before its size and colour are read.
    ASSERT_TRUE(label->getOutline());
    EXPECT_DOUBLE_EQ(label->getOutline()->size, YjdxPanel::kTimeOutline);
    EXPECT_EQ(label->getOutline()->color, uieasy::parts::color4(ui::OUTLINE_COLOR[7]));

    // The battle calls the panel by method name. Each contract entry for this panel must be known
    // to notify, and is called with as many empty values as it can take, so its handler has to
    // cope with those too.
    for (const battle::ViewContractEntry& e : battle::kViewContract) {
        if (e.target != "yjdx_panel") continue;
        const std::vector<Value> none(static_cast<size_t>(e.maxArgs));
        EXPECT_TRUE(p.notify(e.method, none).has_value()) << e.method;
    }
    EXPECT_TRUE(p.notify("onBattleEnd", {}).has_value()) << "accepted";
    EXPECT_TRUE(p.isVisible());
    // An unknown name gives an empty result, which is what makes the has_value checks above mean
    // something.
    EXPECT_FALSE(p.notify("noSuchMethod", {}).has_value());
}

// Each figure drops from its layout height to 0, fades and gives way to the next after about a
// second. The start sign is set to three times its size at once, though it stays hidden until the
// figures are through.
TEST_F(YjdxPanelTest, TheCountDownDropsThreeTwoOneAndTheStartSignShrinksAtThree) {
    openCity();
    YjdxPanel& p = alone();
    engine::Node* three = node(p, "node_start_tip.img_3");
    engine::Node* two = node(p, "node_start_tip.img_2");
    engine::Node* one = node(p, "node_start_tip.img_1");
    engine::Node* start = node(p, "node_start_tip.img_start");
    const double from = three->getPositionY();
    ASSERT_GT(from, 0);
    p.onPlayStartAni();
    EXPECT_EQ(start->getScale(), 3) << "at once";
    double t = 0;
    // Times are counted from the start of the count-down and must rise from call to call, since
    // only the difference is pumped: at(0.5) after at(0.15) runs 0.35 * 60 = 21 frames.
    auto at = [&](double seconds) {
        test::pumpFrames(static_cast<int>(std::lround((seconds - t) * 60)), 1.0 / 60);
        t = seconds;
    };
    at(0.15);
    EXPECT_TRUE(three->isVisible());
    EXPECT_GT(three->getPositionY(), 0);
    EXPECT_LT(three->getPositionY(), from) << "dropping";
    EXPECT_FALSE(two->isVisible());
    at(0.5);
    EXPECT_DOUBLE_EQ(three->getPositionY(), 0);
    EXPECT_EQ(three->getOpacity(), 255);
    at(1.0);
    EXPECT_LT(three->getOpacity(), 255) << "fading";
    at(1.2);
    EXPECT_FALSE(three->isVisible());
    EXPECT_TRUE(two->isVisible());
    at(2.2);
    EXPECT_FALSE(two->isVisible());
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(start->isVisible());
    at(3.15);
    EXPECT_FALSE(one->isVisible());
    EXPECT_TRUE(start->isVisible());
    EXPECT_GT(start->getScale(), 1);
    EXPECT_LT(start->getScale(), 3);
    at(3.5);
    EXPECT_DOUBLE_EQ(start->getScale(), 1);
    at(4.2);
    for (engine::Node* n : {three, two, one, start})
        EXPECT_FALSE(n->isVisible()) << n->getName();

    // A second count-down starts from the layout places again.
    p.onPlayStartAni();
    // The clock of the test runs on from the first count-down, so this is three frames into the
    // second. A height above 0 shows that the figure was put back up after it had ended at 0.
    at(4.25);
    EXPECT_TRUE(three->isVisible());
    EXPECT_GT(three->getPositionY(), 0);
}

TEST_F(YjdxPanelTest, AStageWithoutMarkedHerosAndNoStageLeaveTheBarBare) {
    openCity();
    for (const Value& stage : {Value(10102), Value(10086), Value(999999), Value()}) {
        YjdxPanel& p = alone(stage);
        EXPECT_TRUE(marks(p).empty()) << stage.describe();
        // The panel is taken off the layer before the next stage opens one, so the panels do not
        // pile up.
        p.removeFromParent();
    }
}

// The steps follow the order of a race: the panel with its marks, the count-down, the start of the
// fight, the run and the result.
TEST_F(YjdxPanelTest, TheRaceOpensThePanelCountsDownAndTheHeadFollowsTheHeroToTheEnd) {
    openCity();
    enterRace();
    ASSERT_NE(battlePanel(), nullptr);
    YjdxPanel& p = *battlePanel();
    EXPECT_EQ(p.getLocalZOrder(), battleview::BattleView::kAppendPanelZ);
    EXPECT_FALSE(view()->uiNode("panel_time")->isVisible());
    EXPECT_FALSE(view()->uiNode("panel_award")->isVisible());
    const double left = p.startPosX();
    const double width = p.barWidth();
    const yjdx::Course course = yjdx::raceCourse();
    // For the mark at 5200 the fraction is 4960 / 9640, a little past the middle; for 8000 it is
    // 7760 / 9640, about four fifths of the bar.
    const std::vector<std::pair<std::string, double>> want = {
        {"img_dl", left + width * course.fraction(5200)},
        {"img_lz", left + width * course.fraction(8000)}};
    EXPECT_EQ(marks(p), want);

    ASSERT_TRUE(test::pumpUntil([&] { return node(p, "node_start_tip.img_3")->isVisible(); },
                                kWatchdog, 1.0 / 60));
    EXPECT_EQ(timeText(p), "01:20");
    EXPECT_FALSE(scene()->gate->battleStart) << "the fight waits for the count-down";
    ASSERT_TRUE(test::pumpUntil([&] { return node(p, "node_start_tip.img_start")->isVisible(); },
                                kWatchdog, 1.0 / 60));
    ASSERT_TRUE(test::pumpUntil([&] { return scene()->gate->battleStart; }, 120, 1.0 / 60));

    // The greatest place is kept, because the head follows the foremost living hero and may fall
    // back. It starts at the left end, the lowest place the head can have.
    double furthest = left;
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            // The panel may already be hidden when the battle ends, so the place is read only
            // while it shows.
            if (p.isVisible()) furthest = std::max(furthest, node(p, "img_player")->getPositionX());
            return scene()->isAllEnd;
        },
        kWatchdog, 1.0 / 60));
    EXPECT_EQ(scene()->gate->result, "win");
    // An exact match is possible because the fraction is clamped to 1 at the goal, however far the
    // hero runs past it.
    EXPECT_DOUBLE_EQ(furthest, left + width) << "the head reached the goal";
    EXPECT_TRUE(test::pumpUntil([&] { return !p.isVisible(); }, kWatchdog, 1.0 / 60))
        << "the result hides the panel";
}

}  // namespace
