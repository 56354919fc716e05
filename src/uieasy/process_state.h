#pragma once
// The process state of the UI kit and of the libraries below it (engine/process_state.h explains
// how the resets fit together).

namespace uieasy {

// utils_ui::resetProcessState, then: the table `uieasy` empty (the loader fills it again), no
// host (the application installs its own) and no voice-line records.
void resetProcessState();

}  // namespace uieasy
