#pragma once
// Rules over the hero definition rows (`card`, `card_masteries`) and a hero's look with a skin
// (`card_skin`).

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"

namespace config {

// The combo types of a `card` row; a single number counts as a list of one.
std::vector<int64_t> comboTypes(const Value& cardRow);
// The role tags of a `card_handbook` row (`location`), normalised the same way.
std::vector<int64_t> roleTags(const Value& handbookRow);

// The skill ids (slots 0 to 4) of a hero wearing skin skinId: set 1 of `skills` (a set on its own,
// or a bare id, counts as the only set), with the entries that set n + 1 gives laid over it, n
// being the skin id's last digit (0: no variant). Empty without a row.
std::vector<int64_t> skillsForSkin(const Value& cardRow, int64_t skinId);

struct TalentState {
    int64_t id = 0;
    bool inForce = false;  // the hero's star reaches `needStar`
    int64_t attrId = 0;    // 0: told only by its text, raises nothing
    double value = 0;
    int64_t needStar = 0;
};
// The talents of a hero at a star, in display order; ids without a `card_masteries` row are
// left out.
std::vector<TalentState> talentStates(const Value& cardRow, const Value& masteries, int64_t star);

struct HeroLook {
    std::string aniName;
    int64_t skillVariant = 0;
};
// The look of a hero: with a worn skin (not 0), the skin row's `aniName` (the hero's own code
// when the skin has no row) and the skin id's last digit; else the hero's `cardAni`, variant 0.
HeroLook heroLook(const Value& cardRow, const Value& skinRow, int64_t skinId);

}  // namespace config
