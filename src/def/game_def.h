#pragma once
// The game constants `game`: frame timing, battle layout and tuning, attribute ids and display
// rules, model ids, item types, generic currencies, battle modes, price and shop ids, team, chat
// and replay kinds, ranking lists and red-dot ids.
//
// Everything is fixed at compile time except the two run-time switches IS_IN_BATTLE (set by the
// battle screen) and BATTLE_UI_SHOW.skillAddMp (developer builds); reset() restores them on
// reload. The derived tables (FRAME_TICK, ATTR_NUM, SAI_HASH, BATTLE_STATE_ID_HASH, COMBO_NAME,
// DUNGEON_TYPE and the position lists of BATTLE_SCENE_SETTINGS) are computed from the others.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/value.h"
#include "def/const_map.h"

namespace game {

using def::Entry;

// A point in design pixels.
struct Point {
    double x = 0;
    double y = 0;
    constexpr bool operator==(const Point&) const = default;
};

// Scalars.
inline constexpr int GAME_SYNC_TIME = 1500;
inline constexpr int VIP_LIMIT = 15;
inline constexpr int FRIEND_LIMIT = 60;
inline constexpr int MAIL_LIMIT = 100;
inline constexpr int FRAMES = 60;                           // battle logic steps per second
inline constexpr double FRAME_TICK = 1000.0 / FRAMES;       // milliseconds per logic step
inline constexpr double ANIMATION_INTERVAL = 1.0 / 60;      // engine frame interval
inline constexpr double ANIMATION_INTERVAL_LOW = 1.0 / 30;  // low-frame-rate mode
inline constexpr int SERVER_OPENTIME = 0;
inline constexpr double SPINE_FRAME_TIME = 1.0 / 30;
inline constexpr double BATTLE_HURT_HP_PER = 0.2;
inline bool IS_IN_BATTLE = false;
inline constexpr int EMBATTLE_MAX = 5;
inline constexpr int EMBATTLE_POS_MAX = 5;
inline constexpr bool ENABLE_FRIEND_PVP_POSITION_CHOSEN = false;
inline constexpr Point WORLD_BOSS_POS{1224, 320};
inline constexpr int BATTLE_AREA_START_DIS = 350;
inline constexpr int BATTLE_CARD_MOVE_SPEED = 400;  // design pixels per second
inline constexpr int BATTLE_NEARBY_CHECK_X = 80;
inline constexpr int BATTLE_NEARBY_CHECK_Y = 45;
inline constexpr int BATTLE_NEARBY_MOVE_OFFY = 60;
inline constexpr int BATTLE_STATE_UPDATE_DELTA = 2;
inline constexpr int BATTLE_START_MOVE_TIME = 5000;  // milliseconds

// Developer-build battle log switches; a filter of 0 would mean every faction or unit.
struct BattleLogShow {
    bool buff = false;
    bool choose = false;
    bool damage = false;
    bool flyObj = false;
    bool other = false;
    bool pos = false;
    bool preloadRes = false;
    bool roleInfo = false;
    bool skill = false;
    bool skillNode = false;
    bool state = false;
    int faction = 1;
    int objectId = 1;
};
inline constexpr BattleLogShow BATTLE_LOG_SHOW{};

struct BattleUiShow {
    bool skillAddMp = false;
};
inline BattleUiShow BATTLE_UI_SHOW{};

// Battle layout.
inline constexpr double BATTLE_DESIGN_WIDTH = 1920;
inline constexpr double BATTLE_DESIGN_HEIGHT = 1080;

inline constexpr std::array<Point, 6> BATTLE_CHOOSE_POSITIONS{
    {{1500, 594}, {1500, 356}, {1068, 593}, {1068, 355}, {639, 592}, {639, 354}}};

struct BattleSceneSettings {
    std::array<Point, 6> lStartPosChosenTb, rStartPosChosenTb, lRun2PosChosenTb, rRun2PosChosenTb;
    std::array<Point, 6> lStartPosTb, rStartPosTb, lRun2PosTb, rRun2PosTb;
    std::array<Point, 9> lStartPosTb2, rStartPosTb2, lRun2PosTb2, rRun2PosTb2;

    // A list by its member name (the names of BATTLE_SCENE_SETTINGS_KEY); empty for another name.
    std::span<const Point> list(std::string_view name) const;
};

namespace detail {

// The three rules that derive a side's lists from a left start list.
template <size_t N>
constexpr std::array<Point, N> rightStart(const std::array<Point, N>& l) {
    std::array<Point, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = {BATTLE_DESIGN_WIDTH - l[i].x, l[i].y + 1};
    return out;
}
template <size_t N>
constexpr std::array<Point, N> leftRun2(const std::array<Point, N>& l) {
    std::array<Point, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = {l[i].x + BATTLE_DESIGN_WIDTH / 2, l[i].y};
    return out;
}
template <size_t N>
constexpr std::array<Point, N> rightRun2(const std::array<Point, N>& l) {
    std::array<Point, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = {BATTLE_DESIGN_WIDTH / 2 - l[i].x, l[i].y + 1};
    return out;
}

constexpr BattleSceneSettings makeBattleSceneSettings() {
    BattleSceneSettings s{};
    // The chosen positions, moved so that the first stands at x 0.
    const double x0 = BATTLE_CHOOSE_POSITIONS[0].x;
    for (size_t i = 0; i < BATTLE_CHOOSE_POSITIONS.size(); ++i)
        s.lStartPosChosenTb[i] = {BATTLE_CHOOSE_POSITIONS[i].x - x0, BATTLE_CHOOSE_POSITIONS[i].y};
    s.rStartPosChosenTb = rightStart(s.lStartPosChosenTb);
    s.lRun2PosChosenTb = leftRun2(s.lStartPosChosenTb);
    s.rRun2PosChosenTb = rightRun2(s.lStartPosChosenTb);

    s.lStartPosTb = {{{0, 594}, {-216, 356}, {-432, 593}, {-648, 355}, {-861, 592}, {-1078, 354}}};
    s.rStartPosTb = rightStart(s.lStartPosTb);
    s.lRun2PosTb = leftRun2(s.lStartPosTb);
    s.rRun2PosTb = rightRun2(s.lStartPosTb);

    s.lStartPosTb2 = {{{0, 270},
                       {60, 330},
                       {-60, 210},
                       {-160, 269},
                       {-100, 329},
                       {-220, 209},
                       {-320, 268},
                       {-260, 328},
                       {-420, 208}}};
    s.rStartPosTb2 = rightStart(s.lStartPosTb2);
    s.lRun2PosTb2 = leftRun2(s.lStartPosTb2);
    s.rRun2PosTb2 = rightRun2(s.lStartPosTb2);
    return s;
}

}  // namespace detail

inline constexpr BattleSceneSettings BATTLE_SCENE_SETTINGS = detail::makeBattleSceneSettings();

// By side (1 left, 2 right): the names of that side's start and run-to lists.
struct SceneListNames {
    std::string_view start;
    std::string_view run2;
    constexpr bool operator==(const SceneListNames&) const = default;
};
inline constexpr auto BATTLE_SCENE_SETTINGS_KEY = def::makeMap<int64_t, SceneListNames>({
    {1, {"lStartPosTb", "lRun2PosTb"}},
    {2, {"rStartPosTb", "rRun2PosTb"}},
});

// The race battle (dungeon type yjdx).
struct SaipaoSettings {
    std::array<Point, 2> startOffPosTb;
    Point targetPos;
};
inline constexpr SaipaoSettings SAIPAO_SETTINGS{{{{240, -130}, {0, 0}}}, {9880, 0}};

inline constexpr auto BATTLE_STATE_TYPE = def::nameIds({
    {"start", 0},
    {"beforeRound1", 1},
    {"beforeRound2", 2},
    {"beforeRound3", 3},
    {"battleWin", 4},
    {"battleFail", 5},
});
inline constexpr auto BATTLE_STATE_ID_HASH = def::reverse(BATTLE_STATE_TYPE);

// Attributes: names inside the client, numbers in design rows and server records.
inline constexpr auto ATTR_TYPE = def::nameIds({
    {"strength", 1},
    {"agility", 2},
    {"intelligence", 3},
    {"hp", 4},
    {"attack", 5},
    {"magicAttack", 6},
    {"defence", 7},
    {"magicDefence", 8},
    {"crit", 9},
    {"dodge", 10},
    {"hpRecoverOnBattleEnd", 12},
    {"mpRecoverOnBattleEnd", 13},
    {"defenceBroken", 15},
    {"magicThrough", 16},
    {"cureEffect", 17},
    {"attackSpeed", 18},
    {"hit", 22},
    {"initMpPer", 49},
    {"critResistance", 50},
    {"critDamageAdd", 52},
    {"critDamageSub", 53},
    {"damageAdd", 54},
    {"damageSub", 55},
    {"combo1Add", 56},
    {"combo2Add", 57},
    {"combo3Add", 58},
    {"combo4Add", 59},
    {"combo5Add", 60},
    {"combo6Add", 61},
    {"combo7Add", 62},
    {"combo8Add", 63},
    {"combo9Add", 64},
    {"combo10Add", 65},
    {"combo11Add", 66},
    {"mp", 1001},
    {"mpRecoverPer", 1002},
    {"hpDeductPer", 1003},
    {"mpDeductPer", 1004},
    {"poisonDmgAdd", 1005},
});
inline constexpr auto ATTR_NUM = def::reverse(ATTR_TYPE);

// The three main stats, by a hero's class number 1 to 3 (index 0 is class 1).
inline constexpr std::array<std::string_view, 3> SAI{"strength", "agility", "intelligence"};
// SAI as a set.
inline constexpr auto SAI_HASH = def::makeMap<std::string_view, bool>({
    {SAI[0], true},
    {SAI[1], true},
    {SAI[2], true},
});

// Display and clamp rule of an attribute: a missing part means no bound, whole-number rounding
// or a plain number.
struct AttrRule {
    std::optional<double> min;  // also the default value
    std::optional<double> max;
    std::optional<int> decimals;
    std::string_view format;  // "%s%%" for percentages, else empty
    constexpr bool operator==(const AttrRule&) const = default;
};

namespace detail {
inline constexpr AttrRule kMainStat{0, std::nullopt, 0, {}};
inline constexpr AttrRule kWhole{0, std::nullopt, std::nullopt, {}};
inline constexpr AttrRule kPercent{0, std::nullopt, 2, "%s%%"};
inline constexpr AttrRule kRate{std::nullopt, std::nullopt, 3, {}};
}  // namespace detail

inline constexpr auto ATTRS = def::makeMap<std::string_view, AttrRule>({
    {"strength", detail::kMainStat},
    {"agility", detail::kMainStat},
    {"intelligence", detail::kMainStat},
    {"hp", detail::kWhole},
    {"attack", detail::kWhole},
    {"magicAttack", detail::kWhole},
    {"defence", detail::kWhole},
    {"magicDefence", detail::kWhole},
    {"hpRecoverOnBattleEnd", detail::kWhole},
    {"mpRecoverOnBattleEnd", detail::kWhole},
    {"defenceBroken", detail::kWhole},
    {"magicThrough", detail::kWhole},
    {"hit", detail::kWhole},
    {"dmg2Mp", detail::kWhole},
    {"staggerTime", detail::kWhole},
    {"crit", detail::kPercent},
    {"critResistance", detail::kPercent},
    {"cureEffect", detail::kPercent},
    {"damageAdd", detail::kPercent},
    {"damageSub", detail::kPercent},
    {"critDamageAdd", detail::kPercent},
    {"critDamageSub", detail::kPercent},
    {"dodge", detail::kPercent},
    {"combo1Add", detail::kPercent},
    {"combo2Add", detail::kPercent},
    {"combo3Add", detail::kPercent},
    {"combo4Add", detail::kPercent},
    {"combo5Add", detail::kPercent},
    {"combo6Add", detail::kPercent},
    {"combo7Add", detail::kPercent},
    {"combo8Add", detail::kPercent},
    {"combo9Add", detail::kPercent},
    {"combo10Add", detail::kPercent},
    {"combo11Add", detail::kPercent},
    {"attackSpeed", {std::nullopt, std::nullopt, 2, "%s%%"}},
    {"initMpPer", {0, 100, 2, "%s%%"}},
    {"mp", {0, 1000, std::nullopt, {}}},
    {"mpRecoverPer", detail::kRate},
    {"hpDeductPer", detail::kRate},
    {"mpDeductPer", detail::kRate},
    {"poisonDmgAdd", detail::kRate},
});

// The default attribute record of a unit: every name of ATTRS at its minimum (0 when none).
Value defaultAttrs();

inline constexpr std::array<int, 4> SKILL_MAX_LEVELS{0, 0, 20, 40};

inline constexpr std::array<std::string_view, 11> COMBO_TYPE{
    "combo_break",  "combo_cut",     "combo_water",  "combo_thunder", "combo_wind",   "combo_fire",
    "combo_shield", "combo_support", "combo_poison", "combo_ride",    "combo_warrior"};
namespace detail {
constexpr def::NameIds<COMBO_TYPE.size()> makeComboName() {
    def::NameIds<COMBO_TYPE.size()> m{};
    for (size_t i = 0; i < COMBO_TYPE.size(); ++i)
        m.entries[i] = {COMBO_TYPE[i], static_cast<int64_t>(i + 1)};
    return m;
}
}  // namespace detail
// Combo kind to its position 1 to 11 in COMBO_TYPE.
inline constexpr auto COMBO_NAME = detail::makeComboName();

inline constexpr auto SPECIAL_ATTR_ADD = def::nameIds({
    {"comboBreakCutDmgAdd", 1},
    {"comboWaterThunderDmgAdd", 2},
    {"comboWindFireDmgAdd", 3},
    {"comboRideDmgAdd", 4},
    {"comboSupportDmgAdd", 5},
});

// Models, items and currencies.
inline constexpr auto DATA_MODULE = def::nameIds({
    {"Player", 0},
    {"Items", 1},
    {"Cards", 2},
    {"Modules", 3},
    {"ServerExInfo", 4},
    {"GuildExInfo", 5},
    {"GuildInfo", 6},
});

inline constexpr auto ITEM_TYPE = def::nameIds({
    {"Card", 1},
    {"CardFragments", 2},
    {"Currency", 3},
    {"LimitedUse", 4},
    {"OnlySellMoney", 5},
    {"TreasureChest", 6},
    {"OptionalTC", 7},
    {"ActivityProp", 8},
    {"PlanFragments", 9},
    {"HeadFrame", 10},
    {"Skin", 11},
    {"SkinFragments", 12},
    {"FunctionalProp", 13},
    {"HGGiftProp", 14},
    {"DrawCardProp", 15},
    {"ShenBing", 17},
    {"ShenBingFragments", 18},
    {"JunTuanTC", 19},
    {"Treasure", 20},
    {"TreasureFragments", 21},
    {"AlmightyFragments", 22},
    {"AdvAlmightyFragments", 23},
    {"FunctionalTimes", 24},
    {"Gem", 25},
    {"Equipment", 26},
    {"EquipmentFragments", 27},
    {"Recharge", 28},
    {"ItemFragments", 29},
    {"GemOrigin", 30},
    {"Title", 31},
});

// Currency item id to the player-record field holding the amount. An empty field marks an id
// that maps to itself: the player record has no field for it and its amount is the item count.
inline constexpr auto GENERIC_CURRENCY_TYPES = def::makeMap<int64_t, std::string_view>({
    {10001, "silver"},
    {10002, "gold"},
    {10003, "pveStamina"},
    {10004, "exp"},
    {10005, "honor"},
    {10006, "chaosCoin"},
    {10007, "guildCoin"},
    {10008, "skillPt"},
    {10009, "iron"},
    {10010, "magatama"},
    {10011, "rechargeGold"},
    {10015, "renown"},
    {10016, "dragonSoul"},
    {10017, "vipExp"},
    {10018, "vipPrivilege"},
    {10019, "spar"},
    {10020, "heroExp"},
    {10021, "vitality"},
    {10025, "mapToken"},
    {10026, "militaryExploit"},
    {10027, "guildStoreCoin"},
    {969, ""},
    {970, ""},
    {971, ""},
    {10012, ""},
    {10013, ""},
    {10014, ""},
    {10022, ""},
    {10023, ""},
    {10024, ""},
});
// The table's value for a currency id as data sees it: the field name, the id itself for the ids
// that map to themselves, nil for an id that is no currency.
Value genericCurrencyKey(int64_t id);

inline constexpr auto RETURN_CODE = def::nameIds({{"TRUE", 1}, {"FALSE", 0}, {"NOTHING", -1}});
inline constexpr auto NUM_TYPE = def::nameIds({{"percent", 0}, {"number", 1}});
inline constexpr auto GENDER_TYPE = def::nameIds({{"none", 0}, {"male", 1}, {"female", 2}});
inline constexpr auto MESSAGE_TYPE = def::nameIds({
    {"news", 0},
    {"normal", 1},
    {"worldChat", 2},
    {"roleChat", 3},
    {"unionJoinUp", 4},
    {"unionChat", 5},
    {"battleShare", 10},
});
inline constexpr def::NameIds<0> TASK_TYPE{};

// Battle modes and teams.
inline constexpr auto DUNGEON_TYPE_NAME = def::nameIds({
    {"test", 0},         {"normal", 1},        {"elite", 2},          {"nightmare", 3},
    {"coin", 4},         {"poison", 5},        {"yjdx", 6},           {"wushuang", 7},
    {"ggzj", 8},         {"worldBoss", 9},     {"teamBoss", 10},      {"mapCity", 11},
    {"wdsy", 12},        {"guildBoss", 13},    {"friendPVP", 100},    {"PVP", 101},
    {"fengyunPVP", 102}, {"dianfengPVP", 103}, {"guanpinUpPVP", 104}, {"guanpinPVP", 105},
    {"firstStory", 999},
});
namespace detail {
constexpr def::ConstMap<int64_t, int64_t, DUNGEON_TYPE_NAME.size()> makeDungeonType() {
    def::ConstMap<int64_t, int64_t, DUNGEON_TYPE_NAME.size()> m{};
    for (size_t i = 0; i < DUNGEON_TYPE_NAME.size(); ++i)
        m.entries[i] = {DUNGEON_TYPE_NAME.entries[i].value, DUNGEON_TYPE_NAME.entries[i].value};
    return m;
}
}  // namespace detail
// The set of valid dungeon types, each mapped to itself.
inline constexpr auto DUNGEON_TYPE = detail::makeDungeonType();

inline constexpr auto SELECT_HEROS = def::nameIds({{"common", 0}, {"team", 1}});
inline constexpr auto TEAM_TYPE = def::nameIds({
    {"pvp", 1},
    {"pvpWeather", 2},
    {"Friend", 3},
    {"GuanPin", 4},
    {"BigMap", 5},
    {"DFJJ", 6},
    {"GuildWar", 7},
});
inline constexpr auto MEMO_TYPE = def::nameIds({{"pvp", 1}, {"pvpWeather", 2}, {"rank", 3}});
inline constexpr auto ZAN_TYPE = def::nameIds({{"pvp", 1}, {"cp", 2}});
inline constexpr auto REPLAY_TYPE = def::nameIds({
    {"pvp", 1},
    {"weather", 2},
    {"dfjj", 3},
    {"guanPin", 4},
    {"friend", 5},
});

// Shops, prices and purchases.
inline constexpr auto SHOP_ID = def::nameIds({
    {"common", 1},
    {"jingJiChang", 2},
    {"rongYu", 3},
    {"junTuan", 4},
    {"jingTie", 5},
    {"longHun", 6},
    {"shenYuan", 7},
    {"shenMi", 8},
});

// Shop n refreshes under price id 10 + n.
inline constexpr auto Price_ID = def::nameIds({
    {"Stamina", 1},        {"SkillPoint", 2},     {"strengthen", 3},      {"heroExp", 4},
    {"eliteBZ", 5},        {"nightmareBZ", 6},    {"arena", 7},           {"pinnacleArena", 8},
    {"drawCard", 9},       {"rename", 10},        {"Shop1Refresh", 11},   {"Shop2Refresh", 12},
    {"Shop3Refresh", 13},  {"Shop4Refresh", 14},  {"Shop5Refresh", 15},   {"Shop6Refresh", 16},
    {"Shop7Refresh", 17},  {"Shop8Refresh", 18},  {"Shop9Refresh", 19},   {"Shop10Refresh", 20},
    {"Shop11Refresh", 21}, {"Shop12Refresh", 22}, {"Shop13Refresh", 23},  {"Shop14Refresh", 24},
    {"Shop15Refresh", 25}, {"WorldBoss", 26},     {"ChongAi", 27},        {"ShenMoJiTanXD", 28},
    {"GPFight", 29},       {"FightTokenDay", 30}, {"FightTokenWeek", 31}, {"SMShop1", 32},
    {"SMShop2", 33},       {"SMShop3", 34},       {"SMShop4", 35},        {"SMShop5", 36},
});

inline constexpr auto RECHARGE_ID = def::nameIds({
    {"common", 1},
    {"activity", 2},
    {"mall", 3},
    {"monthCard", 4},
    {"activityTask", 5},
    {"timeLimitGift", 6},
});

// Chat, ranking, messages and red dots.
inline constexpr auto CHAT_TYPE = def::nameIds({
    {"private", 1},
    {"guild", 2},
    {"server", 3},
    {"global", 4},
    {"system", 100},
});
inline constexpr auto CHAT_CONTENT_TYPE =
    def::nameIds({{"common", 1}, {"replay", 2}, {"guildTansuo", 3}});

inline constexpr auto RANK_TYPE = def::nameIds({
    {"GuildGX", 1},
    {"GuildCP", 2},
    {"YinLiang", 3},
    {"PVP", 4},
    {"GuanPin", 7},
    {"Activity", 8},
    {"GuildZCPerson", 9},
    {"GuildZCGuild", 10},
    {"WBPerson", 11},
    {"WBGuild", 12},
    {"DFJJ", 15},
    {"HeroMeetPerson", 16},
    {"HeroMeetGuild", 17},
    {"GuildWarGuild", 18},
    {"GuildWarPerson", 19},
    {"PersonCP", 21},
    {"PersonCPAll", 22},
    {"GuildInstancePerson", 23},
    {"GuildInstanceGuild", 24},
    {"FYYWWorld", 99998},
    {"FYYWLocal", 99999},
});

// NOTE: "data_change_resut" is the message's spelling.
inline constexpr auto EVENT_NAME = def::nameTexts({
    {"DATA_CHANGE", "data_change"},
    {"CHANGE_RESULT", "data_change_resut"},
    {"VIEW_DO_SERVER", "view_do_server"},
    {"MyHeadIconChange", "my_head_icon_change"},
    {"GetDrawCardPageId", "get_draw_card_page_id"},
    {"SendDrawCardPageId", "send_draw_card_page_id"},
});

inline constexpr auto RED_DOT_TYPE = def::nameIds({
    {"mail", 0},
    {"friend", 1},
    {"gonggao", 2},
    {"pvpZQDJ", 3},
    {"pvpFYYW", 4},
    {"pvpDFJJ", 5},
    {"guild", 6},
    {"vipGift", 50},
    {"worldBossReward", 51},
    {"pub", 52},
    {"trick", 70},
    {"task", 71},
    {"shenBing", 72},
    {"mall", 73},
    {"cards", 90},
    {"collection", 91},
    {"functionOnReward", 99},
    {"activity", 100},
    {"activity_fl", 101},
    {"activity_xs", 102},
    {"activity_sj", 103},
    {"activity_sj2", 104},
    {"pvpRemainTimes", 201},
    {"pvpReplay", 202},
    {"pvpWeatherTimes", 203},
    {"pvpWeatherReplay", 204},
    {"guildApply", 301},
    {"guildWareHouse", 302},
    {"guildFB", 303},
    {"activity_fisrt_recharge", 10151},
    {"activity_czlb", 10171},
    {"activity_czlb179", 10172},
    {"activity_month_card", 10183},
    {"activity_zhuanshukefu", 10305},
    {"activity_fisrt_recharge_v3", 10306},
});

// Restores the run-time switches (reload).
void reset();

}  // namespace game
