#pragma once
// TipsItem: the item tip, the tips node of the tips type `item` ("views.common.tips.tips_item"),
// cut from "ui_tips_item". It is made with the data record {itemId, count} alone and shows the
// item's icon, name, owned count and text in the panel of its item type:
//
//   LimitedUse, OnlySellMoney, HGGiftProp      "panel_item_tip"    usage tip, description
//   wearable Equipment (type26IsEquipment)     "panel_equip"       attributes, description
//   OptionalTC (a chest to pick one item from) "panel_select_box"  the chest's contents
//   every other type                           "panel_item"        description
//
// each followed by the common information (icon, name, background, owned count). The fillers
// that add lines grow the panel downwards and move its content up by as much
// (setItemSizeAndPos2), so the node always holds the whole panel. An item id without a row
// leaves the node empty: an invisible tip that closes at the next tap. Design cells of the wrong
// kind read as absent, with a log line.
//
// The icons of a chest's contents open their own tips (showTipsView) over this one.

#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "views/common/tips/tips_node.h"

class TipsItem final : public TipsNode {
public:
    static constexpr std::string_view RESOURCE_FILENAME = "ui_tips_item";
    static constexpr std::string_view kNodeName = "views.common.tips.tips_item";

    static constexpr double kFontSize = 30;
    static constexpr double kLineHeight = 40;
    static constexpr double kWrapWidth = 490;
    static constexpr double kIconScale = 0.75;
    static constexpr double kGrowLess = 10;
    static constexpr double kAttrGapX = 245;
    static constexpr double kAttrGapY = 10;
    static constexpr int kChestColumns = 4;
    static constexpr double kChestGap = 52;
    static constexpr double kChestRowStep = 171;

    static Ref<TipsItem> create(const Value& data);
    const char* typeName() const override { return "TipsItem"; }

    // The panel the item row selects.
    static std::string_view panelOf(const Value& itemId, const Value& row);

    // The fillers, each for the data record and its item row.
    void showCommonInfo(const Value& data, const Value& row);
    void showCommonDesc(const Value& data, const Value& row);
    void showCommonTip(const Value& data, const Value& row);
    void showEquip(const Value& data, const Value& row);
    void showTreasureBox(const Value& data, const Value& row);

protected:
    std::string_view resourceFileName() const override { return RESOURCE_FILENAME; }
    void onCreate(Args args) override;

private:
    // Moves the named nodes of the panel down by the height a filler added above them.
    void lower(std::initializer_list<std::string_view> names, double by);
};
