#pragma once
// GuildApplyPanel ("city.guild.guild_apply", layout "ui_guild_hall_tips", panel "panel_apply"):
// the players waiting for the guild's answer ("guild/getGuildApplyList", `applyClientData` keyed
// by player id; anything but a record lists nobody), each with a head, the name and accept and
// refuse ("guild/controlGuildApply"), after whose reply the list loads again. The member count
// reads the members of guild record 1 over the capacity. Closing sets the application badge to
// whether rows are left and posts "red_dot_update" (guildApply) and
// "guild_hall_refresh_guild_member_count".

#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class GuildApplyPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildApplyPanel> RESOURCE_FILENAME{"ui_guild_hall_tips"};
    static constexpr std::string_view kViewName = "city.guild.guild_apply";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    void load();
    void answer(const Value& playerId, bool accept);
    engine::ListView* list() const { return listApply_; }

private:
    void showApplicants(const Value& applicants);

    engine::Button* btnClose_ = nullptr;
    engine::ListView* listApply_ = nullptr;
    engine::Node* imgEmpty_ = nullptr;
    engine::Text* labMemberCount_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
};
