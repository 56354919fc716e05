#pragma once
// Closing a view from one of its own handlers: the layout hides at once and the view closes on
// the next frame, once the handler and the touch that ran it have returned.

#include "engine/node.h"
#include "mvc/view_base.h"

inline void closeViewSoon(ViewBase& view) {
    if (engine::Node* layout = view.getResourceNode()) layout->setVisible(false);
    view.viewSchedule(
        [&view] {
            view.onClose();
            return false;
        },
        0, 0);
}
