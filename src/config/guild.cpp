/*
 * Decides whether guild level-ups, donations, worship and technology raises may go ahead, and
 * works out what a technology is worth. Each check fills a small result struct and walks one chain
 * of conditions in which the first failing one sets the refusal, so the order of the branches
 * decides which tip a player sees. Prices and needs are read from the table rows before the chain
 * runs and come back even with a refusal, except for a guild at its level cap. Held item counts
 * come through the `held` callback. Nothing is spent or stored here; the caller acts on the
 * result.
 */
#include "config/guild.h"

#include <algorithm>

namespace config {

namespace {

constexpr int64_t kGold = 10002;
constexpr int64_t kManageTree = 1;

// Positions 1 and 2 must both hold numbers; further entries are ignored.
bool validPair(const Value& pair) {
    const Table* t = pair.tablePtr();
    return t && t->length() >= 2 && t->get(1).isNumber() && t->get(2).isNumber();
}

// Reads both positions unchecked, so it relies on validPair having passed first, as it has in
// technologyValue.
bool isShareTechnology(const Value& pair) {
    return pair.get(1).toInt() == 2 && pair.get(2).toInt() == 6;
}

}  // namespace

// At level 4 this reads row 5. Without that row the huge fallback need makes an ordinary pool fall
// short.
int64_t guildNextNeed(const Value& levelup, int64_t level) {
    Value next = levelup.get(level + 1);
    return next.isTable() ? next.getInt("needCtbt") : kGuildMissingNeed;
}

GuildLevelUpCheck guildLevelUpCheck(const Value& levelup, int64_t level,
                                    std::optional<int64_t> levelCap, int64_t job, int64_t pool) {
    GuildLevelUpCheck c;
    // The default result already means "at cap" with need 0 and no tip. With no cap given, level
    // 998 goes on and level 999 stops here.
    if (level >= levelCap.value_or(kGuildLevelCapDefault)) return c;
    c.need = guildNextNeed(levelup, level);
    // Permission is tested before the pool, so a member without rights gets the permission tip
    // even when the contribution is short too.
    if (!isGuildAdmin(job)) {
        c.decision = GuildLevelUp::NoPermission;
        c.tipKey = "guild_insufficient_permissions_1";
    } else if (pool < c.need) {
        c.decision = GuildLevelUp::NotEnough;
        c.tipKey = "ui_guild_not_ctbt";
    } else {
        c.decision = GuildLevelUp::Allowed;
    }
    return c;
}

GuildActionCheck guildDonateCheck(const Value& donateRow, int64_t timesLeft, bool goldDonationOpen,
                                  const HeldCount& held) {
    GuildActionCheck c;
    c.cost = firstItemCount(donateRow.get("cost"));
    // Must stay first: the later branches dereference `cost`, which is empty when the row gives no
    // readable price.
    if (!c.cost) {
        c.refusal = GuildActionRefusal::BadRow;
    } else if (timesLeft <= 0) {
        c.refusal = GuildActionRefusal::NoTimesLeft;
        c.tipKey = "ui_guild_donate_not_num";
    } else if (c.cost->id == kGold && !goldDonationOpen) {
        // No tip is set here, so the caller has to tell this case from an uncovered cost by
        // `refusal`, not by the empty `tipKey`.
        c.refusal = GuildActionRefusal::FeatureClosed;
    } else if (held(c.cost->id) < c.cost->count) {
        c.refusal = GuildActionRefusal::CostNotCovered;
    }
    return c;
}

GuildActionCheck guildWorshipCheck(const Value& worshipRow, int64_t timesLeft, int64_t targetLevel,
                                   int64_t playerLevel, const HeldCount& held) {
    GuildActionCheck c;
    c.cost = firstItemCount(worshipRow.get("cost"));
    if (!c.cost) {
        c.refusal = GuildActionRefusal::BadRow;
    } else if (timesLeft <= 0) {
        c.refusal = GuildActionRefusal::NoTimesLeft;
        c.tipKey = "guild_worship_times_max";
    } else if (targetLevel <= playerLevel) {
        // An equal level is refused as well; the target must be strictly higher than the player.
        c.refusal = GuildActionRefusal::NotHigherLevel;
        c.tipKey = "ui_guild_worsh_up";
    } else if (c.cost->count > 0 && held(c.cost->id) < c.cost->count) {
        // Reached only for a price above zero; a tier with count 0 passes without asking `held`.
        c.refusal = GuildActionRefusal::CostNotCovered;
    }
    return c;
}

double technologyValue(const Value& pair, const Value& skillRows, const TechnologyLevels& levels,
                       std::optional<double> base) {
    const double fallback = base.value_or(0);
    // Each early exit returns the base unchanged, or 0 without one, so a technology that does not
    // count never alters the caller's number.
    if (!levels.inGuild || !validPair(pair) || levels.treeLevel <= 0) return fallback;
    Value first = skillRows.get(0);
    Value maxLevel = first.get("maxLevel");
    if (!maxLevel.isNumber() || levels.treeLevel < first.getInt("openTLevel")) return fallback;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With
    // `maxLevel` 10, skill level 12 reads row 10 and -1 reads row 0.
    int64_t level =
        std::clamp<int64_t>(levels.skillLevel, 0, std::max<int64_t>(0, maxLevel.toInt()));
    double value = skillRows.get(level).getNumber("value");
    if (!base) return value;
    // For the share pair, base 200 and value 0.1 give 220, while a value of 5 is added flat and
    // gives 205. Exactly 1 is also added flat.
    if (isShareTechnology(pair) && value > 0 && value < 1) return *base + *base * value;
    return *base + value;
}

std::optional<bool> technologyOpen(const Value& pair, const Value& skillRows,
                                   const TechnologyLevels& levels) {
    // An unusable pair gives nullopt, kept apart from false, which means a valid technology that
    // is not open.
    if (!validPair(pair)) return std::nullopt;
    if (!levels.inGuild || levels.treeLevel <= 0) return false;
    const Value first = skillRows.get(0);
    if (!first.isTable() || !first.get("maxLevel").isNumber()) return false;
    if (levels.treeLevel < first.getInt("openTLevel")) return false;
    // Level 0 counts as not open, although technologyValue would still read row 0 for it.
    return levels.skillLevel > 0;
}

TechnologyRaiseCheck technologyTreeRaise(const Value& treeRows, int64_t treeLevel, int64_t job,
                                         int64_t pool) {
    TechnologyRaiseCheck c;
    const int64_t top = treeRows.get(0).getInt("maxLevel");
    // A level outside the table is pulled into 0..top before its row is read. With a top of 0 the
    // level is 0 too, which the chain below reports as AtTop.
    const int64_t level = std::clamp<int64_t>(treeLevel, 0, std::max<int64_t>(0, top));
    c.contribution = treeRows.get(level).getInt("exp");
    if (!isGuildAdmin(job)) {
        c.decision = TechnologyRaise::NoPermission;
        c.tipKey = "guild_insufficient_permissions_1";
    } else if (level >= top) {
        c.decision = TechnologyRaise::AtTop;
        c.tipKey = "max_level_1";
    } else if (pool < c.contribution) {
        c.decision = TechnologyRaise::NotEnough;
        c.tipKey = "guild_total_contribution_not_enough";
    }
    return c;
}

TechnologyRaiseCheck technologySkillRaise(int64_t tree, int64_t treeLevel, const Value& skillRows,
                                          int64_t skillLevel, int64_t job, int64_t pool,
                                          const HeldCount& held) {
    TechnologyRaiseCheck c;
    const int64_t top = skillRows.get(0).getInt("maxLevel");
    const int64_t level = std::clamp<int64_t>(skillLevel, 0, std::max<int64_t>(0, top));
    Value cost = skillRows.get(level).get("cost");
    // The type of `cost` picks the currency: a number is taken from the guild pool, anything else
    // is read as an item price. Whether `itemCost` is set then decides which of the two the last
    // test compares.
    if (cost.isNumber()) {
        c.contribution = cost.toInt();
    } else {
        c.itemCost = firstItemCount(cost);
    }
    // Only this tree needs the leader or deputy; members may raise skills of the other trees.
    if (tree == kManageTree && !isGuildAdmin(job)) {
        c.decision = TechnologyRaise::NoPermission;
        c.tipKey = "guild_insufficient_permissions_1";
    } else if (level >= top) {
        c.decision = TechnologyRaise::AtTop;
        c.tipKey = "max_level_1";
    } else if (treeLevel < skillRows.get(level).getInt("openTLevel")) {
        // The tree requirement comes from the row of the current skill level, so it can rise with
        // each level, whereas technologyOpen looks at row 0 alone.
        c.decision = TechnologyRaise::TreeTooLow;
        c.tipKey = "guild_up_level_limit_tip";
    } else if (c.itemCost ? held(c.itemCost->id) < c.itemCost->count : pool < c.contribution) {
        c.decision = TechnologyRaise::NotEnough;
        // An item price sends the player to the purchase prompt instead of a tip.
        if (!c.itemCost) c.tipKey = "guild_total_contribution_not_enough";
    }
    return c;
}

}  // namespace config
