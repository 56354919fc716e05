#pragma once
// The UI kit's guild members (module guild_easy): the guild constants, jobs and the rights they
// give, the member display cache with its two refresh requests, the impeachment cool-down, the
// guild icon, and the guild technology: the value and open rules over the player's levels, the
// named values other features add, the member and contribution limits and the skill icon.
//
// The guild's state is the server's: the kit reads the `guildInfo` model and the numbered
// records of `guildExInfo` through its screen host. The member display cache is the `data` of
// the last member reply, replaced whole; it survives leaving a guild until the next refresh.
// Member, guild and player names are shown as typed, never through the string table.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "uieasy/table.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace uieasy {

namespace guild {
inline constexpr int64_t AskGiftTimesId = 10132;
inline constexpr int64_t GiftTimesId = 10133;
inline constexpr int64_t GGMaxChar = 35;
inline constexpr int64_t GuildCoinId = 10007;
inline constexpr int64_t JunGongId = 10026;
inline constexpr int64_t WareHouseId = 10027;
inline constexpr int64_t WorshipTimesId = 10065;

enum class Job : int64_t { Head = 0, Deputy = 1, Common = 2 };
enum class TechnologyTree : int64_t { Manage = 1, Policy = 2, War = 3 };

// A technology pair {tree, skill}.
struct Tech {
    int64_t tree;
    int64_t skill;
};
inline constexpr Tech GuildStore{1, 1};
inline constexpr Tech GuildGift{1, 4};
inline constexpr Tech GuildPersonContribution{1, 6};
inline constexpr Tech GuildMaxCount{1, 7};
inline constexpr Tech GuildTotalContribution{1, 8};
inline constexpr Tech GuildTL2GX{1, 10};
inline constexpr Tech CXFL{2, 1};
inline constexpr Tech LLFL{2, 2};
inline constexpr Tech PTDraw{2, 3};
inline constexpr Tech SkillPoint{2, 4};
inline constexpr Tech BuySkillPoint{2, 5};
inline constexpr Tech TJHJ{2, 6};
inline constexpr Tech YYX{2, 7};
inline constexpr Tech TLCH{2, 8};
inline constexpr Tech WorldChat{2, 9};
inline constexpr Tech NormalPVEExp{2, 10};
inline constexpr Tech ElitePVETimes{2, 11};

Value pair(Tech t);
}  // namespace guild

// The constants as one shared table (JobType, GGType, Verify, LogType, TechnologyType,
// Technology pairs, the counter and currency ids, Worship); callers never change it.
const Value& getGuildConfig();

// A member's job in guild record 1: Common for a player id that is not a member and for a job
// that is no number.
int64_t getGuildJob(const Value& playerId);
// The job's text: "?" for an absent job, nothing for a number that is no job.
std::optional<std::string> getGuildJobName(const Value& job);
// The rights of a member (false for a player id that is not a member).
bool isGuildLeader(const Value& playerId);
bool isOwnAdminRight(const Value& playerId);
bool isOwnGuildCKRight(const Value& playerId);
// The player's own id (nil without one).
Value myPlayerId();
// The card id of a garrison key: the whole number after its last "_".
std::optional<int64_t> garrisonCardId(const Value& key);
// True once the impeachment cool-down (GUILD_ACCUSE_COOLING_HOUR, 12 h without the setting)
// lies strictly behind the last impeachment (field accuseEndTimer of module record 3).
bool canIImpeach();

// Refreshes the member display cache: the full request ("guild/getGuildClientData") or the
// short one; onDone runs after the cache took a reply's data. Outside a guild nothing is sent;
// a reply without data keeps the cache and runs nothing.
void updateGuildData(std::function<void()> onDone, bool full);
// A fresh list of {player id, member display record} by ascending player id; nullopt with an
// empty cache, which starts a short refresh.
std::optional<std::vector<std::pair<Value, Value>>> getGuildData();
// That member's display record: false for no id or an empty cache, nil for a player id the
// cache does not hold.
Value getGuildMemberData(const Value& playerId);
// The cache as it stands (nil before the first reply); resetGuildData empties it (reload, tests).
const Value& guildClientData();
void resetGuildData();

struct GuildIconOptions {
    double iconScale = 1;
    std::optional<int> renderTag;
    std::string clippingRes;  // a stencil picture: the icon comes masked, named "clipping"
};
GuildIconOptions guildIconOptions(const Value& options);
// The guild icon "res/img/skill_icon/<name>.astc" of the `guild_icon` row, the unknown-avatar
// picture without a row, name or picture; nothing for an absent id.
Ref<engine::Node> crateGuildIcon(const Value& avatarId, const GuildIconOptions& options = {});

// ---- Technology ------------------------------------------------------------------------------

// The tree and skill levels that count for the player (0 outside a guild or when absent).
int64_t guildTreeLevel(int64_t tree);
int64_t guildSkillLevel(int64_t tree, int64_t skill);
// The skill's `guild_keji_item` rows by level; the tree's `guild_keji_exp` rows by level.
Value guildSkillRows(int64_t tree, int64_t skill);
Value guildTreeRows(int64_t tree);

// The value rule: without base the technology's value (0 when not in force); with one the base
// raised by it (the base itself when not in force).
double getGuildTechnologValue(const Value& pair, std::optional<double> base = std::nullopt);
double getGuildTechnologValue(guild::Tech t, std::optional<double> base = std::nullopt);
// Whether the skill works for the player: open tree, reached opening level and a skill level
// above 0. Nullopt for a malformed pair.
std::optional<bool> isOpenGuildTechnology(const Value& pair);
// Both pairs have exactly two elements and equal tree and skill.
bool isSameGuildTechnology(const Value& a, const Value& b);

double getGuildAddStamina();
double getGuildPTDrawTimes();
double getGuildSkillPointAdd();
double getGuildBuySkillPointAdd();
double getGuildElitePVETimesAdd();
double getGuildWorldChatAdd();
double getGuildLunchTLAdd();
double getGuildNormalPVEExpAdd(double base);

// Member capacity of a guild level: 20 without the settings, else base + step x (level - 1).
double getGuildMaxCount(std::optional<double> level = std::nullopt, double extra = 0);
double getMyGuildMaxCount();
// The guild's contribution cap: `maxCtbt` of its level's `guild_levelup` row plus the technology.
double getGuildGXMax();
double getGuildMemberGXMaxToday();
double getGuildTL2GXLimit();
struct GiftTimes {
    double left = 0;
    double total = 0;
};
GiftTimes getGuildGiftTimes();

// The unlocked-skill frame with the icon "res/img/<icon>.astc" centred on it; opacity cascades.
Ref<engine::Sprite> createGuildTechnologyFuncIcon(const Value& icon);

void addGuildEasy(Table& table);

}  // namespace uieasy
