#pragma once
// The UI kit's diagnostic check (module log_easy): whether the player owns a hero, with a logged
// trace when a caller asks about one the player lacks.

#include "base/value.h"
#include "uieasy/table.h"
#include "utils/foo/func.h"

namespace uieasy {

// True when there is a data model and the player owns the hero (the host's getCard). Otherwise
// false, after an info line naming the hero and one naming the file and line of the caller (the
// callers further up cannot be told here, so their lines are left out).
bool isHaveCard(const Value& cardId, SourceLocation caller = SourceLocation::current());

// The module's members in the table.
void addLogEasy(Table& table);

}  // namespace uieasy
