#pragma once
// The library list: the process-wide state of the client that every start and every reload
// builds afresh: first the one reset of all of it (resetProcessState), then the constant table
// app, the UI kit's table and hooks, the design tables, the language and unit texts of the short
// number forms, and the word filter. Nothing made here survives a reload; GVARS, the build
// settings and the display geometry are not touched.

#include "app/launch_options.h"
#include "base/result.h"
#include "base/value.h"

// gvars: the per-run variables, an empty map after every start and reload.
extern Value gvars;

namespace lib {

// The one reset of the client's process state, for the start-up, every reload and the test
// fixtures of the application: the resets of the libraries (engine/process_state.h explains them)
// chained here, battle::resetProcessState, models::resetProcessState and
// uieasy::resetProcessState (each with the libraries below it), then the application's own: gvars
// an empty map and no SDK route into a view stack (the new GameUI installs its own).
void resetProcessState();

// resetProcessState, then the loads. Settings, a constant table or a design table that do not
// load are an error naming the file and what is wrong, in one line; the client cannot start
// without them.
[[nodiscard]] Result<void> loadAll(const LaunchOptions& options);

}  // namespace lib
