#pragma once
// The walking rules of the guild scene: the speed of a walk by its direction, where the figure
// stops beside a building, which way the figures face, the buildings behind the NPCs and the
// time-left texts of the scene's buttons.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace guild_scene {

inline constexpr double kHSpeed = 600;
inline constexpr double kVSpeed = 300;
inline constexpr int kNpcCount = 7;
inline constexpr int64_t kNpcCardId[kNpcCount] = {17, 24, 22, 18, 4, 16, 9};
// A ground tap this close to the figure only stops it; an NPC this close opens at once.
inline constexpr double kStopRadius = 50;
inline constexpr double kAtNpcRadius = 10;
inline constexpr double kStandRadius = 120;
inline constexpr double kStandBelow = 100;
inline constexpr double kStandBeside = 120;
inline constexpr double kRowGap = 10;
inline constexpr double kDesignHeight = 1080;

// Seconds a straight walk takes: distance over dx²/d² x 600 + dy²/d² x 300.
double walkSeconds(engine::Vec2 from, engine::Vec2 to);
// Where the figure at `player` stands to visit the NPC at `npc`.
engine::Vec2 standPoint(engine::Vec2 player, engine::Vec2 npc);
// An NPC at or right of the player is mirrored.
bool npcMirrored(double npcX, double playerX);
// The drawing order of a figure at that height (lower is in front).
int drawOrder(double y);

struct Building {
    int64_t funcId = 0;  // the feature that must be open; 0 for none
    std::string_view view;
};
// The building of NPC 1 to 7; nullopt for another number.
std::optional<Building> building(int npc);

// Time left as the buttons show it: whole days with the "tian" text from a day on, else
// "hh:mm:ss"; never below 0.
std::string timeLeftText(double seconds, std::string_view dayText);

}  // namespace guild_scene
