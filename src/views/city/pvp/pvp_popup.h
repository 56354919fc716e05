#pragma once
// What the arenas' popups share: their opening over the screen below and the close of a popup
// refused inside its onCreate.

#include "mvc/view_base.h"

namespace pvp_popup {

// The touch layer that closes the popup on a tap beside it (with the close sound), the shared
// dimming layer and the standard entry animation.
void show(ViewBase& popup);
// Closes the popup on the next frame, so that it leaves the stack after its push has finished.
void closeNextFrame(ViewBase& popup);

}  // namespace pvp_popup
