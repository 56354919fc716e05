/*
 * Fills and shows one of four item detail panels. bindNodes finds the panels and records the
 * layout's sizes; onCreate then hides them all, picks one from the item row's type or the explicit
 * kind, has the matching filler write into it and keeps it in nowTip_, which getTipsView and
 * doMyEnterAni read. The fillers look their rows up in the tsv tables and empty a holder before
 * filling it, so the view can be created again on the same nodes. The plain item panel also grows
 * with its content, starting from the recorded sizes each time.
 */
#include "views/common/tips/tips_ui.h"

#include <string>
#include <vector>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/screen_host.h"
#include "uieasy/star_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "views/common/tips/tips_node.h"

namespace {

const mvc::ViewRegistration<TipsUI> kRegistration{"common.tipsui"};

constexpr std::string_view kHeroPicture = "res/img/card_bag/card_bag_%s_%s.astc";
constexpr std::string_view kWeaponPicture = "res/img/new_shenbing/%s.astc";
constexpr std::string_view kUnknownPicture = "3_lingsansucai_yq/weizhi_avatar.astc";
constexpr std::string_view kPedestal = "shenbing_yq/sb_dizuo%s.astc";
constexpr std::string_view kEnterLayer = "layer_enter_ani";
constexpr int kEnterLayerZ = 999;
constexpr double kHeadScale = 0.75;
constexpr double kComboScale = 0.9;
constexpr double kCardSkinScale = 0.75;
constexpr double kFragmentSkinScale = 0.85;
constexpr double kStarScale = 0.7;
constexpr double kSilverGap = 12;
constexpr double kPriceGap = 26;
constexpr double kCoinGap = 3;
constexpr double kItemHeadScale = 0.7;
constexpr double kDebrisScale = 0.75;
constexpr double kBondedHeroScale = 0.6;
constexpr double kWeaponScale = 0.75;
constexpr double kDescFontSize = 18;
constexpr double kDescWrap = 260;
constexpr double kDescX = 130;
constexpr int kDescColour = 23;
constexpr double kCellX[] = {5, 145};
constexpr double kCellY = 10;
constexpr int kCellsPerRow = 2;
constexpr int kShownRows = 2;
constexpr int kShownLines = 2;

std::string idText(const Value& v) {
    return v.isNumber() ? numberToText(v) : v.toString();
}

engine::Text* textIn(engine::Node& panel, std::string_view name) {
    return dynamic_cast<engine::Text*>(panel.getChildByName(name));
}

void setText(engine::Node& panel, std::string_view name, const std::string& text) {
    if (engine::Text* label = textIn(panel, name)) label->setString(text);
}

// The right edge of a label in its parent's space.
double rightOf(const engine::Node& label) {
    // Only the part of the width right of the anchor counts: at x 100 with width 80 and scale 1,
    // anchor 0 gives 180 and anchor 0.5 gives 140.
    const engine::Size size = label.getContentSize();
    return label.getPositionX() + size.width * label.getScaleX() * (1 - label.getAnchorPoint().x);
}

// The sale price, or "cant_sell" when the row has none or -1.
std::string priceText(const Value& itemId, const Value& row) {
    const std::optional<double> price = uieasy::itemNumberCell(itemId, row, "itemPrice");
    if (!price || *price == -1) return langtool::getStr(Value("cant_sell"));
    return numberToText(*price);
}

std::string ownedText(const Value& itemId) {
    return langtool::formatStr(Value("equip_have"), numberToText(uieasy::hostItemCount(itemId)));
}

// A picture file at the scale, the placeholder avatar when the file does not exist.
Ref<engine::ImageView> pictureOr(const std::string& path, double scale) {
    Ref<engine::ImageView> picture = engine::ImageView::create();
    const bool exists = engine::ResourceManifest::instance().hasPicture(path);
    picture->loadTexture(exists ? path : std::string(kUnknownPicture), engine::PictureSource::File);
    picture->setScale(scale);
    picture->setName("picture");
    return picture;
}

void putIcon(engine::Node* holder, const Value& itemId, const Value& count, double scale) {
    if (!holder) return;
    holder->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(itemId, count)) {
        icon->setScale(scale);
        holder->addChild(icon);
    }
}

}  // namespace

// Has to run before onCreate, which uses these pointers. The item panel, its list, its description
// and node_up are read right here for their sizes, so the layout must contain them.
void TipsUI::bindNodes() {
    cardTips_ = bind("card_tips");
    fragmentTips_ = bind("jianghun_tips");
    itemTips_ = bind("item_tips");
    weaponTips_ = bind("shenbing_tips");
    nodeUp_ = bind("item_tips.node_up");
    itemHead_ = bind("item_tips.node_up.item_head");
    itemName_ = bind<engine::Text>("item_tips.node_up.item_name");
    have_ = bind<engine::Text>("item_tips.node_up.have");
    money_ = bind<engine::Text>("item_tips.node_up.money");
    coin_ = bind("item_tips.node_up.coin");
    attrList_ = bind<engine::ListView>("item_tips.node_up.lv_attribute");
    itemDesc_ = bind<engine::Text>("item_tips.item_desc");
    rowTemplate_ = bind("item_tips.equip_node_item");
    cellTemplate_ = bind<engine::Text>("item_tips.equip_node_item.equip_items");
    // Taken while the layout is untouched. growItemPanel adds to the current sizes, so setItemInfo
    // needs these to start from.
    itemTipsSize_ = itemTips_->getContentSize();
    listSize_ = attrList_->getContentSize();
    descArea_ = itemDesc_->getTextAreaSize();
    nodeUpY_ = nodeUp_->getPositionY();
}

void TipsUI::onCreate(Args args) {
    const Value itemId = args.empty() ? Value() : args[0];
    const Value kindArg = args.size() > 1 ? args[1] : Value();
    const int kind = kindArg.isIntegral() ? static_cast<int>(kindArg.asInt()) : kCard;
    itemNum_ = args.size() > 2 ? args[2].toNumber(0) : 0;
    const bool explicitKind = args.size() > 3 && args[3].toBool();
    addSwallowTouchLayer(SwallowTap::ignore());
    nowTip_ = nullptr;
    for (engine::Node* panel : {cardTips_, fragmentTips_, itemTips_, weaponTips_})
        panel->setVisible(false);
    const Value row = itemId.isNil() ? Value() : tsv::commonRow("item", itemId);
    // Leaves nowTip_ null, which getTipsView hands to the opener and doMyEnterAni takes as nothing
    // to animate.
    if (!row.isTable()) return;
    const int64_t type = row.getInt("itemType");
    int shown = kItem;
    bool weapon = false;
    // An explicit kind is tested first and so overrides the type: kind 3 with the flag shows
    // weapon fragments in the plain item panel. A kind outside 1 to 3 falls through to the type,
    // and a type matched by no branch keeps kItem.
    if (explicitKind && kind >= kCard && kind <= kItem) {
        shown = kind;
    } else if (type == game::ITEM_TYPE["Card"]) {
        shown = kCard;
    } else if (type == game::ITEM_TYPE["CardFragments"]) {
        shown = kFragment;
    } else if (type == game::ITEM_TYPE["ShenBingFragments"]) {
        weapon = true;
    }
    if (weapon) {
        nowTip_ = weaponTips_;
        setShenBingInfo(*weaponTips_, itemId);
    } else if (shown == kItem) {
        nowTip_ = itemTips_;
        setItemInfo(itemId);
    } else {
        nowTip_ = shown == kCard ? cardTips_ : fragmentTips_;
        setCardInfo(*nowTip_, itemId, shown);
    }
    nowTip_->setVisible(true);
}

// The row's type, not the kind, decides whether the item is treated as a fragment; the kind only
// selects the scale of the hero picture.
void TipsUI::setCardInfo(engine::Node& panel, const Value& itemId, int kind) {
    const Value row = tsv::commonRow("item", itemId);
    if (!row.isTable()) return;
    // A card item shares its id with the hero; a fragment names its hero in attribute1.
    Value heroId = itemId;
    if (row.getInt("itemType") == game::ITEM_TYPE["CardFragments"]) {
        heroId = row.get("attribute1");
        setText(panel, "have_number", ownedText(itemId));
        setText(panel, "set_money", priceText(itemId, row));
        engine::Node* have = panel.getChildByName("have_number");
        engine::Node* silver = panel.getChildByName("have_yinbi");
        engine::Node* money = panel.getChildByName("set_money");
        // Done after the texts are set, since the label's width depends on its text. Both offsets
        // count from the same edge: with the owned text ending at 180, the silver goes to 192 and
        // the price to 206.
        if (have && silver && money) {
            silver->setPositionX(rightOf(*have) + kSilverGap);
            money->setPositionX(rightOf(*have) + kPriceGap);
        }
    }
    if (engine::Node* head = panel.getChildByName("head")) {
        putIcon(head, itemId, Value(itemNum_), 1);
        head->setScale(kHeadScale);
    }
    const Value card = heroId.isNil() ? Value() : tsv::commonRow("card", heroId);
    if (engine::Node* combo = panel.getChildByName("combo"); combo && card.isTable()) {
        combo->removeAllChildren();
        uieasy::createHeroCombo(combo, card.get("comboType"), kComboScale, 1);
    }
    const Value heroItem = heroId.isNil() ? Value() : tsv::commonRow("item", heroId);
    if (heroItem.isTable()) setText(panel, "name", langtool::getStr(heroItem.get("itemName")));
    if (engine::Node* skin = panel.getChildByName("skin")) {
        skin->removeAllChildren();
        skin->addChild(pictureOr(formatText(kHeroPicture, idText(heroId), 0),
                                 kind == kCard ? kCardSkinScale : kFragmentSkinScale));
    }
    if (!card.isTable()) return;
    setText(panel, "desc", langtool::getStr(card.get("cardDesc")));
    setText(panel, "sm_pvp_jiangli", TipsNode::heroAptitude(heroId));
    const Value handbook = tsv::commonRow("card_handbook", heroId);
    if (!handbook.isTable()) return;
    // Each word is both a column of the handbook row and the start of a node name: live is drawn
    // in live_ability. A cell that is not a number is passed on as no rating.
    for (std::string_view ability : {"live", "output", "auxiliary"}) {
        engine::Node* holder = panel.getChildByName(std::string(ability) + "_ability");
        if (!holder) continue;
        holder->removeAllChildren();
        const Value rating = handbook.get(Value(ability));
        uieasy::createHeroAbilityStars(
            holder, rating.isNumber() ? std::optional<double>(rating.asNumber()) : std::nullopt,
            kStarScale);
    }
}

// Follows a chain of rows: the item's attribute1 names the weapon, and the weapon's connectHeroId
// names the hero. A break in the chain turns the later values nil, while the item's own name,
// count, price and description still show.
void TipsUI::setShenBingInfo(engine::Node& panel, const Value& itemId) {
    const Value row = tsv::commonRow("item", itemId);
    if (!row.isTable()) return;
    putIcon(panel.getChildByName("node_debris"), itemId, Value(itemNum_), kDebrisScale);
    setText(panel, "lab_debris_name", langtool::getStr(row.get("itemName")));
    const Value weaponId = row.get("attribute1");
    const Value weapon = weaponId.isNil() ? Value() : tsv::commonRow("weapon", weaponId);
    const Value grade = weapon.isTable() ? weapon.get("weaponQualification") : Value();
    setText(panel, "lab_debris_qualif", TipsNode::aptitude(grade));
    setText(panel, "lab_have_num", ownedText(itemId));
    setText(panel, "lab_silver_num", priceText(itemId, row));
    if (engine::Node* desc = panel.getChildByName("node_desc")) {
        desc->removeAllChildren();
        richtext::RichBlock block =
            richtext::createWithWidth(langtool::getStr(row.get("itemDesc")), kDescFontSize,
                                      kDescWrap, TipsNode::colour3(ui::TEXT_COLOR[kDescColour]));
        if (block.widget) {
            // Anchored at its top centre, the block extends downwards from y 0 however many lines
            // it has, and x 130 is half of the wrap width 260.
            block.widget->setAnchorPoint({0.5, 1});
            block.widget->setPosition(kDescX, 0);
            block.widget->setName("rich_desc");
            desc->addChild(block.widget);
        }
    }
    const Value heroId = weapon.isTable() ? weapon.get("connectHeroId") : Value();
    const Value heroItem = heroId.isNil() ? Value() : tsv::commonRow("item", heroId);
    if (engine::Node* icon = panel.getChildByName("node_hero_icon")) {
        icon->removeAllChildren();
        if (heroItem.isTable()) putIcon(icon, heroId, Value(0), kBondedHeroScale);
    }
    if (heroItem.isTable()) {
        setText(panel, "lab_hero_name", langtool::getStr(heroItem.get("itemName")));
        setText(panel, "lab_hero_qualif", TipsNode::heroAptitude(heroId));
    }
    if (engine::Node* holder = panel.getChildByName("node_weapon")) {
        holder->removeAllChildren();
        if (weapon.isTable())
            holder->addChild(pictureOr(formatText(kWeaponPicture, idText(weaponId)), kWeaponScale));
    }
    if (auto* pedestal = dynamic_cast<engine::ImageView*>(panel.getChildByName("img_weapon_dizuo")))
        pedestal->loadTexture(formatText(kPedestal, pedestalOf(grade)),
                              engine::PictureSource::File);
}

// 14 gives 1, 15 gives 2 and 17 gives 4. Anything that is not integral counts as 0 and, like 13 or
// 18, falls back to 1.
int TipsUI::pedestalOf(const Value& qualification) {
    static constexpr int kLowest = 14;
    static constexpr int kHighest = 17;
    const int64_t q = qualification.isIntegral() ? qualification.asInt() : 0;
    return q >= kLowest && q <= kHighest ? static_cast<int>(q - kLowest + 1) : 1;
}

// Adding 53 before the division rounds up: 54 bytes give 1, 55 give 2 and empty text gives 0.
// Bytes are counted, not characters, so a character stored in three bytes uses three of the 54.
int TipsUI::descLines(std::string_view text) {
    return static_cast<int>((text.size() + kDescLineBytes - 1) / kDescLineBytes);
}

void TipsUI::setItemInfo(const Value& itemId) {
    const Value row = tsv::commonRow("item", itemId);
    if (!row.isTable()) return;
    // Undoes the growth of an earlier fill. Without this, two fills adding 25 each would leave the
    // panel 50 above the layout's height.
    itemTips_->setContentSize(itemTipsSize_);
    attrList_->setContentSize(listSize_);
    itemDesc_->setTextAreaSize(descArea_);
    nodeUp_->setPositionY(nodeUpY_);
    putIcon(itemHead_, itemId, Value(0), kItemHeadScale);
    itemName_->setString(langtool::getStr(row.get("itemName")));
    have_->setString(ownedText(itemId));
    money_->setString(priceText(itemId, row));
    // The left edge of the price, found after its text is set: at x 200 with width 40, scale 1 and
    // anchor 0.5 it is 180, which puts the coin at 177.
    const double start = money_->getPositionX() - money_->getContentSize().width *
                                                      money_->getScaleX() *
                                                      money_->getAnchorPoint().x;
    coin_->setPositionX(start - kCoinGap);
    if (row.getInt("itemType") == game::ITEM_TYPE["Equipment"]) {
        showEquipAttrs(itemId);
    } else {
        showDesc(row);
    }
}

// Works on a clone, so the template stays as it was. The attribute's text is looked up under
// equip_ plus its name and joined to the value with a plus sign. The caller places the cell.
Ref<engine::Node> TipsUI::createAttr(std::string_view attr, const Value& value) const {
    Ref<engine::Node> cell = cellTemplate_->clone();
    cell->setVisible(true);
    if (auto* label = dynamic_cast<engine::Text*>(cell.get()))
        label->setString(formatText("%s+%s", langtool::getStr(Value("equip_" + std::string(attr))),
                                    numberToText(value)));
    return cell;
}

void TipsUI::showEquipAttrs(const Value& itemId) {
    attrList_->setVisible(true);
    attrList_->setAnchorPoint({0, 1});
    attrList_->setScrollBarEnabled(false);
    attrList_->setItemsMargin(5);
    itemDesc_->setVisible(false);
    attrList_->removeAllItems();
    auto newRow = [this] {
        Ref<engine::Widget> row = refCast<engine::Widget>(rowTemplate_->clone());
        row->setVisible(true);
        // The row template carries the cell template as its child, so a fresh clone has to be
        // emptied before cells go in.
        row->removeAllChildren();
        attrList_->pushBackCustomItem(row);
        return row;
    };
    newRow();
    const Value equip = tsv::commonRow("equip", itemId);
    int cells = 0;
    Ref<engine::Widget> row;
    // ORDER_ATTRS fixes the order of the cells. Attributes that are absent, zero or negative are
    // skipped without advancing the count, so they leave no gap.
    for (std::string_view attr : ui::ORDER_ATTRS) {
        const Value value = equip.get(Value(attr));
        if (!value.isNumber() || value.asNumber() <= 0) continue;
        const int column = cells % kCellsPerRow;
        // The first counted attribute has column 0, so a row exists before any cell is added. The
        // third, with cells at 2, opens the second row of cells.
        if (column == 0) row = newRow();
        Ref<engine::Node> cell = createAttr(attr, value);
        cell->setPosition(kCellX[column], kCellY);
        cell->setName(std::to_string(column + 1));
        row->addChild(cell);
        ++cells;
    }
    const int rows = (cells + kCellsPerRow - 1) / kCellsPerRow;
    // Five cells make 3 rows, one above the two that fit, so the panel grows by 25.
    if (rows > kShownRows) growItemPanel(*attrList_, kListWidth, (rows - kShownRows) * kRowGrowth);
    attrList_->forceDoLayout();
}

void TipsUI::showDesc(const Value& row) {
    attrList_->setVisible(false);
    itemDesc_->setVisible(true);
    const std::string text = langtool::getStr(row.get("itemDesc"));
    itemDesc_->setString(text);
    const int lines = descLines(text);
    if (lines > kShownLines)
        growItemPanel(*itemDesc_, kDescWidth, (lines - kShownLines) * kRowGrowth);
}

// The added height goes to the panel and to the part alike, while the widths are set to fixed
// values. A text is resized through its text area, any other node through its content size. The
// changes are relative, so setItemInfo must have restored the layout's sizes first.
void TipsUI::growItemPanel(engine::Node& part, double partWidth, double added) {
    const engine::Size panel = itemTips_->getContentSize();
    itemTips_->setContentSize({kPanelWidth, panel.height + added});
    const engine::Size size = part.getContentSize();
    if (auto* text = dynamic_cast<engine::Text*>(&part))
        text->setTextAreaSize({partWidth, text->getTextAreaSize().height + added});
    else
        part.setContentSize({partWidth, size.height + added});
    nodeUp_->setPositionY(nodeUp_->getPositionY() + added);
}

void TipsUI::doMyEnterAni() {
    if (!nowTip_) return;
    // Read before the scale is zeroed, as the animation has to end on it: a panel at scale 1 goes
    // from 0 to 1.1 and back to 1.
    const double scale = nowTip_->getScale();
    nowTip_->setVisible(true);
    nowTip_->setScale(0);
    Ref<engine::LayerColor> cover = nodetool::addSwallowTouchesLayer(
        *this, SwallowTap::ignore(), {0, 0, 0, 0}, TapSound::silent(), std::string(kEnterLayer));
    cover->setLocalZOrder(kEnterLayerZ);
    // A weak reference, so the pending action neither keeps the layer alive nor touches it once it
    // is destroyed.
    WeakRef<engine::Node> held(cover.get());
    nowTip_->runAction(engine::actions::sequence(
        {engine::actions::scaleTo(kEnterUp, scale + kEnterGrow),
         engine::actions::scaleTo(kEnterDown, scale), engine::actions::call([held] {
             if (Ref<engine::Node> layer = held.lock()) layer->removeFromParent();
         })}));
}
