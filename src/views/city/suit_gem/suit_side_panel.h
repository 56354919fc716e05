#pragma once
// What the suit screen and the hero gem screen share: what they ask of the side panels they host
// in "node_right" (init builds a panel with its arguments, resetView re-points a panel already
// shown with new ones, onClose removes it), their hero list's cells and their selection marks.

#include <string_view>
#include <vector>

#include "base/value.h"
#include "engine/ui/widget.h"
#include "mvc/view_base.h"

namespace suit {

class SidePanel : public ViewBase {
public:
    virtual void resetView(Args args) = 0;
};

// Shows the panel `view` in the host: several children there are all closed; a single child of
// that view name is reset with the arguments and nothing more is done (null back); any other
// single child is closed; then the panel is created and given the arguments. Null too when the
// panel is not built yet (logged by createView).
ViewBase* showSidePanel(engine::Node& host, std::string_view view, std::vector<Value> args);

// The player's heroes in roster order (sortOwnCard).
std::vector<Value> ownHeroesInOrder();
// A touchable cell "hero_<id>" of the size with the hero's head and level, scaled, above its
// middle.
Ref<engine::Widget> heroListCell(const Value& heroId, engine::Size size, double headScale);
// A shown copy of the template named `name` behind the cell's content at `at`; the copy.
engine::Node* markBehind(const engine::Node& tpl, engine::Node& cell, std::string_view name,
                         engine::Vec2 at, double scale = 1);

}  // namespace suit
