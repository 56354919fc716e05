// The battle launcher against the test server in this process, on the shipped tables and a small
// player (tests/fixtures/battle_input/launch/player.json): every mode's start request and the
// battleData built from its canned reply (tests/fixtures/testserver/launch/start.json) against
// the golden records beside the player; the tower's handshake, the guild boss simulation, the
// launch order, the replies that start no battle (bad.json) and a load that breaks off.
//
// The scripts write a reply's top-level `battleId` beside `code` and `data`, as the server sends
// it.

#include "views/common/select_heros/select_heros_battle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "app/lib.h"
#include "app/model_link.h"
#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "case_folder.h"
#include "config/tsv.h"
#include "engine/touch_injection.h"
#include "frame_pump.h"
#include "log_capture.h"
#include "loopback_server.h"
#include "stub_views.h"
#include "uieasy/host.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/battle/module/main_area.h"
#include "views/common/message_box.h"
#include "views/common/preloading.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The upper limit of each wait, in frames: a launch that never arrives ends as a failed check
// instead of a hang.
constexpr int kWatchdogFrames = 1200;

// Text that does not parse is reported as a test failure and gives nil, so the caller goes on with
// an empty value.
Value json(std::string_view text) {
    auto v = jsonDecode(text, JsonNumbers::FromText);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

Value fixtureJson(const std::string& path) {
    auto text = readWholeFile(GAME_FIXTURES_DIR "/" + path);
    EXPECT_TRUE(text) << path;
    return text ? json(*text) : Value();
}

// The salt is set from the shared test constant, over anything the script file may hold for it.
Value scriptOf(const std::string& file) {
    Value script = fixtureJson("testserver/launch/" + file);
    script.set("salt", test::kTestSalt);
    return script;
}

// The tower screen's part of the handshake: it records the tower type and runs continue.
struct TowerScreen {
    // One entry for each message heard, nil when it came without arguments, so the size is also
    // the number of handshakes.
    std::vector<Value> types;
    // Set to false to hold the launch between the handshake and the battle; the test then calls
    // the continue function itself.
    bool runContinue = true;
    TowerScreen() {
        // `this` is the target of the registration. The destructor must remove it, or a later
        // message would reach a dead object.
        message::regMessage(select_heros_battle::kOnBattleStartPrev, this,
                            [](TowerScreen& self, std::string_view, Args args) {
                                self.types.push_back(args.size() > 0 ? args[0] : Value());
                                if (self.runContinue && args.size() > 1 && args[1].isFunction())
                                    args[1].call({});
                            });
    }
    ~TowerScreen() { message::unRegTargetMessages(this); }
};

// Runs a launch from goFight to the opening of battle.view: the client talks to a loopback server
// that answers from a script, and the battle view is a stub that keeps its arguments. The steps a
// test cares about are collected in events_, errors in errors_.
class LaunchLoopback : public test::GameUIFixture {
protected:
    // A recording battle screen in place of the real one: the launch ends where it opens.
    test::StubViews battleScreen_{{"battle.view"}};

    // The tables are loaded before the model is linked and filled with the player. The city comes
    // last and is the root that each launch starts from and that refused launches must leave in
    // place.
    void SetUp() override {
        GameUIFixture::SetUp();
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        model_ = linkModel();
        syncModelFromServer(fixtureJson("battle_input/launch/player.json"), false);
        ui_->switchUI("city.view");
    }
    // The client side goes first: UI and connection are dropped before the server stops, and two
    // frames run before the model is released. Lookups derived from the tables are reset together
    // with the tables, so the next test does not see stale ones.
    void TearDown() override {
        ui_.reset();
        net_.reset();
        server_.stop();
        test::pumpFrames(2);
        model_.reset();
        easy::resetDerivedLookups();
        tsv::clear();
        GameUIFixture::TearDown();
    }

    void startServer(const char* file) { startServer(scriptOf(file)); }
    void startServer(Value script) {
        server_.start(std::move(script));
        net_->wsLogin(server_.host(), Value("10001"), Value("sign-10001"));
        // Waits for the login to finish, so a test can launch straight after startServer.
        ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    }
    // The start script with the dungeon's start reply held back a little, so that frames pass
    // between the request and its reply.
    static Value withSlowDungeonStart() {
        Value script = scriptOf("start.json");
        // Value tables are shared handles, so setting the delay on the nested entry changes the
        // script that is returned.
        script.get("ws").get("actions").get("instance/start").set("delay", 0.2);
        return script;
    }

    // The launching screen: stacked over the city; its onClose2 closes it and runs func2.
    FightLaunchContext stackCaller() {
        // caller_ is a strong reference, which lets a test ask for the screen's parent after the
        // launch has closed it. No parent means closed.
        caller_ = ui_->stackUI("test.plain");
        FightLaunchContext c;
        // Both callbacks record their name, so events_ shows whether each ran and in which order.
        // The close step gets the screen as an argument instead of capturing it, which leaves the
        // launch free to hold it weakly.
        c.onClose2 = select_heros_battle::closeForLaunch(
            *caller_,
            [this](ViewBase& screen) {
                events_.push_back("onClose2");
                screen.onClose();
            },
            Value::function([this](Args) {
                events_.push_back("func2");
                return Value();
            }));
        return c;
    }

    ViewBase* root() const { return ui_->getUIRoot(); }
    bool battleOpen() const { return root() && root()->getViewName() == "battle.view"; }
    // Looks among the direct children of the message layer and gives null when no loading screen
    // is up.
    PreLoadingView* loading() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* v = dynamic_cast<PreLoadingView*>(child.get())) return v;
        return nullptr;
    }
    // The battle record the battle view was opened with, its only argument.
    Value openedBattle() const {
        // Nil while another root, or none, is up, so check battleOpen() first where the difference
        // matters.
        if (!battleOpen()) return Value();
        EXPECT_EQ(root()->initArgs().size(), 1u);
        return root()->initArgs().empty() ? Value() : root()->initArgs()[0];
    }
    // Counts every message, the heartbeat included; use starts() to count launches.
    size_t sent() const { return server_.received.size(); }
    // The requests other than the heartbeat.
    std::vector<Value> starts() const {
        // Heartbeats arrive on their own schedule and would upset an exact count of requests.
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.getString("action") != "player/iAmOnline") out.push_back(m);
        return out;
    }
    // Frames until the start reply has run its course: a battle, a panel, or nothing more.
    void pumpUntilSettled() {
        // Running out of frames is no failure here; the callers check for the battle or the panel
        // themselves. The five extra frames give late effects, such as a second panel, time to
        // show.
        test::pumpUntil([&] { return battleOpen() || panelCount() > 0; }, kWatchdogFrames);
        test::pumpFrames(5);
    }

    // Compares encoded text, so the form of a number or the order of keys counts as a difference.
    // A missing golden file fails as well, and in both cases the record received is written out,
    // ready to compare or to adopt.
    void expectGolden(const std::string& name, const Value& battleData) {
        const std::string got = jsonEncode(battleData) + "\n";
        auto golden = readWholeFile(GAME_FIXTURES_DIR "/battle_input/launch/" + name + ".json");
        if (golden && *golden == got) return;
        // The folder is made at the first mismatch, so a passing test leaves none behind.
        if (goldenOut_.empty()) goldenOut_ = test::caseFolder("launch");
        std::ofstream(goldenOut_ / (name + ".json")) << got;
        ADD_FAILURE() << "the battle record differs from battle_input/launch/" << name
                      << ".json; it is in " << goldenOut_ / (name + ".json");
    }

    test::LoopbackServer server_;
    std::shared_ptr<GameModel> model_;
    Ref<ViewBase> caller_;
    // Steps in the order they happened, filled by stackCaller's callbacks and by the hooks that
    // single tests install.
    std::vector<std::string> events_;
    std::filesystem::path goldenOut_;
};

// One launch of each mode: its request and fields, and the record the battle view receives.
struct Mode {
    // Names the golden file and also the trace shown when the case fails.
    const char* golden;
    // Selects the row of the instance table, and with it the mode that is launched.
    int64_t instanceId;
    const char* choiceTeam;
    const char* params;
    const char* request;  // "" for none
    const char* fields;   // the request's fields that matter
    // Null leaves the context's posIds unset.
    const char* posIds = nullptr;
    // Garrison ids of the rented heroes, as a JSON list.
    const char* chioceZJTeam = "[]";
    // The first entry is the plan id: "[1]" is expected in a pvp request as {"id": 1}.
    const char* choosePlan = "[1]";
    const char* reinforcements = nullptr;
    // Synced into the model before the launch. It decides how many heroes may face the world boss:
    // with 0 kills the request names three, with 8 it names nine.
    int64_t killsToday = 0;
    // Takes the chapter out of the instance row for the length of the launch.
    bool towerWithoutChapter = false;
};

constexpr const char* kEnemy =
    R"({"playerId": 1600007, "name": "you", "level": 33, "cp": 9900, "vip": 5, "title": 6,
        "heros": {"3": [3, 2, 1, 2, 28, 0, [2, 2, 1, 0], [], 2800, {}, [], [], 0, 0],
                  "65": [65, 1, 1, 1, 20, 0, [1, 1, 1, 0], [], 2300, {}, [], [], 0, 0]},
        "ext": {"avatarFrames": {}}})";

// Cuts the text at its last brace and adds one more member: {"rank": 7} becomes {"rank": 7,
// "enemyData": {...}}. The input needs at least one member, since "{}" would leave a leading
// comma.
std::string withEnemy(const char* params) {
    std::string p(params);
    return p.substr(0, p.rfind('}')) + R"(, "enemyData": )" + kEnemy + "}";
}

// Runs all modes in one session, so each round first resets what the one before it left: the root,
// the kill count, the events and the errors.
TEST_F(LaunchLoopback, EveryModeSendsItsStartAndOpensTheBattleWithItsRecord) {
    startServer("start.json");
    TowerScreen tower;
    // These strings must outlive `modes`, which keeps bare pointers into them.
    const std::string friendParams = withEnemy(R"({"fight": true, "rank": 12})");
    const std::string pvpParams = withEnemy(R"({"fight": true, "rank": 7})");
    const std::string weatherParams =
        withEnemy(R"({"fight": true, "rank": 3, "score": 1200, "weather": 4})");
    const std::string officialParams = withEnemy(R"({"fight": true, "enemyGpLevel": 4})");
    const std::string guildBoss =
        R"({"fight": true, "hp": 800000, "hpNow": 600000,
            "guild_instance": {"bossId": 11, "round": 2, "round1Monsters": [[1902, 1, 1, 50, 2]]}})";
    const std::string worldBoss =
        R"({"bossId": 1901, "hp": 2000000, "hpNow": 1500000,
            "addData": {"oneAdd": 0, "jtAdd": 0}, "level": 60, "weather": 1, "killTimes": 0})";
    const std::vector<Mode> modes = {
        // A rented hero has its garrison id in posIds and no position of its own.
        {"normal_10101", 10101, "[1, 2, 5]", R"({"fight": true})", "instance/start",
         R"({"instanceId": 10101})", R"([1, "1600007_4", 2, 5])", R"(["1600007_4"])"},
        // The other dungeon types start as dungeons too.
        {"test_101", 101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 101})"},
        {"elite_20101", 20101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 20101})"},
        {"nightmare_30101", 30101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 30101})"},
        {"coin_40101", 40101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 40101})"},
        {"poison_50101", 50101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 50101})"},
        {"yjdx_60101", 60101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 60101})"},
        {"wushuang_70101", 70101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 70101})"},
        {"team_boss_100101", 100101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 100101})"},
        {"map_city_110101", 110101, "[1, 2]", "{}", "instance/start", R"({"instanceId": 110101})"},
        {"chaos_80112", 80112, "[3, 1, 5]", R"({"fight": true})", "chaos/fight",
         R"({"enemyIdx": 12})", nullptr, R"(["1600007_4"])"},
        {"tower_120100_3", 120100, "[1, 2, 5]", R"({"fight": true, "gateID": 3})", "tower/start",
         R"({"type": 1, "towerId": 3})"},
        {"tower_120200_2", 120200, "[1, 2, 5]", R"({"fight": true, "gateID": 2})", "tower/start",
         R"({"type": 2, "towerId": 2})"},
        {"tower_without_chapter", 120300, "[1, 2, 5]", R"({"fight": true, "gateID": 1})",
         "tower/start", R"({"type": 1, "towerId": 1})", nullptr, "[]", "[1]", nullptr, 0, true},
        // No kills today: the first three of the team.
        {"world_boss_3", 90000, "[1, 2, 3, 5, 6, 7, 10, 13, 15]", worldBoss.c_str(),
         "worldBoss/fight", R"({"heros": [1, 2, 3]})", nullptr, "[]", "[1]", "{\"7\": true}", 0},
        {"world_boss_9", 90000, "[1, 2, 3, 5, 6, 7, 10, 13, 15]", worldBoss.c_str(),
         "worldBoss/fight", R"({"heros": [1, 2, 3, 5, 6, 7, 10, 13, 15]})", nullptr, "[]", "[]",
         nullptr, 8},
        {"guild_boss_130101", 130101, "[1, 2, 3, 5, 6, 7]", guildBoss.c_str(),
         "guildInstance/start", R"({"bossId": 11, "roundId": 2, "heros": [1, 2, 3, 5, 6]})"},
        {"friend_10085", 10085, "[5, 1, 2]", friendParams.c_str(), "friend/fight",
         R"({"targetPlayerId": 1600007})"},
        // Own hero ids ascending, whatever their order.
        {"pvp_10086", 10086, "[5, 1, 2]", pvpParams.c_str(), "pvp/fight",
         R"({"enemyPlayerId": 1600007, "heros": [1, 2, 5], "plan": {"id": 1}})"},
        {"weather_10087", 10087, "[5, 1, 2]", weatherParams.c_str(), "pvpWeather/fight",
         R"({"enemyPlayerId": 1600007})"},
        {"peak_10090", 10090, "[7, 3]", pvpParams.c_str(), "pvp/fight",
         R"({"enemyPlayerId": 1600007, "heros": [3, 7], "plan": {"id": 1}})"},
        {"official_up_10091", 10091, "[5, 1, 2]", R"({"fight": true})", "official/levelUpBegin",
         "{}"},
        {"official_10092", 10092, "[5, 1, 2]", officialParams.c_str(), "official/fightBegin",
         R"({"level": 4, "targetPlayerId": 1600007})"},
        {"first_story_1", 1, "[2, 1]", pvpParams.c_str(), "pvp/fight",
         R"({"enemyPlayerId": 1600007, "heros": [1, 2], "plan": {"id": 1}})"},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.golden);
        // The round before ended with the battle as the root, and a launch starts from the city.
        if (ui_->getUIRootName() != "city.view") ui_->switchUI("city.view");
        // Sent for every mode, not just the world boss, so that no case inherits the count of
        // another.
        syncModelFromServer(json(R"({"autoStore": {"4": {"12": {"dateKillBossTimes": )" +
                                 std::to_string(m.killsToday) + "}}}}"),
                            false);
        // The row is a handle to the loaded table, so a change made through it is seen by the
        // launch.
        Value row = tsv::commonRow("instance", Value(m.instanceId));
        const Value chapter = row.get("chapter");
        if (m.towerWithoutChapter) row.set("chapter", Value());
        events_.clear();
        errors_.clear();
        const size_t before = starts().size();

        FightLaunchContext c = stackCaller();
        c.instanceId = Value(m.instanceId);
        c.params = json(m.params);
        c.choiceTeam = json(m.choiceTeam);
        if (m.posIds) c.posIds = json(m.posIds);
        c.chioceZJTeam = json(m.chioceZJTeam);
        c.choosePlan = json(m.choosePlan);
        if (m.reinforcements) c.reinforcements = json(m.reinforcements);
        select_heros_battle::goFight(std::move(c));
        pumpUntilSettled();
        // Put back before the first ASSERT, which could leave the test early.
        if (m.towerWithoutChapter) row.set("chapter", chapter);

        const std::vector<Value> sentNow = starts();
        // Exactly one request for each launch. It must hold before back() is used, hence ASSERT.
        ASSERT_EQ(sentNow.size(), before + 1);
        const Value request = sentNow.back();
        EXPECT_EQ(request.getString("action"), m.request);
        // Checks just the fields the case lists; others in the request are ignored. Comparing
        // encoded text makes lists compare by content.
        json(m.fields).asTable().forEach([&](const Value& k, const Value& v) {
            EXPECT_EQ(jsonEncode(request.get(k)), jsonEncode(v)) << k.describe();
        });
        ASSERT_TRUE(battleOpen());
        EXPECT_FALSE(caller_->getParent());
        // The screen closes before func2 runs, and each happens once.
        EXPECT_THAT(events_, ElementsAre("onClose2", "func2"));
        expectGolden(m.golden, openedBattle());
        EXPECT_THAT(errors_, IsEmpty());
    }
    // The tower screen heard each tower launch with its type.
    ASSERT_EQ(tower.types.size(), 3u);
    EXPECT_EQ(tower.types[0], Value(1));
    EXPECT_EQ(tower.types[1], Value(2));
    // The third tower launch is the one whose row had no chapter; it still reports type 1.
    EXPECT_EQ(tower.types[2], Value(1));
}

// A launched story battle drops what the start reply rewards: its item (a box) and its silver
// (item 10001), shared out over the three enemies of stage 10101.
TEST_F(LaunchLoopback, ALaunchedStoryBattleDropsTheRepliesRewards) {
    startServer("start.json");
    FightLaunchContext c = stackCaller();
    c.instanceId = Value(10101);
    c.params = json(R"({"fight": true})");
    c.choiceTeam = json("[1, 2]");
    select_heros_battle::goFight(std::move(c));
    pumpUntilSettled();
    ASSERT_TRUE(battleOpen());
    // The drops are worked out from the battle record alone, so the stub view is enough.
    const Value drops = battleview::MainArea::makeDropData(openedBattle());
    std::map<std::string, int> counts;
    for (int64_t i = 1; i <= static_cast<int64_t>(drops.tablePtr()->length()); ++i) {
        const Value e = drops.get(i);
        // An entry is either a plain name or a pair. The pair ("silver", 166) is counted as
        // "silver 166" and the box as "boxSpine". Counting leaves open which of the three enemies
        // carries which drop.
        ++counts[e.isTable() ? e.get(1).describe() + " " + e.get(2).describe() : e.describe()];
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{"boxSpine", 1}, {"silver 166", 2}}));
}

// The Part's order for a selection-screen launch, each step recorded where it happens.
TEST_F(LaunchLoopback, ALaunchSavesRequestsMergesLoadsAndSwitchesInTheOrderOfThePart) {
    // The delay keeps the request and the merge of its reply in different frames; otherwise the
    // loop below could note them in the wrong order.
    startServer(withSlowDungeonStart());

    // Each hook but one records its step and then calls the hook it replaces, so the launch still
    // runs its normal course.
    uieasy::Host host = uieasy::host();
    host.showPreloading = [this, show = host.showPreloading](uieasy::Host::Preloading p) {
        events_.push_back("loading screen");
        show(std::move(p));
    };
    host.closeUIRoot = [this, close = host.closeUIRoot] {
        events_.push_back("city closed");
        close();
    };
    // Replaced altogether: no resources are loaded, the step just takes one frame.
    host.visitBattleResources = [this](const Value& battle) -> engine::Task {
        // The inner lambda captures nothing and takes its data as parameters, because a coroutine
        // copies its parameters into its frame, while captures would die with the temporary lambda
        // at the first suspension.
        return [](std::vector<std::string>* events, Value b) -> engine::Task {
            events->push_back("resources " + b.getString("battleId"));
            co_await engine::yieldFrame();
        }(&events_, battle);
    };
    Value switched;
    host.switchUIWith = [this, &switched, with = host.switchUIWith](
                            std::string_view name, const std::vector<Value>& args) {
        events_.push_back("switch " + std::string(name));
        if (!args.empty()) switched = args[0];
        with(name, args);
    };
    uieasy::setHost(std::move(host));
    // A registration target of its own, so that the listener is removed when the test ends.
    struct Merges {
        std::vector<std::string>* events;
        ~Merges() { message::unRegTargetMessages(this); }
    } merges{&events_};
    // The message tells that the reply's data has reached the model. It is registered after the
    // login, so data merged earlier is not recorded.
    message::regMessage("data_change", &merges, [](Merges& self, std::string_view, Args) {
        self.events->push_back("merge");
    });

    FightLaunchContext c = stackCaller();
    c.instanceId = Value(10101);
    c.params = json(R"({"fight": true})");
    c.choiceTeam = json("[1, 2]");
    events_.push_back("save");
    select_heros_battle::goFight(std::move(c));
    // Taken right after goFight; any growth from here on means that the server has received
    // something.
    const size_t atStart = sent();
    // One frame at a time, so that "request" is noted in the frame it arrives and ahead of
    // whatever the reply sets off. It is noted once.
    for (int i = 0; i < kWatchdogFrames && !battleOpen(); ++i) {
        test::pumpFrames(1);
        if (sent() > atStart &&
            std::find(events_.begin(), events_.end(), "request") == events_.end())
            events_.push_back("request");
    }
    ASSERT_TRUE(battleOpen());
    EXPECT_THAT(events_,
                ElementsAre("save", "request", "merge", "loading screen", "onClose2", "func2",
                            "city closed", "resources normal_10101", "switch battle.view"));
    const Value battle = openedBattle();
    // Compares addresses: the view must receive the very table passed to the switch, not a copy.
    EXPECT_EQ(&battle.asTable(), &switched.asTable());
    EXPECT_EQ(battle.get("battleId"), Value("normal_10101"));
    // The city waits aside with its stack for the return.
    ASSERT_TRUE(ui_->stashUI());
    EXPECT_EQ(ui_->stashUI()->getViewName(), "city.view");
    EXPECT_FALSE(loading());
}

// The launch holds its screen weakly: a screen that closed before the reply is not closed
// again, and func2 runs all the same.
TEST_F(LaunchLoopback, AScreenGoneBeforeTheReplyIsSkippedAndFunc2StillRuns) {
    // The held-back reply leaves time to close the screen while the launch is waiting.
    startServer(withSlowDungeonStart());
    FightLaunchContext c = stackCaller();
    c.instanceId = Value(10101);
    c.choiceTeam = json("[1, 2]");
    select_heros_battle::goFight(std::move(c));
    caller_->onClose();
    // Without this the fixture's strong reference would keep the closed screen alive, and the
    // launch could still reach it.
    caller_.reset();
    ASSERT_TRUE(test::pumpUntil([&] { return battleOpen(); }, kWatchdogFrames));
    // Closing the screen by hand records nothing, so "onClose2" would appear here if the launch
    // had run its close step.
    EXPECT_THAT(events_, ElementsAre("func2"));
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(LaunchLoopback, TheTowerClosesItsCallerAtReplyTimeAndOpensOnlyThroughContinue) {
    startServer("start.json");
    TowerScreen tower;
    // Keeps the handshake from going on by itself, so the state between reply and continue can be
    // looked at.
    tower.runContinue = false;
    Value next;
    // A second listener on the same message keeps the continue function, which is the second
    // argument. `next` is also the registration target and a local, so it has to be unregistered
    // before the test ends.
    message::regMessage(select_heros_battle::kOnBattleStartPrev, &next,
                        [](Value& self, std::string_view, Args args) { self = args[1]; });
    FightLaunchContext c = stackCaller();
    c.instanceId = Value(120100);
    c.params = json(R"({"fight": true, "gateID": 3})");
    c.choiceTeam = json("[1, 2]");
    select_heros_battle::goFight(std::move(c));
    ASSERT_TRUE(test::pumpUntil([&] { return !tower.types.empty(); }, kWatchdogFrames));
    EXPECT_FALSE(caller_->getParent());
    EXPECT_THAT(events_, ElementsAre("onClose2", "func2"));
    // Long enough for a battle to open if the launch did not wait for continue.
    test::pumpFrames(200);
    EXPECT_FALSE(loading());
    EXPECT_EQ(ui_->getUIRootName(), "city.view");

    ASSERT_TRUE(next.isFunction());
    next.call({});
    next.call({});  // a second continue opens nothing more
    ASSERT_TRUE(test::pumpUntil([&] { return battleOpen(); }, kWatchdogFrames));
    // Continue must not close the caller or run func2 again; both happened when the reply came.
    EXPECT_THAT(events_, ElementsAre("onClose2", "func2"));
    EXPECT_EQ(openedBattle().get("battleId"), Value("tower_1"));
    // Gives the second continue time to show an effect before the root is checked again.
    test::pumpFrames(200);
    EXPECT_EQ(ui_->getUIRootName(), "battle.view");
    message::unRegTargetMessages(&next);
}

// With isTest set, the record is built on the client: nothing is sent, and since the battle id
// comes from a reply, there is none.
TEST_F(LaunchLoopback, TheGuildBossSimulationOpensWithoutARequestOrABattleId) {
    startServer("start.json");
    FightLaunchContext c = stackCaller();
    c.instanceId = Value(130101);
    c.params = json(R"({"isTest": true, "hp": 800000, "hpNow": 800000,
                        "guild_instance": {"bossId": 11, "round": 1,
                                           "round1Monsters": [[1902, 1, 1, 50, 2]]}})");
    c.choiceTeam = json("[1, 2, 3]");
    select_heros_battle::goFight(std::move(c));
    // The loading screen is up at once.
    EXPECT_TRUE(loading());
    ASSERT_TRUE(test::pumpUntil([&] { return battleOpen(); }, kWatchdogFrames));
    EXPECT_THAT(starts(), IsEmpty());
    const Value battle = openedBattle();
    EXPECT_TRUE(battle.get("battleId").isNil());
    EXPECT_EQ(battle.get("randSeed"), Value(777));
    EXPECT_EQ(battle.get("isTest"), Value(true));
    expectGolden("guild_boss_simulation", battle);
}

// Replies that start no battle: the calling screen stays open, no loading screen opens and
// nothing is posted; a reply of code 0 with a member of the wrong kind shows the generic server
// error text.
TEST_F(LaunchLoopback, ARefusedOrMalformedStartLeavesTheCallerOpenAndPostsNothing) {
    // Several cases send the same request and expect different outcomes, so their order has to
    // match the order of the replies in bad.json.
    startServer("bad.json");
    TowerScreen tower;
    const std::string generic = "The server sent an answer the game does not understand.";
    struct Case {
        const char* name;
        int64_t instanceId;
        const char* params;
        const char* logged;  // nullptr: a refusal (code other than 0)
    };
    const Case cases[] = {
        {"battleId a record", 10101, "{}", "the reply's battleId is"},
        {"data not a record", 10101, "{}", "the reply's data is"},
        {"randSeed a fraction", 10101, "{}", "the reply's randSeed is"},
        {"randSeed a flag", 10101, "{}", "the reply's randSeed is"},
        {"reward a text", 10101, "{}", "the reply's reward is"},
        {"reward a short pair", 10101, "{}", "the reply's reward is"},
        {"instance refused", 10101, "{}", nullptr},
        {"chaos opponent absent", 80112, "{}", "the reply's pkData is"},
        {"chaos opponent no record", 80112, "{}", "the reply's opponent is"},
        {"chaos pkData no record", 80112, "{}", "the reply's pkData is"},
        {"official pkData absent", 10091, "{}", "the reply's pkData is"},
        {"official refused", 10091, "{}", nullptr},
        {"tower refused", 120100, R"({"gateID": 3})", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        events_.clear();
        // Cleared so that the level checked further down can come from this launch alone.
        gvars.set("gpLevel", Value());
        FightLaunchContext c = stackCaller();
        c.instanceId = Value(k.instanceId);
        c.params = json(k.params);
        c.choiceTeam = json("[1, 2]");
        const size_t before = starts().size();
        // Opened anew for each case, so a line logged by an earlier one cannot satisfy the check.
        test::LogCapture log;
        select_heros_battle::goFight(std::move(c));
        ASSERT_TRUE(test::pumpUntil([&] { return panelCount() > 0; }, kWatchdogFrames));
        test::pumpFrames(5);
        EXPECT_EQ(starts().size(), before + 1);
        EXPECT_TRUE(caller_->getParent());
        // Neither the close step nor func2 may run when no battle starts.
        EXPECT_THAT(events_, IsEmpty());
        EXPECT_FALSE(loading());
        EXPECT_EQ(ui_->getUIRootName(), "city.view");
        if (k.logged) {
            EXPECT_TRUE(log.contains(k.logged));
            EXPECT_EQ(ui_->lastPanelText(), generic);
        } else {
            // A refusal shows a message of its own, not the text kept for replies that cannot be
            // read.
            EXPECT_NE(ui_->lastPanelText(), generic);
        }
        // The official promotion records the level before its request, even when it fails.
        if (k.instanceId == 10091) {
            EXPECT_EQ(gvars.get("gpLevel"), Value(6));
        }
        // The panel must be gone before the next round, whose wait ends as soon as any panel is
        // up.
        tapPanel("btn_confirm");
        EXPECT_EQ(panelCount(), 0u);
        caller_->onClose();
    }
    // The refused tower start must not reach the handshake either.
    EXPECT_THAT(tower.types, IsEmpty());
}

// A battle whose resources break off, or whose loading raises an error: the "add_res_err" box;
// its OK brings the city back as the root with its stack, and no battle opens.
TEST_F(LaunchLoopback, ALaunchWhoseLoadBreaksOrFailsEndsInTheCityWithItsStack) {
    startServer("start.json");
    // The two ways a load can end early: first a break, which ends the task without an exception,
    // then an exception.
    for (bool error : {false, true}) {
        SCOPED_TRACE(error ? "an error" : "a break");
        uieasy::Host host = uieasy::host();
        host.visitBattleResources = [error](const Value&) -> engine::Task {
            // The flag is passed as a parameter for the coroutine's frame to keep; a capture would
            // not outlive the call.
            return [](bool fail) -> engine::Task {
                co_await engine::yieldFrame();
                if (fail) throw std::runtime_error("the skeleton table is broken");
                co_await engine::taskBreak();
            }(error);
        };
        uieasy::setHost(std::move(host));
        // A bystander under the launching screen. It has to survive the failed launch, while the
        // launching screen does not.
        ui_->stackUI("test.other");
        FightLaunchContext c = stackCaller();
        c.instanceId = Value(10101);
        c.params = json(R"({"fight": true})");
        c.choiceTeam = json("[1, 2]");
        errors_.clear();
        select_heros_battle::goFight(std::move(c));
        MessageBox* box = nullptr;
        ASSERT_TRUE(test::pumpUntil(
            [&] {
                for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
                    if (auto* b = dynamic_cast<MessageBox*>(child.get())) box = b;
                return box != nullptr;
            },
            kWatchdogFrames));
        EXPECT_EQ(box->contentText(), "Some of the game's files could not be loaded.");
        // The exception is reported once; a break is not an error and reports nothing.
        EXPECT_EQ(errors_.size(), error ? 1u : 0u);
        // The city was closed by the load.
        EXPECT_FALSE(root());
        // No battle may open late, while the box is still waiting for its OK.
        test::pumpFrames(200);
        EXPECT_FALSE(battleOpen());
        engine::touch::tap(engine::touch::centreOf(*box->btnConfirm()));
        EXPECT_FALSE(loading());
        ASSERT_TRUE(root());
        EXPECT_EQ(ui_->getUIRootName(), "city.view");
        // The stack comes back without the launching screen, which closed for the launch.
        EXPECT_THAT(ui_->uiStack(), ElementsAre("test.other..stack1"));
        test::pumpFrames(200);
        EXPECT_FALSE(battleOpen());
        // Empties the stack, so the second round finds it as the first did.
        ui_->closeAllStackUI();
    }
}

// A battle screen that does not open (none is built, or it fails) leaves no player without a
// root: once the loading screen has gone, the city is back with its stack.
TEST_F(LaunchLoopback, ABattleScreenThatDoesNotOpenLeavesTheCityAsTheRoot) {
    startServer("start.json");
    uieasy::Host host = uieasy::host();
    // Accepts the switch and does nothing, which is how a battle screen that never opens looks to
    // the launch.
    host.switchUIWith = [](std::string_view, const std::vector<Value>&) {};
    uieasy::setHost(std::move(host));
    ui_->stackUI("test.other");
    FightLaunchContext c = stackCaller();
    c.instanceId = Value(10101);
    c.choiceTeam = json("[1, 2]");
    select_heros_battle::goFight(std::move(c));
    // Two waits are needed: before the loading screen is up, "not loading" would already be true.
    ASSERT_TRUE(test::pumpUntil([&] { return loading(); }, kWatchdogFrames));
    ASSERT_TRUE(test::pumpUntil([&] { return !loading(); }, kWatchdogFrames));
    ASSERT_TRUE(root());
    EXPECT_EQ(ui_->getUIRootName(), "city.view");
    EXPECT_THAT(ui_->uiStack(), ElementsAre("test.other..stack1"));
}

// --- The sides, without a server ------------------------------------------------------------

TEST_F(LaunchLoopback, TheOwnSideSkipsGapsUnownedAndBadEntriesAndTheWorldBossLimit) {
    struct Case {
        const char* name;
        const char* choiceTeam;
        int64_t dungeonType;
        int64_t killsToday;
        const char* heroes;  // the ids of `heros`, ascending
        const char* logged;  // a line the case logs, or nullptr
    };
    const Case cases[] = {
        {"gaps", R"({"1": 1, "3": 2, "9": 5})", 1, 0, "1 2 5", nullptr},
        {"unowned", "[1, 65, 2]", 1, 0, "1 2", nullptr},
        {"not whole numbers", R"([1, "x", 2.5, 2])", 1, 0, "1 2", "team entry 3 is no hero id"},
        {"past nine", "[1, 2, 3, 5, 6, 7, 10, 13, 15, 4]", 1, 0, "1 2 3 5 6 7 10 13 15", nullptr},
        {"world boss, no kills", "[1, 2, 3, 5, 6]", 9, 0, "1 2 3", "left out: 5, 6"},
        {"world boss, 2 kills", "[1, 2, 3, 5, 6, 7]", 9, 2, "1 2 3 5 6", "left out: 7"},
        {"world boss, 6 or more kills", "[1, 2, 3, 5, 6, 7, 10, 13, 15]", 9, 11,
         "1 2 3 5 6 7 10 13 15", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        syncModelFromServer(json(R"({"autoStore": {"4": {"12": {"dateKillBossTimes": )" +
                                 std::to_string(k.killsToday) + "}}}}"),
                            false);
        FightLaunchContext c;
        c.choiceTeam = json(k.choiceTeam);
        c.choosePlan = json("[2]");
        test::LogCapture log;
        // The nil second argument excludes nobody; the call after the loop passes a hero id there.
        const Value side = select_heros_battle::getPlayer1Data(c, Value(), k.dungeonType);
        std::vector<double> ids;
        // `heros` is keyed by hero id, and the first element of each hero's array repeats that id.
        side.get("heros").asTable().forEach([&](const Value& id, const Value& array) {
            ids.push_back(id.toNumber());
            EXPECT_EQ(array.get(1), id);
        });
        // The table promises no order of iteration, so the ids are sorted before they are
        // compared.
        std::sort(ids.begin(), ids.end());
        std::string got;
        for (double id : ids)
            got += (got.empty() ? "" : " ") + std::to_string(static_cast<int>(id));
        EXPECT_EQ(got, k.heroes);
        if (k.logged) {
            EXPECT_TRUE(log.contains(k.logged));
        }
        EXPECT_EQ(side.get("playerId"), Value(1500042));
        // The plan is taken from the first entry of choosePlan, here "[2]".
        EXPECT_EQ(jsonEncode(side.get("plan")), R"({"id":2})");
        // posIds: a copy of choiceTeam when the context has none.
        EXPECT_EQ(jsonEncode(side.get("posIds")), jsonEncode(c.choiceTeam));
        // Equal content is not enough: a shared table would let a later change to one side show up
        // in the context.
        EXPECT_NE(&side.get("posIds").asTable(), &c.choiceTeam.asTable());
        EXPECT_EQ(side.get("ext").get("title"), Value(3));
    }
    // The excluded hero (the rented one's id) is left out.
    FightLaunchContext c;
    c.choiceTeam = json("[1, 4, 2]");
    // Hero 2 is owned and chosen, so its absence can come from the exclusion alone.
    EXPECT_TRUE(select_heros_battle::getPlayer1Data(c, Value(2), 1).get("heros").get(2).isNil());
}

// getZJPlayerData looks up the garrison id in the synced player data and gives the rented hero's
// id with a side of its own. When nothing usable is found the launch has no rented part, and that
// is no error.
TEST_F(LaunchLoopback, TheRentedHeroComesFromItsGarrisonRecordOrNotAtAll) {
    struct Case {
        const char* name;
        const char* chioceZJTeam;
        std::optional<int64_t> heroId;
    };
    const Case cases[] = {
        {"a garrison hero", R"(["1600007_4", "1600008_6"])", 4},
        {"none chosen", "[]", std::nullopt},
        {"a garrison that is gone", R"(["1600009_5"])", std::nullopt},
        {"a hero array that is short", R"(["1600008_6"])", std::nullopt},
        {"an id without a hero", R"(["1600007"])", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FightLaunchContext c;
        c.chioceZJTeam = json(k.chioceZJTeam);
        c.posIds = json(R"([1, "1600007_4"])");
        select_heros_battle::RentedPart rented = select_heros_battle::getZJPlayerData(c);
        // Without a rented hero the id is nil, but the side is still a table, just an empty one,
        // so it can be read without a check.
        if (!k.heroId) {
            EXPECT_TRUE(rented.heroId.isNil());
            EXPECT_TRUE(rented.side.asTable().empty());
            continue;
        }
        EXPECT_EQ(rented.heroId, Value(*k.heroId));
        EXPECT_EQ(rented.side.get("heros").get(*k.heroId).get(1), Value(*k.heroId));
        EXPECT_EQ(rented.side.get("ext").get("title"), Value(6));
        EXPECT_EQ(jsonEncode(rented.side.get("posIds")), R"([1,"1600007_4"])");
    }
}

// Without an instance row, or without a dungeon type in it, nothing is sent and nothing opens.
TEST_F(LaunchLoopback, AnInstanceWithoutARowOrADungeonTypeLaunchesNothing) {
    startServer("start.json");
    // The row is shared with the loaded tables, so clearing its dungeonType here is what the
    // launch sees. It is put back at the end.
    Value row = tsv::commonRow("instance", Value(10102));
    const Value type = row.get("dungeonType");
    row.set("dungeonType", Value());
    // 999999 has no row at all; 10102 has one that has just lost its type.
    for (int64_t id : {999999, 10102}) {
        SCOPED_TRACE(id);
        FightLaunchContext c = stackCaller();
        c.instanceId = Value(id);
        c.choiceTeam = json("[1]");
        test::LogCapture log;
        select_heros_battle::goFight(std::move(c));
        // A few frames, so that a request sent by mistake would reach the server before the check.
        test::pumpFrames(20);
        EXPECT_TRUE(log.contains(id == 10102 ? "has no dungeonType" : "has no instance row"));
        EXPECT_THAT(starts(), IsEmpty());
        EXPECT_FALSE(loading());
        // The caller stays open because its close step belongs to a launch that goes ahead.
        EXPECT_TRUE(caller_->getParent());
        caller_->onClose();
    }
    row.set("dungeonType", type);
}

}  // namespace
