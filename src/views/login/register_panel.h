#pragma once
// RegisterPanel ("login.registerPanel"): makes a game account. The fields (account, password and
// password again) start empty; the register button checks them in the order of
// accountcheck::newAccountFault and sends "authAccount/register" with the Base64 of the
// password; success posts "refreshLogin" and closes the panel, a failure leaves it open as typed.
// With a true first argument a tap outside the panel is swallowed, else it closes the panel.

#include "mvc/view_base.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

class RegisterPanel final : public ViewBase {
public:
    static constexpr ResourceFile<RegisterPanel> RESOURCE_FILENAME{"ui_login_zhuce"};

    void bindNodes() override;
    void onCreate(Args args) override;

    void onRegister();

private:
    engine::TextField* inputAccount_ = nullptr;
    engine::TextField* inputPassword_ = nullptr;
    engine::TextField* inputPassword2_ = nullptr;
    engine::Button* btnRegister_ = nullptr;
};
