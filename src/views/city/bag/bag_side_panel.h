#pragma once
// What the bag asks of the treasure and gem panels it hosts in "panel_right_others": init builds
// a panel with (instance id, item row), and resetView fills it again for every selection of its
// kind, the first included.

#include "base/value.h"
#include "mvc/view_base.h"

namespace bag {

class SidePanel : public ViewBase {
public:
    virtual void resetView(const Value& instanceId, const Value& itemRow) = 0;
};

}  // namespace bag
