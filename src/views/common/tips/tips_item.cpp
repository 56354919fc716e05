/*
 * Builds an item tip by choosing a panel from the item's row, letting the fillers for that panel
 * write into it, and sizing the node to the result. onCreate fixes the order: read the row, load
 * the panel, run the panel's own fillers, then the common information. The fillers share no state
 * but the panel that uiWidget() returns, so it must be loaded before they run. A filler that makes
 * room in the middle of the panel first lowers what stands below, then calls growPanel, which
 * lifts the panel's children together.
 */
#include "views/common/tips/tips_item.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/item_count.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/currency_easy.h"
#include "uieasy/equip_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace {

constexpr std::string_view kTag = "[TipsItem]";
constexpr std::string_view kBackground = "3_lingsansucai_yq/tips_bj_%s.astc";
constexpr int kDescColour = 1;

// The type argument is dropped: the panel is chosen from the item row, so the data record is
// enough.
const TipNodeRegistration kRegistration{
    TipsItem::kNodeName,
    [](const Value&, const Value& data) -> Ref<engine::Node> { return TipsItem::create(data); }};

// A number for a format argument: the number's text, "" when absent.
std::string argText(const Value& v) {
    if (v.isNil()) return {};
    return v.isNumber() ? numberToText(v) : v.toString();
}

int64_t typeOf(const Value& row) {
    return row.getInt("itemType");
}

}  // namespace

Ref<TipsItem> TipsItem::create(const Value& data) {
    return make<TipsItem>({data});
}

std::string_view TipsItem::panelOf(const Value& itemId, const Value& row) {
    using game::ITEM_TYPE;
    const int64_t type = typeOf(row);
    if (type == ITEM_TYPE["LimitedUse"] || type == ITEM_TYPE["OnlySellMoney"] ||
        type == ITEM_TYPE["HGGiftProp"])
        return "panel_item_tip";
    // Equipment for which type26IsEquipment does not answer true goes on to the plain "panel_item"
    // and shows no attributes.
    if (type == ITEM_TYPE["Equipment"] && uieasy::type26IsEquipment(itemId) == true)
        return "panel_equip";
    if (type == ITEM_TYPE["OptionalTC"]) return "panel_select_box";
    return "panel_item";
}

void TipsItem::onCreate(Args args) {
    const Value data = uieasy::margs::at(args, 0);
    const Value row = tsv::commonRow("item", data.get("itemId"));
    if (!row.isTable()) return;
    const std::string_view panel = panelOf(data.get("itemId"), row);
    // The fillers dereference uiWidget() without a check, so nothing below may run after a failed
    // load.
    if (!loadResNode(panel)) return;
    if (panel == "panel_item_tip") {
        showCommonTip(data, row);
        showCommonDesc(data, row);
    } else if (panel == "panel_equip") {
        showEquip(data, row);
        showCommonDesc(data, row);
    } else if (panel == "panel_select_box") {
        showTreasureBox(data, row);
    } else {
        showCommonDesc(data, row);
    }
    showCommonInfo(data, row);
    // growPanel sizes the node too, but a panel that no filler grew, such as that of a chest
    // without entries, gets its size only here.
    setItemSizeAndPos();
}

// Goes together with a growPanel call of the same amount, which lifts every child of the panel.
// The named nodes so end at their old height while the rest rises: with 30 added, a named node at
// y 100 goes to 70 and back to 100, and a tip at 200 ends at 230, which opens 30 between them.
// Names the panel lacks are passed over.
void TipsItem::lower(std::initializer_list<std::string_view> names, double by) {
    for (std::string_view name : names)
        if (engine::Node* node = uiWidget()->getChildByName(name))
            node->setPositionY(node->getPositionY() - by);
}

void TipsItem::showCommonInfo(const Value& data, const Value& row) {
    engine::Node& panel = *uiWidget();
    const Value itemId = data.get("itemId");
    if (engine::Node* holder = panel.getChildByName("node_icon")) {
        if (Ref<engine::Node> icon = uieasy::createItem(itemId)) {
            icon->setScale(kIconScale);
            holder->addChild(icon);
        }
    }
    const Value quality = row.get("itemQuality");
    if (auto* name = dynamic_cast<engine::Text*>(panel.getChildByName("lab_name"))) {
        name->setString(langtool::getStr(row.get("itemName")));
        // A quality without an entry in the table keeps the colour the layout gave the name.
        if (auto c = ui::ITEM_QUALITY_COLOR_BRIGHT.find(quality.toInt()))
            name->setTextColor(colour4(*c));
    }
    if (auto* bg = dynamic_cast<engine::ImageView*>(panel.getChildByName("img_bg")))
        bg->loadTexture(formatText(kBackground, quality), engine::PictureSource::File);
    if (auto* have = dynamic_cast<engine::Text*>(panel.getChildByName("lab_have"))) {
        // Currencies have a counter of their own; the other types are counted as items through the
        // host.
        const double owned = typeOf(row) == game::ITEM_TYPE["Currency"]
                                 ? uieasy::getCurrencyCount(itemId)
                                 : uieasy::hostItemCount(itemId);
        have->setString(langtool::formatStr(Value("own_count"), numberToText(owned)));
    }
}

void TipsItem::showCommonDesc(const Value&, const Value& row) {
    engine::Node& panel = *uiWidget();
    engine::Node* holder = panel.getChildByName("node_desc");
    if (!holder) return;
    const std::string text = typeOf(row) == game::ITEM_TYPE["EquipmentFragments"]
                                 ? langtool::formatStr(Value("shop_equip_frag_detail"),
                                                       langtool::getStr(row.get("itemName")))
                                 : langtool::getStr(row.get("itemDesc"));
    Ref<engine::Label> label = labeltool::newLabel(text, kFontSize);
    label->setTextColor(textColour(kDescColour));
    label->setMaxLineWidth(kWrapWidth);
    setLineHeight(*label, kLineHeight);
    // Anchored at its top left on the holder's origin, the text runs downwards from the holder and
    // follows it when the panel's children are moved.
    label->setAnchorPoint({0, 1});
    label->setPosition(0, 0);
    label->setName("lab_desc");
    holder->addChild(label);
    // Only the height beyond kGrowLess is added: a label 120 high grows the panel by 110.
    growPanel(panel, label->getContentSize().height - kGrowLess);
}

void TipsItem::showCommonTip(const Value& data, const Value& row) {
    using game::ITEM_TYPE;
    engine::Node& panel = *uiWidget();
    auto* tip = dynamic_cast<engine::Text*>(panel.getChildByName("lab_tip"));
    if (!tip) return;
    const Value itemId = data.get("itemId");
    const int64_t type = typeOf(row);
    // The text key ends in the type number, so type 5 would read "use_get_tips_5"; the branches
    // below differ in the arguments they pass to it.
    const Value key("use_get_tips_" + std::to_string(type));
    std::string text;
    if (type == ITEM_TYPE["LimitedUse"]) {
        // attribute1 is the id of another item, whose name goes into the text, and attribute2 is
        // the amount. If either cannot be read, its argument is empty and the text still appears.
        const Value gained = tsv::commonRow("item", row.get("attribute1"));
        const std::string name = gained.isTable() ? langtool::getStr(gained.get("itemName")) : "";
        const std::optional<double> amount = uieasy::itemNumberCell(itemId, row, "attribute2");
        text = langtool::formatStr(key, name, amount ? numberToText(*amount) : std::string());
    } else if (type == ITEM_TYPE["OnlySellMoney"]) {
        const std::optional<double> price = uieasy::itemNumberCell(itemId, row, "itemPrice");
        // A price of -1, or none that can be read, means the item cannot be sold and takes the
        // text without a number.
        text = !price || *price == -1 ? langtool::getStr(Value("cant_sell"))
                                      : langtool::formatStr(key, numberToText(*price));
    } else {
        const Value gift = row.get("attribute1");
        text = langtool::formatStr(key, gift.isNil() ? std::string("?") : argText(gift));
    }
    tip->setString(text);
    // Width and spacing are set on the inner label, not through the widget, so refreshSize has to
    // run before the widget's height is read below.
    tip->getLabel()->setMaxLineWidth(kWrapWidth);
    setLineHeight(*tip->getLabel(), kLineHeight);
    tip->refreshSize();
    const double added = tip->getContentSize().height - kGrowLess;
    lower({"img_fgx_1", "node_desc"}, added);
    growPanel(panel, added);
}

void TipsItem::showEquip(const Value& data, const Value&) {
    engine::Node& panel = *uiWidget();
    engine::Node* anchor = panel.getChildByName("node_attr");
    Ref<engine::Node> line = addResNode("panel_attr");
    if (!anchor || !line) return;
    line->setVisible(false);
    // Counted after the hidden template line was added, so that a higher count later can only come
    // from attribute lines put into the panel.
    const size_t before = panel.getChildrenCount();
    uieasy::EquipAttrsOptions options;
    options.anchorPoint = engine::Vec2{0, 1};
    options.beginPos = anchor->getPosition();
    options.gap = {kAttrGapX, kAttrGapY};
    options.lineCount = 2;
    options.valueText = [](std::string_view attr, double v) {
        return uieasy::getAttrValueAccName(Value(attr), v);
    };
    const std::optional<double> below =
        uieasy::createEquipAttrs(data.get("itemId"), line.get(), &panel, options);
    // NOTE: without a line createEquipAttrs answers 0, which is no position: nothing grows.
    if (!below || panel.getChildrenCount() == before) return;
    // The growth is the distance from the anchor down to the position returned: an anchor at y 200
    // and an answer of 120 give 80.
    const double added = anchor->getPositionY() - *below;
    lower({"img_fgx_1", "node_desc"}, added);
    growPanel(panel, added);
}

void TipsItem::showTreasureBox(const Value& data, const Value& row) {
    engine::Node& panel = *uiWidget();
    engine::Node* holder = panel.getChildByName("node_items");
    if (!holder) return;
    const Value contents = row.get("attribute1");
    // An absent list is accepted silently and a value of another kind is logged; both leave the
    // entries empty and the panel at its layout height.
    if (!contents.isNil() && !contents.isTable())
        logf(LogLevel::Warn, kTag, "item {}: attribute1 is not a list ({}), read as absent",
             data.get("itemId").describe(), contents.describe());
    std::vector<config::ItemCount> entries;
    if (contents.isTable()) entries = config::itemCounts(contents);
    uieasy::ItemIconParams params;
    params.nameColor = true;
    params.bottomName = true;
    double x = 0;
    double lastHeight = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Value id(entries[i].id);
        const Value count(entries[i].count);
        Ref<engine::Node> icon = uieasy::createItem(id, count, Value(0), params);
        if (!icon) continue;
        icon->setScale(kIconScale);
        icon->setAnchorPoint({0.5, 1});
        // Measured after setScale, so the step to the next column and the height of the last row
        // use the size as drawn.
        const engine::Size box = icon->getBoundingBox().size;
        const size_t column = i % kChestColumns;
        if (column == 0) x = 0;
        // Integer division gives the row: with 4 columns, entry 5 (counted from 0) falls in row 1,
        // column 1, at y -171.
        icon->setPosition(x, -kChestRowStep * static_cast<double>(i / kChestColumns));
        x += box.width + kChestGap;
        lastHeight = box.height;
        // id and count are captured by value because the tap comes long after this loop's
        // variables are gone.
        nodetool::nodeOnClick(*icon, [id, count](engine::Node& tapped, engine::Touch&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                 makeMap({{"itemId", id}, {"count", count}}), &tapped);
        });
        holder->addChild(icon);
    }
    if (entries.empty()) return;
    // Rounds up to whole rows: 9 entries give (9 + 3) / 4 = 3. With a last icon 120 high the panel
    // then grows by 171 x 2 + 120 - 10 = 452.
    const double rows = static_cast<double>((entries.size() + kChestColumns - 1) / kChestColumns);
    growPanel(panel, kChestRowStep * (rows - 1) + lastHeight - kGrowLess);
}
