#pragma once
// The process state of the node helpers (utils_ui) and of the libraries below them (the
// engine-free helpers and the engine); see engine/process_state.h for how the resets of the
// libraries fit together.

namespace utils_ui {

// utils::resetProcessState and engine::resetProcessState, then: no tap-sound player (the UI kit
// installs its own at start-up), gCache's node and sound groups empty (its compiled formulas and
// shader programs stay, as they do across reloads), and spritetool's node registry off and
// empty.
void resetProcessState();

}  // namespace utils_ui
