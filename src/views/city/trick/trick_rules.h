#pragma once
// The trick screens' rules over the kit's trick states: the badges, the arguments that carry a
// state from one screen to the next, paging with wrap-around, where the parts stand around the
// trick, and the next level's cost of a part.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "uieasy/trick_easy.h"

namespace trick {

// A trick's badge: a locked trick whose unlock is paid for, or an unlocked one with a part ready
// to rise or ready for the star-up.
bool showsBadge(const uieasy::TrickState& state);
// A use type's tab badge: any of its tricks shows one.
bool tabHasBadge(const uieasy::TrickStates& states, int64_t type);

// The state as a screen argument, and the trick id of such an argument (nothing for an argument
// that is no record or has no numeric id).
Value stateArg(const uieasy::TrickState& state);
std::optional<int64_t> trickIdOf(const Value& arg);

// The 1-based index one step (-1 or 1) on, wrapping at either end of a list of `count`.
int64_t stepIndex(int64_t index, int64_t step, int64_t count);

// The places of the parts around the centre, in the order of the part list: three parts above,
// lower left and lower right; four upper left, upper right, lower left and lower right. Other
// counts give one place per part along the lower row.
std::vector<engine::Vec2> partPlaces(size_t count, engine::Vec2 centre);

// One pair of a level's cost.
struct CostPair {
    Value id;
    double count = 0;
};
// The cost of the part's level above `level`: its pairs in order; nothing when the level has no
// row or its cost is not a list of {id, count} pairs.
std::optional<std::vector<CostPair>> nextLevelCost(const Value& partId, int64_t level);

// The part state's cost result as the level-up reads it: nothing when it has none.
bool hasCostResult(const uieasy::TrickPartState& part);

// The trick a team carries, from the selection's argument: a number above 0; anything else
// counts as no trick (0).
int64_t teamTrickOf(const Value& arg);

// The selection's two sections: the unlocked and the locked tricks, each by `qualification`
// ascending and at equal aptitude by trick id descending. States whose trick has no star-0 row
// are left out.
struct SelectSections {
    std::vector<uieasy::TrickState> unlocked;
    std::vector<uieasy::TrickState> locked;
};
SelectSections selectSections(const uieasy::TrickStates& states);
// The position of the focus at opening in the cells (unlocked first, then locked): the
// equipped trick's cell, else the first; nothing without cells.
std::optional<size_t> openingFocus(const SelectSections& sections, int64_t equipped);

}  // namespace trick
