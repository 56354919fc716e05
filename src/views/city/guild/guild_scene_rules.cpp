/*
 * Works out how figures of the guild scene walk, stand and face, which view an NPC opens and how
 * remaining time reads. The functions share no state and depend only on their arguments and the
 * header's constants.
 */
#include "views/city/guild/guild_scene_rules.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "utils/foo/time.h"

namespace guild_scene {

double walkSeconds(engine::Vec2 from, engine::Vec2 to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double d2 = dx * dx + dy * dy;
    // Equal points end here, since the shares below would divide by zero. A walk of (300, 300)
    // runs at 450 and takes about 0.94 seconds.
    if (d2 <= 0) return 0;
    const double speed = dx * dx / d2 * kHSpeed + dy * dy / d2 * kVSpeed;
    return std::sqrt(d2) / speed;
}

engine::Vec2 standPoint(engine::Vec2 player, engine::Vec2 npc) {
    engine::Vec2 p = npc;
    if (player.y > npc.y)
        p.y = player.y;
    else if (player.y < npc.y)
        p.y = npc.y - kStandBelow;
    // The figure stops on the side it comes from; at equal x it goes to the right.
    p.x = npc.x > player.x ? npc.x - kStandBeside : npc.x + kStandBeside;
    return p;
}

bool npcMirrored(double npcX, double playerX) {
    return npcX >= playerX;
}

int drawOrder(double y) {
    return static_cast<int>(kDesignHeight - y);
}

std::optional<Building> building(int npc) {
    static constexpr Building kBuildings[kNpcCount] = {
        {107, "city.guild.guild_tansuo"}, {0, "city.guild.guild_donate"},
        {0, "city.guild.guild_camp"},     {0, "city.guild.guild_technology"},
        {0, "city.guild.guild_gift"},     {0, "city.guild.guild_treasure_box"},
        {106, "city.guild.guild_plant"},
    };
    if (npc < 1 || npc > kNpcCount) return std::nullopt;
    return kBuildings[npc - 1];
}

std::string timeLeftText(double seconds, std::string_view dayText) {
    const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(std::floor(seconds)));
    constexpr int64_t kDay = 86400;
    if (left >= kDay) return formatText("%s%s", left / kDay, dayText);
    return timetool::formatClock(left / 3600, left % 3600 / 60, left % 60);
}

}  // namespace guild_scene
