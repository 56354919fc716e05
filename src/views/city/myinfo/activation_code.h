#pragma once
// ActivationCode ("city.myinfo.activation_code"): the gift-code dialog of the profile. The code
// (6 to 20 ASCII letters, digits or "_") goes to "giftCode/use" as typed; a success closes the
// dialog and shows the reply's reward set, a reward of another shape none. Errors take the
// standard path and leave the dialog open. Cancel and a tap outside close it.

#include "mvc/view_base.h"

namespace engine {
class TextField;
}

class ActivationCode final : public ViewBase {
public:
    static constexpr ResourceFile<ActivationCode> RESOURCE_FILENAME{"ui_jihuoma"};

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    engine::TextField* input() const { return input_; }
    void confirm();

private:
    engine::Node* panelBox_ = nullptr;
    engine::TextField* input_ = nullptr;
};
