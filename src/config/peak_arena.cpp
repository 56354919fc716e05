/*
 * Answers questions about a star by reading its row in the star table, and keeps nothing between
 * calls. peakTopStar scans the keys and bounds both peakStarAfterMatch and the walk of
 * peakTierReward. The count from peakSealedTeams is what peakTeamSealed takes as sealed.
 */
#include "config/peak_arena.h"

#include <algorithm>

#include "config/records.h"

namespace config {

namespace {

constexpr int64_t kTeams = 3;
// Consecutive tier rewards lie at most this far apart.
constexpr int64_t kRewardLookAhead = 5;

bool hasTierReward(const Value& peakStar, int64_t star) {
    return !peakStar.get(star).get("breakStarReward").isNil();
}

}  // namespace

int64_t peakTopStar(const Value& peakStar) {
    int64_t top = 0;
    if (const Table* t = peakStar.tablePtr()) {
        t->forEach([&](const Value& key, const Value&) {
            if (key.isIntegral()) top = std::max(top, key.toInt());
        });
    }
    return top;
}

PeakStarShown peakStarShown(const Value& peakStar, int64_t star) {
    Value row = peakStar.get(star);
    if (!row.isTable()) row = peakStar.get(int64_t{1});
    return {row.getInt("level", 5), row.getInt("showStar")};
}

int64_t peakSealedTeams(const Value& peakStar, int64_t ownStar) {
    const int64_t seal = peakStar.get(ownStar).getInt("sealTeam");
    return seal >= 1 && seal <= kTeams ? seal : 0;
}

bool peakTeamSealed(int64_t sealed, int64_t team) {
    // Teams are hidden from the last one down: with sealed 1 only team 3 passes 3 - 1 = 2, with
    // sealed 2 teams 2 and 3 do.
    return team >= 1 && team <= kTeams && team > kTeams - sealed;
}

int64_t peakStarAfterMatch(const Value& peakStar, int64_t star, MatchResult result,
                           int64_t winStreak) {
    const int64_t top = peakTopStar(peakStar);
    if (star == top) return star;
    int64_t after = star;
    if (result == MatchResult::Won) {
        after += winStreak > 3 ? 2 : 1;
    } else if (peakStar.get(star).getInt("protectLower") != 1) {
        after -= 1;
    }
    // A win by 2 from one star below the top is cut back to the top, and a loss at star 0 stays at
    // 0.
    return std::clamp<int64_t>(after, 0, top);
}

PeakTierReward peakTierReward(const Value& peakStar, int64_t star, const Value& claimed) {
    PeakTierReward r;
    // No star beyond the top has a row, so the walk stops there.
    const int64_t walkEnd = std::min(star, peakTopStar(peakStar));
    int64_t lastClaimed = 0;
    for (int64_t s = 1; s <= walkEnd; ++s) {
        if (!hasTierReward(peakStar, s)) continue;
        if (!records::containsId(claimed, s)) {
            r.star = s;
            r.claimable = true;
            return r;
        }
        lastClaimed = s;
    }
    // Rewards up to the player's star are all claimed by now. With nothing claimed this looks at
    // stars 1 to 5, with star 10 claimed last at 11 to 15.
    for (int64_t s = lastClaimed + 1; s <= lastClaimed + kRewardLookAhead; ++s) {
        if (hasTierReward(peakStar, s)) {
            r.star = s;
            break;
        }
    }
    r.refusalTip = "dfyw_no_awards_get_tip2";
    return r;
}

}  // namespace config
