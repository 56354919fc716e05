#pragma once
// What the result panels share: leaving the panel for the city behind the preloading screen, and
// the statistics overlay over the panel.

#include <functional>
#include <string>
#include <vector>

#include "base/value.h"

class ViewBase;

namespace endpanel {

// Removes the panel and runs the way back to the city (backToCity of end_flow.h) from the battle
// view below it, stacking thenStack over the city when it is given; done runs (when given) once
// the city shows.
void leavePanel(ViewBase& panel, std::function<void()> done, std::string thenStack = {});

// Stacks the statistics overlay with (resultData, battleData, preData, reply, true); while its
// screen is not built, the tap shows its toast and the panel stays.
void openStatsOverlay(std::vector<Value> args);

}  // namespace endpanel
