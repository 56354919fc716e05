#pragma once
// What the two award displays ("common.awards_display", "common.awards_display2") share: the
// entries of a reward set as numbers, the first column of a centred row, the title's entrance,
// the "item_get" reveal effect, and pictures named by callers kept inside the package.

#include <functional>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/widget.h"

namespace awards {

// One icon of a reward set: item id and count, both numbers.
struct Entry {
    Value itemId;
    Value count;
    bool operator==(const Entry&) const = default;
};

// The entries of a reward set in its iteration order (list order for the list form). The map
// form gives key and value, the list form the first two values of each entry. Ids and counts
// may be numbers or numeric texts ("10001", as a JSON object's keys are); an entry whose id or
// count is neither, or a list entry of fewer than two values, is left out. Empty for a set that
// is not a record.
std::vector<Entry> entries(const Value& rewardSet);

// The x of the first of `columns` columns `step` apart, centred on width / 2.
double firstColumnX(double width, int columns, double step);

// A copy of the row template, shown, of the given height (its own when none is given).
Ref<engine::Widget> rowOf(const engine::Widget& model, std::optional<double> height = {});

// The title picture's entrance: shown at once, after 0.1 s it grows from its scale to 0.8 while
// fading in (0.2 s), and 0.22 s after that start settles to scale 1 (0.15 s).
void runTitleEntrance(engine::Node& title);

// The shared reveal effect "item_get" under the parent at the offset, two-colour tint on,
// playing "lingqudaoju" once. onReveal runs once: when the animation fires "inskill", or when
// it completes without one, or at once when the skeleton has no such animation, so a reward is
// never left unshown. The effect, null when none could be made (onReveal then ran).
Ref<engine::SkeletonAnimation> addItemGetEffect(engine::Node& parent, engine::Vec2 offset,
                                                std::function<void()> onReveal);

}  // namespace awards
