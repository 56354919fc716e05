#pragma once
// The UI kit's star rows (module star_easy): rows of lit and grey stars, the hero's star rows
// and the half-step ability ratings of the handbook. Every star is a sprite-sheet frame; a star
// whose frame is not loaded keeps its place and shows nothing.
//
// A row picks one of three image sets; in each the "red" and the plain lit star are one image,
// so a row shows lit and grey stars only.

#include <optional>

#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/table.h"

namespace uieasy {

enum class StarSet { Common, Small, CardBag };

struct StarRowParams {
    engine::Node* node = nullptr;  // the parent (required)
    std::optional<int64_t> star;   // lit stars (required)
    std::optional<int64_t> maxStar;
    std::optional<double> scale;
    StarSet set = StarSet::Common;
    // Both given: the row is arranged by arrangeStars.
    std::optional<engine::Vec2> pos;
    std::optional<engine::Vec2> offset;
    engine::Vec2 starPos{0, 0};  // the node of the own-star row
};

// A row centred on x 0 of the parent: star i at (i - (n + 1) / 2) × spacing, spacing the first
// star's box width + offset x - 5, all at y = pos y + offset y. Nothing for an empty list.
std::optional<Nodes> arrangeStars(const Nodes& stars, engine::Vec2 pos = {0, 13},
                                  engine::Vec2 offset = {0, 0});

// maxStar places (default star) at `scale` (default 1), named "spStar<place>": lit up to star,
// grey after; with star above maxStar every place is lit. The defaults are written into the
// params. Nothing without node or star.
std::optional<Nodes> createStarsCommon(StarRowParams& params);
// The hero-bag row of HERO_MAX_DISPLAY_STAR places.
std::optional<Nodes> createHeroStars(StarRowParams& params);
// One small star per star of the hero, in a node "node_star" added to the parent at starPos;
// nothing without a parent or for a star count below 1.
void createHeroOwnStars(const StarRowParams& params);

// The handbook's rating in halves: the whole part in stars plus one for a fraction of 0.5 or
// more, named "star_<n>", from start x, each next half a scaled star width plus gap x further
// right. A fraction above 0 cuts the last star drawn to its left half and gives it the right
// half of a grey star as child "halfBg".
void createHeroAbilityStars(engine::Node* parent, std::optional<double> value, double scale = 1,
                            engine::Vec2 gap = {10, 0}, engine::Vec2 start = {0, 0});

// The module's members in the table.
void addStarEasy(Table& table);

}  // namespace uieasy
