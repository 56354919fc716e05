#pragma once
// What the suit screen and the hero gem screen ask of the side panels they host in "node_right":
// init builds a panel with its arguments, resetView re-points a panel already shown with new
// ones, onClose removes it.

#include <string_view>
#include <vector>

#include "base/value.h"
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

}  // namespace suit
