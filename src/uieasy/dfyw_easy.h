#pragma once
// The UI kit's peak arena tier drawing (module dfyw_easy): the top star of the star table and the
// tier, stars and rank of a rank panel. A rank panel holds "node_ani_rank" (the tier figure),
// "img_rank" (the tier title), "node_star" (star1_ok to star3_ok) and "node_rank" (lab_nb_rank).

#include <cstdint>
#include <string>

#include "base/value.h"
#include "uieasy/table.h"

namespace engine {
class Node;
}

namespace uieasy {

// The highest star of `pvp_peak_star`; 0 when the table is empty or missing.
int64_t getDFYWMaxStar();

// The tier figure and title picture of a tier level (5 the lowest, 0 the top).
std::string dfywTierAni(int64_t level);
std::string dfywTierTitle(int64_t level);

// The change of a rank panel from one star to another (on the top star, from one rank to the
// other). FIXME: a least form until the arena screens build the animation: the panel is set at
// once to its end state, the to-star's tier with its stars, or on an unchanged top star the
// to-rank. Nothing without a panel.
void showDFYWStarChangeAni(engine::Node* panel, int64_t fromStar, int64_t toStar, int64_t fromRank,
                           int64_t toRank);

// The module's members in the table.
void addDfywEasy(Table& table);

}  // namespace uieasy
