#pragma once
// LoginQiehuanPanel ("login.login_qiehuan", channel kev): switches the platform account the SDK
// signs in with: Google, Facebook or a guest. Its argument is the login screen as a
// LoginScreenHandle (without one, the root view when it is the login screen). On opening the button
// of the current sign-in's channel (the screen's sdkData.loginChannel: "" guest, "google", "mate"
// Facebook) is disabled and greyed. A button marks the switch begun, puts the screen back to
// "initSdkOK" (reLoginSDK) and starts the SDK sign-in with its record; once a second (the first a
// second after opening) the panel looks whether the screen's state has left "initSdkOK", and then
// closes itself 0.1 s later. A tap outside the panel closes it.

#include "base/ref.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
}  // namespace engine

class LoginView;

// The panel's argument: the login screen, held weakly, since the screen owns its stacked views.
class LoginScreenHandle final : public RefCounted {
public:
    explicit LoginScreenHandle(WeakRef<ViewBase> screen) : screen(std::move(screen)) {}
    WeakRef<ViewBase> screen;
};

class LoginQiehuanPanel final : public ViewBase {
public:
    static constexpr ResourceFile<LoginQiehuanPanel> RESOURCE_FILENAME{"ui_login_qiehuan"};
    static constexpr double kCheckInterval = 1;
    static constexpr double kCloseDelay = 0.1;

    void bindNodes() override;
    void onCreate(Args args) override;

    bool switching() const { return switching_; }

private:
    enum class Platform { Google, Facebook, Guest };
    void onSwitch(Platform platform);
    void checkSwitched();
    LoginView* screen() const;

    engine::Button* btnGoogle_ = nullptr;
    engine::Button* btnFacebook_ = nullptr;
    engine::Button* btnGuest_ = nullptr;
    WeakRef<ViewBase> screen_;
    bool switching_ = false;
    bool closing_ = false;
};
