// Entering the game: the start's checks in their order, a new role through the role panel or the
// opening battle, the name panels' rules, the agreements and the login notices, against the
// loopback test server where a request is sent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "config/tsv.h"
#include "def/channel_def.h"
#include "engine/native_bridge.h"
#include "engine/touch_injection.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "frame_pump.h"
#include "log_capture.h"
#include "login_fixture.h"
#include "stub_views.h"
#include "uieasy/screen_host.h"
#include "utils/message.h"
#include "utils/wordtool.h"
#include "utils_storage/user_data.h"
#include "views/battle/story/story_manager.h"
#include "views/battle/view.h"
#include "views/common/juqing_view.h"
#include "views/login/login_notices.h"
#include "views/login/login_to_city.h"
#include "views/login/role_panel.h"
#include "views/login/xieyi_panel.h"

namespace {

using test::kAccountId;
using test::kAccountSign;
using test::kWatchdogFrames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The opening battle's frames: two rounds of at most 60 s, the talks and the black screen.
constexpr int kStoryFrames = 60 * 200;
// A successful sign-in whose data has no playerId, which the login takes as an account without a
// role on this server.
constexpr const char* kNoRole = R"({"code": 0, "data": {"reconnectSign": "r"}})";
constexpr const char* kCreated = R"({"code": 0, "data": {"playerId": 500012}})";
constexpr const char* kLoginData = R"({"code": 0, "data": {"time": 1767225600}})";

// The native side, recording the analytics events it is sent.
class EventBridge final : public engine::NativeBridge {
public:
    // The list belongs to the test and is only pointed to, so it must outlive the calls made
    // through this bridge.
    explicit EventBridge(std::vector<std::string>* events) : events_(events) {}
    std::string_view platformName() const override { return "windows"; }
    void call(std::string_view funcName, std::string_view json,
              engine::NativeAnswer answer) override {
        // Only the names of the events are kept, in the order of the calls. A message that is not
        // valid JSON is passed over.
        if (funcName == "eventTracking") {
            auto message = jsonDecode(json);
            if (message) events_->push_back(message->getString("eventName"));
        }
        // Every call goes on to the null bridge, the events included, so the answer is handed over
        // in each case and the caller sees the usual behaviour.
        null_.call(funcName, json, std::move(answer));
    }

private:
    std::vector<std::string>* events_;
    engine::NullNativeBridge null_;
};

// Text that cannot be parsed becomes an empty Value and not a test failure, so a typing mistake in
// a script shows up later, as a strange reply.
Value decoded(const char* json) {
    return jsonDecode(json).valueOr(Value());
}

class EnterGame : public test::LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The tables are loaded anew for each test, which lets a test put a changed copy in place
        // without harm to the next one. A failed load is fatal here, and gtest then skips the test
        // body.
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        wordtool::load();
        // The limits 100 and 100 are the ranges from which a suggested name takes its two parts. A
        // channel without such an entry gets no suggestion.
        chan::load(
            makeMap({{"test_channel",
                      makeMap({{"names", makeMap({{"xingMax", 100}, {"mingMax", 100}})}})}}));
        app::CHANNEL = "test_channel";
        app::IS_JUMP_NEWBIE_SCENE = false;
        app::IS_NEED_XIEYI = false;
        app::IS_NEED_XIEYI_LOGIN = false;
        app::IS_DEVELOPER = false;
        account_->set("accountId", Value(kAccountId));
        account_->set("accountSign", Value(kAccountSign));
    }
    // These settings are globals of the whole process, so they are put back after each test. The
    // list includes the platform and IS_3_CHANNEL, which SetUp leaves alone but some tests change.
    void TearDown() override {
        app::IS_JUMP_NEWBIE_SCENE = false;
        app::IS_NEED_XIEYI = false;
        app::IS_NEED_XIEYI_LOGIN = false;
        app::IS_DEVELOPER = false;
        app::IS_3_CHANNEL = false;
        app::PLATFORM = app::DESKTOP_PLATFORM;
        app::CHANNEL.reset();
        LoginFixture::TearDown();
    }
    // A new role signs in: once the opening battle is the root view, that battle (null until
    // then).
    battleview::BattleView* enterOpeningBattle() {
        // The server has to be running before this call, because the start signs in at once.
        readyLogin().onLoginServer();
        if (!test::pumpUntil([&] { return ui_->curViewName() == "battle.view"; }, kWatchdogFrames))
            return nullptr;
        // The cast also gives null when a stub stands in for the battle, so the callers check the
        // result before using it.
        return dynamic_cast<battleview::BattleView*>(ui_->getUIRoot());
    }

    // The server answering the login requests and "player/create".
    void startServer(Value beforeLogin, Value create = decoded(kCreated),
                     Value loginData = decoded(kLoginData)) {
        // A reply may also be a list, whose entries answer the requests for that action one after
        // the other. The tests with failing login data put their refusals before the good reply
        // that way.
        Value actions = makeMap({{"player/beforeLogin", beforeLogin},
                                 {"player/create", create},
                                 {"player/getLoginData", loginData},
                                 {"player/changeName", decoded(R"({"code": 0, "data": {}})")},
                                 {"player/reConnect", makeMap({{"code", 0}})},
                                 {"player/iAmOnline", makeMap({{"code", 0}})}});
        // The base class is named because this function hides the one it inherits.
        LoginFixture::startServer(makeMap({{"ws", makeMap({{"actions", actions}})}}));
    }
    // The login screen with the agreements as the update step leaves them, and the chosen
    // server a row of the list in that status.
    LoginView& readyLogin(int64_t status = 1) {
        // The row takes the address in app::GAME_URL, so a test sets that, or starts the server,
        // before calling this. Status 1 is the open server.
        app::SERVER_LIST = makeList({test::serverRow(5, status, app::GAME_URL.value_or(""))});
        LoginView& login = showLogin();
        login.beginShow();
        login.showXieYi();
        return login;
    }
    ViewBase* view(std::string_view name) const { return ui_->getStackViewByName(name); }
    // Null both for a missing node and for a node that is not a text.
    engine::Text* text(std::string_view viewName, std::string_view node) const {
        return dynamic_cast<engine::Text*>(stackedNode(viewName, node));
    }
};

// --- The start's checks --------------------------------------------------------------------------

struct StartCheck {
    // One row of the table below: the settings to start from, then what must be seen. At most one
    // of tip and view is set, and a row with neither that does not start is a silent refusal.
    const char* name;
    int64_t status;
    bool developer;
    bool needsConsent;
    bool migrate;      // DATA_MIGRANT 1 without a binding
    bool listed;       // the chosen server is a row of the list
    const char* tip;   // nullptr: no tip
    const char* view;  // a screen opened instead
    bool starts;
};

class StartChecks : public EnterGame, public ::testing::WithParamInterface<StartCheck> {};

TEST_P(StartChecks, RefuseInTheirOrderOrStart) {
    const StartCheck& c = GetParam();
    // An address is needed for the row of the list. No test server is started here, since the test
    // looks at the start's decision and not at what the link does afterwards.
    app::GAME_URL = "127.0.0.1:1";
    app::IS_DEVELOPER = c.developer;
    app::IS_NEED_XIEYI = c.needsConsent;
    if (c.migrate) {
        // The change is made on a deep copy and then installed, so the loaded table itself is not
        // edited.
        Value store = tsv::store().deepCopy();
        store.get("common").set("config", makeMap({{"DATA_MIGRANT", makeMap({{"val", 1}})}}));
        tsv::setStore(store);
    }
    // The stub records that the panel was opened, and with which arguments, without building the
    // real one.
    test::StubViews stubs({"login.data_migrant_panel"});
    LoginView& login = readyLogin(c.status);
    // The list is replaced once the screen is ready: the chosen server is still 5 while the list
    // holds just 6, so the look-up finds nothing.
    if (!c.listed) app::SERVER_LIST = makeList({test::serverRow(6, c.status, "127.0.0.1:1")});
    // The capture starts after readyLogin(), because showing the agreements unticked logs a tip of
    // its own, which must not count as the answer to the start.
    test::LogCapture log;
    login.onLoginServer();
    EXPECT_EQ(login.inLoginServerState(), c.starts);
    if (c.tip) {
        EXPECT_TRUE(log.contains(std::string("[tip] ") + c.tip)) << c.tip;
    } else {
        EXPECT_FALSE(log.contains("[tip] "));
    }
    if (c.view) {
        EXPECT_THAT(stubs.openedLines(), ElementsAre(c.view));
    } else {
        EXPECT_THAT(stubs.opened(), IsEmpty());
    }
}

// A row of the first three also breaks the checks that come after its own, and that fixes the
// order. "Agreements" needs the consent, the binding and a listed server with status 4, yet gives
// the consent tip alone. "DataMigration" drops the consent, "NoRow" the binding too, and "Closed"
// is left with its status. Status 5 refuses without a tip. The developer rows show that statuses 3
// to 6 do not hold a developer back.
INSTANTIATE_TEST_SUITE_P(
    Order, StartChecks,
    ::testing::Values(
        StartCheck{"Agreements", 4, false, true, true, false,
                   "Please accept the user agreement and the privacy policy first.", nullptr,
                   false},
        StartCheck{"DataMigration", 4, false, false, true, false, nullptr,
                   "login.data_migrant_panel", false},
        StartCheck{"NoRow", 4, false, false, false, false, "没有找到对应的服务器信息", nullptr,
                   false},
        StartCheck{"RoleOnlyWithoutARole", 3, false, false, false, true,
                   "This server takes only players who have a role on it.", nullptr, false},
        StartCheck{"Closed", 4, false, false, false, true, "This server is under maintenance.",
                   nullptr, false},
        StartCheck{"Silent", 5, false, false, false, true, nullptr, nullptr, false},
        StartCheck{"NotOpen", 6, false, false, false, true,
                   "This server opens at 2030-01-01 10:00.", nullptr, false},
        StartCheck{"Open", 1, false, false, false, true, nullptr, nullptr, true},
        StartCheck{"DeveloperOnRoleOnly", 3, true, false, false, true, nullptr, nullptr, true},
        StartCheck{"DeveloperOnClosed", 4, true, false, false, true, nullptr, nullptr, true},
        StartCheck{"DeveloperOnSilent", 5, true, false, false, true, nullptr, nullptr, true},
        StartCheck{"DeveloperOnNotOpen", 6, true, false, false, true, nullptr, nullptr, true}),
    [](const ::testing::TestParamInfo<StartCheck>& info) { return std::string(info.param.name); });

// A bound account passes the data-migration check.
TEST_F(EnterGame, ABoundAccountPassesTheDataMigrationCheck) {
    app::GAME_URL = "127.0.0.1:1";
    Value store = tsv::store().deepCopy();
    store.get("common").set("config", makeMap({{"DATA_MIGRANT", makeMap({{"val", 1}})}}));
    tsv::setStore(store);
    // The same setting opened the migration panel in the table above. The one difference here is
    // this record, stored under the key that ends in the account's id.
    userdata::setLocalData(std::string("dm_account") + kAccountId, Value("bound_name"));
    LoginView& login = readyLogin();
    login.onLoginServer();
    EXPECT_TRUE(login.inLoginServerState());
}

// --- A new role
// ------------------------------------------------------------------------------------

// The skip toggle on: the role panel over the login screen, "player/create", the two events,
// the login data and the city.
TEST_F(EnterGame, ANewRoleWithTheSkipToggleIsNamedAndEntersTheCity) {
    startServer(decoded(kNoRole));
    app::IS_JUMP_NEWBIE_SCENE = true;
    std::vector<std::string> events;
    // Installed before the sign-in, so that an event sent too early would be recorded as well and
    // spoil the exact list below.
    engine::setNativeBridge(std::make_unique<EventBridge>(&events));
    LoginView& login = readyLogin();
    login.onLoginServer();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kWatchdogFrames));
    // The game counts as entered once the sign-in is through, although the role does not exist
    // yet, and the start's own state has ended by then.
    EXPECT_TRUE(app::IS_IN_GAME);
    EXPECT_FALSE(login.inLoginServerState());
    auto* role = dynamic_cast<RolePanel*>(view("login.role"));
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->mode(), RolePanel::kCreateMode);
    // The panel opens with a suggestion in its field. It is kept so that the request can be
    // compared with it, since nothing is typed in this test.
    const std::string suggested = role->currentName();
    EXPECT_EQ(wordtool::getWordNum(suggested), 6u) << suggested;
    EXPECT_EQ(text("login.role", "lab_count")->getString(), "(6/6)");
    // A channel with an SDK of its own, so that the events reach the native side.
    app::PLATFORM = app::Platform::Android;
    app::IS_3_CHANNEL = true;
    tapAfterCover(stackedNode("login.role", "btn_confirm"));
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
    EXPECT_THAT(receivedActions(),
                ElementsAre("player/beforeLogin", "player/create", "player/getLoginData"));
    // Index 1 is "player/create", after "player/beforeLogin". The server id 5 is that of the row
    // readyLogin() put in the list.
    EXPECT_EQ(server_.received[1].get("name"), Value(suggested));
    EXPECT_EQ(server_.received[1].get("serverId"), Value(5));
    EXPECT_THAT(events, ElementsAre("createRole", "playerLogin"));
    // This id comes from the reply to the creation; the scripted login data carries none.
    EXPECT_EQ(account_->get("playerId"), Value(500012));
    EXPECT_THAT(errors_, IsEmpty());
}

// Without the toggle the opening battle gets the first-scene record behind the preloading
// screen.
TEST_F(EnterGame, ANewRoleGoesIntoTheOpeningBattle) {
    startServer(decoded(kNoRole));
    // The stub keeps the battle from running and records the arguments it is opened with, which
    // are all this test looks at.
    test::StubViews stubs({"battle.view"});
    LoginView& login = readyLogin();
    login.onLoginServer();
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "battle.view"; }, kWatchdogFrames));
    // Both sizes are asserted because the look-up below would otherwise reach past the end.
    ASSERT_EQ(stubs.opened().size(), 1u);
    ASSERT_EQ(stubs.opened()[0].args.size(), 1u);
    const Value record = stubs.opened()[0].args[0];
    EXPECT_EQ(record.get("battleId"), Value("first_scene"));
    EXPECT_EQ(record.get("randSeed"), Value(123456));
    EXPECT_EQ(record.get("sceneID"), Value(1));
    EXPECT_TRUE(record.get("roleData").isTable());
    EXPECT_TRUE(record.get("roleData2").isTable());
    // The battle takes the root's place: the login screen is out of the tree, although the fixture
    // still holds it.
    EXPECT_EQ(login_->getParent(), nullptr);
    // No role is asked for yet. The creation belongs to the role panel at the end of the story.
    EXPECT_THAT(receivedActions(), ElementsAre("player/beforeLogin"));
}

// The opening battle under its story: the talk, a tap where the hand points, the fight with the
// story's roles, the black screen, the role panel and, once the role is created, the city.
TEST_F(EnterGame, TheOpeningBattlePlaysItsStoryIntoTheCity) {
    startServer(decoded(kNoRole));
    battleview::BattleView* battle = enterOpeningBattle();
    ASSERT_NE(battle, nullptr);
    battleview::StoryManager* story = battle->storyManager();
    ASSERT_NE(story, nullptr);
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            // The talk's view is fetched again in each frame, as it may not exist yet. The cast of
            // a null pointer gives null, and the wait goes on.
            auto* talk = dynamic_cast<JuqingView*>(ui_->juqingSington());
            return talk && talk->isTalking();
        },
        kStoryFrames));
    auto* talk = dynamic_cast<JuqingView*>(ui_->juqingSington());
    EXPECT_TRUE(talk->getResourceNode("panel_left")->isVisible());
    // The talk ends by itself; the story then waits for a tap on the hero.
    ASSERT_TRUE(test::pumpUntil([&] { return !talk->isTalking() && story->currentRow() == 9; },
                                kStoryFrames));
    test::pumpFrames(30);
    // Still row 9 after another thirty frames: the story is held by the tap it waits for and does
    // not run on by itself.
    EXPECT_EQ(story->currentRow(), 9);
    EXPECT_EQ(story->clickMode(), battleview::StoryManager::ClickMode::Rect);
    // The point is given in the touch node's own coordinates and turned into world coordinates,
    // which is what the injected tap takes.
    engine::touch::tap(story->touchNode()->convertToWorldSpace({600, 260}));
    // The fight runs between the tap and the role panel, so this wait has the long limit and not
    // the watchdog's.
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kStoryFrames));
    EXPECT_EQ(story->currentRow(), 17);
    ASSERT_NE(battle->getSceneModel(), nullptr);
    EXPECT_EQ(battle->getSceneModel()->gate->curRound, 2) << "won in the second round";
    EXPECT_EQ(battle->getSceneModel()->gate->result, "win");
    tapAfterCover(stackedNode("login.role", "btn_confirm"));
    ASSERT_TRUE(test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kStoryFrames));
    EXPECT_THAT(receivedActions(),
                ElementsAre("player/beforeLogin", "player/create", "player/getLoginData"));
}

// The skip button leaves the battle where it is and goes straight to the role panel.
TEST_F(EnterGame, TheOpeningBattlesSkipButtonGoesToTheRolePanel) {
    startServer(decoded(kNoRole));
    battleview::BattleView* battle = enterOpeningBattle();
    ASSERT_NE(battle, nullptr);
    battleview::StoryManager* story = battle->storyManager();
    // The skip is tried while the story stands at its wait for the hand's tap. That is the harder
    // moment, as the click area still has to be cleared.
    ASSERT_TRUE(test::pumpUntil([&] { return story->currentRow() == 9; }, kStoryFrames));
    engine::Node* skip = battle->storyButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->isVisible());
    engine::touch::tap(engine::touch::centreOf(*skip));
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kWatchdogFrames));
    // The same row as after the whole story has been played, so the role panel finds the story in
    // the state it expects either way.
    EXPECT_EQ(story->currentRow(), 17);
    EXPECT_FALSE(skip->isVisible());
    EXPECT_TRUE(story->roleNameBlocked());
    // The hand's click area is gone: the role panel takes its taps.
    EXPECT_EQ(story->clickMode(), battleview::StoryManager::ClickMode::Pass);
}

// The story's way to the city asks again on OK after a failed "player/getLoginData".
TEST_F(EnterGame, TheOpeningBattlesWayToTheCityAsksAgainOnOk) {
    // The list makes the first request for the login data fail with code 7 and the second succeed.
    startServer(decoded(kNoRole), decoded(kCreated),
                makeList({decoded(R"({"code": 7, "message": "x"})"), decoded(kLoginData)}));
    battleview::BattleView* battle = enterOpeningBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(
        test::pumpUntil([&] { return battle->storyManager()->currentRow() == 9; }, kStoryFrames));
    engine::touch::tap(engine::touch::centreOf(*battle->storyButton()));
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kWatchdogFrames));
    tapAfterCover(stackedNode("login.role", "btn_confirm"));
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
    EXPECT_EQ(panelText("node_desc"), "Your player data could not be loaded. Tap OK to try again.");
    // The battle stays the root view while the data is missing, so a failure does not leave the
    // player on a half-entered city.
    EXPECT_EQ(ui_->curViewName(), "battle.view");
    tapPanel("btn_confirm");
    ASSERT_TRUE(test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kStoryFrames));
    // The retry repeats only the login data. A second "player/create" would ask for a role that
    // already exists.
    EXPECT_THAT(receivedActions(), ElementsAre("player/beforeLogin", "player/create",
                                               "player/getLoginData", "player/getLoginData"));
}

// playerId that is no positive whole number counts as no role; the two flags count only as
// true or 1.
TEST_F(EnterGame, OnlyAPositiveWholePlayerIdIsARole) {
    // Zero, a negative number, a fraction, a string and a boolean each stand where the id should
    // be. The last row adds "yes" as the maxPlayer flag, which is neither true nor 1, so the start
    // is not stopped as on a full server.
    const char* const noRoles[] = {R"({"code": 0, "data": {"playerId": 0}})",
                                   R"({"code": 0, "data": {"playerId": -3}})",
                                   R"({"code": 0, "data": {"playerId": 2.5}})",
                                   R"({"code": 0, "data": {"playerId": "abc"}})",
                                   R"({"code": 0, "data": {"playerId": true}})",
                                   R"({"code": 0, "data": {"maxPlayer": "yes", "playerId": 0}})"};
    app::IS_JUMP_NEWBIE_SCENE = true;
    for (const char* reply : noRoles) {
        SCOPED_TRACE(reply);
        // Each round starts from nothing: a new server with the next reply, no login screen, no
        // root view and no link. Without this the sign-in could go over the link of the round
        // before.
        server_.stop();
        startServer(decoded(reply));
        login_.reset();
        if (ui_->getUIRoot()) ui_->closeUIRoot();
        net_->shutDown(NoCloseHandler::Yes);
        LoginView& login = readyLogin();
        login.onLoginServer();
        ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kWatchdogFrames));
        EXPECT_TRUE(login.serverMaxPlayerData().empty());
        // The role panel is closed here so that the next round's wait cannot be met by the panel
        // of this one.
        view("login.role")->onClose();
    }
}

// A refused "player/create" leaves the panel with the name as typed; a second tap within 5 s
// sends nothing, one after it sends again.
TEST_F(EnterGame, ARefusedCreateKeepsThePanelAndTheThrottleHoldsFiveSeconds) {
    startServer(decoded(kNoRole), decoded(R"({"code": 7, "message": "x"})"));
    app::IS_JUMP_NEWBIE_SCENE = true;
    LoginView& login = readyLogin();
    login.onLoginServer();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kWatchdogFrames));
    test::pumpFrames(30);
    auto* role = dynamic_cast<RolePanel*>(view("login.role"));
    // The suggestion is cleared before typing, so that the field holds exactly "Hero12", which at
    // 6 characters is just within the limit.
    role->inputName()->setString("");
    typeInto(role->inputName(), "Hero12");
    role->onConfirm();
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
    EXPECT_EQ(panelText("node_desc"), "The server could not do that (error 7).");
    tapPanel("btn_confirm");
    ASSERT_TRUE(stacked("login.role"));
    EXPECT_EQ(role->currentName(), "Hero12");
    // Confirmed again right after the refusal, within five seconds of the first try. The name is
    // still valid, so the throttle alone holds the request back.
    role->onConfirm();
    test::pumpFrames(30);
    EXPECT_THAT(receivedActions(), ElementsAre("player/beforeLogin", "player/create"));
    // Five seconds at 60 frames each. Together with the thirty frames above, the time since the
    // first try is safely past the limit.
    test::pumpFrames(5 * 60);
    role->onConfirm();
    // Three in all: the sign-in and two creations. The tap made during the throttle was dropped
    // and not saved up for later.
    ASSERT_TRUE(test::pumpUntil([&] { return server_.received.size() == 3; }, kWatchdogFrames));
    EXPECT_EQ(server_.received[2].get("name"), Value("Hero12"));
}

// A failed login data after the creation asks again on the panel's OK, as often as confirmed.
TEST_F(EnterGame, AFailedLoginDataAfterTheCreationAsksAgainOnOk) {
    // Two refusals and then the good reply, to show that the retry is not limited to a single one.
    startServer(decoded(kNoRole), decoded(kCreated),
                makeList({decoded(R"({"code": 7, "message": "x"})"),
                          decoded(R"({"code": 7, "message": "x"})"), decoded(kLoginData)}));
    app::IS_JUMP_NEWBIE_SCENE = true;
    LoginView& login = readyLogin();
    login.onLoginServer();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kWatchdogFrames));
    tapAfterCover(stackedNode("login.role", "btn_confirm"));
    for (int failure = 0; failure < 2; ++failure) {
        // Waiting for exactly one panel also checks that the failed one closed on its OK and that
        // the panels do not pile up.
        ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
        EXPECT_EQ(panelText("node_desc"),
                  "Your player data could not be loaded. Tap OK to try again.");
        tapPanel("btn_confirm");
    }
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
    EXPECT_THAT(receivedActions(),
                ElementsAre("player/beforeLogin", "player/create", "player/getLoginData",
                            "player/getLoginData", "player/getLoginData"));
}

// The login data's reply lost with the link after the creation: the silent reconnection asks
// again, the second loss ends in the link's panel within the reply time-outs, and its OK reaches
// the city once the server answers.
struct LostReply {
    const char* name;
    const char* reply;  // nullptr: a tagged reply that is not UTF-8
    const char* panel;
};

class EnterGameLostReply : public EnterGame, public ::testing::WithParamInterface<LostReply> {};

TEST_P(EnterGameLostReply, EndsInAPanelWhoseRetryReachesTheCity) {
    const LostReply& c = GetParam();
    // The server puts the tag of the request in place of {requestTag}, so this reply can be
    // matched to its request. The byte \xff never occurs in UTF-8, which makes the text unreadable
    // although its tag is right.
    const Value lost =
        c.reply ? decoded(c.reply)
                : makeMap({{"text", std::string(R"({"requestTag":{requestTag},"code":0,"data":")") +
                                        "\xff\"}"}});
    app::IS_JUMP_NEWBIE_SCENE = true;
    app::PLATFORM = app::Platform::Android;
    app::IS_LONG_NET_CONNECT = false;
    // The reply is lost twice, the first time answered by the silent reconnection and the second
    // by the panel. The third request gets the good one.
    startServer(decoded(kNoRole), decoded(kCreated), makeList({lost, lost, decoded(kLoginData)}));
    net_->setConnectTimeOut(1);
    LoginView& login = readyLogin();
    login.onLoginServer();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.role"); }, kWatchdogFrames));
    tapAfterCover(stackedNode("login.role", "btn_confirm"));
    // Two reply time-outs at 60 frames a second, and the reconnections' own steps.
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, 2 * 60 + 120));
    EXPECT_EQ(panelText("node_desc"), c.panel);
    // The role panel must still be there under the message: the creation went through, and the
    // game has not moved on yet.
    EXPECT_TRUE(stacked("login.role"));
    tapPanel("btn_confirm");
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
    std::vector<std::string> actions = receivedActions();
    // How often this action arrives depends on the timing, so it is taken out before the exact
    // order is compared.
    std::erase(actions, "player/iAmOnline");
    // Each reconnection is followed by a new request for the login data, while "player/create"
    // stays at one: a lost reply must not create a second role.
    EXPECT_THAT(actions, ElementsAre("player/beforeLogin", "player/create", "player/getLoginData",
                                     "player/reConnect", "player/getLoginData", "player/reConnect",
                                     "player/getLoginData"));
    // Failed replies are the subject of this test, so what was gathered in errors_ is dropped and
    // not checked.
    errors_.clear();
}

constexpr const char* kTimeOutText = "The server did not answer in time. Please try again.";

// "UntaggedText" arrives, but nothing ties it to the request, so it ends in the time-out just as
// silence does. "NotUtf8" carries the tag, so the request gets its answer and the player reads
// that the answer was not understood.
INSTANTIATE_TEST_SUITE_P(
    Replies, EnterGameLostReply,
    ::testing::Values(
        LostReply{"Silent", R"({"silence": true})", kTimeOutText},
        LostReply{"Dropped", R"({"silence": true, "close": {"code": 4001, "reason": "x"}})",
                  kTimeOutText},
        LostReply{"UntaggedText", R"({"text": "not json at all"})", kTimeOutText},
        LostReply{"NotUtf8", nullptr, "The server sent an answer the game does not understand."}),
    [](const ::testing::TestParamInfo<LostReply>& info) { return std::string(info.param.name); });

// The login scripts of tests/fixtures/testserver/login/, each from Start to where it leads.
struct ScriptCase {
    // A row names a script and the state it must lead to. A null pointer means that no such view,
    // tip or panel is asked for; it does not check that none appeared.
    const char* file;
    const char* root;   // the root view at the end
    const char* view;   // a view stacked over the login screen; nullptr: none
    const char* tip;    // a tip shown; nullptr: none
    const char* panel;  // the standard panel's text; nullptr: none
    bool linkOpen;
    int ends;  // the application's end recorded
};

TEST_F(EnterGame, TheLoginScriptsLeadWhereTheyShould) {
    app::IS_JUMP_NEWBIE_SCENE = true;
    const ScriptCase cases[] = {
        {"full.json", "login.view", nullptr, "This server is full. Please choose another server.",
         nullptr, false, 0},
        {"banned.json", "login.view", "login.account_banned_tip", nullptr, nullptr, false, 0},
        {"other_release.json", "login.view", nullptr, nullptr,
         "This account belongs to another release of the game and cannot sign in here. The "
         "game will close.",
         false, 1},
        {"closed_while_waiting.json", "login.view", nullptr, nullptr,
         "The server did not answer in time. Please try again.", false, 0},
        {"create_refused.json", "login.view", "login.role", nullptr,
         "The server could not do that (error 7).", true, 0},
        // Last: the city the two reach is put aside when the next case closes the root.
        {"new_role.json", "city.view", nullptr, nullptr, nullptr, true, 0},
        {"existing_role.json", "city.view", nullptr, nullptr, nullptr, true, 0},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto text = readWholeFile(std::string(GAME_FIXTURES_DIR "/testserver/login/") + c.file);
        ASSERT_TRUE(text.ok());
        auto script = jsonDecode(*text);
        ASSERT_TRUE(script.ok());
        server_.stop();
        LoginFixture::startServer(*script);
        // The flag and the count are shared by all the cases, so they go back to their starting
        // values before the next script.
        app::IS_IN_GAME = false;
        ends_ = 0;
        login_.reset();
        if (ui_->getUIRoot()) ui_->closeUIRoot();
        net_->shutDown(NoCloseHandler::Yes);
        test::LogCapture log;
        LoginView& login = readyLogin();
        login.onLoginServer();
        ASSERT_TRUE(test::pumpUntil(
            [&] {
                // The first wait takes any of the possible ends, because the cases lead to
                // different ones. The last condition covers a start that ended without opening
                // anything, as on a full server.
                return ui_->curViewName() == "city.view" || panelCount() > 0 ||
                       stacked("login.account_banned_tip") || stacked("login.role") ||
                       !login.inLoginServerState();
            },
            kWatchdogFrames));
        // Two scripts come by here. "new_role.json" goes on to the city, and "create_refused.json"
        // ends in a panel with the role panel still open below it.
        if (stacked("login.role")) {
            tapAfterCover(stackedNode("login.role", "btn_confirm"));
            ASSERT_TRUE(test::pumpUntil(
                [&] { return ui_->curViewName() == "city.view" || panelCount() > 0; },
                kWatchdogFrames));
        }
        // The first wait may end as soon as the start's state is cleared, a little before the view
        // or the panel is there. This one waits for the state the row describes.
        ASSERT_TRUE(test::pumpUntil(
            [&] {
                return ui_->curViewName() == c.root && (!c.panel || panelCount() > 0) &&
                       (!c.view || stacked(c.view));
            },
            kWatchdogFrames));
        if (c.view) {
            EXPECT_TRUE(stacked(c.view));
        }
        if (c.tip) {
            EXPECT_TRUE(log.contains(std::string("[tip] ") + c.tip));
        }
        if (c.panel) {
            ASSERT_EQ(panelCount(), 1u);
            EXPECT_EQ(panelText("node_desc"), c.panel);
            // The OK comes before the two checks below because it matters to them: for
            // "other_release.json" the application's end is expected once the panel has been
            // confirmed.
            tapPanel("btn_confirm");
        }
        EXPECT_EQ(net_->isWSOK(), c.linkOpen);
        EXPECT_EQ(ends_, c.ends);
        // Views left on the stack, such as the ban notice, would satisfy the first wait of the
        // next case.
        ui_->closeAllStackUI();
    }
}

// --- The name rules
// --------------------------------------------------------------------------------

struct NameCase {
    const char* language;
    const char* name;
    bool ok;
    const char* cleaned;  // the field after a forbidden word; nullptr: unchanged
};

TEST_F(EnterGame, TheNameRulesCountCharactersAndFollowTheLanguage) {
    // The length counts characters and not bytes, from 2 to 6: "a" and "abcdefg" fail, while a
    // Chinese name of 6 characters in 18 bytes passes. A space and "é" are refused in "en" and
    // taken in "tc"; "123456" is refused in "cn" and taken in "en". A forbidden word is cut out
    // and the rest offered, so "xcheat" leaves "x".
    const NameCase cases[] = {
        {"en", "a", false, nullptr},           {"en", "abcdefg", false, nullptr},
        {"en", "abcdef", true, nullptr},       {"en", "ab", true, nullptr},
        {"cn", "勇者之心永恒", true, nullptr}, {"cn", "勇者之心永恒长", false, nullptr},
        {"en", "ab cd", false, nullptr},       {"en", "abcdé", false, nullptr},
        {"tc", "ab cd", true, nullptr},        {"tc", "abcdé", true, nullptr},
        {"cn", "123456", false, nullptr},      {"cn", "12,34", false, nullptr},
        {"en", "123456", true, nullptr},       {"en", "xcheat", false, "x"},
        {"cn", "外挂大王", false, "大王"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.name);
        // The word tool is loaded again after each change of the language, so that the check works
        // with the rules of the row's language.
        app::LANGUAGE = c.language;
        wordtool::load();
        const rolename::Verdict v = rolename::checkRoleName(c.name);
        EXPECT_EQ(v.ok, c.ok);
        // A cleaned name is given for forbidden words only. Other refusals leave it empty, and the
        // panel then keeps what was typed.
        EXPECT_EQ(v.cleaned, c.cleaned ? std::optional<std::string>(c.cleaned) : std::nullopt);
    }
    // The sample names are checked under "en", which refuses a space or an accented letter and so
    // is a strict test of the table.
    app::LANGUAGE = "en";
    wordtool::load();
    // Every suggestion the sample table can make passes, so a new player can take it.
    for (int64_t i = 1; i <= 100; ++i) {
        for (int64_t j = 1; j <= 100; ++j) {
            const std::string name = tsv::dataRow("name", Value(i)).getString("xing") +
                                     tsv::dataRow("name", Value(j)).getString("ming");
            ASSERT_TRUE(rolename::checkRoleName(name).ok) << name;
        }
    }
}

// The counter follows the field; a forbidden word is refused and removed from the field.
TEST_F(EnterGame, TheRolePanelCountsAndCleansTheField) {
    showLogin();
    ui_->stackUI("login.role", {Value(RolePanel::kCreateMode)});
    auto* role = dynamic_cast<RolePanel*>(view("login.role"));
    ASSERT_NE(role, nullptr);
    // The creation cannot be cancelled, since there is no role to go back to. The rename mode of
    // the same panel does show this button.
    EXPECT_FALSE(stackedNode("login.role", "btn_cancel")->isVisible());
    typeInto(role->inputName(), "");
    role->inputName()->setString("");
    typeInto(role->inputName(), "abc");
    EXPECT_EQ(role->labCount()->getString(), "(3/6)");
    role->inputName()->setString("");
    typeInto(role->inputName(), "");
    EXPECT_EQ(role->labCount()->getString(), "(0/6)");
    role->inputName()->setString("");
    typeInto(role->inputName(), "acheat");
    test::LogCapture log;
    role->onConfirm();
    EXPECT_TRUE(log.contains("[tip] A name has 2 to 6 characters and no forbidden words."));
    // "acheat" without the forbidden word leaves "a". That is itself too short, so the player has
    // to type again before a confirmation can pass.
    EXPECT_EQ(role->inputName()->getString(), "a");
    EXPECT_EQ(role->currentName(), "a");
}

// A channel without name limits shows the fixed text and sends nothing until a name is typed.
TEST_F(EnterGame, AChannelWithoutNameLimitsShowsTheFixedText) {
    // The fixture's channel settings have no entry of this name, so the panels find no limits from
    // which to draw a suggestion.
    app::CHANNEL = "no_such_channel";
    showLogin();
    for (const char* name : {"login.role", "login.name_force_change"}) {
        SCOPED_TRACE(name);
        if (std::string_view(name) == "login.role") {
            ui_->stackUI(name, {Value(RolePanel::kRenameMode)});
        } else {
            ui_->stackUI(name, {});
        }
        auto* panel = dynamic_cast<NamePanelBase*>(view(name));
        ASSERT_NE(panel, nullptr);
        // The fixed text is in the field for the player to see, but currentName() stays empty and
        // the counter at 0. The text can therefore never be sent as a name.
        EXPECT_EQ(panel->inputName()->getString(), rolename::kNoNameTable);
        EXPECT_EQ(panel->currentName(), "");
        EXPECT_EQ(panel->labCount()->getString(), "(0/6)");
        panel->onClose();
    }
}

// The forced rename clears the flag, posts the change and runs the city's continuation.
TEST_F(EnterGame, TheForcedRenameClearsTheFlagAndRunsTheContinuation) {
    startServer(decoded(kNoRole));
    // The link is opened directly, without the start's sign-in, so "player/changeName" is the
    // first and only action the server receives.
    net_->wsLogin(host_, Value(kAccountId), Value(kAccountSign));
    ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    showLogin();
    app::IN_NAME_FORCE_CHANGE = true;
    int continued = 0;
    int changes = 0;
    // The handler refers to local variables of this test, so it is unregistered at the end of the
    // body, before they go out of scope.
    message::regMessage("my_name_change", this,
                        [&](EnterGame&, std::string_view, Args) { ++changes; });
    // The continuation is passed as a function value. Counting its calls shows that it runs once,
    // and only after the change has been answered.
    ui_->stackUI("login.name_force_change", {Value::function([&](Args) {
                     ++continued;
                     return Value();
                 })});
    auto* panel = dynamic_cast<NameForceChangePanel*>(view("login.name_force_change"));
    ASSERT_NE(panel, nullptr);
    panel->inputName()->setString("");
    typeInto(panel->inputName(), "NewOne");
    panel->onConfirm();
    ASSERT_TRUE(test::pumpUntil([&] { return continued == 1; }, kWatchdogFrames));
    EXPECT_FALSE(app::IN_NAME_FORCE_CHANGE);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(stacked("login.name_force_change"));
    EXPECT_THAT(receivedActions(), ElementsAre("player/changeName"));
    EXPECT_EQ(server_.received[0].get("name"), Value("NewOne"));
    message::unRegTargetMessages(this);
}

// Renaming: a free rename while one is left, then a bought one after its price box, and
// nothing at all once no purchase is left.
TEST_F(EnterGame, RenameUsesAFreeTimeThenABoughtOneThenNone) {
    startServer(decoded(kNoRole));
    net_->wsLogin(host_, Value(kAccountId), Value(kAccountSign));
    ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    showLogin();
    // The player's counters and the price of a rename through the kit's screen host.
    Value used = makeTable();
    installScreenHost();
    uieasy::ScreenHost host = uieasy::screenHost();
    // Only three of the host's functions are replaced, on a copy of the installed one. The player
    // has 500 gold, and the scripted price is 100, so the bought rename does not fail for want of
    // money.
    host.player = [] { return makeMap({{"vip", 0}, {"gold", 500}}); };
    host.modulesRecord = [&used](int64_t id) { return id == 40 ? used : Value(); };
    host.serverTsv = [](std::string_view name) {
        if (name != "price") return Value();
        return makeMap(
            {{10, makeMap({{"priceId", 10}, {"cost", makeList({makeList({10002, 100})})}})}});
    };
    uieasy::setScreenHost(std::move(host));
    int changes = 0;
    message::regMessage("my_name_change", this,
                        [&](EnterGame&, std::string_view, Args) { ++changes; });
    // Each round opens a new panel, because a successful rename closes the one before. The panel
    // is returned for the last round, where it stays open and has to be closed by hand.
    auto rename = [&](const char* name) {
        ui_->stackUI("login.role", {Value(RolePanel::kRenameMode)});
        auto* panel = dynamic_cast<RolePanel*>(view("login.role"));
        EXPECT_TRUE(stackedNode("login.role", "btn_cancel")->isVisible());
        panel->inputName()->setString("");
        typeInto(panel->inputName(), name);
        panel->onConfirm();
        return panel;
    };

    rename("Free01");
    ASSERT_TRUE(test::pumpUntil([&] { return changes == 1; }, kWatchdogFrames));
    EXPECT_FALSE(stacked("login.role"));

    // One use is entered for the free rename, which uses up the free time and sends the next
    // attempt to the price box.
    used.set(RolePanel::kFreeRenameTimes, makeMap({{1, 1}}));
    rename("Paid01");
    engine::Node* yes = findNamed(ui_->messageLayer(), "btn_confirm");
    ASSERT_NE(yes, nullptr);
    // Still the one request of the free rename: the box holds the second back until the player
    // agrees to pay.
    EXPECT_EQ(server_.received.size(), 1u);
    test::pumpFrames(30);
    tapNode(yes);
    ASSERT_TRUE(test::pumpUntil([&] { return changes == 2; }, kWatchdogFrames));

    Value store = tsv::store().deepCopy();
    // The player's vip is 0, so "timesVip0" is the entry that counts. Setting it to 0 leaves no
    // purchase.
    store.get("common")
        .get("function_times")
        .set(RolePanel::kBoughtRenameTimes, makeMap({{"timesVip0", 0}}));
    tsv::setStore(store);
    RolePanel* last = rename("None01");
    test::pumpFrames(30);
    EXPECT_TRUE(stacked("login.role"));
    last->onClose();
    // No third change, and the lists below show that "None01" was never sent either.
    EXPECT_EQ(changes, 2);
    std::vector<std::string> names;
    for (const Value& r : server_.received)
        names.push_back(r.getString("name"));
    EXPECT_THAT(names, ElementsAre("Free01", "Paid01"));
    EXPECT_THAT(receivedActions(), ElementsAre("player/changeName", "player/changeName"));
    message::unRegTargetMessages(this);
}

// --- The agreements
// --------------------------------------------------------------------------------

// The popup holds the network check back until it is accepted, and stores "ok".
TEST_F(EnterGame, TheConsentPopupGatesTheNetworkCheckAndStoresOk) {
    app::IS_NEED_XIEYI_LOGIN = true;
    test::LogCapture log;
    LoginView& login = showLogin();
    login.beginShow();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.xieyi_login"); }, kWatchdogFrames));
    test::pumpFrames(30);
    // The popup has been open for thirty frames without the check being logged, and the state is
    // still Init, so it is the consent and not a delay that holds it back.
    EXPECT_FALSE(log.contains("checkNetState"));
    EXPECT_EQ(login.state(), LoginView::State::Init);
    tapNode(stackedNode("login.xieyi_login", "btn_ok"));
    EXPECT_FALSE(stacked("login.xieyi_login"));
    EXPECT_EQ(userdata::getLocalData("fuck_ys_ok"), Value("ok"));
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() != LoginView::State::Init; }, kWatchdogFrames));

    // Accepted once, not asked again.
    login_.reset();
    ui_->closeUIRoot();
    LoginView& again = showLogin();
    again.beginShow();
    test::pumpFrames(30);
    EXPECT_FALSE(stacked("login.xieyi_login"));
}

// A channel whose settings ask for consent in both places: the popup over the login screen, and
// after it the check box, which starts unticked until the popup's answer is stored.
TEST_F(EnterGame, AConsentChannelShowsThePopupAndTheCheckBox) {
    app::SettingsOverrides port;
    port.port = 1;
    auto settings = app::loadSettings(GAME_FIXTURES_DIR "/login/settings_xieyi.json", port);
    ASSERT_TRUE(settings.ok()) << settings.error().message;
    // Loading the application's settings replaces the two consent flags that SetUp had switched
    // off, so here they come from the settings file and not from the test.
    ASSERT_TRUE(app::load(app::Sources{*settings, makeMap({{"chan", "test_channel"}})}));
    app::LANGUAGE = "en";
    EXPECT_TRUE(app::IS_NEED_XIEYI_LOGIN);
    EXPECT_TRUE(app::IS_NEED_XIEYI);
    LoginView& login = showLogin();
    login.beginShow();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("login.xieyi_login"); }, kWatchdogFrames));
    // Shown while the popup is still open: no answer is stored yet, so the check box has to start
    // unticked.
    login.showXieYi();
    EXPECT_TRUE(loginNode("panel_xieyi")->isVisible());
    EXPECT_FALSE(login.btnYsOk());
    test::pumpFrames(30);
    tapNode(stackedNode("login.xieyi_login", "btn_ok"));
    // The box reads the store when it is shown, so it is shown again after the popup has stored
    // its "ok".
    login.showXieYi();
    EXPECT_TRUE(login.btnYsOk());
}

// Declining asks first; cancelling that box leaves the popup open, its OK ends the application.
TEST_F(EnterGame, DecliningThenCancellingLeavesThePopupOpen) {
    installScreenHost();
    showLogin();
    ui_->stackUI("login.xieyi_login", {});
    test::pumpFrames(30);
    tapNode(stackedNode("login.xieyi_login", "btn_no"));
    engine::Node* cancel = findNamed(ui_->messageLayer(), "btn_cancel");
    ASSERT_NE(cancel, nullptr);
    test::pumpFrames(30);
    tapNode(cancel);
    test::pumpFrames(2);
    EXPECT_TRUE(stacked("login.xieyi_login"));
    EXPECT_EQ(ends_, 0);
    // Declining a second time brings up a new box, which is why its button is looked up again
    // below instead of using the earlier pointer.
    tapNode(stackedNode("login.xieyi_login", "btn_no"));
    test::pumpFrames(30);
    tapNode(findNamed(ui_->messageLayer(), "btn_confirm"));
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(stacked("login.xieyi_login"));
}

// The check box: its state from the store, unticking stores "not_ok" with the tip, ticking "ok";
// a stored value that is neither counts as not accepted.
TEST_F(EnterGame, TheCheckBoxFollowsAndSetsTheStoredAnswer) {
    app::IS_NEED_XIEYI = true;
    for (const char* stored : {"ok", "maybe"}) {
        SCOPED_TRACE(stored);
        // The answer is stored before the screen is built, because showXieYi() takes the state of
        // the box from it.
        userdata::setLocalData("fuck_ys_ok", Value(stored));
        login_.reset();
        if (ui_->getUIRoot()) ui_->closeUIRoot();
        test::LogCapture log;
        LoginView& login = showLogin();
        login.showXieYi();
        auto* box = dynamic_cast<engine::CheckBox*>(loginNode("check_box_xieyi"));
        ASSERT_NE(box, nullptr);
        const bool ok = std::string_view(stored) == "ok";
        EXPECT_TRUE(loginNode("panel_xieyi")->isVisible());
        EXPECT_EQ(login.btnYsOk(), ok);
        EXPECT_EQ(box->isSelected(), ok);
        // The tip comes exactly when the answer is not "ok". An accepted agreement must not nag
        // the player.
        EXPECT_EQ(log.contains("[tip] Please accept"), !ok);
    }
    // The loop ended with "maybe", so the screen still standing has an unticked box. The first tap
    // below therefore ticks it and the second unticks it.
    LoginView& login = *login_;
    auto* box = dynamic_cast<engine::CheckBox*>(loginNode("check_box_xieyi"));
    test::LogCapture log;
    tapNode(box);
    EXPECT_TRUE(login.btnYsOk());
    EXPECT_EQ(userdata::getLocalData("fuck_ys_ok"), Value("ok"));
    tapNode(box);
    EXPECT_FALSE(login.btnYsOk());
    EXPECT_EQ(userdata::getLocalData("fuck_ys_ok"), Value("not_ok"));
    EXPECT_TRUE(log.contains("[tip] Please accept"));
}

// A table of 12 rows whose row 7 has no text shows rows 1 to 6, five blocks in the frame after
// the first pause.
TEST_F(EnterGame, TheViewerStopsAtTheFirstRowWithoutText) {
    Value rows = makeTable();
    // Row 7 does exist, but without a "text". The rows after it have one, so a reader that merely
    // skipped the gap would return 11 paragraphs and not 6.
    for (int64_t n = 1; n <= 12; ++n)
        rows.set(n, n == 7 ? makeMap({{"other", "x"}})
                           : makeMap({{"text", "Paragraph " + std::to_string(n)}}));
    Value store = tsv::store().deepCopy();
    store.get("data").set("yd_yonghuxieyi", rows);
    tsv::setStore(store);
    EXPECT_EQ(xieyi::paragraphs(1).size(), 6u);
    // A number with no agreement behind it gives an empty list and not an error.
    EXPECT_EQ(xieyi::paragraphs(9).size(), 0u);

    showLogin();
    ui_->stackUI("login.xieyi", {Value(1)});
    auto* viewer = dynamic_cast<XieYiPanel*>(view("login.xieyi"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(text("login.xieyi", "lab_title")->getString(), "User Agreement");
    std::vector<size_t> counts;
    for (int frame = 0; frame < 5; ++frame) {
        // The count is taken before the frame is pumped, so the state right after opening is
        // included. The list must be seen with 5 blocks on its way to 6, which a list filled in
        // one go would never show.
        counts.push_back(viewer->list()->getItems().size());
        test::pumpFrames(1);
    }
    EXPECT_EQ(viewer->list()->getItems().size(), 6u);
    EXPECT_NE(std::find(counts.begin(), counts.end(), 5u), counts.end());
}

// --- The notices
// -----------------------------------------------------------------------------------

class ScopedTz {
public:
    // Sets the zone for the whole process and keeps the old value as a copy, because the pointer
    // from getenv() need not survive the setenv() that follows.
    explicit ScopedTz(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
    }
    ~ScopedTz() {
        // A variable that was not set before is removed again and not left empty, since an empty
        // TZ does not mean the same as none.
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
    }

private:
    std::optional<std::string> old_;
};

TEST_F(EnterGame, TheBanMessageSplitsAndShowsTheEndInTheDevicesZone) {
    struct Case {
        const char* zone;
        Value message;
        const char* text;
        std::optional<std::string> end;
    };
    // The same moment is shown as 23:13:20 in UTC and, nine hours ahead, as 08:13:20 of the next
    // day in Tokyo. An end that is not a whole number, such as "soon" or "12.5", is dropped while
    // the text before the "@@" is kept. A message that is no string gives neither.
    const Case cases[] = {
        {"UTC", Value("Cheating@@1700003600"), "Cheating", "2023-11-14 23:13:20"},
        {"Asia/Tokyo", Value("Cheating@@1700003600"), "Cheating", "2023-11-15 08:13:20"},
        {"UTC", Value("@@1700003600"), "", "2023-11-14 23:13:20"},
        {"UTC", Value("Cheating"), "Cheating", std::nullopt},
        {"UTC", Value("Cheating@@soon"), "Cheating", std::nullopt},
        {"UTC", Value("Cheating@@12.5"), "Cheating", std::nullopt},
        {"UTC", Value(42), "", std::nullopt},
        {"UTC", Value(), "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.message.describe());
        // Set before the message is split, because the end is turned into local time during the
        // split.
        ScopedTz zone(c.zone);
        const loginnotice::BanMessage ban = loginnotice::splitBanMessage(c.message);
        EXPECT_EQ(ban.text, c.text);
        EXPECT_EQ(ban.endTime, c.end);
    }
}

TEST_F(EnterGame, TheBanNoticeShowsTheTimeOnlyWithOne) {
    ScopedTz zone("UTC");
    showLogin();
    // A ban without a reason but with an end: the notice stays empty and the time is shown all the
    // same.
    ui_->stackUI("login.account_banned_tip", {Value("@@1700003600")});
    EXPECT_EQ(text("login.account_banned_tip", "lab_notice")->getString(), "");
    EXPECT_TRUE(text("login.account_banned_tip", "lab_end_time")->isVisible());
    EXPECT_EQ(text("login.account_banned_tip", "lab_end_time")->getString(), "2023-11-14 23:13:20");
    view("login.account_banned_tip")->onClose();
    ui_->stackUI("login.account_banned_tip", {Value("Cheating")});
    EXPECT_EQ(text("login.account_banned_tip", "lab_notice")->getString(), "Cheating");
    // The caption goes together with the time, so no label is left standing before an empty place.
    EXPECT_FALSE(text("login.account_banned_tip", "lab_end_caption")->isVisible());
    EXPECT_FALSE(text("login.account_banned_tip", "lab_end_time")->isVisible());
    // Only the OK closes it.
    test::pumpFrames(30);
    // A tap near the corner, away from the button. The frames before it make sure that the notice
    // is not kept open merely by still being on its way in.
    engine::touch::tap({5, 5});
    EXPECT_TRUE(stacked("login.account_banned_tip"));
    tapNode(stackedNode("login.account_banned_tip", "btn_confirm"));
    EXPECT_FALSE(stacked("login.account_banned_tip"));
}

TEST_F(EnterGame, TheMemoWithoutARecordShowsThatThereIsNone) {
    showLogin();
    // Opened without an argument, as when there is no memo to show. The two panels exclude each
    // other, and the second half of the test checks the opposite pair.
    ui_->stackUI("login.memo", {});
    EXPECT_TRUE(stackedNode("login.memo", "panel_no")->isVisible());
    EXPECT_FALSE(stackedNode("login.memo", "panel_content")->isVisible());
    view("login.memo")->onClose();
    ui_->stackUI("login.memo", {makeMap({{"title", "News"}, {"content", "A new hero"}})});
    EXPECT_FALSE(stackedNode("login.memo", "panel_no")->isVisible());
    EXPECT_TRUE(stackedNode("login.memo", "panel_content")->isVisible());
    EXPECT_EQ(text("login.memo", "lab_title")->getString(), "News");
    auto* list = dynamic_cast<engine::ListView*>(stackedNode("login.memo", "list_content"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 1u);
}

}  // namespace
