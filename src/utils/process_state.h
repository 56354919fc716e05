#pragma once
// The process state of the engine-free helpers and of the libraries below them (the constant
// tables of def, the design-table store of config); see engine/process_state.h for how the
// resets of the libraries fit together.

namespace utils {

// Back to the state before the first run: the design-table store empty (tsv::clear), the
// constant tables game and ui at their defaults, the message bus empty, the server clock
// unsynchronised, the evaluator without an installed formula cache and with an empty one of its
// own, the word filter's table forgotten, the derived lookups (alterConfigs, accConfigs,
// calcAttrHelper) absent with every lookup of the bonus formatter, and the short-number texts
// of no language. The app table is not reset: the start-up and every reload load it anew
// (app::loadFiles). The in-memory platform bindings of userdata live as long as the process.
void resetProcessState();

}  // namespace utils
