#pragma once
// The UI kit's item information tips (module tips_easy): what a touch on an item icon, hero head,
// skill, guild badge or player head opens, the tip node of each tip type, the placement of a tip
// popup beside the touched node so that it stays on the screen, and the attribute lines of an
// equipment tip. The tips entrance itself is box_easy's showTips.
//
// Placement works in screen coordinates (origin at the lower left, the display's size in design
// units, gDisplay.newFrameSize); the touched node's point is its anchor in screen coordinates.
// A tip without a parent is added to the placement's parent at z-order 999 (style LR's centre
// fallback: 0); one that has a parent only moves.

#include <functional>
#include <optional>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/table.h"

namespace uieasy {

// Gap between a tip and the node in the placement direction, and the margin kept from the
// screen's edges.
inline constexpr double kTipHGap = 30;
inline constexpr double kTipWGap = 13;

// The tip node of a tip type ("views.common.tips.tips_item" ...); empty for a type without one.
std::string_view tipNodeName(const Value& type);
// Makes the tip node of that name: (type, data); the item tip takes the data only. The common
// screens register theirs; getTipsAccType answers nothing for a name without a maker.
using TipNodeMaker = std::function<Ref<engine::Node>(const Value& type, const Value& data)>;
void registerTipNode(std::string_view nodeName, TipNodeMaker maker);
// The maker registered under the name; empty when there is none.
TipNodeMaker tipNodeMaker(std::string_view nodeName);
Ref<engine::Node> getTipsAccType(const Value& type, const Value& data);

// The placements: (tip, node, parent) -> the tip; nothing happens when one is missing.
engine::Node* showItemInfoCommonStyle(engine::Node* tip, engine::Node* node, engine::Node* parent);
engine::Node* showItemInfoStyleLR(engine::Node* tip, engine::Node* node, engine::Node* parent);
// showItemInfoStyleLR as the function value showTipsView takes.
Value styleLRPlacement();
enum class Below { No, Yes };
engine::Node* showItemInfoStyle1(engine::Node* tip, engine::Node* node, engine::Node* parent,
                                 Below below = Below::No);
enum class Left { No, Yes };
engine::Node* showItemInfoStyle2(engine::Node* tip, engine::Node* node, engine::Node* parent,
                                 Left left = Left::No);
engine::Node* showItemInfoStyle3(engine::Node* tip, engine::Node* node, engine::Node* parent);
engine::Node* showItemInfoStyle4(engine::Node* tip, engine::Node* node, engine::Node* parent);
using PlaceFn = std::function<void(engine::Node& tip, engine::Node& node, engine::Node& parent)>;
// The placements' last resort: the tip's centre at the screen's centre (added to the parent at
// that z-order when it has no parent).
inline constexpr int kTipZOrder = 999;
void placeTipAtScreenCentre(engine::Node& tip, engine::Node& parent, int zOrder = kTipZOrder);

// The entry point of a touch: an item opens its hero, skin, weapon or treasure screen, or the
// tips entrance; an item without a row opens nothing; every other type goes to showTips.
// placeFn is a placement member (a function value or nil), options a record or nil.
void showTipsView(const Value& type, const Value& data, engine::Node* node,
                  const Value& placeFn = Value(), const Value& options = Value());
// Builds the tip in place under the parent (default: the node), placed by placeFn or the common
// style, popped in unless NoAnim::Yes.
enum class NoAnim { No, Yes };
Ref<engine::Node> showTipsPopup(const Value& type, const Value& data, engine::Node* node,
                                engine::Node* parent = nullptr, PlaceFn placeFn = {},
                                NoAnim noAnim = NoAnim::No);

// A screen-sized touch blocker "layer_tips" one z-order below the view's "panel_up" (nothing
// without one); a touch on it removes it with the close sound. dim: grey at 100 instead of clear.
enum class Dim { No, Yes };
Ref<engine::Node> createFullScreenLayerForTips(engine::Node* view, Dim dim = Dim::No);
// The same on any node, without the "panel_up" rule.
Ref<engine::Node> createFullScreenLayer(engine::Node* node, Dim dim = Dim::No);

// An attribute's value as the attribute shows it ("+24", "+5%"); nothing for an unknown name.
using AttrValueText = std::function<std::optional<std::string>(std::string_view attr, double)>;
struct EquipAttrsOptions {
    engine::Vec2 beginPos;
    engine::Vec2 gap;
    int lineCount = 2;
    std::optional<engine::Vec2> anchorPoint;
    std::optional<engine::Color4B> typeColor;
    std::optional<engine::Color4B> valueColor;
    // The value text; without one every value shows as "+" and the value.
    AttrValueText valueText;
};
// Clones the template ("lab_name", "lab_value") once per positive attribute of the equipment's
// `equip` row, in ORDER_ATTRS order, lineCount to a row, under the parent. The y below the last
// line, 0 when there is none; nothing without an id.
std::optional<double> createEquipAttrs(const Value& equipItemId, const engine::Node* templ,
                                       engine::Node* parent, const EquipAttrsOptions& options);

void addTipsEasy(Table& table);

}  // namespace uieasy
