#pragma once
// What the suit screen asks of the side panels it hosts in "node_right": init builds a panel
// with its arguments, resetView re-points a panel already shown with new ones, onClose removes
// it.

#include "base/value.h"
#include "mvc/view_base.h"

namespace suit {

class SidePanel : public ViewBase {
public:
    virtual void resetView(Args args) = 0;
};

}  // namespace suit
