/*
 * Works out where a hero bond stands and what its next level asks for, and how a title or frame is
 * held. bondState first derives the bonus and the next level's needs from the row and the current
 * level, then looks up the price, and only if a next level exists asks the callbacks about stars
 * and weapons. holdingOf is independent of it and reads a single record value.
 */
#include "config/hero_bond.h"

#include <vector>

namespace config {

namespace {

// Expiry times are server seconds; anything above this is one.
constexpr int64_t kExpiryFloor = 99999;

}  // namespace

// With `activeStar` 3 and `attrValue` 5, level 0 shows 15 percent, has 0 in force and needs star 3
// and weapon level 1. At level 3 it shows 15, has 0.15 in force and needs star 4 and weapon level
// 10.
BondState bondState(const Value& bondRow, int64_t level, const HeroStarOf& heroStar,
                    const WeaponLevelOf& weaponLevel, const Value& priceTable,
                    int64_t heroMaxStar) {
    BondState s;
    s.level = level > 0 ? level : 0;
    const int64_t activeStar = bondRow.getInt("activeStar");
    const double perLevel = bondRow.getNumber("attrValue");
    const bool active = s.level >= activeStar && s.level > 0;
    s.shownPercent = perLevel * static_cast<double>(active ? s.level : activeStar);
    s.inForce = s.level > 0 ? perLevel * static_cast<double>(s.level) / 100.0 : 0;
    s.neededStar = s.level < activeStar ? activeStar : s.level + 1;
    s.neededWeaponLevel = active ? (s.level + 1 - 3) * 10 : 1;

    // The price table is keyed by the level to be reached: an inactive bond pays the row of
    // `activeStar`, not of level 1.
    const int64_t priceRow = active ? s.level + 1 : activeStar;
    s.cost = firstItemCount(priceTable.get(priceRow).get("cost"));
    s.atTop = s.neededStar > heroMaxStar || !s.cost;
    if (s.atTop) {
        s.cost.reset();
        // Returning here leaves conditionMet false at the top, and the callbacks are not called.
        return s;
    }

    const int64_t owner = bondRow.getInt("heroId");
    // A row without `connectType` is a hero bond, and so is any value other than 2.
    const auto kind = static_cast<BondKind>(bondRow.getInt("connectType", 1));
    std::vector<int64_t> partners;
    for (const char* cell : {"connectSon1", "connectSon2"}) {
        Value v = bondRow.get(cell);
        if (v.isNumber()) partners.push_back(v.toInt());
    }
    auto starReached = [&](int64_t cardId) {
        std::optional<int64_t> star = heroStar(cardId);
        // A hero the player does not own has no star and fails, whatever star is needed.
        return star && *star >= s.neededStar;
    };

    if (kind == BondKind::Weapon) {
        // Starting from the partner list keeps a weapon bond that names no weapon from being met.
        // A hero bond without partners depends on the owner's star alone.
        bool allOwned = !partners.empty();
        bool levelsReached = true;
        for (int64_t w : partners) {
            int64_t lv = weaponLevel(w);
            allOwned = allOwned && lv >= 1;
            levelsReached = levelsReached && lv >= s.neededWeaponLevel;
        }
        // An unowned weapon fails the condition whatever the stars.
        s.conditionMet = allOwned && starReached(owner) && levelsReached;
        return s;
    }
    bool met = starReached(owner);
    for (int64_t h : partners)
        met = met && starReached(h);
    s.conditionMet = met;
    return s;
}

Holding holdingOf(int64_t id, const Value& recordValue) {
    if (!recordValue.isNumber()) return Holding::None;
    const int64_t v = recordValue.toInt();
    // The id is compared before the expiry floor, so an id above 99999 stored as its own value
    // still means held for good.
    if (v == 1 || v == id) return Holding::ForGood;
    if (v > kExpiryFloor) return Holding::Expiring;
    return Holding::None;
}

}  // namespace config
