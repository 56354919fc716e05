/*
 * Builds the node that shows an item: createItem looks up the item's row, then either returns a
 * plain coin picture or assembles a layered icon. For the layered icon, baseIcon stacks
 * background, picture and frame and fixes the size, the variant for the item type adds its marks
 * and labels, and decorate adds the optional lights, selection, name and test backdrop. The order
 * matters, because later steps read the size that baseIcon set and find the frame by its name.
 * ItemIconParams carries the caller's options through all steps, and itemIconParams reads them
 * from a script-style Value.
 */
#include "uieasy/item_easy.h"

#include <string_view>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/utf8.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/item_easy_gear.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/member_args.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "item_easy";

// The background light gets a negative z and the running light a high one, so the two lie on
// opposite sides of the layers that are added without a z.
constexpr int kZBgLight = -2;
constexpr int kZRunLight = 10;
constexpr int kZTickBg = 1;

constexpr std::string_view kFragmentMask =
    "res/ui/Resources/3_lingsansucai_yq/card_suipian_ditu.astc";
constexpr std::string_view kTimesBadge = "res/img/common/treasure_box_times_bg.astc";
constexpr std::string_view kTitleBadge = "common_icon/chenghao_jb.astc";
constexpr double kLabelFont = 30;
constexpr double kTimesFont = 26;
// A key into ui::TEXT_COLOR, not a size; it has nothing to do with kTimesFont, which happens to
// hold the same number.
constexpr int kTimesColor = 26;
constexpr double kCoinErrorFont = 35;
constexpr double kNameFont = 27;
constexpr double kNameGap = 7;
// Added to the icon's width as the name's line limit. The name is centred, so it may reach 13
// beyond the icon on each side before it wraps.
constexpr double kNameOverhang = 26;
constexpr int kTimedChestOpened = 4;
constexpr int64_t kLightlessQuality = 2;

// An item row with what the icon reads of it.
struct Item {
    Value id;
    Value row;
    int64_t type = 0;
    // The row's `itemQuality` when it is a number; an empty cell counts as absent.
    std::optional<int64_t> quality;
};

Item itemOf(const Value& id, const Value& row) {
    Item item{id, row, row.getInt("itemType"), std::nullopt};
    // Quality stays empty unless the cell is a number, so later steps can tell a missing quality
    // from a low one.
    if (const Value q = row.get("itemQuality"); q.isNumber()) item.quality = q.toInt();
    return item;
}

Ref<engine::Label> errorLabel(const Value& id, std::optional<int> renderTag) {
    Ref<engine::Label> label = parts::numberLabel(numberToText(id), kLabelFont);
    label->setName(std::string(ui::IconName["LabError"]));
    parts::setRenderTag(*label, renderTag, kTagLabels);
    return label;
}

// An id without a row, or a variant that gave nothing: the placeholder with the id on it.
Ref<engine::Node> placeholderIcon(const Value& id, const ItemIconParams& p) {
    Ref<engine::ImageView> icon = parts::frameImage(ui::UNKNOWN_COMMON_ICON);
    icon->setName(std::string(ui::IconName["ImgBg"]));
    parts::setRenderTag(*icon, p.renderTag, kTagBg);
    Ref<engine::Label> label = errorLabel(id, p.renderTag);
    nodeex::alignCenter(*label, *icon);
    icon->addChild(label);
    return icon;
}

// The plain coin-style picture of the `small` and `icon` show types.
Ref<engine::Node> coinIcon(const Item& item) {
    const std::string name = formatText(ui::IMG_PLIST_PATH, item.row.getString("itemIconCoin"));
    if (isImageExist(name)) return parts::pictureImage(name);
    Ref<engine::ImageView> icon = parts::frameImage(ui::UNKNOWN_COMMON_ICON);
    Ref<engine::Text> text = labeltool::newText(numberToText(item.id), kCoinErrorFont);
    nodeex::alignCenter(*text, *icon);
    icon->addChild(text);
    return icon;
}

// The scale is set here, before baseIcon measures the background; the measured size depends on it.
void addLayer(engine::Widget& icon, const Ref<engine::Node>& layer, std::string_view name,
              std::optional<int> renderTag, int tagOffset, double scale) {
    layer->setName(std::string(name));
    layer->setScale(scale);
    parts::setRenderTag(*layer, renderTag, tagOffset);
    icon.addChild(layer);
}

// The icon image, or its animation when the row names one; null when no animation can be made.
Ref<engine::Node> iconLayer(const Item& item, const ItemIconParams& p) {
    if (const std::string ani = item.row.getString("itemAni"); !ani.empty()) {
        SpineParams sp;
        sp.loop = true;
        Ref<engine::SkeletonAnimation> spine =
            createCommonSpine(formatText(ui::SPINE_PATH1, ani), sp);
        // A row that names an animation does not fall back to its picture: on null, baseIcon
        // leaves this layer out and shows background and frame only.
        if (!spine) return nullptr;
        spine->setName(std::string(ui::IconName["SpineIcon"]));
        spine->setCascadeOpacity(engine::Cascade::On);
        spine->setScale(p.iconScale);
        parts::setRenderTag(*spine, p.renderTag, kTagSpineIcon);
        return spine;
    }
    const std::optional<std::string> picture = itemIconPicture(item.id, item.row, iconSheetArt());
    Ref<engine::ImageView> image =
        parts::frameImage(picture ? *picture : std::string(ui::UNKNOWN_COMMON_ICON));
    // Without a picture the image is the unknown-item one, and the id is written on it so the row
    // can be traced. A gem gets the same image without the id.
    if (!picture && item.type != game::ITEM_TYPE["Gem"]) {
        Ref<engine::Label> label = errorLabel(item.id, p.renderTag);
        nodeex::alignCenter(*label, *image);
        image->addChild(label);
    }
    image->setName(std::string(ui::IconName["ImgIcon"]));
    image->setCascadeOpacity(engine::Cascade::On);
    image->setScale(p.iconScale);
    // The icon's tag also depends on the item type: the `render` number of the type's row in
    // item_atlas_render is added to the base tag. With renderTag 100 and render 3 the tag is 100 +
    // kTagIcon + 3; without a render number nothing is added.
    if (p.renderTag) {
        const int64_t atlas =
            tsv::dataRow("item_atlas_render", Value(item.type)).getInt("render", 0);
        image->setDrawTag(*p.renderTag + kTagIcon + static_cast<int>(atlas));
    }
    if (itemArtFamily(item.type).cutOut) gCache.setShaderCutOut(*image, kFragmentMask);
    return image;
}

// Step one of every variant: background, icon and frame, centred in the icon, which takes the
// background's displayed size.
Ref<engine::Widget> baseIcon(const Item& item, const ItemIconParams& p) {
    Ref<engine::Widget> icon = engine::Widget::create();
    Ref<engine::ImageView> background =
        parts::frameImage(itemBackground(item.id, item.row, iconSheetArt()));
    addLayer(*icon, background, ui::IconName["ImgBg"], p.renderTag, kTagBg, p.iconScale);
    if (Ref<engine::Node> image = iconLayer(item, p)) icon->addChild(image);
    addLayer(*icon, parts::frameImage(itemFrame(item.row, iconSheetArt())),
             ui::IconName["ImgFrame"], p.renderTag, kTagMarks, p.iconScale);

    // The bounding box includes the scale, unlike the content size: a 100 by 100 background at
    // iconScale 0.8 makes an 80 by 80 icon. The variants place their marks by this size, so it
    // must be set before they run.
    const engine::Size size = background->getBoundingBox().size;
    icon->setContentSize(size);
    // Centring waits until all layers are in, because the size they are centred in comes from one
    // of them.
    for (const Ref<engine::Node>& layer : icon->getChildren()) {
        // A skeleton's origin is its figure's foot, not a corner: it is only placed.
        if (dynamic_cast<engine::SkeletonAnimation*>(layer.get()))
            layer->setPosition(size.width / 2, size.height / 2);
        else
            nodeex::alignCenter(*layer, size);
    }
    return icon;
}

void addCountLabel(engine::Widget& icon, double count, const ItemIconParams& p) {
    const std::optional<ItemCountText> text = itemCountText(count, p.total, p.cmp);
    if (!text) return;
    const engine::Size size = icon.getContentSize();
    Ref<engine::Label> label = parts::numberLabel(text->text, kLabelFont);
    label->setName(std::string(ui::IconName["LabCount"]));
    // Anchored at its lower right corner, 10 in from the right edge and 5 up, so a longer number
    // grows to the left and stays inside the icon's right edge.
    label->setAnchorPoint({1, 0});
    label->setPosition(size.width - 10, 5);
    parts::setRenderTag(*label, p.renderTag, kTagLabels);
    colourLetters(*label, text->redLetters, ui::TEXT_COLOR["RED"]);
    icon.addChild(label);
}

// The opening-times badge of a timed chest whose record counts its openings.
void addTimesBadge(engine::Widget& icon, const Item& item, const Value& instanceId,
                   const ItemIconParams& p) {
    // The host may have no timedItem function, and calling an empty std::function throws, so this
    // test has to come first. Without a record, or without a number of openings in it, the chest
    // simply gets no badge.
    if (!host().timedItem) return;
    const std::optional<Value> record = host().timedItem(instanceId);
    if (!record) return;
    const Value opened = record->get(kTimedChestOpened);
    if (!opened.isNumber()) return;
    Ref<engine::ImageView> badge = parts::pictureImage(kTimesBadge);
    badge->setAnchorPoint({0, 1});
    badge->setPosition(5, icon.getContentSize().height - 5);
    parts::setRenderTag(*badge, p.renderTag, kTagMarks);
    // `attribute6` is the number of openings the chest allows: with 5 allowed and 2 used, the
    // badge shows 3 followed by the unit text.
    const double left = item.row.getNumber("attribute6") - opened.asNumber();
    Ref<engine::Label> label =
        parts::numberLabel(numberToText(left) + langtool::getStr("unit_count"), kTimesFont);
    label->setTextColor(parts::color4(ui::TEXT_COLOR[kTimesColor]));
    label->setName(std::string(ui::IconName["LabLevel"]));
    nodeex::alignCenter(*label, *badge);
    parts::setRenderTag(*label, p.renderTag, kTagLabels);
    badge->addChild(label);
    icon.addChild(badge);
}

// Every type but the three drawn from their instances.
Ref<engine::Widget> genericVariant(const Item& item, const Value& count, const ItemIconParams& p) {
    Ref<engine::Widget> icon = baseIcon(item, p);
    const engine::Size size = icon->getContentSize();
    if (item.row.getInt("attribute5") == 1 && !p.hideQualitySign) {
        if (Ref<engine::ImageView> mark = loadItemQualityImage(item.row.get("itemQuality"))) {
            mark->setName(std::string(ui::IconName["ImgQuality"]));
            mark->setPosition(size.width - 30, size.height - 30);
            parts::setRenderTag(*mark, p.renderTag, kTagMarks);
            icon->addChild(mark);
        }
    }
    // A count that gives no number is treated as 0; itemCountText then decides whether a label
    // appears at all.
    double n = margs::dataNumber(count).value_or(0);
    // For a chest with limited openings the caller passes the instance id as `count`. It serves to
    // look up the record, and n is then set to 1 so that the id is not printed as an amount. This
    // holds even when no badge could be made.
    if (item.type == game::ITEM_TYPE["TreasureChest"] && item.row.getNumber("attribute6") > 0) {
        addTimesBadge(*icon, item, count, p);
        n = 1;
    }
    if (item.type == game::ITEM_TYPE["Title"]) {
        Ref<engine::ImageView> badge = parts::pictureImage(kTitleBadge);
        nodeex::alignCenter(*badge, size);
        parts::setRenderTag(*badge, p.renderTag, kTagMarks);
        icon->addChild(badge);
    }
    addCountLabel(*icon, n, p);
    return icon;
}

// Treasures, gems and weapons: the base icon with the layers drawn from their instances.
Ref<engine::Widget> instanceVariant(const Item& item, const Value& count, const ItemIconParams& p) {
    // For treasures and gems `count` goes on to the layer functions, which draw from the instance;
    // weapon layers are chosen by the item id alone. The generic count label is not added on this
    // path.
    Ref<engine::Widget> icon = baseIcon(item, p);
    if (item.type == game::ITEM_TYPE["Treasure"])
        addTreasureLayers(*icon, item.id, count, p);
    else if (item.type == game::ITEM_TYPE["Gem"])
        addGemLayers(*icon, item.id, count, p);
    else
        addWeaponLayers(*icon, item.id, p);
    return icon;
}

using Variant = Ref<engine::Widget> (*)(const Item&, const Value& count, const ItemIconParams&);

// The variant of `common` icons by item type.
Variant variantOf(int64_t type) {
    if (type == game::ITEM_TYPE["Treasure"] || type == game::ITEM_TYPE["Gem"] ||
        type == game::ITEM_TYPE["ShenBing"])
        return instanceVariant;
    return genericVariant;
}

// Finds the frame by the name baseIcon gave it, so renaming that layer would cost the lights their
// position and the selection its backing.
engine::Node* frameOf(engine::Widget& icon) {
    return icon.getChildByName(ui::IconName["ImgFrame"]);
}

void addLight(engine::Widget& icon, Ref<engine::SkeletonAnimation> light, std::string_view name,
              int z, std::optional<int> renderTag, int tagOffset) {
    if (!light) return;
    light->setName(std::string(name));
    // The light takes the frame's position, which is right only after baseIcon has centred the
    // layers.
    if (engine::Node* frame = frameOf(icon)) light->setPosition(frame->getPosition());
    parts::setRenderTag(*light, renderTag, tagOffset);
    icon.addChild(light, z);
}

void addTickBacking(engine::Widget& icon, const ItemIconParams& p) {
    engine::Node* frame = frameOf(icon);
    if (!frame) return;
    // The backing becomes a child of the frame and so follows its scale and moves. That is why it
    // is sized by the frame's unscaled content size and not by its bounding box.
    Ref<engine::Sprite> backing = tickBacking(p.selectedRes, frame->getContentSize());
    backing->setName("img_tick_bg");
    nodeex::alignCenter(*backing, *frame);
    frame->addChild(backing, kZTickBg);
}

// The name under the icon; the icon grows downwards to hold it.
void addBottomName(engine::Widget& icon, const Item& item, const ItemIconParams& p) {
    const engine::Size size = icon.getContentSize();
    Ref<engine::Label> name =
        labeltool::newLabel(langtool::getStr(item.row.get("itemName")), kNameFont);
    name->setName(std::string(ui::IconName["LabNameBottom"]));
    name->setAnchorPoint({0.5, 1});
    name->setMaxLineWidth(size.width + kNameOverhang);
    name->setHorizontalAlignment(engine::TextHAlignment::Center);
    // The name hangs below the frame's displayed lower edge, or below the icon's own edge when
    // there is no frame.
    double frameBottom = 0;
    if (engine::Node* frame = frameOf(icon)) frameBottom = frame->getBoundingBox().getMinY();
    name->setPosition(size.width / 2, frameBottom - kNameGap);
    parts::setRenderTag(*name, p.renderTag, kTagBottomName);
    // An item without a quality is coloured as quality 1; a quality that the colour table lacks
    // leaves the label's own colour.
    if (p.nameColor) {
        if (std::optional<ui::Color> c = qualityColor(p.colorStyle, item.quality.value_or(1)))
            name->setTextColor(parts::color4(*c));
    }
    icon.addChild(name);
    const double grow = kNameGap + name->getContentSize().height;
    icon.setContentSize({size.width, size.height + grow});
    // Raises every layer by the added height, including the name, which was added just before.
    // With the frame's edge at 0 and a name 30 high, the icon grows by 37, and the name moves from
    // between -37 and -7 to between 0 and 30, inside the enlarged icon.
    for (const Ref<engine::Node>& layer : icon.getChildren())
        layer->setPositionY(layer->getPositionY() + grow);
}

// The order of the steps counts. The lights are added before the name so that they move up with
// the other layers, and the test backdrop comes last so that it gets the final size, name
// included.
void decorate(engine::Widget& icon, const Item& item, const ItemIconParams& p) {
    if (p.light && item.quality && *item.quality >= kLightlessQuality)
        addLight(icon, itemLight(ItemLight::Quality, item.row), ui::IconName["SpineBgLight"],
                 kZBgLight, p.renderTag, kTagBgLight);
    if (p.light1)
        addLight(icon, itemLight(ItemLight::Running, item.row), ui::IconName["SpineRunLight"],
                 kZRunLight, p.renderTag, kTagRunLight);
    if (p.selected) addTickBacking(icon, p);
    if (p.bottomName) addBottomName(icon, item, p);
    if (p.test) parts::addTestBackdrop(icon, icon.getContentSize());
}

}  // namespace

Ref<engine::Node> createItem(const Value& itemId, const Value& count, const Value& showType,
                             const ItemIconParams& p) {
    if (itemId.isNil()) return nullptr;
    const Value row = tsv::commonRow("item", itemId);
    // This test comes before the show type is looked at, so an id without a row gives the
    // placeholder for any show type. The tip is shown only while the editor is enabled.
    if (!row.isTable()) {
        if (editorEnabled()) showTip("item表都没配置？？？ itemId= " + numberToText(itemId));
        return placeholderIcon(itemId, p);
    }
    const Item item = itemOf(itemId, row);
    // A nil show type means `common`, whereas one that is neither nil nor a number, or a number
    // that is none of the known types, gives no node.
    if (!showType.isNil() && !showType.isNumber()) return nullptr;
    const int64_t show = showType.isNil() ? ui::ITEM_SHOW_TYPE["common"] : showType.toInt();
    // Both plain show types leave here, so the count and the icon parameters have no effect on
    // them.
    if (show == ui::ITEM_SHOW_TYPE["small"] || show == ui::ITEM_SHOW_TYPE["icon"])
        return coinIcon(item);
    if (show != ui::ITEM_SHOW_TYPE["common"]) return nullptr;
    Ref<engine::Widget> icon = variantOf(item.type)(item, count, p);
    if (!icon) return placeholderIcon(itemId, p);
    decorate(*icon, item, p);
    return icon;
}

std::optional<ui::Color> qualityColor(NameColors colors, int64_t quality) {
    const auto& table =
        colors == NameColors::Dark ? ui::ITEM_QUALITY_COLOR_DARK : ui::ITEM_QUALITY_COLOR_BRIGHT;
    return table.find(quality);
}

// Always gives a colour: a quality the table lacks takes the colour of quality 2 from the same
// table, and if that is absent too, a default Color. Callers that must notice an unknown quality
// use qualityColor instead.
ui::Color itemQualityColor(NameColors colors, int64_t quality) {
    return qualityColor(colors, quality).value_or(qualityColor(colors, 2).value_or(ui::Color{}));
}

bool isFragmentType(int64_t itemType) {
    return itemArtFamily(itemType).fragment;
}

// Fields that are absent or of the wrong type leave the defaults of ItemIconParams in force, apart
// from iconScale, whose default of 1 is given here.
ItemIconParams itemIconParams(const Value& v) {
    ItemIconParams p;
    if (v.get("renderTag").isNumber()) p.renderTag = static_cast<int>(v.get("renderTag").toInt());
    p.iconScale = v.getNumber("iconScale", 1);
    p.light = v.get("light").truthy() || v.get("lightAdv").truthy();
    p.light1 = v.get("light1").truthy();
    p.selected = v.get("selected").truthy();
    if (v.get("selectedRes").isString()) p.selectedRes = v.getString("selectedRes");
    // Either key turns on the same name label; no count is written into it.
    p.bottomName = v.get("nameAndCount").truthy() || v.get("nameNoCount").truthy();
    p.nameColor = v.get("nameColor").truthy();
    if (v.get("colorStyle").toString() == "ITEM_QUALITY_COLOR_DARK")
        p.colorStyle = NameColors::Dark;
    // Kept optional, so a missing total stays distinct from a total of 0 when the count text is
    // made.
    p.total = margs::dataNumber(v.get("total"));
    p.cmp = v.get("cmp").truthy();
    p.hideQualitySign = v.get("hideQualitySign").truthy();
    p.test = v.get("test").truthy();
    readGearIconParams(v, p);
    return p;
}

void addItemEasy(Table& table) {
    addItemWidgets(table);
    // (icon, gemId, level)
    table.setFunction(kModule, "createEveryGemAttr", [](Args args) {
        createEveryGemAttr(margs::node(margs::at(args, 0)), margs::at(args, 1), margs::at(args, 2));
    });
    // (itemId, count, showType, itemIconParams)
    table.setFunction(kModule, "createItem", [](Args args) {
        // A nil count is turned into the number 0 here, so createItem's variants receive a value
        // and not nil when the caller leaves the count out.
        const Value count = margs::at(args, 1);
        return margs::handle(createItem(margs::at(args, 0), count.isNil() ? Value(0) : count,
                                        margs::at(args, 2), itemIconParams(margs::at(args, 3))));
    });
}

}  // namespace uieasy
