#pragma once
// GuildIconPanel ("city.guild.guild_change_icon", layout "ui_guild_icon"): the icons of the
// `guild_icon` table in id order, four to a row, each over the selection frame. A tap posts
// "guild_icon_change" with the icon's id and closes the picker; it sends nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class GuildIconPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GuildIconPanel> RESOURCE_FILENAME{"ui_guild_icon"};
    static constexpr std::string_view kViewName = "city.guild.guild_change_icon";
    static constexpr size_t kPerRow = 4;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void pick(int64_t icon);
    engine::ListView* list() const { return listIcon_; }
    // The table's icon ids, ascending.
    static std::vector<int64_t> iconIds();

private:
    engine::ListView* listIcon_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
};
