#pragma once
// NewbieGuideManager: the newbie guide manager ("common.newbie_guide"), made once by the view
// stack. It runs no guide yet; what it already keeps is the guide's rule that it points into a
// screen only once the screen has shown for a moment (waitNewbieGuideOpenFlag).

#include "mvc/ui_module.h"
#include "mvc/view_base.h"

class NewbieGuideManager final : public UiModule {
public:
    // Whether the guide may point into the view now.
    bool canPointInto(const ViewBase& view) const { return view.waitNewbieGuideOpenFlag(); }
};
