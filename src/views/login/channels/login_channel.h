#pragma once
// The login modules of the channels that have login steps of their own (channel option 7,
// LOGIN_VIEW_SETTINGS): each registers, under its channel id, a factory that the login screen
// calls once in its beginShow with itself. The hooks it returns are optional; a present hook
// replaces the screen's step of that name, and must itself lead on to the next step (onInitOK to
// the version check, onShowXieYi to the agreements and the SDK step, onLoginSDK to
// onLoginSDKAccount or onLoginOK_, loginWithSDkAccount to showAccountName).
//
// The hooks live in the screen and die with it; one that hands a callback to a longer-lived
// service (the SDK, the server link, a timer) holds the screen weakly (weakSelf). The shipped
// channel "test_channel" has no module.

#include <functional>
#include <string>
#include <string_view>

#include "app/game_sdk.h"

class LoginView;

struct LoginChannelHooks {
    // At the end of every showButtons: the channel's own controls for the current index.
    std::function<void()> showButtonsMore;
    // Right after "initOK", in place of the version check.
    std::function<void()> onInitOK;
    // Right after "updateOK", in place of the agreement panel and the automatic login; the
    // screen counts the agreements as accepted first.
    std::function<void()> onShowXieYi;
    // The SDK sign-in step, in place of onLoginSDKAccount().
    std::function<void()> onLoginSDK;
    // The SDK's sign-in answer was no success (without the hook the failure is silent).
    std::function<void()> onLoginSDKFailed;
    // The account login with the SDK account, and its retry by the login button.
    std::function<void()> loginWithSDkAccount;
    // The callback of the "playerLogin" analytics event.
    std::function<SdkCallback()> onPlayerLoginEventTrack;
};

using LoginChannelFactory = std::function<LoginChannelHooks(LoginView& screen)>;

// Registers a channel's module in a static initialiser of its own file:
//   const LoginChannelRegistration kRegistration{"kev", [](LoginView& screen) { ... }};
class LoginChannelRegistration {
public:
    LoginChannelRegistration(std::string channel, LoginChannelFactory factory);
};

// The factory of the channel's module; null for a channel without one.
const LoginChannelFactory* findLoginChannel(std::string_view channel);
