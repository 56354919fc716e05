#include "views/common/collection_service.h"

namespace collection {

namespace {

bool isState(const Value& v, int64_t state) {
    return v.isNumber() && v.toNumber() == static_cast<double>(state);
}

// Some direct value of the map equals the state.
bool anyIs(const Value& map, int64_t state) {
    bool found = false;
    if (const ::Table* t = map.tablePtr())
        t->forEach([&](const Value&, const Value& v) { found = found || isState(v, state); });
    return found;
}

}  // namespace

Value getTJData() {
    return makeMap({{"TJItems", makeTable()}, {"TJRewards", makeTable()}, {"TJLvRewardState", 0}});
}

bool hasBadge(const Value& tjData) {
    bool badge = false;
    if (const ::Table* items = tjData.get("TJItems").tablePtr())
        items->forEach(
            [&](const Value&, const Value& e) { badge = badge || anyIs(e, kCanActive); });
    if (const ::Table* rewards = tjData.get("TJRewards").tablePtr())
        rewards->forEach(
            [&](const Value&, const Value& e) { badge = badge || anyIs(e, kCanReceive); });
    return badge || isState(tjData.get("TJLvRewardState"), kCanReceive);
}

void dataChangeLogic(const Value&, const ChangeFlags& flags, const std::function<void()>& posted) {
    // Each refresh reads the collections' states, none of which the client holds yet.
    const bool heroes = flags.CardCount || flags.CardStarCount || flags.CardQualityCount;
    for (bool refresh : {heroes, flags.treasureCount, flags.skinCount, flags.SBCount})
        if (refresh && posted) posted();
}

}  // namespace collection
