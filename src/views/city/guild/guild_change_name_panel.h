#pragma once
// GuildChangeNamePanel ("city.guild.guild_change_name", layout "ui_guild_hall_tips", panel
// "panel_modify_name"): the name input of the settings. It starts with the guild's name; confirm
// applies the guild name rules (guild_join_rules.h) and posts "guild_change_name" with a name
// that passes, then closes. It sends nothing: the settings charge the rename when they save.

#include <string_view>

#include "mvc/view_base.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

class GuildChangeNamePanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildChangeNamePanel> RESOURCE_FILENAME{"ui_guild_hall_tips"};
    static constexpr std::string_view kViewName = "city.guild.guild_change_name";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void confirm();

private:
    engine::TextField* inputName_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
};
