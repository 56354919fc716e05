// The login screen's sequence against the loopback test server: the states and the login button,
// the controls by progress index, the network poll, the server list step with its retry budget
// and its refusals, the account login (local, SDK, automatic) and the channel hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/file.h"
#include "config/tsv.h"
#include "developer_build.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "login_fixture.h"
#include "settings/build_settings.h"
#include "settings/gvars.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/login/channels/login_channel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = LoginView::State;
using test::kWatchdogFrames;

// A request is logged as its method, a space and its path. Tests compare whole lines, so these
// texts must match the server's record to the letter.
constexpr const char* kListGet = "GET /static/serverlist.json";
constexpr const char* kMemoGet = "GET /static/memo.txt";

// Counts whole-line matches and serves both the server's request log and the channel module's hook
// log. The cast turns std::count's signed result into size_t, so it compares cleanly with 1u or
// size().
size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// Adds to the login fixture what the tests below share. They drive the screen by taps or direct
// calls, pump frames, then judge by the login state, the shown nodes and what the server received.
class LoginSequence : public test::LoginFixture {
protected:
    // The account posts answered, and the two static files.
    void startDefaultServer(Value http = Value(), std::string list = {}) {
        // A nil table stands for the default answers. A test that passes its own table replaces
        // them whole: with just authAccount/login given, as in LocalLogin, there is no scripted
        // answer for a registration.
        if (http.isNil()) {
            http = makeMap({{"authAccount/login", test::accountReply()},
                            {"authAccount/register", test::accountReply("new_one")}});
        }
        // An empty list text means the fixture's one-server list; other text is served as
        // serverlist.json even if it is not JSON, which the bad-list test relies on. The notice is
        // the same in both cases.
        std::vector<std::pair<std::string, std::string>> files = {
            list.empty() ? oneServerList()
                         : std::pair<std::string, std::string>{"serverlist.json", list},
            memo(R"({"title": "Hello", "content": "News"})")};
        startServer(makeMap({{"http", http}}), files);
    }
    // Taps the login button of the shown screen (its throttle of 2 s passed).
    void tapLogin() {
        // The wait comes before the tap, so two calls in a row both get past the throttle, and the
        // caller can look at the state right after the tap.
        test::pumpFrames(130);
        tapNode(loginNode("btn_denglu"));
    }
    // A node that is not found counts as not shown, the same as a hidden one. Where the difference
    // matters, look the node up with loginNode and check it for null.
    bool shown(std::string_view name) const {
        engine::Node* node = loginNode(name);
        return node && node->isVisible();
    }
    size_t requests(const std::string& line) const { return count(server_.requests, line); }
};

// --- The login button by state ------------------------------------------------------------------

struct ButtonCase {
    // Set directly with setState and not reached by running the steps, so a case tests the
    // button's decision and not the road to that state.
    State state;
    const char* request;  // the request the tap sends; nullptr: none
    const char* opens;    // the view it opens; nullptr: none
};

class LoginButtonByState : public LoginSequence,
                           public ::testing::WithParamInterface<ButtonCase> {};

// Brings the screen to its normal start, forces the state of the case, runs the button's handler
// and looks only at what was sent after that.
TEST_P(LoginButtonByState, ActsOnlyWhereTheStateSays) {
    const ButtonCase& c = GetParam();
    startDefaultServer();
    LoginView& login = shownLogin();
    // The start-up must have finished first. A poll still under way could move the state on after
    // setState and the case would test another state.
    ASSERT_EQ(login.state(), State::UpdateOK);
    login.setState(c.state);
    // Start-up may already have sent requests. Remembering the count here lets the slice below
    // hold just those the button caused.
    const size_t before = server_.requests.size();
    // The handler is called directly because the button is hidden in some of these states, such as
    // Init, and a tap would then test visibility instead.
    login.onLoginButton();
    // These frames serve both kinds of case: time for a request to reach the server, and time for
    // an unwanted one to show up where none is expected.
    test::pumpFrames(40);
    std::vector<std::string> sent(server_.requests.begin() + static_cast<long>(before),
                                  server_.requests.end());
    if (c.request) {
        // The step goes on from there; its first request tells which one ran.
        ASSERT_FALSE(sent.empty());
        // Later requests of the same run may have arrived within the 40 frames, so just the first
        // one is compared.
        EXPECT_EQ(sent.front(), c.request);
    } else {
        EXPECT_THAT(sent, IsEmpty());
        // Index 0 is the login screen alone on the stack; a view opened over it raises the index
        // to 1.
        EXPECT_EQ(ui_->getUIStackTopIdx(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_TRUE(stacked(c.opens));
        }
    }
    EXPECT_THAT(errors_, IsEmpty());
}

// Four states fetch the list file: UpdateOK, InitSdkOK, LoginOK and GetServerListFailed.
// GetCoopServerListFailed repeats its own post instead of starting from the file.
// AccountLoginFailed opens a panel, and the remaining eight do nothing. A new state needs its row
// here.
INSTANTIATE_TEST_SUITE_P(
    States, LoginButtonByState,
    ::testing::Values(ButtonCase{State::Init, nullptr, nullptr},
                      ButtonCase{State::NetOK, nullptr, nullptr},
                      ButtonCase{State::InitOK, nullptr, nullptr},
                      ButtonCase{State::UpdateOK, kListGet, nullptr},
                      ButtonCase{State::InitSdkOK, kListGet, nullptr},
                      ButtonCase{State::LoginSdkSuccess, nullptr, nullptr},
                      ButtonCase{State::LoginOK, kListGet, nullptr},
                      ButtonCase{State::GetServerListSuccess, nullptr, nullptr},
                      ButtonCase{State::GetServerListFailed, kListGet, nullptr},
                      ButtonCase{State::GetCoopServerListSuccess, nullptr, nullptr},
                      ButtonCase{State::GetCoopServerListFailed,
                                 "POST /coopServerList/getServerListData", nullptr},
                      ButtonCase{State::ChooseServerOk, nullptr, nullptr},
                      // No account name yet: the tip and the login panel.
                      ButtonCase{State::AccountLoginFailed, nullptr, "login.loginPanel"},
                      ButtonCase{State::AccountLogined, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) {
        // The state's name becomes the test's name, so stateName must give a different text for
        // each state here, made of characters gtest accepts in a name.
        return std::string(LoginView::stateName(info.param.state));
    });

// --- The controls by progress index -------------------------------------------------------------

// The controls' visibility at each progress index, against the golden beside the fixtures: a
// control reads "shown", "shown disabled" or "hidden". The shipped channel, and channel kev with
// its own SDK and the data migration on.
TEST_F(LoginSequence, ShowButtonsFollowsTheIndexAsTheGoldenSays) {
    // These names are also the keys in the golden. Adding or renaming one changes the recorded
    // table, so the golden has to change with it.
    const char* controls[] = {"btn_denglu", "node_fuwuqi",  "btn_gonggao",
                              "btn_jump",   "btn_qiehuan",  "panel_switch",
                              "btn_start",  "btn_bangding", "panel_qiehuan"};
    // Each index is reached through one state that has it. The index is kept as text because it is
    // a JSON key, and because 2.5 lies between two whole steps.
    const std::pair<const char*, State> indices[] = {
        {"-1", State::Init},   {"2", State::UpdateOK},       {"2.5", State::InitSdkOK},
        {"3", State::LoginOK}, {"4", State::ChooseServerOk}, {"5", State::AccountLogined}};
    // The result nests channel, index and control, so one entry reads as
    // actual["kev"]["2.5"]["btn_denglu"] = "shown". The golden has the same shape.
    Value actual = makeTable();
    for (const char* channel : {"test_channel", "kev"}) {
        // This round changes the global platform and channel and the loop does not change them
        // back, so kev has to come after the shipped channel.
        if (std::string_view(channel) == "kev") {
            app::PLATFORM = app::Platform::Android;
            app::CHANNEL = "kev";
            app::IS_3_CHANNEL = true;
            // The migration switch is set in a deep copy that then replaces the store, so the
            // table loaded before is not edited in place.
            Value store = tsv::store().deepCopy();
            store.get("common").set("config", makeMap({{"DATA_MIGRANT", makeMap({{"val", 1}})}}));
            tsv::setStore(store);
        }
        // The old screen goes before the new one is built, since the next showLogin must meet the
        // channel set above. In the first round there may be no UI root yet, hence the check.
        login_.reset();
        if (ui_->getUIRoot()) ui_->closeUIRoot();
        LoginView& login = showLogin();
        Value byIndex = makeTable();
        for (const auto& [index, state] : indices) {
            login.setState(state);
            // Setting the state by hand runs no step, so the controls are laid out explicitly
            // before they are read.
            login.showButtons();
            Value row = makeTable();
            for (const char* name : controls) {
                engine::Node* node = loginNode(name);
                ASSERT_NE(node, nullptr) << name;
                // Only a widget has an enabled flag. For a plain node the cast gives null and its
                // look is just shown or hidden.
                auto* widget = dynamic_cast<engine::Widget*>(node);
                std::string look = node->isVisible() ? "shown" : "hidden";
                // The enabled flag is recorded for visible controls alone: a hidden and disabled
                // button reads "hidden", so a change to its flag does not touch the golden.
                if (node->isVisible() && widget && !widget->isEnabled()) look += " disabled";
                row.set(name, look);
            }
            byIndex.set(index, row);
        }
        actual.set(channel, byIndex);
    }
    const std::string golden = GAME_FIXTURES_DIR "/login/show_buttons.json";
    const std::string actualFile = GAME_FIXTURES_DIR "/login/show_buttons.actual.json";
    auto text = readWholeFile(golden);
    // A golden that is absent or does not parse becomes an error here and takes the same branch as
    // a difference, so the actual table is written in that case too.
    auto expected = text ? jsonDecode(*text) : Result<Value>(text.error());
    if (!expected || !deepEquals(*expected, actual)) {
        // The actual table lands beside the golden in the same pretty form, so the two can be
        // compared line by line and the new one taken over if the change is wanted.
        ASSERT_TRUE(writeFileAtomic(actualFile, jsonEncode(actual, JsonStyle::Pretty) + "\n"));
        FAIL() << "the controls differ from " << golden << "; the actual ones are in "
               << actualFile;
    }
    // Clears what an earlier failed run left behind. std::filesystem::remove just returns false
    // when there is no such file.
    std::filesystem::remove(actualFile);
}

// --- From start-up to the account ---------------------------------------------------------------

TEST_F(LoginSequence, TheNetworkPollMovesOnOnceAndASecondSuccessChangesNothing) {
    startDefaultServer();
    LoginView& login = showLogin();
    login.beginShow();
    // beginShow starts the check but the state does not move within the call; the answer is taken
    // up in the frames pumped below.
    EXPECT_EQ(login.state(), State::Init);
    EXPECT_FALSE(shown("btn_denglu"));
    test::pumpFrames(2);
    // The null channel's network check answers at once; no patching yet, and no consent asked.
    EXPECT_EQ(login.state(), State::UpdateOK);
    EXPECT_EQ(login.stateIdx(), 2);
    EXPECT_TRUE(login.btnYsOk());
    EXPECT_TRUE(shown("btn_denglu"));
    EXPECT_FALSE(shown("btn_start"));
    // A second success is fed in by both ways, the callback and the poll. Neither may run the
    // following steps again, and the 60 frames would let a delayed repeat show itself.
    login.onNetOK();
    login.checkNetState();
    test::pumpFrames(60);
    EXPECT_EQ(login.state(), State::UpdateOK);
    // Start-up on this platform sends nothing to the server; the list is first asked for by the
    // login button.
    EXPECT_THAT(server_.requests, IsEmpty());
}

TEST_F(LoginSequence, OnWindowsAfterAReloadTheSdkStepStartsWithoutATap) {
    startDefaultServer();
    // With true the screen comes up as after a reload. No tapLogin follows, so the list request
    // awaited below must come from the screen itself.
    LoginView& login = shownLogin(true);
    ASSERT_TRUE(test::pumpUntil([&] { return requests(kListGet) == 1; }, kWatchdogFrames));
    EXPECT_NE(login.state(), State::UpdateOK);

    // The same reload on a phone. The platform is switched before the second screen is built, and
    // the first one is let go beforehand.
    app::PLATFORM = app::Platform::Android;
    login_.reset();
    ui_->closeUIRoot();
    LoginView& again = shownLogin(true);
    test::pumpFrames(60);
    EXPECT_EQ(again.state(), State::UpdateOK);
    // Still the one request from the first half, as the same server keeps running. A second one
    // would mean that the phone had also started by itself.
    EXPECT_EQ(requests(kListGet), 1u);
}

// The reload after the profile's log-out: the login screen waits for its button, once.
TEST_F(LoginSequence, OnWindowsTheReloadAfterALogOutWaitsForTheLoginButton) {
    startDefaultServer();
    // Set before the screen is shown, because the reloaded screen decides during its start whether
    // to go on without a tap.
    GVARS.reloadAfterLogout = true;
    LoginView& login = shownLogin(true);
    test::pumpFrames(60);
    EXPECT_EQ(login.state(), State::UpdateOK);
    EXPECT_EQ(requests(kListGet), 0u);
    // Showing the screen uses the flag up, so it holds back one reload and the next one starts by
    // itself again.
    EXPECT_FALSE(GVARS.reloadAfterLogout);
}

// Without a remembered account the registration panel opens over the screen and the notice
// over both; a registration logs the account in and Start shows.
TEST_F(LoginSequence, ANewPlayerRegistersAndTheScreenShowsTheAccount) {
    startDefaultServer();
    // Capturing starts before the screen exists, so the checks on the password and the sign at the
    // end cover the whole run.
    test::LogCapture log;
    LoginView& login = shownLogin();
    tapLogin();
    // The notice opens over the registration panel, so once it is on the stack the panel beneath
    // can be checked too.
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("city.gonggao"); }, kWatchdogFrames));
    // This state also stands for having no remembered account, not just for a refused login. It is
    // what lets the login button lead to a panel again.
    EXPECT_EQ(login.state(), State::AccountLoginFailed);
    EXPECT_EQ(login.stateIdx(), 4);
    ASSERT_TRUE(stacked(LoginView::kRegisterPanelView));
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), "city.gonggao");
    EXPECT_EQ(app::MEMO.getString("title"), "Hello");
    // The server panel names the chosen server and its status.
    EXPECT_EQ(app::GAME_URL, host_);
    EXPECT_EQ(app::SERVER_ID, Value(5));
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_fwqmc"))->getString(), "Loopback");
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_zhuangtai"))->getString(), "Smooth");
    EXPECT_TRUE(shown("node_fuwuqi"));

    // The notice lies over the panel and would take the taps meant for it.
    ui_->getStackTopView()->onClose();
    typeInto(stackedNode("login.registerPanel", "input_account"), "new_one");
    typeInto(stackedNode("login.registerPanel", "input_password"), "secret_1");
    typeInto(stackedNode("login.registerPanel", "input_password2"), "secret_1");
    tapAfterCover(stackedNode("login.registerPanel", "btn_register"));
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    EXPECT_FALSE(stacked(LoginView::kRegisterPanelView));
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_account"))->getString(), "new_one");
    EXPECT_TRUE(shown("btn_start"));
    EXPECT_FALSE(shown("btn_denglu"));
    // The server is stored once the login has succeeded. TheRememberedServerIsChosenAtItsAddress
    // shows how the pair of id and address is used on a later start.
    EXPECT_EQ(userdata::getLocalData("server_id"), Value(5));
    EXPECT_EQ(userdata::getLocalData("server_ip"), Value(host_));
    EXPECT_EQ(userdata::getAccountName(1), "new_one");
    ASSERT_EQ(server_.posts.size(), 1u);
    // The password travels in an encoded form and not as typed, which is why the log is searched
    // for both forms below.
    EXPECT_EQ(server_.posts[0].get("password"), Value("c2VjcmV0XzE="));
    EXPECT_FALSE(log.contains("secret_1"));
    EXPECT_FALSE(log.contains("c2VjcmV0XzE="));
    EXPECT_FALSE(log.contains(test::kAccountSign));
    EXPECT_THAT(errors_, IsEmpty());
}

// A remembered account logs in by itself; its refusals open the login panel.
struct LocalLoginCase {
    // Becomes the gtest name of the case, so it must be unique in the list and hold no spaces.
    const char* name;
    Value reply;
    State state;
    const char* panel;  // the content of the message panel; nullptr: none
    bool loginPanel;    // the login panel opens (for -16 on the panel's OK)
};

class LocalLogin : public LoginSequence, public ::testing::WithParamInterface<LocalLoginCase> {};

TEST_P(LocalLogin, EndsInTheAccountOrInThePanels) {
    const LocalLoginCase& c = GetParam();
    startDefaultServer(makeMap({{"authAccount/login", c.reply}}));
    // Stored before the screen is shown, so that the account step finds it after the list. The
    // password is saved in its encoded form and must arrive in the post unchanged.
    userdata::saveLoginAccount("old_hand", std::string("b2xkX3B3"));
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return !server_.posts.empty(); }, kWatchdogFrames));
    // The post has arrived but its reply may not have been handled. The frames also leave room for
    // a second attempt, which the last check rules out.
    test::pumpFrames(60);
    EXPECT_EQ(server_.posts[0].get("account"), Value("old_hand"));
    EXPECT_EQ(server_.posts[0].get("password"), Value("b2xkX3B3"));
    EXPECT_EQ(login.state(), c.state);
    if (c.panel) {
        ASSERT_EQ(panelCount(), 1u);
        EXPECT_EQ(panelText("node_desc"), c.panel);
        // The confirmation comes before the login panel is checked, because in the barred case
        // that panel opens on OK and is not there yet.
        tapPanel("btn_confirm");
    } else {
        EXPECT_EQ(panelCount(), 0u);
    }
    EXPECT_EQ(stacked(LoginView::kLoginPanelView), c.loginPanel);
    EXPECT_EQ(server_.posts.size(), 1u) << "no automatic new attempt";
}

// Code -16 has a text of its own, while code 7 gives "(error 7)"; the server's message "x" is not
// shown in either. Code 0 alone is not enough: an account id of 0, or a sign without an id, is
// treated as an answer that makes no sense.
INSTANTIATE_TEST_SUITE_P(
    Replies, LocalLogin,
    ::testing::Values(
        LocalLoginCase{"Success", test::accountReply("old_hand"), State::AccountLogined, nullptr,
                       false},
        LocalLoginCase{"Barred", makeMap({{"code", -16}, {"message", "x"}}),
                       State::AccountLoginFailed, "This account is barred and cannot sign in.",
                       true},
        LocalLoginCase{"Refused", makeMap({{"code", 7}, {"message", "x"}}),
                       State::AccountLoginFailed, "The server could not do that (error 7).", true},
        // Code 0 that names no account is no login.
        LocalLoginCase{"NoAccountInTheReply",
                       makeMap({{"code", 0}, {"data", makeMap({{"accountId", 0}})}}),
                       State::AccountLoginFailed,
                       "The server sent an answer the game does not understand.", true},
        LocalLoginCase{"SignWithoutId",
                       makeMap({{"code", 0}, {"data", makeMap({{"accountSign", "s"}})}}),
                       State::AccountLoginFailed,
                       "The server sent an answer the game does not understand.", true}),
    [](const ::testing::TestParamInfo<LocalLoginCase>& info) { return info.param.name; });

TEST_F(LoginSequence, TheAccountListLogsAChosenSlotInWithItsOwnPassword) {
    startDefaultServer();
    // The newest save goes to slot 1 and pushes the others down, so the accounts are saved in the
    // reverse of the slot order wanted below.
    userdata::saveLoginAccount("second", std::string("c2Vjb25k"));
    userdata::saveLoginAccount("first", std::string("Zmlyc3Q="));
    userdata::saveLoginAccount("nopass", std::nullopt);
    // Slots: 1 nopass (no password), 2 first, 3 second.
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    // A remembered account without a password is posted with an empty one.
    ASSERT_EQ(server_.posts.size(), 1u);
    EXPECT_EQ(server_.posts[0].get("account"), Value("nopass"));
    EXPECT_EQ(server_.posts[0].get("password"), Value(""));

    closeNotice();
    tapAfterCover(loginNode("btn_switch"));
    ASSERT_TRUE(shown("panel_accounts"));
    // The list's node numbers run one ahead of the slots: slot 2 is in account3 and slot 3 in
    // account4.
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("account3"))->getString(), "first");
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("account4"))->getString(), "second");
    // Choosing a row closes the list at once and starts a login with that slot's name and
    // password, not with those of slot 1.
    tapNode(loginNode("account4_choose"));
    EXPECT_FALSE(shown("panel_accounts"));
    ASSERT_TRUE(test::pumpUntil([&] { return server_.posts.size() == 2; }, kWatchdogFrames));
    EXPECT_EQ(server_.posts[1].get("account"), Value("second"));
    EXPECT_EQ(server_.posts[1].get("password"), Value("c2Vjb25k"));
}

// --- The server list ----------------------------------------------------------------------------

TEST_F(LoginSequence, TheListIsFetchedTwiceThenTheLoginButtonFetchesAgain) {
    // The file answers 404 each time. Traced: fetch 1 fails and shows a panel, OK starts fetch 2,
    // which fails with a panel too, and its OK starts no third fetch but ends in
    // GetServerListFailed.
    startServer(makeMap({{"get", makeMap({{"static/serverlist.json",
                                           makeMap({{"status", 404}, {"body", "gone"}})}})}}));
    LoginView& login = shownLogin();
    tapLogin();
    for (int fetch = 1; fetch <= 2; ++fetch) {
        SCOPED_TRACE(fetch);
        // Waits for the panel and not for the request, since the next attempt starts from the
        // panel's OK.
        ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
        EXPECT_EQ(panelText("node_desc"), "The file could not be fetched from the server.");
        EXPECT_EQ(requests(kListGet), static_cast<size_t>(fetch));
        tapPanel("btn_confirm");
        // Lets the confirmed panel go, so the wait in the next round does not take it for the new
        // one.
        test::pumpFrames(5);
    }
    // Gives a third fetch the time to show up, as the count below must still be 2.
    test::pumpFrames(30);
    EXPECT_EQ(requests(kListGet), 2u);
    EXPECT_EQ(login.state(), State::GetServerListFailed);
    // The budget is full again after the failure. Without that the tap below would have no attempt
    // left.
    EXPECT_EQ(login.httpRetryTime(), LoginView::kHttpRetryTime);
    EXPECT_TRUE(shown("btn_denglu"));
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return requests(kListGet) == 3; }, kWatchdogFrames));
}

// An empty list, or one that loses every row to the checks, leaves no server to log in at.
TEST_F(LoginSequence, AListWithoutAUsableRowEndsInTheFailedStateWithItsTip) {
    // The four ways to end without a server: an empty list, text that is no JSON, a row whose
    // address holds a path and a query, and a row whose id is the text "5" and not a number.
    for (const char* list : {"[]", "not json", R"([[0, "Evil", "evil/x?", 1, 0, 5, ""]])",
                             R"([[0, "NoId", "127.0.0.1:{port}", 1, 0, "5", ""]])"}) {
        SCOPED_TRACE(list);
        // Each round serves another list, so the server is started anew, and the screen of the
        // last round is dropped below for the same reason.
        server_.stop();
        startDefaultServer(Value(), list);
        // A new capture for each round, so the tip of the round before cannot satisfy the check.
        test::LogCapture log;
        login_.reset();
        if (ui_->getUIRoot()) ui_->closeUIRoot();
        LoginView& login = shownLogin();
        tapLogin();
        ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::GetServerListFailed; },
                                    kWatchdogFrames));
        // Tips are written to the log with the mark "[tip]", which lets the test read them without
        // looking for the tip on the screen.
        EXPECT_TRUE(log.contains("[tip] No server is open now. Tap Sign in to look again."));
        EXPECT_THAT(server_.posts, IsEmpty());
        EXPECT_FALSE(stacked(LoginView::kRegisterPanelView));
        // Unlike the 404 case, no panel offers another attempt: the file did arrive, and the tip
        // points to the login button instead.
        EXPECT_EQ(panelCount(), 0u);
    }
}

TEST_F(LoginSequence, ARowWhoseAddressIsRefusedIsNotChosen) {
    // The first row has a user part before its host and is refused. The choice must then fall on
    // row 4, although row 3 comes first in the list.
    startDefaultServer(Value(), R"([[0, "Evil", "user@127.0.0.1:{port}", 1, 0, 3, ""],
                                    [0, "Good", "127.0.0.1:{port}", 2, 0, 4, ""]])");
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::AccountLoginFailed; },
                                kWatchdogFrames));
    EXPECT_EQ(app::SERVER_ID, Value(4));
    // The refused row is taken out of both views of the list: the table has one row left and the
    // lookup by id finds nothing for 3.
    EXPECT_EQ(app::SERVER_LIST.asTable().length(), 1u);
    EXPECT_EQ(login.serverListHash().get(3), Value());
}

TEST_F(LoginSequence, TheRememberedServerIsChosenAtItsAddress) {
    // Both rows have the same address, so it is the remembered id 2 that tells them apart. The
    // fourth value is the status, and the 2 of the second row shows as "Busy".
    startDefaultServer(Value(), R"([[0, "One", "127.0.0.1:{port}", 1, 0, 1, ""],
                                    [0, "Two", "127.0.0.1:{port}", 2, 0, 2, ""]])");
    userdata::setLocalData("server_id", Value(2));
    userdata::setLocalData("server_ip", Value(host_));
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::AccountLoginFailed; },
                                kWatchdogFrames));
    EXPECT_EQ(app::SERVER_ID, Value(2));
    EXPECT_EQ(app::SERVER_NAME, "Two");
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_zhuangtai"))->getString(), "Busy");
}

// A list that names a game server: its coop list, posted twice without a panel on failure.
TEST_F(LoginSequence, TheCoopListIsPostedTwiceWithoutAPanelThenTheLoginButtonPostsAgain) {
    // Here the file holds an object with a url and not an array of rows. The screen then asks that
    // host for the list by a post, and code 3 makes the post fail.
    startServer(makeMap({{"http", makeMap({{"coopServerList/getServerListData",
                                            makeMap({{"code", 3}, {"message", "busy"}})}})}}),
                {{"serverlist.json", R"({"url": "127.0.0.1:{port}"})"}});
    LoginView& login = shownLogin();
    tapLogin();
    const std::string coop = "POST /coopServerList/getServerListData";
    ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::GetCoopServerListFailed; },
                                kWatchdogFrames));
    // The budget is the same two attempts as for the file, but the second follows by itself, with
    // no panel to confirm in between.
    EXPECT_EQ(requests(coop), 2u);
    EXPECT_EQ(panelCount(), 0u);
    EXPECT_EQ(login.httpRetryTime(), LoginView::kHttpRetryTime);
    tapLogin();
    // At least 3 and not exactly 3: the new run has two attempts of its own, and the second may
    // arrive before the condition is looked at.
    ASSERT_TRUE(test::pumpUntil([&] { return requests(coop) >= 3; }, kWatchdogFrames));
}

TEST_F(LoginSequence, TheCoopListGivesTheRowsTheDeveloperFlagAndTheNotice) {
    // One reply carries four things: the developer flag, the table of merged ids, the rows and the
    // notice. The row for server 8 has an address that is no host and must be dropped.
    Value coop = makeMap(
        {{"code", 0},
         {"data", makeMap({{"isDeveloper", true},
                           {"merageServerIds", makeMap({{"9", 7}})},
                           {"serverListData", makeList({test::serverRow(7, 1, "127.0.0.1:1"),
                                                        test::serverRow(8, 1, "bad host")})},
                           {"loginBulletin", makeMap({{"title", "From the server"}})}})}});
    startServer(makeMap({{"http", makeMap({{"coopServerList/getServerListData", coop}})}}),
                {{"serverlist.json", R"({"url": "127.0.0.1:{port}"})"}});
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("city.gonggao"); }, kWatchdogFrames));
    EXPECT_TRUE(app::IS_DEVELOPER);
    // JSON keys are text, so the "9" of the reply has to be turned into the number 9 for this
    // lookup to find it.
    EXPECT_EQ(app::MerageServerIds.get(9), Value(7));
    EXPECT_EQ(app::SERVER_LIST.asTable().length(), 1u);
    EXPECT_EQ(app::SERVER_ID, Value(7));
    // The address now comes from the chosen row and is no longer that of the test server.
    EXPECT_EQ(app::GAME_URL, "127.0.0.1:1");
    EXPECT_EQ(app::MEMO.getString("title"), "From the server");
    // The notice came with the list: memo.txt is not fetched.
    EXPECT_EQ(requests(kMemoGet), 0u);
    EXPECT_EQ(login.state(), State::AccountLoginFailed);
}

TEST_F(LoginSequence, AListUrlThatIsNoHostCountsAsAFailedFetch) {
    // The url has a path and a query after the host, so it is refused before a post is made. The
    // refusal uses up attempts like a failed fetch: two fetches, each with its panel, then the
    // failed state.
    startServer(makeTable(), {{"serverlist.json", R"({"url": "evil.example/x?y=1"})"}});
    LoginView& login = shownLogin();
    tapLogin();
    for (int fetch = 1; fetch <= 2; ++fetch) {
        ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
        tapPanel("btn_confirm");
        test::pumpFrames(5);
    }
    ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::GetServerListFailed; },
                                kWatchdogFrames));
    EXPECT_EQ(requests(kListGet), 2u);
    EXPECT_THAT(server_.posts, IsEmpty());
    // The refused url must leave no trace in the address used for requests.
    EXPECT_EQ(app::GAME_URL, host_);
}

TEST_F(LoginSequence, ANoticeThatDoesNotDecodeShowsThatThereIsNone) {
    startServer(makeMap({{"http", makeMap({{"authAccount/register", test::accountReply()}})}}),
                {oneServerList(), memo("<html>")});
    shownLogin();
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return stacked("city.gonggao"); }, kWatchdogFrames));
    // A notice that does not decode leaves nil and not a half-filled table, and the board still
    // opens, with its empty panel in place of a text.
    EXPECT_TRUE(app::MEMO.isNil());
    engine::Node* empty = stackedNode("city.gonggao", "panel_empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_NE(findNamed(*empty, "rich_empty"), nullptr);
    // A tap beside the board closes it; the notice button opens it again, fetching it anew.
    test::pumpFrames(30);
    // A point near the corner, outside the board, so that the tap does not land on its content.
    engine::touch::tap({20, 20});
    test::pumpFrames(5);
    EXPECT_FALSE(stacked("city.gonggao"));
    EXPECT_EQ(requests(kMemoGet), 1u);
}

// "refreshLogin" from the server page: the same server changes nothing, another one logs slot 1
// in again at its address.
TEST_F(LoginSequence, RefreshLoginWithAnotherServerLogsSlotOneInAgain) {
    // Both servers are at the same address, so the later messages differ in the id alone.
    startDefaultServer(makeMap({{"authAccount/login", test::accountReply("old_hand")}}),
                       R"([[0, "One", "127.0.0.1:{port}", 1, 0, 1, ""],
                                    [0, "Two", "127.0.0.1:{port}", 1, 0, 2, ""]])");
    userdata::saveLoginAccount("old_hand", std::string("b2xkX3B3"));
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    ASSERT_EQ(server_.posts.size(), 1u);
    EXPECT_EQ(app::SERVER_ID, Value(1));

    // The server already chosen: no post, and the state stays. The 30 frames would let an unwanted
    // login reach the server.
    message::postMessage("refreshLogin", Value(1), Value(host_), Value());
    test::pumpFrames(30);
    EXPECT_EQ(server_.posts.size(), 1u);
    EXPECT_EQ(login.state(), State::AccountLogined);

    message::postMessage("refreshLogin", Value(2), Value(host_), Value());
    // Checked without pumping a frame, so the message must switch the server and reset the state
    // within the call.
    EXPECT_EQ(app::SERVER_ID, Value(2));
    EXPECT_EQ(app::SERVER_NAME, "Two");
    // The state falls back before the new login. That also makes the wait below meaningful, since
    // it cannot be met by the first login.
    EXPECT_EQ(login.state(), State::AccountLoginFailed);
    // Stored only once the login succeeds.
    EXPECT_EQ(userdata::getLocalData("server_id"), Value(1));
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    EXPECT_EQ(server_.posts.size(), 2u);
    EXPECT_EQ(server_.posts[1].get("account"), Value("old_hand"));
    EXPECT_EQ(userdata::getLocalData("server_id"), Value(2));
}

// The whole road over https and wss, logged as a developer build logs it: no line holds the
// password (typed or sent), the account's sign, the signing salt or the WebSocket's query.
TEST_F(LoginSequence, ALoginOverHttpsAndWssLogsNoSecret) {
    // Switched on before startServer, so that the server comes up with https and wss.
    useTls();
    // The game's entry runs over the WebSocket and needs these answers. The reconnect sign in the
    // first one is among the texts the log must not hold.
    Value actions = makeMap(
        {{"player/beforeLogin",
          makeMap({{"code", 0},
                   {"data", makeMap({{"playerId", 500012}, {"reconnectSign", "r-sign-9"}})}})},
         {"player/getLoginData", makeMap({{"code", 0}, {"data", makeTable()}})},
         {"player/iAmOnline", makeMap({{"code", 0}})}});
    startServer(
        makeMap({{"http", makeMap({{"authAccount/register", test::accountReply("new_one")}})},
                 {"ws", makeMap({{"actions", actions}})}}),
        {oneServerList(), memo(R"({"title": "Hello"})")});
    // The run must log at the developer level. At a lower one, lines could be left out and the
    // search below would prove little.
    ASSERT_EQ(debugLevel(), 2);
    test::LogCapture log;
    LoginView& login = shownLogin();
    tapLogin();
    closeNotice();
    ASSERT_TRUE(
        test::pumpUntil([&] { return stacked(LoginView::kRegisterPanelView); }, kWatchdogFrames));
    typeInto(stackedNode("login.registerPanel", "input_account"), "new_one");
    typeInto(stackedNode("login.registerPanel", "input_password"), "hidden_pw_7");
    typeInto(stackedNode("login.registerPanel", "input_password2"), "hidden_pw_7");
    tapAfterCover(stackedNode("login.registerPanel", "btn_register"));
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    // Called directly in place of a tap on Start. It opens the WebSocket and leads into the city
    // view.
    login.onLoginServer();
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
    ASSERT_EQ(server_.openings.size(), 1u);
    // The sign really is sent when the socket opens, so its absence from the log below is due to
    // how the line is written and not to its not being used.
    EXPECT_EQ(server_.openings[0].at("VXAccountSign"), test::kAccountSign);
    // These two show that the requests are logged at all; without them an empty log would pass the
    // search for secrets. The address is expected, the query after it is not.
    EXPECT_TRUE(log.contains("https://" + host_ + "/authAccount/register"));
    EXPECT_TRUE(log.contains("initWebSocket wss://" + host_ + "/ws"));
    // Both forms of the password are searched for, then the signs, the salt and the names of the
    // query's fields. The last entry, "/ws?", catches a logged query whatever it holds.
    for (const std::string& secret :
         {std::string("hidden_pw_7"), std::string("aGlkZGVuX3B3Xzc="),
          std::string(test::kAccountSign), std::string("r-sign-9"), std::string(test::kTestSalt),
          std::string("VXAccountSign="), std::string("VXSign="), std::string("/ws?")}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(log.contains(secret));
    }
    EXPECT_THAT(errors_, IsEmpty());
}

// --- Controls -----------------------------------------------------------------------------------

TEST_F(LoginSequence, TheSkipToggleFlipsTheFlagAndTellsWhenItIsOn) {
    startDefaultServer();
    // The flag is global, so the test sets its start value and does not rely on what ran before.
    app::IS_JUMP_NEWBIE_SCENE = false;
    LoginView& login = shownLogin();
    // The state is set by hand to lay the controls out for index 4, with no login and no server
    // list needed.
    login.setState(State::ChooseServerOk);
    login.showButtons();
    test::LogCapture log;
    tapAfterCover(loginNode("btn_jump"));
    EXPECT_TRUE(app::IS_JUMP_NEWBIE_SCENE);
    EXPECT_TRUE(log.contains("[tip] A new role will skip the opening battle."));
    tapNode(loginNode("btn_jump"));
    EXPECT_FALSE(app::IS_JUMP_NEWBIE_SCENE);
    // Two taps but one tip: turning the skip off says nothing.
    EXPECT_EQ(log.count(LogLevel::Info, "[tip]"), 1u);
}

TEST_F(LoginSequence, TheDebugTapsCountWithinFiveSecondsAndTurnTheDebugModeOnFor300s) {
    SKIP_WITHOUT_DEVELOPER_BUILD();
    // The destructor puts the default count back even when an ASSERT leaves the test early. The
    // setting is global and would otherwise reach later tests.
    struct Restore {
        ~Restore() { gBuildSettings.DEBUG_TAP_COUNT = BuildSettings{}.DEBUG_TAP_COUNT; }
    } restore;
    gBuildSettings.DEBUG_TAP_COUNT = 3;
    // Debug level and statistics both start off, since with the statistics on a series of taps
    // does not turn the mode on.
    setDebugLevel(0);
    engine::Director::instance().setDisplayStats(engine::Stats::Off);
    LoginView& login = shownLogin();
    engine::Node* logo = loginNode("img_log");
    wait(0.5);
    // Taps 0.6 s apart: a series of four spans about 2.4 s and so stays within the five seconds of
    // one count.
    auto taps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            tapNode(logo);
            wait(0.6);
        }
    };
    // Three taps reach the count of 3 but do not pass it, so nothing is turned on yet. It takes a
    // fourth, as the next series shows.
    taps(3);
    EXPECT_EQ(login.debugOpenClickTimes(), 3);
    EXPECT_EQ(debugLevel(), 0);
    // Five seconds after the first tap the count starts again.
    wait(5);
    EXPECT_EQ(login.debugOpenClickTimes(), 0);
    taps(4);
    // The fourth tap turns the mode on and sets the count back at once, without waiting for the
    // five seconds.
    EXPECT_EQ(login.debugOpenClickTimes(), 0);
    EXPECT_EQ(debugLevel(), 2);
    EXPECT_TRUE(engine::Director::instance().isDisplayStats());
    // With the statistics on, a series past the count only starts the count again.
    taps(4);
    EXPECT_EQ(debugLevel(), 2);
    wait(300);
    EXPECT_EQ(debugLevel(), 0);
    EXPECT_FALSE(engine::Director::instance().isDisplayStats());
}

// The developer quick login: a box for an account id, in developer builds with the editor on
// at DEBUG 2 only.
TEST_F(LoginSequence, TheQuickLoginLogsAnAccountIdInForADeveloper) {
    SKIP_WITHOUT_DEVELOPER_BUILD();
    // Switches the editor off again when the test ends, also after a failed ASSERT.
    struct Restore {
        ~Restore() { gBuildSettings.EDITOR_ENABLE = false; }
    } restore;
    startDefaultServer(makeMap({{"authAccount/gmQuickLogin", test::accountReply("gm_one")}}));
    // First with the editor off: the field must not be there at all, not merely be hidden.
    EXPECT_EQ(findNamed(shownLogin(), "input_gm_account"), nullptr);
    login_.reset();
    ui_->closeUIRoot();

    // Set before the second screen is shown, since the field is looked up right after it comes up.
    gBuildSettings.EDITOR_ENABLE = true;
    test::LogCapture log;
    LoginView& login = shownLogin();
    auto* field = dynamic_cast<engine::TextField*>(findNamed(login, "input_gm_account"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "输入账号id可快速登录");
    // An empty text brings the hint back; a text that is no number sends nothing.
    for (const char* text : {"", "abc"}) {
        // The text is set first and the input then opened and closed, because it is the end of the
        // input that makes the field act on its text.
        field->setString(text);
        field->attachWithIME();
        field->detachWithIME();
    }
    EXPECT_EQ(field->getString(), "abc");
    test::pumpFrames(10);
    EXPECT_THAT(server_.posts, IsEmpty());
    field->setString("10001");
    field->attachWithIME();
    field->detachWithIME();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    ASSERT_EQ(server_.posts.size(), 1u);
    // The id is posted as a number although it was typed as text.
    EXPECT_EQ(server_.posts[0].get("accountId"), Value(10001));
    EXPECT_TRUE(log.contains("登录成功了 账号id: 10001"));
    EXPECT_TRUE(shown("btn_start"));
    // A global flag that outlives the screen, so it is put back for the tests that follow.
    app::IS_IN_GAME = false;
}

// --- The channel SDK ----------------------------------------------------------------------------

class ChannelLogin : public LoginSequence {
protected:
    // A channel with an SDK of its own on a phone, the native side answering from the script.
    engine::FakeNativeBridge& useChannelSdk(const std::string& channel, Value loginAnswer) {
        // Platform, channel and the third-party flag are set together and before the screen is
        // shown, so the login goes through the SDK.
        app::PLATFORM = app::Platform::Android;
        app::CHANNEL = channel;
        app::IS_3_CHANNEL = true;
        auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
        // The reference is taken before the pointer is moved. The object itself stays where it is,
        // so the reference holds for as long as this bridge is installed.
        engine::FakeNativeBridge& fake = *bridge;
        // The native side answers in JSON text. A test can script another answer later, as the
        // hook test does for a failed sign-in.
        fake.script("initSdk", R"({"device_id": "dev-1"})");
        fake.script("login", jsonEncode(loginAnswer));
        engine::setNativeBridge(std::move(bridge));
        return fake;
    }
    static Value externalReply(int64_t code) {
        return code == 0 ? test::accountReply() : makeMap({{"code", code}, {"message", "no"}});
    }
};

TEST_F(ChannelLogin, TheSdkAccountLogsInThroughTheChannel) {
    engine::FakeNativeBridge& sdk = useChannelSdk(
        "kev", makeMap({{"state", "success"}, {"uid", "u-7"}, {"loginChannel", "google"}}));
    startDefaultServer(makeMap({{"authAccount/externalLogin", externalReply(0)}}));
    LoginView& login = shownLogin();
    // The account list belongs to the game's own accounts.
    EXPECT_FALSE(shown("btn_qiehuan"));
    tapLogin();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    // More native calls may follow, so at least two are asked for and just the first two are
    // checked, in their order: initialise, then sign in.
    ASSERT_GE(sdk.calls().size(), 2u);
    EXPECT_EQ(sdk.calls()[0].funcName, "initSdk");
    EXPECT_EQ(sdk.calls()[1].funcName, "login");
    // Channel kev hands the SDK the stored automatic-account record.
    EXPECT_NE(sdk.calls()[1].json.find("auto_account_record"), std::string::npos);
    // The state belongs to the SDK's answer and is not kept with the account's data, while the uid
    // goes on into the account.
    EXPECT_EQ(login.sdkData().get("state"), Value());
    EXPECT_EQ(account_->get("uid"), Value("u-7"));
    ASSERT_EQ(server_.posts.size(), 1u);
    EXPECT_EQ(server_.posts[0].get("channel"), Value("kev"));
    // What the SDK returned is sent under channelParam, apart from the name of the channel, so the
    // server can tell the two.
    EXPECT_EQ(server_.posts[0].get("channelParam").get("uid"), Value("u-7"));
    // An external login leaves the mark "ok" under account1. The automatic accounts below store
    // their name under account3 instead.
    EXPECT_EQ(userdata::getLocalData(userdata::KEY.AUTO_ACCOUNT_RECORD).get("account1"),
              Value("ok"));
    EXPECT_TRUE(userdata::accountBindingRuntime().isTable());
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_account_cur"))->getString(), "google");
    EXPECT_TRUE(shown("panel_qiehuan"));
}

struct ExternalCase {
    const char* name;
    Value replies;
    // The number of posts sent by the time the panel shows, which includes the automatic second
    // attempt.
    size_t posts;
    const char* panel;
};

class ExternalLoginFailure : public ChannelLogin,
                             public ::testing::WithParamInterface<ExternalCase> {};

// A barred account, code -16, is not tried again: one post and the panel. Code 9 and an answer
// with status 500 are each tried once more without a panel between, which makes two posts.
TEST_P(ExternalLoginFailure, RetriesOnceOrNamesTheBar) {
    const ExternalCase& c = GetParam();
    useChannelSdk("vosk", makeMap({{"state", "success"}, {"uid", "u-7"}}));
    startDefaultServer(makeMap({{"authAccount/externalLogin", c.replies}}));
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
    // Leaves time for a post beyond the expected number to arrive.
    test::pumpFrames(30);
    EXPECT_EQ(requests("POST /authAccount/externalLogin"), c.posts);
    EXPECT_EQ(panelText("node_desc"), c.panel);
    EXPECT_EQ(login.state(), State::AccountLoginFailed);
    EXPECT_EQ(login.httpRetryTime(), LoginView::kHttpRetryTime);
    tapPanel("btn_confirm");
    // The notice lies over the screen and would take the tap on the login button.
    closeNotice();
    // The login button tries again.
    tapLogin();
    ASSERT_TRUE(test::pumpUntil(
        [&] { return requests("POST /authAccount/externalLogin") > c.posts; }, kWatchdogFrames));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ExternalLoginFailure,
    ::testing::Values(ExternalCase{"Barred", makeMap({{"code", -16}}), 1,
                                   "This account is barred and cannot sign in."},
                      ExternalCase{"Refused", makeMap({{"code", 9}, {"message", "no"}}), 2,
                                   "The server could not do that (error 9)."},
                      ExternalCase{"NoAnswer", makeMap({{"status", 500}, {"body", "down"}}), 2,
                                   "The server sent an answer the game does not understand."}),
    [](const ::testing::TestParamInfo<ExternalCase>& info) { return info.param.name; });

TEST_F(ChannelLogin, AFailedSdkSignInWaitsForTheLoginButton) {
    engine::FakeNativeBridge& sdk = useChannelSdk("vosk", makeMap({{"state", "cancel"}}));
    startDefaultServer();
    LoginView& login = shownLogin();
    tapLogin();
    test::pumpFrames(30);
    // After a cancelled sign-in the screen stays where the SDK is ready, so the login button asks
    // the SDK again and does not begin with the list.
    EXPECT_EQ(login.state(), State::InitSdkOK);
    // Off the desktop only the version check's list was fetched, before the login button.
    EXPECT_THAT(server_.requests, ElementsAre("GET /static/cdn_zip_versions"));
    tapLogin();
    test::pumpFrames(10);
    EXPECT_EQ(std::count_if(sdk.calls().begin(), sdk.calls().end(),
                            [](const engine::NativeCall& c) { return c.funcName == "login"; }),
              2);
}

// The automatic accounts of channel kev: a new name on the device, the password of the
// deployment settings.
TEST_F(ChannelLogin, AnAutomaticRegistrationStoresItsNameAndTwoFailuresSendTwoNames) {
    useChannelSdk("kev", makeMap({{"state", "success"}, {"auto_register", 1}}));
    // The replies are used in order: two refusals use up the two attempts of the first run, and
    // the account is left for the run after the tap.
    startDefaultServer(makeMap(
        {{"authAccount/register",
          makeList({makeMap({{"code", 5}, {"message", "taken"}}),
                    makeMap({{"code", 5}, {"message", "taken"}}), test::accountReply()})}}));
    LoginView::Hooks hooks;
    // A fixed clock makes the generated name repeatable, which the comparison of the first two
    // posts depends on.
    hooks.accountClock = [] { return int64_t{1700000000}; };
    LoginView::setHooks(hooks);
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
    test::pumpFrames(30);
    ASSERT_EQ(server_.posts.size(), 2u);
    // One second of the clock, one seeded generator: the same name twice.
    const std::string first = server_.posts[0].getString("account");
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(server_.posts[1].getString("account"), first);
    EXPECT_EQ(server_.posts[0].get("password"), Value("MTM1Nzkw"));
    EXPECT_EQ(panelText("node_desc"), "The server could not do that (error 5).");
    // The wish to register stays set after the failure, so the login button registers again and
    // does not turn to a normal login.
    EXPECT_TRUE(login.needAutoRegister());
    tapPanel("btn_confirm");
    closeNotice();

    // The login button runs the registration again; now it passes.
    tapLogin();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    EXPECT_FALSE(login.needAutoRegister());
    // The name of the third post is stored, the one the server accepted.
    EXPECT_EQ(userdata::getLocalData(userdata::KEY.AUTO_ACCOUNT_RECORD).get("account3"),
              Value(server_.posts[2].getString("account")));
}

TEST_F(ChannelLogin, AnAutomaticLoginSignsInTheSdkUser) {
    // With auto_login the SDK's uid is used as the account name in the game's own login, so
    // authAccount/login is posted and not the external one.
    useChannelSdk("kev", makeMap({{"state", "success"},
                                  {"auto_login", 1},
                                  {"uid", "kev_user_1"},
                                  {"loginChannel", ""}}));
    startDefaultServer();
    LoginView& login = shownLogin();
    tapLogin();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    ASSERT_EQ(server_.posts.size(), 1u);
    EXPECT_EQ(server_.posts[0].get("account"), Value("kev_user_1"));
    EXPECT_EQ(userdata::getLocalData(userdata::KEY.AUTO_ACCOUNT_RECORD).get("account3"),
              Value("kev_user_1"));
    // The channel name is empty here, and the label then shows "Guest" in its place.
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_account_cur"))->getString(), "Guest");
}

TEST_F(ChannelLogin, WithoutTheSettingsPasswordTheAutomaticAccountOpensTheLoginPanel) {
    autoPassword_.reset();
    app::Settings settings;
    // The salt is kept, so the account password is the setting this test takes away.
    settings.signSalt = test::kTestSalt;
    ASSERT_TRUE(app::load(app::Sources{settings, makeTable()}));
    // Set after the load, so that the list is looked for under this name whatever was loaded.
    app::SERVER_LIST_FILE_URL = "serverlist.json";
    useChannelSdk("kev", makeMap({{"state", "success"}, {"auto_register", 1}}));
    startDefaultServer();
    test::LogCapture log;
    shownLogin();
    tapLogin();
    ASSERT_TRUE(
        test::pumpUntil([&] { return stacked(LoginView::kLoginPanelView); }, kWatchdogFrames));
    // The error names the missing setting and is logged once. No post goes out, so no account is
    // tried with an empty password.
    EXPECT_EQ(log.count(LogLevel::Error, "autoAccountPassword"), 1u);
    EXPECT_THAT(server_.posts, IsEmpty());
}

// --- Channel hooks ------------------------------------------------------------------------------

// A module of the test channel records each hook and leads on as a channel's module must.
std::vector<std::string>& hookLog() {
    // Built on first use, so it is ready whenever a hook runs. It lives until the program ends,
    // and a test that reads it has to clear it first.
    static std::vector<std::string> lines;
    return lines;
}

// Registers at start-up, before any test runs, under a channel name that other tests do not
// select, so its hooks stay out of their way.
const LoginChannelRegistration kHookChannel{
    "test_hooks", [](LoginView& screen) {
        LoginChannelHooks h;
        // The screen holds its hooks, so a strong reference in them would keep the screen alive
        // through itself.
        WeakRef<ViewBase> weak = screen.weakSelf();
        // Makes a hook that notes its name, then goes on with the given step if the screen still
        // exists. The name is noted even when the screen is gone.
        auto with = [weak](const char* name, auto then) {
            return [weak, name, then] {
                hookLog().emplace_back(name);
                if (Ref<ViewBase> s = weak.lock()) then(static_cast<LoginView&>(*s));
            };
        };
        h.showButtonsMore = with("showButtonsMore", [](LoginView&) {});
        // A hook takes the place of the normal step, so it must lead on itself. Without this call
        // the sequence would stop before the version check, and onLoginSDK has the same duty
        // towards the account step.
        h.onInitOK = with("onInitOK", [](LoginView& s) { s.checkVersionUpdate(); });
        h.onShowXieYi = with("onShowXieYi", [](LoginView&) {});
        h.onLoginSDK = with("onLoginSDK", [](LoginView& s) { s.onLoginSDKAccount(); });
        h.onLoginSDKFailed = with("onLoginSDKFailed", [](LoginView&) {});
        h.loginWithSDkAccount =
            with("loginWithSDkAccount", [](LoginView& s) { s.showAccountName(); });
        // Written out because it returns a callback and with() makes hooks that return nothing. It
        // leaves two marks: one when asked for the callback, and "tracked" when the callback runs.
        h.onPlayerLoginEventTrack = [] {
            hookLog().emplace_back("onPlayerLoginEventTrack");
            return SdkCallback([](const Value&) { hookLog().emplace_back("tracked"); });
        };
        return h;
    }};

TEST_F(ChannelLogin, EachHookOfAChannelModuleReplacesItsStep) {
    hookLog().clear();
    app::LOGIN_VIEW_SETTINGS = true;
    engine::FakeNativeBridge& sdk =
        useChannelSdk("test_hooks", makeMap({{"state", "success"}, {"uid", "h-1"}}));
    // The native side needs an answer for the event, since the channel's callback runs on it.
    sdk.script("eventTracking", "{}");
    Value actions = makeMap(
        {{"player/beforeLogin", makeMap({{"code", 0}, {"data", makeMap({{"playerId", 500012}})}})},
         {"player/getLoginData", makeMap({{"code", 0}, {"data", makeTable()}})}});
    startServer(makeMap({{"ws", makeMap({{"actions", actions}})}}), {oneServerList(), memo("{}")});
    // The channel's hook ends the login without a post, so the id and sign that a reply would
    // bring are put in by hand.
    account_->set("accountId", Value(test::kAccountId));
    account_->set("accountSign", Value(test::kAccountSign));
    LoginView& login = shownLogin();
    EXPECT_TRUE(login.btnYsOk());
    // The order matters as much as the names: the controls are laid out once before the
    // initialisation and again after it, and the consent step comes last.
    EXPECT_THAT(hookLog(),
                ElementsAre("showButtonsMore", "onInitOK", "showButtonsMore", "onShowXieYi"));
    tapLogin();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login.state() == State::AccountLogined; }, kWatchdogFrames));
    EXPECT_THAT(server_.posts, IsEmpty()) << "the hook logged the account in";
    EXPECT_EQ(count(hookLog(), "onLoginSDK"), 1u);
    EXPECT_EQ(count(hookLog(), "loginWithSDkAccount"), 1u);

    // The start's analytics event carries the channel's callback.
    login.onLoginServer();
    ASSERT_TRUE(
        test::pumpUntil([&] { return ui_->curViewName() == "city.view"; }, kWatchdogFrames));
    // The callback arrives some frames after the city view, so it is waited for, with a short
    // limit of 60 frames.
    ASSERT_TRUE(test::pumpUntil([] { return count(hookLog(), "tracked") == 1; }, 60));
    EXPECT_EQ(count(hookLog(), "onPlayerLoginEventTrack"), 1u);

    // A failed sign-in reaches the channel's hook.
    sdk.script("login", R"({"state": "fail"})");
    login.reLoginSDK();
    login.onLogin();
    test::pumpFrames(5);
    EXPECT_EQ(count(hookLog(), "onLoginSDKFailed"), 1u);
    // Puts the global switch back for the tests that follow.
    app::LOGIN_VIEW_SETTINGS = false;
}

TEST_F(ChannelLogin, TheShippedChannelHasNoModule) {
    // Null is the normal answer for a channel without hooks, and the screen then runs its own
    // steps. The second check shows that the lookup does find a registered one.
    EXPECT_EQ(findLoginChannel("test_channel"), nullptr);
    EXPECT_NE(findLoginChannel("test_hooks"), nullptr);
}

}  // namespace
