#include "config/table_schema.h"

#include <map>
#include <string>

namespace tsv {

namespace {

using enum CellKind;

// Per table, the cells its readers read and the kinds they read them as. A table's rules grow
// with its readers; the attribute cells are those that the attribute sums read by name.
const std::map<std::string_view, std::vector<CellRule>>& allRules() {
    // The two chaos trials share one form.
    static const std::vector<CellRule> chaos = {
        {"mountainBandit", Whole},      {"beforeInstance", Whole}, {"closeInstance", Whole},
        {"playerLevel*", Whole | List}, {"reward", List},          {"coefficient*", List}};
    // The three tower tables share one form.
    static const std::vector<CellRule> tower = {
        {"enemy", List},         {"enemyMP", Whole},         {"damageC", Number},
        {"hpC", Number},         {"enemyBuff", Whole},       {"immuneMagicDamage", Whole},
        {"immuneDamage", Whole}, {"heroType", Whole | List}, {"winReward", List},
        {"lineReward", List}};
    // The three wash tables that weapons name share one form.
    static const std::vector<CellRule> weaponWash = {
        {"id", Whole}, {"attrId", Whole}, {"quality", Whole}, {"min", Number}, {"max", Number}};
    static const std::map<std::string_view, std::vector<CellRule>> rules = {
        {"activity_task_lib",
         {{"id", Whole},
          {"taskId", Whole},
          {"recordType", Whole},
          {"times", Whole},
          {"exp", Whole},
          {"probability", Whole}}},
        {"battle_power", {{"id", Whole}, {"formulaId", Whole | List}, {"power", Number}}},
        {"buy_hero_exp", {{"num", Whole}}},
        {"buy_silver",
         {{"base", Number},
          {"levelBeishu", Number},
          {"baseXishu", Number},
          {"growupXishu", Number},
          {"timesMax", Whole},
          {"cost", List}}},
        {"buy_strong_stone", {{"item", List}}},
        {"card",
         {{"cardName", Text},
          {"cardIcon", Text},
          {"cardAni", Text},
          {"cardScale", Number},
          {"classes", Whole},
          {"pos", Number},
          {"range", Number},
          {"comboType", Whole | List},
          {"bodyArea", List},
          {"skills", List},
          {"talents", Whole | List}}},
        {"card_adv",
         {{"id", Whole},
          {"advanced", Whole},
          {"equip_*", Whole},
          {"needLv*", Whole},
          {"costItemId", Whole},
          {"costItemNum", Whole},
          {"strength", Number},
          {"agility", Number},
          {"intelligence", Number}}},
        {"card_attr",
         {{"id", Whole},
          {"star", Whole},
          {"qualification", Whole},
          {"realQuality", Whole},
          {"strength", Number},
          {"agility", Number},
          {"intelligence", Number},
          {"hp", Number},
          {"attack", Number},
          {"magicAttack", Number},
          {"defence", Number},
          {"magicDefence", Number},
          {"crit", Number},
          {"dodge", Number},
          {"mp", Number},
          {"dmg2Mp", Number},
          {"staggerTime", Number},
          {"strGrow", Number},
          {"agiGrow", Number},
          {"intGrow", Number},
          {"originSkills", List},
          {"orderSkills", List}}},
        {"card_avatar_box",
         {{"enableWay", Whole},
          {"condition", Whole | List},
          {"frameAttrs", List},
          {"frameImgName", Text},
          {"frameAniName", Text},
          {"frameName", Text}}},
        {"card_connection",
         {{"heroId", Whole},
          {"connectType", Whole},
          {"connectSon1", Whole},
          {"connectSon2", Whole},
          {"activeStar", Whole},
          {"attrType", Whole},
          {"attrValue", Number},
          {"connectName", Text}}},
        {"card_connection_price", {{"cost", List}}},
        {"card_handbook",
         {{"isOpen", Whole},
          {"location", Whole | List},
          {"qualification", Whole},
          {"live", Number},
          {"output", Number},
          {"auxiliary", Number}}},
        {"card_masteries",
         {{"heroId", Whole},
          {"needStar", Whole},
          {"propertyType", Whole},
          {"propertyValue", Number},
          {"icon", Text},
          {"desc", Text}}},
        {"card_shuxing", {{"mul", Number}}},
        {"card_skin",
         {{"id", Whole},
          {"skinId", Whole},
          {"skinAttr", Number},
          {"aniName", Text},
          {"quality", Whole},
          {"skinName", Text}}},
        {"card_skin_item", {{"needLevel", Whole}, {"cost", List}}},
        {"card_star", {{"id", Whole}, {"star", Whole}, {"composite", Whole}, {"split", Whole}}},
        {"card_star_attr",
         {{"id", Whole},
          {"classes", Whole},
          {"star", Whole},
          {"starStep", Whole},
          {"maxStarStep", Whole},
          {"attrType", Whole},
          {"attrNum", Number},
          {"costFragmentNum", Whole},
          {"costItemId1", Whole},
          {"costItemNum1", Whole},
          {"finalCostItemId*", Whole},
          {"finalCostItemNum*", Whole}}},
        {"card_title",
         {{"enableWay", Whole},
          {"condition", Whole},
          {"titleAttrs", List},
          {"titleName", Text},
          {"titleImgName", Text},
          {"titleAniName", Text}}},
        {"card_string_map", {{"*", Text}}},
        {"chaos_1", chaos},
        {"chaos_2", chaos},
        {"daily_task",
         {{"type", Whole},
          {"target", Whole},
          {"addActivityNum", Whole},
          {"openLevel", Whole},
          {"openBattle", List},
          {"name", Text},
          {"desc", Text},
          {"icon", Text},
          {"reward", List}}},
        {"daily_task_activity",
         {{"needNum", Whole}, {"maxNum", Whole}, {"postion", Number}, {"reward", List}}},
        {"daily_time", {{"time", List}}},
        {"damage_reward", {{"hurt", Number}, {"reward", Whole}}},
        {"draw_card",
         {{"drawType", Whole},
          {"drawTimes", Whole},
          {"pageShowId", Whole},
          {"openCtrl", Whole},
          {"costItem", List},
          {"costItemBuyType", Whole},
          {"baodi1", Whole},
          {"baodi2", Whole},
          {"drawReward", Whole | List},
          {"textPos", List}}},
        {"draw_card_detal", {{"id", Whole}, {"groupId", Whole}}},
        {"equip",
         {{"strength", Number},
          {"agility", Number},
          {"intelligence", Number},
          {"hp", Number},
          {"attack", Number},
          {"magicAttack", Number},
          {"defence", Number},
          {"magicDefence", Number},
          {"crit", Number},
          {"critResistance", Number},
          {"critDamageAdd", Number},
          {"critDamageSub", Number},
          {"damageAdd", Number},
          {"damageSub", Number},
          {"dodge", Number},
          {"hit", Number},
          {"attackSpeed", Number},
          {"cureEffect", Number},
          {"defenceBroken", Number},
          {"magicThrough", Number},
          {"initMpPer", Number},
          {"hpRecoverOnBattleEnd", Number},
          {"mpRecoverOnBattleEnd", Number},
          {"canequipLevel", Whole},
          {"fusionFragmentNum", Whole},
          {"fusionCostItem*", Whole},
          {"fusionSilver", Whole}}},
        {"forbidden_words", {{"*", Text}}},
        {"function_on",
         {{"isOpen", Whole},
          {"openLevel", Whole},
          {"openBttle", Whole | List},
          {"openVip", Whole},
          {"openOfficial", Whole},
          {"openTechnology", List},
          {"openMoney", Whole},
          {"functionName", Text},
          {"levelPreview", Whole},
          {"cityAni", Whole}}},
        {"function_on_reward", {{"functionId", Whole}, {"reward", List}}},
        {"function_times", {{"timesVip*", Whole}, {"flushType", Whole}, {"flushTime", List}}},
        {"gem",
         {{"gemQuality", Whole},
          {"maxLevel", Whole},
          {"washCostId", Whole},
          {"washCostNum", Whole},
          {"lockAddCost", List},
          {"baseAttr*", List},
          {"otherAttr*", List}}},
        {"gem_levelup", {{"id", Whole}, {"level", Whole}, {"exp", Whole}}},
        {"gem_wash_gailv", {{"washExp", Whole}, {"quality*", Whole}}},
        {"god",
         {{"id", Whole},
          {"level", Whole},
          {"showId", Whole},
          {"safeComboType", List},
          {"activeCost", List},
          {"attr*", List}}},
        {"god_buy_spar", {{"needLevel", Whole}, {"reward", List}, {"cost", List}}},
        {"god_skill", {{"id", Whole}, {"level", Whole}, {"cost", List}}},
        {"guanpin",
         {{"levelName", Text},
          {"levelSuperName", Text},
          {"quality", Whole},
          {"needLevel", Whole},
          {"needRenown", Whole},
          {"costRenown", Whole},
          {"keepRenown", Whole},
          {"playerNum", Whole},
          {"itemId*", Whole},
          {"itemNum*", Whole}}},
        {"guanpin_worship", {{"describe", Text}, {"cost", List}, {"reward", List}}},
        {"guild_donate", {{"cost", List}, {"getCtbt", Whole}, {"getGuildCoin", Whole}}},
        {"guild_icon", {{"name", Text}}},
        {"guild_keji_exp",
         {{"id", Whole},
          {"level", Whole},
          {"maxLevel", Whole},
          {"exp", Whole},
          {"name", Text},
          {"desc", Text}}},
        {"guild_keji_item",
         {{"id", Whole},
          {"skillId", Whole},
          {"level", Whole},
          {"maxLevel", Whole},
          {"value", Number},
          {"cost", Whole | List},
          {"openTLevel", Whole},
          {"funcId", Whole},
          {"name", Text},
          {"desc", Text}}},
        {"guild_levelup", {{"needCtbt", Whole}, {"maxCtbt", Whole}, {"dailyMaxCtbt", Whole}}},
        {"guild_tansuo_gailv", {{"id", Whole}, {"tsLv", Whole}, {"prob", Whole}}},
        {"guild_tansuo_jiangli", {{"id", Whole}, {"rewardId", Whole}, {"reward", List}}},
        {"guild_tansuo_renwu",
         {{"id", Whole},
          {"taskId", Whole},
          {"name", Text},
          {"des", Text},
          {"taskTime", Number},
          {"role*", Whole | List}}},
        {"guild_tuntian",
         {{"cost", List}, {"getPveStmina", Whole}, {"growthTime", Whole}, {"recoveryTime", Whole}}},
        {"guild_war_build", {{"a3", Number}, {"maxTeamNumber", Whole}}},
        {"guild_worship", {{"cost", List}, {"getPveStamina", Whole}, {"targetGetSilver", Whole}}},
        {"harem_attribute", {{"attr*", Whole}, {"val*", Number}}},
        {"help_page",
         {{"explain", Text},
          {"number", Whole},
          {"isReadTsv", Whole},
          {"leftOffset", Number},
          {"spacing", Number}}},
        {"harem_exp",
         {{"id", Whole}, {"level", Whole}, {"levelUpExp", Whole}, {"levelUpProbability", Number}}},
        {"harem_princess",
         {{"number", Whole},
          {"moodMax", Whole},
          {"rewardNeedMood1", Whole},
          {"rewardNeedMood2", Whole},
          {"rewardMood1", List},
          {"rewardMood2", List}}},
        {"instance",
         {{"dungeonType", Whole},
          {"chapter", Whole},
          {"idx", Whole},
          {"level", Whole},
          {"cost", Whole},
          {"monsterShowType", Whole},
          {"totalCount", Whole},
          {"storyId", Whole},
          {"mapRes", Text},
          {"useOtherCfg", Text},
          {"round1Monsters", List},
          {"round2Monsters", List},
          {"round3Monsters", List},
          {"items", List},
          {"itemsLib", List},
          {"firstDrops", List},
          {"sceneBuffs", Record},
          {"damageC", Number},
          {"hpC", Number}}},
        {"instance_chapter_reward", {{"id", Whole}, {"chapter", Whole}, {"reward", List}}},
        {"instance_info",
         {{"guanqia_name", Text},
          {"guanqia_desc", Text},
          {"guanqia_icon", Text},
          {"new_card", Whole},
          {"guanqia_xpos", Whole | List}}},
        {"instance_silver",
         {{"maxDamage", Whole}, {"rewardBase", Whole}, {"rewardFactor", Number}}},
        {"instance_silver_damage_gold", {{"gold", Whole}}},
        {"instance_star",
         {{"id", Whole},
          {"chapter", Whole},
          {"boxType", Whole},
          {"boxId", Whole},
          {"reward", List}}},
        {"item",
         {{"itemType", Whole},
          {"itemQuality", Whole},
          {"itemName", Text},
          {"itemDesc", Text},
          {"itemIcon", Text},
          {"itemIconCoin", Text},
          {"itemAni", Text},
          {"itemLight", Whole},
          {"itemPrice", Whole},
          {"attribute*", Number | List}}},
        {"jisi",
         {{"id", Whole},
          {"level", Whole},
          {"attr*", Whole | List},
          {"blessId", Whole | List},
          {"skillId", Whole}}},
        {"jisi_skill", {{"id", Whole}, {"level", Whole}, {"attrId", Whole}, {"upValue", Number}}},
        {"levelup_exp", {{"player_exp", Whole}, {"card_exp", Whole}}},
        {"levelup_stamina", {{"pve_stamina_max", Whole}, {"pve_stamina_regen", Whole}}},
        {"money_cat", {{"principalAmount", Whole}, {"maxGet", Whole}}},
        {"newbie_guide", {{"autoCheckPoint", Whole}}},
        {"peiyang",
         {{"hpMax", Whole},
          {"attackMax", Whole},
          {"magicAttackMax", Whole},
          {"defenceMax", Whole},
          {"magicDefenceMax", Whole},
          {"typeCost*", List}}},
        {"pvp_peak_star",
         {{"level", Whole},
          {"showStar", Whole},
          {"protectLower", Whole},
          {"sealTeam", Whole},
          {"breakStarReward", List}}},
        {"recharge",
         {{"show", Whole},
          {"rank", Whole},
          {"price", Number},
          {"gold", Whole},
          {"firstGold", Whole},
          {"extraGold", Whole},
          {"goodsName", Text},
          {"rechargeItem*", Text}}},
        {"string_map", {{"*", Text}}},
        {"talk_trigger", {{"triggerType", Whole}, {"dungeon", Whole | List}, {"talkId", Whole}}},
        {"task",
         {{"type", Whole},
          {"typeId", Whole},
          {"target", Whole | List},
          {"name", Text},
          {"desc", Text},
          {"icon", Text},
          {"reward", List},
          {"openLevel", Whole},
          {"openBattle", List}}},
        {"tower_1", tower},
        {"tower_2", tower},
        {"tower_3", tower},
        {"trans_string", {{"*", Text}}},
        {"treasure",
         {{"attr1", Whole},
          {"attr1BaseVlaue", Number},
          {"attr2", Whole},
          {"attr2BaseVlaue", Number},
          {"suitId", Whole}}},
        {"treasure_star", {{"id", Whole}, {"star", Whole}, {"upValue", Number}}},
        {"treasure_strengthen",
         {{"id", Whole}, {"levelMax", Whole}, {"attr1Up", Number}, {"attr2Up", Number}}},
        {"treasure_strengthen_master",
         {{"level", Number},
          {"attr1", Whole},
          {"attr1Value", Number},
          {"attr2", Whole},
          {"attr2Value", Number}}},
        {"treasure_suit",
         {{"id", Whole},
          {"star", Whole},
          {"suit2Id", Whole},
          {"suit2Value", Number},
          {"suit4Id", Whole},
          {"suit4Value", Number}}},
        {"trick", {{"id", Whole}, {"star", Whole}}},
        {"trick_part", {{"id", Whole}, {"level", Whole}, {"attrId", Whole}, {"incrVlaue", Number}}},
        {"tujian_card",
         {{"id", Whole},
          {"groupId", Whole},
          {"maxLevel", Whole},
          {"open", Whole},
          {"heroIds", List},
          {"attr*", List}}},
        {"tujian_card_level", {{"type", Whole}, {"param", Whole}}},
        {"tujian_config", {{"id", Whole}, {"subType", Whole}}},
        {"tujian_level", {{"exp", Whole}, {"reward", List}}},
        {"ui_string_map", {{"*", Text}}},
        {"vip",
         {{"typeId", Whole}, {"typeFunctionId", Whole}, {"unlockKey", Text}, {"isTop", Whole}}},
        {"weapon",
         {{"hide", Whole},
          {"baseAttrId*", Whole},
          {"baseAttrNum*", Number},
          {"weaponQualification", Whole}}},
        {"weapon_skill",
         {{"id", Whole},
          {"level", Whole},
          {"name", Text},
          {"desc", Text},
          {"icon", Text},
          {"openLevel", Whole},
          {"targetType", Whole},
          {"triggerPoint", Whole},
          {"conditon", Text},
          {"attrAdd", Record},
          {"enemyBuffs", Whole | List}}},
        {"weapon_strengthen",
         {{"id", Whole}, {"levelMin", Whole}, {"levelMax", Whole}, {"attrUpNum*", Number}}},
        {"weapon_wash_1", weaponWash},
        {"weapon_wash_2", weaponWash},
        {"weapon_wash_3", weaponWash},
    };
    return rules;
}

bool isList(const Table& t) {
    return t.empty() || t.isSequence();
}

// A JSON object: every key a name. An empty table passes as either.
bool isRecord(const Table& t) {
    if (t.length() > 0) return false;
    bool named = true;
    t.forEach([&](const Value& k, const Value&) { named = named && k.isString(); });
    return named;
}

bool has(CellKind kinds, CellKind k) {
    return (static_cast<uint8_t>(kinds) & static_cast<uint8_t>(k)) != 0;
}

bool fits(const Value& v, CellKind kinds) {
    if (v.isNumber()) return has(kinds, Number) || (has(kinds, Whole) && v.isIntegral());
    if (v.isString()) return has(kinds, Text);
    if (const Table* t = v.tablePtr())
        return (has(kinds, List) && isList(*t)) || (has(kinds, Record) && isRecord(*t));
    return false;
}

std::string kindsText(CellKind kinds) {
    static constexpr std::pair<CellKind, const char*> kNames[] = {{Whole, "whole number"},
                                                                  {Number, "number"},
                                                                  {Text, "text"},
                                                                  {List, "list"},
                                                                  {Record, "record"}};
    std::string out;
    for (auto [k, name] : kNames) {
        if (!has(kinds, k)) continue;
        if (!out.empty()) out += " or ";
        out += name;
    }
    return out;
}

std::string kindOf(const Value& v) {
    if (v.isNumber()) return v.isIntegral() ? "whole number" : "fractional number";
    if (v.isString()) return "text";
    if (v.isBool()) return "boolean";
    if (const Table* t = v.tablePtr())
        return isList(*t) ? "list" : isRecord(*t) ? "record" : "table";
    return v.kindName();
}

bool isPrefix(std::string_view rule) {
    return !rule.empty() && rule.back() == '*';
}

}  // namespace

std::span<const CellRule> cellRules(std::string_view table) {
    auto it = allRules().find(table);
    if (it == allRules().end()) return {};
    return it->second;
}

std::vector<std::string_view> tablesWithRules() {
    std::vector<std::string_view> out;
    for (const auto& [name, rules] : allRules())
        out.push_back(name);
    return out;
}

Result<void> checkTable(std::string_view name, const Value& table,
                        std::span<const CellRule> rules) {
    const Table* t = table.tablePtr();
    if (!t) return Error{"design table " + std::string(name) + " is not an object or array"};
    // The exact names as keys once, the name patterns apart.
    std::vector<std::pair<Value, const CellRule*>> exact;
    std::vector<const CellRule*> patterns;
    for (const CellRule& r : rules) {
        if (isPrefix(r.cell)) {
            patterns.push_back(&r);
        } else {
            exact.emplace_back(Value(r.cell), &r);
        }
    }
    std::string fault;
    auto rowText = [&](const Value& key) {
        return "design table " + std::string(name) + ", row " + key.describe();
    };
    t->forEach([&](const Value& key, const Value& row) {
        if (!fault.empty()) return;
        const Table* cells = row.tablePtr();
        if (!cells || !isRecord(*cells)) {
            fault = rowText(key) + ": not a record";
            return;
        }
        auto check = [&](std::string_view cell, const Value& v, CellKind kinds) {
            if (!fault.empty() || fits(v, kinds)) return;
            fault = rowText(key) + ", cell " + std::string(cell) + ": expected " +
                    kindsText(kinds) + ", got " + kindOf(v);
        };
        for (const auto& [cell, rule] : exact) {
            const Value* v = cells->find(cell);
            if (v && !v->isNil()) check(rule->cell, *v, rule->kinds);
        }
        if (patterns.empty()) return;
        cells->forEach([&](const Value& k, const Value& v) {
            std::string_view cell = k.asString();
            for (const CellRule* r : patterns) {
                if (cell.starts_with(r->cell.substr(0, r->cell.size() - 1))) {
                    check(cell, v, r->kinds);
                    break;
                }
            }
        });
    });
    if (!fault.empty()) return Error{std::move(fault)};
    return {};
}

}  // namespace tsv
