#include "uieasy/include.h"

#include <array>

#include "uieasy/activity_easy.h"
#include "uieasy/anim_helpers.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/equip_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/help_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_lookups.h"
#include "uieasy/item_tips.h"
#include "uieasy/log_easy.h"
#include "uieasy/preload_easy.h"
#include "uieasy/process_data_easy.h"
#include "uieasy/screen_helpers.h"
#include "uieasy/sound_easy.h"
#include "uieasy/star_easy.h"
#include "uieasy/time_easy.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/trick_easy.h"
#include "uieasy/txt_easy.h"

namespace uieasy {

namespace {

// A module built later gets its function in its row; the order is fixed.
constexpr std::array<Module, 41> kModules{{
    {"ani_easy", addAniEasy},
    {"box_easy", addBoxEasy},
    {"btn_easy", addBtnEasy},
    {"txt_easy", addTxtEasy},
    {"common_easy", addCommonEasy},
    {"arrange_easy", addArrangeEasy},
    {"process_data_easy", addProcessDataEasy},
    {"star_easy", addStarEasy},
    {"sound_easy", addSoundEasy},
    {"currency_easy", addCurrencyEasy},
    {"head_easy", addHeadEasy},
    {"log_easy", addLogEasy},
    {"tips_easy", addTipsEasy},
    {"card_spine_easy", addCardSpineEasy},
    {"item_easy", addItemEasy},
    {"card_easy", addCardEasy},
    {"select_heros_easy"},
    {"preload_easy", addPreloadEasy},
    {"guild_easy"},
    {"zone_easy"},
    {"skin_easy", addSkinEasy},
    {"function_enter_easy", addFunctionEnterEasy},
    {"recharge_easy"},
    {"help_easy", addHelpEasy},
    {"time_easy", addTimeEasy},
    {"equip_easy", addEquipEasy},
    {"activity_easy", addActivityEasy},
    {"gem_easy", addGemEasy},
    {"trick_easy", addTrickEasy},
    {"treasure_easy", addTreasureEasy},
    {"shop_easy"},
    {"world_boss_easy"},
    {"rank_easy"},
    {"chat_easy"},
    {"pub_easy"},
    {"guanpin_easy"},
    {"red_dot_easy"},
    {"dfyw_easy"},
    {"collection_easy"},
    {"condition_easy", addConditionEasy},
    {"deprecated_easy"},
}};

}  // namespace

std::span<const Module> modules() {
    return kModules;
}

void load(Table& into, std::span<const Module> order) {
    into.clear();
    for (const Module& m : order)
        if (m.addMembers) m.addMembers(into);
}

void load() {
    load(table(), kModules);
}

}  // namespace uieasy
