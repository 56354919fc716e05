/*
 * Lays existing nodes out in grids, rows and columns, sizes the node that holds them and decides
 * the display order of heroes. The list layouts drop null nodes with present, measure the rest
 * with box and write positions straight into the nodes. The only thing kept between calls is a
 * container's first x, stored in a user field on that container. addArrangeEasy publishes the
 * functions in the table, turning loose arguments into typed ones and filling in defaults before
 * it calls them.
 */
#include "uieasy/arrange_easy.h"

#include <cmath>
#include <limits>
#include <tuple>

#include "config/tsv.h"
#include "engine/ui/scroll_view.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "arrange_easy";
// The grid of a scroll view starts this far in from its left edge, before the padding.
constexpr double kGridInset = 10;
// Where arrangeMulChildInHorCenter keeps a container's first x.
constexpr std::string_view kFirstXField = "_arrangeFirstX";
constexpr std::string_view kCardIdField = "_cardId";

// Spacing is measured with this and not with the content size, so a node scaled to 0.5 takes up
// half the room.
engine::Size box(const engine::Node& node) {
    return node.getBoundingBox().size;
}

// Keeps the order and any duplicates. The layouts use the list's size and indices for spacing, so
// a null left in would open a hole in the row, or be dereferenced when it comes first.
Nodes present(const Nodes& nodes) {
    Nodes out;
    for (engine::Node* n : nodes)
        if (n) out.push_back(n);
    return out;
}

// Without a visible size the node grows to the whole grid. With one, the node keeps to that size
// and a scroll view scrolls over the fitted area; a plain panel has no inner container, so the
// fitted size is dropped.
void sizeScrollNode(engine::Node& node, engine::Size fitted, std::optional<engine::Size> visible) {
    if (!visible) {
        node.setContentSize(fitted);
        return;
    }
    node.setContentSize(*visible);
    if (auto* scroll = dynamic_cast<engine::ScrollView*>(&node))
        scroll->setInnerContainerSize(fitted);
}

// The descending sort key of a hero: whether it is owned, then its fields, then its id.
using OwnCardKey = std::tuple<bool, double, double, double, double, double, double>;

// Accepts a hero id or a node carrying one. Tuples compare field by field from the left, so a
// later field counts only when all the earlier ones are equal.
OwnCardKey ownCardKey(const Value& hero) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    Value id = hero;
    if (engine::Node* node = margs::node(hero)) id = node->getUserField(kCardIdField);
    const double idKey = id.isNumber() ? id.asNumber() : kNone;
    std::optional<Value> card = id.isNumber() ? ownedCard(id) : std::nullopt;
    // Heroes that are not owned get equal middle fields, which leaves the id alone to order them.
    // A value without a numeric id has minus infinity there and so goes last.
    if (!card) return {false, 0, 0, 0, 0, 0, idKey};
    const Value handbook = tsv::commonRow("card_handbook", id);
    return {true,
            card->getNumber("level"),
            handbook.getNumber("qualification", -1),
            card->getNumber("star"),
            card->getNumber("quality"),
            card->getNumber("starStep"),
            idKey};
}

// A missing or unusable list becomes an empty one, which the layouts treat as nothing to do.
Nodes nodesArg(Args args, size_t i) {
    return margs::nodes(margs::at(args, i)).value_or(Nodes{});
}

engine::Vec2 pointArg(Args args, size_t i, engine::Vec2 def) {
    return margs::point(margs::at(args, i)).value_or(def);
}

}  // namespace

// The first item's box and anchor stand for all of them, so items of mixed sizes would overlap or
// leave uneven gaps.
void arrangeItemsForScrollView(const ScrollArrangeParams& p) {
    if (!p.node || !p.items) return;
    const Nodes items = present(*p.items);
    if (items.empty()) {
        // The width is kept and maxSize is not consulted here: an empty grid collapses the node
        // even when a visible size was given.
        if (p.changeSize) p.node->setContentSize({p.node->getContentSize().width, 0});
        return;
    }
    const engine::Size item = box(*items.front());
    const engine::Vec2 anchor = items.front()->getAnchorPoint();
    // At least one per row, since this number is both a divisor and a modulus below.
    const int perLine = std::max(p.oneLine, 1);
    double y = 0;
    if (p.changeSize) {
        // The division is done in doubles so that a part-filled last row counts: 7 items at 3 per
        // row give 2.33, rounded up to 3 rows. With items 100 high and a gap of 10 that makes 330
        // plus addHeight.
        const double rows = std::ceil(static_cast<double>(items.size()) / perLine);
        const double contentHeight = (item.height + p.gap.y) * rows + p.addHeight;
        const engine::Size fitted((item.width + p.gap.x) * perLine + p.leftPadding + p.rightPadding,
                                  contentHeight + p.topPadding + p.bottomPadding);
        sizeScrollNode(*p.node, fitted, p.maxSize);
        // A grid shorter than the visible area starts at its top, not at the bottom.
        const double top =
            p.maxSize && fitted.height < p.maxSize->height ? p.maxSize->height : fitted.height;
        // Puts the first row's upper edge at top less the padding, whatever the anchor: top 330,
        // height 100, anchor 0.5 and padding 5 give y 275, so the item reaches up to 325.
        y = top - item.height * anchor.y - p.topPadding;
    }
    // The anchor share is added so that the inset is measured to the item's left edge and not to
    // its anchor.
    const double startX = item.width * anchor.x + kGridInset + p.leftPadding;
    double x = startX;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->setPosition(x, y);
        x += item.width + p.gap.x;
        // After the last item of a row, x goes back to the start and y drops by one row.
        if ((i + 1) % static_cast<size_t>(perLine) == 0) {
            x = startX;
            y -= item.height + p.gap.y;
        }
    }
}

void arrangeItemsTop2Bottom(const Nodes& items, double dir, engine::Vec2 gap) {
    const Nodes nodes = present(items);
    if (nodes.empty()) return;
    const double h = box(*nodes.front()).height;
    // Starts half a height out so that the first node's edge lies on y 0. Height 40 and gap 10
    // give 20, 70, 120 for dir 1 and -20, -70, -120 for dir -1.
    double y = dir * h / 2;
    for (engine::Node* n : nodes) {
        n->setAnchorPoint({0.5, 0.5});
        n->setPosition(0, y);
        y += dir * (h + gap.y);
    }
}

void arrangeItemsHorizontal(const Nodes& items, engine::Vec2 start, engine::Vec2 gap,
                            Mirror mirror) {
    const Nodes nodes = present(items);
    if (nodes.empty()) return;
    const double step = box(*nodes.front()).width + gap.x;
    const double n = static_cast<double>(nodes.size());
    // The mirrored row still runs left to right, so it starts far enough left for the last node to
    // land on -start.x: start 20, step 50 and 3 nodes give -120, -70, -20.
    double x = mirror == Mirror::Yes ? -start.x - step * (n - 1) : start.x;
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->setPosition(x, start.y + gap.y);
        // Three nodes get z orders 2, 1 and 0, so where the gap is negative the left node covers
        // its neighbour.
        nodes[i]->setLocalZOrder(static_cast<int>(nodes.size() - i - 1));
        x += step;
    }
}

void centerDistributeItems(const Nodes& items, engine::Vec2 centre, engine::Vec2 gap) {
    const Nodes nodes = present(items);
    if (nodes.empty()) return;
    const double spacing = box(*nodes.front()).width + gap.x;
    // The index that falls on the centre, which is fractional for an even count: 4 nodes have 1.5,
    // so a spacing of 100 places them at -150, -50, 50 and 150.
    const double middle = (static_cast<double>(nodes.size()) - 1) / 2;
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->setPosition(centre.x + (static_cast<double>(i) - middle) * spacing,
                              centre.y + gap.y);
}

// Works on real widths, unlike centerDistributeItems. For two nodes 40 and 60 wide, gap 4 and
// centre 0, the inner edges lie at -2 and 2 and the nodes at -22 and 32.
void nodesCenter(const Nodes& items, engine::Vec2 centre, double gap) {
    const Nodes nodes = present(items);
    if (nodes.empty()) return;
    for (engine::Node* n : nodes)
        n->setAnchorPoint({0.5, 0.5});
    const size_t n = nodes.size();
    const bool odd = n % 2 == 1;
    const double half = gap / 2 + (odd ? box(*nodes[n / 2]).width / 2 : 0);
    // Outwards from the middle: each node's inner edge on the outer edge of the one before.
    double edge = centre.x + half;
    for (size_t i = odd ? n / 2 + 1 : n / 2; i < n; ++i) {
        const double w = box(*nodes[i]).width;
        nodes[i]->setPosition(edge + w / 2, centre.y);
        edge += w + gap;
    }
    edge = centre.x - half;
    // Counts down from the node left of the middle; testing before the decrement keeps the
    // unsigned index from wrapping below 0.
    for (size_t i = n / 2; i-- > 0;) {
        const double w = box(*nodes[i]).width;
        nodes[i]->setPosition(edge - w / 2, centre.y);
        edge -= w + gap;
    }
}

double setNodesInOneLine(const Nodes& items, double gap) {
    const Nodes nodes = present(items);
    if (nodes.empty()) return 0;
    double total = 0;
    const double y = nodes.front()->getPositionY();
    double right = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::Node& n = *nodes[i];
        // With the anchor on the left edge, position plus width is the right edge, which the next
        // node builds on. A first node at 10, 30 wide, with gap 5 puts the second at 45.
        n.setAnchorPoint({0, 0.5});
        if (i > 0) n.setPosition(right + gap, y);
        const double w = box(n).width;
        right = n.getPositionX() + w;
        total += w;
    }
    return total;
}

void setNodesInOneLineCenter(engine::Node& centre, engine::Node& left, engine::Node& right,
                             double gap) {
    for (engine::Node* n : {&centre, &left, &right})
        n->setAnchorPoint({0.5, 0.5});
    const engine::Vec2 c = centre.getPosition();
    const double half = box(centre).width / 2;
    // Distances run between centres, so half of both widths counts: centre at 100 and 40 wide, gap
    // 5, left node 20 wide gives 65.
    left.setPosition(c.x - half - gap - box(left).width / 2, c.y);
    right.setPosition(c.x + half + gap + box(right).width / 2, c.y);
}

// The positions written to tNode are local to the panel, so those nodes have to be its children.
// An empty tNode shrinks the panel to width 0.
void setMoreNodeCenter(const MoreNodeCenterParams& p) {
    if (!p.panel || !p.node) return;
    p.panel->setAnchorPoint({0.5, 0.5});
    p.node->setAnchorPoint({0.5, 0.5});
    const Nodes nodes = present(p.tNode);
    const double y = p.panel->getContentSize().height / 2;
    double x = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) x += p.space;
        nodes[i]->setAnchorPoint({0, 0.5});
        nodes[i]->setPosition(x, y);
        x += box(*nodes[i]).width;
    }
    p.panel->setContentSize({x, p.panel->getContentSize().height});
    p.panel->setPositionX(p.node->getPositionX());
}

void arrangeMulChildInHorCenter(engine::Node* container, const Nodes& items, engine::Vec2 gap) {
    const Nodes nodes = present(items);
    if (!container || nodes.empty()) return;
    double x = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) x += gap.x;
        nodes[i]->setAnchorPoint({0, 0.5});
        nodes[i]->setPosition(x, 0);
        x += box(*nodes[i]).width;
    }
    // Stored once, before the container is moved. With 200 stored and a row 120 wide the container
    // goes to 140; reading its own x again next time would give 80, and the row would creep left
    // with each call.
    if (!container->hasUserField(kFirstXField))
        container->setUserField(kFirstXField, Value(container->getPositionX()));
    container->setAnchorPoint({0, 0.5});
    // With height 0 the row's y 0 is the container's own y.
    container->setContentSize({x, 0});
    container->setPositionX(container->getUserField(kFirstXField).toNumber() - x / 2);
}

engine::Node* moveAllChildren(engine::Node* node, engine::Vec2 offset) {
    if (!node) return node;
    for (const Ref<engine::Node>& child : node->getChildren())
        child->setPosition(child->getPosition() + offset);
    return node;
}

// A node listed twice is shifted twice.
const Nodes& moveThatNodes(const Nodes& nodes, engine::Vec2 offset) {
    for (engine::Node* n : nodes)
        if (n) n->setPosition(n->getPosition() + offset);
    return nodes;
}

// Builds both keys on each comparison, including the card and handbook lookups, so sorting a long
// list repeats them many times.
bool sortOwnCard(const Value& a, const Value& b) {
    return ownCardKey(a) > ownCardKey(b);
}

namespace {

// {node, items, oneLine, gap, changeSize, maxSize, addHeight, ...Padding}
ScrollArrangeParams scrollArrangeParams(const Value& v) {
    ScrollArrangeParams p;
    p.node = margs::node(v.get("node"));
    // Kept optional, not defaulted to an empty list: missing items leave the node alone, while an
    // empty list with changeSize collapses its height.
    p.items = margs::nodes(v.get("items"));
    p.oneLine = static_cast<int>(v.getInt("oneLine", p.oneLine));
    p.gap = margs::point(v.get("gap")).value_or(p.gap);
    p.changeSize = v.get("changeSize").truthy();
    p.maxSize = margs::size(v.get("maxSize"));
    p.addHeight = v.getNumber("addHeight");
    p.leftPadding = v.getNumber("leftPadding");
    p.rightPadding = v.getNumber("rightPadding");
    p.topPadding = v.getNumber("topPadding");
    p.bottomPadding = v.getNumber("bottomPadding");
    return p;
}

}  // namespace

// Each entry unpacks its arguments and forwards them; the defaults given here must be kept equal
// to those in the header.
void addArrangeEasy(Table& table) {
    table.setFunction(kModule, "arrangeItemsForScrollView", [](Args args) {
        arrangeItemsForScrollView(scrollArrangeParams(margs::at(args, 0)));
    });
    // ({items, dir, gap})
    table.setFunction(kModule, "arrangeItemsTop2Bottom", [](Args args) {
        const Value v = margs::at(args, 0);
        arrangeItemsTop2Bottom(margs::nodes(v.get("items")).value_or(Nodes{}),
                               v.getNumber("dir", 1),
                               margs::point(v.get("gap")).value_or(engine::Vec2{}));
    });
    // The row is mirrored only when the fourth argument converts to 1.
    table.setFunction(kModule, "arrangeItemsHorizontal", [](Args args) {
        arrangeItemsHorizontal(nodesArg(args, 0), pointArg(args, 1, {0, 13}),
                               pointArg(args, 2, {0, 0}),
                               margs::at(args, 3).toInt() == 1 ? Mirror::Yes : Mirror::No);
    });
    table.setFunction(kModule, "centerDistributeItems", [](Args args) {
        centerDistributeItems(nodesArg(args, 0), pointArg(args, 1, {0, 0}),
                              pointArg(args, 2, {0, 0}));
    });
    table.setFunction(kModule, "nodesCenter", [](Args args) {
        nodesCenter(nodesArg(args, 0), pointArg(args, 1, {0, 0}), margs::at(args, 2).toNumber(4));
    });
    table.setFunction(kModule, "setNodesInOneLine", [](Args args) {
        return setNodesInOneLine(nodesArg(args, 0), margs::at(args, 1).toNumber());
    });
    table.setFunction(kModule, "setNodesInOneLineCenter", [](Args args) {
        engine::Node* c = margs::node(margs::at(args, 0));
        engine::Node* l = margs::node(margs::at(args, 1));
        engine::Node* r = margs::node(margs::at(args, 2));
        // The layout takes references, so all three nodes must be there; otherwise nothing moves.
        if (c && l && r) setNodesInOneLineCenter(*c, *l, *r, margs::at(args, 3).toNumber());
    });
    // ({panel, node, tNode, space})
    table.setFunction(kModule, "setMoreNodeCenter", [](Args args) {
        const Value v = margs::at(args, 0);
        setMoreNodeCenter({margs::node(v.get("panel")), margs::node(v.get("node")),
                           margs::nodes(v.get("tNode")).value_or(Nodes{}), v.getNumber("space")});
    });
    // (container, nodes, {Gap})
    table.setFunction(kModule, "arrangeMulChildInHorCenter", [](Args args) {
        arrangeMulChildInHorCenter(
            margs::node(margs::at(args, 0)), nodesArg(args, 1),
            margs::point(margs::at(args, 2).get("Gap")).value_or(engine::Vec2{}));
    });
    table.setFunction(kModule, "moveAllChildren", [](Args args) {
        const Value node = margs::at(args, 0);
        moveAllChildren(margs::node(node), pointArg(args, 1, {0, 0}));
        // Hands back the caller's own value, so the result can be chained like the argument.
        return node;
    });
    table.setFunction(kModule, "moveThatNodes", [](Args args) {
        moveThatNodes(nodesArg(args, 0), pointArg(args, 1, {0, 0}));
        return margs::at(args, 0);
    });
    table.setFunction(kModule, "sortOwnCard", [](Args args) {
        return sortOwnCard(margs::at(args, 0), margs::at(args, 1));
    });
}

}  // namespace uieasy
