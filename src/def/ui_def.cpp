/*
 * Checks at compile time that the listed tables hold no key twice, and defines the view lookup and
 * the settings reset.
 */
#include "def/ui_def.h"

#include <algorithm>

namespace ui {

using def::uniqueKeys;

static_assert(uniqueKeys(TEXT_COLOR.named) && uniqueKeys(OUTLINE_COLOR.named));
static_assert(SOUND_NAME.size() == 39 && uniqueKeys(SOUND_NAME));
static_assert(IconName.size() == 18 && uniqueKeys(IconName));
static_assert(uniqueKeys(HeadName) && uniqueKeys(PlayerHeadName));
static_assert(uniqueKeys(SERVER_SHOP_ITEM_CURRENCY) && uniqueKeys(QUALITY_MAP));
// Tiers 1 to 5 use up 15 qualities, so tier 6 covers 16 to 21 and 21 has plus 5.
static_assert(QUALITY_MAP.find(21) == QualityStep{6, 5});

bool isNoCityAniView(std::string_view viewName) {
    return std::find(NO_CITY_ANI_VIEW.begin(), NO_CITY_ANI_VIEW.end(), viewName) !=
           NO_CITY_ANI_VIEW.end();
}

void reset() {
    DISPLAY_SETTINGS = {};
    NOTIFY_SETTINGS = {};
}

}  // namespace ui
