/*
 * Draws a hero group's picture, heroes and stages, and celebrates an activation or a stage-up. The
 * collection_picture helpers turn a config row and a picture record into sprites and texts for all
 * three popups. In the detail panel, readGroup copies the stage and state out of the shared
 * collection data, and drawPictureState and buildList draw from those copies. A stage-up goes to
 * the server; its reply refreshes the shared state, rereads the copies, redraws the picture and
 * then stacks the celebration. The celebrations draw once, from their arguments and the config.
 */
#include "views/city/collection/collection_event_popups.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/collection/collection_rules.h"
#include "views/common/collection_service.h"

namespace {

const mvc::ViewRegistration<CollectionEventPanel> kDetail{CollectionEventPanel::kViewName};
const mvc::ViewRegistration<CollectionEventActivePanel> kActive{
    CollectionEventActivePanel::kViewName};
const mvc::ViewRegistration<CollectionEventUpPanel> kUp{CollectionEventUpPanel::kViewName};

namespace act = engine::actions;

constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kRosterView = "city.card.card";
constexpr engine::Color3B kNotOwned{60, 60, 60};
// Equals kUnfoldedHeight - kFoldedHeight (168 - 60). Change the three together, or the header of a
// folded row no longer lines up with its top edge.
constexpr double kFoldShift = 108;
constexpr double kUpDelay = 0.1;
constexpr double kBonusGap = 30;
// The number of numbered label pairs filled in a stage row (lab_attr_1 to lab_attr_3). A fourth
// bonus would not show there, while the celebrations draw a line for each pair.
constexpr size_t kShownPairs = 3;

// Null for a null parent, an absent child or a child that is not a Text, so callers need only one
// test.
engine::Text* textOf(engine::Node* parent, std::string_view name) {
    return parent ? dynamic_cast<engine::Text*>(parent->getChildByName(name)) : nullptr;
}

void setText(engine::Node* parent, std::string_view name, const std::string& text) {
    if (engine::Text* t = textOf(parent, name)) t->setString(text);
}

// The first reward as a two-element list, id at 1 and count at 2, which is how onStageUp reads it.
// Nil when the reply holds no reward; rewards after the first are dropped.
Value firstReward(const Value& reply) {
    const std::vector<std::pair<Value, Value>> items =
        uieasy::rewardItems(reply.get("data").get("reward"));
    return items.empty() ? Value() : makeList({items.front().first, items.front().second});
}

}  // namespace

namespace collection_picture {

// Nil also covers configs not loaded yet and a row that is not a table, so callers have one "no
// row" case.
Value groupRow(int64_t page, int64_t group) {
    if (!alterConfigs) return Value();
    const Value row = alterConfigs->tujian_card.get(page).get(group);
    return row.isTable() ? row : Value();
}

// The map's pointers do not own the sprites: "panel_icon" keeps them alive as children. A second
// draw into the same panel removes those children, so a map from an earlier call must not be used
// afterwards.
std::map<int64_t, engine::Sprite*> draw(engine::Node& panel, const Value& row,
                                        const Value& picture) {
    std::map<int64_t, engine::Sprite*> sprites;
    setText(&panel, "lab_name", langtool::getStr(row.get("groupName")));
    if (auto* bg = dynamic_cast<engine::ImageView*>(panel.getChildByName("img_pic_bg"))) {
        const Value frame = picture.get("spBgFrame");
        if (frame.isString()) bg->loadTexture(frame.asString());
    }
    engine::Node* icons = panel.getChildByName("panel_icon");
    if (!icons) return sprites;
    icons->removeAllChildren();
    const Value ids = row.get("heroIds");
    if (!ids.isTable()) return sprites;
    ids.asTable().forEachIndex([&](int64_t, const Value& id) {
        // A hero without a picture record or a frame name gets no sprite and no map entry. The map
        // can thus be smaller than heroIds: with five ids and four usable records, the detail
        // panel's count text says "of 4".
        const Value card = picture.get("cards").get(id);
        if (!card.isTable() || !card.get("spFrame").isString()) return;
        Ref<engine::Sprite> s = engine::Sprite::createOrPlaceholder(card.get("spFrame").asString());
        if (!s) return;
        s->setName("hero_" + numberToText(id));
        s->setAnchorPoint({0.5, 0.5});  // as the pictures' layout places them
        s->setPosition({card.getNumber("x"), card.getNumber("y")});
        s->setScale(card.getNumber("scale", 1));
        icons->addChild(s, static_cast<int>(card.getInt("zOrder")));
        sprites[id.toInt()] = s.get();
    });
    return sprites;
}

// Ownership is looked up anew on each call, so calling it again on the same sprites is enough to
// recolour them after a change. With five sprites and three owned heroes it returns 3.
int64_t tintHeroes(const std::map<int64_t, engine::Sprite*>& sprites) {
    int64_t owned = 0;
    for (const auto& [id, sprite] : sprites) {
        const bool own = uieasy::ownedCard(Value(id)).has_value();
        owned += own ? 1 : 0;
        sprite->setColor(own ? engine::Color3B{255, 255, 255} : kNotOwned);
        sprite->setOpacity(255);
    }
    return owned;
}

// The counts matter only while the stage is not reached: (0, false, 3, 5) formats 3 and 5, while
// (1, true, 0, 0) ignores the zeros and ends in "1".
std::string stageText(int64_t stage, bool reached, int64_t owned, int64_t all) {
    if (reached) return langtool::getStr("current_stage") + std::to_string(stage);
    return langtool::formatStr(Value("collect_group_count"), owned, all);
}

// Stage 2 reads the column "attr2". An entry whose id is not integral or whose value is not a
// number is skipped, so {{1, 50}, {7}} yields just (1, 50). Without a table the result is empty.
std::vector<std::pair<int64_t, Value>> stagePairs(const Value& row, int64_t stage) {
    std::vector<std::pair<int64_t, Value>> out;
    const Value cell = row.get("attr" + std::to_string(stage));
    if (const Table* t = cell.tablePtr())
        t->forEachIndex([&](int64_t, const Value& pair) {
            const Value id = pair.get(int64_t{1}), v = pair.get(int64_t{2});
            if (id.isIntegral() && v.isNumber()) out.emplace_back(id.toInt(), v);
        });
    return out;
}

std::string attrName(int64_t attrId) {
    const auto key = game::ATTR_NUM.find(attrId);
    return key ? langtool::getStr(std::string(*key)) : std::to_string(attrId);
}

}  // namespace collection_picture

// --- Detail ------------------------------------------------------------------------------------

void CollectionEventPanel::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_bg.btn_close");
    panelGroup_ = bind("panel_bg.panel_group");
    panelUp_ = bind<engine::Widget>("panel_bg.panel_group.panel_up");
    imgUpMark_ = bind("panel_bg.panel_group.panel_up.img_up_mark");
    list_ = bind<engine::ListView>("panel_bg.list_info");
    // The templates are bound at the layout's root, not inside list_info, so clearing the list
    // leaves them for the next round of clones.
    templateHeroTitle_ = bind<engine::Widget>("template_hero_title");
    templateHero_ = bind<engine::Widget>("template_hero");
    templateStageTitle_ = bind<engine::Widget>("template_stage_title");
    templateStage_ = bind<engine::Widget>("template_stage");
}

// The order matters: row_ supplies the heroes to draw, draw fills sprites_ for drawPictureState,
// and readGroup must set stage_ and state_ before either the picture state or the list is drawn. A
// missing or non-numeric argument falls back to the hero category, page 1 or group 1.
void CollectionEventPanel::onCreate(Args args) {
    category_ = args.size() > 0 && args[0].isNumber() ? args[0].toInt() : collection::kCard;
    page_ = args.size() > 1 && args[1].isNumber() ? args[1].toInt() : 1;
    group_ = args.size() > 2 && args[2].isNumber() ? args[2].toInt() : 1;
    picture_ = args.size() > 3 ? args[3] : Value();
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    doEnterAni();
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    // Clones copy this hidden state, which is why buildList shows each one explicitly.
    for (engine::Widget* t :
         {templateHeroTitle_, templateHero_, templateStageTitle_, templateStage_})
        t->setVisible(false);
    row_ = collection_picture::groupRow(page_, group_);
    maxStage_ = collection::numberOr0(row_.get("maxLevel"));
    collection::getTJData();
    sprites_ = collection_picture::draw(*panelGroup_, row_, picture_);
    widgetex::onClick(*panelUp_, [this](const widgetex::ClickPayload&) { onStageUp(); });
    readGroup();
    drawPictureState();
    buildList();
}

// Copies the group's stage and state from the shared data; call it again whenever that data
// changes. A group without a record is at stage 0, and one without a state counts as not active.
void CollectionEventPanel::readGroup() {
    stage_ = collection::numberOr0(
        collection::record().get(collection::pageKey(collection::kCard, page_)).get(group_));
    const Value s = collection::redDot().get("TJItems").get(category_).get(page_).get(group_);
    state_ = s.isNumber() ? s.toInt() : collection::kUnActive;
}

void CollectionEventPanel::drawPictureState() {
    panelUp_->setVisible(state_ == collection::kCanUp);
    // Stopped before a possible restart, so repeated redraws do not pile up animations and a
    // hidden mark does not keep running one.
    imgUpMark_->stopAllActions();
    if (panelUp_->isVisible()) uieasy::showActiveAni(imgUpMark_);
    const int64_t owned = collection_picture::tintHeroes(sprites_);
    setText(panelGroup_, "lab_stage",
            collection_picture::stageText(stage_, stage_ >= 1, owned,
                                          static_cast<int64_t>(sprites_.size())));
}

// Rebuilds everything from row_, stage_ and maxStage_. rows_ is cleared together with the list
// because its entries point at the list's items.
void CollectionEventPanel::buildList() {
    list_->removeAllItems();
    rows_.clear();
    auto add = [&](engine::Widget* templ, const std::string& name) {
        Ref<engine::Widget> w = refCast<engine::Widget>(templ->clone());
        w->setVisible(true);
        w->setName(name);
        list_->pushBackCustomItem(w);
        return w.get();
    };
    add(templateHeroTitle_, "hero_title");
    if (const Table* ids = row_.get("heroIds").tablePtr())
        ids->forEachIndex([&](int64_t, const Value& id) {
            engine::Widget* w = add(templateHero_, "hero_" + numberToText(id));
            const Value cardRow = tsv::commonRow("card", id);
            const std::optional<Value> card = uieasy::ownedCard(id);
            auto* get = dynamic_cast<engine::Button*>(w->getChildByName("btn_get"));
            auto* detail = dynamic_cast<engine::Button*>(w->getChildByName("btn_detail"));
            engine::Text* name = textOf(w, "lab_name");
            if (card) {
                if (name) {
                    // The dark colour of the quality's grade, its step after a "+".
                    const auto step = ui::QUALITY_MAP.find(card->getInt("quality"));
                    // The quality maps to a tier, which picks the colour, and a plus, which is
                    // appended: tier 3 with plus 2 gives the name followed by "+2" in tier 3's
                    // colour. An unknown quality uses tier 0 and no suffix.
                    std::string text = langtool::getStr(cardRow.get("cardName"));
                    if (step && step->plus > 0) text += "+" + std::to_string(step->plus);
                    name->setString(text);
                    if (const auto colour = ui::ITEM_QUALITY_COLOR_DARK.find(step ? step->tier : 0))
                        name->setTextColor(uieasy::parts::color4(*colour));
                }
                setText(w, "lab_state",
                        langtool::getUIStr("sm_level") + numberToText(card->get("level")));
                if (get) get->setVisible(false);
            } else {
                if (name) {
                    name->setString(langtool::getStr(cardRow.get("cardName")));
                    name->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[23]));
                }
                setText(w, "lab_state", langtool::getUIStr("sm_whd"));
                if (detail) detail->setVisible(false);
            }
            // The item row sharing the hero's id names what the obtain view is opened for. When it
            // names nothing, the tap does nothing.
            const Value fragment = tsv::commonRow("item", id).get("attribute1");
            if (get)
                widgetex::onClick(*get, [fragment](const widgetex::ClickPayload&) {
                    if (!fragment.isNil()) stackFromControl("btn_get", kObtainView, {fragment});
                });
            if (detail)
                widgetex::onClick(*detail, [](const widgetex::ClickPayload&) {
                    stackFromControl("btn_detail", kRosterView);
                });
        });
    add(templateStageTitle_, "stage_title");
    const Value stages = tsv::common("tujian_card_level");
    // rows_ follows this display order, not the stage numbers, so index 0 is the top row; use
    // StageRow::stage to learn which stage a row shows.
    for (int64_t s : collection_rules::stageOrder(stage_, maxStage_)) {
        engine::Widget* w = add(templateStage_, "stage_" + std::to_string(s));
        engine::Node* content = w->getChildByName("node_content");
        const Value stageRow = stages.get(s);
        setText(content, "lab_stage", langtool::getStr("stage") + std::to_string(s));
        // With stage_ at 2, row 2 reads as active, while row 3 with an exp of 50 shows the gain,
        // ending in "+50".
        setText(content, "lab_state",
                s <= stage_ ? langtool::getStr("active")
                            : langtool::getStr("tujian_exp") + "+" +
                                  std::to_string(collection::numberOr0(stageRow.get("exp"))));
        engine::Node* need = content->getChildByName("panel_need");
        const int64_t type = collection::numberOr0(stageRow.get("type"));
        const int64_t param = collection::numberOr0(stageRow.get("param"));
        setText(need, "lab_need_type", langtool::getStr("all_member_" + std::to_string(type)));
        if (engine::Text* value = textOf(need, "lab_need_value")) {
            // For type 3 the parameter is a quality: 5 looks up the string "shuxing5" and takes
            // that quality's colour. For other types it is printed as a number, so 30 gives "30"
            // followed by the "ji" string.
            if (type == 3) {
                value->setString(langtool::getStr("shuxing" + std::to_string(param)));
                const auto step = ui::QUALITY_MAP.find(param);
                const auto colour = ui::ITEM_QUALITY_COLOR_DARK.find(step ? step->tier : 0);
                if (colour) value->setTextColor(uieasy::parts::color4(*colour));
            } else {
                value->setString(std::to_string(param) + langtool::getStr("ji"));
            }
        }
        engine::Node* bonus = content->getChildByName("panel_bonus");
        const auto pairs = collection_picture::stagePairs(row_, s);
        // Runs over the labels rather than the pairs, so that labels without a bonus are hidden:
        // two pairs fill the first two and hide the third.
        for (size_t i = 0; i < kShownPairs; ++i) {
            engine::Text* attr = textOf(bonus, "lab_attr_" + std::to_string(i + 1));
            engine::Text* value = textOf(bonus, "lab_value_" + std::to_string(i + 1));
            const bool shown = i < pairs.size();
            if (attr) attr->setVisible(shown);
            if (value) value->setVisible(shown);
            if (!shown) continue;
            if (attr) attr->setString(collection_picture::attrName(pairs[i].first));
            if (value) value->setString("+" + numberToText(pairs[i].second));
        }
        rows_.push_back({s, w, false});
        // The listener keeps the index, not a reference, because later push_back calls may move
        // the elements of rows_.
        const size_t at = rows_.size() - 1;
        if (auto* box = dynamic_cast<engine::CheckBox*>(content->getChildByName("chk_fold"))) {
            box->setSelected(at == 0);
            box->addEventListener([this, at](engine::CheckBox& b, engine::CheckBoxEventType) {
                // Read before the row changes height and set again after the layout request, so
                // the list stays at the same relative place. NaN is the one value unequal to
                // itself, and it would otherwise be passed on to the jump.
                double percent = list_->getScrolledPercentVertical();
                if (!(percent == percent)) percent = 0;  // not a number
                setFolded(rows_[at], b.isSelected());
                list_->requestDoLayout();
                list_->jumpToPercentVertical(percent);
            });
        }
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        setFolded(rows_[i], i == 0);
    list_->requestDoLayout();
}

// Resizes one row without laying out the list, so the caller must request the layout afterwards.
// Positions count from the row's bottom edge; when the row shrinks by 108, the content moves down
// by 108 to keep its header in place. A label at y 140 in the 168 high row lands at 32 in the 60
// high one, 28 below the top both times.
void CollectionEventPanel::setFolded(StageRow& row, bool unfolded) {
    row.unfolded = unfolded;
    engine::Widget* w = row.widget;
    w->setContentSize({w->getContentSize().width, unfolded ? kUnfoldedHeight : kFoldedHeight});
    engine::Node* content = w->getChildByName("node_content");
    content->setPositionY(unfolded ? 0 : -kFoldShift);
    content->getChildByName("panel_need")->setVisible(unfolded);
    content->getChildByName("panel_bonus")->setVisible(unfolded);
    if (engine::Node* box = content->getChildByName("chk_fold"))
        if (engine::Node* arrow = box->getChildByName("img_arrow"))
            arrow->setRotation(unfolded ? kUnfoldedArrow : kFoldedArrow);
}

// Sends the request only while the group can go up; the state changes here only once the reply
// arrives.
void CollectionEventPanel::onStageUp() {
    if (state_ != collection::kCanUp || !gGameNet) return;
    gGameNet->doServerLogic(
        "atlas/active",
        [this](const Value& reply) {
            // Must precede readGroup, which reads the refreshed state; drawPictureState then hides
            // the up area unless a further stage is already possible.
            collection::refreshTJEventItemState();
            readGroup();
            drawPictureState();
            const Value first = firstReward(reply);
            if (first.isTable())
                uieasy::showAwardsSmall(first.get(int64_t{1}), first.get(int64_t{2}));
            // stage_ was just reread, so this is the stage after the reply. The delayed call gets
            // copies and does not touch the panel's members.
            const int64_t page = page_, group = group_, stage = stage_;
            const Value picture = picture_;
            engine::performWithDelay(
                *this,
                [page, group, stage, picture] {
                    if (gGameUI)
                        gGameUI->stackUI(CollectionEventUpPanel::kViewName,
                                         {Value(page), Value(group), Value(stage), picture});
                },
                kUpDelay);
        },
        {Value(category_), Value(page_), Value(group_)}, ReplyOwner(this));
}

// --- Activation and stage-up -----------------------------------------------------------------

void CollectionCelebration::bindNodes() {
    // Both celebration layouts are bound through these same paths, so a node renamed in one must
    // be renamed in the other.
    panelBg_ = bind<engine::Widget>("panel_bg");
    panelGroup_ = bind("panel_bg.panel_group");
    imgStamp_ = bind("panel_bg.img_stamp");
    nodeAttrs_ = bind("panel_bg.node_attrs");
    templateAttr_ = bind<engine::Widget>("template_attr");
}

// The caller passes the finished stage text because the two popups word it differently; bonusStage
// selects the "attr" column to list. Lines stack downwards from y 0: with 40 high lines they sit
// at 0, -40 and -80.
void CollectionCelebration::drawGroup(int64_t page, int64_t group, const Value& picture,
                                      const std::string& stage, int64_t bonusStage) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
    doEnterAni();
    templateAttr_->setVisible(false);
    const Value row = collection_picture::groupRow(page, group);
    const auto sprites = collection_picture::draw(*panelGroup_, row, picture);
    collection_picture::tintHeroes(sprites);
    setText(panelGroup_, "lab_stage", stage);
    nodeAttrs_->removeAllChildren();
    double y = 0;
    int n = 0;
    for (const auto& [id, value] : collection_picture::stagePairs(row, bonusStage)) {
        Ref<engine::Widget> line = refCast<engine::Widget>(templateAttr_->clone());
        line->setVisible(true);
        line->setName("attr_" + std::to_string(++n));
        line->setPosition({0, y});
        engine::Text* name = textOf(line.get(), "lab_attr");
        engine::Text* plus = textOf(line.get(), "lab_value");
        if (name) name->setString(collection_picture::attrName(id));
        if (name && plus) {
            plus->setString("+" + numberToText(value));
            // Measured after the name is set, since its width depends on the text: a name at x 10
            // and 80 wide puts the value at 120.
            plus->setPositionX(name->getPositionX() + name->getContentSize().width + kBonusGap);
        }
        nodeAttrs_->addChild(line);
        y -= line->getContentSize().height;
    }
}

// An activation brings the group to stage 1, so the text and bonuses are fixed to it and no stage
// argument is needed.
void CollectionEventActivePanel::onCreate(Args args) {
    const int64_t page = args.size() > 0 ? args[0].toInt(1) : 1;
    const int64_t group = args.size() > 1 ? args[1].toInt(1) : 1;
    drawGroup(page, group, args.size() > 2 ? args[2] : Value(),
              collection_picture::stageText(1, true, 0, 0), 1);
    // The picture flies in, the stamp drops, the popup shakes.
    const engine::Vec2 home = panelGroup_->getPosition();
    panelGroup_->stopAllActions();
    panelGroup_->setVisible(false);
    panelGroup_->setPosition({home.x - kFlyFrom, home.y - kFlyFrom});
    imgStamp_->setVisible(false);
    const engine::Easing inOut = engine::Easing::of(engine::EasingKind::CubicInOut);
    // Hidden until 0.25 s, then in flight until 0.75 s.
    panelGroup_->runAction(act::sequence(
        {act::delay(kFlyDelay), act::show(), act::ease(act::moveTo(kFlySeconds, home), inOut)}));
    engine::Node* stamp = imgStamp_;
    engine::Node* bg = panelBg_;
    // Starts at 0.95 s, 0.2 s after the picture has landed, and shrinks from scale 50 to 1.5 by
    // 1.25 s. The large scale is set before the stamp is shown, so it does not flash at its layout
    // size.
    stamp->runAction(act::sequence(
        {act::delay(kFlyDelay + kStampAfter), act::call([stamp] { stamp->setScale(kStampFrom); }),
         act::show(), act::ease(act::scaleTo(kStampSeconds, kStampTo), inOut)}));
    // Begins at 1.15 s, while the stamp is in its last 0.1 s of shrinking.
    bg->runAction(
        act::sequence({act::delay(kFlyDelay + kStampAfter + kShakeAfter),
                       act::moveBy(kShakeStep, {5, 5}), act::moveBy(kShakeStep, {-10, -10}),
                       act::moveBy(kShakeStep, {10, 10}), act::moveBy(kShakeStep, {-10, -10})}));
}

// For stage 2 of a group with maxLevel 5 the text is "(2/5)" and the bonuses come from "attr2".
// Without a stage argument it is 0.
void CollectionEventUpPanel::onCreate(Args args) {
    const int64_t page = args.size() > 0 ? args[0].toInt(1) : 1;
    const int64_t group = args.size() > 1 ? args[1].toInt(1) : 1;
    const int64_t stage = args.size() > 2 ? args[2].toInt(0) : 0;
    const Value row = collection_picture::groupRow(page, group);
    drawGroup(page, group, args.size() > 3 ? args[3] : Value(),
              formatText("(%s/%s)", stage, collection::numberOr0(row.get("maxLevel"))), stage);
}
