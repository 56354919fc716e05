/*
 * Adds the treasure, gem and weapon layers on top of an icon whose base layers are already built.
 * Each function reads the icon's content size for its positions and finds base layers by their
 * ui::IconName, so the size and names must be final before the call. What to show is mostly
 * settled in item_easy_art.h, and the code here creates, places and tags the nodes. Most layers
 * are added without removing earlier ones, so each function expects a freshly built icon; only the
 * gem's row of marks can be rebuilt in place.
 */
#include "uieasy/item_easy_gear.h"

#include <algorithm>
#include <string>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/star_easy.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr int64_t kMaxStars = 5;
constexpr std::string_view kBand = "common_icon/equip_stencil.astc";
constexpr engine::Rect kBandInsets{1, 1, 2, 2};
constexpr int kBandNameColor = 14;

// The anchor is the middle of the right edge, so a longer level text grows to the left and stays
// inside the icon's right border.
Ref<engine::Label> levelLabel(int64_t level, double size) {
    Ref<engine::Label> label =
        parts::numberLabel(langtool::formatStr(Value("level_str"), level), size);
    label->setName(std::string(ui::IconName["LabLevel"]));
    label->setAnchorPoint({1, 0.5});
    return label;
}

// The height is fixed at 25 and only the width follows the icon. Opacity runs from 0 to 255, so
// 155 is about 61 percent and 200 about 78 percent.
Ref<engine::Sprite> band(double width, int opacity) {
    Ref<engine::Sprite> b = spritetool::scale9Create(kBand, kBandInsets, {width, 25});
    b->setName(std::string(ui::IconName["ImgBindBg"]));
    b->setOpacity(opacity);
    return b;
}

// The colour is one fixed entry of the text palette, independent of any item's quality, so the
// text reads the same on each band.
Ref<engine::Label> bandLabel(std::string_view text, double size) {
    Ref<engine::Label> label = parts::numberLabel(text, size);
    const ui::Color c = ui::TEXT_COLOR[kBandNameColor];
    label->setTextColor(parts::color4(c));
    return label;
}

// The band with the hero's name across the icon's middle.
void addHeroBand(engine::Widget& icon, const Value& cardId) {
    const engine::Size size = icon.getContentSize();
    Ref<engine::Sprite> b = band(size.width - 15, 200);
    b->setPosition(size.width / 2, size.height / 2);
    // A hero without a card name still gets the band, only without a label. The label is a child
    // of the band and so moves with it.
    if (const std::optional<std::string> name = cardNameText(cardId)) {
        Ref<engine::Label> label = bandLabel(*name, 22);
        label->setName(std::string(ui::IconName["LabBindName"]));
        nodeex::alignCenter(*label, *b);
        b->addChild(label);
    }
    icon.addChild(b);
}

// With a base of 100, a label layer gets 127 and a mark 125, which keeps the same layer of
// different icons in one group.
void tag(engine::Node& node, const ItemIconParams& p, int offset) {
    parts::setRenderTag(node, p.renderTag, offset);
}

}  // namespace

// The instance id leads to the player's record; when there is none, the state falls back to the
// options and defaults, so a treasure the player does not own can be drawn too. The item id alone
// chooses the picture and the name.
void addTreasureLayers(engine::Widget& icon, const Value& itemId, const Value& instanceId,
                       const ItemIconParams& p) {
    const TreasureIconState state = treasureIconState(itemId, treasureGetOneData(instanceId), p);

    const engine::Size size = icon.getContentSize();
    // The base picture comes from the row's itemIcon, while a treasure's is named after its item
    // id. The new image takes over the old one's name, so that a later search by name finds this
    // one, and it has to repeat the scale, centring and tag that went with the old node.
    icon.removeChildByName(ui::IconName["ImgIcon"]);
    Ref<engine::ImageView> image =
        parts::frameImage(formatText("treasure_icon/%s.astc", numberToText(itemId)));
    image->setName(std::string(ui::IconName["ImgIcon"]));
    image->setCascadeOpacity(engine::Cascade::On);
    image->setScale(p.iconScale);
    nodeex::alignCenter(*image, size);
    tag(*image, p, kTagIcon);
    icon.addChild(image);

    // Level 0, which is what a treasure without a record or level option has, shows no label.
    if (state.level >= 1) {
        Ref<engine::Label> level = levelLabel(state.level, 24);
        level->setPosition(size.width - 11, size.height - 20);
        tag(*level, p, kTagLabels);
        icon.addChild(level);
    }
    if (state.star) {
        Ref<engine::Node> holder = engine::Node::create();
        holder->setName(std::string(ui::IconName["NodeStars"]));
        holder->setAnchorPoint({0, 0.5});
        holder->setPosition(size.width / 2, 21);
        icon.addChild(holder);
        StarRowParams sp;
        // The parameter holds a plain pointer; the holder stays alive through the local reference
        // and through the icon it was just added to.
        sp.node = holder.get();
        sp.star = *state.star;
        sp.maxStar = kMaxStars;
        sp.set = StarSet::Small;
        sp.offset = engine::Vec2{-4, 0};
        sp.pos = engine::Vec2{0, 0};
        // The stars are tagged one by one because they are what is drawn; the holder is an empty
        // node that only positions them.
        if (std::optional<Nodes> stars = createStarsCommon(sp))
            for (engine::Node* s : *stars)
                tag(*s, p, kTagMarks);
    }
    // Both states have a picture, so the socket sign appears on every treasure icon, filled or
    // empty.
    Ref<engine::ImageView> socket = parts::pictureImage(
        state.gemSocketed ? "common_icon/gem_xiangqian.astc" : "common_icon/gem_weixiangqian.astc");
    socket->setName(std::string(ui::IconName["ImgGemMasic"]));
    socket->setPosition(size.width - 24, size.height - 43);
    tag(*socket, p, kTagMarks);
    icon.addChild(socket);

    if (p.showHero && state.bind > 0) addHeroBand(icon, Value(state.bind));
    if (p.showName) {
        const Value row = tsv::commonRow("item", itemId);
        Ref<engine::Text> name = labeltool::newText(langtool::getStr(row.get("itemName")), 24);
        name->setTextColor(
            parts::color4(itemQualityColor(p.colorStyle, row.getInt("itemQuality", 2))));
        name->setName(std::string(ui::IconName["LabNameBottom"]));
        nodeex::alignCenter(*name, size);
        // Centring sets both coordinates and this then replaces the vertical one, so the order
        // matters. The negative value puts the name below the icon's bottom edge.
        name->setPositionY(-15);
        icon.addChild(name);
    }
}

// May be called again on the same icon, for example after a level change: the earlier row is found
// by name and replaced. A null icon is ignored. For a nil key or a gem without lines the call
// returns before the removal, so a row already on the icon stays.
void createEveryGemAttr(engine::Node* icon, const Value& gemId, const Value& level,
                        std::optional<int> renderTag) {
    if (!icon) return;
    const std::optional<std::vector<int64_t>> qualities = gemMarkQualities(gemId, level);
    if (!qualities) return;
    icon->removeChildByName(ui::IconName["ImgAttrSign"]);
    Ref<engine::Node> holder = engine::Node::create();
    holder->setAnchorPoint({0.5, 0.5});
    Nodes marks;
    // A line that is not open yet comes as 0 and takes the picture "gem_xilian_0", so qualities 4
    // and 0 give two marks and not one.
    for (int64_t shown : *qualities) {
        Ref<engine::ImageView> mark =
            parts::pictureImage(formatText("common_icon/gem_xilian_%s.astc", shown));
        parts::setRenderTag(*mark, renderTag, kTagMarks);
        holder->addChild(mark);
        // The list holds plain pointers; the marks are kept alive by the holder they were just
        // added to.
        marks.push_back(mark.get());
    }
    // Spacing the marks needs the whole list, so it can only follow the loop.
    centerDistributeItems(marks);
    holder->setPosition(icon->getContentSize().width / 2, 20);
    holder->setName(std::string(ui::IconName["ImgAttrSign"]));
    icon->addChild(holder);
}

// The item id is left unnamed because everything shown here comes from the gem's instance id. In
// contrast to a treasure, the existing picture node is kept and only its texture changes, so its
// scale, place and render tag survive.
void addGemLayers(engine::Widget& icon, const Value&, const Value& gemId, const ItemIconParams& p) {
    const GemIconState state = gemIconState(gemId, p);
    const engine::Size size = icon.getContentSize();
    std::optional<GemUIRes> res = getGemUIRes(gemId, p.colorStyle);
    // When the gem has no resources, its frame is not loaded or the icon has no image child of
    // that name, the base picture stays as it was.
    if (res && parts::frameLoaded(res->icon))
        if (auto* image =
                dynamic_cast<engine::ImageView*>(icon.getChildByName(ui::IconName["ImgIcon"])))
            image->loadTexture(res->icon, engine::PictureSource::Frame);

    // There is no lower limit as there is for treasures: a gem icon carries its level label even
    // at level 0.
    Ref<engine::Label> level = levelLabel(state.level, 26);
    level->setPosition(size.width - 10, size.height - 24);
    tag(*level, p, kTagLabels);
    icon.addChild(level);

    // The merged level is passed on, so a level given in the options also decides which marks show
    // as open.
    createEveryGemAttr(&icon, gemId, Value(state.level), p.renderTag);

    Ref<engine::ImageView> lock = parts::pictureImage("common_icon/suo.astc");
    lock->setName(std::string(ui::IconName["ImgGemLockSign"]));
    lock->setPosition(size.width - 120, size.height - 20);
    // The lock is added in both states and merely hidden when open, so a later change only has to
    // find it by name and switch its visibility.
    lock->setVisible(state.isLock);
    tag(*lock, p, kTagMarks);
    icon.addChild(lock);

    // A gem is held by a treasure and not by a hero, so the hero is found in two steps: a bind of
    // 7 leads to treasure 7's record, whose field 3 is the card id of its wearer. If that treasure
    // is gone or nobody wears it, no band is drawn.
    if (p.showHero && state.bind > 0) {
        std::optional<Value> holder = treasureGetOneData(Value(state.bind));
        if (holder && holder->getNumber(3) > 0) addHeroBand(icon, holder->get(3));
    }
    if (p.showName && res) {
        Ref<engine::Label> name = labeltool::newLabel(res->name, p.fontSize);
        name->setTextColor(parts::color4(res->color));
        // The name may run 24 wider than the icon before it wraps, and the wrapped lines are
        // centred.
        name->setMaxLineWidth(size.width + 24);
        name->setHorizontalAlignment(engine::TextHAlignment::Center);
        name->setName(std::string(ui::IconName["LabNameBottom"]));
        nodeex::alignCenter(*name, size);
        name->setPositionY(-27);
        icon.addChild(name);
    }
}

void addWeaponLayers(engine::Widget& icon, const Value& itemId, const ItemIconParams& p) {
    const engine::Size size = icon.getContentSize();
    // Graying comes first and touches only the three base layers, so the bands and names added
    // below keep their colours. A layer the icon lacks is skipped.
    if (p.iconGray) {
        for (std::string_view layer :
             {ui::IconName["ImgBg"], ui::IconName["ImgIcon"], ui::IconName["ImgFrame"]})
            if (engine::Node* n = icon.getChildByName(layer)) gCache.setHSLGrayShader(*n);
    }
    const Value row = tsv::commonRow("item", itemId);
    if (p.showName) {
        Ref<engine::Label> name = labeltool::newLabel(weaponIconName(itemId, p.sbId), 22);
        name->setMaxLineWidth(size.width - 16);
        name->setAnchorPoint({0.5, 0.5});
        name->setHorizontalAlignment(engine::TextHAlignment::Center);
        name->setTextColor(parts::color4(
            itemQualityColor(p.showNameColorBright ? NameColors::Bright : NameColors::Dark,
                             row.getInt("itemQuality"))));
        name->setName(std::string(ui::IconName["LabNameBottom"]));
        // The height is read after the line width is set, since wrapping changes it. Adding half
        // of it keeps the name's lower edge 10 above the icon's bottom: a name 44 high is centred
        // at 32.
        const double y = 10 + name->getContentSize().height / 2;
        Ref<engine::Sprite> b = band(size.width - 15, 155);
        b->setPosition(size.width / 2, y);
        name->setPosition(size.width / 2, y);
        icon.addChild(b);
        // The local order of 3 draws the name over its band, which has the default order; the
        // holder's name below uses 5 for the same reason.
        icon.addChild(name, 3);
    }
    if (!p.holder.empty()) {
        Ref<engine::Sprite> b = band(size.width - 5, 155);
        b->setPosition(size.width / 2, 20);
        icon.addChild(b);
        Ref<engine::Label> name = bandLabel(p.holder, 18);
        name->setName(std::string(ui::IconName["LabNameBottom"]));
        name->setPosition(size.width / 2, 20);
        icon.addChild(name, 5);
    }
}

void readGearIconParams(const Value& v, ItemIconParams& p) {
    // A value of another type counts as unset and not as 0, so the instance's own value is still
    // used.
    auto integer = [&](const char* key) -> std::optional<int64_t> {
        const Value x = v.get(key);
        return x.isNumber() ? std::optional(x.toInt()) : std::nullopt;
    };
    p.level = integer("level");
    p.star = integer("star");
    // An empty list is a real answer, no gem, and overrides the record. Only when `gem` is not a
    // table does the record decide.
    if (const Value gem = v.get("gem"); gem.isTable()) p.gemSocketed = gem.asTable().length() > 0;
    p.bind = integer("bind");
    p.showHero = v.get("showHero").truthy();
    p.showName = v.get("showName").truthy();
    p.attrNum = integer("attrNum");
    // An explicit false shows the gem as unlocked whatever its record says, while nil leaves the
    // choice to the record. The plain flags around it have no such third state.
    if (const Value lock = v.get("isLock"); !lock.isNil()) p.isLock = lock.truthy();
    p.fontSize = v.getNumber("fontSize", 24);
    p.iconGray = v.get("iconGray").truthy();
    p.showNameColorBright = v.get("showNameColorBright").truthy();
    p.sbId = v.get("sbId");
    p.holder = v.getString("holder");
}

}  // namespace uieasy
