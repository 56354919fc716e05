#pragma once
// The drawing that the kit's item icon (item_easy.h) and the common screens' item widget
// (views/common/ui_item.h) share (module item_easy): the art family of an item type, the
// item's background, icon and frame pictures with their fallbacks, the count text, the two
// lights, the tick backing, the selection marker, the first-drop badge, and what the treasure,
// gem and weapon variants show. Each of the two lays these pieces out as its own design says.
//
// The two differ in where their art lives: the icon takes frames of the loaded icon sheets
// ("common_icon/...", the icon sheet's "<itemIcon>.astc"), the widget picture files
// ("common_yq/...", "res/img/<itemIcon>.astc"). Everything else about a picture (the pattern of
// the type, the quality it takes, the fallback and the log line of a miss) is the same for both.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "uieasy/item_easy.h"

namespace uieasy {

// The art family of an item type: the stems of its background and frame patterns (each takes
// "_<quality>.astc"), whether it is one of the fragment types (their mask and running light) and
// whether the kit's icon cuts its picture out by the fragment mask.
struct ItemArtFamily {
    std::string_view background;
    std::string_view frame;
    bool fragment = false;
    bool cutOut = false;
};
ItemArtFamily itemArtFamily(int64_t itemType);

// Where a drawing's art lives and how it is looked up.
struct ItemArtSet {
    std::string_view folder;       // of the background and frame patterns
    std::string_view iconPattern;  // "%s" is the row's itemIcon
    std::string_view missingIcon;  // the picture of an icon the art lacks
    bool (*exists)(std::string_view name) = nullptr;
};
// Frames of the icon sheets (the kit's icon).
const ItemArtSet& iconSheetArt();
// Picture files (the item widget).
const ItemArtSet& pictureFileArt();

// The quality that a missing background or frame falls back to.
inline constexpr int64_t kArtFallbackQuality = 3;

// The background of the row's quality (quality 2 for a row without one); the quality-3 one of
// the same pattern when that is missing, logged with the item id and the row's quality.
std::string itemBackground(const Value& itemId, const Value& row, const ItemArtSet& set);
// The frame of the row's quality; the quality-3 default frame ("equip_frame") when that is
// missing or the row has no quality.
std::string itemFrame(const Value& row, const ItemArtSet& set);
// The icon picture of the row's itemIcon; nothing (logged with the id and the picture's name)
// when the art lacks it.
std::optional<std::string> itemIconPicture(const Value& itemId, const Value& row,
                                           const ItemArtSet& set);

// A number cell of an item row: nothing when the row lacks it, and nothing, logged with the item
// id, when it holds something else (a text).
std::optional<double> itemNumberCell(const Value& itemId, const Value& row, std::string_view cell);

// The count label's text: the count in the short form, or "count/total" with a total; nothing
// when no label shows (a count of 1 or less without a total). redLetters: with cmp, the
// characters of the count part while the count is below the total.
struct ItemCountText {
    std::string text;
    int redLetters = 0;
};
std::optional<ItemCountText> itemCountText(double count, std::optional<double> total, bool cmp);
// Colours the first letters of a label.
void colourLetters(engine::Label& label, int letters, ui::Color colour);

// The lights of a row: the quality light behind the frame ("item_pinzhi", playing
// "gaojizhuanguang<quality>") and the running light over it ("item_glow", playing
// "eff_ui_glow<itemLight>", "eff_ui_glow6b<itemLight>" for the fragment types), looped; null when
// the row has no quality or no itemLight.
enum class ItemLight { Quality, Running };
Ref<engine::SkeletonAnimation> itemLight(ItemLight light, const Value& row);

// The hidden nine-slice "3_lingsansucai/<picture>.astc" of the size, with the tick "img_tick"
// centred on it: the tick backing of selectable icons and the dark tick mask.
Ref<engine::Sprite> tickBacking(std::string_view picture, engine::Size size);
inline constexpr std::string_view kTickBackingPicture = "yaan_dayuanjiao";
// The selection marker that moves from icon to icon, for a frame of that size (scale 1.2).
Ref<engine::Sprite> selectionMarker(engine::Size frameSize);
// The first-clear badge, placed on an icon of that size.
Ref<engine::ImageView> firstDropBadge(engine::Size iconSize);

// What a treasure icon shows: the options, else the instance record when one is given, else the
// defaults (level 0, no gem, no hero). The stars go for a treasure of qualification 15 or less.
struct TreasureIconState {
    int64_t level = 0;
    std::optional<int64_t> star;
    bool gemSocketed = false;
    int64_t bind = 0;
};
TreasureIconState treasureIconState(const Value& itemId, const std::optional<Value>& record,
                                    const ItemIconParams& params);
// What a gem icon shows: the options, else the player's gem record of the key (level, holding
// treasure, the number of attribute lines, lock), else level 0 and nothing more.
struct GemIconState {
    int64_t level = 0;
    int64_t bind = 0;
    int64_t attrNum = 0;
    bool isLock = false;
};
GemIconState gemIconState(const Value& gemKey, const ItemIconParams& params);
// The quality each of the gem's extra lines shows at that level (0 until the design setting
// GEM_OTHER_ATTR_OPEN_LEVEL opens the line), at most five; nothing for a gem without lines.
std::optional<std::vector<int64_t>> gemMarkQualities(const Value& gemKey, const Value& level);
// A weapon's name: the item's name, with "+<level>" when the weapons record holds the key.
std::string weaponIconName(const Value& itemId, const Value& weaponKey);
// The name of a hero's card row; nothing without one.
std::optional<std::string> cardNameText(const Value& cardId);

}  // namespace uieasy
