// The login screen's start against the loopback test server, run in this process on the
// engine's io loop: with the account the login returned in the account model, the start from
// the link to the city, the outcomes of "player/beforeLogin" and "player/getLoginData", the
// reply time-out by platform and channel, and a screen that closes while it waits.

#include "views/login/login_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_socket.h"
#include "log_capture.h"
#include "login_fixture.h"
#include "utils/message.h"

namespace {

using test::kAccountId;
using test::kAccountSign;
using test::kWatchdogFrames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kWelcome = R"({"code": 0, "data": {"playerId": 500012}})";
constexpr const char* kLoginData = R"({"code": 0, "data": {"time": 1767225600}})";

class LoginLoopback : public test::LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The account the account login returned.
        account_->set("accountId", Value(kAccountId));
        account_->set("accountSign", Value(kAccountSign));
    }

    // The server, answering the two login requests with these replies.
    void startServer(const char* beforeLogin, const char* loginData = kLoginData,
                     double delay = 0) {
        auto first = jsonDecode(beforeLogin);
        auto second = jsonDecode(loginData);
        ASSERT_TRUE(first && second) << beforeLogin << " " << loginData;
        if (delay > 0) {
            first->set("delay", delay);
            second->set("delay", delay);
        }
        startServer(*first, *second);
    }
    // A reply is a record, or a list of records used in turn (docs/testserver.md).
    void startServer(Value beforeLogin, Value loginData) {
        Value actions = makeMap({{"player/beforeLogin", beforeLogin},
                                 {"player/getLoginData", loginData},
                                 {"player/reConnect", makeMap({{"code", 0}})},
                                 {"player/iAmOnline", makeMap({{"code", 0}})}});
        LoginFixture::startServer(makeMap({{"ws", makeMap({{"actions", actions}})}}));
    }

    // The shown login screen, its start under way.
    LoginView& startedLogin() {
        // The chosen server is a row of the list.
        app::SERVER_LIST = makeList({test::serverRow(5, 1, app::GAME_URL.value_or(""))});
        LoginView& login = showLogin();
        login.beginShow();
        // The agreements as the update step leaves them on a channel that asks for none.
        login.showXieYi();
        login.onLoginServer();
        return login;
    }
};

TEST_F(LoginLoopback, StartSignsInWithTheAccountOfTheModelAndMakesTheCityTheRoot) {
    startServer(kWelcome);
    test::LogCapture log;
    LoginView& login = startedLogin();
    EXPECT_FALSE(login.isReloaded());
    EXPECT_EQ(engine::AudioEngine::instance().getMusicFile(), "res/sound/music/embattle.mp3");
    // A second start while one is under way does nothing.
    login.onLoginServer();
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));

    ASSERT_EQ(server_.openings.size(), 1u);
    EXPECT_EQ(server_.openings[0].at("VXAccountId"), kAccountId);
    EXPECT_EQ(server_.openings[0].at("VXAccountSign"), kAccountSign);
    EXPECT_EQ(server_.openings[0].at("VXServerId"), "5");
    ASSERT_THAT(receivedActions(), ElementsAre("player/beforeLogin", "player/getLoginData"));
    EXPECT_EQ(server_.received[0].get("serverId"), Value(5));
    EXPECT_EQ(server_.received[0].get("accountId"), Value(kAccountId));
    EXPECT_EQ(server_.received[0].get("accountSign"), Value(kAccountSign));

    EXPECT_TRUE(app::IS_IN_GAME);
    EXPECT_FALSE(app::IN_NAME_FORCE_CHANGE);
    EXPECT_TRUE(net_->isWSOK());
    // The account model holds the account, so a dropped link reconnects with it.
    EXPECT_EQ(account_->get("accountSign"), Value(kAccountSign));
    EXPECT_EQ(account_->get("playerId"), Value(500012));
    // The login screen closed; the city is the root with its top bar.
    EXPECT_EQ(login_->getParent(), nullptr);
    EXPECT_NE(ui_->topUI(), nullptr);
    EXPECT_TRUE(log.contains("eventTracking"));
    // The store's orders are asked for at the end of the load.
    EXPECT_TRUE(test::pumpUntil([&] { return log.contains("checkOrder"); }, 60));
    EXPECT_FALSE(log.contains(kAccountSign));
    EXPECT_EQ(panelCount(), 0u);
    EXPECT_THAT(errors_, IsEmpty());
}

// The account's userUrl names the link's address when it passes the host check; one that fails
// it is ignored, and the link goes to the chosen server.
TEST_F(LoginLoopback, TheAccountsUserUrlIsUsedOnlyWhenItIsAHostAndPort) {
    startServer(kWelcome);
    struct Case {
        std::string userUrl;
        std::string gameUrl;
    };
    const Case cases[] = {
        {host_, "127.0.0.1:1"},
        {"evil/x?", host_},
        {"user@127.0.0.1" + host_.substr(host_.find(':')), host_},
        {"127.0.0.1:0", host_},
        {"", host_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userUrl);
        account_->set("userUrl", Value(c.userUrl));
        app::GAME_URL = c.gameUrl;
        const size_t openings = server_.openings.size();
        login_.reset();
        if (ui_->getUIRoot()) ui_->closeUIRoot();
        net_->shutDown(NoCloseHandler::Yes);
        LoginView& login = startedLogin();
        ASSERT_TRUE(
            test::pumpUntil([&] { return server_.openings.size() > openings; }, kWatchdogFrames));
        ASSERT_TRUE(net_->curWSLoginData().has_value());
        EXPECT_EQ(net_->curWSLoginData()->host, host_);
        ASSERT_TRUE(
            test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
        EXPECT_FALSE(login.inLoginServerState());
        app::IS_IN_GAME = false;
    }
}

TEST_F(LoginLoopback, AnErrorOfTheLinkEndsTheStartSoThePlayerMayStartAgain) {
    startServer(kWelcome);
    LoginView& login = startedLogin();
    ASSERT_TRUE(login.inLoginServerState());
    message::postMessage("msg_ws_error");
    EXPECT_FALSE(login.inLoginServerState());
}

TEST_F(LoginLoopback, AnOpenLinkToTheSameHostAndAccountIsKept) {
    startServer(R"({"code": 0, "data": {"playerId": 500012, "mustChangeName": true}})");
    net_->wsLogin(host_, Value(kAccountId), Value(kAccountSign));
    ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    startedLogin();
    // The request goes at once, over the open link.
    EXPECT_EQ(net_->awaitedCount(), 1u);
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
    EXPECT_EQ(server_.openings.size(), 1u);
    EXPECT_TRUE(app::IN_NAME_FORCE_CHANGE);
}

// What the player meets when the server does not let the login through.
struct Refusal {
    const char* name;
    const char* beforeLogin;
    const char* loginData;
    std::vector<std::string> actions;
    const char* panel;  // the content of the panel shown; nullptr: none
    const char* tip;    // a tip shown; nullptr: none
    bool linkOpen;
    bool inGame;
    bool endsOnOk;               // the panel's OK ends the application
    const char* view = nullptr;  // a view stacked over the login screen
    bool startsAgain = true;     // a new start begins (a full server refuses it at once)
};

class LoginRefusal : public LoginLoopback, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoginRefusal, EndsTheStartAndLeavesTheLoginScreen) {
    const Refusal& r = GetParam();
    startServer(r.beforeLogin, r.loginData);
    test::LogCapture log;
    LoginView& login = startedLogin();
    ASSERT_TRUE(login.inLoginServerState());
    ASSERT_TRUE(test::pumpUntil([&] { return !login.inLoginServerState(); }, kWatchdogFrames));
    test::pumpFrames(30);

    EXPECT_EQ(receivedActions(), r.actions);
    if (r.panel) {
        EXPECT_EQ(panelCount(), 1u);
        EXPECT_EQ(panelText("node_desc"), r.panel);
    } else {
        EXPECT_EQ(panelCount(), 0u);
    }
    if (r.tip) {
        EXPECT_TRUE(log.contains(std::string("[tip] ") + r.tip));
    }
    if (r.view) {
        EXPECT_TRUE(stacked(r.view));
        ui_->getStackViewByName(r.view)->onClose();
    }
    EXPECT_EQ(net_->isWSOK(), r.linkOpen);
    EXPECT_EQ(app::IS_IN_GAME, r.inGame);
    EXPECT_EQ(ui_->curViewName(), "login.view");
    // No reconnection follows a refusal.
    EXPECT_EQ(server_.openings.size(), 1u);
    EXPECT_EQ(ends_, 0);
    EXPECT_THAT(errors_, IsEmpty());

    // After the panel, the player may start again.
    if (panelCount() > 0) tapPanel("btn_confirm");
    EXPECT_EQ(ends_, r.endsOnOk ? 1 : 0);
    if (r.endsOnOk) return;
    EXPECT_FALSE(login.inLoginServerState());
    test::LogCapture again;
    login.onLoginServer();
    EXPECT_EQ(login.inLoginServerState(), r.startsAgain);
    if (!r.startsAgain) {
        EXPECT_TRUE(again.contains(std::string("[tip] ") + r.tip));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LoginRefusal,
    ::testing::Values(Refusal{"Full",
                              R"({"code": 0, "data": {"maxPlayer": true, "playerId": 500012}})",
                              kLoginData,
                              {"player/beforeLogin"},
                              nullptr,
                              "This server is full. Please choose another server.",
                              false,
                              true,
                              false,
                              nullptr,
                              false},
                      Refusal{"Banned",
                              R"({"code": -14, "message": "banned@@1700003600"})",
                              kLoginData,
                              {"player/beforeLogin"},
                              nullptr,
                              nullptr,
                              false,
                              false,
                              false,
                              "login.account_banned_tip"},
                      Refusal{
                          "OtherRelease",
                          R"({"code": 404, "message": "x"})",
                          kLoginData,
                          {"player/beforeLogin"},
                          "This account belongs to another release of the game and cannot sign in "
                          "here. The game will close.",
                          nullptr,
                          false,
                          false,
                          true},
                      Refusal{"OtherCode",
                              R"({"code": 7, "message": "x"})",
                              kLoginData,
                              {"player/beforeLogin"},
                              "The server could not do that (error 7).",
                              nullptr,
                              false,
                              false,
                              false},
                      Refusal{"NoLoginData",
                              kWelcome,
                              R"({"code": 7, "message": "x"})",
                              {"player/beforeLogin", "player/getLoginData"},
                              "The server could not do that (error 7).",
                              nullptr,
                              false,
                              true,
                              false}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The link ends before "player/beforeLogin" is answered: the server closes it, or stays silent
// until the reply time-out. The close ends the login, so that Start begins a new one.
struct LinkEnd {
    const char* name;
    const char* beforeLogin;
};

class LoginLinkEnd : public LoginLoopback, public ::testing::WithParamInterface<LinkEnd> {};

TEST_P(LoginLinkEnd, EndsTheLoginAndStartBeginsANewOne) {
    app::PLATFORM = app::Platform::Android;
    app::IS_LONG_NET_CONNECT = false;
    startServer(GetParam().beforeLogin);
    net_->setConnectTimeOut(1);
    LoginView& login = startedLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
    EXPECT_EQ(panelText("node_desc"), "The server did not answer in time. Please try again.");
    EXPECT_FALSE(login.inLoginServerState());
    EXPECT_FALSE(net_->isWSOK());

    tapPanel("btn_confirm");
    login.onLoginServer();
    EXPECT_TRUE(login.inLoginServerState());
    ASSERT_TRUE(test::pumpUntil([&] { return server_.received.size() == 2; }, kWatchdogFrames));
    EXPECT_EQ(server_.openings.size(), 2u);
    EXPECT_THAT(receivedActions(), ElementsAre("player/beforeLogin", "player/beforeLogin"));
    EXPECT_THAT(errors_, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LoginLinkEnd,
    ::testing::Values(LinkEnd{"ClosedByTheServer",
                              R"({"silence": true, "close": {"code": 4001, "reason": "x"}})"},
                      LinkEnd{"SilentUntilTheTimeOut", R"({"silence": true})"}),
    [](const ::testing::TestParamInfo<LinkEnd>& info) { return std::string(info.param.name); });

// What the server does wrong during a login, and where the player goes on from there: the
// standard error panel, whose OK leaves a login screen on which Start works (or reloads, when
// there is no screen left), or the city after all.
struct WrongServer {
    const char* name;
    Value (*beforeLogin)();
    Value (*loginData)();
    const char* panel;  // nullptr: the login reaches the city
    bool reloadsOnOk;
    size_t reports;  // errors reported through the hook
};

Value reply(const char* json) {
    return jsonDecode(json).valueOr(Value());
}
Value welcome() {
    return reply(kWelcome);
}
Value loginData() {
    return reply(kLoginData);
}
// A reply whose text begins with the tag and is then no JSON.
Value replyText(std::string rest) {
    return makeMap({{"text", R"({"requestTag":{requestTag},"code":0,"data":)" + rest}});
}

constexpr const char* kNotUnderstood = "The server sent an answer the game does not understand.";

class LoginWrongServer : public LoginLoopback, public ::testing::WithParamInterface<WrongServer> {};

TEST_P(LoginWrongServer, LeavesThePlayerAWayOn) {
    const WrongServer& c = GetParam();
    startServer(c.beforeLogin(), c.loginData());
    LoginView& login = startedLogin();
    ASSERT_TRUE(test::pumpUntil(
        [&] { return panelCount() > 0 || ui_->curViewName() == "city.view"; }, 3000));
    test::pumpFrames(10);
    EXPECT_EQ(errors_.size(), c.reports);
    if (!c.panel) {
        EXPECT_EQ(ui_->curViewName(), "city.view");
        EXPECT_EQ(panelCount(), 0u);
        std::vector<std::string> actions = receivedActions();
        std::erase(actions, "player/iAmOnline");
        EXPECT_THAT(actions, ElementsAre("player/beforeLogin", "player/getLoginData",
                                         "player/reConnect", "player/getLoginData"));
        return;
    }
    ASSERT_EQ(panelCount(), 1u);
    EXPECT_EQ(panelText("lab_title"), "Error");
    EXPECT_EQ(panelText("node_desc"), c.panel);
    tapPanel("btn_confirm");
    EXPECT_EQ(reloads_, c.reloadsOnOk ? 1 : 0);
    if (c.reloadsOnOk) return;

    EXPECT_EQ(ui_->curViewName(), "login.view");
    EXPECT_FALSE(login.inLoginServerState());
    const size_t sent = server_.received.size();
    login.onLoginServer();
    EXPECT_TRUE(login.inLoginServerState());
    ASSERT_TRUE(test::pumpUntil([&] { return server_.received.size() > sent; }, kWatchdogFrames));
    EXPECT_EQ(server_.received[sent].getString("action"), "player/beforeLogin");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LoginWrongServer,
    ::testing::Values(
        WrongServer{"NoJson", [] { return replyText(""); }, loginData, kNotUnderstood, false, 1},
        WrongServer{"NestedTooDeep", welcome,
                    [] {
                        return replyText(std::string(kJsonMaxDepth + 8, '[') +
                                         std::string(kJsonMaxDepth + 8, ']') + "}");
                    },
                    kNotUnderstood, false, 1},
        // Past the message limit, or with a text that is not UTF-8, the link fails; it
        // reconnects in game, the login data is asked again and fails again, and the start ends
        // with the text of an answer the game cannot read.
        WrongServer{"OverTheMessageLimit", welcome,
                    [] {
                        return replyText(
                            "\"" + std::string(engine::WebSocket::kMessageLimit + 16, 'x') + "\"}");
                    },
                    kNotUnderstood, false, 0},
        WrongServer{"NotUtf8", welcome, [] { return replyText("\"\xff\xfe\"}"); }, kNotUnderstood,
                    false, 0},
        // Dropped once before the answer: the silent reconnection is followed by the login data.
        WrongServer{"DroppedDuringTheLoginData", welcome,
                    [] {
                        return makeList(
                            {makeMap({{"silence", true}, {"close", makeMap({{"code", 4001}})}}),
                             loginData()});
                    },
                    nullptr, false, 0}),
    [](const ::testing::TestParamInfo<WrongServer>& info) { return std::string(info.param.name); });

// A city that cannot be built after the login screen closed: the preloading screen's box, whose
// OK starts the client again at the login, so no root is left missing.
TEST_F(LoginLoopback, ACityThatCannotBeBuiltReloadsOnTheBoxesOk) {
    startServer(kWelcome);
    installScreenHost();
    overlay_->add("res/ui/Json/ui_main.json", "{broken");
    startedLogin();
    engine::Node* box = nullptr;
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            box = findNamed(ui_->messageLayer(), "btn_confirm");
            return box != nullptr;
        },
        kWatchdogFrames));
    EXPECT_EQ(login_->getParent(), nullptr);
    test::pumpFrames(30);
    tapNode(box);
    EXPECT_EQ(reloads_, 1);
}

// The link drops during the login data and the server stays away: the silent reconnections
// fail, then the reconnect panel's retries; after its last panel Start begins a new login.
TEST_F(LoginLoopback, AStartWhoseReconnectionIsGivenUpCanBeginAgain) {
    startServer(welcome(),
                makeMap({{"silence", true}, {"delay", 0.3}, {"close", makeMap({{"code", 4001}})}}));
    LoginView& login = startedLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return server_.received.size() == 2; }, kWatchdogFrames));
    server_.refuseOpenings = true;
    for (const char* text :
         {"The connection could not be made. Retry?", "The connection could not be made. Retry?",
          "The server cannot be reached. Please sign in again or choose "
          "another server."}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
        EXPECT_EQ(panelText("node_desc"), text);
        tapPanel("btn_confirm");
        test::pumpFrames(2);
    }
    ASSERT_TRUE(test::pumpUntil([&] { return !net_->netManager().getWebSocket().hasSocket(); },
                                kWatchdogFrames));
    EXPECT_EQ(panelCount(), 0u);
    EXPECT_EQ(reloads_, 0);

    server_.refuseOpenings = false;
    const size_t openings = server_.openings.size();
    login.onLoginServer();
    ASSERT_TRUE(test::pumpUntil([&] { return server_.received.size() >= 3; }, kWatchdogFrames));
    EXPECT_EQ(server_.openings.size(), openings + 1);
    EXPECT_EQ(server_.received[2].getString("action"), "player/beforeLogin");
}

// The reply time-out during and after the login, by platform, channel and build: the desktop
// keeps the long one only in a developer build.
struct TimeOutCase {
    const char* name;
    app::Platform platform;
    bool longConnection;
    double duringLogin;
    double inGame;
    bool developerBuild = true;
};

class LoginTimeOut : public LoginLoopback, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(LoginTimeOut, FollowsThePlatformAndTheChannel) {
    const TimeOutCase& c = GetParam();
    app::PLATFORM = c.platform;
    app::IS_LONG_NET_CONNECT = c.longConnection;
    LoginView::Hooks hooks;
    hooks.endApplication = [this] { ++ends_; };
    hooks.developerBuild = [developer = c.developerBuild] { return developer; };
    LoginView::setHooks(std::move(hooks));
    startServer(kWelcome, kLoginData, 0.2);
    net_->setConnectTimeOut(7);
    startedLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return !server_.received.empty(); }, kWatchdogFrames));
    EXPECT_EQ(net_->getConnectTimeOut(), c.duringLogin);
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
    EXPECT_EQ(net_->getConnectTimeOut(), c.inGame);
}

INSTANTIATE_TEST_SUITE_P(
    PlatformsAndChannels, LoginTimeOut,
    ::testing::Values(TimeOutCase{"Windows", app::Platform::Windows, false, 999, 999},
                      TimeOutCase{"WindowsLong", app::Platform::Windows, true, 999, 5},
                      TimeOutCase{"AndroidLong", app::Platform::Android, true, 999, 5},
                      TimeOutCase{"Android", app::Platform::Android, false, 7, 7},
                      TimeOutCase{"WindowsRelease", app::Platform::Windows, false, 7, 7, false},
                      TimeOutCase{"WindowsReleaseLong", app::Platform::Windows, true, 999, 5,
                                  false}),
    [](const ::testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.name); });

// A release desktop build and a server that stays silent, or answers text without a tag: the
// standard panel within twice the ordinary time-out, and Start works again.
TEST_F(LoginLoopback, ASilentServerOnAReleaseDesktopEndsInAPanel) {
    const Value silent = makeMap({{"silence", true}});
    const Value untagged = makeMap({{"text", "not json at all"}});
    struct Case {
        const char* name;
        Value beforeLogin;
        Value loginData;
    };
    const Case cases[] = {{"before login", silent, loginData()},
                          {"login data", welcome(), silent},
                          {"text without a tag", untagged, loginData()}};
    LoginView::Hooks hooks;
    hooks.developerBuild = [] { return false; };
    LoginView::setHooks(std::move(hooks));
    app::PLATFORM = app::Platform::Windows;
    app::IS_LONG_NET_CONNECT = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.stop();
        startServer(c.beforeLogin, c.loginData);
        net_->setConnectTimeOut(1);
        app::IS_IN_GAME = false;
        login_.reset();
        if (ui_->getUIRoot()) ui_->closeUIRoot();
        net_->shutDown(NoCloseHandler::Yes);
        LoginView& login = startedLogin();
        // Twice the time-out at 60 frames a second, and the link's own steps.
        ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, 2 * 60 + 60));
        EXPECT_FALSE(login.inLoginServerState());
        tapPanel("btn_confirm");
        test::pumpFrames(2);
        EXPECT_EQ(ui_->curViewName(), "login.view");
        login.onLoginServer();
        EXPECT_TRUE(login.inLoginServerState());
        while (panelCount() > 0)
            ui_->topLayer().getChildren().back()->removeFromParent();
    }
}

TEST_F(LoginLoopback, AScreenClosedWhileItWaitsForTheLinkSendsNothing) {
    startServer(kWelcome);
    startedLogin();
    WeakRef<ViewBase> weak(login_);
    ui_->closeUIRoot();
    login_.reset();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    test::pumpFrames(60);
    EXPECT_THAT(server_.received, IsEmpty());
    EXPECT_FALSE(app::IS_IN_GAME);
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(LoginLoopback, AReplyAfterTheScreenClosedRunsNothing) {
    startServer(kWelcome, kLoginData, 0.3);
    startedLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return !server_.received.empty(); }, kWatchdogFrames));
    WeakRef<ViewBase> weak(login_);
    ui_->closeUIRoot();
    login_.reset();
    EXPECT_TRUE(weak.expired());
    // The reply is merged, but the screen's step after it never runs.
    ASSERT_TRUE(test::pumpUntil([&] { return account_->get("playerId") == Value(500012); },
                                kWatchdogFrames));
    test::pumpFrames(30);
    EXPECT_THAT(receivedActions(), ElementsAre("player/beforeLogin"));
    EXPECT_FALSE(app::IS_IN_GAME);
    EXPECT_THAT(errors_, IsEmpty());
}

}  // namespace
