#pragma once
// The UI kit's start-up preloads, as steps of a cooperative task: the caller resumes the task
// it gets and gives up the frame while it reports Yielded.

#include "engine/task.h"

namespace uieasy {

// Gives up the frame once, then preloads every background music of ui::MUSIC_NAME but the
// team-setup music "music/embattle", giving up the frame after each.
engine::Task preloadMusics();

// The build step of the derived lookups, the cumulative lookups and the attribute calculator
// (utils/easy/derived_build.h): builds them, giving up the frame before and after each, when no
// one has; waits while another task builds them; does nothing once they are built (the desktop
// build makes them at once). Start-up runs it, and so must every way into the city.
engine::Task preloadCfgEasy();

// Gives up the frame once, then creates the hero skeleton of every name of
// ui::PRELOADING_SPINES and keeps it in the sprite cache group "loading" of gCache for the whole
// run, giving up the frame after each.
engine::Task preloadLoadingSpines();

}  // namespace uieasy
