#pragma once
// The process state of the battle engine and of the libraries below it (engine/process_state.h
// explains how the resets fit together).

namespace battle {

// utils::resetProcessState, then no event-time tables and no content root to load them from
// (battle/spine_events/spine_event_cache.h): the first scene after a reload loads them afresh.
void resetProcessState();

}  // namespace battle
