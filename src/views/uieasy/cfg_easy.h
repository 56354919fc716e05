#pragma once
// The UI kit's step of the start-up preload that builds the derived lookups.

#include "engine/task.h"

namespace uieasy {

// Inside a cooperative task: when the derived lookups are absent, builds them, the cumulative
// lookups and the attribute calculator, giving up the frame before and after each; otherwise
// (the desktop build made them at once) does nothing.
engine::Task preloadCfgEasy();

}  // namespace uieasy
