#pragma once
// The resource names of the battle's design rows (map elements, projectile and effect skeletons,
// sounds) as pieces of a path: only a text that stays inside the package is used. The skeleton
// files of a unit's look come from unitSkeletons, which the unit sprite and the preload share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"

namespace battleview {

// The name when it is a text that is not empty, not absolute and holds no ".." step; else
// nothing, with one line under the tag naming what the name was for.
std::optional<std::string> confinedRes(const Value& res, std::string_view tag,
                                       std::string_view what);

// A unit's look: the folder (the card's animation name) and the skeleton name.
struct UnitLook {
    std::string folder;
    std::string name;
};
// The look of a card's animation name and a unit's skeleton name; a non-zero skinId whose skin
// row names an `aniName` wears that one. Nothing (logged) when a name is no text, is empty or
// holds "/", "\" or "..".
std::optional<UnitLook> unitLook(const Value& folder, const Value& aniName, int64_t skinId = 0);

// The skeleton files of a look under SPINE_HERO_PATH: the body, and the layers "<name>_up" and
// "<name>_below" when they exist, else "<folder>_up" and "<folder>_below" when those exist.
struct UnitSkeletons {
    std::string body;
    std::optional<std::string> up;
    std::optional<std::string> below;
};
UnitSkeletons unitSkeletons(const UnitLook& look);

}  // namespace battleview
