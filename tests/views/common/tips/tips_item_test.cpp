/*
 * Checks the tip built for one item id: which panel its type loads, which texts and icons land on
 * that panel, and how the panel's height follows its content. Each test puts any extra table rows
 * and owned counts in place first, creates the tip, then reads its nodes by dotted paths that
 * begin with the loaded panel's name. Expected heights add measured text or icon sizes to fixed
 * layout numbers, so the checks follow the laid-out sizes instead of fixing them.
 */
#include "views/common/tips/tips_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "log_capture.h"
#include "uieasy/tips_easy.h"
#include "views/common/item_widgets_fixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

class ItemTips : public test::ItemWidgetsFixture {
public:
    // The count of 1 belongs to the shown record; it is separate from the owned amount, which the
    // tests set through the fixture's currencies_ and items_.
    static Ref<TipsItem> tip(int64_t id) {
        return TipsItem::create(makeMap({{"itemId", id}, {"count", 1}}));
    }
    // A node without text reads as an empty string, so comparing with "" does not tell the two
    // apart.
    static std::string text(const Node& tip, std::string_view path) {
        return at(tip, path).text.value_or("");
    }
    // The panel the tip loaded.
    static std::string panel(const TipsItem& tip) {
        // An item without a row loads no panel, and the empty name then stands for that.
        return tip.uiWidget() ? tip.uiWidget()->getName() : std::string();
    }
};

TEST_F(ItemTips, TheItemTypeChoosesThePanel) {
    // Both added rows carry the name, quality and icon that the common checks in the loop read, so
    // they differ from the stock items only in what chooses the panel.
    itemRow(450, R"({"itemType": 26, "itemQuality": 3, "itemName": "item_name_201",
                     "itemDesc": "item_desc_201", "itemIcon": "item_icon/201"})");
    itemRow(9014, R"({"itemType": 14, "itemQuality": 4, "itemName": "item_name_901",
                      "itemDesc": "item_desc_901", "itemIcon": "item_icon/901"})");
    const struct {
        const char* what;
        int64_t id;
        const char* panel;
    } cases[] = {
        {"limited use", 901, "panel_item_tip"},
        {"sold for money", 601, "panel_item_tip"},
        {"gift prop", 9014, "panel_item_tip"},
        {"wearable equipment", 201, "panel_equip"},
        {"equipment kept as material", 450, "panel_item"},
        {"optional chest", 920, "panel_select_box"},
        {"currency", 10001, "panel_item"},
        {"chest", 910, "panel_item"},
        {"equipment fragments", 2211, "panel_item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TipsItem> t = tip(c.id);
        // The paths below are built from the panel that was really loaded, so a wrong choice fails
        // here and the common checks still run on existing nodes.
        EXPECT_EQ(panel(*t), c.panel);
        // The node holds the whole panel, anchored at its centre.
        EXPECT_EQ(t->getContentSize(), t->uiWidget()->getContentSize());
        EXPECT_EQ(t->getAnchorPoint(), Vec2(0.5, 0.5));
        EXPECT_TRUE(t->isTouchEnabled());
        // Swallowing keeps a touch on the tip from reaching the nodes beneath it.
        EXPECT_TRUE(t->isSwallowTouches());
        // The common information on every panel.
        EXPECT_EQ(text(*t, panel(*t) + ".lab_name"),
                  langtool::getStr(tsv::commonRow("item", Value(c.id)).get("itemName")));
        EXPECT_EQ(at(*t, panel(*t) + ".node_icon").childCount, 1u);
        const int64_t quality = tsv::commonRow("item", Value(c.id)).getInt("itemQuality");
        // The quality number is part of the picture name: item 9014 with quality 4 must show
        // tips_bj_4.
        EXPECT_EQ(at(*t, panel(*t) + ".img_bg").picture,
                  "3_lingsansucai_yq/tips_bj_" + std::to_string(quality) + ".astc");
    }
    // Without a row the node stays empty.
    Ref<TipsItem> none = tip(99999);
    // The node itself is still created for an unknown id, so callers get a valid object of size
    // zero.
    EXPECT_EQ(none->uiWidget(), nullptr);
    EXPECT_EQ(none->getContentSize(), Size(0, 0));
}

TEST_F(ItemTips, TheUsageTipOfEachType) {
    // Rows 9501 to 9503 differ only in itemPrice: -1, absent, and text. All three must end in the
    // same cannot-sell line.
    itemRow(9501, R"({"itemType": 5, "itemQuality": 3, "itemName": "item_name_601",
                      "itemDesc": "item_desc_601", "itemIcon": "item_icon/601", "itemPrice": -1})");
    itemRow(9502, R"({"itemType": 5, "itemQuality": 3, "itemName": "item_name_601",
                      "itemDesc": "item_desc_601", "itemIcon": "item_icon/601"})");
    itemRow(9503, R"({"itemType": 5, "itemQuality": 3, "itemName": "item_name_601",
                      "itemDesc": "item_desc_601", "itemIcon": "item_icon/601",
                      "itemPrice": "cheap"})");
    // attribute1 names the item that is gained and attribute2 the amount. No row exists for 99999,
    // so the name slot is empty while the 3 is still printed.
    itemRow(9401, R"({"itemType": 4, "itemQuality": 3, "itemName": "item_name_901",
                      "itemDesc": "item_desc_901", "itemIcon": "item_icon/901",
                      "attribute1": 99999, "attribute2": 3})");
    // Without attribute1 the gift's number is shown as "?"; row 9015 is the same gift with the
    // number 7.
    itemRow(9014, R"({"itemType": 14, "itemQuality": 4, "itemName": "item_name_901",
                      "itemDesc": "item_desc_901", "itemIcon": "item_icon/901"})");
    itemRow(9015, R"({"itemType": 14, "itemQuality": 4, "itemName": "item_name_901",
                      "itemDesc": "item_desc_901", "itemIcon": "item_icon/901", "attribute1": 7})");
    // The capture has to exist before the tips are created, because the message checked at the end
    // is logged while they are built.
    test::LogCapture log;
    const struct {
        const char* what;
        int64_t id;
        std::string text;
    } cases[] = {
        {"a potion", 901,
         langtool::formatStr(Value("use_get_tips_4"), langtool::getStr(Value("item_name_10020")),
                             "100")},
        {"a use whose item has no row", 9401,
         langtool::formatStr(Value("use_get_tips_4"), "", "3")},
        {"a price", 601, langtool::formatStr(Value("use_get_tips_5"), "200")},
        {"price -1", 9501, langtool::getStr(Value("cant_sell"))},
        {"no price", 9502, langtool::getStr(Value("cant_sell"))},
        {"a price in text", 9503, langtool::getStr(Value("cant_sell"))},
        {"a gift without its number", 9014, langtool::formatStr(Value("use_get_tips_14"), "?")},
        {"a gift", 9015, langtool::formatStr(Value("use_get_tips_14"), "7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TipsItem> t = tip(c.id);
        EXPECT_EQ(text(*t, "panel_item_tip.lab_tip"), c.text);
    }
    // On screen a price in text looks just like no price, so the log line is what tells a bad row
    // from an item that is not for sale.
    EXPECT_TRUE(log.contains("item 9503: itemPrice is not a number"));
}

TEST_F(ItemTips, TheTextsGrowThePanelDownwardsAndTheBackgroundCoversIt) {
    Ref<TipsItem> t = tip(901);
    Node& panel = *t->uiWidget();
    // The states are read after the tip is complete, so the heights used below already include the
    // wrapping.
    const engine::NodeState tipLine = at(*t, "panel_item_tip.lab_tip");
    const engine::NodeState desc = at(*t, "panel_item_tip.node_desc.lab_desc");
    EXPECT_EQ(desc.text, langtool::getStr(Value("item_desc_901")));
    // With its anchor at the top left the description keeps its upper edge and extends downwards
    // as it gets longer.
    EXPECT_EQ(desc.anchor, Vec2(0, 1));
    // Each text grows the panel by its height less 10.
    const double grown = 190 + tipLine.contentSize.height - 10 + desc.contentSize.height - 10;
    EXPECT_DOUBLE_EQ(panel.getContentSize().height, grown);
    EXPECT_EQ(at(*t, "panel_item_tip.img_bg").contentSize, panel.getContentSize());
    EXPECT_EQ(at(*t, "panel_item_tip.img_bg").position, Vec2(0, 0));
    // The header stays at the top, the description ends 25 above the bottom.
    EXPECT_DOUBLE_EQ(at(*t, "panel_item_tip.lab_name").position.y, grown - 40);
    const Node* descNode = t->getChildByPath("panel_item_tip.node_desc.lab_desc");
    // The description hangs under node_desc, not directly under the panel, so its lower left
    // corner goes through world space to be measured in the panel's own coordinates.
    EXPECT_DOUBLE_EQ(panel.convertToNodeSpace(descNode->convertToWorldSpace({0, 0})).y, 25);
    // A long description wraps at 490.
    auto* label = dynamic_cast<const engine::Label*>(descNode);
    EXPECT_EQ(label->getMaxLineWidth(), TipsItem::kWrapWidth);
}

TEST_F(ItemTips, WearableEquipmentListsItsAttributesTwoToARow) {
    Ref<TipsItem> equipment = tip(201);
    Node& panel = *equipment->uiWidget();
    std::vector<const Node*> lines;
    // The attribute cells keep their template's name. The template itself is a child of the tip,
    // not of the panel, so it is not counted here.
    for (const Ref<Node>& child : panel.getChildren())
        if (child->getName() == "panel_attr") lines.push_back(child.get());
    const Value row = tsv::commonRow("equip", Value(201));
    size_t positive = 0;
    // An attribute that is absent, not a number, zero or negative gets no cell, so only the
    // positive ones are counted.
    for (std::string_view attr : ui::ORDER_ATTRS)
        positive += row.get(Value(attr)).isNumber() && row.get(Value(attr)).asNumber() > 0;
    // At least one cell is needed, because lines[0] and lines.back() are read below.
    ASSERT_GT(positive, 0u);
    ASSERT_EQ(lines.size(), positive);
    const Vec2 first = lines[0]->getPosition();
    if (lines.size() > 1) {
        EXPECT_EQ(lines[1]->getPosition(), Vec2(first.x + 245, first.y));
    }
    // The template stays hidden on the node.
    EXPECT_FALSE(equipment->getChildByName("panel_attr")->isVisible());
    // The panel grew by the rows' height; the separator lies below the last row.
    const double rows = static_cast<double>((positive + 1) / 2);
    const double rowsHeight = rows * 34 + (rows - 1) * 10;
    const engine::NodeState desc = at(*equipment, "panel_equip.node_desc.lab_desc");
    EXPECT_DOUBLE_EQ(panel.getContentSize().height,
                     175 + rowsHeight + desc.contentSize.height - 10);
    // A row reaches 34 down from its position, so the separator has to be lower than that edge.
    EXPECT_LT(at(*equipment, "panel_equip.img_fgx_1").position.y,
              lines.back()->getPosition().y - 34);
    // Equipment without a positive attribute adds no row and does not grow.
    tsv::common("equip").set(201, makeTable());
    Ref<TipsItem> bare = tip(201);
    EXPECT_DOUBLE_EQ(bare->uiWidget()->getContentSize().height,
                     175 + at(*bare, "panel_equip.node_desc.lab_desc").contentSize.height - 10);
}

TEST_F(ItemTips, ANineItemChestLaysRowsOfFourFourAndOne) {
    Ref<TipsItem> chest = tip(920);
    Node& items = *chest->getChildByPath("panel_select_box.node_items");
    // The count is asserted because icons[0] and icons[8] are read without a further check.
    ASSERT_EQ(items.getChildrenCount(), 9u);
    const auto& icons = items.getChildren();
    // The bounding box includes the 0.75 scale, so the column step is the icon's width on screen
    // plus a gap of 52.
    const double width = icons[0]->getBoundingBox().size.width;
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        // Icon 5 is in column 5 % 4 = 1 and row 5 / 4 = 1, so it lies at (width + 52, -171).
        EXPECT_EQ(icons[i]->getPosition(), Vec2(static_cast<double>(i % 4) * (width + 52),
                                                -171.0 * static_cast<double>(i / 4)));
        // The anchor is the middle of the upper edge, so icons of different heights still line up
        // along the top of a row.
        EXPECT_EQ(icons[i]->getAnchorPoint(), Vec2(0.5, 1));
        EXPECT_EQ(icons[i]->getScaleX(), 0.75);
        // The name below the icon, in its quality's colour, without the count.
        EXPECT_TRUE(icons[i]->getChildByName("lab_name_bottom"));
    }
    const double last = icons[8]->getBoundingBox().size.height;
    // Two full row steps come before the last row, which adds only its own height less 10: a last
    // icon 120 high gives 160 + 342 + 110 = 612.
    EXPECT_DOUBLE_EQ(chest->uiWidget()->getContentSize().height, 160 + 171 * 2 + last - 10);
}

TEST_F(ItemTips, ChestContentsThatAreNoListOrNoPairsAreSkipped) {
    // Row 9701 has no contents at all, 9702 has text in their place, and 9703 mixes usable pairs
    // with broken entries.
    itemRow(9701, R"({"itemType": 7, "itemQuality": 3, "itemName": "item_name_920",
                      "itemDesc": "item_desc_920", "itemIcon": "item_icon/920"})");
    itemRow(9702, R"({"itemType": 7, "itemQuality": 3, "itemName": "item_name_920",
                      "itemDesc": "item_desc_920", "itemIcon": "item_icon/920",
                      "attribute1": "many"})");
    itemRow(9703, R"({"itemType": 7, "itemQuality": 3, "itemName": "item_name_920",
                      "itemDesc": "item_desc_920", "itemIcon": "item_icon/920",
                      "attribute1": [[10001, 5], "gold", [901], [901, 2]]})");
    test::LogCapture log;
    for (const int64_t id : {9701, 9702}) {
        SCOPED_TRACE(id);
        Ref<TipsItem> empty = tip(id);
        EXPECT_EQ(at(*empty, "panel_select_box.node_items").childCount, 0u);
        // Without icons the panel keeps its layout height; the 10 taken off below a filled list
        // must not be taken off here.
        EXPECT_DOUBLE_EQ(empty->uiWidget()->getContentSize().height, 160);
    }
    EXPECT_TRUE(log.contains("item 9702: attribute1 is not a list"));
    Ref<TipsItem> two = tip(9703);
    // "gold" is no list and [901] has no count, so [10001, 5] and [901, 2] remain. A bad entry
    // costs only itself, not the rest of the chest.
    EXPECT_EQ(at(*two, "panel_select_box.node_items").childCount, 2u);
}

TEST_F(ItemTips, TheOwnedCountOfACurrencyIsTheCurrencyAmount) {
    // Id 10001 gets different amounts in the two stores, so the text shows which one was read:
    // 5000 from the currencies, not 3 from the items.
    currencies_.set(10001, 5000);
    items_.set(10001, 3);
    items_.set(901, 4);
    EXPECT_EQ(text(*tip(10001), "panel_item.lab_have"),
              langtool::formatStr(Value("own_count"), "5000"));
    EXPECT_EQ(text(*tip(901), "panel_item_tip.lab_have"),
              langtool::formatStr(Value("own_count"), "4"));
    // Nothing is set for 902, and it must read as 0, not as a blank.
    EXPECT_EQ(text(*tip(902), "panel_item_tip.lab_have"),
              langtool::formatStr(Value("own_count"), "0"));
}

TEST_F(ItemTips, EquipmentFragmentsTellWhatTheyMake) {
    Ref<TipsItem> fragments = tip(2211);
    // For fragments the description is a format string filled with the item's name, in place of
    // the row's plain description.
    EXPECT_EQ(text(*fragments, "panel_item.node_desc.lab_desc"),
              langtool::formatStr(Value("shop_equip_frag_detail"),
                                  langtool::getStr(Value("item_name_2211"))));
}

TEST_F(ItemTips, TheKitMakesTheItemTipForTheItemType) {
    // The factory gives back a plain Node, so the cast is what proves which class was made. The
    // record has no count, which must not stop the tip from being built.
    Ref<Node> made =
        uieasy::getTipsAccType(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", 901}}));
    ASSERT_TRUE(dynamic_cast<TipsItem*>(made.get()));
}

}  // namespace
