#pragma once
// DataMigrantPanel ("login.data_migrant_panel"): ties a game account name and password to the
// account signed in, so that the player can later sign in with them. The local key "dm_account"
// followed by the signed-in accountId holds the bound name; with one stored the panel shows its
// bound state (the tip "data_migrant_tip2", the name and a fixed mask in the password line),
// else its input state (the tip "data_migrant_tip1", the three fields and the bind button). The
// bind button checks the fields as the registration panel does and sends
// "authAccount/bindLocalAccount" with the Base64 of the password; success stores the name (and
// nothing else) and shows the bound state. A tap outside the panel closes it.

#include <string>

#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
class TextField;
}  // namespace engine

class DataMigrantPanel final : public ViewBase {
public:
    static constexpr ResourceFile<DataMigrantPanel> RESOURCE_FILENAME{"ui_login_bangding"};
    // What the password line shows in the bound state.
    static constexpr std::string_view kPasswordMask = "******";

    void bindNodes() override;
    void onCreate(Args args) override;

    void onBind();
    bool isBound() const { return bound_; }

    // The local key of the signed-in account's binding.
    static std::string bindingKey();

private:
    void showState();

    engine::Text* labTip_ = nullptr;
    engine::Node* panelInput_ = nullptr;
    engine::TextField* inputAccount_ = nullptr;
    engine::TextField* inputPassword_ = nullptr;
    engine::TextField* inputPassword2_ = nullptr;
    engine::Button* btnBind_ = nullptr;
    engine::Node* panelBound_ = nullptr;
    engine::Text* labAccount_ = nullptr;
    engine::Text* labPassword_ = nullptr;
    bool bound_ = false;
};
