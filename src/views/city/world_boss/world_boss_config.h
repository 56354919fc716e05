#pragma once
// world_boss_config: the constants that the world boss screens, the selection bar and the
// launcher share, the lobby's areas and its small random rules.
//
// The areas depend on the visible width V (design units) and on the margin M = (V - 1920) / 2
// beyond the design width on each side; both are read from the display geometry on the first
// use, as are the candidate heroes of robot avatars from the design tables. reset() drops both,
// so the next use reads them again.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "def/game_def.h"
#include "engine/geometry.h"

namespace world_boss_config {

// Values of `status` of the world boss event.
namespace Status {
inline constexpr int64_t Open = 1;
inline constexpr int64_t Close = 2;
}  // namespace Status

// World bosses killed today count up to this many extra heroes of a world boss team.
inline constexpr int64_t MaxKillTimes = 6;
// Heroes of a world boss team without a kill today.
inline constexpr int64_t BaseTeamSize = 3;
// Record numbers: the player's world boss record in `modules`, the daily kills and the timed
// events (entry 1 the world boss event) in `serverExInfo`.
inline constexpr int64_t ModuleId = 21;
inline constexpr int64_t ServerModuleId = 12;
inline constexpr int64_t WBStatusServerModuleID = 11;
// Daily counter and price row of attack-bonus purchases.
inline constexpr int64_t TimeID = 10071;
inline constexpr int64_t PriceID = game::Price_ID["WorldBoss"];
// The world boss instance when the lobby names none.
inline constexpr int64_t instanceId = 90000;
// Ticks from one ranking refresh to the next.
inline constexpr int64_t RankUpdateCD = 60;
inline constexpr int64_t RankType1 = game::RANK_TYPE["WBPerson"];
inline constexpr int64_t RankType2 = game::RANK_TYPE["WBGuild"];
inline constexpr int64_t MaxRankCount = 6;

inline constexpr std::string_view PushEventName1 = "push_functionType_1";
inline constexpr std::string_view PushEventName6 = "push_functionType_6";
// functionInType of the room pushes: the boss state, a player who came, a player who left.
inline constexpr int64_t PushEventName6_InType0 = 0;
inline constexpr int64_t PushEventName6_InType1 = 1;
inline constexpr int64_t PushEventName6_InType2 = 2;

// Tag picture of a departure in the come-and-go log.
inline constexpr std::string_view LevelTagRes = "shijieboss_yq/boss_exit.astc";
// Default bounds of the crowd target.
inline constexpr int64_t MinNPC = 5;
inline constexpr int64_t MaxNPC = 10;

inline constexpr double NPCScale = 0.7;
inline constexpr double NPCBattleScale = 0.5;
inline constexpr double NPCSpeed = 100;
inline constexpr engine::Vec2 MyWaitPos{960, 150};
inline constexpr engine::Vec2 MyBattlePos{960, 330};
inline constexpr double MyScale = 0.8;
inline constexpr double MySpeed = 200;
inline constexpr engine::Vec2 BossPos{960, 360};
inline constexpr double BossScale = 0.01;

// Indexes of the world boss reward table.
namespace AwardType {
inline constexpr int64_t Person = 1;
inline constexpr int64_t JunTuan = 2;
inline constexpr int64_t KillPerson = 3;
inline constexpr int64_t KillAll = 4;
inline constexpr int64_t TeamNumbers = 5;
}  // namespace AwardType

inline constexpr std::string_view ID2501 = "shijieboss_yq/jiuweilaixi_n.astc";
inline constexpr std::string_view ID2502 = "shijieboss_yq/jiuweilaixi_n.astc";
// Tip pictures of the lobby: the next boss awaited, the last boss's results awaited.
inline constexpr std::string_view WaitCountDown = "shijieboss_yq/boss_incoming.astc";
inline constexpr std::string_view WaitAwardCountDown = "shijieboss_yq/boss_reword_1.astc";
// The world boss instance of weather 1 to 7.
inline constexpr std::array<int64_t, 7> Weather2INSID{90001, 90002, 90003, 90004,
                                                      90005, 90006, 90007};

// An area of the avatar layer; both ends of each coordinate belong to it.
struct Area {
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    bool contains(engine::Vec2 p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
};

// The areas of the lobby's avatar layer, design size 1920 x 1080.
struct Ranges {
    Area Wait;               // waiting area
    Area Re1;                // left revive area
    Area Re2;                // right revive area
    Area WaitCheck;          // way point on the road
    Area BossCheck;          // way point before the boss
    Area AtkL;               // left attack spot
    Area AtkR;               // right attack spot
    double BossAreaY = 300;  // above this an avatar stands at the boss
    double RoadAreaY = 200;  // the road line
    engine::Vec2 Center{960, 540};
};

// The areas for the visible width V.
Ranges rangesFor(double visibleWidth);
// The areas for the visible width read on first use.
const Ranges& Range();
// V and M as read on first use.
double visibleWidth();
double margin();
// Forgets V, M and the candidate heroes; the next use reads them again.
void reset();

// floor(r x (b - a + 1)) + a: for r in [0, 1) a whole number from a to b when a <= b, and from
// b + 1 to a - 1 (a only at r = 0) when b < a, which the lobby's wait state relies on.
int64_t drawWith(double r, int64_t a, int64_t b);
// The same with r from the draw source: the general generator unless a test gave another.
int64_t draw(int64_t a, int64_t b);
// Gives r in [0, 1) to every draw; an empty source restores the general generator.
void setDrawSource(std::function<double()> source);

// The open heroes of `card_handbook` (isOpen 1) in ascending id, collected on first use.
const std::vector<int64_t>& candidateHeroes();
// A hero of the candidates; nothing without one.
std::optional<int64_t> getRandomCardID();
// Ticks between two draws of the crowd target: always 2.
int64_t NPCCountChange();
// Seconds a waiting avatar stands before it walks to the boss (1..10), before it leaves while
// the lobby waits (3..20), rests at a road way point (1..3), fights (1..3), stays a ghost (1..15).
int64_t NPCWaitToBoss();
int64_t NPCWaitKill();
int64_t NPCFindPause();
int64_t BattleDie();
int64_t NPCGhostBack();

// Avatar scale by height: 0.7 without a number and up to the road line, above it
// (1080 - y) / 1080 but not below 0.5.
double getNPCScale(const Value& y);
double getNPCScale(double y);

// Heroes of the player's world boss team: 3 plus today's kills, these counted 0 to 6.
int64_t teamSize(int64_t killsToday);
// The instance a boss of that weather fights in: Weather2INSID[w], 1 for a boss without
// weather, 90000 for a weather without an entry.
int64_t instanceOfWeather(const Value& weather);
// The title picture of the member "ID" followed by the boss's card id; nothing for a boss
// without one.
std::optional<std::string_view> titlePicture(std::string_view member);
std::optional<std::string_view> bossTitlePicture(const Value& bossCardId);

}  // namespace world_boss_config
