#pragma once
// Rules over the peak arena star table (`pvp_peak_star`: star -> row, from star 0 to the top
// star): the tier and lit stars shown, the opponent's teams hidden on the match screen, the
// star change predicted after a match and the tier reward to offer.

#include <cstdint>
#include <string>

#include "base/value.h"

namespace config {

// The highest star of the table (0 for an empty table).
int64_t peakTopStar(const Value& peakStar);

struct PeakStarShown {
    int64_t tier = 5;  // `level`: 5 the lowest tier, 0 the top
    int64_t litStars = 0;
};
// The tier figure and lit star marks of a star; a star without a row is drawn as star 1.
PeakStarShown peakStarShown(const Value& peakStar, int64_t star);

// How many of the opponent's three teams stay hidden until they have fought, by the player's own
// star: `sealTeam` 1 to 3 hides the last that many teams; 0 and every other value hide none.
int64_t peakSealedTeams(const Value& peakStar, int64_t ownStar);
// Whether team 1 to 3 is hidden when `sealed` teams are.
bool peakTeamSealed(int64_t sealed, int64_t team);

enum class MatchResult { Won, Lost };
// The star after a match, as the result panel predicts it: at the top star nothing changes; a
// win adds 2 stars after a streak above 3, else 1; a loss takes 1 unless the star's row has
// `protectLower` 1; the result stays within 0 and the top star.
int64_t peakStarAfterMatch(const Value& peakStar, int64_t star, MatchResult result,
                           int64_t winStreak);

struct PeakTierReward {
    int64_t star = 0;  // the star whose `breakStarReward` is shown; 0: none
    bool claimable = false;
    // "dfyw_no_awards_get_tip2" when a claim is refused (the star is not reached, or none is
    // shown); empty when claimable.
    std::string refusalTip;
};
// The tier reward to offer at the player's star, `claimed` being the stars whose reward was
// claimed (a list or a set): the first star from 1 to the player's with a reward not claimed;
// else the next star with a reward at most 5 stars beyond the last claimed one of that walk.
PeakTierReward peakTierReward(const Value& peakStar, int64_t star, const Value& claimed);

}  // namespace config
