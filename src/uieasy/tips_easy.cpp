/*
 * Builds tips and places them next to the node they explain. A request goes from its type number
 * to a node name, then to the maker registered under that name, then to a placement function and
 * the popup animation; some item types open a view on the host's stack instead. Placement takes
 * the node's world position, turns it into the parent's space and sets the tip there. Other
 * functions add tap-to-close layers and lay out equipment attributes in rows. Makers must be
 * registered before a tip of their kind is asked for.
 */
#include "uieasy/tips_easy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/layer.h"
#include "settings/display.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/langtool.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace uieasy {

namespace {

using engine::Node;
using engine::Vec2;

constexpr std::string_view kTipsModule = "tips_easy";
constexpr std::string_view kTag = "[uieasy]";
constexpr std::string_view kHandbookView = "city.card.handbookitem";
constexpr std::string_view kWeaponView = "common.tips.tip_shenbing";
constexpr std::string_view kTreasureView = "common.tips.tip_baowu";
constexpr std::string_view kTipsLayer = "layer_tips";
constexpr std::string_view kPanelUp = "panel_up";

// Several types share one node name, and so one maker. The maker is handed the type as well, which
// lets it tell such types apart.
constexpr std::pair<std::string_view, std::string_view> kTipNodes[] = {
    {"item", "views.common.tips.tips_item"},        {"gem", "views.common.tips.tips_gem_suit"},
    {"guild", "views.common.tips.tips_guild"},      {"guildCoin", "views.common.tips.tips_guild"},
    {"hero", "views.common.tips.tips_hero"},        {"talent", "views.common.tips.tips_hero"},
    {"skill", "views.common.tips.tips_hero"},       {"enemySkill", "views.common.tips.tips_hero"},
    {"friend", "views.common.tips.tips_player"},    {"pvp", "views.common.tips.tips_player"},
    {"worldBoss", "views.common.tips.tips_player"}, {"team", "views.common.tips.tips_player"},
    {"SBSkill", "views.common.tips.tips_other"},
};

// The map is built on the first call, so makers can be registered even from static initialisers of
// other source files, whatever order those run in.
std::map<std::string, TipNodeMaker, std::less<>>& tipMakers() {
    static std::map<std::string, TipNodeMaker, std::less<>> makers;
    return makers;
}

engine::Size screenSize() {
    return gDisplay.newFrameSize;
}

Vec2 worldPos(const Node& node) {
    return node.convertToWorldSpaceAR({0, 0});
}

// A tip that already has a parent stays under it with its old z-order; zOrder counts just for a
// tip that is added here. The callers still compute the position in the space of the parent they
// were given.
void addTip(Node& tip, Node& parent, int zOrder = kTipZOrder) {
    if (!tip.getParent()) parent.addChild(Ref<Node>(&tip), zOrder);
}

struct Room {
    bool up, down, left, right;
};

// Tests each side for the tip's whole size plus a gap, measured from the node's edge and not from
// its anchor. For example, on a screen 1000 high with a gap of 10, a node at y 900 reaching 50 up
// leaves no room for a tip 100 high: 900 + 50 + 100 + 10 is 1060. The tip is only measured, so it
// needs no parent yet.
Room roomAround(const Node& tip, const Node& node) {
    const Vec2 p = worldPos(node);
    const engine::Rect t = tip.getBoundingBox();
    const nodeex::FourDirDis n = nodeex::getAP2FourDirDis(node);
    const engine::Size s = screenSize();
    return {p.y + n.up + t.size.height + kTipHGap <= s.height,
            p.y - n.down - t.size.height - kTipHGap >= 0,
            p.x - n.left - t.size.width - kTipWGap >= 0,
            p.x + n.right + t.size.width + kTipWGap <= s.width};
}

// Styles 3 and 4: above the node inside the parent, else beside it.
struct AboveOrBeside {
    double upGap;
    double sideGap;
    bool clampSideways;
};

// Works within the parent's content size, not the screen. With style 3, a parent of 800 × 1000, a
// node of 100 × 100 at (600, 900) and a tip of 200 × 300, the top would be 900 + 300 + 50 + 15 =
// 1265, above 990, so the tip goes beside the node. The node is right of the middle, so x becomes
// 600 - (100 + 50 + 15) = 435, and y is lowered to 1000 - 150 - 10 = 840. The half sizes assume
// centred anchors.
Node* placeAboveOrBeside(Node* tip, Node* node, Node* parent, AboveOrBeside g) {
    if (!tip || !node || !parent) return tip;
    constexpr double kTopMargin = 10;
    Vec2 q = parent->convertToNodeSpace(worldPos(*node));
    const engine::Size t = tip->getContentSize();
    const engine::Size n = node->getContentSize();
    const engine::Size p = parent->getContentSize();
    const double side = q.x > p.width / 2 ? -1 : 1;
    if (q.y + t.height + n.height / 2 + g.upGap > p.height - kTopMargin) {
        q.x += side * (t.width / 2 + n.width / 2 + g.sideGap);
        if (q.y + t.height / 2 > p.height - kTopMargin) q.y = p.height - t.height / 2 - kTopMargin;
    } else {
        q.y += t.height / 2 + n.height / 2 + g.upGap;
        // Pulls a tip that comes too near a side edge back to 15 from it. A tip 200 wide with its
        // centre at x 90 is below the limit of 105 and moves to 115.
        if (g.clampSideways) {
            if (q.x < t.width / 2 + 5)
                q.x = t.width / 2 + 15;
            else if (q.x + t.width / 2 + 6 > p.width)
                q.x = p.width - t.width / 2 - 15;
        }
    }
    addTip(*tip, *parent);
    tip->setPosition(q);
    return tip;
}

// Reads whichever field is named, attribute2 included. An absent field becomes -1, so the opened
// view gets a number and not nil.
Value attr1OrMinus(const Value& row, const char* field) {
    const Value v = row.get(field);
    return v.isNil() ? Value(-1) : v;
}

// The host's stackUI hook is optional. Without it the request is logged and dropped, and the
// caller isn't told.
void stack(std::string_view view, std::vector<Value> args) {
    if (!host().stackUI) {
        logf(LogLevel::Warn, kTag, "no view stack: {} not opened", view);
        return;
    }
    host().stackUI(view, args);
}

// A value that is no function gives an empty PlaceFn, which makes showTipsPopup fall back to the
// common placement. The lambda holds its own copy of fn, so it can outlive the call's arguments.
// What fn returns is ignored.
PlaceFn placeFnOf(const Value& fn) {
    if (!fn.isFunction()) return {};
    return [fn](Node& tip, Node& node, Node& parent) {
        fn(margs::handle(Ref<Node>(&tip)), margs::handle(Ref<Node>(&node)),
           margs::handle(Ref<Node>(&parent)));
    };
}

std::string plusValue(double v) {
    return "+" + numberToText(v);
}

}  // namespace

// The tip's anchor lands on the middle of the screen, so the tip looks centred only with a centred
// anchor.
void placeTipAtScreenCentre(Node& tip, Node& parent, int zOrder) {
    addTip(tip, parent, zOrder);
    const engine::Size s = screenSize();
    tip.setPosition(parent.convertToNodeSpace({s.width / 2, s.height / 2}));
}

std::string_view tipNodeName(const Value& type) {
    if (!type.isNumber()) return {};
    for (const auto& [name, node] : kTipNodes)
        if (ui::TIPS_TYPE.find(name) == type.asNumber()) return node;
    return {};
}

void registerTipNode(std::string_view nodeName, TipNodeMaker maker) {
    tipMakers()[std::string(nodeName)] = std::move(maker);
}

// Hands out a copy of the maker, empty when none is registered, so test it before calling.
TipNodeMaker tipNodeMaker(std::string_view nodeName) {
    auto it = tipMakers().find(nodeName);
    return it == tipMakers().end() ? TipNodeMaker() : it->second;
}

// A type without a node name gives null silently, since not every type has a tip node. A name
// whose maker is absent or empty gives null with a warning, as the registration was left out.
Ref<Node> getTipsAccType(const Value& type, const Value& data) {
    const std::string_view name = tipNodeName(type);
    if (name.empty()) return nullptr;
    auto it = tipMakers().find(name);
    if (it == tipMakers().end() || !it->second) {
        logf(LogLevel::Warn, kTag, "getTipsAccType: no tip node {}", name);
        return nullptr;
    }
    return it->second(type, data);
}

// Takes the first side with room in the order above, below, left, right; the screen centre is the
// last resort. The sides are tested against the screen, so the parent's size plays no part.
Node* showItemInfoCommonStyle(Node* tip, Node* node, Node* parent) {
    if (!tip || !node || !parent) return tip;
    const Room room = roomAround(*tip, *node);
    if (room.up) return showItemInfoStyle1(tip, node, parent);
    if (room.down) return showItemInfoStyle1(tip, node, parent, Below::Yes);
    if (room.left) return showItemInfoStyle2(tip, node, parent, Left::Yes);
    if (room.right) return showItemInfoStyle2(tip, node, parent);
    placeTipAtScreenCentre(*tip, *parent);
    return tip;
}

// Considers only left and right, left first. Its centred fallback adds the tip at z-order 0
// instead of the default tip order.
Node* showItemInfoStyleLR(Node* tip, Node* node, Node* parent) {
    if (!tip || !node || !parent) return tip;
    const Room room = roomAround(*tip, *node);
    if (room.left) return showItemInfoStyle2(tip, node, parent, Left::Yes);
    if (room.right) return showItemInfoStyle2(tip, node, parent);
    placeTipAtScreenCentre(*tip, *parent, 0);
    return tip;
}

// Wraps the left-right placement as a callable Value, for passing where a placement function is
// expected. It returns nil, because the callers of such a function don't use a result.
Value styleLRPlacement() {
    return Value::function([](Args args) -> Value {
        showItemInfoStyleLR(margs::node(margs::at(args, 0)), margs::node(margs::at(args, 1)),
                            margs::node(margs::at(args, 2)));
        return Value();
    });
}

Node* showItemInfoStyle1(Node* tip, Node* node, Node* parent, Below below) {
    if (!tip || !node || !parent) return tip;
    const Vec2 p = worldPos(*node);
    const nodeex::FourDirDis e = nodeex::getAP2FourDirDis(*tip);
    const double width = screenSize().width;
    // Slides the tip sideways until it is back on the screen with a gap to the edge. On a screen
    // 1000 wide, a node at x 60 and a tip reaching 150 to the left give 60 - 150 = -90, so the
    // shift is 90 plus the gap. The shift is applied after the conversion to the parent's space.
    double shift = 0;
    if (p.x - e.left < 0)
        shift = std::abs(p.x - e.left) + kTipWGap;
    else if (p.x + e.right > width)
        shift = -(p.x + e.right - width) - kTipWGap;
    Vec2 q = parent->convertToNodeSpace(p);
    q.x += shift;
    // Half of each height puts the boxes edge to edge, and the gap parts them. Bounding boxes are
    // used so that the nodes' own scale counts.
    const double dy =
        tip->getBoundingBox().size.height / 2 + node->getBoundingBox().size.height / 2 + kTipHGap;
    q.y += below == Below::Yes ? -dy : dy;
    addTip(*tip, *parent);
    tip->setPosition(q);
    return tip;
}

// The sideways twin of style 1: the tip is moved up or down to stay on the screen, then set left
// or right of the node. It measures content sizes, which leave out the nodes' own scale.
Node* showItemInfoStyle2(Node* tip, Node* node, Node* parent, Left left) {
    if (!tip || !node || !parent) return tip;
    const Vec2 p = worldPos(*node);
    const double h = tip->getContentSize().height;
    const double height = screenSize().height;
    double shift = 0;
    if (p.y - h / 2 < 0)
        shift = std::abs(p.y - h / 2) + kTipWGap;
    else if (p.y + h / 2 > height)
        shift = -(p.y + h / 2 - height) - kTipWGap;
    Vec2 q = parent->convertToNodeSpace(p);
    q.y += shift;
    const double dx = tip->getContentSize().width / 2 + node->getContentSize().width / 2 + kTipHGap;
    q.x += left == Left::Yes ? -dx : dx;
    addTip(*tip, *parent);
    tip->setPosition(q);
    return tip;
}

Node* showItemInfoStyle3(Node* tip, Node* node, Node* parent) {
    return placeAboveOrBeside(tip, node, parent, {15, 15, false});
}

Node* showItemInfoStyle4(Node* tip, Node* node, Node* parent) {
    return placeAboveOrBeside(tip, node, parent, {6, 5, true});
}

// Items of the listed types open a view and never reach showTips. Other items and other types go
// on to showTips with their arguments unchanged. An item id without a config row shows nothing at
// all.
void showTipsView(const Value& type, const Value& data, Node* node, const Value& placeFn,
                  const Value& options) {
    if (type.isNumber() && type.asNumber() == ui::TIPS_TYPE["item"]) {
        const Value itemId = data.get("itemId");
        const Value row = tsv::commonRow("item", itemId);
        if (row.isNil()) return;
        const int64_t itemType = row.getInt("itemType", 0);
        if (itemType == game::ITEM_TYPE["Card"]) return stack(kHandbookView, {itemId});
        if (itemType == game::ITEM_TYPE["CardFragments"])
            return stack(kHandbookView, {attr1OrMinus(row, "attribute1")});
        if (itemType == game::ITEM_TYPE["Skin"])
            return stack(kHandbookView, {attr1OrMinus(row, "attribute1"), itemId});
        // Takes two lookups: the fragment's attribute1 is the skin's item id, and that item's own
        // attribute1 is the first argument. The view thus gets the same pair as for a whole skin.
        if (itemType == game::ITEM_TYPE["SkinFragments"]) {
            const Value skinId = attr1OrMinus(row, "attribute1");
            const Value hero =
                attr1OrMinus(tsv::commonRow("item", row.get("attribute1")), "attribute1");
            return stack(kHandbookView, {hero, skinId});
        }
        if (itemType == game::ITEM_TYPE["ShenBing"])
            return stack(kWeaponView, {attr1OrMinus(row, "attribute2")});
        if (itemType == game::ITEM_TYPE["ShenBingFragments"])
            return stack(kWeaponView, {attr1OrMinus(row, "attribute1")});
        if (itemType == game::ITEM_TYPE["Treasure"]) return stack(kTreasureView, {itemId});
        if (itemType == game::ITEM_TYPE["TreasureFragments"])
            return stack(kTreasureView, {attr1OrMinus(row, "attribute1")});
    }
    showTips(type, data, node, placeFn, options);
}

// A given placeFn must add the tip to the parent itself, as the placement functions here do.
// Without a node and a parent the tip is returned unplaced and without a parent, so the caller
// must keep the Ref or the tip is freed. The animation starts after placement.
Ref<Node> showTipsPopup(const Value& type, const Value& data, Node* node, Node* parent,
                        PlaceFn placeFn, NoAnim noAnim) {
    if (type.isNil() || data.isNil()) return nullptr;
    if (!parent) parent = node;
    Ref<Node> tip = getTipsAccType(type, data);
    if (!tip) return nullptr;
    if (placeFn && node && parent)
        placeFn(*tip, *node, *parent);
    else
        showItemInfoCommonStyle(tip.get(), node, parent);
    if (noAnim == NoAnim::No) playCommonPopupAni(tip.get());
    return tip;
}

Ref<Node> createFullScreenLayer(Node* node, Dim dim) {
    if (!node) return nullptr;
    const engine::Color4B color =
        dim == Dim::Yes ? engine::Color4B{100, 100, 100, 100} : engine::Color4B{0, 0, 0, 0};
    // The tap handler holds the node weakly. The node owns the layer and the layer owns the
    // handler, so a Ref here would close a cycle and keep them all alive.
    WeakRef<Node> owner(node);
    Ref<engine::LayerColor> layer =
        nodetool::addSwallowTouchesLayer(*node, SwallowTap([owner] {
            if (Ref<Node> n = owner.lock()) n->removeChildByName(kTipsLayer);
        }),
                                         color, "close", std::string(kTipsLayer));
    return layer;
}

Ref<Node> createFullScreenLayerForTips(Node* view, Dim dim) {
    if (!view) return nullptr;
    Node* panel = view->getChildByName(kPanelUp);
    if (!panel) return nullptr;
    Ref<Node> layer = createFullScreenLayer(view, dim);
    // One below the panel: with the panel at 5 the layer gets 4, so it is drawn under the panel
    // but over siblings at 3 or less. The panel's order is read once, so a later change to it
    // doesn't move the layer.
    if (layer) layer->setLocalZOrder(panel->getLocalZOrder() - 1);
    return layer;
}

// Returns the y under the last row, for the caller to continue from. The result is empty only for
// a nil id; it is 0 when the template or parent is absent, the template lacks a label or no
// attribute is above 0. Lines are collected first and added to the parent afterwards, so leaving
// early for a bad template adds none.
std::optional<double> createEquipAttrs(const Value& equipItemId, const Node* templ, Node* parent,
                                       const EquipAttrsOptions& options) {
    if (equipItemId.isNil()) return std::nullopt;
    if (!templ || !parent) return 0.0;
    const Value row = tsv::commonRow("equip", equipItemId);
    struct Line {
        size_t order;
        Ref<Node> node;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < ui::ORDER_ATTRS.size(); ++i) {
        const std::string_view attr = ui::ORDER_ATTRS[i];
        const Value v = row.get(Value(attr));
        if (!v.isNumber() || v.asNumber() <= 0) continue;
        Ref<Node> line = templ->clone();
        if (options.anchorPoint) line->setAnchorPoint(*options.anchorPoint);
        Node* name = line->getChildByName("lab_name");
        Node* value = line->getChildByName("lab_value");
        if (!name || !value) {
            logf(LogLevel::Warn, kTag,
                 "createEquipAttrs: the template lacks lab_name or lab_value");
            return 0.0;
        }
        labeltool::setString(*name, langtool::getStr(Value(attr)));
        std::optional<std::string> text;
        if (options.valueText) text = options.valueText(attr, v.asNumber());
        labeltool::setString(*value, text.value_or(plusValue(v.asNumber())));
        // The texts must be set before this, because the value's place and the line's width follow
        // from the label widths. Labels 80 and 50 wide give a line of 80 + 50 + 10 = 140.
        nodeex::followObjAPLeftX(*value, name, 10);
        line->setContentSize({name->getContentSize().width + value->getContentSize().width + 10,
                              line->getContentSize().height});
        if (options.typeColor) labelEffect::color(*name, *options.typeColor);
        if (options.valueColor) labelEffect::color(*value, *options.valueColor);
        lines.push_back({i, line});
    }
    if (lines.empty()) return 0.0;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.order < b.order; });
    const int perRow = std::max(1, options.lineCount);
    Vec2 at = options.beginPos;
    for (size_t i = 0; i < lines.size(); ++i) {
        Node& line = *lines[i].node;
        line.setPosition(at);
        parent->addChild(lines[i].node);
        line.setVisible(true);
        at.x += options.gap.x;
        const bool last = i + 1 == lines.size();
        // gap.x is the step from one column to the next, while gap.y is added to the line height.
        // Three lines of height 30, two per row, with gap.y 10 and a start at y 0: the second line
        // ends its row and y becomes -40, then the last takes off 30 without a gap, and -70 is
        // returned.
        if ((i + 1) % static_cast<size_t>(perRow) == 0 || last) {
            at.x = options.beginPos.x;
            at.y -= line.getContentSize().height;
            if (!last) at.y -= options.gap.y;
        }
    }
    return at.y;
}

namespace {

// {beginPos, gap, lineCount, anchorPoint, typeColor, valueColor}; the value text is the
// attribute's (getAttrValueAccName).
EquipAttrsOptions equipAttrsOptions(const Value& o) {
    EquipAttrsOptions options;
    options.beginPos = margs::point(o.get("beginPos")).value_or(Vec2{});
    options.gap = margs::point(o.get("gap")).value_or(Vec2{});
    options.lineCount = static_cast<int>(o.getNumber("lineCount", 2));
    options.anchorPoint = margs::point(o.get("anchorPoint"));
    options.typeColor = labeltool::colorOf(o.get("typeColor"));
    options.valueColor = labeltool::colorOf(o.get("valueColor"));
    options.valueText = [](std::string_view attr, double v) {
        return getAttrValueAccName(Value(attr), v);
    };
    return options;
}

}  // namespace

void addTipsEasy(Table& table) {
    using margs::at;
    // The stored function captures fn alone; the reference to table is used only while this
    // function runs. The fourth argument means below for style 1 and left for style 2, and the
    // other placements ignore it.
    auto placement = [&table](std::string_view name, auto fn) {
        table.setFunction(kTipsModule, name, [fn](Args args) {
            Node* tip = fn(margs::node(at(args, 0)), margs::node(at(args, 1)),
                           margs::node(at(args, 2)), at(args, 3).truthy());
            return margs::handle(Ref<Node>(tip));
        });
    };
    placement("showItemInfoCommonStyle",
              [](Node* t, Node* n, Node* p, bool) { return showItemInfoCommonStyle(t, n, p); });
    placement("showItemInfoStyleLR",
              [](Node* t, Node* n, Node* p, bool) { return showItemInfoStyleLR(t, n, p); });
    placement("showItemInfoStyle1", [](Node* t, Node* n, Node* p, bool flag) {
        return showItemInfoStyle1(t, n, p, flag ? Below::Yes : Below::No);
    });
    placement("showItemInfoStyle2", [](Node* t, Node* n, Node* p, bool flag) {
        return showItemInfoStyle2(t, n, p, flag ? Left::Yes : Left::No);
    });
    placement("showItemInfoStyle3",
              [](Node* t, Node* n, Node* p, bool) { return showItemInfoStyle3(t, n, p); });
    placement("showItemInfoStyle4",
              [](Node* t, Node* n, Node* p, bool) { return showItemInfoStyle4(t, n, p); });
    table.setFunction(kTipsModule, "showTipsView", [](Args args) {
        showTipsView(at(args, 0), at(args, 1), margs::node(at(args, 2)), at(args, 3), at(args, 4));
    });
    table.setFunction(kTipsModule, "getTipsAccType", [](Args args) {
        return margs::handle(getTipsAccType(at(args, 0), at(args, 1)));
    });
    table.setFunction(kTipsModule, "showTipsPopup", [](Args args) {
        const Value options = at(args, 5);
        return margs::handle(showTipsPopup(
            at(args, 0), at(args, 1), margs::node(at(args, 2)), margs::node(at(args, 3)),
            placeFnOf(at(args, 4)), options.get("noAnim").truthy() ? NoAnim::Yes : NoAnim::No));
    });
    table.setFunction(kTipsModule, "createFullScreenLayerForTips", [](Args args) {
        return margs::handle(createFullScreenLayerForTips(
            margs::node(at(args, 0)), at(args, 1).truthy() ? Dim::Yes : Dim::No));
    });
    table.setFunction(kTipsModule, "createFullScreenLayer", [](Args args) {
        return margs::handle(createFullScreenLayer(margs::node(at(args, 0)),
                                                   at(args, 1).truthy() ? Dim::Yes : Dim::No));
    });
    // (equipItemId, template, parent, options {beginPos, gap, lineCount, anchorPoint,
    // typeColor, valueColor})
    table.setFunction(kTipsModule, "createEquipAttrs", [](Args args) -> Value {
        std::optional<double> y =
            createEquipAttrs(at(args, 0), margs::node(at(args, 1)), margs::node(at(args, 2)),
                             equipAttrsOptions(at(args, 3)));
        // Nil tells the caller that no equipment id was given, as distinct from the number 0 for
        // nothing drawn.
        return y ? Value(*y) : Value();
    });
}

}  // namespace uieasy
