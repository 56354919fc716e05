#pragma once
// The presentation constants `ui`: resource path templates, colour tables, music and sounds,
// the local display and notification settings, small enumerations of the screens, node names of
// the shared icon templates, preload lists and developer switches.
//
// Everything is fixed at compile time except DISPLAY_SETTINGS and NOTIFY_SETTINGS, which the
// settings screen changes; reset() restores their defaults on reload. Path templates are format
// texts whose "%s" placeholders take resource names.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "def/const_map.h"

namespace ui {

// Red, green, blue and opacity, 0 to 255 each.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    constexpr bool operator==(const Color&) const = default;
};

// A colour table with named entries and entries numbered from 1.
template <size_t Named, size_t Numbered>
struct ColorTable {
    def::ConstMap<std::string_view, Color, Named> named;
    std::array<Color, Numbered> numbered;

    consteval Color operator[](std::string_view name) const { return named[name]; }
    // A numbered entry; a number outside 1..Numbered is a programming error.
    constexpr Color operator[](int64_t n) const {
        if (n < 1 || n > static_cast<int64_t>(Numbered)) throw std::out_of_range("colour number");
        return numbered[static_cast<size_t>(n - 1)];
    }
    // A numbered entry chosen by data (the rich-text colour code).
    constexpr std::optional<Color> find(int64_t n) const {
        if (n < 1 || n > static_cast<int64_t>(Numbered)) return std::nullopt;
        return numbered[static_cast<size_t>(n - 1)];
    }
    constexpr std::optional<Color> find(std::string_view name) const { return named.find(name); }
};

// Developer switches and markers.
inline constexpr std::string_view ASYNC_BREAK_FLAG = "coroutine_interrupt";
inline constexpr bool SHOW_COLLISION_AREA = false;
inline constexpr bool SHOW_RED_DOT = false;
inline constexpr bool NOT_SHOW_POPUP_PANEL = false;

// Fonts.
inline constexpr std::string_view FONT_PATH = "font_yq/FZShengSKSJW_Da1.ttf";
inline constexpr int FONT_SIZE = 35;
inline constexpr int OUTLINE_SIZE = 2;

// Resource path templates.
inline constexpr std::string_view WIDGET_PATH = "res/ui/Json/%s.json";
inline constexpr std::string_view SPINE_PATH0 = "res/spine/%s";
inline constexpr std::string_view SPINE_PATH1 = "res/spine/%s.skel";
inline constexpr std::string_view SPINE_EFFECT_PATH = "res/spine/effect/%s/%s.skel";
inline constexpr std::string_view SPINE_HERO_PATH = "res/spine/hero/%s/%s.skel";
inline constexpr std::string_view SPINE_HERO_PATH2 = "res/spine/hero/%s.skel";
inline constexpr std::string_view SPINE_WEAPON_PATH = "res/spine/weapon/%s/%s.skel";
inline constexpr std::string_view SPINE_HAREM_CARD_PATH = "res/spine/harem/harem_%s/harem_%s.skel";
inline constexpr std::string_view SPINE_HAREM_LOVE_PATH = "res/spine/H/%s/%s.skel";
inline constexpr std::string_view SPINE_HERO_BIG_PATH = "res/spine/hero_big/%s/%s.skel";
inline constexpr std::string_view SPINE_TREASURE_PATH = "res/spine/baowu/%s/%s.skel";
inline constexpr std::string_view SPINE_TREASURE_IMAGE_PATH = "res/spine/baowu/%s/%s.astc";
inline constexpr std::string_view SPINE_UI_PATH = "res/spine/UI/%s/%s.skel";
inline constexpr std::string_view SPINE_COMMON_PATH = "res/spine/common/%s/%s.skel";
inline constexpr std::string_view SPINE_SKILL_PATH = "res/spine/skill/%s/%s.skel";
inline constexpr std::string_view SPINE_CARD_PATH = "res/spine/card/%s/%s.skel";
inline constexpr std::string_view SPINE_ACTIVITY_PATH = "res/spine/activity/%s/%s.skel";
inline constexpr std::string_view SPINE_INSTANCE_PATH = "res/spine/instance/%s/%s.skel";
inline constexpr std::string_view SPINE_DRAW_PATH = "res/spine/draw_card/%s/%s.skel";
inline constexpr std::string_view SPINE_MAIN_PATH = "res/spine/main/%s/%s.skel";
inline constexpr std::string_view SPINE_BATTLE_PATH = "res/spine/battle/%s/%s.skel";
inline constexpr std::string_view SPINE_GUILD_PATH = "res/spine/guild/%s/%s.skel";
inline constexpr std::string_view SPINE_HAREM_PATH = "res/spine/harem/%s/%s.skel";
inline constexpr std::string_view SPINE_WEAPON_UI_PATH = "res/spine/weapon_ui/%s/%s.skel";
inline constexpr std::string_view SPINE_TREASURE_UI_PATH = "res/spine/treasure/%s/%s.skel";
inline constexpr std::string_view SPINE_GP_PATH = "res/spine/guanzhi/%s/%s.skel";
inline constexpr std::string_view SPINE_GEM_PATH = "res/spine/gem/gem_%s/gem_%s.skel";
inline constexpr std::string_view SPINE_GEM_XILIAN = "res/spine/gem/%s/%s.skel";
inline constexpr std::string_view BATTLE_TEXT_PATH = "text_yq/zd_texiao/%s.astc";
inline constexpr std::string_view SKILL_ATTR_PATH = "text_yq/combo/%s.astc";
inline constexpr std::string_view BIAOTI_TEXT_PATH = "text_yq/biaoti/%s.astc";
inline constexpr std::string_view BATTLE_FNT_PATH = "font/%s.fnt";
inline constexpr std::string_view BATTLE_AVATAR_PATH = "res/img/card_avatar_battle/%s_avatar.astc";
inline constexpr std::string_view MAP_PATH0 = "res/map/%s";
inline constexpr std::string_view MAP_PATH = "res/map/%s.astc";
inline constexpr std::string_view PARTICLE_PATH0 = "res/particle/%s";
inline constexpr std::string_view PARTICLE_PATH = "res/particle/%s.plist";
inline constexpr std::string_view TREASURE_ICON = "treasure_icon/%s.astc";
inline constexpr std::string_view ITEM_ICON = "res/img/%s.astc";
inline constexpr std::string_view IMG_PLIST_PATH = "%s.astc";
inline constexpr std::string_view UNKNOWN_COMMON_ICON = "common_icon/weizhi_avatar.astc";
inline constexpr std::string_view TEXTURE_UNKNOWN_PATH = "3_lingsansucai_yq/weizhi_avatar.astc";
inline constexpr std::string_view SOUND_PATH = "res/sound/%s.mp3";

// Backgrounds of swallow-touch layers and panels. NOTE: "BULE" is the table's spelling.
inline constexpr auto LAYER_COLOR = def::makeMap<std::string_view, Color>({
    {"DEFAULT", {0, 0, 0, 255}},
    {"COMMON", {0, 0, 0, 180}},
    {"TRANSPARENT", {0, 0, 0, 0}},
    {"BULE", {1, 15, 33, 153}},
});

// Text colours; the rich-text colour code "#C" n "#" selects entry n. Entries 2 to 7 are the
// quality colours white, green, blue, purple, orange and red; 9, 10 and 15 to 18 their darker
// forms.
inline constexpr ColorTable<12, 62> TEXT_COLOR{
    def::makeMap<std::string_view, Color>({
        {"DEFAULT", {91, 84, 91}},
        {"WHITE", {255, 252, 237}},
        {"BLACK", {0, 0, 0}},
        {"RED", {255, 12, 30}},
        {"GREEN", {70, 255, 14}},
        {"BLUE", {0, 234, 255}},
        {"GRAY", {183, 176, 158}},
        {"YELLOW", {255, 180, 0}},
        {"LIGHT_GREEN", {174, 233, 126}},
        {"FRIEND_GREEN", {96, 196, 86}},
        {"ALERT_YELLOW", {236, 183, 42}},
        {"ALERT_ORANGE", {247, 107, 69}},
    }),
    {{
        {241, 234, 202}, {226, 220, 190}, {133, 236, 57},  {99, 198, 255},  {209, 121, 255},
        {255, 203, 90},  {255, 93, 88},   {195, 209, 215}, {127, 56, 32},   {9, 138, 2},
        {143, 237, 50},  {255, 134, 101}, {146, 51, 14},   {255, 255, 255}, {15, 132, 200},
        {182, 15, 197},  {219, 107, 7},   {209, 18, 18},   {255, 248, 241}, {0, 0, 0},
        {172, 172, 172}, {118, 72, 66},   {151, 97, 79},   {220, 235, 241}, {132, 64, 10},
        {255, 241, 21},  {255, 143, 254}, {255, 97, 89},   {155, 22, 115},  {57, 114, 229},
        {187, 66, 218},  {236, 128, 0},   {83, 255, 15},   {125, 125, 125}, {183, 1, 92},
        {172, 120, 76},  {134, 28, 11},   {238, 41, 42},   {23, 139, 0},    {160, 51, 13},
        {210, 255, 255}, {127, 250, 255}, {240, 104, 255}, {217, 255, 229}, {167, 62, 11},
        {222, 213, 185}, {255, 245, 232}, {192, 207, 224}, {235, 157, 47},  {158, 23, 9},
        {83, 255, 15},   {149, 183, 209}, {255, 110, 110}, {228, 73, 73},   {233, 41, 217},
        {125, 125, 125}, {210, 255, 255}, {127, 250, 255}, {255, 198, 0},   {255, 255, 71},
        {255, 222, 0},   {238, 41, 42},
    }},
};

inline constexpr ColorTable<8, 20> OUTLINE_COLOR{
    def::makeMap<std::string_view, Color>({
        {"BLACK", {0, 0, 0}},
        {"GRAY", {91, 84, 91}},
        {"RED", {124, 44, 52}},
        {"GREEN", {77, 94, 67}},
        {"WHITE", {255, 252, 237}},
        {"BLUE", {28, 114, 154}},
        {"ATROVIRENS", {19, 140, 104}},
        {"ORANGE", {240, 75, 52}},
    }),
    {{
        {23, 3, 3},    {6, 29, 2},      {2, 6, 29},    {33, 5, 47},   {39, 11, 4},
        {29, 2, 2},    {0, 0, 0},       {65, 5, 0},    {172, 85, 47}, {64, 82, 114},
        {5, 22, 56},   {43, 53, 93},    {68, 43, 16},  {38, 36, 46},  {161, 30, 30},
        {173, 64, 17}, {241, 234, 202}, {197, 57, 84}, {57, 13, 80},  {155, 22, 115},
    }},
};

namespace detail {
// A map from a key to a TEXT_COLOR entry, given as {key, entry number} pairs.
template <size_t N>
constexpr def::ConstMap<int64_t, Color, N> textColors(
    const def::Entry<int64_t, int64_t> (&list)[N]) {
    def::ConstMap<int64_t, Color, N> m{};
    for (size_t i = 0; i < N; ++i)
        m.entries[i] = {list[i].key, TEXT_COLOR[list[i].value]};
    return m;
}
}  // namespace detail

// Hero quality tier 1 to 6.
inline constexpr auto QUALITY_COLOR_1 =
    detail::textColors({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
inline constexpr auto QUALITY_COLOR_2 = QUALITY_COLOR_1;
// The entry numbers themselves, for rich-text colour codes.
inline constexpr auto QUALITY_COLOR_1_NUM =
    def::makeMap<int64_t, int64_t>({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
// Item quality 0 to 6.
inline constexpr auto ITEM_QUALITY_COLOR =
    detail::textColors({{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
inline constexpr auto ITEM_QUALITY_COLOR_BRIGHT = ITEM_QUALITY_COLOR;
inline constexpr auto ITEM_QUALITY_COLOR_DARK =
    detail::textColors({{0, 9}, {1, 9}, {2, 10}, {3, 15}, {4, 16}, {5, 17}, {6, 18}});
// Grade 13 to 17: `qualification` of item rows, `weaponQualification` of weapon rows.
inline constexpr auto QUALIFICATION_COLOR =
    detail::textColors({{13, 3}, {14, 4}, {15, 5}, {16, 6}, {17, 7}});
// Grade 13 to 17 of treasure rows.
inline constexpr auto TREASURE_QUALITY_COLOR =
    detail::textColors({{13, 10}, {14, 15}, {15, 16}, {16, 17}, {17, 18}});
// Trick quality 4 and 5.
inline constexpr auto TRICK_QUALITY_COLOR = detail::textColors({{4, 8}, {5, 9}});

// Official-rank tiers 1 to 5: fill and outline.
inline constexpr auto GP_QUALITY_COLOR_1 = def::makeMap<int64_t, Color>({
    {1, {215, 205, 182}},
    {2, {138, 236, 80}},
    {3, {70, 166, 255}},
    {4, {245, 103, 243}},
    {5, {255, 191, 52}},
});
inline constexpr auto GP_QUALITY_COLOR_2 = def::makeMap<int64_t, Color>({
    {1, {55, 30, 16}},
    {2, {6, 40, 5}},
    {3, {16, 19, 86}},
    {4, {57, 16, 86}},
    {5, {48, 31, 17}},
});

// Hero quality 1 to 21 as a colour tier and a plus count: tier t (1 to 6) covers t consecutive
// qualities with plus counts 0 to t - 1.
struct QualityStep {
    int tier = 0;
    int plus = 0;
    constexpr bool operator==(const QualityStep&) const = default;
};
namespace detail {
constexpr def::ConstMap<int64_t, QualityStep, 21> makeQualityMap() {
    def::ConstMap<int64_t, QualityStep, 21> m{};
    size_t i = 0;
    for (int tier = 1; tier <= 6; ++tier) {
        for (int plus = 0; plus < tier; ++plus, ++i)
            m.entries[i] = {static_cast<int64_t>(i + 1), {tier, plus}};
    }
    return m;
}
}  // namespace detail
inline constexpr auto QUALITY_MAP = detail::makeQualityMap();

// Music and sounds, played through SOUND_PATH.
inline constexpr auto MUSIC_NAME = def::nameTexts({
    {"city", "music/main_scene"},
    {"embattle", "music/embattle"},
    {"palace", "music/palace"},
    {"world", "music/world_map"},
});
// The battle screen picks "battle" and the scene's music index, and win or fail at the end.
inline constexpr auto MUSIC_BATTLE_NAME = def::nameTexts({
    {"battle1", "music/battle_1"},
    {"battle2", "music/battle_2"},
    {"battle3", "music/battle_3"},
    {"battle4", "music/battle_4"},
    {"battle5", "music/battle_5"},
    {"battle6", "music/battle_6"},
    {"fail", "music/battle_fail"},
    {"win", "music/battle_win"},
});
// `click` is the default button sound, `close` the default sound of swallow-touch layers.
inline constexpr auto SOUND_NAME = def::nameTexts({
    {"add_queue", "ui/add_queue"},
    {"back", "ui/button_back"},
    {"battle_cheer", "ui/battle_cheer"},
    {"battle_drop_money", "ui/battle_drop_money"},
    {"battle_energy_full", "ui/battle_energy_full"},
    {"battle_fail", "music/battle_fail"},
    {"battle_interrupt", "ui/battle_interrupt"},
    {"battle_result_star", "ui/battle_result_star"},
    {"battle_start", "ui/battle_start"},
    {"battle_win", "music/battle_win"},
    {"click", "ui/button_click"},
    {"close", "ui/button_close"},
    {"cost_money", "ui/cost_money"},
    {"draw_card_light_1", "ui/draw_card_light_1"},
    {"draw_card_light_2", "ui/draw_card_light_2"},
    {"draw_card_light_3", "ui/draw_card_light_3"},
    {"draw_card_start", "ui/draw_card_start"},
    {"equip", "ui/equip"},
    {"forge", "ui/forge"},
    {"gem", "ui/gem"},
    {"hero_lvlup", "ui/hero_lvlup"},
    {"hero_risingstar", "ui/hero_risingstar"},
    {"hero_upgrade", "ui/hero_upgrade"},
    {"item_fly", "ui/item_fly"},
    {"money_cat_end_1", "ui/money_cat_end_1"},
    {"money_cat_end_2", "ui/money_cat_end_2"},
    {"money_cat_middle_1", "ui/money_cat_middle_1"},
    {"money_cat_middle_2", "ui/money_cat_middle_2"},
    {"money_cat_start", "ui/money_cat_start"},
    {"notice", "ui/notice"},
    {"open_chest", "ui/open_chest"},
    {"receive_drumsticks", "ui/receive_drumsticks"},
    {"receive_iron", "ui/receive_iron"},
    {"receive_money", "ui/receive_money"},
    {"remove_queue", "ui/remove_queue"},
    {"reward", "ui/reward"},
    {"roulette", "ui/roulette"},
    {"roulette_reward", "ui/roulette_reward"},
    {"synthesis", "ui/synthesis"},
});

// Local settings, stored together under the local key "PUSH_TEAM" and edited on the settings
// screen; the defaults hold until start-up applies the stored ones.
struct DisplaySettings {
    bool musicOn = true;   // background music plays
    bool soundOn = true;   // sound effects play
    bool highFps = true;   // frame interval 1/60 s, else 1/30 s
    bool effectOn = true;  // shown and kept by the settings screen, like the three below
    bool shakeOn = true;
    bool huajiOn = false;
    bool privacyOn = false;
    constexpr bool operator==(const DisplaySettings&) const = default;
};
struct NotifySettings {
    bool wctz = false;
    bool shoptz = false;
    bool tlhftz = false;
    bool jndtz = false;
    bool gjzxtz = false;
    constexpr bool operator==(const NotifySettings&) const = default;
};
inline DisplaySettings DISPLAY_SETTINGS{};
inline NotifySettings NOTIFY_SETTINGS{};

// Enumerations.
inline constexpr auto ITEM_SHOW_TYPE =
    def::nameIds({{"common", 0}, {"small", 1}, {"show", 2}, {"icon", 3}});
inline constexpr auto STORY_TRIGGER_TYPE = def::nameIds({
    {"battleBegin", 1},
    {"battleWin", 2},
    {"battleFail", 3},
    {"dungeonChosen", 4},
    {"battleWinBack", 5},
    {"chapterPass", 6},
    {"newChapter", 7},
    {"newChapter2", 8},
});
inline constexpr auto ITEM_ID =
    def::nameIds({{"Coin", 10001}, {"Gold", 10002}, {"Stamina", 10003}, {"Jade", 10011}});
inline constexpr auto TIPS_TYPE = def::nameIds({
    {"item", 0},
    {"gem", 1},
    {"guild", 8},
    {"guildCoin", 9},
    {"hero", 10},
    {"talent", 12},
    {"skill", 13},
    {"enemySkill", 14},
    {"friend", 20},
    {"pvp", 21},
    {"worldBoss", 22},
    {"team", 23},
    {"SBSkill", 30},
});
inline constexpr auto ACTIVE_STATE =
    def::nameIds({{"UnActive", 0}, {"CanActive", 1}, {"Active", 2}, {"CanUp", 3}});
inline constexpr auto BOX_STATE =
    def::nameIds({{"UnReach", 0}, {"CanReceive", 1}, {"Received", 2}});
// juntuan is the guild, guanpin the official rank.
inline constexpr auto NEWBIE_GUIDE_CHECK_POINT_TYPE = def::nameIds({
    {"newbieScene", 1},
    {"city", 2},
    {"world", 3},
    {"dungeon", 4},
    {"battle", 5},
    {"juntuan", 6},
    {"guanpin", 7},
});

// Node names inside the shared icon templates.
inline constexpr auto IconName = def::nameTexts({
    {"ImgAttrSign", "img_attr_sign"},
    {"ImgBg", "img_bg"},
    {"ImgBindBg", "img_bind_bg"},
    {"ImgFrame", "img_frame"},
    {"ImgGemLockSign", "img_gem_lock_sign"},
    {"ImgGemMasic", "img_gem_masic"},
    {"ImgIcon", "img_icon"},
    {"ImgQuality", "img_quality"},
    {"LabBindName", "lab_bind_name"},
    {"LabCount", "lab_count"},
    {"LabError", "lab_error"},
    {"LabLevel", "lab_level"},
    {"LabNameBottom", "lab_name_bottom"},
    {"NodeClipping", "node_clipping"},
    {"NodeStars", "node_stars"},
    {"SpineBgLight", "spine_bg_light"},
    {"SpineIcon", "spine_icon"},
    {"SpineRunLight", "spine_run_light"},
});
inline constexpr auto HeadName = def::nameTexts({
    {"ImgCombo", "img_combo"},
    {"ImgComboBg", "img_combo_bg"},
    {"ImgLevelBg", "img_level_bg"},
    {"NodeStar", "node_star"},
    {"NodeStarStep", "node_star_step"},
    {"ImgBg", IconName["ImgBg"]},
    {"ImgIcon", IconName["ImgIcon"]},
    {"ImgFrame", IconName["ImgFrame"]},
    {"LabLevel", IconName["LabLevel"]},
});
inline constexpr auto PlayerHeadName = def::nameTexts({
    {"ImgLevelBg", "img_level_bg"},
    {"ImgVipBg", "img_vip_bg"},
    {"ImgVipLevel", "img_vip_level"},
    {"ImgVipV", "img_vip_v"},
    {"LabLevel", "lab_level"},
    {"SpineFrame", "spine_frame"},
    {"ImgBg", IconName["ImgBg"]},
    {"ImgIcon", IconName["ImgIcon"]},
    {"ImgFrame", IconName["ImgFrame"]},
});

// The display order of the shown attributes.
inline constexpr std::array<std::string_view, 22> ORDER_ATTRS{"strength",
                                                              "agility",
                                                              "intelligence",
                                                              "hp",
                                                              "attack",
                                                              "magicAttack",
                                                              "defence",
                                                              "magicDefence",
                                                              "crit",
                                                              "critResistance",
                                                              "critDamageAdd",
                                                              "critDamageSub",
                                                              "initMpPer",
                                                              "dodge",
                                                              "attackSpeed",
                                                              "cureEffect",
                                                              "damageAdd",
                                                              "damageSub",
                                                              "defenceBroken",
                                                              "magicThrough",
                                                              "hpRecoverOnBattleEnd",
                                                              "mpRecoverOnBattleEnd"};

// Weather animation names by weather id 1 to 7.
inline constexpr std::array<std::string_view, 7> WEATHER_ANI_NAME{
    "qingtian", "leiyu", "baofeng", "xiaxue", "miwu", "duwu", "heiye"};
// The animation of a weather id; any id outside 1 to 7 uses the first.
constexpr std::string_view weatherAniName(int64_t weatherId) {
    if (weatherId < 1 || weatherId > static_cast<int64_t>(WEATHER_ANI_NAME.size()))
        return WEATHER_ANI_NAME[0];
    return WEATHER_ANI_NAME[static_cast<size_t>(weatherId - 1)];
}

// The hero skeletons of the loading animation: the title hero.
inline constexpr std::array<std::string_view, 1> PRELOADING_SPINES{"hero_101"};

// Sprite sheets preloaded per root screen; each is loaded as the name plus ".plist" with the
// name plus ".astc".
inline constexpr std::array<std::string_view, 11> COMMON_PRELOAD_PLISTS{
    "res/img/common_icon/common_icon",
    "res/img/activity_item_icon/activity_item_icon",
    "res/img/avatar_box_title_icon/avatar_box_title_icon",
    "res/img/card_avatar/card_avatar",
    "res/img/chest_icon/chest_icon",
    "res/img/coin_icon/coin_icon",
    "res/img/equip_icon/equip_icon",
    "res/img/icon/icon",
    "res/img/treasure_icon/treasure_icon",
    "res/img/weapon/weapon",
    "res/ui/Resources/text_yq/combo",
};
inline constexpr auto PRELOAD_PLIST_FILES =
    def::makeMap<std::string_view, std::span<const std::string_view>>({
        {"login", {}},
        {"city", COMMON_PRELOAD_PLISTS},
        {"battle", COMMON_PRELOAD_PLISTS},
    });

// Currency id of server shop goods to the currency item shown (ITEM_ID values).
inline constexpr auto SERVER_SHOP_ITEM_CURRENCY = def::makeMap<int64_t, int64_t>({
    {969, ITEM_ID["Coin"]},
    {970, ITEM_ID["Gold"]},
    {971, ITEM_ID["Gold"]},
    {972, ITEM_ID["Gold"]},
    {973, ITEM_ID["Gold"]},
    {951, ITEM_ID["Gold"]},
    {952, ITEM_ID["Gold"]},
    {953, ITEM_ID["Gold"]},
    {954, ITEM_ID["Gold"]},
    {955, ITEM_ID["Gold"]},
    {956, ITEM_ID["Gold"]},
    {957, ITEM_ID["Gold"]},
    {958, ITEM_ID["Gold"]},
    {959, ITEM_ID["Gold"]},
    {960, ITEM_ID["Gold"]},
});
// Hero-draw currency id to the currency item shown.
inline constexpr auto DRAW_CARD_CURRENCY = def::makeMap<int64_t, int64_t>({
    {969, ITEM_ID["Coin"]},
    {970, ITEM_ID["Gold"]},
    {971, ITEM_ID["Gold"]},
    {972, ITEM_ID["Jade"]},
    {973, ITEM_ID["Gold"]},
});

// Views whose closing, when it empties the stack over the city, does not replay the city's
// entry animations.
inline constexpr std::array<std::string_view, 22> NO_CITY_ANI_VIEW{
    "activity.activity103",
    "activity.activity14_preview",
    "activity.activity151",
    "activity.activity160",
    "activity.activity171",
    "activity.activity175",
    "activity.activity179",
    "activity.activity79",
    "activity.activity81",
    "activity.activity_popup",
    "city.chat.chat",
    "city.chongzhi.jiaoyisuo",
    "city.gonggao",
    "city.myinfo.account_binding",
    "city.myinfo.my_info",
    "city.popup.popup",
    "city.pvp.pvp_fyyw_activity",
    "city.vip_kefu",
    "common.awards_display",
    "common.awards_display2",
    "common.gold.get_gold",
    "common.time_limit_gift",
};
bool isNoCityAniView(std::string_view viewName);

// Restores the default display and notification settings (reload).
void reset();

}  // namespace ui
