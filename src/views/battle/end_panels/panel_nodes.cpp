/*
 * Finds nodes by path and changes their text, visibility, position or arrow picture, passing over
 * whatever is missing so that callers need no null checks.
 */
#include "views/battle/end_panels/panel_nodes.h"

#include <cmath>

#include "base/number.h"
#include "engine/node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/arrange_easy.h"

namespace endpanel {

namespace {

engine::Node* nodeAt(engine::Node* parent, std::string_view path) {
    return parent ? parent->getChildByPath(path) : nullptr;
}

}  // namespace

void setText(engine::Node* parent, std::string_view path, const std::string& text) {
    if (auto* t = dynamic_cast<engine::Text*>(nodeAt(parent, path))) t->setString(text);
}

void setShown(engine::Node* parent, std::string_view path, bool shown) {
    if (engine::Node* n = nodeAt(parent, path)) n->setVisible(shown);
}

void inOneLine(engine::Node* parent, std::initializer_list<std::string_view> paths, double gap) {
    uieasy::Nodes nodes;
    for (std::string_view p : paths)
        if (engine::Node* n = nodeAt(parent, p)) nodes.push_back(n);
    // A single node has nothing to line up with and keeps its place.
    if (nodes.size() > 1) uieasy::setNodesInOneLine(nodes, gap);
}

void showChange(engine::Node* parent, std::string_view arrow, std::string_view label, double change,
                ChangeText text) {
    setShown(parent, arrow, change != 0);
    setShown(parent, label, change != 0);
    if (change == 0) return;
    // Only a nonzero change gets here, so the picture is chosen by sign alone.
    if (auto* img = dynamic_cast<engine::ImageView*>(nodeAt(parent, arrow)))
        img->loadTexture(change > 0 ? kUpArrow : kDownArrow);
    // Cut toward zero, not floored: -12.7 gives 12 as Absolute and -12 as Signed.
    const double whole = std::trunc(change);
    setText(parent, label, numberToText(text == ChangeText::Signed ? whole : std::fabs(whole)));
}

}  // namespace endpanel
