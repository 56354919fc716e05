// The battle story runner, driven by a fake battle screen that records the engine operations:
// the start, the state handling, one row per frame, the steps, the click modes, the music fade,
// the skip button, and rows of the wrong kind.

#include "views/battle/story/story_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/audio_engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "views/common/common_screens_fixture.h"
#include "views/common/juqing_view.h"

namespace {

using battleview::StoryManager;
using battleview::StoryUnit;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The battle screen as the runner sees it. A goNextState with the flag moves the fake's state
// on from the start state to beforeRound1, as the engine does.
class FakeBattle final : public battleview::StoryHost {
public:
    // The button starts hidden, so a test that finds it visible knows the runner showed it.
    FakeBattle() {
        parent = makeRef<engine::Node>();
        button = engine::Button::create("common_yq/btn_close.astc");
        button->setPosition(1800, 1000);
        button->setVisible(false);
        parent->addChild(button);
    }
    // Writes each operation as its code, a space and the arguments as JSON, for example "19
    // [2,1]", so tests can compare plain text. An operation without arguments leaves the table
    // empty, which is encoded as an object: "33 {}".
    void operateToModel(int64_t code, Args args) override {
        Value list = makeTable();
        // An empty argument is written as the text "nil" to keep its place in the list, as in the
        // tail ,-1,"nil"] of an added role.
        for (const Value& a : args)
            list.asTable().append(a.isNil() ? Value("nil") : a);
        ops.push_back(std::to_string(code) + " " + jsonEncode(list));
        // Only the step out of state 0 with a second argument moves the fake. "999 [0,true]" sets
        // state 1, while "999 [1,true]" and "999 [1]" are recorded and change nothing; a test that
        // needs a later state sets it by hand.
        if (code == 999 && args.size() > 1 && args[0] == Value(0)) state = 1;
    }
    std::optional<int64_t> getBattleState() const override { return state; }
    bool checkGateAddRolesDone() const override { return rolesDone; }
    void resetMap(const Value& name) override { calls.push_back("resetMap " + name.describe()); }
    void battlePause() override { calls.push_back("pause"); }
    void battleResume() override { calls.push_back("resume"); }
    double tick() const override { return clock; }
    void setRoundLimit(int64_t rounds) override { roundLimit = rounds; }
    // An id that the test has not put into units gives no unit, which stands for one that is not
    // on the field.
    std::optional<StoryUnit> storyUnit(int64_t id) const override {
        const auto it = units.find(id);
        if (it == units.end()) return std::nullopt;
        return it->second;
    }
    engine::Node* storyButton() const override { return button.get(); }
    engine::Node& storyParent() override { return *parent; }
    // Keeps the callback instead of calling it, so the test decides when role creation is
    // finished.
    void showRolePanel(std::function<void()> created) override {
        calls.push_back("rolePanel");
        roleCreated = std::move(created);
    }
    void storyToCity() override { calls.push_back("toCity"); }

    // The operations of that code.
    std::vector<std::string> opsOf(int64_t code) const {
        // The space after the code is part of the prefix: without it, code 3 would also match "30
        // [true]" and "33 {}".
        std::vector<std::string> out;
        for (const std::string& op : ops)
            if (op.rfind(std::to_string(code) + " ", 0) == 0) out.push_back(op);
        return out;
    }

    std::vector<std::string> ops;
    std::vector<std::string> calls;
    std::optional<int64_t> state = 0;
    bool rolesDone = false;
    double clock = 0;
    int64_t roundLimit = 0;
    std::map<int64_t, StoryUnit> units;
    Ref<engine::Node> parent;
    Ref<engine::Button> button;
    std::function<void()> roleCreated;
};

// Drives a runner over a small table written in the test. The fake screen is declared before the
// runner that refers to it, so it is also destroyed after it. A test fills the table through
// start(), which already starts the first row, and then steps frames.
class StoryManagerTest : public test::CommonScreensFixture {
public:
    static constexpr int64_t kStory = 900;

    void SetUp() override {
        CommonScreensFixture::SetUp();
        ui_->getUIRoot()->addChild(battle_.parent);
        tsv::store().get("data").set("talk", fixture::table(R"({
            "10": {"showType": 1, "faction": 0, "path": "hero_3", "talkStr": "t", "delay": 5},
            "11": {"showType": 1, "faction": 1, "path": "hero_4", "talkStr": "t",
                   "endFlag": -1}})"));
    }
    void TearDown() override {
        // The runner goes first: it refers to the fake screen, and its touch node hangs under the
        // parent that is removed next.
        story_.reset();
        battle_.parent->removeFromParent();
        CommonScreensFixture::TearDown();
    }
    // The story table from JSON rows and the runner over it.
    StoryManager& start(const char* rows) {
        // The runner finds its rows by the story id, here in "story_guide_900", so the table must
        // be stored before the runner is made. A second start() in the same test replaces the
        // rows.
        tsv::store().get("data").set("story_guide_" + std::to_string(kStory), fixture::table(rows));
        // The new runner is built before the assignment destroys the old one. Tests that start
        // several stories reset story_ first, so that two runners never work on the same fake.
        story_ = std::make_unique<StoryManager>(battle_, Value(kStory));
        return *story_;
    }
    // One frame of the screen: its clock, the runner, then the actions and timers.
    void frame(double dt = 0.02) {
        // The order matters for counting: the clock moves first, so the runner sees this frame's
        // time, and actions it starts are stepped in the same frame. At the default of 0.02, 50
        // frames are one second.
        battle_.clock += dt;
        story_->onUpdate(dt);
        director().stepFrame(dt);
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }

    // The toasts on the message layer.
    int tips() const {
        int n = 0;
        // Only views named "common.tip" count; the comparison adds 1 for a match and 0 for other
        // views on the layer.
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get()))
                n += view->getViewName() == "common.tip";
        return n;
    }

    FakeBattle battle_;
    std::unique_ptr<StoryManager> story_;
};

TEST_F(StoryManagerTest, InitBattleSetsTimeAndRoundsBeforeTheSceneStarts) {
    start(R"({"1": {"storyTypeId": 1, "arg1": 2, "arg2": 60, "arg3": 1, "arg4": 2, "arg5": 3}})");
    // No frame has been stepped: the constructor runs row 1 itself. The 60 of arg2 arrives as
    // 60000 in battleTime.
    ASSERT_EQ(battle_.ops.size(), 3u);
    EXPECT_EQ(battle_.ops[0], "30 [true]");
    EXPECT_THAT(battle_.ops[1], HasSubstr("31 [{"));
    EXPECT_THAT(battle_.ops[1], HasSubstr("\"battleTime\":60000"));
    EXPECT_THAT(battle_.ops[1], HasSubstr("\"auto\":true"));
    EXPECT_THAT(battle_.ops[1], HasSubstr("\"canSpeed\":[true,false,2]"));
    EXPECT_EQ(battle_.ops[2], "32 [2]");
    EXPECT_EQ(battle_.roundLimit, 2);
    EXPECT_TRUE(battle_.button->isVisible());
    EXPECT_EQ(story_->touchNode()->getParent(), battle_.parent.get());
    EXPECT_EQ(story_->touchNode()->getLocalZOrder(), StoryManager::kTouchNodeZ);
}

TEST_F(StoryManagerTest, WithoutStateRowsTheStatesArePassedOnAFrameApart) {
    // A row of type 5 waits arg1 seconds. 100 seconds are 5000 frames, so this row keeps the story
    // in place while the test watches something else; other tests use it the same way.
    start(R"({"1": {"storyTypeId": 5, "arg1": 100}})");
    // The runner passes on state 0, and the fake answers by moving to state 1 within that call.
    // State 1 must still wait for the next frame.
    frame();
    EXPECT_THAT(battle_.opsOf(999), ElementsAre("999 [0,true]"));
    frame();
    EXPECT_THAT(battle_.opsOf(999), ElementsAre("999 [0,true]", "999 [1,true]"));
    // The fake stays in state 1, so these frames show that a state already passed on is not passed
    // on again.
    frames(5);
    EXPECT_EQ(battle_.opsOf(999).size(), 2u);
}

TEST_F(StoryManagerTest, AStateARowWaitsForIsHeldUntilTheStoryReachesThatRow) {
    start(R"({"1": {"storyTypeId": 5, "arg1": 1},
              "2": {"storyTypeId": 2, "arg1": 1},
              "3": {"storyTypeId": 3}})");
    // 30 frames are 0.6 s of row 1's one second. State 1 has been reached by now but is held,
    // because row 2 waits for it.
    frames(30);
    EXPECT_EQ(story_->currentRow(), 1);
    EXPECT_THAT(battle_.opsOf(999), ElementsAre("999 [0,true]"));
    // 55 frames make 1.1 s, so row 1 has run out. Row 2 finds its state already there and row 3
    // follows, all within the remaining frames.
    frames(25);
    EXPECT_TRUE(story_->isOver());
    // The story itself starts the fight, with only the roles on the field.
    EXPECT_THAT(battle_.opsOf(999), ElementsAre("999 [0,true]", "999 [1]"));
}

TEST_F(StoryManagerTest, RowsWaitingForTheWinHoldTheEndViewBack) {
    start(R"({"1": {"storyTypeId": 5, "arg1": 100},
              "2": {"storyTypeId": 2, "arg1": 4}})");
    // Set by hand, since the fake does not get past state 1 on its own. Row 1 is still waiting, so
    // it is enough that a later row names state 4 for the runner to hold it.
    battle_.state = 4;
    frames(10);
    EXPECT_THAT(battle_.opsOf(999), Not(Contains("999 [4,true]")));
}

TEST_F(StoryManagerTest, AtMostOneRowStartsPerFrameAndToNextStoryJumps) {
    start(R"({"1": {"storyTypeId": 28, "arg1": 5},
              "2": {"storyTypeId": 15, "arg1": 1, "arg2": 1},
              "5": {"storyTypeId": 15, "arg1": 1, "arg2": 1},
              "6": {"storyTypeId": 15, "arg1": 2, "arg2": 1},
              "7": {"storyTypeId": 15, "arg1": [3, 4], "arg2": 0}})");
    // The jump is done in start() and makes row 5 current. Rows 5 and 6 are of the same kind, yet
    // the lists below expect nothing from row 5: the next frame goes straight on to row 6.
    EXPECT_EQ(story_->currentRow(), 5);
    frame();
    EXPECT_EQ(story_->currentRow(), 6);
    EXPECT_THAT(battle_.opsOf(19), ElementsAre("19 [2,1]"));
    frame();
    EXPECT_EQ(story_->currentRow(), 7);
    // A list in arg1 gives one operation per entry, and an arg2 of 0 is sent as -1.
    EXPECT_THAT(battle_.opsOf(19), ElementsAre("19 [2,1]", "19 [3,-1]", "19 [4,-1]"));
    frame();
    EXPECT_TRUE(story_->isOver());
}

TEST_F(StoryManagerTest, ATableOfTwelveRowsEndsAfterRowTwelve) {
    std::string rows = "{";
    // Twelve rows take the keys past one digit, where text order would put "10" before "2"; the
    // rows have to run in number order.
    for (int n = 1; n <= 12; ++n)
        rows += (n > 1 ? "," : "") + std::string("\"") + std::to_string(n) +
                R"(": {"storyTypeId": 16, "arg1": 1, "arg2": 1})";
    rows += "}";
    start(rows.c_str());
    // Row 1 started in start(), so 11 frames bring rows 2 to 12. The last row is then current but
    // not finished, and it takes one more frame to end the story.
    frames(11);
    EXPECT_EQ(story_->currentRow(), 12);
    EXPECT_FALSE(story_->isOver());
    frame();
    EXPECT_TRUE(story_->isOver());
    EXPECT_EQ(battle_.opsOf(20).size(), 12u);
    // Nothing may run again once the story is over.
    frames(5);
    EXPECT_EQ(battle_.opsOf(20).size(), 12u);
}

TEST_F(StoryManagerTest, AddedRolesTakeTheirSidesIdsAndNamesPointAtTheNewest) {
    // Ids are counted separately for each side: arg1 2 gives 2001 and 2002, while arg1 1 and a
    // missing arg1 give 51 and 52. Rows 1 and 2 share the name 7 to see which of them keeps it.
    start(R"({"1": {"storyTypeId": 8, "arg1": 2, "arg2": 7, "arg3": [1, 2, 4, 30],
                    "arg4": [300, 200], "arg5": 1, "arg6": ["walk", 1]},
              "2": {"storyTypeId": 8, "arg1": 2, "arg2": 7, "arg3": [1]},
              "3": {"storyTypeId": 8, "arg1": 1, "arg2": 8, "arg3": [1]},
              "4": {"storyTypeId": 8, "arg2": 9, "arg3": [1]},
              "5": {"storyTypeId": 8, "arg1": 1, "arg2": 12, "arg3": []},
              "6": {"storyTypeId": 27, "arg1": [7, 9, 55]}})");
    // Row 1 ran in start(), five frames run rows 2 to 6 and the sixth ends the story.
    frames(6);
    const std::vector<std::string> adds = battle_.opsOf(7);
    // Five rows ask for a role, but the empty arg3 of row 5 adds none.
    ASSERT_EQ(adds.size(), 4u);
    EXPECT_THAT(adds[0], HasSubstr("7 [2001,{"));
    EXPECT_THAT(adds[0], HasSubstr(",1,{\"name\":\"walk\",\"loop\":true}]"));
    EXPECT_THAT(adds[0], HasSubstr("\"skills\":[30,30,10,0]"));
    EXPECT_THAT(adds[0], HasSubstr("\"settledPos\":{\"x\":300,\"y\":200}"));
    EXPECT_THAT(adds[0], HasSubstr("\"isStoryObj\":true"));
    EXPECT_THAT(adds[0], HasSubstr("\"faction\":2"));
    // Row 2 leaves out arg5 and arg6, so the operation ends with -1 and an empty argument, where
    // row 1 has 1 and the animation record.
    EXPECT_THAT(adds[1], HasSubstr("7 [2002,{"));
    EXPECT_THAT(adds[1], HasSubstr(",-1,\"nil\"]"));
    EXPECT_THAT(adds[2], HasSubstr("7 [51,{"));
    EXPECT_THAT(adds[3], HasSubstr("7 [52,{"));
    EXPECT_EQ(story_->idOfName(7), 2002);
    EXPECT_EQ(story_->idOfName(8), 51);
    // A row that adds no role must not register its name either.
    EXPECT_FALSE(story_->idOfName(12));
    // The preset names reach the regular units: own positions and the enemy's 1000 + position.
    EXPECT_EQ(story_->idOfName(3), 3);
    EXPECT_EQ(story_->idOfName(104), 1004);
    // Name 55 is not in the table: skipped.
    EXPECT_THAT(battle_.opsOf(8), ElementsAre("8 [2002,1]", "8 [52,1]"));
}

// Each case gives the kind of condition, the unit as it will appear and whether the row must end.
// The threshold is 0.5 and includes its own value: 50 of 100 hp ends the row, 51 does not.
TEST_F(StoryManagerTest, UnitConditionsWaitForTheirKind) {
    struct Case {
        const char* name;
        int kind;
        StoryUnit unit;
        bool ends;
    } cases[] = {
        {"hp at half", 1, {100, 50, 1000, 0, false}, true},
        {"hp above half", 1, {100, 51, 1000, 0, false}, false},
        {"mp at half", 2, {100, 100, 1000, 500, false}, true},
        {"skill ready", 3, {100, 100, 1000, 1000, true}, true},
        {"skill not ready", 3, {100, 100, 1000, 1000, false}, false},
        {"kind 4 never", 4, {100, 0, 1000, 1000, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        story_.reset();
        battle_.units.clear();
        const std::string rows = R"({"1": {"storyTypeId": 4, "arg1": 3, "arg2": )" +
                                 std::to_string(c.kind) + R"(, "arg3": 0.5}})";
        start(rows.c_str());
        // Unit 3 is not on the field yet. The row has to wait for it and may not take a missing
        // unit as a condition met.
        frames(2);
        EXPECT_EQ(story_->currentRow(), 1);
        // Name 3 is preset to id 3, so no row has to add this unit first.
        battle_.units[3] = c.unit;
        frames(2);
        EXPECT_EQ(story_->isOver(), c.ends);
    }
}

TEST_F(StoryManagerTest, AddOriginRolesWaitsUntilTheRolesHaveArrived) {
    start(R"({"1": {"storyTypeId": 6}, "2": {"storyTypeId": 7}, "3": {"storyTypeId": 7,
              "arg1": 2}})");
    EXPECT_THAT(battle_.opsOf(33), ElementsAre("33 {}"));
    // Row 1 has sent its request once but stays current while checkGateAddRolesDone() is false.
    frames(3);
    EXPECT_EQ(story_->currentRow(), 1);
    battle_.rolesDone = true;
    frames(3);
    // Without arg1 the operation names both sides, [1,2]; row 3's arg1 2 narrows it to [2].
    EXPECT_THAT(battle_.opsOf(34), ElementsAre("34 [[1,2]]", "34 [[2]]"));
}

TEST_F(StoryManagerTest, ModeZeroContinuesAndAnyTakenTapMovesTheCurrentRowOn) {
    start(R"({"1": {"storyTypeId": 17, "arg1": 0},
              "2": {"storyTypeId": 5, "arg1": 100},
              "3": {"storyTypeId": 17, "arg1": 1}})");
    // Row 1 only sets the mode and does not wait for a tap, so the story is free to go on with the
    // next frame.
    EXPECT_EQ(story_->clickMode(), StoryManager::ClickMode::TakeAll);
    frame();
    EXPECT_EQ(story_->currentRow(), 2);
    // Without a tap row 2 stays. Its 100 seconds are far from over, so the move to row 3 below can
    // only come from the tap.
    frames(3);
    EXPECT_EQ(story_->currentRow(), 2);
    engine::touch::tap({100, 100});
    frame();
    EXPECT_EQ(story_->currentRow(), 3);
    EXPECT_EQ(story_->clickMode(), StoryManager::ClickMode::Pass);
}

// arg1 is the corner of the rectangle and arg2 its size, so it runs from 200 to 800 across and
// from 100 to 400 up. The point 650, 320 used below lies past 600, 300 and would be outside if
// arg2 were read as the opposite corner.
TEST_F(StoryManagerTest, ARectangleLetsItsTouchesThroughAndEndsTheRowEitherWay) {
    start(R"({"1": {"storyTypeId": 17, "arg1": [200, 100], "arg2": [600, 300], "arg3": 1},
              "2": {"storyTypeId": 17, "arg1": [200, 100], "arg2": [600, 300]},
              "3": {"storyTypeId": 5, "arg1": 100}})");
    EXPECT_EQ(story_->clickMode(), StoryManager::ClickMode::Rect);
    // The hand has no name to look it up by; it is found as the child that is still hidden right
    // after the start. It appears within the next 20 frames, or 0.4 s.
    engine::Node* hand = nullptr;
    for (const Ref<engine::Node>& child : story_->touchNode()->getChildren())
        if (!child->isVisible()) hand = child.get();
    ASSERT_NE(hand, nullptr);
    frames(20);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(story_->currentRow(), 1);
    // Inside: the touch goes on below, and its release ends the row.
    auto& dispatcher = engine::Director::instance().getTouchDispatcher();
    dispatcher.touchBegan(0, {650, 320});
    EXPECT_GE(dispatcher.claimsOf(0).size(), 1u);
    dispatcher.touchEnded(0, {650, 320});
    // The release only marks the row as done; the change of row comes with the next frame.
    frame();
    EXPECT_EQ(story_->currentRow(), 2);
    // Row 2 has the same rectangle but no arg3, so nothing may be left under the touch node from
    // row 1.
    EXPECT_TRUE(story_->touchNode()->getChildren().empty());
    // Outside: the tip, the touch taken, and its release ends the row too.
    engine::touch::tap({100, 100});
    EXPECT_EQ(tips(), 1);
    frame();
    EXPECT_EQ(story_->currentRow(), 3);
}

TEST_F(StoryManagerTest, AMusicFadeHalvesInASecondAndEndsAtTwo) {
    // Set before start(), because row 1 begins the fade there from the volume it finds.
    engine::AudioEngine::instance().setMusicVolume(0.8);
    start(R"({"1": {"storyTypeId": 22, "arg1": 0}, "2": {"storyTypeId": 5, "arg1": 100}})");
    // The first frame starts row 2; the fade counts from the next one.
    frames(51);
    // One frame to start row 2 and 50 frames of fade make 1 s of 2, which brings 0.8 down to 0.4.
    EXPECT_NEAR(engine::AudioEngine::instance().getMusicVolume(), 0.4, 1e-6);
    frames(50);
    EXPECT_NEAR(engine::AudioEngine::instance().getMusicVolume(), 0, 1e-9);
    // A fade still running would overwrite this value in the next frames, so the unchanged 0.6
    // shows that it has ended.
    engine::AudioEngine::instance().setMusicVolume(0.6);
    frames(5);
    EXPECT_NEAR(engine::AudioEngine::instance().getMusicVolume(), 0.6, 1e-9);
}

// The skip must do three things at once: hide the button, end the open dialogue and leave the
// waiting rows behind. It may not run past row 4, whose role panel has to be answered first.
TEST_F(StoryManagerTest, SkippingEndsTheTalkAndGoesOnOnlyAfterRoleCreation) {
    start(R"({"1": {"storyTypeId": 1, "arg1": 1, "arg5": 4},
              "2": {"storyTypeId": 19, "arg1": 10},
              "3": {"storyTypeId": 5, "arg1": 100},
              "4": {"storyTypeId": 30},
              "5": {"storyTypeId": 16, "arg1": 1, "arg2": 0}})");
    frames(2);
    EXPECT_EQ(story_->currentRow(), 2);
    auto* dialogue = dynamic_cast<JuqingView*>(ui_->juqingSington());
    ASSERT_NE(dialogue, nullptr);
    EXPECT_TRUE(dialogue->isTalking());
    // The dialogue's shade covers the screen: the button's own tap reaches the runner so.
    story_->onSkip();
    EXPECT_FALSE(battle_.button->isVisible());
    EXPECT_FALSE(dialogue->isTalking());
    EXPECT_TRUE(story_->roleNameBlocked());
    // Ten frames are 0.2 s, so row 3's wait of 100 s cannot have run out: the skip went past it.
    frames(10);
    EXPECT_EQ(story_->currentRow(), 4);
    EXPECT_THAT(battle_.calls, Contains("rolePanel"));
    // More frames alone do not release row 4, and the empty list for code 20 confirms that row 5
    // has not run.
    frames(10);
    EXPECT_EQ(story_->currentRow(), 4);
    EXPECT_TRUE(battle_.opsOf(20).empty());
    // Calling an empty std::function would throw, so the test stops here if the panel was never
    // asked for.
    ASSERT_TRUE(battle_.roleCreated);
    battle_.roleCreated();
    frame();
    EXPECT_EQ(story_->currentRow(), 5);
    EXPECT_THAT(battle_.opsOf(20), ElementsAre("20 [1,false]"));
    // The block set by the skip lasts through role creation and is lifted by the time row 5 has
    // run.
    EXPECT_FALSE(story_->roleNameBlocked());
}

TEST_F(StoryManagerTest, ATalkRowEndsWithTheDialogue) {
    start(R"({"1": {"storyTypeId": 19, "arg1": 10}, "2": {"storyTypeId": 19},
              "3": {"storyTypeId": 5, "arg1": 100}})");
    // After 2 s the dialogue is still open and holds row 1. By 7 s it has closed, and row 2, which
    // names no talk, has not held the story up either.
    frames(100);
    EXPECT_EQ(story_->currentRow(), 1);
    frames(250);
    EXPECT_EQ(story_->currentRow(), 3);
}

TEST_F(StoryManagerTest, BlackScreensAndWordsRunTheirTimeline) {
    start(R"({"1": {"storyTypeId": 24, "arg1": "t", "arg2": 0.5, "arg3": 0.5, "arg4": 0.5,
                    "arg5": 50},
              "2": {"storyTypeId": 23, "arg1": 0},
              "3": {"storyTypeId": 23},
              "4": {"storyTypeId": 5, "arg1": 100}})");
    // Words without an earlier black row make the layer first.
    engine::LayerColor* layer = story_->blackLayer();
    ASSERT_NE(layer, nullptr);
    // Made already in start(), although no row of type 23 has run before the words.
    EXPECT_EQ(layer->getLocalZOrder(), StoryManager::kBlackLayerZ);
    auto* words = dynamic_cast<engine::Label*>(layer->getChildByName("lab_black_words"));
    ASSERT_NE(words, nullptr);
    // The words start fully transparent, since the fade in has not had a frame yet.
    EXPECT_EQ(words->getOpacity(), 0);
    // 70 frames are 1.4 s, just short of the 1.5 s that the three phases take together.
    frames(70);
    EXPECT_EQ(story_->currentRow(), 1);
    // The limit of 100 frames keeps the test from hanging if the row never ends.
    for (int i = 0; i < 100 && story_->currentRow() < 2; ++i)
        frame();
    // Fade in, hold and fade out of half a second each.
    EXPECT_NEAR(battle_.clock, 1.52, 0.03);
    // The words are removed with their row, but the layer is only hidden, so the same pointer can
    // be checked again for row 3.
    EXPECT_EQ(layer->getChildByName("lab_black_words"), nullptr);
    EXPECT_FALSE(layer->isVisible());
    frame();
    EXPECT_EQ(story_->currentRow(), 3);
    // Row 2's arg1 of 0 leaves the layer hidden; row 3, without arg1, shows it.
    EXPECT_TRUE(layer->isVisible());
}

// Rows without a usable type hold the story, while rows of a known type with bad arguments are
// given up and the story goes on. The waits field says which of the two a case expects.
TEST_F(StoryManagerTest, BadRowsWaitOrGoOnAsTheirKindSays) {
    struct Case {
        const char* name;
        const char* row;
        bool waits;
    } cases[] = {
        {"no record", R"("oops")", true},
        {"type 25", R"({"storyTypeId": 25})", true},
        {"type 99", R"({"storyTypeId": 99})", true},
        {"type as text", R"({"storyTypeId": "3"})", true},
        {"skeleton path out of the package", R"({"storyTypeId": 26, "arg1": "../x.skel",
                                                "arg4": 1})",
         false},
        {"skeleton name no text", R"({"storyTypeId": 26, "arg1": 5})", false},
        {"role without a card id", R"({"storyTypeId": 8, "arg2": 3, "arg3": 12})", false},
        {"move of an unknown name", R"({"storyTypeId": 10, "arg1": 77, "arg2": "far"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        story_.reset();
        // The fake is shared by the cases, so operations left from the one before would be counted
        // for this one.
        battle_.ops.clear();
        const std::string rows = std::string(R"({"1": )") + c.row + "}";
        start(rows.c_str());
        frames(3);
        // Each table has a single row, so going on from it means that the story is over.
        EXPECT_EQ(story_->isOver(), !c.waits);
        // Codes 7 and 10 are the ones to watch: a role without a card id and a move of an unknown
        // name must not reach the model in part.
        EXPECT_TRUE(battle_.opsOf(7).empty());
        EXPECT_TRUE(battle_.opsOf(10).empty());
    }
}

TEST_F(StoryManagerTest, WaysOutReachTheScreen) {
    start(R"({"1": {"storyTypeId": 31, "arg1": 1}, "2": {"storyTypeId": 31},
              "3": {"storyTypeId": 20, "arg1": "caodi"}, "4": {"storyTypeId": 32}})");
    // Row 1 runs in start(), three frames run the other rows and the fourth ends the story. The
    // fifth would show a call made twice, as the list below must match exactly and in order.
    frames(5);
    EXPECT_THAT(battle_.calls, ElementsAre("pause", "resume", "resetMap caodi", "toCity"));
    EXPECT_TRUE(story_->isOver());
}

}  // namespace
