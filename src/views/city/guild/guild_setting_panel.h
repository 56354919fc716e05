#pragma once
// GuildSettingPanel ("city.guild.guild_setting", layout "ui_guild_hall_tips", panel
// "panel_setting"): the leaders' change of the guild's icon, name, join condition and lowest
// joining level. The choices start from the `guildInfo` model (icon 10001 when absent) and live
// only here until saved; the icon picker and the name input hand theirs back by message. A save
// with a new name asks first ("guild_change_name_tip" with the rename cost, the base value of
// GULD_CHANGE_NAME_COST_GOLD) and checks the gold; "guild/changeGuildBaseData" then sends
// `verify`, `minLevel`, `avatar` and the name only when it is new. The name saved last counts as
// the guild's only after a successful save, so a refused save asks and charges again next time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class GuildSettingPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildSettingPanel> RESOURCE_FILENAME{"ui_guild_hall_tips"};
    static constexpr std::string_view kViewName = "city.guild.guild_setting";
    static constexpr int64_t kUnknownIcon = 10001;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void stepCondition(int64_t step);
    void stepLevel(int64_t step);
    void save();
    // The record a save sends with the name given, or without one.
    Value baseData(const std::optional<std::string>& name) const;
    static int64_t renameCost();
    static int64_t highestLevel();

private:
    void draw();
    void send(const std::optional<std::string>& name);

    engine::Button* btnClose_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Button* btnModifyIcon_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Button* btnModifyName_ = nullptr;
    engine::Button* btnConditionLeft_ = nullptr;
    engine::Button* btnConditionRight_ = nullptr;
    engine::Text* labCondition_ = nullptr;
    engine::Button* btnLevelLeft_ = nullptr;
    engine::Button* btnLevelRight_ = nullptr;
    engine::Text* labLevel_ = nullptr;
    engine::Button* btnSave_ = nullptr;

    int64_t icon_ = kUnknownIcon;
    std::string name_;
    std::string savedName_;
    int64_t condition_ = 1;
    int64_t level_ = 1;
};
