#pragma once
// The guild boss event's cached configuration: the reply data of "guildInstance/clientEnter"
// parsed into the bosses of every round (`bossTsv`, round -> boss id -> boss record), the event
// configuration (`instanceConfig`) and the two rank reward tables. One copy lives in the kit;
// each parse replaces it and nothing but a reload clears it.
//
// A boss record: round, bossId, hp, scoreC, allMemberReward, killReward, rewardTableId,
// instanceId, damageC, enemyMP, playerMP, round1Monsters (the enemy side, a list of monster
// entries, the boss first) and bossInfo (the boss's monster record).

#include <cstdint>

#include "base/value.h"

namespace uieasy {

// One boss record from its 12-element wire array; fields the array lacks stay absent (logged).
Value parseGuildBossRecord(const Value& array);
// The configuration record from its 11-element wire array; nothing set for anything else.
Value parseGuildFBInstanceConfig(const Value& array);
// Reward rows {min, max, reward} in order; rows that are not lists are skipped.
Value parseGuildFBRewardRows(const Value& rows);

// Parses and keeps the reply data; other members stay as they came.
void setGuildFBServerData(const Value& data);
// The cached record; nil before the first entry.
const Value& getGuildFBData();
// Tests and reloads.
void resetGuildFBData();

// The rounds configured: the length of the run of rounds 1, 2, 3 ... in `bossTsv`.
int64_t guildFBRoundCount();
// The round whose bosses a guild at this round meets: min(round, rounds configured).
int64_t guildFBLookupRound(int64_t round);
// The bosses (boss id -> record) met at the guild's round; an empty table without any.
Value guildFBRoundBosses(int64_t round);
// The boss record of that id met at the guild's round; nil without one.
Value guildFBBoss(int64_t round, int64_t bossId);
// The boss hero id of a record (cardId of its bossInfo); -1 without one.
int64_t guildFBBossHeroId(const Value& record);
// The display row of the boss hero in `guild_instance_boss_info`; an empty table without one.
Value guildFBBossDisplay(int64_t heroId);

// The event records the screens read: guild record 12 (roundId, configId, hp, hpMax), module
// record 68 (times, costPveStamina, configId, roundId, heros) and the battle log (entry 6 of
// guild record 9). Empty tables when absent.
Value guildFBBossState();
Value guildFBPersonal();
Value guildFBBattleLog();
// The boss's remaining and maximum HP in guild record 12; 0 when missing or no number (logged).
double guildFBBossHp(const Value& state, int64_t bossId);
double guildFBBossHpMax(const Value& state, int64_t bossId);

// Enters the event: the open check, "guildInstance/clientEnter", the parse, the guild level
// check, then the main screen.
void goInfoGuildFBView();

}  // namespace uieasy
