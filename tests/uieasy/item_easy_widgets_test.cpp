/*
 * Checks the helpers built around item icons: the selection marker, the tick mask, rows of icon
 * and text, dimmed looks and the first drop badge. The tests create real icons, pass them to a
 * helper, and look at the nodes it added, moved or recoloured. Part of the helpers are also called
 * by name through a table, where options arrive as records and results come back as values. Marker
 * and mask are reused between calls, so these tests compare the returned pointers as well as the
 * tree.
 */
#include "uieasy/item_easy_widgets.h"

#include <gtest/gtest.h>

#include <string>

#include "def/game_def.h"
#include "engine/ui/text.h"
#include "kit_widgets.h"
#include "uieasy/member_args.h"
#include "uieasy/table.h"

namespace {

using namespace uieasy;

constexpr int64_t kSilver = 10001;
constexpr int64_t kEquipment = 306;
constexpr int64_t kHeroFragment = 101;

class ItemWidgets : public KitWidgets {
protected:
    static Ref<engine::Node> icon(int64_t id) { return createItem(Value(id)); }
};

TEST_F(ItemWidgets, TheSelectionMarkerMovesFromIconToIcon) {
    Ref<engine::Node> a = icon(kEquipment);
    Ref<engine::Node> b = icon(kEquipment);
    // Without a marker argument a new one is made on the icon's frame. Passing that marker back in
    // moves it, so one node serves a whole list and at most one icon looks selected.
    engine::Node* marker = changeSelectedOnlyOneItem(a.get());
    ASSERT_TRUE(marker);
    EXPECT_TRUE(has(*a, "img_frame.img_selected"));
    EXPECT_EQ(changeSelectedOnlyOneItem(b.get(), marker), marker);
    EXPECT_FALSE(has(*a, "img_frame.img_selected"));
    EXPECT_EQ(at(*b, "img_frame.img_selected").localZOrder, 10);
    EXPECT_EQ(at(*b, "img_frame.img_selected").scaleX, 1.2);
    // No icon gives no marker, so the returned pointer has to be checked before use.
    EXPECT_FALSE(changeSelectedOnlyOneItem(nullptr));
}

TEST_F(ItemWidgets, TheTickMaskIsMadeOncePerIcon) {
    Ref<engine::Node> fragment = icon(kHeroFragment);
    TickMaskOptions o;
    o.itemType = game::ITEM_TYPE["CardFragments"];
    o.renderTag = 30;
    // The mask starts hidden and its tick draws one above the given tag, 30 + 1. A second call
    // finds the mask by its place on the icon and returns it, so calling this again for a reused
    // icon adds no layer.
    engine::Node* mask = createItemDarkTickMask(fragment.get(), o);
    ASSERT_TRUE(mask);
    EXPECT_EQ(createItemDarkTickMask(fragment.get(), o), mask);
    EXPECT_EQ(at(*fragment, "panel_tick").picture, "res/ui/Resources/baowu_yq/cz_yaan.astc");
    EXPECT_FALSE(at(*fragment, "panel_tick").visible);
    EXPECT_EQ(at(*fragment, "panel_tick.img_tick").drawTag, 31);
    // The mask covers the background, centre on centre.
    const engine::Rect maskBox = mask->getBoundingBox();
    // Minimum plus maximum is twice the centre, so equal sums mean equal centres even if the two
    // boxes differ in size.
    const engine::Rect bgBox = fragment->getChildByName("img_bg")->getBoundingBox();
    EXPECT_NEAR(maskBox.getMinX() + maskBox.getMaxX(), bgBox.getMinX() + bgBox.getMaxX(), 1e-9);
    EXPECT_NEAR(maskBox.getMinY() + maskBox.getMaxY(), bgBox.getMinY() + bgBox.getMaxY(), 1e-9);
    Ref<engine::Node> equipment = icon(kEquipment);
    // Default options carry no fragment type, which selects the other mask picture.
    createItemDarkTickMask(equipment.get(), {});
    EXPECT_EQ(at(*equipment, "panel_tick").picture, "res/ui/Resources/baowu_yq/cz_yaan_1.astc");
}

TEST_F(ItemWidgets, IconRowsPlaceIconAndText) {
    IconNumberOptions task;
    task.total = Value(1000);
    Ref<engine::Node> silver = createIconWithNumberInTask(Value(kSilver), Value(500), task);
    ASSERT_TRUE(silver);
    EXPECT_EQ(silver->getName(), "node_icon_with_content");
    ASSERT_EQ(silver->getChildren().size(), 2u);
    const engine::Node& coin = *silver->getChildren()[0];
    // Silver is drawn as a coin picture at scale 0.55; equipment, checked further down, uses the
    // layered icon at 0.5.
    EXPECT_EQ(coin.getScaleX(), 0.55);
    EXPECT_EQ(coin.getChildByName("img_bg"), nullptr);  // the coin picture, not the layered icon
    auto* text = dynamic_cast<engine::Text*>(silver->getChildren()[1].get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "x500/1000");
    EXPECT_EQ(
        createIconWithNumberInTask(Value(kEquipment), Value(2))->getChildren()[0]->getScaleX(),
        0.5);

    TotalCostOptions right;
    // An x anchor of 1 aligns the row to the right: the text ends at the row's right edge and the
    // icon stands 5 to the left of the text.
    right.anchor = {1, 0.5};
    Ref<engine::Node> row =
        createIconWithTotalandCost(Value(kEquipment), Value(3), Value(5), right);
    ASSERT_TRUE(row);
    const engine::Node& rowIcon = *row->getChildren()[0];
    const engine::Node& rowText = *row->getChildren()[1];
    EXPECT_EQ(rowText.getBoundingBox().getMaxX(), row->getContentSize().width);
    EXPECT_EQ(rowIcon.getBoundingBox().getMaxX() + 5, rowText.getBoundingBox().getMinX());

    // A holder loses its old row.
    Ref<engine::Node> holder = engine::Node::create();
    holder->addChild(createIconWithNumber(Value(kEquipment), "a"));
    IconNumberOptions again;
    // Naming the holder lets the call remove the row that is already there. The new row is still
    // added by the caller, so without this option the holder would end up with two children.
    again.node = holder.get();
    holder->addChild(createIconWithNumber(Value(kEquipment), "b", again));
    EXPECT_EQ(holder->getChildren().size(), 1u);
    EXPECT_FALSE(createIconWithNumber(Value(), "x"));
}

// The same rows through the table, their options as records.
TEST_F(ItemWidgets, TheTableReadsTheOptionRecords) {
    // A local table filled by addItemWidgets alone, so unlike the shared one it needs neither
    // load() nor a clear() afterwards.
    uieasy::Table t;
    addItemWidgets(t);
    // The returned value is kept in a variable because margs::node gives a plain pointer, which
    // does not keep the row alive.
    const Value silver = t.call("createIconWithNumberInTask", kSilver, 500,
                                makeMap({{"total", 1000}, {"fontSize", 26}}));
    engine::Node* row = margs::node(silver);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getChildren()[0]->getScaleX(), 0.55);
    EXPECT_EQ(at(*row->getChildren()[1], "").text, "x500/1000");

    const Value numberRow =
        t.call("createIconWithNumber", kEquipment, 12, makeMap({{"scale", 0.8}}));
    engine::Node* number = margs::node(numberRow);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getChildren()[0]->getScaleX(), 0.8);
    EXPECT_EQ(at(*number->getChildren()[1], "").text, "12");

    // The anchor arrives as a list of x and y and must have the same effect as the Vec2 in the
    // direct call: the text ends at the right edge.
    const Value costRow = t.call("createIconWithTotalandCost", kEquipment, 3, 5,
                                 makeMap({{"anchor", makeList({1, 0.5})}}));
    engine::Node* cost = margs::node(costRow);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->getChildren()[1]->getBoundingBox().getMaxX(), cost->getContentSize().width);
    // A missing item comes back as nil, the table's counterpart of a null node.
    EXPECT_TRUE(t.call("createIconWithTotalandCost", Value()).isNil());

    Ref<engine::Node> fragment = icon(kHeroFragment);
    const Value mask =
        t.call("createItemDarkTickMask", Value::object(fragment),
               makeMap({{"itemType", game::ITEM_TYPE["CardFragments"]}, {"renderTag", 30}}));
    EXPECT_EQ(at(*fragment, "panel_tick.img_tick").drawTag, 31);
    // No options are passed this time, yet the same mask comes back, so the record of the first
    // call keeps deciding how it looks.
    EXPECT_EQ(t.call("createItemDarkTickMask", Value::object(fragment)), mask);
}

TEST_F(ItemWidgets, DimmedLooksAndTheFirstDropBadge) {
    Ref<engine::Node> node = engine::Node::create();
    Ref<engine::Node> child = engine::Node::create();
    // A node two levels down is needed to show that dimming reaches the whole subtree and not just
    // the direct children.
    child->addChild(engine::Node::create());
    node->addChild(child);
    itemYaAnEnabled(node.get(), Dark::Yes);
    EXPECT_EQ(child->getChildren()[0]->getColor(), kDimColor);
    // Turning the dimming off restores white; the colour given here has no effect in that case.
    itemYaAnEnabled(node.get(), Dark::No, engine::Color3B{1, 2, 3});
    EXPECT_EQ(child->getColor(), (engine::Color3B{255, 255, 255}));

    Ref<engine::Node> item = icon(kEquipment);
    // The list names layers to leave alone: the frame keeps its white while the background is
    // dimmed and the icon is faded to opacity 120.
    itemDarkCommon(item.get(), Dark::Yes, {"img_frame"});
    EXPECT_EQ(at(*item, "img_icon").opacity, 120);
    EXPECT_EQ(at(*item, "img_bg").color, kDimColor);
    EXPECT_EQ(at(*item, "img_frame").color, (engine::Color3B{255, 255, 255}));

    Ref<engine::Node> first = createItemWithFirstDrop(Value(kEquipment), Value(2));
    bool badge = false;
    // The badge is recognised by its picture, wherever it stands among the children.
    for (const Ref<engine::Node>& c : first->getChildren())
        badge = badge || engine::inspectNode(*c, "")->picture == "text_yq/guochangdh_scbd.astc";
    EXPECT_TRUE(badge);
    // Unlike createItem, which returns null for a nil id, this helper still gives a node.
    EXPECT_TRUE(createItemWithFirstDrop(Value()));
}

}  // namespace
