#pragma once
// The smaller item members around the item icon (module item_easy): the moving selection marker
// and tick mask of multi-select lists, the dimmed looks of claimed or locked rewards,
// icon-and-text rows, the first-clear reward icon and the icon sheets. None keeps state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/item_easy.h"
#include "uieasy/table.h"

namespace uieasy {

// Moves the marker (made on first use) onto the icon's frame as "img_selected" and returns it;
// a screen passes it back on the next pick, so one icon is marked. Nothing without an icon or
// frame.
engine::Node* changeSelectedOnlyOneItem(engine::Node* icon, engine::Node* marker = nullptr);

struct TickMaskOptions {
    int64_t itemType = 0;  // 0: a hero (Card)
    int renderTag = 0;
    std::string tickRes = "res/ui/Resources/activity_yq/duli/dl_142/tzl_gou.astc";
};
// The icon's hidden dark mask "panel_tick" with its tick; made once per icon.
engine::Node* createItemDarkTickMask(engine::Node* icon, const TickMaskOptions& options = {});

// Loads the four icon sheets.
void loadAllIconPlist();

struct TotalCostOptions {
    engine::Vec2 anchor{0.5, 0.5};
    double fontSize = 20;
    engine::Color4B color{255, 255, 255, 255};
    std::optional<double> outline;
    engine::Color4B outlineColor{0, 0, 0, 255};
    double scale = 1;
    int64_t iconType = ui::ITEM_SHOW_TYPE["small"];
    engine::Node* node = nullptr;  // holder whose old row is removed
};
// The icon beside "held/needed", as "node_icon_with_total_and_cost".
Ref<engine::Node> createIconWithTotalandCost(const Value& itemId, const Value& held = Value(0),
                                             const Value& needed = Value(0),
                                             const TotalCostOptions& options = {});

struct IconNumberOptions {
    std::optional<double> scale;
    std::optional<int64_t> iconStyle;
    double fontSize = 20;
    engine::Color4B color{255, 255, 255, 255};
    engine::Vec2 offset{0, 0};  // x: the gap between icon and text
    Value total;                // task rows: count and total
    engine::Node* node = nullptr;
    bool test = false;
};
// A task reward or cost: the coin picture at 0.55 for a generic currency, the icon at 0.5 for
// any other item, with "x" count (and "/" total).
Ref<engine::Node> createIconWithNumberInTask(const Value& itemId, const Value& count = Value(0),
                                             IconNumberOptions options = {});
// The icon beside a text, as "node_icon_with_content".
Ref<engine::Node> createIconWithNumber(const Value& itemId, std::string_view text = "",
                                       const IconNumberOptions& options = {});

// The common icon with the running light and the first-clear badge.
Ref<engine::Node> createItemWithFirstDrop(const Value& itemId, const Value& count = Value(0),
                                          ItemIconParams params = {});

enum class Dark { No, Yes };
inline constexpr engine::Color3B kDimColor{140, 140, 140};
// Tints every child and grandchild of the node: the dim colour (or the one given) when dark,
// white when not.
void itemYaAnEnabled(engine::Node* node, Dark dark = Dark::No,
                     std::optional<engine::Color3B> color = std::nullopt);
// Greys every direct child of the icon but the named layers; the icon image also fades.
void itemDarkCommon(engine::Node* icon, Dark dark, const std::vector<std::string>& keep = {});

// These members of item_easy in the table.
void addItemWidgets(Table& table);

}  // namespace uieasy
