#pragma once
// AccountBindingPanel ("city.myinfo.account_binding"): binds the game account to a Google
// (slot 1) or Facebook (slot 2) account through the channel SDK, from the city's bind button on
// channel kev. A platform already bound (its account field set, or bound during this run) shows
// "yi_bang_ding" and its button does nothing. The SDK's answer without a `state` of "success"
// (a build without a channel SDK answers empty) shows "account_binding_failed"; a refusal 409
// shows the platform's "already bound" box, any other refusal nothing. A tap outside closes it.

#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Text;
}

class AccountBindingPanel final : public ViewBase {
public:
    static constexpr ResourceFile<AccountBindingPanel> RESOURCE_FILENAME{"ui_account_binding"};

    struct Platform {
        int slot;
        std::string_view name;          // the SDK's platform and the label's unbound text
        std::string_view accountField;  // of the account record
        std::string_view alreadyBound;  // the text of the 409 box
    };
    static constexpr Platform kGoogle{1, "google", "externalAccount",
                                      "google_account_already_bind"};
    static constexpr Platform kFacebook{2, "facebook", "externalAccount2",
                                        "facebook_account_already_bind"};

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void tapPlatform(const Platform& platform);

private:
    void refreshLabels();
    void sendBinding(const Platform& platform, Value answer);

    engine::Node* panelBox_ = nullptr;
    engine::Text* labGoogle_ = nullptr;
    engine::Text* labFacebook_ = nullptr;
};
