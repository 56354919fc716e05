#pragma once
// The hero attribute calculator `calcAttrHelper`: a hero's total attributes from its own record
// (CardKVData or a monster record) and its player's bonus record (ExtKVData), and the battle
// input record `battleData` with its sides built from the two sides' player snapshots or from
// the monster lists of the dungeon modes.
//
// A computation works in four blocks: base (the `card_attr` row at the hero's star and its
// level growth), percent (bonds, skin), flat (attribute defaults plus every flat source) and the
// main stat name; calcTotalAttrs turns them into totals, the five combat stats also deriving
// from the main-stat totals (attrADHCalcFuncs). Each source builds its own partial record from
// empty, the partial records are added in the order of the sources, maps are walked in
// ascending key order and every formula is evaluated as written, left to right, so the totals
// agree to the bit with any computation that follows the same rules.
//
// The only lasting effect of a computation: it writes the hero record's `weaponInfo` (the worn
// weapon's {id, level}) and `treasureSuitSkillId` (the skill of a four-piece suit), which the
// battle reads, and clears both first, so a hero that lost its weapon or suit keeps neither.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "def/const_map.h"

struct AlterConfigs;
struct AccConfigs;

// Whether units keep the position they carry (monster waves) or take it from the position map.
enum class KeepPos { No, Yes };

class CalcAttrHelper {
public:
    // Captures the lookups it reads; both must be built from the same store.
    CalcAttrHelper(const AlterConfigs& alter, const AccConfigs& acc);

    struct Blocks {
        Value base;     // every attribute name
        Value percent;  // attribute name -> fraction (0.05: +5 %), sparse
        Value flat;     // every attribute name
        std::string mainStat;
    };
    struct MainCls {
        int64_t cls = 1;
        std::string mainStat;
    };

    // The main-stat totals that the derived formulas read; main is the total of the hero's main
    // stat (0 for a main stat that is none of the three).
    struct MainTotals {
        double strength = 0;
        double agility = 0;
        double intelligence = 0;
        double main = 0;
    };
    // A derived combat stat before the clamp at 0, from its own base, percent and flat parts.
    using DerivedFormula = double (*)(double base, double percent, double flat,
                                      const MainTotals& mains);
    // The five derived formulas, by hp, attack, defence, magicAttack and magicDefence.
    static const def::ConstMap<std::string_view, DerivedFormula, 5> attrADHCalcFuncs;

    // The totals: every name of game::ATTRS, each one but the three main stats at least 0. ext
    // may be nil (monsters). Writes weaponInfo and treasureSuitSkillId into card (see above);
    // changes nothing else of either argument.
    Value calcTotalKV(const Value& card, const Value& ext) const;
    // The same blocks calcTotalKV sums, with the same effect on card.
    Blocks calcBlockTb(const Value& card, const Value& ext) const;
    Value calcTotalAttrs(const Value& base, const Value& percent, const Value& flat,
                         std::string_view mainStat) const;
    // The totals of a hero in the server's array form with the player's raw bonus sources: the
    // array through formatCardData with cls and mainClass from getCardMainCls, the sources
    // through formatExtData.
    Value calcTotal(const Value& cardOriginData, const Value& bonusSources) const;

    // Base block: the defaults plus the attribute fields of the `card_attr` row of (cardId,
    // star), plus (level - 1) x strGrow / agiGrow / intGrow on the main stats; star and level 1
    // when absent. Without the row a warning is logged and the defaults come back.
    Value calcBase(const Value& card) const;

    // The sources, each a partial record built from empty (empty when the source has nothing).
    // Percent: bonds (`attrValue` percent per level) and the skin (`skinAttr`, a fraction, on
    // the five combat stats).
    Value calcJiBanAttrPer(const Value& card, const Value& ext) const;
    Value calcSkinAttrPer(const Value& card, const Value& ext) const;
    // Flat, in the order the flat block adds them. The star steps (cumulative entry of the
    // hero's aptitude, class, star and step), the talents in force at its star, the worn pieces
    // plus every piece and main-stat gain of the lower qualities, the weapon (level sums and
    // washed lines; sets weaponInfo), the training values, then the bonus record's tricks,
    // companions, gods (the records of the hero's combo types), treasures (sets
    // treasureSuitSkillId when a suit grants a skill), gems, guild technology, frames, title and
    // collection.
    Value calcStarAttrs(const Value& card, const Value& ext) const;
    Value calcTalentAttr(const Value& card, const Value& ext) const;
    Value calcEquipAttrs(const Value& card, const Value& ext) const;
    Value calcWeaponAttrs(const Value& card, const Value& ext) const;
    Value calcPeiyangAttrs(const Value& card, const Value& ext) const;
    Value calcPlanAttrs(const Value& card, const Value& ext) const;
    Value calcHaremAttrs(const Value& card, const Value& ext) const;
    Value calcSmAttrs(const Value& card, const Value& ext) const;
    Value calcTreasures(const Value& card, const Value& ext) const;
    Value calcGemAttrs(const Value& card, const Value& ext) const;
    Value calcTechAttrs(const Value& card, const Value& ext) const;
    Value calcHeadFrameAttrs(const Value& card, const Value& ext) const;
    Value calcTitleAttrs(const Value& card, const Value& ext) const;
    Value calcCollectionAttrs(const Value& card, const Value& ext) const;

    // The class of a hero (`classes` of its `card` row, 1 when absent; a missing row is logged)
    // and its main stat name (game::SAI).
    MainCls getCardMainCls(const Value& cardId) const;
    // uieasy::getCardSkills (utils/easy/uieasy_data.h).
    Value getCardSkills(const Value& cardId, const Value& skinId) const;
    // The automatic-placement key: floor(pos x 100000 + range) of the `card` row (pos 1 and
    // range 0 when absent).
    int64_t calcCardStandingPos(const Value& cardId) const;
    // A monster record from an entry {card id, star, quality, level, kind, x, y}; skills default
    // to {1, 1, 1, 0}.
    Value formatMonsterKVData(const Value& entry, const Value& skills = Value()) const;

    // One side's units (a list of unit records with `faction`) numbered and keyed by unit id,
    // each with its `dataTb`; nil for no units. With a position map (position -> hero id) or
    // KeepPos::Yes units are ordered by `posId` (sortPosForAllCards), else placed automatically
    // by their standing key (sortPosForAllCards2).
    Value getFactionCardBattleData(int64_t faction, const Value& units, const Value& ext,
                                   const Value& posIds, KeepPos keep) const;
    // The units of a list or of a wave (unit id -> unit) in order of `posId`, equal positions by
    // `cardId`, units without a position last; each gets its unit id `id`, the place 1, 2 ... on
    // side 1 and 1000 + the place on side 2, and the result is keyed by it. Nil for no units.
    static Value sortPosForAllCards(const Value& units, int64_t faction);
    // The same in order of `standingPos`, and each unit's `posId` becomes its place.
    static Value sortPosForAllCards2(const Value& units, int64_t faction);

    // The battleData of an input record {battleId, randSeed, sceneID or instanceID, gateID,
    // isServerRunBattle, isBattleRecord, isTest, playerData1, playerData2}: the flags and ids
    // copied, roleData from playerData1 and roleData2 from playerData2, each {cards = {[1] =
    // units}, plan = {id, level}, player = {playerId, level, name, cp}}; an absent side is an
    // empty record. Raises nothing: bad parts are logged and left out. The input is not changed,
    // so it goes back to the server (serverFmtData) as it came, and a battle built again from it
    // is the same battle.
    Value getNormalBattleData(const Value& input) const;

    // Enemy sides {cards = {[wave] = units}} of the dungeon modes, every unit a monster record
    // (formatMonsterKVData, default skills) of side 2 numbered from 1001 in list order. A
    // malformed monster list is logged and read in its normalised form (checkTable2Data).
    //
    // The waves round1Monsters to round3Monsters of the `instance` row; a wave without its cell
    // has no entry, and an instance without a row or without waves gives a side without `cards`.
    Value getMonsterBattleData(const Value& instanceId) const;
    // A tower floor: wave 1 from `enemy` of row floorId of the common table that the instance's
    // `useOtherCfg` names; without that cell, row or field a side without `cards`.
    Value getMonsterBattleData2(const Value& instanceId, const Value& floorId) const;
    // The world boss: hero bossId at star 5, unit 1001 at position 1, with `isWorldBoss` and the
    // boss's total and remaining hit points (`specialHp`, `specialHpNow`).
    Value getWorldBossBattleData(const Value& bossId, const Value& hp, const Value& hpNow) const;
    // A guild boss instance: the monsters of its list, the first being the boss (`isGuildBoss`,
    // `specialHp`, `specialHpNow`).
    Value getGuildBossBattleData(const Value& monsters, const Value& hp, const Value& hpNow) const;

private:
    Value sideData(const Value& playerData, int64_t faction) const;
    // Side 2's units of a monster list with the given extra fields on its first unit; nil when
    // the list names no unit. context names the list in the format warning.
    Value monsterWave(const Value& list, const std::string& context, const Value& bossFields) const;

    Value cardAttr_;            // alterConfigs.card_attr
    Value cardAdv_;             // alterConfigs.card_adv
    Value skinData_;            // alterConfigs.skinData
    Value treasureStrengthen_;  // alterConfigs.treasure_strengthen
    Value treasureStar_;        // alterConfigs.treasure_star
    Value treasureSuit_;        // alterConfigs.treasure_suit
    Value starSums_;            // accConfigs.card_star_attr
    Value equipSums_;           // accConfigs.card_equip_attr
    Value weaponSums_;          // accConfigs.weapon_attr
};

// Absent until loaded.
extern std::optional<CalcAttrHelper> calcAttrHelper;

// Seeds of the battles whose start reply carries none: the world boss and the guild boss; the
// peak arena, the server-run battles replayed in the background and the scripted first battle
// (battle id FIRST_SCENE_BATTLE_ID, dungeon instance FIRST_SCENE_ID) have no reply to carry one.
// A record without any seed is seeded by the battle engine (battle::Scene::kDefaultSeed).
inline constexpr int64_t WORLD_BOSS_RAND_SEED = 233;
inline constexpr int64_t GUILD_BOSS_RAND_SEED = 777;
inline constexpr int64_t FIXED_RAND_SEED = 123456;
inline constexpr std::string_view FIRST_SCENE_BATTLE_ID = "first_scene";
inline constexpr int64_t FIRST_SCENE_ID = 1;

// The `randSeed` of a start reply's data, else the fallback.
Value replyRandSeed(const Value& replyData, int64_t fallback);

// A new default attribute record: every name of game::ATTRS at its minimum, 0 where it has none.
Value getDefaultAttrsTb();

namespace easy {

// Builds calcAttrHelper over alterConfigs and accConfigs, building those first when absent.
void loadCalcAttr();

}  // namespace easy
