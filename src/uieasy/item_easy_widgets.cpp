/*
 * Builds and decorates small item widgets around the base icon that createItem returns, and offers
 * them as members of the item_easy table. Parts are found by node name, which lets a later call
 * reuse or replace what an earlier one left. The row builders measure the scaled icon and the
 * text, size a holder around both and return it unattached, so the caller has to add it to the
 * screen. The option readers near the end turn record arguments into the option structs for the
 * functions that addItemWidgets registers.
 */
#include "uieasy/item_easy_widgets.h"

#include <algorithm>

#include "base/format.h"
#include "base/number.h"
#include "def/game_def.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "uieasy/gem_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/item_easy_gear.h"
#include "uieasy/member_args.h"
#include "uieasy/widget_parts.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr int kMarkerZ = 10;
constexpr std::string_view kFragmentMask = "res/ui/Resources/baowu_yq/cz_yaan.astc";
constexpr std::string_view kOtherMask = "res/ui/Resources/baowu_yq/cz_yaan_1.astc";
constexpr int kDimOpacity = 120;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr const char* kIconSheets[] = {
    "res/img/common_icon/common_icon",
    "res/img/icon/icon",
    "res/img/equip_icon/equip_icon",
    "res/img/treasure_icon/treasure_icon",
};

// The icon's shown size (its scale applied).
engine::Size shownSize(const engine::Node& node) {
    // The bounding box is measured in the parent's space, so an icon 100 wide at scale 0.5 counts
    // as 50, while its content size would still say 100.
    return node.getBoundingBox().size;
}

}  // namespace

// One marker node travels between the icons: taking it off the old frame is what clears the old
// selection. The caller must therefore keep the returned pointer and pass it in next time; with
// null a second marker is made and the earlier icon stays marked.
engine::Node* changeSelectedOnlyOneItem(engine::Node* icon, engine::Node* marker) {
    if (!icon) return nullptr;
    engine::Node* frame = icon->getChildByName(ui::IconName["ImgFrame"]);
    if (!frame) return nullptr;
    Ref<engine::Node> held(marker);
    // A new marker is sized to this frame. One that is passed in is not resized, so it fits best
    // when the icons of a list share one frame size.
    if (!held) held = selectionMarker(frame->getContentSize());
    // The reference keeps the marker alive between its old parent and the new one.
    held->removeFromParent();
    held->setName("img_selected");
    nodeex::alignCenter(*held, *frame);
    frame->addChild(held, kMarkerZ);
    // From here the frame holds the marker, so the raw pointer stays valid only while the marker
    // sits there or something else keeps a reference.
    return held.get();
}

engine::Node* createItemDarkTickMask(engine::Node* icon, const TickMaskOptions& o) {
    if (!icon) return nullptr;
    // A mask that is already there is returned as it stands: its visibility is kept and the
    // options of this call are not applied.
    if (engine::Node* existing = icon->getChildByName("panel_tick")) return existing;
    // The mask is made 5 units smaller than the icon both ways, so an icon of 100 by 100 gets one
    // of 95 by 95.
    const engine::Size size = icon->getContentSize();
    Ref<engine::Sprite> mask =
        spritetool::scale9Create(isFragmentType(o.itemType) ? kFragmentMask : kOtherMask, {},
                                 {size.width - 5, size.height - 5});
    // Centred on the icon's background, as the background itself is.
    mask->setAnchorPoint({0.5, 0.5});
    // Without a background node the mask simply stays at its initial position.
    if (engine::Node* bg = icon->getChildByName(ui::IconName["ImgBg"]))
        mask->setPosition(bg->getPosition());
    mask->setName("panel_tick");
    // Made hidden; the caller shows or hides the returned mask to tick or clear the icon, and the
    // tick inside follows it.
    mask->setVisible(false);
    mask->setDrawTag(o.renderTag);
    Ref<engine::ImageView> tick = parts::pictureImage(o.tickRes);
    tick->setName("img_tick");
    // The tick takes the tag after the mask's, so a renderTag of 7 uses both 7 and 8.
    tick->setDrawTag(o.renderTag + 1);
    nodeex::alignCenter(*tick, *mask);
    mask->addChild(tick);
    icon->addChild(mask, 1);
    return mask.get();
}

void loadAllIconPlist() {
    auto& frames = engine::SpriteFrameCache::instance();
    // Each base path stands for two files, a .plist and an .astc picture, which must keep the same
    // folder and name to be found.
    for (const char* base : kIconSheets)
        frames.addSpriteFramesWithFile(std::string(base) + ".plist", std::string(base) + ".astc");
}

Ref<engine::Node> createIconWithTotalandCost(const Value& itemId, const Value& held,
                                             const Value& needed, const TotalCostOptions& o) {
    // A nil id returns before the holder is touched, so its old row stays. An icon that cannot be
    // made is noticed only after the old row has gone.
    if (itemId.isNil()) return nullptr;
    if (o.node) o.node->removeChildByName("node_icon_with_total_and_cost");
    Ref<engine::Layout> layout = engine::Layout::create();
    layout->setAnchorPoint(o.anchor);
    Ref<engine::Node> icon = createItem(itemId, Value(0), Value(o.iconType));
    if (!icon) return nullptr;
    // The scale must be set before the icon is measured below, because the row's width is worked
    // out from the shown size.
    icon->setScale(o.scale);
    Ref<engine::Text> text =
        labeltool::newText(numberToText(held) + "/" + numberToText(needed), o.fontSize);
    text->setTextColor(o.color);
    if (o.outline) labelEffect::outline(*text, o.outlineColor, *o.outline);
    const engine::Size is = shownSize(*icon);
    const engine::Size ts = text->getContentSize();
    // The 5 is the gap between the parts: an icon shown 60 wide and a text 40 wide give 105, and
    // the taller of the two sets the height.
    const engine::Size size{is.width + ts.width + 5, std::max(is.height, ts.height)};
    layout->setContentSize(size);
    const double h = size.height / 2;
    // At anchor 0 the parts run from the left edge: with the widths above, the icon starts at 0
    // and the text at 65.
    if (o.anchor.x == 0) {
        icon->setAnchorPoint(o.anchor);
        text->setAnchorPoint(o.anchor);
        icon->setPosition(0, h);
        text->setPosition(is.width + 5, h);
    } else if (o.anchor.x == 1) {
        // At anchor 1 the positions are right ends: the text ends at 105 and the icon at 105 - 40
        // - 5 = 60.
        icon->setAnchorPoint(o.anchor);
        text->setAnchorPoint(o.anchor);
        text->setPosition(size.width, h);
        icon->setPosition(size.width - ts.width - 5, h);
    } else {
        icon->setAnchorPoint({0, 0.5});
        text->setAnchorPoint({0, 0.5});
        const double x0 = -size.width * o.anchor.x;
        icon->setPosition(x0, h);
        text->setPosition(x0 + is.width, h);
    }
    layout->addChild(icon);
    layout->addChild(text);
    layout->setName("node_icon_with_total_and_cost");
    return layout;
}

Ref<engine::Node> createIconWithNumberInTask(const Value& itemId, const Value& count,
                                             IconNumberOptions o) {
    // The number check comes first, so toInt is reached only for a numeric id; any other id takes
    // the common style.
    const bool currency =
        itemId.isNumber() && game::GENERIC_CURRENCY_TYPES.contains(itemId.toInt());
    // The caller's icon style is overwritten in both cases, while a scale the caller gave is kept.
    o.iconStyle = currency ? ui::ITEM_SHOW_TYPE["small"] : ui::ITEM_SHOW_TYPE["common"];
    if (!o.scale) o.scale = currency ? 0.55 : 0.5;
    std::string text = "x" + numberToText(count);
    // A count of 3 reads "x3", and with a total of 10 it reads "x3/10".
    if (!o.total.isNil()) text += "/" + numberToText(o.total);
    return createIconWithNumber(itemId, text, o);
}

Ref<engine::Node> createIconWithNumber(const Value& itemId, std::string_view text,
                                       const IconNumberOptions& o) {
    // The old row is removed before the id is checked, so a call with a nil id clears the holder
    // and returns null.
    if (o.node) o.node->removeChildByName("node_icon_with_content");
    if (itemId.isNil()) return nullptr;
    Ref<engine::Widget> widget = engine::Widget::create();
    widget->setAnchorPoint({0, 0.5});
    Ref<engine::Node> icon =
        createItem(itemId, Value(0), Value(o.iconStyle.value_or(ui::ITEM_SHOW_TYPE["common"])));
    if (!icon) return nullptr;
    icon->setScale(o.scale.value_or(1));
    icon->setAnchorPoint({0, 0.5});
    Ref<engine::Text> label = labeltool::newText(text, o.fontSize);
    label->setTextColor(o.color);
    label->setAnchorPoint({0, 0.5});
    const engine::Size is = shownSize(*icon);
    const engine::Size ts = label->getContentSize();
    // offset.x is the gap: an icon shown 50 wide, a gap of 6 and a text 40 wide make 96, with the
    // label starting at 56.
    const engine::Size size{is.width + o.offset.x + ts.width, std::max(is.height, ts.height)};
    widget->setContentSize(size);
    icon->setPosition(0, size.height / 2);
    label->setPosition(is.width + o.offset.x, size.height / 2);
    widget->addChild(icon);
    widget->addChild(label);
    if (o.test) parts::addTestBackdrop(*widget, size);
    widget->setName("node_icon_with_content");
    return widget;
}

Ref<engine::Node> createItemWithFirstDrop(const Value& itemId, const Value& count,
                                          ItemIconParams params) {
    // This changes the function's own copy, so the caller's params stay as they were.
    params.light1 = true;
    Ref<engine::Node> icon = itemId.isNil() ? nullptr : createItem(itemId, count, Value(0), params);
    // A nil id or an icon that cannot be made gives the plain unknown picture, without light or
    // badge.
    if (!icon) return parts::frameImage(ui::UNKNOWN_COMMON_ICON);
    // The badge becomes a child of the icon, so it is sized by the unscaled content size and
    // scales along with the icon.
    icon->addChild(firstDropBadge(icon->getContentSize()));
    return icon;
}

// The node's own colour is not touched, and nothing below the grandchildren is set here. Turning
// dark off paints white whatever colour is given, so a child with a tint of its own loses it.
void itemYaAnEnabled(engine::Node* node, Dark dark, std::optional<engine::Color3B> color) {
    if (!node) return;
    const engine::Color3B tint = dark == Dark::Yes ? color.value_or(kDimColor) : kWhite;
    for (const Ref<engine::Node>& child : node->getChildren()) {
        child->setColor(tint);
        for (const Ref<engine::Node>& grandchild : child->getChildren())
            grandchild->setColor(tint);
    }
}

// Kept layers are skipped in both directions. Pass the same names when undoing the dim look, or a
// layer that was left alone is reset to white.
void itemDarkCommon(engine::Node* icon, Dark dark, const std::vector<std::string>& keep) {
    if (!icon) return;
    const bool dim = dark == Dark::Yes;
    for (const Ref<engine::Node>& child : icon->getChildren()) {
        if (std::find(keep.begin(), keep.end(), child->getName()) != keep.end()) continue;
        // Cascading carries the layer's colour down to its own children, so one setColor per layer
        // is enough. It stays on after the dimming is undone.
        child->setCascadeColor(engine::Cascade::On);
        child->setColor(dim ? kDimColor : kWhite);
        // Only the item picture fades, to 120 of 255, and undoing the dim look makes it fully
        // opaque again, whatever its opacity was before.
        if (child->getName() == ui::IconName["ImgIcon"]) child->setOpacity(dim ? kDimOpacity : 255);
    }
}

namespace {

// {name, color {r, g, b}, icon, gemQuality, attrType}
Value gemUIResRecord(const GemUIRes& res) {
    return makeMap({{"name", Value(res.name)},
                    {"color", makeList({res.color.r, res.color.g, res.color.b})},
                    {"icon", Value(res.icon)},
                    {"gemQuality", res.gemQuality},
                    {"attrType", res.attrType}});
}

// An absent count or amount is 0.
Value countOr0(const Value& v) {
    return v.isNil() ? Value(0) : v;
}

// {itemType, renderTag, tickRes}
TickMaskOptions tickMaskOptions(const Value& v) {
    TickMaskOptions o;
    o.itemType = v.getInt("itemType", o.itemType);
    o.renderTag = static_cast<int>(v.getInt("renderTag", o.renderTag));
    if (v.get("tickRes").isString()) o.tickRes = v.getString("tickRes");
    return o;
}

// {anchor, fontSize, color, outline, outlineColor, scale, iconType, node}
TotalCostOptions totalCostOptions(const Value& v) {
    TotalCostOptions o;
    o.anchor = margs::point(v.get("anchor")).value_or(o.anchor);
    o.fontSize = v.getNumber("fontSize", o.fontSize);
    o.color = labeltool::colorOf(v.get("color")).value_or(o.color);
    // Without a number the outline stays empty and the row's text gets none.
    o.outline = numberOf(v.get("outline"));
    o.outlineColor = labeltool::colorOf(v.get("outlineColor")).value_or(o.outlineColor);
    o.scale = v.getNumber("scale", o.scale);
    o.iconType = v.getInt("iconType", o.iconType);
    o.node = margs::node(v.get("node"));
    return o;
}

// {scale, iconStyle, fontSize, color, offset, total, node, test}
IconNumberOptions iconNumberOptions(const Value& v) {
    IconNumberOptions o;
    o.scale = numberOf(v.get("scale"));
    // Left empty when it is no number, which makes createIconWithNumber fall back to the common
    // style.
    if (v.get("iconStyle").isNumber()) o.iconStyle = v.getInt("iconStyle");
    o.fontSize = v.getNumber("fontSize", o.fontSize);
    o.color = labeltool::colorOf(v.get("color")).value_or(o.color);
    o.offset = margs::point(v.get("offset")).value_or(o.offset);
    // Kept as a raw value, because nil is what tells the task row to leave out the total.
    o.total = v.get("total");
    o.node = margs::node(v.get("node"));
    o.test = v.get("test").truthy();
    return o;
}

}  // namespace

// Arguments left off the end of a call arrive as nil through margs::at, and a null node goes back
// as nil through margs::handle.
void addItemWidgets(Table& table) {
    constexpr std::string_view kItem = "item_easy";
    table.setFunction(kItem, "loadAllIconPlist", [](Args) { loadAllIconPlist(); });
    // (icon, {itemType, renderTag, tickRes})
    table.setFunction(kItem, "createItemDarkTickMask", [](Args args) {
        return margs::handle(Ref<engine::Node>(createItemDarkTickMask(
            margs::node(margs::at(args, 0)), tickMaskOptions(margs::at(args, 1)))));
    });
    // (itemId, held, needed, options)
    table.setFunction(kItem, "createIconWithTotalandCost", [](Args args) {
        return margs::handle(createIconWithTotalandCost(
            margs::at(args, 0), countOr0(margs::at(args, 1)), countOr0(margs::at(args, 2)),
            totalCostOptions(margs::at(args, 3))));
    });
    // (itemId, count, options)
    table.setFunction(kItem, "createIconWithNumberInTask", [](Args args) {
        return margs::handle(createIconWithNumberInTask(margs::at(args, 0),
                                                        countOr0(margs::at(args, 1)),
                                                        iconNumberOptions(margs::at(args, 2))));
    });
    // (itemId, text, options)
    table.setFunction(kItem, "createIconWithNumber", [](Args args) {
        const Value text = margs::at(args, 1);
        // A number is formatted by numberToText, as the counts of the other rows are; any other
        // value uses its own text form.
        return margs::handle(createIconWithNumber(
            margs::at(args, 0), text.isNumber() ? numberToText(text) : text.toString(),
            iconNumberOptions(margs::at(args, 2))));
    });
    // (gemId, "ITEM_QUALITY_COLOR_DARK" or the bright table)
    table.setFunction(kItem, "getGemUIRes", [](Args args) -> Value {
        // Only this exact name picks the dark colours; any other text gets the bright ones.
        const NameColors colors = margs::at(args, 1).toString() == "ITEM_QUALITY_COLOR_DARK"
                                      ? NameColors::Dark
                                      : NameColors::Bright;
        std::optional<GemUIRes> res = getGemUIRes(margs::at(args, 0), colors);
        return res ? gemUIResRecord(*res) : Value();
    });
    // (itemId, count, itemIconParams)
    table.setFunction(kItem, "createItemWithFirstDrop", [](Args args) {
        return margs::handle(createItemWithFirstDrop(
            margs::at(args, 0), countOr0(margs::at(args, 1)), itemIconParams(margs::at(args, 2))));
    });
    // (node, dark)
    table.setFunction(kItem, "itemYaAnEnabled", [](Args args) {
        itemYaAnEnabled(margs::node(margs::at(args, 0)),
                        margs::at(args, 1).truthy() ? Dark::Yes : Dark::No);
    });
    table.setFunction(kItem, "changeSelectedOnlyOneItem", [](Args args) -> Value {
        engine::Node* marker = changeSelectedOnlyOneItem(margs::node(margs::at(args, 0)),
                                                         margs::node(margs::at(args, 1)));
        return margs::handle(Ref<engine::Node>(marker));
    });
    table.setFunction(kItem, "itemDarkCommon", [](Args args) {
        std::vector<std::string> keep;
        // ::Table is the list type held by a Value, while plain Table in this namespace is the
        // member table. Without a list no layer is kept and every child is dimmed.
        if (const ::Table* names = margs::at(args, 2).tablePtr())
            names->forEachIndex([&](int64_t, const Value& n) { keep.push_back(n.toString()); });
        itemDarkCommon(margs::node(margs::at(args, 0)),
                       margs::at(args, 1).truthy() ? Dark::Yes : Dark::No, keep);
    });
}

}  // namespace uieasy
