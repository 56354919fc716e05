/*
 * Works out handbook lists, fragment progress and a hero's weapon from tables, mostly ones passed
 * in by the caller. Only the cached lists keep state: they are built once per qualification and
 * dropped when the handbook table is replaced or resetTabCache is called.
 */
#include "views/city/card/handbook_data.h"

#include <algorithm>
#include <map>

#include "base/number.h"
#include "config/tsv.h"

namespace handbook_data {

std::vector<int64_t> tabHeroes(const Value& handbook, int64_t qualification,
                               const std::function<Value(int64_t)>& starOneQualification) {
    std::vector<int64_t> heroes;
    if (const Table* rows = handbook.tablePtr())
        rows->forEach([&](const Value& key, const Value& row) {
            const std::optional<double> id = numberOrNumericText(key);
            const int64_t open = row.getInt("isOpen");
            if (!id || (open != 1 && open != 2)) return;
            const auto hero = static_cast<int64_t>(*id);
            // Qualification 0 means no filter, so the lookup is skipped. Otherwise a hero without
            // a numeric qualification is treated as having the default one.
            if (qualification != 0) {
                const Value q = starOneQualification ? starOneQualification(hero) : Value();
                if ((q.isNumber() ? q.toInt() : kDefaultQualification) != qualification) return;
            }
            heroes.push_back(hero);
        });
    std::sort(heroes.begin(), heroes.end());
    return heroes;
}

namespace {

struct TabCache {
    // The handbook table the lists come from; holding it keeps its identity from being reused.
    Value table;
    std::map<int64_t, std::vector<int64_t>> lists;
};

TabCache& tabCache() {
    static TabCache cache;
    return cache;
}

}  // namespace

// The lookup function is used only when a list is first built. The returned reference survives the
// adding of other lists but not a table change or resetTabCache, so callers should not keep it.
const std::vector<int64_t>& cachedTabHeroes(
    int64_t qualification, const std::function<Value(int64_t)>& starOneQualification) {
    TabCache& cache = tabCache();
    // A new load of the tables is a new table: the lists are worked out again.
    const Value handbook = tsv::common("card_handbook");
    if (cache.table.identity() != handbook.identity()) {
        cache.lists.clear();
        cache.table = handbook;
    }
    auto it = cache.lists.find(qualification);
    if (it == cache.lists.end())
        it = cache.lists
                 .emplace(qualification, tabHeroes(handbook, qualification, starOneQualification))
                 .first;
    return it->second;
}

void resetTabCache() {
    tabCache() = {};
}

std::string spacedName(std::string name) {
    // The size is in bytes: two characters of three UTF-8 bytes each, with the space put between
    // them at byte 3.
    constexpr size_t kTwoCharacters = 6;
    if (name.size() == kTwoCharacters) name.insert(3, " ");
    return name;
}

FragmentProgress fragmentProgress(std::optional<std::pair<int64_t, int64_t>> starAndStep,
                                  const Value& starAttr, double held, int64_t maxStar) {
    FragmentProgress p;
    const int64_t star = starAndStep ? starAndStep->first : 1;
    const int64_t step = starAndStep ? starAndStep->second : 0;
    p.held = held;
    if (star >= maxStar) {
        p.atMaxStar = true;
        return p;
    }
    const Value steps = starAttr.get(Value(star));
    const int64_t maxStep = steps.get(Value(int64_t{1})).getInt("maxStarStep", step + 1);
    // At step 3 of 5 the cost is that of step 4; with 30 held of 40 the percent is 75, and with 50
    // held it stops at 100. At step 5 the next step stays 5.
    const int64_t next = std::min(step + 1, maxStep);
    p.cost = steps.get(Value(next)).getNumber("costFragmentNum", 0);
    p.percent = p.cost > 0 ? std::min(100.0, held / p.cost * 100) : 0;
    return p;
}

std::optional<int64_t> heroWeapon(const Value& weapons, int64_t heroId) {
    std::optional<int64_t> found;
    if (const Table* rows = weapons.tablePtr())
        rows->forEach([&](const Value& key, const Value& row) {
            const std::optional<double> id = numberOrNumericText(key);
            if (!id || row.getInt("hide") == 1 || row.getInt("connectHeroId") != heroId) return;
            const auto weapon = static_cast<int64_t>(*id);
            // The smallest id wins, so the result does not depend on the order in which the table
            // is walked.
            if (!found || weapon < *found) found = weapon;
        });
    return found;
}

}  // namespace handbook_data
