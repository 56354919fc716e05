// The main road of a battle's end on the real view stack against the loopback test server: from
// the city a recorded battle plays on "battle.view" behind the preloading screen to its end, the
// normal result panel shows the reply's rewards, and its back button takes the player to the city
// behind the preloading screen, after which "onDungeonEnd" is posted once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "battle/battle_data_check.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "engine/touch_injection.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "frame_pump.h"
#include "stub_views.h"
#include "uieasy/preload_easy.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_ui/ui/widget.h"
#include "views/battle/end_panels/dfyw_end_before.h"
#include "views/battle/end_panels/end_flow.h"
#include "views/battle/end_panels/normal_end.h"
#include "views/battle/end_panels/pvp_end.h"
#include "views/battle/view.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"

namespace {

// Follows the way out of a battle, with injected touches as input and pumped frames as time.
// BattleEndRoad enters a record through uieasy::enterBattle; a test then either fights it to its
// end or cuts it short by sending the end notification with end(), and follows the panels until
// backInCity(). DungeonMessages listens alongside and keeps each message as a line of text, so
// that content, order and number can be compared at once. NormalEndPanelTest builds on the same
// fixture but stacks the result panel directly with hand-made data, to measure its steps. The
// server is started before the city opens, and the listeners exist before the event they wait for.
constexpr int kWatchdog = 60 * 600;

// The messages a screen that started a battle and the guide listen to, as "name arg arg ...".
struct DungeonMessages {
    std::vector<std::string> lines;
    // Each name is registered with this object as its target, so the object has to stay at its
    // address while it listens. Tests that also care about the guide name "MsgGuideEvent"
    // themselves; the default leaves it out, so their lines hold the dungeon messages alone.
    explicit DungeonMessages(std::initializer_list<std::string_view> names = {"onDungeonEnd",
                                                                              "onDungeonAbort"}) {
        for (std::string_view name : names)
            message::regMessage(name, this, [](DungeonMessages& self, std::string_view n, Args a) {
                std::string line(n);
                // Arguments are joined by describe(), so a nil one stays visible: stage 10104,
                // won, without a gate id reads "onDungeonEnd 10104 true nil".
                for (const Value& v : a)
                    line += " " + v.describe();
                self.lines.push_back(line);
            });
    }
    // Takes off all registrations made for this target; a message posted later, for example while
    // the fixture closes its views, would otherwise reach a destroyed object.
    ~DungeonMessages() { message::unRegTargetMessages(this); }
};

// Stands on the city fixture because the battle is entered from the city and has to lead back to
// it. The result request goes to the test server here, so a test that fights to the end gives
// startServer() the reply it needs.
class BattleEndRoad : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        battle::setSpineEventRoot(std::string(GAME_RES_DIR) + "/..");
    }
    // The views are closed first, while the derived lookups and spine events they may use still
    // exist. Both are then reset because they outlive a test, and the base fixture goes last.
    void TearDown() override {
        ui_->closeAllStackUI();
        easy::resetDerivedLookups();
        battle::resetSpineEvents();
        CityFixture::TearDown();
    }
    // A record that can't be read adds a failure and gives nil.
    static Value record(const std::string& name) {
        auto read = battle::readBattleRecord(std::string(GAME_FIXTURES_DIR) + "/battle/" + name);
        EXPECT_TRUE(read.ok()) << read.error().message;
        return read.ok() ? *read : Value();
    }
    // Null until the battle view has become the root, which is what the waits below test for.
    battleview::BattleView* battleRoot() const {
        return dynamic_cast<battleview::BattleView*>(ui_->getUIRoot());
    }
    bool preloadingShown() const {
        return ui_->messageLayer().getChildByName("common.preloading") != nullptr;
    }
    // Null while the stack is empty or another view is on top, so it serves as a wait condition
    // and also shows that the panel has not come or has gone.
    NormalEndPanel* panel() const { return dynamic_cast<NormalEndPanel*>(ui_->getStackTopView()); }
    // Starts the record from the city: the battle view is the root.
    battleview::BattleView& enter(const Value& data) {
        uieasy::BattleEntry entry;
        entry.battleData = data;
        entry.budget = 250;
        entry.minSeconds = 0.1;
        EXPECT_TRUE(uieasy::enterBattle(std::move(entry)));
        // The watchdog is 36000 frames, ten minutes at 60 frames a second. The ten frames that
        // follow let the new root run before a test touches it.
        EXPECT_TRUE(test::pumpUntil([&] { return battleRoot() != nullptr; }, kWatchdog));
        test::pumpFrames(10);
        return *battleRoot();
    }
    // The engine's end notification, as the mode sends it.
    static void end(battleview::BattleView& view, const char* result, int64_t star,
                    Value reply = Value()) {
        // The first argument is the end information, the second the server's reply. The reply is
        // nil unless a test passes one, and the battle itself need not be over.
        const Value args[] = {makeMap({{"result", result}, {"star", star}}), reply};
        view.onProxyNotify("", "showEndView", args);
    }
    bool backInCity() {
        // Both conditions are needed: the city becomes the root behind the preloading screen, so
        // the root's name alone would be true while that screen still covers it.
        return test::pumpUntil(
            [&] { return !preloadingShown() && ui_->getUIRootName() == "city.view"; }, kWatchdog);
    }
    static void tapNode(engine::Node* node) {
        // The ASSERT returns from this helper alone; the calling test goes on after the recorded
        // failure.
        ASSERT_NE(node, nullptr);
        engine::touch::tap(engine::touch::centreOf(*node));
    }
    // Starts the record from the city and runs it to its end on screen.
    void fight(const Value& data) {
        uieasy::BattleEntry entry;
        entry.battleData = data;
        entry.budget = 250;
        entry.minSeconds = 0.1;
        ASSERT_TRUE(uieasy::enterBattle(std::move(entry)));
        // Checked before any frame is pumped: the preloading screen has to be up as soon as
        // enterBattle() returns.
        EXPECT_TRUE(preloadingShown());
        ASSERT_TRUE(test::pumpUntil([&] { return battleRoot() != nullptr; }, kWatchdog));
        ASSERT_TRUE(test::pumpUntil(
            [&] {
                // The view can be the root before it has a scene, hence the null check.
                const battle::Scene* s = battleRoot()->getSceneModel();
                return s && s->isAllEnd;
            },
            kWatchdog, 1.0 / 60));
    }
};

TEST_F(BattleEndRoad, AStoryBattleEndsInTheResultPanelAndItsBackButtonLeadsToTheCity) {
    // Two of the four rewards have labels of their own: 10001 shows as 800 in lab_coin and 10004
    // as 120 in lab_exp. The other two, 101 and 10006, are the two items expected in the list.
    const Value reward = makeMap({{"10001", 800}, {"10004", 120}, {"101", 2}, {"10006", 5}});
    startServer(makeMap(
        {{"instance/end",
          makeMap({{"code", 0}, {"message", ""}, {"data", makeMap({{"reward", reward}})}})}}));
    openCity();
    DungeonMessages messages;
    fight(record("story_3_waves.json"));
    const battle::Scene& scene = *battleRoot()->getSceneModel();
    EXPECT_EQ(scene.gate->result, "win");
    EXPECT_EQ(*scene.gate->gateStar, 2);

    ASSERT_TRUE(test::pumpUntil([&] { return panel() != nullptr; }, kWatchdog));
    NormalEndPanel& shown = *panel();
    EXPECT_TRUE(shown.isWin());
    // Waits for the number of logged steps and not for a fixed time; a victory with stars logs 11.
    // The panel's contents are read only after that.
    ASSERT_TRUE(test::pumpUntil([&] { return shown.stepLog().size() == 11; }, 600));
    test::pumpFrames(30);
    auto* items =
        dynamic_cast<engine::ListView*>(shown.getResourceNode("panel_show.node_win.li_items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getItems().size(), 2u);
    auto text = [&](std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(shown.getResourceNode(path));
        return t ? t->getString() : "?";
    };
    EXPECT_EQ(text("panel_show.node_win.lab_coin"), "800");
    EXPECT_EQ(text("panel_show.node_win.lab_exp"), "120");
    engine::Node* stars = shown.getResourceNode("node_3.node_parent.node_star");
    // The battle ended with 2 stars, so the second star rests at scale 1.4 and the third stays at
    // 0.
    EXPECT_DOUBLE_EQ(stars->getChildByName("star2")->getScale(), 1.4);
    EXPECT_DOUBLE_EQ(stars->getChildByName("star3")->getScale(), 0);
    // Nothing may be posted while the panel is still open; the message belongs to the return to
    // the city.
    EXPECT_TRUE(messages.lines.empty());

    engine::Node* back = shown.getResourceNode("panel_show.node_back.btn_back");
    ASSERT_NE(back, nullptr);
    // The position is taken before the tap, because the button goes with its panel and the same
    // spot is tapped once more below.
    const engine::Vec2 at = engine::touch::centreOf(*back);
    engine::touch::tap(at);
    test::pumpFrames(1);
    EXPECT_TRUE(preloadingShown());
    EXPECT_EQ(panel(), nullptr);
    // A second tap where the button was finds the preloading screen's cover.
    engine::touch::tap(at);
    ASSERT_TRUE(test::pumpUntil(
        [&] { return !preloadingShown() && ui_->getUIRootName() == "city.view"; }, kWatchdog));
    // A single line also shows that the second tap did not start a second way out.
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"onDungeonEnd 10104 true nil"}));
}

// Keeps order and duplicates, so it can still show that a message came once or twice. It is needed
// where guide events and dungeon messages land in the same list.
std::vector<std::string> only(const std::vector<std::string>& lines, std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.starts_with(prefix)) out.push_back(l);
    return out;
}

TEST_F(BattleEndRoad, AStoryBattlePostsItsGuideEventsAroundThePanelAndOnDungeonEndOnce) {
    startServer();
    openCity();
    DungeonMessages messages({"onDungeonEnd", "onDungeonAbort", "MsgGuideEvent"});
    battleview::BattleView& view = enter(record("story_3_waves.json"));
    end(view, "win", 2);
    ASSERT_TRUE(test::pumpUntil([&] { return panel() != nullptr; }, 600));
    EXPECT_TRUE(view.isBattleEnd());
    // "battleOver" comes before "8 true", and both have been posted by the time the panel is on
    // the stack.
    EXPECT_EQ(messages.lines,
              (std::vector<std::string>{"MsgGuideEvent nil battleOver", "MsgGuideEvent 8 true"}));
    // A second end, and the back button of the battle after the end, change nothing.
    end(view, "fail", 0);
    view.onBackClick();
    EXPECT_EQ(view.retreatDialog(), nullptr);
    test::pumpFrames(200);
    // Called directly instead of tapping the button. The 200 frames before it let the panel's
    // opening run.
    panel()->backToCity();
    ASSERT_TRUE(backInCity());
    // "battleOver" comes twice, at the end of the battle and again on the way back, while "8 true"
    // below must come once.
    EXPECT_EQ(
        only(messages.lines, "MsgGuideEvent nil"),
        (std::vector<std::string>{"MsgGuideEvent nil battleOver", "MsgGuideEvent nil battleOver"}));
    EXPECT_EQ(only(messages.lines, "MsgGuideEvent 8"),
              (std::vector<std::string>{"MsgGuideEvent 8 true"}));
    // Still true: the "fail" sent after the first end has not replaced the win.
    EXPECT_EQ(only(messages.lines, "onDungeon"),
              (std::vector<std::string>{"onDungeonEnd 10104 true nil"}));
}

TEST_F(BattleEndRoad, AWorldBossBattleGoesStraightBackAndPostsOnDungeonEnd) {
    startServer();
    openCity();
    DungeonMessages messages({"onDungeonEnd", "onDungeonAbort", "MsgGuideEvent"});
    Value data = record("world_boss.json");
    // The gate id travels from the battle data into the message's third argument, which is nil in
    // the story battles.
    data.set("gateID", 7);
    battleview::BattleView& view = enter(data);
    end(view, "win", 0);
    // Twenty frames give a result panel time to appear, so its absence means something.
    test::pumpFrames(20);
    EXPECT_EQ(panel(), nullptr);
    ASSERT_TRUE(backInCity());
    EXPECT_EQ(only(messages.lines, "onDungeon"),
              (std::vector<std::string>{"onDungeonEnd 90000 true 7"}));
    // The event that accompanies the panel in the story battle must not come here, where no panel
    // opens.
    EXPECT_TRUE(only(messages.lines, "MsgGuideEvent 8").empty());
}

TEST_F(BattleEndRoad, AWonTestBattleEndsWithTheTapToReturnLabelAndPostsOnDungeonAbort) {
    startServer();
    openCity();
    DungeonMessages messages;
    Value data = record("story_3_waves.json");
    // With this flag even a win with three stars opens no result panel, and leaving counts as an
    // abort, so the message carries nil in place of a result.
    data.set("isTest", true);
    battleview::BattleView& view = enter(data);
    end(view, "win", 3);
    ASSERT_TRUE(test::pumpUntil([&] { return view.tapToReturnLabel() != nullptr; }, 60));
    EXPECT_EQ(panel(), nullptr);
    auto* label = dynamic_cast<engine::Text*>(view.tapToReturnLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "点击返回");
    // The label alone posts nothing; the message follows the tap.
    EXPECT_EQ(messages.lines, std::vector<std::string>{});
    tapNode(label);
    ASSERT_TRUE(backInCity());
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"onDungeonAbort 10104 nil nil"}));
}

// A peak-arena battle that decides the series stacks the series panel first, with the end
// information, the series before the battle, the reply and the step on, which leads to the result
// panel; one that leaves the series open, and a replay, go to the result panel at once.
TEST_F(BattleEndRoad, APeakArenaBattleThatDecidesTheSeriesStacksTheSeriesPanelFirst) {
    startServer();
    openCity();
    struct Case {
        Value score;
        const char* result;
        bool replay;
        bool seriesPanel;
    };
    // Two won rounds decide a series. 1:0 and a win make 2:0, 1:1 and a loss make 1:2, and 1:1 and
    // a win make 2:1. 0:0 and a win make 1:0, and 1:0 and a loss make 1:1, so both stay open. The
    // last case repeats the first as a replay, which skips the series panel although the score
    // would decide.
    const Case cases[] = {
        {makeList({1, 0}), "win", false, true},   {makeList({1, 1}), "fail", false, true},
        {makeList({1, 1}), "win", false, true},   {makeList({0, 0}), "win", false, false},
        {makeList({1, 0}), "fail", false, false}, {makeList({1, 0}), "win", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score.describe() + " " + c.result + (c.replay ? " replay" : ""));
        // The stub takes the series panel's name and records how it was opened. It is made anew
        // for each case, so opened() starts empty.
        test::StubViews stubs({std::string(battleview::kSeriesEndPanel)});
        Value data = record("arena_3v3.json");
        data.set("sceneID", 10090);
        data.set("preData", makeMap({{"matchScore", c.score}}));
        if (c.replay) data.set("isBattleReplay", true);
        battleview::BattleView& view = enter(data);
        end(view, c.result, 0);
        ASSERT_TRUE(test::pumpUntil([&] { return ui_->getStackTopView() != nullptr; }, 60));
        if (c.seriesPanel) {
            ASSERT_EQ(stubs.opened().size(), 1u);
            EXPECT_EQ(panel(), nullptr);
            const std::vector<Value>& args = stubs.opened()[0].args;
            ASSERT_EQ(args.size(), 4u);
            EXPECT_EQ(args[0].get("result"), Value(c.result));
            // The score handed over is the one before this battle; the panel has to add the result
            // itself.
            EXPECT_TRUE(deepEquals(args[1].get("matchScore"), c.score));
            ASSERT_TRUE(args[3].isFunction());
            // The stub never closes by itself, so the test takes the step on by calling the
            // function it was given. Without this call the arena result panel would not follow.
            args[3].call({});
            test::pumpFrames(2);
        } else {
            EXPECT_TRUE(stubs.opened().empty());
        }
        auto* shown = dynamic_cast<PVPEndPanel*>(ui_->getStackTopView());
        ASSERT_NE(shown, nullptr) << "the arena result panel follows";
        shown->close();
        ASSERT_TRUE(backInCity());
        // The next case waits for any view on the stack, so nothing of this case may remain there.
        ui_->closeAllStackUI();
    }
}

// The arena results' script (tests/fixtures/testserver/arena/results.json): its actions.
Value arenaActions() {
    auto text = readWholeFile(std::string(GAME_FIXTURES_DIR) + "/testserver/arena/results.json");
    // A missing file is turned into an error Result, so both failures meet in the one check below.
    // An empty table is returned then, and the server can still start.
    auto script = text ? jsonDecode(*text) : Result<Value>(Error{"unread"});
    EXPECT_TRUE(script.ok());
    return script.ok() ? script->getPath({"ws", "actions"}) : Value(makeTable());
}

// A ranked-arena record fought to its end against the arena script: the result request's reply
// fills the statistics panel's bottom part, its back button shows after 1.25 s and leads to the
// city, where "onDungeonEnd" is posted once.
TEST_F(BattleEndRoad, AnArenaRecordEndsOnTheStatisticsPanelAndItsBackButtonLeadsToTheCity) {
    startServer(arenaActions());
    openCity();
    DungeonMessages messages;
    fight(record("arena_3v3.json"));
    PVPEndPanel* shown = nullptr;
    ASSERT_TRUE(test::pumpUntil(
        [&] { return (shown = dynamic_cast<PVPEndPanel*>(ui_->getStackTopView())) != nullptr; },
        kWatchdog));
    EXPECT_TRUE(shown->row().closeByBack);
    engine::Node* back = shown->getResourceNode("btn_back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isVisible());
    // 90 frames are 1.5 s, past the 1.25 s after which the button shows.
    test::pumpFrames(90, 1.0 / 60);
    ASSERT_TRUE(back->isVisible());
    auto* rank = dynamic_cast<engine::Text*>(
        shown->getResourceNode("panel_down1.node_jiesuan_text.lab_cur_rank"));
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->getString(), "25") << "the reply's newRank";
    // The battle's outcome is not fixed by this test: the reward row must agree with the panel's
    // own isWin(), and the message expected at the end is built from the same value.
    EXPECT_EQ(shown->getResourceNode("panel_down1.node_reward")->isVisible(), shown->isWin());
    auto* own = dynamic_cast<engine::ListView*>(shown->getResourceNode("panel_middle.li_left"));
    auto* enemy = dynamic_cast<engine::ListView*>(shown->getResourceNode("panel_middle.li_right"));
    EXPECT_EQ(own->getItems().size(), 3u);
    EXPECT_EQ(enemy->getItems().size(), 3u);
    EXPECT_FALSE(shown->statistics().own.empty()) << "the engine's damage records";
    const std::string won = shown->isWin() ? "true" : "false";
    tapNode(back);
    ASSERT_TRUE(backInCity());
    test::pumpFrames(5);
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"onDungeonEnd 10086 " + won + " nil"}));
}

// A won peak-arena round at 1-1 shows the series panel, and its close the arena result panel.
TEST_F(BattleEndRoad, AWonPeakArenaRoundAtOneAllShowsTheSeriesThenTheResultPanel) {
    startServer(arenaActions());
    openCity();
    Value data = record("arena_3v3.json");
    data.set("sceneID", 10090);
    // The expected numbers follow from these: star 5 and a win give 6, and 1:1 and a win give
    // "Series 2 : 1".
    data.set("preData",
             makeMap({{"matchScore", makeList({1, 1})}, {"star", 5}, {"continueWinTimes", 1}}));
    battleview::BattleView& view = enter(data);
    // The battle is cut short, so the reply with the new rank and score is passed along by hand.
    end(view, "win", 0, makeMap({{"code", 0}, {"data", makeMap({{"rank", 4}, {"score", 1488}})}}));
    DFYWBeforeEndPanel* series = nullptr;
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            return (series = dynamic_cast<DFYWBeforeEndPanel*>(ui_->getStackTopView())) != nullptr;
        },
        600));
    EXPECT_EQ(series->values().starAfter, 6);
    // 280 frames are about 4.7 s, by which time the series panel has to accept a tap on its
    // background.
    test::pumpFrames(280, 1.0 / 60);
    ASSERT_TRUE(series->closable());
    tapNode(series->getResourceNode("bg_color"));
    PVPEndPanel* shown = nullptr;
    ASSERT_TRUE(test::pumpUntil(
        [&] { return (shown = dynamic_cast<PVPEndPanel*>(ui_->getStackTopView())) != nullptr; },
        60));
    auto* line = dynamic_cast<engine::Text*>(shown->getResourceNode("panel_down4.lab_result"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), "Series 2 : 1");
    shown->close();
    ASSERT_TRUE(backInCity());
}

TEST_F(BattleEndRoad, TheRetreatDialogPausesResumesAndLeavesWithOnDungeonAbort) {
    startServer();
    openCity();
    DungeonMessages messages({"onDungeonEnd", "onDungeonAbort", "MsgGuideEvent"});
    battleview::BattleView& view = enter(record("story_3_waves.json"));
    engine::Node* back = view.uiWidget()->getChildByName("btn_back");
    tapNode(back);
    test::pumpFrames(2);
    ViewBase* dialog = view.retreatDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(view.isModelPaused());
    // Once its opening animation has run.
    test::pumpFrames(30);
    tapNode(dialog->getResourceNode("panel_box.btn_goon"));
    test::pumpFrames(2);
    // Going on hides the dialog but keeps it; the second tap on the back button below must bring
    // up the same object.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(view.isModelPaused());
    // Lets the resumed battle run for half a second before the back button is tapped again.
    test::pumpFrames(30);
    tapNode(back);
    test::pumpFrames(30);
    EXPECT_EQ(view.retreatDialog(), dialog) << "the same dialog serves every tap";
    EXPECT_TRUE(dialog->isVisible());
    tapNode(dialog->getResourceNode("panel_box.btn_retreat"));
    test::pumpFrames(1);
    EXPECT_TRUE(view.isModelPaused()) << "the battle stays paused while it leaves";
    ASSERT_TRUE(backInCity());
    EXPECT_EQ(only(messages.lines, "MsgGuideEvent nil battleAbort").size(), 1u);
    // Leaving by retreat posts the abort and no "onDungeonEnd", which the shared prefix would let
    // through as well.
    EXPECT_EQ(only(messages.lines, "onDungeon"),
              (std::vector<std::string>{"onDungeonAbort 10104 nil nil"}));
}

TEST_F(BattleEndRoad, TheOpeningBattlesBackButtonShowsItsTipAndDoesNotPause) {
    startServer();
    openCity();
    Value data = record("story_3_waves.json");
    data.set("sceneID", 1);
    battleview::BattleView& view = enter(data);
    // Makes sure that stage 1 really has the dungeon type this test is about before the button is
    // tapped.
    ASSERT_EQ(view.dungeonType(), 999);
    tapNode(view.uiWidget()->getChildByName("btn_back"));
    test::pumpFrames(2);
    EXPECT_EQ(view.retreatDialog(), nullptr);
    EXPECT_FALSE(view.isModelPaused());
    // The whole list is compared, so a tip shown twice would fail too.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"This battle cannot be left. Fight on!"}));
}

TEST_F(BattleEndRoad, TheEndErrorBoxShowsTheCodesTextAndLeavesWithOnDungeonAbort) {
    startServer();
    openCity();
    DungeonMessages messages;
    battleview::BattleView& view = enter(record("story_3_waves.json"));
    const Value code[] = {Value(77)};
    // Sent twice on purpose: a repeated error must not stack a second box, which the count of 1
    // below checks.
    view.onProxyNotify("", "showEndViewError", code);
    view.onProxyNotify("", "showEndViewError", code);
    test::pumpFrames(30);
    std::vector<MessageBox*> boxes;
    // The boxes are picked out by type, because other views can share the message layer.
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
        if (auto* box = dynamic_cast<MessageBox*>(child.get())) boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->contentText(), "The server could not do that (error 77).");
    EXPECT_FALSE(view.isBattleEnd()) << "the battle stays on screen behind the box";
    tapNode(boxes[0]->btnConfirm());
    ASSERT_TRUE(backInCity());
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"onDungeonAbort 10104 nil nil"}));
}

}  // namespace

namespace {

// Builds a hero's row, in which the position gives each value its meaning: the id comes first and
// the level fifth. Only these two differ from call to call.
Value hero(int64_t id, int64_t level) {
    return makeList({id, 3, 0, 3, level, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// Tests the result panel without a battle behind it: open() stacks it with hand-made data, so the
// steps can be measured from the moment it appears.
class NormalEndPanelTest : public BattleEndRoad {
protected:
    void SetUp() override {
        BattleEndRoad::SetUp();
        // Merged before the server starts and the city opens, so hero 1 is owned at level 12 from
        // the beginning.
        merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"1", hero(1, 12)}})}})}}));
        startServer();
        openCity();
    }
    // Hero 1 owned (level 10 before the battle, 12 now), hero 4 a lent garrison hero.
    NormalEndPanel& open(const char* result, int64_t star) {
        const Value wave =
            makeMap({{"1", makeMap({{"cardId", 1}, {"level", 12}})},
                     {"2", makeMap({{"cardId", 4}, {"level", 7}, {"isZhuJunCard", true}})}});
        const Value battleData = makeMap(
            {{"sceneID", 10104}, {"roleData", makeMap({{"cards", makeMap({{"1", wave}})}})}});
        // Only hero 1 has a level from before the battle, 10 against 12 now, which is where its
        // two level-ups come from. The lent hero 4 has no entry here.
        const Value preData = makeMap(
            {{"level", 30}, {"exp", 0}, {"cards", makeMap({{"1", makeMap({{"level", 10}})}})}});
        const Value reply =
            makeMap({{"data", makeMap({{"reward", makeMap({{"10001", 50}, {"10004", 7}})}})}});
        // The order is end information, battle data, data from before the battle, reply. The reply
        // is passed as built, so its reward ids stay text keys.
        ui_->stackUI(NormalEndPanel::kViewName, {makeMap({{"result", result}, {"star", star}}),
                                                 decode(battleData), decode(preData), reply});
        auto* shown = dynamic_cast<NormalEndPanel*>(ui_->getStackTopView());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // Keys that read as numbers become numbers, as the server link reads a record.
    static Value decode(const Value& v) {
        // A round trip through JSON: the key "1", text in the literals above, comes back as the
        // number 1. A value that can't be decoded becomes nil.
        auto decoded = jsonDecode(jsonEncode(v), JsonNumbers::FromText);
        return decoded ? *decoded : Value();
    }
    // Compares the start times in the order logged and names the step that is off. The tolerance
    // of 1.5 frames is 0.025 s, since a step can only start on a frame.
    static void expectStarts(const NormalEndPanel& p, const std::vector<double>& want) {
        ASSERT_EQ(p.stepLog().size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(p.stepLog()[i].second, want[i], 1.5 / 60) << p.stepLog()[i].first;
    }
};

TEST_F(NormalEndPanelTest, TheVictoryStepsStartOnTimeAndTheHeroBarFillsThreeTimes) {
    NormalEndPanel& p = open("win", 3);
    // The bar has to be caught while it is filling. The ninth step starts at 1.94 s, and waiting
    // for all 11 would take until 2.84 s, after the fill of 0.6 s is over.
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 9; }, 600, 1.0 / 60));
    engine::Node* copy = p.getResourceNode("panel_heros.hero_1");
    ASSERT_NE(copy, nullptr);
    auto* bar = dynamic_cast<engine::LoadingBar*>(copy->getChildByPath("node_exp.exp_bar"));
    ASSERT_NE(bar, nullptr);
    int wraps = 0;
    double last = bar->getPercent();
    int frames = 0;
    // Advances one frame at a time and counts a wrap whenever the share falls below the previous
    // frame's. The limit of 120 frames ends the loop if the bar never stops.
    while (bar->getNumberOfRunningActions() > 0 && frames < 120) {
        test::pumpFrames(1, 1.0 / 60);
        ++frames;
        if (bar->getPercent() < last) ++wraps;
        last = bar->getPercent();
    }
    // From level 10 to 12 the bar fills, starts again, fills, starts again and stops at the final
    // share: three fills with two drops between them.
    EXPECT_EQ(wraps, 2) << "full twice, then to the final share";
    EXPECT_NEAR(frames / 60.0, 0.6, 2.0 / 60);
    EXPECT_TRUE(copy->getChildByPath("node_exp.img_level_up")->isVisible());
    // The lent hero gains nothing: "+0", the level 7 it was given and no level-up mark.
    engine::Node* lent = p.getResourceNode("panel_heros.hero_4");
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Text*>(lent->getChildByPath("node_exp.lab_exp"))->getString(),
              "+0");
    EXPECT_EQ(
        dynamic_cast<engine::Text*>(lent->getChildByPath("node_exp.lab_level_num"))->getString(),
        "7");
    EXPECT_FALSE(lent->getChildByPath("node_exp.img_level_up")->isVisible());
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 11; }, 600, 1.0 / 60));
    expectStarts(p, {0, 0.17, 0.24, 0.34, 0.67, 0.77, 1.04, 1.74, 1.94, 2.44, 2.84});
}

TEST_F(NormalEndPanelTest, ADefeatOffersTheSuggestionsWithBadgesOnTheRedDotOnes) {
    NormalEndPanel& p = open("fail", 0);
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
    // A defeat has ten steps, and the sixth and seventh start together at 0.77 s. The first six
    // times are those of the victory.
    expectStarts(p, {0, 0.17, 0.24, 0.34, 0.67, 0.77, 0.77, 0.97, 1.47, 1.87});
    engine::Node* icons = p.getResourceNode("panel_show.node_fail.node_icons");
    ASSERT_NE(icons, nullptr);
    std::vector<std::string> shown;
    for (const Ref<engine::Node>& cell : icons->getChildren())
        shown.push_back(cell->getName() + (cell->getChildByName("img_badge") ? " badge" : ""));
    // The fixture's player has a task to claim: the task suggestion holds and comes first.
    EXPECT_EQ(shown, (std::vector<std::string>{"suggestion_3 badge", "suggestion_5", "suggestion_6",
                                               "suggestion_1 badge"}));
    EXPECT_FALSE(p.getResourceNode("panel_show.node_win")->isVisible());
    // Hero 1 is shown after a defeat too, but without its experience part.
    EXPECT_FALSE(p.getResourceNode("panel_heros.hero_1.node_exp")->isVisible());
}

TEST_F(NormalEndPanelTest, AVictoryWithoutStarsRisesLaterAndShowsNoStarRow) {
    NormalEndPanel& p = open("win", 0);
    // One step fewer than the victory with stars, which logs 11.
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
    EXPECT_EQ(p.stepLog()[6].first, "rise");
    EXPECT_NEAR(p.stepLog()[6].second, 1.17, 1.5 / 60);
    // The last step comes 1.1 s after the rise, 1.17 + 1.1 = 2.27. The same distance lies between
    // 0.77 and 1.87 in the defeat and between 1.74 and 2.84 with three stars.
    EXPECT_NEAR(p.stepLog().back().second, 2.27, 1.5 / 60);
    EXPECT_FALSE(p.getResourceNode("node_3.node_parent.node_star")->isVisible());
}

TEST_F(NormalEndPanelTest, ASuggestionLeadsToItsScreenOverTheCityBeforeOnDungeonEnd) {
    DungeonMessages messages;
    std::vector<std::string> seenAtEnd;
    // The root and the top view are noted inside the handler, because the order is what counts:
    // the screen has to be open already at the moment the message is posted.
    message::regMessage("onDungeonEnd", this, [&](NormalEndPanelTest&, std::string_view, Args) {
        seenAtEnd.push_back(
            ui_->getUIRootName() + " " +
            (ui_->getStackTopView() ? ui_->getStackTopView()->getViewName() : std::string("none")));
    });
    NormalEndPanel& p = open("fail", 0);
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
    test::pumpFrames(30);
    tapNode(p.getResourceNode("panel_show.node_fail.node_icons.suggestion_6.img_icon"));
    ASSERT_TRUE(backInCity());
    // The handler refers to a local vector of this test, so it is taken off before the test
    // returns.
    message::unRegTargetMessages(this);
    EXPECT_EQ(seenAtEnd, (std::vector<std::string>{"city.view city.card.card"}));
    // A "fail" arrives as false in the message, which is still posted as an end and not as an
    // abort.
    EXPECT_EQ(messages.lines, (std::vector<std::string>{"onDungeonEnd 10104 false nil"}));
}

}  // namespace
