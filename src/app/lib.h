#pragma once
// The library list: the process-wide state of the client that every start and every reload
// builds afresh, in this order: the shared utilities (the message bus, the server clock), the
// constant tables app, game and ui, the per-run globals (tsv and serverTsv empty, gvars empty,
// the derived lookups absent), the UI kit's hooks, the design tables and the word filter.
// Nothing made here survives a reload; GVARS and the build settings are not touched.

#include "app/launch_options.h"
#include "base/result.h"
#include "base/value.h"

// gvars: the per-run variables, an empty map after every start and reload.
extern Value gvars;

namespace lib {

// A constant table or a design table that does not load is an error naming it; the client
// cannot start without them.
[[nodiscard]] Result<void> loadAll(const LaunchOptions& options);

}  // namespace lib
