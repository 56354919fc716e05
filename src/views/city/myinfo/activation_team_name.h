#pragma once
// ActivationTeamName ("city.myinfo.activation_team_name"): the naming dialog of a team preset,
// stacked by the hero selection's fire button while a preset is edited. Its field starts with
// the default name ("yushe_team") and keeps at most 6 characters; confirming hands the text as
// entered to the screen below when that screen offers the hook, closes the dialog and posts
// "save_team_count_change" with the text masked (forbidden words starred, a blank name "**"),
// on which the selection saves the preset. Cancel and a tap outside close it without a save.

#include <string>
#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

// What a screen below the dialog may offer: the name as the player entered it, before masking.
class TeamNameListener {
public:
    virtual void callBackSave(std::string_view name) = 0;

protected:
    ~TeamNameListener() = default;
};

class ActivationTeamName final : public ViewBase {
public:
    static constexpr ResourceFile<ActivationTeamName> RESOURCE_FILENAME{"ui_team_name"};
    static constexpr int kMaxNameLength = 6;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    engine::TextField* inputName() const { return inputName_; }
    engine::Button* btnConfirm() const { return btnConfirm_; }
    engine::Button* btnCancel() const { return btnCancel_; }

private:
    void onConfirm();

    engine::Node* panelBox_ = nullptr;
    engine::TextField* inputName_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    std::string text_;
};
