#pragma once
// What the trial popups share: closing a popup that cannot show its trial once it is on the
// stack.

#include "mvc/view_base.h"

namespace liliansuo {

// Closes the screen on the next frame, so a screen refused inside its onCreate leaves the stack
// after its push has finished.
void closeNextFrame(ViewBase& screen);

}  // namespace liliansuo
