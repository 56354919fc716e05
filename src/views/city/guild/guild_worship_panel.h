#pragma once
// GuildWorshipPanel ("city.guild.guild_worship", layout "ui_guild_hall_tips", panel
// "panel_worship"), stacked with the member's player id and level: the three worship choices of
// `guild_worship` with their icons, stamina and costs. A tap checks the worships left today
// (counter 10065), the cost row and that the member stands above the player's level
// (config::guildWorshipCheck), the currency (the shortage prompt) and sends "guild/worship"; a
// success shows the stamina gained and posts "guild_info_refresh", and the dialog stays open.

#include <cstdint>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
}  // namespace engine

class GuildWorshipPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildWorshipPanel> RESOURCE_FILENAME{"ui_guild_hall_tips"};
    static constexpr std::string_view kViewName = "city.guild.guild_worship";
    static constexpr int64_t kChoices = 3;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void worship(int64_t choice);

private:
    engine::Button* btnClose_ = nullptr;
    Value memberId_;
    int64_t memberLevel_ = 0;
};
