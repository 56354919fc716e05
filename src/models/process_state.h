#pragma once
// The process state of the data model and of the libraries below it (the engine-free helpers);
// see engine/process_state.h for how the resets of the libraries fit together.

namespace models {

// utils::resetProcessState, then: serverTsv empty, no push host (the application installs its
// own at start-up) and the heroes' attribute source empty (each GameModel installs its own). The
// running GameModel (gGameModel) belongs to its owner and is not touched.
void resetProcessState();

}  // namespace models
