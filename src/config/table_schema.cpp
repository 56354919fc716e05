/*
 * Holds the rules of the design tables and tests tables and single values against them.
 * tableSchemas and findTableSchema hand out the static list that allTables builds at its first
 * use. checkTable walks the rows of a loaded table, gets the forms for each cell from a LoadCheck
 * made of the rules it is given, and returns the first fault as an error text. It tests forms
 * only, through fitsForms, while fits also looks into shapes such as pairs, stages and times.
 * misfitText words a failure.
 */
#include "config/table_schema.h"

#include <utility>

namespace tsv {

namespace {

using enum CellKind;
using enum Namespace;
using enum Presence;
using enum RowKeys;

// The cells come by value and are moved into the result. A shared rule list such as chaos is
// therefore copied at the call, and each table ends up with a list of its own.
TableSchema table(const char* name, Namespace ns, RowKeys keys, std::vector<CellRule> cells) {
    return {name, ns, keys, std::move(cells)};
}

// The loaded set in loading order (the common tables, then the data tables, each by name): per
// table the form of its keys and the cells its readers read, with the kinds they read them as and
// whether every shipped row carries them. A table's rules grow with its readers; those of a table
// that no code reads yet hold the form its data has. The attribute cells are those that the
// attribute sums read by name.
const std::vector<TableSchema>& allTables() {
    // The two chaos trials share one form, the three towers one, and the three wash tables that
    // weapons name one.
    static const std::vector<CellRule> chaos = {{"mountainBandit", Whole},
                                                {"beforeInstance", Whole, Optional},
                                                {"closeInstance", Whole, Optional},
                                                {"boxId", Whole},
                                                {"playerLevel1", Whole},
                                                {"playerLevel1Lib", List},
                                                {"playerLevel*", Whole | List},
                                                {"reward", Pair | Pairs},
                                                {"coefficient30", Pair},
                                                {"coefficient100", Pair},
                                                {"coefficient*", List}};
    // All three tower tables take a copy of these rules, so a change here changes tower_1, tower_2
    // and tower_3 together. heroType is written either as the number 0 or as a list, which is why
    // its rule joins Zero and List; a plain List rule would refuse the 0.
    static const std::vector<CellRule> tower = {{"enemy", List},
                                                {"enemyMP", Whole},
                                                {"damageC", Number},
                                                {"hpC", Number},
                                                {"enemyBuff", Whole},
                                                {"immuneMagicDamage", Whole},
                                                {"immuneDamage", Whole},
                                                {"heroType", Zero | List},
                                                {"winReward", List},
                                                {"winRewardLib", List},
                                                {"lineReward", Pairs, Optional},
                                                {"floor", Whole}};
    // weapon_wash_1 to weapon_wash_3 copy these rules. weapon_wash_4 and weapon_wash_5 are
    // declared further down with no cell rules, so a rule added here does not reach them. min and
    // max may hold fractions, while the other cells have to be whole.
    static const std::vector<CellRule> weaponWash = {
        {"id", Whole},   {"attrId", Whole},      {"quality", Whole}, {"min", Number},
        {"max", Number}, {"probability", Whole}, {"tail", Whole}};
    // A cell can be covered twice, by the rule with its own name and by a pattern ending in '*',
    // and checkTable then wants both to pass. A pattern must therefore admit the forms of every
    // named cell with its prefix: playerLevel* of the chaos tables allows List as well as Whole
    // because it also covers playerLevel1Lib, a list. Of several patterns that fit, the first in
    // the written order counts, so a narrow one belongs before a wider one. The shared lists must
    // be initialised above, since table() copies them here.
    static const std::vector<TableSchema> tables = {
        table("activity_task_lib", Common, Ids,
              {{"id", Whole},
               {"taskId", Whole},
               {"recordType", Whole},
               {"times", Whole},
               {"exp", Whole},
               {"probability", Whole}}),
        table("battle_power", Common, Ids,
              {{"id", Whole}, {"formulaId", Whole | List}, {"power", Number}}),
        table("buy_hero_exp", Common, Sequence, {{"num", Whole}}),
        table("buy_silver", Common, Ids,
              {{"base", Whole},
               {"levelBeishu", Whole},
               {"baseXishu", Number},
               {"growupXishu", Number},
               {"timesMax", Whole},
               {"cost", Pairs}}),
        table("buy_strong_stone", Common, Sequence, {{"item", Pairs}}),
        table("card", Common, Ids,
              {{"cardName", Text},
               {"cardDesc", Text},
               {"cardLocation", Text},
               {"cardIcon", Text},
               {"cardAni", Text},
               {"cardScale", Number},
               {"classes", Whole},
               {"camp", Whole},
               {"sex", Whole},
               {"pos", Whole},
               {"range", Number},
               {"comboType", Whole | List},
               {"bodyArea", Pair, Optional},
               {"collisionArea", Pair, Optional},
               {"lifeBar", Pair, Optional},
               {"cantPassArea", Pair, Optional},
               {"skills", List},
               {"talents", Whole | List}}),
        table("card_adv", Common, Ids,
              {{"id", Whole},
               {"advanced", Whole},
               {"equip_1", Whole},
               {"equip_6", Whole},
               {"needLv_1", Whole},
               {"needLv_6", Whole},
               {"needLv", Whole},
               {"equip_*", Whole},
               {"needLv*", Whole},
               {"costItemId", Whole},
               {"costItemNum", Whole},
               {"strength", Number},
               {"agility", Number},
               {"intelligence", Number}}),
        table("card_attr", Common, Ids,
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
               {"orderSkills", List}}),
        table("card_avatar_box", Common, Ids,
              {{"enableWay", Whole},
               {"condition", Whole | List, Optional},
               {"frameAttrs", Pairs, Optional},
               {"frameImgName", Text},
               {"frameAniName", Text, Optional},
               {"frameName", Text},
               {"unlockWay", Text}}),
        table("card_connection", Common, Ids,
              {{"heroId", Whole},
               {"connectType", Whole},
               {"connectSon1", Whole},
               {"connectSon2", Whole, Optional},
               {"activeStar", Whole},
               {"attrType", Whole},
               {"attrValue", Number},
               {"connectName", Text}}),
        table("card_connection_price", Common, Sequence, {{"cost", Pairs}}),
        table("card_handbook", Common, Ids,
              {{"isOpen", Whole},
               {"isNew", Whole},
               {"power", Number},
               {"agile", Number},
               {"intellect", Number},
               {"location", Whole | List},
               {"qualification", Whole},
               {"cardAni", Text},
               {"live", Number},
               {"output", Number},
               {"auxiliary", Number}}),
        table("card_masteries", Common, Ids,
              {{"heroId", Whole},
               {"needStar", Whole},
               {"propertyType", Whole},
               {"propertyValue", Number},
               {"icon", Text},
               {"desc", Text, Optional}}),
        table("card_shuxing", Common, Sequence, {{"mul", Number}}),
        table("card_skin", Common, Ids,
              {{"id", Whole},
               {"skinId", Whole},
               {"skinAttr", Number},
               {"aniName", Text},
               {"quality", Whole},
               {"skinName", Text},
               {"skinNotice", Text}}),
        table("card_skin_item", Common, Ids, {{"needLevel", Whole}, {"cost", Pairs}}),
        table("card_star", Common, Ids,
              {{"id", Whole}, {"star", Whole}, {"composite", Whole}, {"split", Whole}}),
        table("card_star_attr", Common, Ids,
              {{"id", Whole},
               {"classes", Whole},
               {"star", Whole},
               {"starStep", Whole},
               {"maxStarStep", Whole},
               {"attrType", Whole},
               {"attrNum", Number},
               {"costFragmentNum", Whole},
               {"costItemId1", Whole, Optional},
               {"costItemNum1", Whole, Optional},
               {"finalCostItemId*", Whole},
               {"finalCostItemNum*", Whole}}),
        table("card_title", Common, Sequence,
              {{"enableWay", Whole},
               {"condition", Whole, Optional},
               {"titleAttrs", Pairs, Optional},
               {"titleName", Text},
               {"unlockWay", Text},
               {"titleImgName", Text},
               {"titleAniName", Text, Optional}}),
        table("chaos_1", Common, Sequence, chaos),
        table("chaos_2", Common, Sequence, chaos),
        table("config", Common, Names, {{"val", Any, Optional}, {"client_use", Whole}}),
        table("daily_task", Common, FromOne,
              {{"type", Whole},
               {"target", Whole},
               {"addActivityNum", Whole},
               {"openLevel", Whole},
               {"openBattle", Stage, Optional},
               {"name", Text, Optional},
               {"desc", Text, Optional},
               {"icon", Text},
               {"reward", Pairs}}),
        table("daily_task_activity", Common, Sequence,
              {{"needNum", Whole},
               {"maxNum", Whole},
               {"postion", Number},
               {"icon", Whole},
               {"reward", Pairs}}),
        table("daily_time", Common, Ids, {{"time", Times}}),
        table("damage_reward", Common, Sequence, {{"hurt", Whole}, {"reward", Whole}}),
        table("draw_card", Common, Ids,
              {{"drawType", Whole},
               {"drawTimes", Whole},
               {"pageShowId", Whole},
               {"openCtrl", Whole},
               {"costItem", Pairs},
               {"costItemBuyType", Whole},
               {"drawPlanId", Whole},
               {"baodi1", Whole, Optional},
               {"baodi2", Whole, Optional},
               {"drawReward", Zero | List},
               {"textPos", List}}),
        table("equip", Common, Ids,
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
               {"fusionCostItem1", Whole},
               {"fusionCostItem2", Whole},
               {"fusionCostItem3", Whole},
               {"fusionCostItem4", Whole},
               {"fusionCostItem*", Whole},
               {"fusionSilver", Whole}}),
        table("ex_weapon_strengthen", Common, Unchecked, {}),
        table("function_on", Common, Ids,
              {{"isOpen", Whole},
               {"openLevel", Whole},
               {"openBttle", Zero | Stage},
               {"openVip", Whole},
               {"openOfficial", Whole},
               {"openTechnology", Pair},
               {"openMoney", Whole},
               {"functionName", Text},
               {"functionDesc", Text},
               {"functionIcon", Text},
               {"functionNameImg", Text},
               {"levelPreview", Whole},
               {"cityAni", Whole}}),
        table("function_on_reward", Common, Sequence, {{"functionId", Whole}, {"reward", Pair}}),
        table("function_times", Common, Ids,
              {{"timesVip0", Whole},
               {"timesVip*", Whole},
               {"flushType", Whole},
               {"flushTime", Times, Optional}}),
        table("gem", Common, Ids,
              {{"gemQuality", Whole},
               {"maxLevel", Whole},
               {"washCostId", Whole},
               {"washCostNum", Whole},
               {"lockAddCost", List},
               {"baseAttr", Pairs},
               {"otherAttr1", Pairs},
               {"otherAttr5", Pairs},
               {"baseAttr*", List},
               {"otherAttr*", List}}),
        table("gem_levelup", Common, Ids,
              {{"id", Whole}, {"level", Whole}, {"exp", Whole, Optional}}),
        table("gem_wash_gailv", Common, Sequence,
              {{"washExp", Whole, Optional},
               {"quality2", Whole},
               {"quality6", Whole},
               {"quality*", Whole}}),
        table("god", Common, Ids,
              {{"id", Whole},
               {"level", Whole},
               {"showId", Whole},
               {"safeComboType", List},
               {"activeCost", Pair, Optional},
               {"attr1", Pair, Optional},
               {"attr*", List}}),
        table("god_buy_spar", Common, Sequence,
              {{"needLevel", Whole}, {"reward", Pairs}, {"cost", Pairs}}),
        table("god_skill", Common, Ids, {{"id", Whole}, {"level", Whole}, {"cost", Pairs}}),
        table("guanpin", Common, Sequence,
              {{"levelName", Text},
               {"levelSuperName", Text, Optional},
               {"quality", Whole},
               {"needLevel", Whole},
               {"needRenown", Whole},
               {"costRenown", Whole},
               {"keepRenown", Whole},
               {"playerNum", Whole, Optional},
               {"itemId1", Whole},
               {"itemNum1", Whole},
               {"itemId*", Whole},
               {"itemNum*", Whole}}),
        table("guanpin_worship", Common, Sequence,
              {{"describe", Text}, {"cost", Pairs}, {"reward", Pairs}}),
        table("guild_donate", Common, Sequence,
              {{"cost", Pairs}, {"getCtbt", Whole}, {"getGuildCoin", Whole}}),
        table("guild_icon", Common, Sequence, {{"name", Text}}),
        table("guild_keji_exp", Common, Ids,
              {{"id", Whole},
               {"level", Whole},
               {"maxLevel", Whole},
               {"exp", Whole, Optional},
               {"name", Text},
               {"desc", Text}}),
        table("guild_keji_item", Common, Ids,
              {{"id", Whole},
               {"skillId", Whole},
               {"level", Whole},
               {"maxLevel", Whole},
               {"value", Number},
               {"cost", Whole | List, Optional},
               {"openTLevel", Whole},
               {"show", Whole},
               {"funcId", Whole},
               {"upLimit", Text, Optional},
               {"attrName", Text},
               {"name", Text},
               {"icon", Text},
               {"desc", Text}}),
        table("guild_levelup", Common, Sequence,
              {{"needCtbt", Whole}, {"maxCtbt", Whole}, {"dailyMaxCtbt", Whole}}),
        table("guild_store", Common, Ids,
              {{"canDonate", Whole}, {"donateGet", Whole}, {"buyCost", Whole}, {"notice", Text}}),
        table("guild_tansuo_gailv", Common, Ids, {{"id", Whole}, {"tsLv", Whole}, {"prob", Whole}}),
        table("guild_tansuo_jiangli", Common, Ids,
              {{"id", Whole}, {"rewardId", Whole}, {"reward", Pair | Pairs}}),
        table("guild_tansuo_renwu", Common, Ids,
              {{"id", Whole},
               {"taskId", Whole},
               {"name", Text},
               {"des", Text},
               {"taskTime", Number},
               {"role1quality", Whole},
               {"role1Attrs", Whole | List},
               {"role*", Whole | List}}),
        table("guild_tuntian", Common, ZeroBased,
              {{"cost", Pairs},
               {"getPveStmina", Whole},
               {"growthTime", Whole},
               {"recoveryTime", Whole},
               {"notice", Text}}),
        table("guild_war_build", Common, Sequence, {{"a3", Number}, {"maxTeamNumber", Whole}}),
        table("guild_worship", Common, Sequence,
              {{"cost", Pairs}, {"getPveStamina", Whole}, {"targetGetSilver", Whole}}),
        table("harem_attribute", Common, Sequence,
              {{"attr1", Whole},
               {"val1", Number},
               {"attr2", Whole},
               {"val2", Number},
               {"attr3", Whole},
               {"val3", Number},
               {"attr4", Whole},
               {"val4", Number},
               {"attr5", Whole},
               {"val5", Number},
               {"attr*", Whole},
               {"val*", Number}}),
        table("harem_exp", Common, Ids,
              {{"id", Whole},
               {"level", Whole},
               {"levelUpExp", Whole},
               {"levelUpProbability", Number}}),
        table("harem_princess", Common, Ids,
              {{"number", Whole},
               {"moodMax", Whole},
               {"rewardNeedMood1", Whole},
               {"rewardNeedMood2", Whole},
               {"rewardMood1", Pairs},
               {"rewardMood2", Pairs},
               {"giftRoleZoom", Number},
               {"giftRoleDeviation", Pair},
               {"ordinaryAni", Text}}),
        table("instance", Common, Ids,
              {{"dungeonType", Whole},
               {"chapter", Whole, Optional},
               {"idx", Whole, Optional},
               {"level", Whole, Optional},
               {"cost", Whole, Optional},
               {"coin", Whole, Optional},
               {"monsterShowType", Whole, Optional},
               {"totalCount", Whole, Optional},
               {"storyId", Whole, Optional},
               {"mapRes", Text, Optional},
               {"useOtherCfg", Text, Optional},
               {"round1Monsters", List, Optional},
               {"round2Monsters", List, Optional},
               {"round3Monsters", List, Optional},
               {"items", List, Optional},
               {"itemsLib", List, Optional},
               {"firstDrops", List, Optional},
               {"sceneBuffs", Record, Optional},
               {"damageC", Number, Optional},
               {"hpC", Number, Optional},
               {"enemyMP", Whole, Optional},
               {"playerMP", Whole, Optional}}),
        table("instance_chapter_reward", Common, Ids,
              {{"id", Whole}, {"chapter", Whole}, {"reward", Pair | Pairs}}),
        table("instance_silver", Common, ZeroBased,
              {{"maxDamage", Whole}, {"rewardBase", Whole}, {"rewardFactor", Number}}),
        table("instance_silver_damage_gold", Common, Ids, {{"gold", Whole}}),
        table("instance_star", Common, Ids,
              {{"id", Whole},
               {"chapter", Whole},
               {"boxType", Whole},
               {"boxId", Whole},
               {"reward", Pair | Pairs}}),
        table("item", Common, Ids,
              {{"itemType", Whole},
               {"itemQuality", Whole, Optional},
               {"itemName", Text},
               {"itemDesc", Text},
               {"itemIcon", Text},
               {"itemIconCoin", Text, Optional},
               {"itemAni", Text, Optional},
               {"itemLight", Whole, Optional},
               {"itemPrice", Whole, Optional},
               {"attribute*", Number | List | Text}}),
        table("jisi", Common, Ids,
              {{"id", Whole},
               {"level", Whole},
               {"modelId", Whole},
               {"name", Text},
               {"attr*", Whole | List},
               {"blessId", Whole | List},
               {"activeId", Pair, Optional},
               {"skillId", Whole, Optional}}),
        table("jisi_buy", Common, Unchecked, {}),
        table("jisi_s_skill", Common, Sequence,
              {{"name", Text},
               {"desc", Text},
               {"iconPath", Text},
               {"upValue", Number},
               {"valueType", Whole},
               {"effectType", Any}}),
        table("jisi_skill", Common, Ids,
              {{"id", Whole},
               {"level", Whole},
               {"attrId", Whole},
               {"upValue", Number},
               {"valueType", Whole},
               {"attrName", Text},
               {"attrDesc", Text},
               {"attrIcon", Text},
               {"materialId1", Whole},
               {"materialCount1", Whole}}),
        table("levelup_exp", Common, Sequence, {{"player_exp", Whole}, {"card_exp", Whole}}),
        table("levelup_stamina", Common, Sequence,
              {{"pve_stamina_max", Whole}, {"pve_stamina_regen", Whole}}),
        table("money_cat", Common, Sequence, {{"principalAmount", Whole}, {"maxGet", Whole}}),
        table("peiyang", Common, Sequence,
              {{"hpMax", Whole},
               {"attackMax", Whole},
               {"magicAttackMax", Whole},
               {"defenceMax", Whole},
               {"magicDefenceMax", Whole},
               {"typeCost1", Pair | Pairs},
               {"typeCost2", Pair | Pairs},
               {"typeCost3", Pair | Pairs},
               {"up", Whole},
               {"down", Whole},
               {"center", Whole},
               {"typeCost*", List}}),
        table("pvp_peak_star", Common, ZeroBased,
              {{"level", Whole},
               {"showStar", Whole},
               {"protectLower", Whole, Optional},
               {"sealTeam", Whole},
               {"dailyReward", Pairs},
               {"beFightWinReward", Pairs},
               {"breakStarReward", Pairs, Optional},
               {"endReward", Pairs, Optional},
               {"needStar", Whole},
               {"matchStarUp", Whole},
               {"nameString", Text},
               {"notice", Text}}),
        table("recharge", Common, Sequence,
              {{"show", Whole},
               {"rank", Whole, Optional},
               {"price", Number},
               {"currency", Text},
               {"gold", Whole, Optional},
               {"firstGold", Whole, Optional},
               {"extraGold", Whole, Optional},
               {"goodsName", Text},
               {"rechargeItemAndroid", Text},
               {"rechargeItemIos", Text},
               {"rechargeItem*", Text}}),
        table("task", Common, Ids,
              {{"type", Whole},
               {"typeId", Whole},
               {"target", Whole | List},
               {"name", Text},
               {"desc", Text},
               {"icon", Text},
               {"reward", Pair | Pairs},
               {"openLevel", Whole, Optional},
               {"openBattle", Stage, Optional}}),
        table("tower_1", Common, Sequence, tower),
        table("tower_2", Common, Sequence, tower),
        table("tower_3", Common, Sequence, tower),
        table("trans_string", Common, Names, {{"en", Text}, {"*", Text}}),
        table("treasure", Common, Ids,
              {{"attr1", Whole},
               {"attr1BaseVlaue", Number},
               {"attr2", Whole, Optional},
               {"attr2BaseVlaue", Number, Optional},
               {"composeFragmentId", Whole},
               {"composeFragmentNum", Whole},
               {"position", Whole},
               {"qualification", Whole},
               {"strengthenLevel", Whole},
               {"suitId", Whole},
               {"wearLevel", Whole}}),
        table("treasure_star", Common, Ids, {{"id", Whole}, {"star", Whole}, {"upValue", Number}}),
        table("treasure_strengthen", Common, Ids,
              {{"id", Whole},
               {"levelMax", Whole},
               {"attr1Up", Number},
               {"attr2Up", Number, Optional},
               {"cost", Pair}}),
        table("treasure_strengthen_master", Common, Sequence,
              {{"level", Number},
               {"attr1", Whole},
               {"attr1Value", Number},
               {"attr2", Whole},
               {"attr2Value", Number}}),
        table("treasure_suit", Common, Ids,
              {{"id", Whole},
               {"star", Whole},
               {"suit2Id", Whole},
               {"suit2Value", Number},
               {"suit4Id", Whole},
               {"suit4Value", Number}}),
        table("trick", Common, Ids,
              {{"type", Whole},
               {"name", Text},
               {"desc", Text},
               {"iconPath", Text},
               {"srcName", Text},
               {"maxLevel", Whole},
               {"partId1", Whole},
               {"qualification", Whole},
               {"quality", Whole},
               {"activeCost", Pair, Optional},
               {"id", Whole},
               {"star", Whole}}),
        table("trick_part", Common, Ids,
              {{"id", Whole},
               {"level", Whole},
               {"attrId", Whole},
               {"incrVlaue", Number},
               {"valueType", Whole},
               {"img", Text},
               {"cost", Pairs, Optional}}),
        table("tujian_card", Common, Ids,
              {{"id", Whole},
               {"groupId", Whole},
               {"groupName", Text},
               {"maxLevel", Whole},
               {"open", Whole},
               {"heroIds", List},
               {"attr*", Pairs}}),
        table("tujian_card_level", Common, Sequence,
              {{"exp", Whole}, {"type", Whole}, {"param", Whole}, {"reward", Pair}}),
        table("tujian_config", Common, Ids,
              {{"id", Whole},
               {"subType", Whole},
               {"pageName", Text, Optional},
               {"maxNumber", Whole},
               {"exp", Whole, Optional},
               {"reward", Pair, Optional},
               {"subTypeReward", Pair},
               {"type50reward", Pair, Optional},
               {"type100reward", Pair, Optional}}),
        table("tujian_level", Common, Sequence, {{"exp", Whole}, {"reward", Pairs}}),
        table("vip", Common, Ids,
              {{"typeId", Whole},
               {"typeFunctionId", Whole, Optional},
               {"unlockKey", Text},
               {"isTop", Whole}}),
        table("weapon", Common, Sequence,
              {{"name", Text},
               {"desc", Text},
               {"hide", Whole, Optional},
               {"baseAttrId*", Whole},
               {"baseAttrNum*", Number},
               {"weaponQualification", Whole},
               {"maxLevel", Whole},
               {"baseAttrId1", Whole},
               {"baseAttrNum1", Number},
               {"attrOpenLevel1", Whole},
               {"attrOpenLevel2", Whole},
               {"attrOpenLevel3", Whole},
               {"attrOpenLevel4", Whole},
               {"attrOpenLevel5", Whole},
               {"attrNum", Whole},
               {"attrTableId", Whole},
               {"washCost", Whole},
               {"skill", Whole},
               {"split", Whole},
               {"weaponItemId", Whole},
               {"weaponFragmentId", Whole},
               {"connectHeroId", Whole, Optional}}),
        table("weapon_strengthen", Common, Ids,
              {{"id", Whole}, {"levelMin", Whole}, {"levelMax", Whole}, {"attrUpNum*", Number}}),
        table("weapon_wash_1", Common, Ids, weaponWash),
        table("weapon_wash_2", Common, Ids, weaponWash),
        table("weapon_wash_3", Common, Ids, weaponWash),
        table("weapon_wash_4", Common, Ids, {}),
        table("weapon_wash_5", Common, Ids, {}),
        table("weapon_wash_level", Common, Sequence, {}),
        table("world_map", Common, Sequence,
              {{"a1", Text},
               {"a2", Pair},
               {"a3", List},
               {"a4", Whole},
               {"a5", Text},
               {"a6", Text},
               {"a7", Text},
               {"a8", Text, Optional},
               {"a9", Text, Optional},
               {"a10", Text},
               {"citys", List, Optional},
               {"reward", Pairs}}),
        table("world_map_city", Common, Sequence,
              {{"mapId", Whole},
               {"pos", Pair},
               {"a10", Pair},
               {"a1", Whole},
               {"a2", List},
               {"a3", Whole},
               {"a5", Text},
               {"a6", Text},
               {"a7", Text},
               {"a8", Text},
               {"a9", Text},
               {"a11", Text},
               {"reward", Pair}}),
        table("world_map_enemy", Common, Ids,
              {{"id", Whole},
               {"enemyLevel", Whole},
               {"playerLevel", Whole},
               {"cp", Whole},
               {"a4", Text},
               {"a5", Text},
               {"firstDrop", List},
               {"commonDrop", List},
               {"randLib", List}}),
        table("world_map_enemy_pos", Common, Unchecked, {}),
        table("world_map_mining", Common, Unchecked, {}),
        table("world_map_mining_pos", Common, Unchecked, {}),
        table("world_map_ruin", Common, Unchecked, {}),
        table("activity_show", Data, Ids, {{"showType", Whole | List}, {"contentType", Whole}}),
        table("buff", Data, Ids, {}),
        table("card_string_map", Data, Names, {{"en", Text}, {"*", Text}}),
        table("card_voice", Data, Unchecked, {}),
        table("draw_card_detal", Data, Unchecked, {{"id", Whole}, {"groupId", Whole}}),
        table("drop_item", Data, Unchecked, {}),
        table("drop_item_conf", Data, Unchecked, {}),
        table("forbidden_words", Data, Ids,
              {{"cn", Text}, {"tc", Text}, {"en", Text}, {"vn", Text, Optional}, {"*", Text}}),
        table("guild_instance_boss_info", Data, Unchecked, {}),
        table("help_page", Data, Ids,
              {{"explain", Text},
               {"number", Whole},
               {"isReadTsv", Whole, Optional},
               {"leftOffset", Number, Optional},
               {"spacing", Number, Optional}}),
        table("instance_info", Data, Ids,
              {{"guanqia_name", Text},
               {"guanqia_desc", Text},
               {"guanqia_icon", Text},
               {"new_card", Whole, Optional},
               {"guanqia_xpos", Whole | List, Optional}}),
        table("item_atlas_render", Data, Unchecked, {}),
        table("loading", Data, Unchecked, {}),
        table("map_info", Data, Names, {{"mapWidth", Number}}),
        table("name", Data, Unchecked, {}),
        table("newbie_guide", Data, Ids,
              {{"autoCheckPoint", Whole, Optional},
               {"conditions", Record, Optional},
               {"conditions2", Record, Optional},
               {"failHandle", Record, Optional},
               {"contents", Whole | List, Optional},
               {"force", Whole, Optional},
               {"viewName", Text, Optional},
               {"btnName", Text, Optional},
               {"clickArea", Whole, Optional},
               {"showHandFlag", Whole, Optional},
               {"talk", Text, Optional},
               {"talkPos", Pair, Optional}}),
        table("npc_config_type1", Data, Sequence, {{"pos", List}, {"dialog", Record}}),
        table("npc_config_type2", Data, Sequence,
              {{"npc", Text},
               {"scale", Number},
               {"zOrder", Whole, Optional},
               {"dialog", Record, Optional},
               {"conf", List}}),
        table("npc_frames", Data, Names, {{"*", List}}),
        table("popup", Data, Unchecked, {}),
        table("property", Data, Unchecked, {}),
        table("skill", Data, Ids,
              {{"skillType", Whole},
               {"skillDamageType", Whole, Optional},
               {"orderIdx", Whole, Optional},
               {"power", Number, Optional},
               {"addPower", Number, Optional},
               {"fixPower", Number, Optional},
               {"range", Number, Optional},
               {"interval", Number, Optional},
               {"addMp", Number, Optional},
               {"star7Skill", Whole, Optional},
               {"pSkillType", Whole, Optional},
               {"pSkillEffectTarget", Whole, Optional},
               {"pSkillEffectArgs", Text, Optional},
               {"skillName", Text, Optional},
               {"skillDesc", Text, Optional},
               {"skillIcon", Text, Optional}}),
        table("skill_combo", Data, Ids,
              {{"name", Text},
               {"comboNeed", Text},
               {"comboDamageAdd", Number, Optional},
               {"comboDamageCrit", Whole, Optional},
               {"comboEffect", Record, Optional},
               {"otherTargetsBoom", List, Optional},
               {"otherTargetsTrans", Whole, Optional}}),
        table("skill_common", Data, Ids,
              {{"pSkillType", Whole},
               {"prob", Number},
               {"pSkillEventArgs", Record, Optional},
               {"targetType", Whole, Optional},
               {"targetArgs", Record, Optional},
               {"onceAddAttrs", Record, Optional},
               {"desc_short", Text, Optional}}),
        table("skill_flyobj", Data, Ids, {}),
        table("skill_node", Data, Ids,
              {{"action", Text, Optional},
               {"runTime", Any},
               {"targetType", Whole, Optional},
               {"targetArgs", Record, Optional},
               {"damage", Any, Optional}}),
        table("story_guide_1", Data, Unchecked, {}),
        table("story_guide_11", Data, Unchecked, {}),
        table("string_map", Data, Names, {{"en", Text}, {"*", Text}}),
        table("talk", Data, Unchecked, {}),
        table("talk_trigger", Data, Unchecked,
              {{"triggerType", Whole}, {"dungeon", Whole | List}, {"talkId", Whole}}),
        table("task_tiaozhuan", Data, Unchecked, {}),
        table("trick_effect", Data, Unchecked, {}),
        table("ui_string_map", Data, Names, {{"en", Text}, {"*", Text}}),
        table("weapon_skill", Data, Ids,
              {{"id", Whole},
               {"level", Whole},
               {"name", Text},
               {"desc", Text},
               {"icon", Text},
               {"openLevel", Whole},
               {"targetType", Whole},
               {"triggerPoint", Whole},
               {"conditon", Text, Optional},
               {"attrAdd", Record, Optional},
               {"enemyBuffs", Whole | List, Optional}}),
        table("weather", Data, Unchecked, {}),
        table("yd_disanfang", Data, Unchecked, {}),
        table("yd_ertong", Data, Unchecked, {}),
        table("yd_yinsizhengce", Data, Unchecked, {}),
        table("yd_yonghuxieyi", Data, Unchecked, {}),
        table("yjdx_mark", Data, Sequence, {{"cardAni", Text}, {"mark", Text}}),
    };
    // The list is a const function-local static: it is built once, at the first call, and lives
    // until the program ends, so spans and pointers into it stay valid.
    return tables;
}

// The empty case is asked for on its own, so the answer for a table without entries does not
// depend on isSequence. isPairs builds on this, which makes an empty list of pairs acceptable too.
bool isList(const Table& t) {
    return t.empty() || t.isSequence();
}

// A JSON object: every key a name. An empty table passes as either.
bool isRecord(const Table& t) {
    // length counts the consecutive keys 1, 2, ..., so a positive length means that key 1 is
    // present and the table cannot be a record. That settles an ordinary list without a walk over
    // its keys.
    if (t.length() > 0) return false;
    bool named = true;
    // A table can have length 0 and still hold keys that are not names, such as 0 or 5, so the
    // walk covers the keys as well. The flag only goes from true to false, so one bad key decides
    // the result wherever it comes.
    t.forEach([&](const Value& k, const Value&) { named = named && k.isString(); });
    return named;
}

// A list of exactly n entries, each of which passes.
template <typename Each>
bool isListOf(const Value& v, size_t n, Each each) {
    const Table* t = v.tablePtr();
    // Two counts are needed. size counts all entries and length the run of keys from 1, so both
    // equal n only when the keys are exactly 1 to n. {4, 7} passes for n = 2; {4, 7, x = 9} has
    // length 2 but size 3 and fails; a table with only the keys 1 and 5 has size 2 but length 1
    // and fails.
    if (!t || t->size() != n || t->length() != n) return false;
    // Keys run from 1, not 0, and the counts above have made sure that each of them is present, so
    // the test is not handed a nil.
    for (size_t i = 1; i <= n; ++i)
        if (!each(t->get(static_cast<int64_t>(i)))) return false;
    return true;
}

// Both numbers may be fractional: {0.5, 12} is a pair as much as {10002, 5} is. A caller that
// needs whole numbers has to test for that itself.
bool isPair(const Value& v) {
    return isListOf(v, 2, [](const Value& x) { return x.isNumber(); });
}

// A single pair is not a list of pairs: in {10002, 5} the entries are numbers, and isPair refuses
// a number. Tables that allow both ways of writing, such as task for its reward cell, name Pair |
// Pairs in their rule.
bool isPairs(const Table& t) {
    bool ok = isList(t);
    // ok stands on the left of &&, so after the first entry that is no pair isPair is not called
    // again, and a later good pair cannot turn the result back.
    t.forEachIndex([&](int64_t, const Value& p) { ok = ok && isPair(p); });
    return ok;
}

// Stricter than isPair about the numbers: {1, 2.5, 3} fails for its fraction, and a list of two or
// four numbers fails for its length. This is the form of stage cell that records::stagePassed
// takes apart into type, chapter and place.
bool isStage(const Value& v) {
    return isListOf(v, 3, [](const Value& x) { return x.isIntegral(); });
}

// "HH:MM:SS" with hours below 24 and minutes and seconds below 60: the seconds of the day, or -1.
int timeOfDay(const Value& v) {
    // The length test has to come first: it makes sure that the fixed positions 0 to 7 read below
    // exist. It also refuses shortened forms such as "5:00:00", which has 7 characters, so an hour
    // below ten needs its leading zero.
    if (!v.isString() || v.asString().size() != 8) return -1;
    std::string_view s = v.asString();
    // Reads the two digits at a position and gives -1 when either is no digit or when the number
    // is not below the limit. Digits are compared as characters, so a sign or a blank is refused
    // as well. For "12:45:00", two(3, 60) makes 4 * 10 + 5 = 45.
    auto two = [&](size_t at, int below) {
        if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return -1;
        int n = (s[at] - '0') * 10 + (s[at + 1] - '0');
        return n < below ? n : -1;
    };
    if (s[2] != ':' || s[5] != ':') return -1;
    int h = two(0, 24), m = two(3, 60), sec = two(6, 60);
    // One part at -1 spoils the whole time. "12:45:30" gives 12 * 3600 + 45 * 60 + 30 = 45930, and
    // the largest result is 86399 for "23:59:59". Valid times are never negative, so -1 cannot be
    // mistaken for one; "24:00:00" is refused.
    return h < 0 || m < 0 || sec < 0 ? -1 : h * 3600 + m * 60 + sec;
}

// The times have to rise strictly through the list: {"05:00:00", "12:00:00"} becomes 18000 and
// 43200 and passes, while the same two in the other order, or one time written twice, fail.
bool isTimes(const Table& t) {
    if (!t.isSequence()) return false;
    // Starts below every valid time, so a first entry of "00:00:00", which is second 0, still
    // counts as later.
    int last = -1;
    bool ok = true;
    t.forEachIndex([&](int64_t, const Value& time) {
        const int at = timeOfDay(time);
        // This one comparison also catches malformed entries: timeOfDay gives -1 for them, and
        // last is never below -1, so at > last is false. last then drops to -1, but ok is already
        // false and stays so.
        ok = ok && at > last;
        last = at;
    });
    return ok;
}

// The names come out in the order of kNames, not in the order in which the rule joins its kinds,
// so Zero | List reads "list or 0" and Whole | List reads "whole number or list".
std::string kindsText(CellKind kinds) {
    // A kind that has no entry here would leave no trace in a message, so this list has to grow
    // along with CellKind.
    static constexpr std::pair<CellKind, const char*> kNames[] = {{Whole, "whole number"},
                                                                  {Number, "number"},
                                                                  {Text, "text"},
                                                                  {List, "list"},
                                                                  {Record, "record"},
                                                                  {Pair, "pair"},
                                                                  {Pairs, "list of pairs"},
                                                                  {Stage, "stage"},
                                                                  {Times, "list of times of day"},
                                                                  {Zero, "0"},
                                                                  {Any, "any value"}};
    std::string out;
    for (auto [k, name] : kNames) {
        if (!hasKind(kinds, k)) continue;
        if (!out.empty()) out += " or ";
        out += name;
    }
    return out;
}

// Names the form a value has, which is coarser than the kinds a rule can ask for: a list of three
// numbers is called "list", whether or not it would pass as a stage. For {1, 2, 3} under a pair
// rule, misfitText thus reads "expected pair, got list".
std::string kindOf(const Value& v) {
    if (v.isNumber()) return v.isIntegral() ? "whole number" : "fractional number";
    if (v.isString()) return "text";
    if (v.isBool()) return "boolean";
    // isList is asked first, so an empty table is reported as "list" although isRecord would
    // accept it too. "table" is left for mixed tables, for instance one that has both key 1 and a
    // name as keys.
    if (const Table* t = v.tablePtr())
        return isList(*t) ? "list" : isRecord(*t) ? "record" : "table";
    return v.kindName();
}

// A rule named just "*" counts as well. Its prefix is then empty and fits every cell name, which
// is how tables such as string_map ask for text in each of their columns. The emptiness test must
// stay in front, because back() on an empty view is undefined.
bool isPrefix(std::string_view rule) {
    return !rule.empty() && rule.back() == '*';
}

// Whether a value is of one of the forms (kinds without shapes).
bool fitsForms(const Value& v, CellKind forms) {
    // Number takes any number and Whole only integral ones, so 2.5 passes Number but not Whole
    // alone. Returning here means that a number is never held against the text or table forms.
    if (v.isNumber()) return hasKind(forms, Number) || (hasKind(forms, Whole) && v.isIntegral());
    if (v.isString()) return hasKind(forms, Text);
    if (const Table* t = v.tablePtr())
        return (hasKind(forms, List) && isList(*t)) || (hasKind(forms, Record) && isRecord(*t));
    // Booleans and nil end here, since no form takes them. In checkTable a boolean cell is
    // therefore a fault under every rule that LoadCheck has kept.
    return false;
}

// How the load checks a cell: the forms of the rule that names it and of the first pattern that
// covers it; Any where there is none.
struct CellForms {
    // The exact rule and the pattern are held apart instead of being merged, because a cell has to
    // satisfy each of them; joining the two with | would accept a value that suits only one.
    CellKind named = Any;
    CellKind pattern = Any;
};

// A table's rules as the load checks them, cell by cell. The rows of a table mostly hold the same
// cells in the same order, so the forms found for the cell at a place of one row serve the cell
// of that name at that place of the next, without a search.
class LoadCheck {
public:
    // Sorts the rules into exact names and patterns and keeps their written order, on which find
    // relies. The name views point into the rules given, so those must outlive this object. In
    // checkTable they do, as the checker is local to the call.
    explicit LoadCheck(std::span<const CellRule> rules) {
        for (const CellRule& r : rules) {
            const CellKind forms = formsOf(r.kinds);
            // A rule whose forms come to Any has nothing to test, so it is dropped. Its cell then
            // looks the same as one without a rule, and a pattern that covers the cell still
            // applies to it.
            if (forms == Any) continue;
            if (isPrefix(r.cell)) {
                // The '*' goes so that find can use starts_with. "needLv*" becomes "needLv", which
                // covers needLv_1 and also the cell needLv itself, as a name starts with itself.
                patterns_.push_back({r.cell.substr(0, r.cell.size() - 1), forms});
            } else {
                named_.push_back({r.cell, forms});
            }
        }
    }
    // True for a table with no testable rule, such as buff, whose rule list is empty. checkTable
    // then spares itself the lookup for its cells, though it still tests the keys of the rows.
    bool none() const { return named_.empty() && patterns_.empty(); }

    // The forms of a cell, the one at place `at` of its row.
    const CellForms& formsAt(size_t at, std::string_view cell) {
        // The name is compared and not just the place, since a row may lack a cell and so shift
        // all later ones. Where the names differ, the search runs again and its result replaces
        // the entry, so a different order of cells costs time but cannot change the outcome.
        if (at < places_.size() && places_[at].cell == cell) return places_[at].forms;
        // Growing the vector may move its entries, and the entry at this place may be overwritten,
        // so a returned reference must not be used after the next call. checkTable fetches one,
        // tests the cell with it and lets it go before it asks again.
        if (at >= places_.size()) places_.resize(at + 1);
        // The stored name is a view of a key in the table under check and is compared again at the
        // next row. The table must stay alive and keep its keys for as long as this object is in
        // use.
        places_[at] = {cell, find(cell)};
        return places_[at].forms;
    }

private:
    // The two searches are independent, so a cell may end with a named rule, a pattern, both or
    // neither. In card_adv, needLv_1 gets both and strength only the named one. A later rule that
    // would fit too is not looked at.
    CellForms find(std::string_view cell) const {
        CellForms out;
        for (const auto& [name, forms] : named_) {
            if (name == cell) {
                out.named = forms;
                break;
            }
        }
        for (const auto& [prefix, forms] : patterns_) {
            if (cell.starts_with(prefix)) {
                out.pattern = forms;
                break;
            }
        }
        return out;
    }

    struct Place {
        std::string_view cell;  // a key of the row checked last that had a cell at this place
        CellForms forms;
    };
    std::vector<std::pair<std::string_view, CellKind>> named_;
    std::vector<std::pair<std::string_view, CellKind>> patterns_;  // the names without the '*'
    // Grows to the largest number of cells looked up in a row and is not cleared between rows,
    // since the entries of one row are the guesses for the next.
    std::vector<Place> places_;
};

}  // namespace

// Callers get a view of the static list, not a copy, with the tables in the order in which they
// are written there.
std::span<const TableSchema> tableSchemas() {
    return allTables();
}

// Names must match in full and in case; an unknown name gives null, which the caller has to test
// for. The search is linear, so it suits one lookup per table better than one per cell. The
// pointer leads into the static list and must not be deleted.
const TableSchema* findTableSchema(std::string_view name) {
    for (const TableSchema& t : allTables())
        if (t.name == name) return &t;
    return nullptr;
}

// The full test of a value against a rule, shapes included. A value passes when one of the joined
// kinds accepts it, so the order of the accepting tests below affects only the cost.
bool fits(const Value& v, CellKind kinds) {
    // Has to stand before the test for Any, which would otherwise let a missing cell pass.
    if (v.isNil()) return false;
    if (hasKind(kinds, Any)) return true;
    // Zero admits the number 0 and no other. Under Zero | List a 0 passes here and a list passes
    // in fitsForms, while a 5 finds no kind that takes it and fails.
    if (v.isNumber() && hasKind(kinds, Zero) && v.asNumber() == 0) return true;
    if (fitsForms(v, kinds)) return true;
    const Table* t = v.tablePtr();
    if (!t) return false;
    // Each shape is tried only if the rule names it. Pair | Pairs takes {10002, 5} through isPair
    // and {{10002, 5}, {10003, 1}} through isPairs; the same single pair under Pairs alone fails.
    return (hasKind(kinds, Pair) && isPair(v)) || (hasKind(kinds, Pairs) && isPairs(*t)) ||
           (hasKind(kinds, Stage) && isStage(v)) || (hasKind(kinds, Times) && isTimes(*t));
}

// Takes for granted that the value has failed: it compares nothing and would word a fitting value
// in the same way. A text under Whole gives "expected whole number, got text".
std::string misfitText(const Value& v, CellKind kinds) {
    return "expected " + kindsText(kinds) + ", got " + kindOf(v);
}

// Checks that the value is a table, that each row is a record and that the cells a row does hold
// have the right form. A cell that a row lacks is not met in the walk, so its absence raises no
// error here. The walk order decides which fault is reported, and later ones show only once the
// first is gone.
Result<void> checkTable(std::string_view name, const Value& table,
                        std::span<const CellRule> rules) {
    const Table* t = table.tablePtr();
    if (!t) return Error{"design table " + std::string(name) + " is not an object or array"};
    LoadCheck check(rules);
    // Empty means no fault so far. The text doubles as the flag that stops further work, so
    // whatever is written to it must not be an empty text.
    std::string fault;
    auto rowText = [&](const Value& key) {
        return "design table " + std::string(name) + ", row " + key.describe();
    };
    t->forEach([&](const Value& key, const Value& row) {
        // The callback is still called for the rows after a faulty one. Passing over them here
        // keeps the first fault from being replaced.
        if (!fault.empty()) return;
        const Table* cells = row.tablePtr();
        // A row is a record: a JSON object, every key a name. That fault goes before any of its
        // cells'.
        bool record = cells && cells->length() == 0;
        // Held back rather than written to fault at once, because a later key of the same row may
        // yet show that the row is no record.
        std::string cellFault;
        // Counts places anew in each row, so that place 0 is the first cell of every row. That is
        // what lets formsAt compare a cell with the one in the same position of the row before.
        size_t at = 0;
        // A row that is not a table, or a list with entries, has record false already and skips
        // the walk, which also keeps a null cells from being used. An empty row has length 0 and
        // passes without a cell to test.
        if (record) {
            cells->forEach([&](const Value& k, const Value& v) {
                if (!record) return;
                if (!k.isString()) {
                    record = false;
                    return;
                }
                // After the first bad cell, or when the table has no testable rule, only the key
                // test above still matters for the rest of the row.
                if (!cellFault.empty() || check.none()) return;
                const std::string_view cell = k.asString();
                const CellForms& forms = check.formsAt(at++, cell);
                // The named rule goes first, so when a value breaks both, the message speaks of
                // the more exact one.
                for (CellKind f : {forms.named, forms.pattern}) {
                    // Any marks a side without a rule. A cell that no rule covers passes on both
                    // sides, so a column unknown to the rules raises no fault.
                    if (f == Any || fitsForms(v, f)) continue;
                    // Starts with a comma because rowText is put in front of it later. An itemType
                    // cell holding a text ends as ", cell itemType: expected whole number, got
                    // text" behind the names of the table and the row.
                    cellFault = ", cell " + std::string(cell) + ": " + misfitText(v, f);
                    break;
                }
            });
        }
        // record may have turned false during the walk, so it is read again here; a cellFault
        // found in the same row is then dropped.
        if (!record) {
            fault = rowText(key) + ": not a record";
        } else if (!cellFault.empty()) {
            fault = rowText(key) + cellFault;
        }
    });
    if (!fault.empty()) return Error{std::move(fault)};
    return {};
}

}  // namespace tsv
