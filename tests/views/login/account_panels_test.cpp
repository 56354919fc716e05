// The account panels over the login screen against the loopback test server: the field rule and
// the order of the checks, what a login or registration sends and posts, the data migration's
// one stored record, the account switch of channel kev and the automatic account names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/random.h"
#include "engine/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "login_fixture.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/login/data_migrant_panel.h"
#include "views/login/login_panel.h"
#include "views/login/login_qiehuan_panel.h"
#include "views/login/register_panel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = LoginView::State;
using test::kWatchdogFrames;

// These texts are matched against the captured log and not against a node on the screen, so they
// begin with the "[tip]" mark that a toast carries there.
constexpr const char* kAccountTip =
    "[tip] The account name must be 6 to 20 letters, digits or \"_\".";
constexpr const char* kPasswordTip = "[tip] The password must be 6 to 20 letters, digits or \"_\".";
constexpr const char* kDifferTip = "[tip] The two passwords differ.";

// The fixture registers itself as the target of "refreshLogin" and counts the messages. A test can
// then tell that a panel reported a login or registration without looking at the login screen.
class AccountPanels : public test::LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        message::regMessage("refreshLogin", this,
                            [](AccountPanels& self, std::string_view, Args) { ++self.refreshes_; });
    }
    // The handler is registered under this object, and gtest destroys the object after its test.
    // The registration is therefore withdrawn first, before the base fixture takes down the rest.
    void TearDown() override {
        message::unRegTargetMessages(this);
        LoginFixture::TearDown();
    }
    // The server with these account replies, and the login screen shown over it.
    void start(Value http) {
        // The keys of http are the request paths, such as "authAccount/login", and the values are
        // the scripted replies. An empty table suits the tests that send no request.
        startServer(makeMap({{"http", http}}), {oneServerList(), memo("{}")});
        shownLogin();
    }
    // The local Ref ends with the call, so the returned reference is good only while the panel
    // stays open. A test whose panel closes has to open another one and take the new reference.
    ViewBase& openPanel(std::string_view view, std::vector<Value> args = {}) {
        Ref<ViewBase> panel = ui_->stackUI(view, std::move(args));
        EXPECT_TRUE(panel);
        test::pumpFrames(30);
        return *panel;
    }
    // This sets the whole text at once and replaces what the field held, so a row of a table does
    // not inherit the text of the row before.
    void type(std::string_view view, std::string_view field, const std::string& text) {
        auto* input = dynamic_cast<engine::TextField*>(stackedNode(view, field));
        // An ASSERT in a helper leaves the helper and not the test: on a wrong field name the
        // caller goes on with the field unset, and the name streamed here shows which one it was.
        ASSERT_NE(input, nullptr) << field;
        input->setString(text);
    }
    // Waits a little for what a request sends and answers.
    void settle() {
        test::pumpUntil([&] { return !server_.posts.empty(); }, 120);
        test::pumpFrames(30);
    }

    // gtest builds a new fixture object for each test, so the count starts at 0 every time.
    int refreshes_ = 0;
};

// The field rule of account names and passwords (6 to 20 ASCII letters, digits and "_"), checked
// by the login panel before anything is sent.
TEST_F(AccountPanels, TheLoginPanelRefusesFieldsOutsideTheRuleBeforeARequest) {
    start(makeMap({{"authAccount/login", test::accountReply()}}));
    auto* panel = &dynamic_cast<LoginPanel&>(openPanel(LoginView::kLoginPanelView));
    struct Case {
        std::string account;
        std::string password;
        const char* tip;  // nullptr: sent
    };
    // The account rows sit on both sides of the limits: 5 characters are refused, 6 and 20 are
    // sent, 21 are refused. The row with \xc3\xa9 has 6 characters in 7 bytes, within the limits
    // by either count, so it is refused for its letter and not its length. Its literal is split
    // because "\xa9f" would be read as one escape. The password rows carry a valid account, which
    // leaves the password as the one thing to refuse.
    const Case cases[] = {
        {"abcde", "secret_1", kAccountTip},
        {"abcdef", "secret_1", nullptr},
        {std::string(20, 'a'), "secret_1", nullptr},
        {std::string(21, 'a'), "secret_1", kAccountTip},
        {"abc def", "secret_1", kAccountTip},
        {"abcd\xc3\xa9"
         "f",
         "secret_1", kAccountTip},
        {"", "secret_1", kAccountTip},
        {"a_b_1_Z", "", kPasswordTip},
        {"a_b_1_Z", "short", kPasswordTip},
        {"a_b_1_Z", "pass word", kPasswordTip},
        {"a_b_1_Z", std::string(21, 'p'), kPasswordTip},
    };
    // The posts of all rows gather in server_.posts, so this is the running total expected there.
    // A refused row must leave it as it was.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account + " / " + c.password);
        // A new capture for each row: a tip logged by an earlier row cannot satisfy this one.
        test::LogCapture log;
        type(LoginView::kLoginPanelView, "input_account", c.account);
        type(LoginView::kLoginPanelView, "input_password", c.password);
        panel->onLogin();
        // These frames give a request that should have been held back the time to reach the
        // server, before the posts are counted below.
        test::pumpFrames(20);
        if (c.tip) {
            EXPECT_TRUE(log.contains(c.tip));
            EXPECT_TRUE(stacked(LoginView::kLoginPanelView));
        } else {
            ++sent;
            // The login closes the panel: a new one for the next row.
            ASSERT_TRUE(test::pumpUntil([&] { return !stacked(LoginView::kLoginPanelView); },
                                        kWatchdogFrames));
            // The pointer has to move to the new panel, since the next row calls onLogin() through
            // it and the old panel has closed.
            panel = &dynamic_cast<LoginPanel&>(openPanel(LoginView::kLoginPanelView));
        }
        ASSERT_EQ(server_.posts.size(), sent);
    }
    // The password travels as its Base64 text.
    EXPECT_EQ(server_.posts[0].get("password"), Value("c2VjcmV0XzE="));
}

// Unlike the table test above, this one goes the player's way, with typed fields and a tap on the
// button, so the wiring of the button to the login is covered too.
TEST_F(AccountPanels, ALoginThroughThePanelPostsRefreshLoginAndCloses) {
    start(makeMap({{"authAccount/login", test::accountReply("foobar")}}));
    openPanel(LoginView::kLoginPanelView);
    typeInto(stackedNode(LoginView::kLoginPanelView, "input_account"), "foobar");
    typeInto(stackedNode(LoginView::kLoginPanelView, "input_password"), "foobar");
    tapNode(stackedNode(LoginView::kLoginPanelView, "btn_login"));
    // The message is the signal to wait for. By the time it has been counted, the panel must be
    // off the stack and the login screen must hold the account.
    ASSERT_TRUE(test::pumpUntil([&] { return refreshes_ == 1; }, kWatchdogFrames));
    EXPECT_FALSE(stacked(LoginView::kLoginPanelView));
    // RFC 4648's vector, as the panel sends it.
    EXPECT_EQ(server_.posts[0].get("password"), Value("Zm9vYmFy"));
    EXPECT_EQ(login_->state(), State::AccountLogined);
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_account"))->getString(), "foobar");
}

// The name becomes the suffix of the test's name, so it has to be unique and made of letters and
// digits. The panel text is what the standard message panel shows for the reply.
struct PanelRefusal {
    const char* name;
    Value reply;
    const char* panel;
};

// WithParamInterface adds GetParam() to the existing fixture, so each reply runs as a test of its
// own with a new server and login screen.
class LoginPanelRefusal : public AccountPanels,
                          public ::testing::WithParamInterface<PanelRefusal> {};

TEST_P(LoginPanelRefusal, LeavesThePanelOpenAsTyped) {
    start(makeMap({{"authAccount/login", GetParam().reply}}));
    openPanel(LoginView::kLoginPanelView);
    type(LoginView::kLoginPanelView, "input_account", "someone");
    type(LoginView::kLoginPanelView, "input_password", "secret_1");
    tapNode(stackedNode(LoginView::kLoginPanelView, "btn_login"));
    // The refusal arrives as a standard panel above the login panel. Its OK must take away that
    // one panel and leave the login panel with what was typed.
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
    EXPECT_EQ(panelText("node_desc"), GetParam().panel);
    tapPanel("btn_confirm");
    EXPECT_TRUE(stacked(LoginView::kLoginPanelView));
    EXPECT_EQ(
        dynamic_cast<engine::TextField*>(stackedNode(LoginView::kLoginPanelView, "input_account"))
            ->getString(),
        "someone");
    // No refusal may announce a login: "refreshLogin" belongs to the successful reply.
    EXPECT_EQ(refreshes_, 0);
}

// Code -16 has a text of its own, while another code such as 3 falls into the general text with
// its number, and the reply's own message "x" is not shown. A reply with code 0 but no account in
// its data reads the same to the player as a 502 whose body is not JSON.
INSTANTIATE_TEST_SUITE_P(
    Replies, LoginPanelRefusal,
    ::testing::Values(PanelRefusal{"Barred", makeMap({{"code", -16}}),
                                   "This account is barred and cannot sign in."},
                      PanelRefusal{"Refused", makeMap({{"code", 3}, {"message", "x"}}),
                                   "The server could not do that (error 3)."},
                      PanelRefusal{"NoAccount", makeMap({{"code", 0}, {"data", makeTable()}}),
                                   "The server sent an answer the game does not understand."},
                      PanelRefusal{"NoAnswer", makeMap({{"status", 502}, {"body", "x"}}),
                                   "The server sent an answer the game does not understand."}),
    [](const ::testing::TestParamInfo<PanelRefusal>& info) { return info.param.name; });

TEST_F(AccountPanels, TheRegisterButtonOpensTheRegistrationPanelButNotOnPordell) {
    start(makeTable());
    openPanel(LoginView::kLoginPanelView);
    EXPECT_TRUE(stackedNode(LoginView::kLoginPanelView, "btn_register")->isVisible());
    tapNode(stackedNode(LoginView::kLoginPanelView, "btn_register"));
    test::pumpFrames(3);
    // The two panels replace each other: the login panel leaves the stack when the registration
    // opens.
    EXPECT_FALSE(stacked(LoginView::kLoginPanelView));
    EXPECT_TRUE(stacked(LoginView::kRegisterPanelView));

    // The panel decides on the button when it opens, so the channel is changed first and a new
    // login panel is opened to see the effect.
    app::CHANNEL = "pordell";
    ui_->getStackViewByName(LoginView::kRegisterPanelView)->onClose();
    openPanel(LoginView::kLoginPanelView);
    EXPECT_FALSE(stackedNode(LoginView::kLoginPanelView, "btn_register")->isVisible());
}

// The registration checks in order: the account, an empty password field, the password's rule,
// the two passwords.
TEST_F(AccountPanels, TheRegistrationChecksInItsOrder) {
    start(makeMap({{"authAccount/register", test::accountReply("new_one")}}));
    auto& panel = dynamic_cast<RegisterPanel&>(openPanel(LoginView::kRegisterPanelView));
    struct Case {
        const char* account;
        const char* password;
        const char* again;
        const char* tip;
    };
    // Each row passes the checks before the one it is meant for. "bad" breaks the account rule and
    // leaves both passwords empty, yet must give the account tip. One empty password field,
    // whichever it is, gives the password tip and not the one about differing passwords. Only two
    // valid but unequal passwords reach the last check.
    const Case cases[] = {
        {"bad", "", "", kAccountTip},
        {"new_one", "secret_1", "", kPasswordTip},
        {"new_one", "", "secret_1", kPasswordTip},
        {"new_one", "short", "short", kPasswordTip},
        {"new_one", "secret_1", "secret_2", kDifferTip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password + "/" + c.again);
        test::LogCapture log;
        type(LoginView::kRegisterPanelView, "input_account", c.account);
        type(LoginView::kRegisterPanelView, "input_password", c.password);
        type(LoginView::kRegisterPanelView, "input_password2", c.again);
        // A refusal leaves the panel open, so the one panel serves all the rows.
        panel.onRegister();
        EXPECT_TRUE(log.contains(c.tip));
        // Exactly one tip shows that the checks stop at the first failure instead of reporting
        // each of them.
        EXPECT_EQ(log.count(LogLevel::Info, "[tip]"), 1u);
    }
    test::pumpFrames(20);
    EXPECT_THAT(server_.posts, IsEmpty());

    // The account field still holds "new_one" from the last row, so the two passwords are all that
    // is missing for a valid registration.
    type(LoginView::kRegisterPanelView, "input_password", "secret_1");
    type(LoginView::kRegisterPanelView, "input_password2", "secret_1");
    panel.onRegister();
    ASSERT_TRUE(test::pumpUntil([&] { return refreshes_ == 1; }, kWatchdogFrames));
    EXPECT_FALSE(stacked(LoginView::kRegisterPanelView));
    ASSERT_EQ(server_.posts.size(), 1u);
    EXPECT_EQ(server_.posts[0].get("account"), Value("new_one"));
}

TEST_F(AccountPanels, ATapOutsideClosesTheRegistrationPanelUnlessItIsForced) {
    start(makeTable());
    // The forced round comes first and its panel survives the tap, so it is closed by hand below.
    // In the second round the tap itself has to close the panel.
    for (bool forced : {true, false}) {
        SCOPED_TRACE(forced);
        openPanel(LoginView::kRegisterPanelView, {Value(forced)});
        engine::touch::tap(engine::Vec2(20, 20));
        test::pumpFrames(3);
        EXPECT_EQ(stacked(LoginView::kRegisterPanelView), forced);
        if (forced) ui_->getStackViewByName(LoginView::kRegisterPanelView)->onClose();
        test::pumpFrames(30);
    }
}

// --- Data migration -----------------------------------------------------------------------------

class DataMigration : public AccountPanels {
protected:
    // The store is flushed first because the check reads the file and not the store's memory.
    // Reading the raw bytes finds a password under whatever key it might have been written.
    std::string kvFile() {
        engine::KeyValueStore::shared().flush();
        std::ifstream in(engine::KeyValueStore::shared().path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DataMigration, ABindingStoresTheNameUnderTheAccountAndNothingElse) {
    start(makeMap({{"authAccount/bindLocalAccount", makeMap({{"code", 0}})}}));
    // The account id is part of the key the binding is stored under: 10001 gives
    // "dm_account10001".
    account_->set("accountId", Value(10001));
    // A remembered account is saved beforehand, so that the test can show that a binding changes
    // neither its name nor its password.
    userdata::saveLoginAccount("player_one", std::string("cGxheWVy"));
    auto& panel = dynamic_cast<DataMigrantPanel&>(openPanel(LoginView::kDataMigrantView));
    EXPECT_FALSE(panel.isBound());
    EXPECT_TRUE(stackedNode(LoginView::kDataMigrantView, "panel_input")->isVisible());
    // Taken after the account was saved and before the binding, so the new record can be told from
    // what the file already held.
    const std::string before = kvFile();

    type(LoginView::kDataMigrantView, "input_account", "moved_one");
    type(LoginView::kDataMigrantView, "input_password", "moving_1");
    type(LoginView::kDataMigrantView, "input_password2", "moving_2");
    // One capture covers the refused try and the successful one. The single "[tip]" counted at the
    // end is the one about differing passwords, which shows that the binding itself gave no toast.
    test::LogCapture log;
    panel.onBind();
    EXPECT_TRUE(log.contains(kDifferTip));
    type(LoginView::kDataMigrantView, "input_password2", "moving_1");
    tapNode(stackedNode(LoginView::kDataMigrantView, "btn_bind"));
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isBound(); }, kWatchdogFrames));

    // One post in all: the try with differing passwords was stopped before a request.
    ASSERT_EQ(server_.posts.size(), 1u);
    EXPECT_EQ(server_.posts[0].get("accountId"), Value(10001));
    EXPECT_EQ(server_.posts[0].get("account"), Value("moved_one"));
    EXPECT_EQ(server_.posts[0].get("password"), Value("bW92aW5nXzE="));
    EXPECT_EQ(userdata::getLocalData("dm_account10001"), Value("moved_one"));
    // The remembered accounts are as they were, and the password is stored nowhere.
    EXPECT_EQ(userdata::getAccountName(1), "player_one");
    EXPECT_EQ(userdata::getAccountPassword(1), std::optional<std::string>("cGxheWVy"));
    // The password is looked for both as typed and as sent, since either form in the file would
    // mean it had been stored.
    const std::string after = kvFile();
    EXPECT_EQ(after.find("moving_1"), std::string::npos);
    EXPECT_EQ(after.find("bW92aW5nXzE="), std::string::npos);
    EXPECT_NE(after.find("dm_account10001"), std::string::npos);
    EXPECT_EQ(before.find("dm_account"), std::string::npos);
    // The bound state, the password masked; no toast.
    EXPECT_FALSE(stackedNode(LoginView::kDataMigrantView, "panel_input")->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Text*>(stackedNode(LoginView::kDataMigrantView, "lab_account"))
                  ->getString(),
              "moved_one");
    EXPECT_EQ(dynamic_cast<engine::Text*>(stackedNode(LoginView::kDataMigrantView, "lab_password"))
                  ->getString(),
              DataMigrantPanel::kPasswordMask);
    EXPECT_EQ(log.count(LogLevel::Info, "[tip]"), 1u);
    EXPECT_FALSE(log.contains("moving_1"));
}

TEST_F(DataMigration, AStoredBindingShowsTheBoundStateAtOnce) {
    start(makeTable());
    account_->set("accountId", Value(77));
    // The record has to be in place before the panel opens, because the panel chooses between the
    // input and the bound state while opening. No reply is scripted, as nothing needs to be asked.
    userdata::setLocalData("dm_account77", Value("kept_name"));
    auto& panel = dynamic_cast<DataMigrantPanel&>(openPanel(LoginView::kDataMigrantView));
    EXPECT_TRUE(panel.isBound());
    EXPECT_EQ(dynamic_cast<engine::Text*>(stackedNode(LoginView::kDataMigrantView, "lab_tip"))
                  ->getString(),
              "This account is bound to the account name below.");
    EXPECT_TRUE(stackedNode(LoginView::kDataMigrantView, "panel_bound")->isVisible());
}

// --- The account switch of channel kev ----------------------------------------------------------

class AccountSwitch : public AccountPanels {
protected:
    // Call this before the login screen is shown, so that the screen starts on this platform and
    // channel and its SDK calls reach the fake.
    engine::FakeNativeBridge& kevSdk() {
        app::PLATFORM = app::Platform::Android;
        app::CHANNEL = "kev";
        app::IS_3_CHANNEL = true;
        auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
        // The reference is taken before the pointer is moved away. Moving a unique_ptr leaves the
        // object where it is, so the reference stays good until another bridge is installed.
        engine::FakeNativeBridge& fake = *bridge;
        fake.script("initSdk", "{}");
        fake.script("login", R"({"state": "success", "uid": "u-1", "loginChannel": "google"})");
        engine::setNativeBridge(std::move(bridge));
        return fake;
    }
};

TEST_F(AccountSwitch, DisablesTheCurrentChannelAndClosesOnceTheScreenLeavesInitSdkOK) {
    engine::FakeNativeBridge& sdk = kevSdk();
    // The automatic account sits in slot 3, the guest's. It must not turn up in the Facebook
    // sign-in below, which sends its own entry "account2".
    userdata::setSDKAccountBindingLocal(3, Value("auto_guest_1"));
    start(makeMap({{"authAccount/externalLogin", test::accountReply()}}));
    login_->onInitSdk();
    ASSERT_TRUE(
        test::pumpUntil([&] { return login_->state() == State::AccountLogined; }, kWatchdogFrames));
    closeNotice();
    tapAfterCover(loginNode("btn_show_qiehuan"));
    ASSERT_TRUE(stacked(LoginView::kSwitchPanelView));
    test::pumpFrames(30);
    auto* google =
        dynamic_cast<engine::Button*>(stackedNode(LoginView::kSwitchPanelView, "btn_google"));
    auto* facebook =
        dynamic_cast<engine::Button*>(stackedNode(LoginView::kSwitchPanelView, "btn_facebook"));
    auto* guest =
        dynamic_cast<engine::Button*>(stackedNode(LoginView::kSwitchPanelView, "btn_guest"));
    // The scripted sign-in came back with loginChannel "google", so that button is the disabled
    // one and the other two can be tapped.
    EXPECT_FALSE(google->isEnabled());
    EXPECT_TRUE(facebook->isEnabled());
    EXPECT_TRUE(guest->isEnabled());

    // The native side holds the next sign-in until the test lets it answer.
    sdk.script("login", R"({"state": "success", "uid": "u-2", "loginChannel": "mate"})",
               engine::NativeDelivery::Held);
    tapNode(facebook);
    // The tap puts the screen back to InitSdkOK at once, while the answer is still held. The panel
    // waits for the screen to leave this state.
    EXPECT_EQ(login_->state(), State::InitSdkOK);
    const engine::NativeCall& call = sdk.calls().back();
    EXPECT_EQ(call.funcName, "login");
    EXPECT_EQ(call.json, R"({"auto_account_record":{"account2":"ok"}})");
    // A second and more pass while the screen stays in "initSdkOK".
    wait(2.5);
    EXPECT_TRUE(stacked(LoginView::kSwitchPanelView));
    ASSERT_TRUE(sdk.releaseHeld());
    test::pumpFrames(1);
    EXPECT_NE(login_->state(), State::InitSdkOK);
    // The next check, within a second, then 0.1 s more.
    wait(1.0);
    wait(0.15);
    EXPECT_FALSE(stacked(LoginView::kSwitchPanelView));
}

TEST_F(AccountSwitch, TheGuestButtonAsksForTheStoredAutomaticAccount) {
    engine::FakeNativeBridge& sdk = kevSdk();
    userdata::setSDKAccountBindingLocal(3, Value("auto_guest_1"));
    start(makeTable());
    // The panel is opened directly here and not by the login screen's button, so the test hands it
    // the handle through which it reaches that screen.
    openPanel(LoginView::kSwitchPanelView,
              {Value::object(makeRef<LoginScreenHandle>(login_->weakSelf()))});
    tapNode(stackedNode(LoginView::kSwitchPanelView, "btn_guest"));
    // The stored name of slot 3 goes out as "account3", so the player gets the same guest account
    // again.
    EXPECT_EQ(sdk.calls().back().json, R"({"auto_account_record":{"account3":"auto_guest_1"}})");
}

// --- Automatic account names --------------------------------------------------------------------

TEST_F(AccountPanels, AnAutomaticNameIsTheClockTheDrawAndLettersToTwenty) {
    struct Case {
        int64_t draw;
        std::string digits;
        size_t letters;
    };
    // The ten digits of the clock and the draw come first, and letters fill up to 20. With 100000
    // that is 10 + 6 = 16 digits and 4 letters, with 9999999 it is 10 + 7 = 17 digits and 3
    // letters.
    const Case cases[] = {
        {100000, "1700000000100000", 4},
        {9999999, "17000000009999999", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // The record is shared because the hooks are copied: each copy of the lambdas then writes
        // to the one list the test reads.
        auto draws = std::make_shared<std::vector<std::pair<int64_t, int64_t>>>();
        LoginView::Hooks hooks;
        hooks.accountClock = [] { return int64_t{1700000000}; };
        hooks.accountGenerator = [draws, c](int64_t seed) {
            EXPECT_EQ(seed, 1700000000);
            return LoginView::Hooks::DrawInt([draws, c](int64_t lo, int64_t hi) {
                draws->emplace_back(lo, hi);
                // The first draw answers with the row's number. The later ones answer with their
                // upper bound, 61, which makes the letters predictable.
                return draws->size() == 1 ? c.draw : hi;
            });
        };
        LoginView::setHooks(hooks);
        const std::string name = showLogin().getRandomAccount();
        EXPECT_EQ(name.size(), 20u);
        EXPECT_EQ(name.substr(0, c.digits.size()), c.digits);
        // The letters drawn from the end of the 62 characters.
        EXPECT_EQ(name.substr(c.digits.size()), std::string(c.letters, '9'));
        // One draw for the number and one for each letter, with none to spare. The ASSERT also
        // guards the two look-ups below.
        ASSERT_EQ(draws->size(), 1 + c.letters);
        EXPECT_EQ((*draws)[0], (std::pair<int64_t, int64_t>{100000, 9999999}));
        EXPECT_EQ((*draws)[1], (std::pair<int64_t, int64_t>{0, 61}));
        // The fixture lets go of its login screen before the root is closed, so the next row
        // starts with a new screen and its own hooks.
        login_.reset();
        ui_->closeUIRoot();
    }
    // A clock long enough is cut at 20 characters.
    LoginView::Hooks hooks;
    // Sixteen digits and a draw of at least six make 22 or more, so the name is cut within the
    // draw. No generator is set here, which is why only the part from the clock is compared.
    hooks.accountClock = [] { return int64_t{1234567890123456}; };
    LoginView::setHooks(hooks);
    const std::string name = showLogin().getRandomAccount();
    EXPECT_EQ(name.size(), 20u);
    EXPECT_EQ(name.substr(0, 16), "1234567890123456");
}

TEST_F(AccountPanels, TheDefaultGeneratorFollowsTheClockAndLeavesTheSharedOneAlone) {
    LoginView::Hooks hooks;
    hooks.accountClock = [] { return int64_t{1700000123}; };
    LoginView::setHooks(hooks);
    LoginView& login = showLogin();
    generalRandom().seed64(42);
    // A separate generator with the same seed tells what the shared one should give next. If a
    // name had been drawn from the shared one, the comparison below would fail.
    const uint64_t next = Random(42).next();
    const std::string a = login.getRandomAccount();
    const std::string b = login.getRandomAccount();
    // The clock stands still, so both names start from the same seed and must be equal.
    EXPECT_EQ(a, b);
    EXPECT_EQ(generalRandom().next(), next);
    for (char ch : a) {
        const bool ok =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        EXPECT_TRUE(ok) << a;
    }
}

}  // namespace
