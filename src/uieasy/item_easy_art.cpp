/*
 * Turns an item's row into the pieces of its icon: picture names, count text, lights, badges and
 * the values the gear variants show. Picture names are built from the type's family, the row's
 * quality and the art set's folder, then checked through the set's own lookup before a fallback is
 * taken. The state functions lay the caller's options over the player's record and need no node,
 * so the drawing code only has to place the result. The file keeps no changing state, and the
 * nodes it returns have no parent until the caller adds them.
 */
#include "uieasy/item_easy_art.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/utf8.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kTag = "[uieasy]";
constexpr int64_t kNoQualityBackground = 2;
constexpr std::string_view kDefaultFrameStem = "equip_frame";
constexpr std::string_view kTick = "3_lingsansucai_yq/xuanzhong.astc";
constexpr std::string_view kTickBacking = "3_lingsansucai/%s.astc";
constexpr engine::Rect kNineSliceInsets{20, 20, 5, 5};
constexpr std::string_view kMarker = "3_lingsansucai_yq/tanchuang_tsk_1.astc";
constexpr double kMarkerScale = 1.2;
constexpr std::string_view kFirstDropBadge = "text_yq/guochangdh_scbd.astc";
constexpr double kFirstDropScale = 1.15;
constexpr int kCountDecimals = 2;
constexpr int64_t kWeaponModule = 20;
constexpr int64_t kStarlessQualification = 15;
constexpr size_t kMaxGemMarks = 5;

bool frameExists(std::string_view name) {
    return parts::frameLoaded(name);
}
bool fileExists(std::string_view name) {
    return isImageExist(name);
}

// The initialisers follow the field order of ItemArtSet: folder, icon pattern, missing icon,
// lookup. Swapping two of the texts would still compile.
const ItemArtSet kSheetArt{"common_icon/", ui::IMG_PLIST_PATH, ui::UNKNOWN_COMMON_ICON,
                           frameExists};
const ItemArtSet kFileArt{"common_yq/", ui::ITEM_ICON, "3_lingsansucai_yq/weizhi_avatar.astc",
                          fileExists};

// The folder already ends in a slash, so "common_icon/", "skin_frame" and 4 give
// "common_icon/skin_frame_4.astc".
std::string pattern(const ItemArtSet& set, std::string_view stem, const Value& quality) {
    return formatText("%s%s_%s.astc", set.folder, stem, quality);
}

// A quality cell that holds a text counts as no quality, so the callers have a single absent case
// to handle.
std::optional<int64_t> qualityOf(const Value& row) {
    const Value q = row.get("itemQuality");
    return q.isNumber() ? std::optional(q.toInt()) : std::nullopt;
}

}  // namespace

// The two flags are independent: equipment and treasure fragments are fragments without being cut
// out. The case labels must be compile-time constants that differ from one another, so two listed
// types sharing a number would not compile. A type not listed takes the plain equipment art.
ItemArtFamily itemArtFamily(int64_t type) {
    using game::ITEM_TYPE;
    switch (type) {
        case ITEM_TYPE["CardFragments"]:
        case ITEM_TYPE["ShenBingFragments"]:
        case ITEM_TYPE["AlmightyFragments"]:
        case ITEM_TYPE["AdvAlmightyFragments"]:
        case ITEM_TYPE["ItemFragments"]:
            return {"card_suipian_db", "card_suipian", true, true};
        case ITEM_TYPE["EquipmentFragments"]:
            return {"card_suipian_db", "card_suipian", true, false};
        case ITEM_TYPE["SkinFragments"]:
            return {"card_suipian_db", "skin_pieces", true, true};
        case ITEM_TYPE["TreasureFragments"]:
            return {"card_suipian_db", "baowu_suipian", true, false};
        case ITEM_TYPE["Skin"]:
            return {"equip_frame_db", "skin_frame"};
        case ITEM_TYPE["Treasure"]:
            return {"equip_frame_db", "baowu_bk"};
        default:
            return {"equip_frame_db", kDefaultFrameStem};
    }
}

const ItemArtSet& iconSheetArt() {
    return kSheetArt;
}

const ItemArtSet& pictureFileArt() {
    return kFileArt;
}

// Tries the row's own quality first, and quality 2 when the row has none. Card fragments of
// quality 7 in the sheet set try "common_icon/card_suipian_db_7.astc" and, when that is missing,
// get "common_icon/card_suipian_db_3.astc". The fallback name is returned without a lookup, so a
// set needs the quality-3 background of both background stems.
std::string itemBackground(const Value& itemId, const Value& row, const ItemArtSet& set) {
    const ItemArtFamily family = itemArtFamily(row.getInt("itemType"));
    const std::string bg =
        pattern(set, family.background, Value(qualityOf(row).value_or(kNoQualityBackground)));
    if (set.exists(bg)) return bg;
    logError(kTag, formatText(" [item][error]: item itemQuality error, itemId:%s itemQuality:%s",
                              itemId, row.get("itemQuality")));
    return pattern(set, family.background, Value(kArtFallbackQuality));
}

std::string itemFrame(const Value& row, const ItemArtSet& set) {
    if (const std::optional<int64_t> quality = qualityOf(row)) {
        std::string frame =
            pattern(set, itemArtFamily(row.getInt("itemType")).frame, Value(*quality));
        if (set.exists(frame)) return frame;
    }
    // Unlike the background, the fallback drops the type's stem as well: a skin whose
    // "skin_frame_6" is missing gets "equip_frame_3", so one picture per set covers all the
    // families.
    return pattern(set, kDefaultFrameStem, Value(kArtFallbackQuality));
}

std::optional<std::string> itemIconPicture(const Value& itemId, const Value& row,
                                           const ItemArtSet& set) {
    std::string icon = formatText(set.iconPattern, row.getString("itemIcon"));
    if (set.exists(icon)) return icon;
    logError(kTag,
             formatText(" [item][error]: cant find iconRes, itemId:%s iconRes:%s", itemId, icon));
    // The result is empty rather than set.missingIcon, so that the caller can tell a placeholder
    // from real art and treat it differently.
    return std::nullopt;
}

std::optional<double> itemNumberCell(const Value& itemId, const Value& row, std::string_view cell) {
    const Value v = row.get(Value(cell));
    if (v.isNumber()) return v.asNumber();
    // An absent cell is normal and stays silent; only a cell holding something other than a number
    // is worth a warning.
    if (!v.isNil())
        logf(LogLevel::Warn, kTag, "item {}: {} is not a number ({}), read as absent",
             itemId.describe(), std::string(cell), v.describe());
    return std::nullopt;
}

std::optional<ItemCountText> itemCountText(double count, std::optional<double> total, bool cmp) {
    // The test is written as a negation so that a NaN count also shows no label. A count of 1
    // gives nothing alone, but with a total of 5 it still gives a text.
    if (!(count > 1) && !total) return std::nullopt;
    auto shortForm = [](double n) {
        const Value text = easymath::getShortNumberForItem(Value(n), kCountDecimals);
        // The short form may come back as a text or as a number, and both have to end up as a
        // string.
        return text.isString() ? std::string(text.asString()) : numberToText(text);
    };
    const std::string countText = shortForm(count);
    ItemCountText out{total ? formatText("%s/%s", countText, shortForm(*total)) : countText};
    // The amounts are compared unshortened, so two that shorten to the same text still compare
    // correctly. The length is in characters, not bytes, because colourLetters steps through
    // letters: 3 of 10, printed "3/10", gives 1 red letter.
    if (cmp && total && count < *total) out.redLetters = static_cast<int>(utf8Count(countText));
    return out;
}

// Letters the label has no sprite for are skipped and the later ones are still coloured. Only red,
// green and blue are passed on, and a count of 0 changes nothing.
void colourLetters(engine::Label& label, int letters, ui::Color colour) {
    for (int i = 0; i < letters; ++i)
        if (engine::Sprite* letter = label.getLetter(i))
            letter->setColor({colour.r, colour.g, colour.b});
}

// Quality 4 plays "gaojizhuanguang4". An itemLight of 2 plays "eff_ui_glow6b2" for a fragment type
// and "eff_ui_glow2" for the others. Callers must check for null before placing the light.
Ref<engine::SkeletonAnimation> itemLight(ItemLight light, const Value& row) {
    std::string_view name = "item_pinzhi";
    std::string animation;
    if (light == ItemLight::Quality) {
        const std::optional<int64_t> quality = qualityOf(row);
        if (!quality) return nullptr;
        animation = formatText("gaojizhuanguang%s", *quality);
    } else {
        const Value glow = row.get("itemLight");
        if (glow.isNil()) return nullptr;
        name = "item_glow";
        const bool fragment = itemArtFamily(row.getInt("itemType")).fragment;
        animation = formatText("%s%s", fragment ? "eff_ui_glow6b" : "eff_ui_glow", glow);
    }
    SpineParams sp;
    sp.anim = std::move(animation);
    sp.loop = true;
    sp.scale = 1;
    return createCommonSpine(commonSpinePath(name), sp);
}

Ref<engine::Sprite> tickBacking(std::string_view picture, engine::Size size) {
    Ref<engine::Sprite> backing =
        spritetool::scale9Create(formatText(kTickBacking, picture), kNineSliceInsets, size);
    // Only the backing is hidden. The tick is its child, so making the backing visible shows both.
    backing->setVisible(false);
    Ref<engine::ImageView> tick = parts::pictureImage(kTick);
    tick->setName("img_tick");
    nodeex::alignCenter(*tick, *backing);
    backing->addChild(tick);
    return backing;
}

Ref<engine::Sprite> selectionMarker(engine::Size frameSize) {
    Ref<engine::Sprite> marker = spritetool::scale9Create(kMarker, kNineSliceInsets, frameSize);
    // The scale comes on top of the given size: for a frame 100 wide the marker appears 120 wide.
    marker->setScale(kMarkerScale);
    return marker;
}

Ref<engine::ImageView> firstDropBadge(engine::Size iconSize) {
    Ref<engine::ImageView> badge = parts::pictureImage(kFirstDropBadge);
    badge->setScale(kFirstDropScale);
    // The offsets of 6 are fixed while the rest follows the icon: on a 100 by 100 icon the badge
    // sits at (34, 74).
    badge->setPosition(iconSize.width * 0.4 - 6, iconSize.height * 0.8 - 6);
    return badge;
}

// An option wins whenever it is set, even as 0 or false, because value_or tests presence and not
// the value. In the record, field 1 is the level, 3 the wearing hero, 4 the stars and 5 the gem
// list. A record without a level counts as level 1, whereas no record at all gives level 0.
TreasureIconState treasureIconState(const Value& itemId, const std::optional<Value>& record,
                                    const ItemIconParams& p) {
    TreasureIconState s;
    s.star = p.star;
    if (record) {
        if (!s.star) s.star = record->getInt(4);
        s.level = p.level.value_or(record->getInt(1, 1));
        const ::Table* gems = record->get(5).tablePtr();
        s.gemSocketed = p.gemSocketed.value_or(gems && gems->length() > 0);
        s.bind = p.bind.value_or(record->getInt(3));
    } else {
        s.level = p.level.value_or(0);
        s.gemSocketed = p.gemSocketed.value_or(false);
        s.bind = p.bind.value_or(0);
    }
    // This runs after the merge, so it also removes stars the caller asked for: qualification 15
    // loses them, 16 keeps them.
    if (tsv::commonRow("treasure", itemId).getNumber("qualification") <= kStarlessQualification)
        s.star.reset();
    return s;
}

// In the gem's record, field 1 is the level, 6 the list of attribute lines, 7 the holding treasure
// and 8 the lock, where only 1 means locked. The bind is a treasure's instance id here, not a
// hero's card id as it is for treasures.
GemIconState gemIconState(const Value& gemKey, const ItemIconParams& p) {
    GemIconState s;
    if (std::optional<Value> gem = gemGetOneData(gemKey)) {
        s.level = p.level.value_or(gem->getInt(1, 1));
        s.bind = p.bind.value_or(gem->getInt(7));
        const ::Table* lines = gem->get(6).tablePtr();
        s.attrNum = p.attrNum.value_or(lines ? static_cast<int64_t>(lines->length()) : 0);
        s.isLock = p.isLock.value_or(gem->getInt(8) == 1);
    } else {
        s.level = p.level.value_or(0);
        s.bind = p.bind.value_or(0);
        s.attrNum = p.attrNum.value_or(0);
        s.isLock = p.isLock.value_or(false);
    }
    return s;
}

// A closed line keeps its place with a 0 instead of being left out, so the result has one entry
// per line up to the limit. With lines opening at levels 5 and 10, a gem at level 7 shows the
// first line's quality and 0 for the second. A gem whose extra list is empty gives an empty
// vector, which is not the same as nothing.
std::optional<std::vector<int64_t>> gemMarkQualities(const Value& gemKey, const Value& level) {
    if (gemKey.isNil()) return std::nullopt;
    std::optional<GemLines> lines = gemGetAllAttr(gemKey);
    if (!lines) return std::nullopt;
    const Value openLevels = easy::settingInForce("GEM_OTHER_ATTR_OPEN_LEVEL");
    std::vector<int64_t> shown;
    const size_t n = std::min(lines->other.size(), kMaxGemMarks);
    for (size_t i = 1; i <= n; ++i) {
        // The setting is indexed from 1 and the vector from 0, hence the i - 1 below. A line for
        // which the setting has no number stays closed.
        const Value open = openLevels.get(static_cast<int64_t>(i));
        const Value& line = lines->other[i - 1];
        int64_t quality = 0;
        if (open.isNumber() && open.asNumber() <= level.toNumber() && !line.get(5).isNil())
            quality = line.getInt(5);
        shown.push_back(quality);
    }
    return shown;
}

// The plain name is also the result when the weapons record is absent or lacks the key. A weapon
// whose field 1 is 5 gets "+5" after its name.
std::string weaponIconName(const Value& itemId, const Value& weaponKey) {
    std::string text = langtool::getStr(tsv::commonRow("item", itemId).get("itemName"));
    if (weaponKey.isNil()) return text;
    std::optional<Value> weapons = moduleRecord(kWeaponModule);
    const Value weapon = weapons ? weapons->get(weaponKey) : Value();
    if (weapon.isTable()) text = formatText("%s+%d", text, weapon.getInt(1));
    return text;
}

std::optional<std::string> cardNameText(const Value& cardId) {
    const Value name = tsv::commonRow("card", cardId).get("cardName");
    if (name.isNil()) return std::nullopt;
    return langtool::getStr(name);
}

}  // namespace uieasy
