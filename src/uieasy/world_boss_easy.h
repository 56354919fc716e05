#pragma once
// The UI kit's world boss helpers (module world_boss_easy): the current boss of the world boss
// event, as the city hub's world boss button shows it.

#include <optional>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// The card id of the current boss: slot 4 of the `worldBoss` row (serverTsv) of the event's
// `nextId` when set, else of its `id`; nothing without the event (entry 1 of the timed events,
// serverExInfo record 11), without that row, or when slot 4 is no number.
std::optional<int64_t> WBGetCurrBossId();

// The module's members in the table.
void addWorldBossEasy(Table& table);

}  // namespace uieasy
