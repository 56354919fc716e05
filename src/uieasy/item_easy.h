#pragma once
// The UI kit's item icon (module item_easy): createItem, the one icon through which screens show
// an item id, built afresh on every call from the item's row and, for timed chests, the player's
// instance record. The icon is a stack of layers named by ui::IconName (background, icon, frame,
// marks, labels, lights), each on the caller's base render tag plus a fixed offset, so a list
// view that groups by render tag draws the same layer of many icons together. It has no touch
// handling of its own.
//
// Missing art never stops the icon: a background missing for its quality takes quality 3 of its
// pattern, a missing frame the quality-3 default frame, missing icon art the placeholder frame
// with the item id written on it, and an item id without a row the placeholder icon; each miss
// is logged. Pictures are frames of the loaded icon sheets.

#include <optional>
#include <string>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/node.h"
#include "uieasy/table.h"

namespace uieasy {

enum class NameColors { Bright, Dark };  // ui::ITEM_QUALITY_COLOR_BRIGHT or _DARK
// The table's colour of an item quality; nothing for a quality it lacks.
std::optional<ui::Color> qualityColor(NameColors colors, int64_t quality);
// The same, with the quality-2 colour for a quality the table lacks.
ui::Color itemQualityColor(NameColors colors, int64_t quality);

// Render-tag offsets of the icon's layers over the caller's base.
enum IconTag {
    kTagBgLight = 1,
    kTagBg = 2,
    kTagIcon = 3,  // plus the item type's atlas offset
    kTagSpineIcon = 24,
    kTagMarks = 25,  // frame, marks, badges
    kTagRunLight = 26,
    kTagLabels = 27,
    kTagBottomName = 28,
};

// The options of createItem (itemIconParams).
struct ItemIconParams {
    // With a base (0 included) every layer takes base + its offset; without one every layer takes
    // 0 but the icon image, whose render tag is left as it is.
    std::optional<int> renderTag;
    double iconScale = 1;   // background, icon and frame
    bool light = false;     // light or lightAdv: the background light
    bool light1 = false;    // the running light
    bool selected = false;  // the hidden tick backing "img_tick_bg"
    std::string selectedRes = "yaan_dayuanjiao";
    bool bottomName = false;  // nameAndCount or nameNoCount: the name below the icon
    bool nameColor = false;   // the bottom name in its quality's colour
    NameColors colorStyle = NameColors::Bright;
    // Count and total in the count label; with cmp the count part is red while below the total.
    std::optional<double> total;
    bool cmp = false;
    bool hideQualitySign = false;
    bool test = false;  // the developer backdrop

    // Treasure, gem and weapon icons (item_easy_gear.h); what is unset comes from the instance.
    std::optional<int64_t> level;
    std::optional<int64_t> star;
    std::optional<bool> gemSocketed;  // `gem`: only whether the socket list is empty counts
    std::optional<int64_t> bind;      // the wearing hero's card id, or the holding treasure
    bool showHero = false;
    bool showName = false;
    std::optional<int64_t> attrNum;
    std::optional<bool> isLock;
    double fontSize = 24;
    bool iconGray = false;
    bool showNameColorBright = false;
    Value sbId;
    std::string holder;
};

// The icon of the item id. `count` is the owned or rewarded amount, except for timed chests
// (TreasureChest with attribute6 above 0), whose count is the timed item's instance id, and for
// treasures and gems, whose count is their instance id. Show type ui::ITEM_SHOW_TYPE: `common`
// the layered icon, `small` and `icon` the plain coin-style picture, `show` and any other value
// nothing. Nothing without an item id.
Ref<engine::Node> createItem(const Value& itemId, const Value& count = Value(0),
                             const Value& showType = Value(0), const ItemIconParams& params = {});

// Whether the item type is one of the fragment family (their own backgrounds, frames and light).
bool isFragmentType(int64_t itemType);

// The options as a record carries them (itemIconParams).
ItemIconParams itemIconParams(const Value& record);

// The module's members in the table.
void addItemEasy(Table& table);

}  // namespace uieasy
