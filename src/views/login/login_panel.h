#pragma once
// LoginPanel ("login.loginPanel"): signs in with a game account's name and password. The fields
// start empty; the login button checks both by the field rule (account_check.h) and sends
// "authAccount/login" with the Base64 of the password; success posts "refreshLogin" and closes
// the panel, a failure leaves it open as typed. The register button (hidden on channel pordell)
// closes it and opens the registration panel. A tap outside the panel closes it.

#include "mvc/view_base.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

class LoginPanel final : public ViewBase {
public:
    static constexpr ResourceFile<LoginPanel> RESOURCE_FILENAME{"ui_login_denglu"};

    void bindNodes() override;
    void onCreate(Args args) override;

    void onLogin();
    void onRegister();

private:
    engine::TextField* inputAccount_ = nullptr;
    engine::TextField* inputPassword_ = nullptr;
    engine::Button* btnLogin_ = nullptr;
    engine::Button* btnRegister_ = nullptr;
};
