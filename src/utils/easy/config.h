#pragma once
// The derived lookups `alterConfigs`: the design tables re-keyed the way their readers look rows
// up, built once from the loaded store (start-up, again after a reload) and read-only afterwards.

#include <optional>
#include <string>
#include <string_view>

#include "base/symbol.h"
#include "base/value.h"

// Every member is a table; a design table that is absent from the store gives an empty member.
// Rows are the store's own rows, shared, except where a member says otherwise.
struct AlterConfigs {
    // Setting name -> value in force for the build's channel (absent when the row has none).
    Value config;
    // type (main task chain) -> typeId (step) -> row.
    Value task;
    // Row key -> row.
    Value daily_task;
    // id (task list) -> taskId -> row.
    Value activity_task_lib;
    // id (companion) -> level -> row.
    Value harem_exp;
    // drawType -> row.
    Value draw_card;
    // id -> star -> row.
    Value card_attr;
    // id -> advanced -> row.
    Value card_adv;
    // id (aptitude) -> star -> row.
    Value card_star;
    // id -> classes -> star -> starStep -> row.
    Value card_star_attr;
    // Hero id -> list of its `card_skin` rows by skinId ascending (the own look, 0, first).
    Value skin;
    // Skin id (not 0) -> row.
    Value skinData;
    // Hero id -> skin id (0 included) -> row.
    Value skinMap;
    // Hero id -> ascending list of the ids of its `card_connection` rows.
    Value card_connection;
    // `battle_power` category (`id`) -> list of its rows, in table order.
    Value power;
    // id (gem quality) -> level (absent: 1) -> row.
    Value gem_levelup;
    // Dungeon type -> chapter (absent: 0) -> idx (absent: 0) -> key of the `instance` row.
    Value instance;
    // id -> chapter -> boxType -> boxId -> `instance_star` row.
    Value instanceStar;
    // id -> list of its `instance_chapter_reward` rows, in table order.
    Value instanceChapterReward;
    // id -> taskId -> row; id -> rewardId -> row.
    Value guild_tansuo_renwu;
    Value guild_tansuo_jiangli;
    // id (tree) -> level -> row; id (tree) -> skillId -> level -> row.
    Value guild_keji_exp;
    Value guild_keji_item;
    // God id -> god level -> row; god skill id -> skill level -> row.
    Value jisi;
    Value jisi_skill;
    // Trigger key (talkTriggerKey) -> `talkId` of the `talk_trigger` row.
    Value talk_trigger;
    // Check point -> ascending list of the ids of the `newbie_guide` rows that start there.
    Value newbie_guide;
    // attribute1 (a number or a text) -> list of item ids, in table order.
    Value item;
    // itemType -> itemQuality (absent: 0) -> item id -> row.
    Value itemAccType;
    // Weapon id -> levelMax -> row (a row is found by the last level it covers only).
    Value weapon_strengthen;
    // Wash table 1 to 3 (a weapon's `attrTableId`) -> wash id -> quality -> row.
    Value weapon_wash;
    // Weapon skill id -> level (absent: 1) -> row.
    Value weapon_skill;
    // Treasure id -> star -> row; treasure id -> levelMax -> row; suit id -> star -> row.
    Value treasure_star;
    Value treasure_strengthen;
    Value treasure_suit;
    // Trick id -> star -> row; trick part id -> part level -> row.
    Value trick;
    Value trick_part;
    // Draw page id -> groupId -> row.
    Value draw_card_detal;
    // Handbook category -> list of its `tujian_config` rows by subType ascending.
    Value tujian_config;
    // Hero page (a category-5 subType) -> groupId -> `tujian_card` row.
    Value tujian_card;
};

// Absent until loaded.
extern std::optional<AlterConfigs> alterConfigs;

namespace easy {

// Builds alterConfigs from the loaded store and hands the altar and technology lookups to the
// bonus formatter (setExtLookups), keeping what else it was given. Writes each row's key into
// the rows of `task` and `daily_task` as `id`, which the task checks read from the store too.
void loadConfig();
// Builds only the lookups of alterConfigs that battles read: the settings in force, the card
// attributes by star, the skins and the weapon skills by level; the others stay empty. For a
// program that runs battles and nothing else (battle-sim), which loads only their tables.
void loadBattleLookups();

// Drops alterConfigs, accConfigs and calcAttrHelper (reload, tests) and the lookups they gave the
// bonus formatter; their build (utils/easy/derived_build.h) is absent again.
void resetDerivedLookups();

// The key of a story dialogue: the trigger type, the chapter, the level index and the wave
// joined by "." ("2.3.4.1"), numbers in their shortest form and "0" for a part that is absent.
std::string talkTriggerKey(const Value& triggerType, const Value& chapter, const Value& idx,
                           const Value& wave);

// The value in force of a setting: from alterConfigs once loaded, else straight from the store's
// `config` row for the build's channel. Nil when the setting has no value.
Value settingInForce(std::string_view name);
// The same, for an interned name (a long name is not made again at every read).
Value settingInForce(const Symbol& name);

}  // namespace easy
