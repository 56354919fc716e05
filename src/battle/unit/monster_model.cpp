/*
 * Turns a battle card's record into the one ObjectModel::init reads: flags go to identity, missing
 * cells get defaults, and the derived skill levels replace "skills". Units come from
 * makeSplitRoleObj, which only constructs them; init has to follow.
 */
#include "battle/unit/monster_model.h"

#include <algorithm>

#include "def/game_def.h"

namespace battle {

namespace {

constexpr UnitId kMonsterIdsAbove = 1000;

}  // namespace

// Quality opens slots and level fills them, never below 0: level 45 with quality 7 gives {45, 45,
// 25, 5}, with quality 4 {45, 45, 25, 0}.
std::array<int64_t, 4> monsterSkillLevels(int64_t level, int64_t quality) {
    return {level, quality >= 2 ? level : 0, quality >= 4 ? std::max<int64_t>(level - 20, 0) : 0,
            quality >= 7 ? std::max<int64_t>(level - 40, 0) : 0};
}

bool MonsterModel::init(const Value& battleCard, const Value& summonData) {
    // Only the record's own cells are set below; what they hold is shared, as a hero's record.
    Value record = battleCard.isTable() ? Value(battleCard.asTable().shallowCopy()) : makeTable();
    identity.isMonster = record.get("isMonster").truthy();
    identity.isBoss = record.get("isBoss").truthy();
    identity.isWorldBoss = record.get("isWorldBoss").truthy();
    identity.isGuildBoss = record.get("isGuildBoss").truthy();
    if (!record.get("specialHp").isNumber()) record.set("specialHp", 1);
    if (!record.get("specialHpNow").isNumber()) record.set("specialHpNow", 0);
    if (identity.isWorldBoss)
        record.set("settledPos",
                   makeMap({{"x", game::WORLD_BOSS_POS.x}, {"y", game::WORLD_BOSS_POS.y}}));
    const Value level = record.get("level");
    // A level that is no number counts as 1.
    const auto levels =
        monsterSkillLevels(level.isNumber() ? level.toInt(1) : 1, record.get("quality").toInt(1));
    record.set("skills", makeList({levels[0], levels[1], levels[2], levels[3]}));
    return ObjectModel::init(record, summonData);
}

Ref<ObjectModel> makeSplitRoleObj(Scene& scene, UnitId id) {
    // The bound itself is excluded: id 1000 gives a plain ObjectModel, 1001 a MonsterModel.
    if (id > kMonsterIdsAbove) return makeRef<MonsterModel>(&scene, id);
    return makeRef<ObjectModel>(&scene, id);
}

}  // namespace battle
