#pragma once
// LoginView: the login screen ("login.view"), the first root view. In its present form it signs
// in with the account of the deployment settings, without the account, server-list and update
// steps: it opens the link to the game server, asks it for the player and enters the city.
//
// Sequence: onCreate(reload flag) keeps the flag and hides the panels; beginShow (start-up, once,
// after the preload) shows them, wires the start button, plays the login music and runs
// onLoginServer. onLoginServer opens the link unless it is open to the same host with the same
// account, polls it every 0.5 s and then runs playerBeforeLogin; a player with a role goes on to
// playerGetLoginData, whose success makes the city the root. A start is under way from
// onLoginServer until a step fails or the server refuses the player; while it is, a further
// start does nothing.
// Every start that fails ends with a panel and leaves Start working:
// - outside the game a link error or close ("msg_ws_error") ends the start;
// - in game the link reconnects silently ("MsgReconnect"), which loses the reply the start
//   waited for: the step is asked again, kAsksPerStep times in all, and then the start ends with
//   the standard error panel;
// - a start whose link is down with nothing opening it (the reconnection given up) is over;
// - a reply that is no JSON takes the step's error path; a city that cannot be built shows the
//   error panel, whose OK reloads the client.
// The requests, the poll and the message handler belong to the screen: once it has closed, no
// reply, tick or message reaches it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/login_screen.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

class LoginView final : public ViewBase, public LoginScreen {
public:
    static constexpr ResourceFile<LoginView> RESOURCE_FILENAME{"ui_login"};

    static constexpr double kLinkPollInterval = 0.5;
    // How often one step of a start is sent: once, and once more after a silent reconnection.
    static constexpr int kAsksPerStep = 2;
    // The account is barred: its own notice screen, when there is one.
    static constexpr int64_t kBannedCode = -14;
    // The account belongs to another release: the application ends.
    static constexpr int64_t kOtherReleaseCode = 404;
    static constexpr std::string_view kBannedTipView = "login.account_banned_tip";

    // What the application gives the screen.
    struct Hooks {
        // Ends the application (the OK of code 404); exitGame when not given.
        std::function<void()> endApplication;
    };
    static void setHooks(Hooks hooks);

    void bindNodes() override;
    // The first argument is the reload flag.
    void onCreate(Args args) override;

    void beginShow() override;
    void onLoginServer();
    void playerBeforeLogin();
    void playerGetLoginData();

    bool isReloaded() const { return isReloaded_; }
    bool inLoginServerState() const { return step_ != Step::Idle; }

private:
    enum class Step { Idle, Link, BeforeLogin, LoginData };

    void beginStep(Step step);
    void endLogin();
    void onLinkRestored();
    void onBeforeLogin(const Value& data);
    bool onBeforeLoginError(std::optional<int64_t> code, const std::optional<std::string>& message);
    void startRoleCreation();
    void enterCity();

    engine::Node* panelLogin_ = nullptr;
    engine::Button* btnStart_ = nullptr;
    bool isReloaded_ = false;
    Step step_ = Step::Idle;
    int asks_ = 0;  // the sends of the current step
    std::optional<Scheduler::Tag> wsScheduleIdx_;
};
