/*
 * Draws an item's icon into a widget that is laid out once and redrawn in place. onCreate finds
 * the parts and hands its arguments to onReset, which clears the previous drawing, reads the item
 * row, draws background, picture and frame, adds what the item's type calls for and ends with the
 * decorations set in the options. Nodes attached through addOwn are recorded in added_ so that the
 * next drawing can remove them. Pictures still loading are tied to the drawing number, so a late
 * one cannot land on a newer item.
 */
#include "views/common/ui_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/clipping_node.h"
#include "engine/program_state.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "uieasy/card_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/member_args.h"
#include "uieasy/star_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spritetool.h"

namespace {

using engine::Vec2;

constexpr std::string_view kTag = "[UIItem]";
constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr double kCountOutline = 2;
constexpr double kLevelOutline = 1;
constexpr double kErrorFontSize = 30;
constexpr int kQualityMarkZ = 11;
// Below 0, so the quality light is drawn under siblings left at 0, while the running light at 10
// is drawn over them.
constexpr int kBgLightZ = -2;
constexpr int kRunLightZ = 10;
constexpr int kSelectedZ = 1;
constexpr int kTickMaskZ = 4;
constexpr double kNameGapBelowFrame = 7;
constexpr double kNameGap = 10;
constexpr int kBrightCountColour = 2;
constexpr int kDarkCountColour = 22;
constexpr int kBoundNameColour = 14;
constexpr int kGemHeroColour = 3;
constexpr int64_t kMaxStars = 5;
constexpr double kGemLevelFontSize = 13;
constexpr double kGemHeroFontSize = 16;
constexpr double kGemNameFontSize = 14;
constexpr engine::Rect kGemHeroInsets{26, 9, 1, 1};
constexpr engine::Size kGemHeroPlate{80, 30};
constexpr engine::Rect kGemNameInsets{10, 10, 3, 3};
constexpr engine::Size kGemNamePlate{100, 25};
constexpr double kGemNameBelowCentre = 15;
constexpr Vec2 kGemMarksAt{15, 15};
constexpr double kGemMarkOverlap = 1.5;

engine::Color4B colour4(ui::Color c) {
    return {c.r, c.g, c.b, c.a};
}

std::string idText(const Value& id) {
    if (id.isNil()) return {};
    return id.isNumber() ? numberToText(id) : id.toString();
}

// Shows a picture by name: a loaded sprite frame of that name, else the picture file.
void showPicture(engine::ImageView& view, std::string_view name) {
    if (engine::SpriteFrameCache::instance().hasSpriteFrame(name))
        view.loadTexture(name, engine::PictureSource::Frame);
    else
        view.loadTexture(name, engine::PictureSource::File);
}

// A label anchored at its centre.
Ref<engine::Label> label(std::string_view text, double size) {
    Ref<engine::Label> made = labeltool::newLabel(text, size);
    made->setAnchorPoint({0.5, 0.5});
    return made;
}

}  // namespace

Ref<UIItem> UIItem::create(const Value& itemId, const Value& count, const Value& options) {
    return make<UIItem>({itemId, count, options});
}

void UIItem::onUIBeforeInit() {
    autoLoad_ = true;
    test_ = false;
}

bool UIItem::onInit() {
    engine::Node* root = uiWidget();
    if (!root) return false;
    // The cast makes a node of the wrong type count as missing, so a layout that does not fit is
    // noticed here and not when the part is used.
    auto find = [root]<class T>(T*& into, std::string_view path) {
        into = dynamic_cast<T*>(root->getChildByPath(path));
        return into != nullptr;
    };
    // Stops at the first part not found, leaving the later pointers unset. That is why the methods
    // here test ready_, which holds this result, before they touch parts_.
    const bool all = find(parts_.bg, "img_bg") && find(parts_.count, "lab_count") &&
                     find(parts_.icon, "node_icon") && find(parts_.frame, "img_frame") &&
                     find(parts_.baowu, "panel_baowu") &&
                     find(parts_.level, "panel_baowu.lab_level") &&
                     find(parts_.bindHero, "panel_baowu.panel_bind_hero") &&
                     find(parts_.bindName, "panel_baowu.panel_bind_hero.lab_bind_name") &&
                     find(parts_.baowuInfo, "panel_baowu.panel_baowu_info") &&
                     find(parts_.baowuName, "panel_baowu.panel_baowu_info.lab_baowu_name") &&
                     find(parts_.stars, "panel_baowu.node_stars") &&
                     find(parts_.bottomInfo, "panel_bottom_info");
    if (!all) logf(LogLevel::Error, kTag, "{}.{} lacks a part", RESOURCE_FILENAME, NODE_ROOT_NAME);
    return all;
}

void UIItem::onCreate(Args args) {
    ready_ = onInit();
    if (!ready_) return;
    layoutSize_ = uiWidget()->getContentSize();
    parts_.count->enableOutline(kBlack, kCountOutline);
    parts_.level->enableOutline(kBlack, kLevelOutline);
    onReset(uieasy::margs::at(args, 0), uieasy::margs::at(args, 1), uieasy::margs::at(args, 2));
}

void UIItem::onExit() {
    LayoutNodeTemplate::onExit();
    detailNode_ = {};
    removeAddedNodes();
    if (ready_) {
        parts_.icon->removeAllChildren();
        parts_.stars->removeAllChildren();
    }
}

std::vector<engine::Node*> UIItem::addedNodes() const {
    std::vector<engine::Node*> out;
    for (const WeakRef<engine::Node>& weak : added_)
        if (Ref<engine::Node> node = weak.lock(); node && node->getParent())
            out.push_back(node.get());
    return out;
}

void UIItem::removeAddedNodes() {
    for (const WeakRef<engine::Node>& weak : added_)
        if (Ref<engine::Node> node = weak.lock()) node->removeFromParent();
    added_.clear();
}

// Holds the node weakly: the parent owns it, and removal elsewhere leaves only a harmless entry. A
// node added without this method outlives the next onReset unless it sits in a holder that onReset
// empties.
engine::Node* UIItem::addOwn(engine::Node& parent, const Ref<engine::Node>& node, int z) {
    parent.addChild(node, z);
    added_.emplace_back(node);
    return node.get();
}

// Shows the transparent picture at once, so a reused view does not keep the former item's picture
// while the new one loads. Callers that need the right size meanwhile have to set it themselves.
void UIItem::showLater(engine::ImageView& view, std::string picture) {
    view.loadTexture(kTransparentPicture, engine::PictureSource::File);
    WeakRef<UIItem> self(this);
    WeakRef<engine::ImageView> target(&view);
    spritetool::loadImage(std::move(picture),
                          [self, target, drawing = drawing_](const std::string& path) {
                              Ref<UIItem> item = self.lock();
                              Ref<engine::ImageView> image = target.lock();
                              if (!item || !image || item->drawing_ != drawing) return;
                              showPicture(*image, path);
                          });
}

// Goes through world space, so it stays right whatever the nesting, scale or offset between the
// node and this widget.
Vec2 UIItem::inWidget(const engine::Node& node, Vec2 point) const {
    return convertToNodeSpace(node.convertToWorldSpace(point));
}

// A position is expressed in the space of the node's parent, hence the conversion starts from the
// frame's parent and not from the frame.
Vec2 UIItem::framePosition() const {
    const engine::Node& frame = *parts_.frame;
    return inWidget(*frame.getParent(), frame.getPosition());
}

// --- Drawing -----------------------------------------------------------------------------------

UIItem& UIItem::onReset(const Value& itemId, const Value& count, const Value& options) {
    // Raised before anything else, so loads begun by the former drawing are refused even when this
    // one ends in the error look.
    ++drawing_;
    itemId_ = itemId;
    // A nil count becomes 0 and options that are not a table become an empty one, so the code
    // below can read both without testing.
    count_ = count.isNil() ? Value(0) : count;
    params_ = options.isTable() ? options : makeTable();
    options_ = uieasy::itemIconParams(params_);
    detailNode_ = {};
    if (!ready_) return *this;

    // The previous drawing goes: its added nodes, its picture, its stars and its grey look.
    removeAddedNodes();
    parts_.icon->removeAllChildren();
    parts_.stars->removeAllChildren();
    imgIcon_ = {};
    // Passing null clears the grey look from the whole layout before new nodes come in; otherwise
    // a weapon drawn grey would leave the next item grey.
    engine::applyProgramState(*uiWidget(), nullptr, engine::ShaderScope::NodeAndChildren);
    // These parts belong to the layout and survive a redraw, so they are hidden here and each
    // drawing shows only what it fills.
    parts_.count->setVisible(false);
    parts_.baowu->setVisible(false);
    parts_.bottomInfo->setVisible(false);
    // Takes back the height and the upward shift that a name and count below the frame gave the
    // last drawing.
    setContentSize(layoutSize_);
    nodeex::alignCenter(*uiWidget(), layoutSize_);

    itemData_ = tsv::commonRow("item", itemId_);
    itemType_ = itemData_.getInt("itemType");
    // An unknown item ends here: it gets neither the base, nor a type's part, nor decorations.
    if (itemId_.isNil() || !itemData_.isTable()) {
        drawError();
        return *this;
    }
    drawBase();
    if (itemType_ == game::ITEM_TYPE["Treasure"])
        drawTreasure();
    else if (itemType_ == game::ITEM_TYPE["Gem"])
        drawGem();
    else if (itemType_ == game::ITEM_TYPE["ShenBing"])
        drawWeapon();
    else
        drawOrdinary();
    // Back to the layout's size before decorate, whose methods read the current size and may
    // enlarge it.
    setContentSize(layoutSize_);
    decorate();
    return *this;
}

void UIItem::drawError() {
    parts_.frame->loadTexture(kErrorFrame, engine::PictureSource::File);
    Ref<engine::Label> text = label(idText(itemId_), kErrorFontSize);
    text->setName(std::string(ui::IconName["LabError"]));
    nodeex::alignCenter(*text, layoutSize_);
    addOwn(*uiWidget(), text);
    setContentSize(layoutSize_);
}

void UIItem::drawBase() {
    const uieasy::ItemArtSet& art = uieasy::pictureFileArt();
    const double scale = options_.iconScale;
    parts_.bg->setScale(scale);
    showLater(*parts_.bg, uieasy::itemBackground(itemId_, itemData_, art));

    // The stencil cuts the picture to its shape by alpha, and fragments use another shape than
    // whole items.
    const bool fragment = uieasy::itemArtFamily(itemType_).fragment;
    Ref<engine::Sprite> stencil =
        engine::Sprite::createOrPlaceholder(fragment ? kFragmentMask : kPlainMask);
    Ref<engine::ClippingNode> clipping = engine::ClippingNode::create(stencil);
    clipping->setName("clipping");
    clipping->setAlphaThreshold(kClipAlphaThreshold);
    parts_.icon->addChild(clipping);

    Ref<engine::ImageView> picture = engine::ImageView::create();
    if (std::optional<std::string> icon = uieasy::itemIconPicture(itemId_, itemData_, art)) {
        // Looked up before the name is moved away in the call below, and applied because the view
        // holds the transparent picture until the real one arrives.
        const std::optional<engine::Size> size =
            engine::ResourceManifest::instance().pictureSize(*icon);
        showLater(*picture, std::move(*icon));
        if (size) picture->setContentSize(*size);
    } else {
        // Without an icon name the placeholder carries the item's id, so the missing entry can be
        // read off the icon.
        showPicture(*picture, art.missingIcon);
        Ref<engine::Label> id = label(idText(itemId_), kErrorFontSize);
        id->setName(std::string(ui::IconName["LabError"]));
        nodeex::alignCenter(*id, *picture);
        picture->addChild(id);
    }
    picture->setName(std::string(ui::IconName["ImgIcon"]));
    picture->setScale(scale);
    clipping->addChild(picture);
    // Weak, since the clipping node owns the picture and the next drawing removes it.
    imgIcon_ = WeakRef<engine::ImageView>(picture.get());

    parts_.frame->setScale(scale);
    showLater(*parts_.frame, uieasy::itemFrame(itemData_, art));
}

void UIItem::drawOrdinary() {
    // An absent cell is an empty optional and compares unequal to 1, so no separate test is
    // needed.
    if (uieasy::itemNumberCell(itemId_, itemData_, "attribute5") == 1.0) {
        if (Ref<engine::ImageView> mark =
                uieasy::loadItemQualityImage(itemData_.get("itemQuality"))) {
            mark->setName(std::string(ui::IconName["ImgQuality"]));
            mark->setPosition(layoutSize_.width - 31, layoutSize_.height - 30);
            addOwn(*uiWidget(), mark, kQualityMarkZ);
        }
    }
    if (params_.get("nameAndCount").truthy()) return;
    const std::optional<double> count = uieasy::margs::dataNumber(count_);
    const Value totalCell = params_.get("total");
    const std::optional<double> total = uieasy::margs::dataNumber(totalCell);
    // A count or a total that is not a number shows no count.
    if (!count || (!totalCell.isNil() && !total)) return;
    const std::optional<uieasy::ItemCountText> text =
        uieasy::itemCountText(*count, total, options_.cmp);
    if (!text) return;
    engine::Text& lab = *parts_.count;
    lab.setString(text->text);
    // The whole text is set to white first, since the label is reused and may still hold red
    // letters from another item.
    uieasy::colourLetters(*lab.getLabel(), static_cast<int>(lab.getStringLength()),
                          ui::Color{255, 255, 255, 255});
    uieasy::colourLetters(*lab.getLabel(), text->redLetters, ui::TEXT_COLOR["RED"]);
    lab.setVisible(true);
}

// Level, bound hero and name sit in a panel shared with drawWeapon, so each is switched on or off
// explicitly and nothing from the last item remains; onReset has already emptied the stars.
void UIItem::drawTreasure() {
    const uieasy::TreasureIconState state =
        uieasy::treasureIconState(itemId_, std::nullopt, options_);
    parts_.level->setVisible(state.level >= 1);
    if (state.level >= 1)
        parts_.level->setString(numberToText(state.level) + langtool::getStr("ji"));
    if (state.star) {
        uieasy::StarRowParams sp;
        sp.node = parts_.stars;
        sp.star = *state.star;
        sp.maxStar = kMaxStars;
        sp.set = uieasy::StarSet::Small;
        sp.pos = Vec2{0, 0};
        sp.offset = Vec2{-4, 0};
        (void)uieasy::createStarsCommon(sp);
    }
    // The hero's name needs the option, a bound id above 0 and a name from cardNameText; if any is
    // missing the whole bind plate is hidden.
    const std::optional<std::string> hero = options_.showHero && state.bind > 0
                                                ? uieasy::cardNameText(Value(state.bind))
                                                : std::nullopt;
    parts_.bindHero->setVisible(hero.has_value());
    if (hero) {
        parts_.bindName->setString(*hero);
        parts_.bindName->setTextColor(colour4(ui::TEXT_COLOR[kBoundNameColour]));
    }
    const Value treasure = tsv::commonRow("treasure", itemId_);
    // The text comes from the item row, but the treasure row must exist too, since it supplies the
    // qualification that picks the colour. A qualification without a colour leaves the label's
    // present colour.
    const bool named = options_.showName && treasure.isTable();
    parts_.baowuInfo->setVisible(named);
    if (named) {
        parts_.baowuName->setString(langtool::getStr(itemData_.get("itemName")));
        if (auto c = ui::TREASURE_QUALITY_COLOR.find(treasure.getInt("qualification")))
            parts_.baowuName->setTextColor(colour4(*c));
    }
    parts_.baowu->setVisible(true);
}

// Unlike the treasure and weapon parts, the gem's labels and marks are created anew as children of
// the frame, and addOwn hands them to the next onReset for removal.
void UIItem::drawGem() {
    const uieasy::GemIconState state = uieasy::gemIconState(itemId_, options_);
    engine::Node& frame = *parts_.frame;
    const engine::Size size = frame.getContentSize();
    const std::optional<uieasy::GemUIRes> res = uieasy::getGemUIRes(itemId_);
    if (engine::ImageView* picture = imgIcon(); res && picture && isImageExist(res->icon))
        showPicture(*picture, res->icon);

    if (state.level >= 0) {
        Ref<engine::Label> level =
            label(langtool::getStr("level") + numberToText(state.level), kGemLevelFontSize);
        level->enableOutline(kBlack, kLevelOutline);
        level->setAnchorPoint({0, 0.5});
        level->setPosition(8, size.height - 15);
        level->setName(std::string(ui::IconName["LabLevel"]));
        addOwn(frame, level);
    }
    if (const auto marks = uieasy::gemMarkQualities(itemId_, Value(state.level))) {
        Ref<engine::Node> row = engine::Node::create();
        row->setName(std::string(ui::IconName["ImgAttrSign"]));
        row->setPosition(kGemMarksAt);
        double x = 0;
        for (int64_t quality : *marks) {
            Ref<engine::ImageView> mark = engine::ImageView::create();
            showPicture(*mark, formatText(kGemMark, quality));
            mark->setAnchorPoint({0, 0.5});
            mark->setPosition(x, 0);
            // Marks overlap by 1.5: with a width of 20 the second starts at 18.5 and the third at
            // 37.
            x += mark->getContentSize().width - kGemMarkOverlap;
            row->addChild(mark);
        }
        addOwn(frame, row);
    }
    Ref<engine::ImageView> lock = engine::ImageView::create();
    showPicture(*lock, kGemLock);
    lock->setName("img_lock");
    lock->setPosition(size.width - 17, size.height - 20);
    lock->setVisible(state.isLock);
    addOwn(frame, lock);

    if (options_.showHero && state.bind > 0) {
        // Two lookups: the state's bind id leads to a record, and that record's field 3 is the
        // hero whose name goes on the plate. A field of 0 draws no plate.
        const std::optional<Value> holder = uieasy::treasureGetOneData(Value(state.bind));
        if (holder && holder->getNumber(3) > 0) {
            Ref<engine::Sprite> plate =
                spritetool::scale9Create(kGemPlate, kGemHeroInsets, kGemHeroPlate);
            plate->setName(std::string(ui::IconName["ImgBindBg"]));
            nodeex::alignCenter(*plate, size);
            Ref<engine::Label> name =
                label(uieasy::cardNameText(holder->get(3)).value_or(""), kGemHeroFontSize);
            name->setTextColor(colour4(ui::TEXT_COLOR[kGemHeroColour]));
            name->setName(std::string(ui::IconName["LabBindName"]));
            nodeex::alignCenter(*name, *plate);
            plate->addChild(name);
            addOwn(frame, plate);
        }
    }
    if (options_.showName && res && !res->name.empty()) {
        Ref<engine::Sprite> plate =
            spritetool::scale9Create(kGemPlate, kGemNameInsets, kGemNamePlate);
        plate->setName("img_name_bg");
        nodeex::alignCenter(*plate, size, 0, -kGemNameBelowCentre);
        Ref<engine::Label> name = label(res->name, kGemNameFontSize);
        name->setTextColor(colour4(res->color));
        name->setName("lab_bw_name");
        nodeex::alignCenter(*name, *plate);
        plate->addChild(name);
        addOwn(frame, plate);
    }
}

void UIItem::drawWeapon() {
    parts_.level->setVisible(false);
    // Runs before decorate, so lights and texts added there are not passed to the grey shader by
    // this loop.
    if (options_.iconGray)
        for (const Ref<engine::Node>& child : getChildren())
            gCache.setHSLGrayShader(*child);
    parts_.baowuInfo->setVisible(options_.showName);
    if (options_.showName) {
        parts_.baowuName->setString(uieasy::weaponIconName(itemId_, itemId_));
        const int64_t quality = itemData_.getInt("itemQuality");
        const uieasy::NameColors colors =
            options_.showNameColorBright ? uieasy::NameColors::Bright : uieasy::NameColors::Dark;
        parts_.baowuName->setTextColor(colour4(uieasy::itemQualityColor(colors, quality)));
    }
    parts_.bindHero->setVisible(!options_.holder.empty());
    if (!options_.holder.empty()) {
        parts_.bindName->setString(options_.holder);
        parts_.bindName->setTextColor(colour4(ui::TEXT_COLOR[kBoundNameColour]));
    }
    parts_.baowu->setVisible(true);
}

// --- Decorations -------------------------------------------------------------------------------

void UIItem::decorate() {
    // The bottom text comes after the lights because it shifts the widget's children up; the
    // lights move along and keep their place at the frame.
    if (options_.light) addBgLight();
    if (options_.light1) addRunLight();
    if (options_.selected) addSelected();
    if (options_.bottomName) addNameAndCountInBottom();
    test_ = options_.test;
    setTestLayerVisisble(test_);
}

UIItem& UIItem::addBgLight() {
    addLight(uieasy::ItemLight::Quality, "spine_light", kBgLightZ);
    return *this;
}

UIItem& UIItem::addRunLight() {
    addLight(uieasy::ItemLight::Running, "spine_run_light", kRunLightZ);
    return *this;
}

void UIItem::addLight(uieasy::ItemLight kind, std::string_view name, int z) {
    if (!ready_) return;
    if (Ref<engine::SkeletonAnimation> light = uieasy::itemLight(kind, itemData_)) {
        light->setName(std::string(name));
        light->setPosition(framePosition());
        addOwn(*this, light, z);
    }
}

UIItem& UIItem::addSelected() {
    if (!ready_) return *this;
    engine::ImageView& frame = *parts_.frame;
    Ref<engine::Sprite> hook =
        uieasy::tickBacking(options_.selectedRes, frame.getBoundingBox().size);
    hook->setName("img_selected_hook");
    nodeex::alignCenter(*hook, frame);
    addOwn(frame, hook, kSelectedZ);
    return *this;
}

UIItem& UIItem::addNameAndCountInBottom() {
    if (!ready_) return *this;
    const engine::Rect frame = parts_.frame->getBoundingBox();
    const Vec2 framePos = framePosition();
    const double width = getContentSize().width;
    // y is the lower edge of what is placed so far. With the frame centred at 50 and 100 high it
    // starts at -7; a name 20 high is centred at -27 and leaves y at -37; a count 20 high is
    // centred at -47 and leaves -57.
    double y = framePos.y - frame.size.height / 2 - kNameGapBelowFrame;

    Ref<engine::Label> name = label(langtool::getStr(itemData_.get("itemName")), kBottomFontSize);
    name->setName(std::string(ui::IconName["LabNameBottom"]));
    const double nameHeight = name->getContentSize().height;
    name->setPosition(width / 2, y - nameHeight / 2 - kNameGap);
    if (params_.get("nameColor").truthy())
        name->setTextColor(colour4(
            uieasy::itemQualityColor(options_.colorStyle, itemData_.getInt("itemQuality", 1))));
    addOwn(*this, name);
    // NOTE: each line starts below the one above it, so the name and the count never overlap
    // and the widget grows by exactly what they take.
    y -= nameHeight + kNameGap;

    if (!params_.get("nameNoCount").truthy()) {
        // A count that is not a number is not dropped here, as it is in drawOrdinary, but written
        // through idText.
        const std::optional<double> n = uieasy::margs::dataNumber(count_);
        Ref<engine::Label> count =
            label("x " + (n ? numberToText(*n) : idText(count_)), kBottomFontSize);
        count->setName(std::string(ui::IconName["LabCount"]));
        const double countHeight = count->getContentSize().height;
        count->setPosition(width / 2, y - countHeight / 2);
        const int colour = options_.colorStyle == uieasy::NameColors::Bright ? kBrightCountColour
                                                                             : kDarkCountColour;
        count->setTextColor(colour4(ui::TEXT_COLOR[colour]));
        addOwn(*this, count);
        y -= countHeight;
    }

    // What lies below 0 is added to the height and every direct child is raised by it: y at -57
    // turns a height of 100 into 157, and the count's lower edge ends at 0. When everything fits,
    // grow is 0 and nothing moves.
    const double grow = std::max(0.0, -y);
    const engine::Size size = getContentSize();
    setContentSize({size.width, size.height + grow});
    for (const Ref<engine::Node>& child : getChildren())
        child->setPositionY(child->getPositionY() + grow);
    return *this;
}

engine::Node* UIItem::addItemDarkTickMask(std::string_view name, std::string_view picture) {
    if (!ready_) return nullptr;
    engine::Node& layout = *uiWidget();
    // The name is the key: a second call returns the mask already there, even with another
    // picture. The mask goes with the next onReset, since addOwn records it.
    if (engine::Node* existing = layout.getChildByName(name)) return existing;
    const engine::ImageView& frame = *parts_.frame;
    Ref<engine::Sprite> mask = uieasy::tickBacking(picture, frame.getContentSize());
    mask->setName(std::string(name));
    mask->setPosition(frame.getPosition());
    return addOwn(layout, mask, kTickMaskZ);
}

engine::Node* UIItem::addSelectedLightFromOther(engine::Node* node) {
    if (!ready_) return nullptr;
    // With null a fresh marker is made, so a ready widget accepts a call without a node to take
    // over.
    Ref<engine::Node> held(node);
    if (!held) held = uieasy::selectionMarker(parts_.frame->getContentSize());
    // The reference keeps the node alive between its old parent and this widget.
    held->removeFromParent();
    held->setPosition(framePosition());
    // Added without addOwn, so onReset leaves the marker in place and it can be passed on to
    // another item.
    addChild(held);
    return held.get();
}

UIItem& UIItem::addItemWithFirstDrop() {
    if (!ready_) return *this;
    addOwn(*this, uieasy::firstDropBadge(getContentSize()));
    return addRunLight();
}

void UIItem::setItemDarkVisible(uieasy::Dark dark, std::optional<engine::Color3B> colour) {
    uieasy::itemYaAnEnabled(this, dark, colour.value_or(kDarkColour));
}
