/*
 * Resets the lower library's state first, then the battle's spine event tables.
 */
#include "battle/process_state.h"

#include "battle/spine_events/spine_event_cache.h"
#include "utils/process_state.h"

namespace battle {

void resetProcessState() {
    utils::resetProcessState();
    resetSpineEvents();
}

}  // namespace battle
