/*
 * Builds the kit's function table from a fixed list of modules. Each row pairs a module's name
 * with the function that adds its members and the sources it consists of; load clears the target
 * table and calls those functions from the first row to the last. The row order is therefore part
 * of the behaviour: moving a row can change which definition of a shared name wins. The rows
 * rank_easy, collection_easy and deprecated_easy hold a name only and add nothing.
 */
#include "uieasy/include.h"

#include <array>

#include "uieasy/activity_easy.h"
#include "uieasy/ani_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/chat_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/condition_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/dfyw_easy.h"
#include "uieasy/equip_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/guanpin_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/help_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/log_easy.h"
#include "uieasy/preload_easy.h"
#include "uieasy/process_data_easy.h"
#include "uieasy/pub_easy.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/select_heros_easy.h"
#include "uieasy/shop_easy.h"
#include "uieasy/skin_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/star_easy.h"
#include "uieasy/time_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/trick_easy.h"
#include "uieasy/txt_easy.h"
#include "uieasy/world_boss_easy.h"
#include "uieasy/zone_easy.h"

namespace uieasy {

namespace {

// A module built later gets its function and its files in its row; the order is fixed.
constexpr std::array<Module, 41> kModules{{
    {"ani_easy", addAniEasy, "ani_easy.cpp"},
    {"box_easy", addBoxEasy, "box_easy.cpp"},
    {"btn_easy", addBtnEasy, "btn_easy.cpp"},
    {"txt_easy", addTxtEasy, "txt_easy.cpp"},
    {"common_easy", addCommonEasy, "common_easy.cpp common_easy_guide.cpp"},
    {"arrange_easy", addArrangeEasy, "arrange_easy.cpp"},
    {"process_data_easy", addProcessDataEasy,
     "process_data_easy.cpp process_data_easy_times.cpp process_data_easy_lookups.cpp"},
    {"star_easy", addStarEasy, "star_easy.cpp"},
    {"sound_easy", addSoundEasy, "sound_easy.cpp"},
    {"currency_easy", addCurrencyEasy, "currency_easy.cpp"},
    {"head_easy", addHeadEasy, "head_easy.cpp"},
    {"log_easy", addLogEasy, "log_easy.cpp"},
    {"tips_easy", addTipsEasy, "tips_easy.cpp"},
    {"card_spine_easy", addCardSpineEasy, "card_spine_easy.cpp"},
    {"item_easy", addItemEasy,
     "item_easy.cpp item_easy_widgets.cpp item_easy_gear.cpp item_easy_art.cpp"},
    {"card_easy", addCardEasy, "card_easy.cpp"},
    {"select_heros_easy", addSelectHerosEasy, "select_heros_easy.cpp"},
    {"preload_easy", addPreloadEasy, "preload_easy.cpp"},
    {"guild_easy", addGuildEasy, "guild_easy.cpp"},
    {"zone_easy", addZoneEasy, "zone_easy.cpp"},
    {"skin_easy", addSkinEasy, "skin_easy.cpp"},
    {"function_enter_easy", addFunctionEnterEasy, "function_enter_easy.cpp"},
    {"recharge_easy", addRechargeEasy, "recharge_easy.cpp"},
    {"help_easy", addHelpEasy, "help_easy.cpp"},
    {"time_easy", addTimeEasy, "time_easy.cpp"},
    {"equip_easy", addEquipEasy, "equip_easy.cpp"},
    {"activity_easy", addActivityEasy,
     "activity_easy.cpp activity_easy_receive.cpp activity_easy_days.cpp"},
    {"gem_easy", addGemEasy, "gem_easy.cpp"},
    {"trick_easy", addTrickEasy, "trick_easy.cpp"},
    {"treasure_easy", addTreasureEasy, "treasure_easy.cpp"},
    {"shop_easy", addShopEasy, "shop_easy.cpp shop_easy_mall.cpp"},
    {"world_boss_easy", addWorldBossEasy, "world_boss_easy.cpp"},
    {"rank_easy"},
    {"chat_easy", addChatEasy, "chat_easy.cpp"},
    {"pub_easy", addPubEasy, "pub_easy.cpp"},
    {"guanpin_easy", addGuanpinEasy, "guanpin_easy.cpp"},
    {"red_dot_easy", addRedDotEasy, "red_dot_easy.cpp red_dot_easy_tasks.cpp"},
    {"dfyw_easy", addDfywEasy, "dfyw_easy.cpp"},
    {"collection_easy"},
    {"condition_easy", addConditionEasy, "condition_easy.cpp"},
    {"deprecated_easy"},
}};

}  // namespace

// The span points into a constexpr array at namespace scope, so it stays valid for the whole run
// and callers may keep it.
std::span<const Module> modules() {
    return kModules;
}

// Takes the order as an argument, so a table can be filled from a shorter or differently ordered
// list than the kit's own.
void load(Table& into, std::span<const Module> order) {
    // Clearing comes first so that a reload leaves no member of the previous load behind. Until
    // the loop ends the table is only partly filled, so nothing should call a member through it in
    // between.
    into.clear();
    // A row without a function is skipped here, which lets a module hold its place in the order
    // before it has members.
    for (const Module& m : order)
        if (m.addMembers) m.addMembers(into);
}

// Refills the shared table in place instead of making a new one, so code that reaches the kit
// through table() sees the new members.
void load() {
    load(table(), kModules);
}

}  // namespace uieasy
