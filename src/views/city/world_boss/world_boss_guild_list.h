#pragma once
// WorldBossGuildPanel ("city.world_boss.world_boss_guild_list"): the guild's members who fight
// the world boss, with their damage. Argument: the data of "worldBoss/getGuildFightMember", a
// list of {name, score} read in ascending key order whether it counts from 0 or from 1; the
// first three rows show the place icons, the later ones their place. Without data it closes.

#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class WorldBossGuildPanel final : public ViewBase {
public:
    static constexpr ResourceFile<WorldBossGuildPanel> RESOURCE_FILENAME{"ui_world_boss_guild"};
    static constexpr std::string_view kViewName = "city.world_boss.world_boss_guild_list";
    static constexpr int kIconPlaces = 3;

    struct Row {
        std::string name;
        std::string damage;
        int place = 0;  // from 1
    };
    // The rows of the list in ascending key order.
    static std::vector<Row> rows(const Value& list);

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

private:
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
};
