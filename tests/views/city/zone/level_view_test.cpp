// The level screen on the real view stack: the normal path and its marker, the elite cards, the
// chests and their claim, the road into the fight preview and the redraw after a battle.

#include "views/city/zone/level_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/lib.h"
#include "base/json.h"
#include "engine/node_inspector.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/check_box.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "golden_file.h"
#include "stub_views.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

constexpr std::string_view kLevel = "city.zone.level";
constexpr std::string_view kPreview = "city.zone.fight_preview";

class LevelViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    void serve(Value actions = makeTable()) {
        startServer(actions);
        openCity();
    }
    // The progress of a dungeon type replaced: chapter c holds the stars of its passed levels.
    void setProgress(int64_t type, std::vector<std::vector<int>> chapters,
                     Value rewardLine = Value()) {
        Value progress = uieasy::hostModule(11);
        Value list = makeTable();
        for (size_t c = 0; c < chapters.size(); ++c) {
            Value stars = makeTable();
            for (size_t i = 0; i < chapters[c].size(); ++i)
                stars.set(Value(static_cast<int64_t>(i + 1)), chapters[c][i]);
            list.set(Value(static_cast<int64_t>(c + 1)), stars);
        }
        progress.set(type, list);
        if (!rewardLine.isNil()) progress.set("rewardLine", rewardLine);
    }
    long sent(std::string_view action) const {
        const std::vector<std::string> all = received();
        return std::count(all.begin(), all.end(), action);
    }
    LevelView* open(std::vector<Value> args) {
        ui_->stackUI(kLevel, std::move(args));
        advance(0.6);
        return dynamic_cast<LevelView*>(ui_->getStackTopView());
    }
    static std::vector<std::string> segments(LevelView& v) {
        std::vector<std::string> names;
        for (const Ref<engine::Node>& n : v.strip()->getChildren())
            names.push_back(n->getName());
        return names;
    }
    static std::vector<bool> stars(engine::Node* node) {
        std::vector<bool> lit;
        for (int k = 1; k <= 3; ++k) {
            auto* box = dynamic_cast<engine::CheckBox*>(
                node->getChildByName("cb_star_" + std::to_string(k)));
            lit.push_back(box && box->isSelected());
        }
        return lit;
    }
};

TEST_F(LevelViewTest, TheNormalPathMarksTheCurrentLevel) {
    serve();
    setProgress(1, {{3, 3}});
    LevelView* v = open({Value(1), Value(1)});
    ASSERT_NE(v, nullptr);
    // Five levels: two 4-slot segments between the two end pieces.
    EXPECT_EQ(segments(*v),
              (std::vector<std::string>{"segment_1", "segment_2", "segment_3", "segment_4"}));
    EXPECT_EQ(v->markedLevel(), 3);
    engine::Widget* current = v->levelNode(3);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isTouchEnabled());
    EXPECT_FALSE(v->levelNode(1)->isTouchEnabled());  // a passed ordinary level
    EXPECT_TRUE(v->levelNode(2)->isTouchEnabled());   // a passed boss
    EXPECT_FALSE(v->levelNode(4)->isTouchEnabled());  // locked
    EXPECT_EQ(stars(v->levelNode(2)), (std::vector<bool>{true, true, true}));
    // The marker bobs 9 up and back, 0.53 s each way.
    const double y = v->marker()->getPositionY();
    double low = y, high = y;
    for (int frame = 0; frame < 53; ++frame) {
        advance(0.02);
        low = std::min(low, v->marker()->getPositionY());
        high = std::max(high, v->marker()->getPositionY());
    }
    EXPECT_NEAR(high - low, 9, 0.5);
    EXPECT_NEAR(v->marker()->getPositionY(), y, 0.5);                   // back after 1.06 s
    EXPECT_NEAR(v->strip()->getScrolledPercentHorizontal(), 50, 0.01);  // 2 passed of 5 nodes
}

TEST_F(LevelViewTest, AFullyPassedChapterHasNoMarkerAndOnlyBossesOpen) {
    serve();
    setProgress(1, {{3, 3, 3, 3, 3}});
    LevelView* v = open({Value(1), Value(1)});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->markedLevel(), std::nullopt);
    EXPECT_DOUBLE_EQ(v->strip()->getScrolledPercentHorizontal(), 100);
    for (int64_t idx = 1; idx <= 5; ++idx) {
        SCOPED_TRACE(idx);
        const bool boss = idx == 2 || idx == 4 || idx == 5;
        EXPECT_EQ(v->levelNode(idx)->isTouchEnabled(), boss);
    }
}

TEST_F(LevelViewTest, ATapOpensThePreviewWithTheStarsWon) {
    test::StubViews stubs({std::string(kPreview)});
    serve();
    setProgress(1, {{3, 2}});
    LevelView* v = open({Value(1), Value(1)});
    ASSERT_NE(v, nullptr);
    v->tapLevel(2);
    v->tapLevel(3);
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[0].args, (std::vector<Value>{Value(10102), Value(1), Value(2)}));
    EXPECT_EQ(stubs.opened()[1].args, (std::vector<Value>{Value(10103), Value(1), Value(0)}));
}

TEST_F(LevelViewTest, AnEliteLevelWithoutFightsStaysOpenAndOtherTabsShowTheirHighestChapter) {
    serve();
    // The elite tab opens with stage 5 of normal chapter 3.
    setProgress(1, {{3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}});
    setProgress(2, {{3}});
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10072", makeMap({{"4", makeMap({{"20101", 3}})}})}}));
    LevelView* v = open({Value(2)});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentType(), 2);
    EXPECT_EQ(v->shownChapter(), 1);
    // Chapters 1 to 3 passed: the normal tab shows chapter 4, the sample's next.
    EXPECT_EQ(v->chapterOf(1), 4);
    engine::Widget* first = v->levelNode(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isTouchEnabled());
    auto* times = dynamic_cast<engine::Text*>(first->getChildByName("txt_times"));
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->getString(), "0/3");
    EXPECT_EQ(v->markedLevel(), 2);
    EXPECT_FALSE(v->levelNode(3)->isTouchEnabled());
    auto* locked = dynamic_cast<engine::Text*>(v->levelNode(3)->getChildByName("txt_name"));
    EXPECT_EQ(locked->getString(), "Locked");
    EXPECT_TRUE(v->levelNode(2)->getChildByName("sm_sxs")->isVisible());
    EXPECT_FALSE(v->levelNode(1)->getChildByName("sm_sxs")->isVisible());
}

TEST_F(LevelViewTest, TheEliteChapterMatchesItsGoldenTree) {
    serve();
    setProgress(1, {{3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}});
    setProgress(2, {{3}});
    LevelView* v = open({Value(2), Value(1)});
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->currentType(), 2);
    engine::Node* panel = v->getChildByPath("resNode.panel_elite");
    ASSERT_NE(panel, nullptr);
    test::expectGolden("views/zone", "level_elite_chapter_1",
                       jsonEncode(engine::inspectTree(*panel), JsonStyle::Pretty) + "\n");
}

TEST_F(LevelViewTest, AReadyChestClaimsAtItsOpenEventOthersPreview) {
    test::StubViews stubs({"common.awards_display"});
    serve(makeMap(
        {{"instance/getStarReward",
          makeMap({{"code", 0}, {"data", makeMap({{"reward", makeMap({{"10001", 100}})}})}})}}));
    // 6 of 9 stars: chests 1 and 2 ready, chest 1 claimed.
    setProgress(1, {{3, 3, 3, 3}}, makeMap({{1, makeMap({{1, makeList({1})}})}}));
    LevelView* v = open({Value(1), Value(1)});
    ASSERT_NE(v, nullptr);
    v->tapChest(1);  // claimed: its contents
    v->tapChest(3);  // closed: its contents
    ASSERT_TRUE(settle());
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(sent("instance/getStarReward"), 0);
    v->tapChest(2);
    advance(0.3);  // before the "open" event at 0.5 s
    EXPECT_EQ(sent("instance/getStarReward"), 0);
    advance(0.3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("instance/getStarReward"), 1);
    advance(0.5);  // the animation's end claims nothing more
    EXPECT_EQ(sent("instance/getStarReward"), 1);
    EXPECT_EQ(stubs.opened().size(), 3u);  // the reward
}

TEST_F(LevelViewTest, AfterABattleTheLevelsAreRedrawnAndAWinBeyondTheFrontierPlaysItsStory) {
    serve();
    setProgress(1, {{3}});
    std::vector<Value> talks;
    uieasy::Host host = uieasy::host();
    uieasy::Host withTalks = host;
    withTalks.startTalk = [&](const Value& id, std::function<void()> done) {
        talks.push_back(id);
        if (done) done();
    };
    uieasy::setHost(withTalks);
    alterConfigs->talk_trigger.set("5.1.2.0", 88);
    LevelView* v = open({Value(1), Value(1)});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->markedLevel(), 2);
    EXPECT_EQ(gvars.getInt("openChapterPassIdx", -1), 1);

    // A lost battle: redrawn, no story, the frontier as it was.
    v->postMsg("onDungeonEnd", Value(10102), Value(false), Value(1));
    advance(0.5);
    EXPECT_TRUE(talks.empty());
    EXPECT_EQ(v->markedLevel(), 2);
    // Arguments of the wrong kind: redrawn, no story.
    v->postMsg("onDungeonEnd", Value("x"), Value("y"));
    advance(0.5);
    EXPECT_TRUE(talks.empty());

    // Won with 2 stars: the boss's stars light one by one, the marker moves on, the story plays.
    setProgress(1, {{3, 2}});
    v->postMsg("onDungeonEnd", Value(10102), Value(true), Value(1));
    advance(0.05);
    EXPECT_EQ(v->markedLevel(), 3);
    EXPECT_EQ(stars(v->levelNode(2)), (std::vector<bool>{true, false, false}));
    advance(0.6);
    EXPECT_EQ(stars(v->levelNode(2)), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(talks, (std::vector<Value>{Value(88)}));
    EXPECT_EQ(gvars.getInt("openChapterPassIdx", -1), 2);
    // The same level won again lies behind the frontier now.
    v->postMsg("onDungeonEnd", Value(10102), Value(true), Value(1));
    advance(0.5);
    EXPECT_EQ(talks.size(), 1u);
    uieasy::setHost(host);
}

}  // namespace
