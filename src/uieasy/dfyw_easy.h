#pragma once
// The UI kit's peak arena tier drawing (module dfyw_easy): the top star of the star table, the
// player's place on the round-robin boards, and the tier, stars and rank of a rank panel with
// their animations. A rank panel holds "node_ani_rank" (the tier figure), "img_rank" (the tier
// title), "node_star" (star1_ok to star3_ok) and "node_rank" (lab_nb_rank).
//
// The animations run as actions on the panel's nodes and as completions of the tier figure, so
// they end with the panel. A tier figure without one of the animations named goes on at once.

#include <cstdint>
#include <functional>
#include <string>

#include "base/value.h"
#include "uieasy/table.h"

namespace engine {
class Node;
}

namespace uieasy {

// The highest star of `pvp_peak_star`; 0 when the table is empty or missing.
int64_t getDFYWMaxStar();

// The player's 1-based place on the boards of a final rank list (`list`: boards 1 to 3 in
// order), counting through board 1, then 2, then 3; 0 when on none or without a list.
int64_t getDFYWMyRank(const Value& finalRankList);

// The tier figure and title picture of a tier level (5 the lowest, 0 the top).
std::string dfywTierAni(int64_t level);
std::string dfywTierTitle(int64_t level);

// Draws a player's tier: a rank above 0 stands in for the stars. Nothing without a panel.
void setDFYWPlayerRankAni(engine::Node* panel, int64_t star, int64_t rank);

// Animates a rank panel from one star to another, or on an unchanged top star from one rank to
// the other. Nothing without a panel.
void showDFYWStarChangeAni(engine::Node* panel, int64_t fromStar, int64_t toStar, int64_t fromRank,
                           int64_t toRank);

// Lights stars fromCount+1 to toCount of a "node_star" one after another (the k-th after
// k x 0.3 s, shrinking from twice its size in 0.25 s); stars above toCount are hidden.
void showDFYWStarUpAni(engine::Node* starNode, int64_t fromCount, int64_t toCount);
// Puts out stars fromCount down to toCount+1 one after another (the k-th after k x 0.3 s,
// growing to twice its size in 0.25 s); stars above fromCount are hidden.
void showDFYWStarDownAni(engine::Node* starNode, int64_t fromCount, int64_t toCount);

// Shows a new tier on the panel and calls done when its figure has played "stand4" (up) or
// "stand6" and a first pass of "stand" (down).
void showDFYWLevelUpAni(engine::Node* panel, int64_t newLevel, std::function<void()> done);
void showDFYWLevelDownAni(engine::Node* panel, int64_t newLevel, std::function<void()> done);

// The module's members in the table.
void addDfywEasy(Table& table);

}  // namespace uieasy
