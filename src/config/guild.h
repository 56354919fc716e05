#pragma once
// Rules over the guild tables (`guild_levelup`, `guild_donate`, `guild_worship`,
// `guild_keji_item`): level-up, donation and worship checks and the technology values.

#include <cstdint>
#include <optional>
#include <string>

#include "base/value.h"
#include "config/item_count.h"

namespace config {

// Guild jobs with admin rights.
inline constexpr int64_t kGuildLeader = 0;
inline constexpr int64_t kGuildDeputy = 1;
inline bool isGuildAdmin(int64_t job) {
    return job == kGuildLeader || job == kGuildDeputy;
}

// The level cap used when the setting `GUILD_MAX_LV` is absent.
inline constexpr int64_t kGuildLevelCapDefault = 999;
// The need read for a next level without a row.
inline constexpr int64_t kGuildMissingNeed = 99999999;

// The contribution the next level needs: `needCtbt` of row level + 1.
int64_t guildNextNeed(const Value& levelup, int64_t level);

enum class GuildLevelUp { AtCap, NoPermission, NotEnough, Allowed };
struct GuildLevelUpCheck {
    GuildLevelUp decision = GuildLevelUp::AtCap;
    int64_t need = 0;
    std::string tipKey;  // empty at the cap: the button does nothing
};
GuildLevelUpCheck guildLevelUpCheck(const Value& levelup, int64_t level,
                                    std::optional<int64_t> levelCap, int64_t job, int64_t pool);

enum class GuildActionRefusal {
    None,
    NoTimesLeft,
    FeatureClosed,
    NotHigherLevel,
    CostNotCovered,
    BadRow
};
struct GuildActionCheck {
    GuildActionRefusal refusal = GuildActionRefusal::None;
    std::optional<ItemCount> cost;
    std::string tipKey;  // empty for a cost not covered: the caller shows the purchase prompt
};
// A donation tier (`guild_donate` row); a tier priced in gold also needs goldDonationOpen.
GuildActionCheck guildDonateCheck(const Value& donateRow, int64_t timesLeft, bool goldDonationOpen,
                                  const HeldCount& held);
// A worship tier (`guild_worship` row) toward a member of targetLevel.
GuildActionCheck guildWorshipCheck(const Value& worshipRow, int64_t timesLeft, int64_t targetLevel,
                                   int64_t playerLevel, const HeldCount& held);

// Where a technology's levels stand for the player.
struct TechnologyLevels {
    bool inGuild = false;
    int64_t treeLevel = 0;
    int64_t skillLevel = 0;  // tree 1: the guild's; trees 2 and 3: the player's
};
// The value of a technology pair {tree, skill}; skillRows: the skill's `guild_keji_item` rows by
// level. Without a base the bare value (0 when the skill does not count); with one, base +
// value, except that for {2, 6} a value strictly between 0 and 1 is a share of the base.
double technologyValue(const Value& pair, const Value& skillRows, const TechnologyLevels& levels,
                       std::optional<double> base);
// Whether a technology is open; nullopt for a pair of fewer than two numbers.
std::optional<bool> technologyOpen(const Value& pair, const Value& skillRows,
                                   const TechnologyLevels& levels);

enum class TechnologyRaise { Allowed, NoPermission, AtTop, TreeTooLow, NotEnough };
struct TechnologyRaiseCheck {
    TechnologyRaise decision = TechnologyRaise::Allowed;
    std::optional<ItemCount> itemCost;  // a skill priced in items: the first pair of `cost`
    int64_t contribution = 0;           // else the contribution the pool must hold
    std::string tipKey;
};
// Raising a technology tree (treeRows: the tree's `guild_keji_exp` rows by level): the leader or
// deputy, a tree below its top and a pool of at least `exp` of the current level.
TechnologyRaiseCheck technologyTreeRaise(const Value& treeRows, int64_t treeLevel, int64_t job,
                                         int64_t pool);
// Raising a skill (skillRows: its `guild_keji_item` rows by level) of `tree`: the leader or deputy
// for the Manage tree, a skill below `maxLevel`, the tree at the current row's `openTLevel` (else
// the panel shows "guild_up_level_limit_tip"), and its price: the item count of a list `cost`, or
// a pool of at least a whole-number `cost`.
TechnologyRaiseCheck technologySkillRaise(int64_t tree, int64_t treeLevel, const Value& skillRows,
                                          int64_t skillLevel, int64_t job, int64_t pool,
                                          const HeldCount& held);

}  // namespace config
