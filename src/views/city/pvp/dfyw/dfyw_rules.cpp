/*
 * Reads the peak arena's records for its screens: counters, rates, matches left, phase text and
 * teams. `indexed` is the common way into lists whose keys may be numbers or texts, and `isWhole`
 * decides what counts as an id. Stored attack teams are taken whole or refused, while `builtTeams`
 * drops single heroes and still returns every team. No state is kept between calls.
 */
#include "views/city/pvp/dfyw/dfyw_rules.h"

#include <cmath>

#include "base/format.h"

namespace dfyw_rules {

bool isWhole(const Value& v) {
    // Infinity equals its own floor, so the finite test is what keeps it out.
    return v.isNumber() && std::isfinite(v.asNumber()) && v.asNumber() == std::floor(v.asNumber());
}

Value indexed(const Value& record, int64_t index) {
    if (!record.isTable()) return Value();
    Value v = record.get(index);
    // The number key wins; the text key is tried only when the number gives nil.
    return v.isNil() ? record.get(Value(std::to_string(index))) : v;
}

double number(const Value& record, std::string_view field) {
    const Value v = record.isTable() ? record.get(Value(field)) : Value();
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0;
}

double pairEntry(const Value& record, std::string_view field, int64_t entry) {
    const Value list = record.isTable() ? record.get(Value(field)) : Value();
    const Value v = list.isTable() ? list.get(entry) : Value();
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0;
}

std::string rateText(double wins, double matches) {
    if (matches <= 0) return "0";
    // Cut, not rounded: 2 wins of 3 give floor(66.67) / 100 = 0.66.
    const double rate = std::floor(wins * 100 / matches) / 100;
    return Value(rate).describe();
}

int64_t matchesLeft(const Value& record, const Value& playerId) {
    int64_t met = 0;
    const Value seen = record.isTable() ? record.get("finalMatch") : Value();
    if (const ::Table* t = seen.tablePtr())
        t->forEach([&](const Value& key, const Value& value) {
            // A collection may list the ids as values or as keys.
            const Value id = value.isNumber() ? value : key;
            // The player's own id isn't counted here because the `- 1` below already takes the
            // player off.
            if (!(id == playerId)) ++met;
        });
    // With `finalMatchMax` 16 and five others met, 16 - 5 - 1 = 10 are left. A missing record
    // gives -1, which becomes 0.
    const int64_t left = static_cast<int64_t>(number(record, "finalMatchMax")) - met - 1;
    return left > 0 ? left : 0;
}

std::string phaseKey(const Value& status) {
    if (!status.isNumber()) return {};
    switch (status.toInt()) {
        case 4:
            return "dfyw_time_tip1";
        case 1:
        case 2:
            return "dfyw_time_tip2";
        case 3:
            return "dfyw_time_tip3";
        default:
            return {};
    }
}

std::optional<std::string> attackTeamsKey(const Value& playerId, const Value& seasonId) {
    if (!isWhole(playerId) || !isWhole(seasonId)) return std::nullopt;
    return formatText("dfywteam_%s_%s", playerId.toInt(), seasonId.toInt());
}

std::optional<Value> storedAttackTeams(const Value& stored) {
    if (!stored.isTable()) return std::nullopt;
    Value teams = makeTable();
    for (int64_t i = 1; i <= kTeams; ++i) {
        const Value team = indexed(stored, i);
        const Value heros = team.isTable() ? team.get("heros") : Value();
        const ::Table* list = heros.tablePtr();
        // One missing, empty or malformed team refuses the whole set, so callers never get a
        // partial one.
        if (!list || list->length() == 0) return std::nullopt;
        bool ok = true;
        list->forEach(
            [&](const Value& key, const Value& id) { ok = ok && key.isNumber() && isWhole(id); });
        if (!ok) return std::nullopt;
        // Teams are stored again under number keys, even when they came in under texts.
        teams.set(i, team);
    }
    return teams;
}

Value defenceTeam(const Value& peakTeams, int64_t index) {
    const Value teams = peakTeams.isTable() ? peakTeams.get("teams") : Value();
    const Value team = indexed(teams, index);
    // An empty table instead of nil lets callers ask for "heros" straight away.
    return team.isTable() ? team : makeTable();
}

bool hasDefence(const Value& peakTeams) {
    const ::Table* t = peakTeams.tablePtr();
    return t && !t->empty();
}

Value builtTeams(const Value& teams, const OwnedHero& ownedHero) {
    Value out = makeTable();
    for (int64_t i = 1; i <= kTeams; ++i) {
        const Value team = indexed(teams, i);
        Value heros = makeTable();
        const Value ids = team.isTable() ? team.get("heros") : Value();
        if (const ::Table* list = ids.tablePtr())
            list->forEachIndex([&](int64_t, const Value& id) {
                if (!isWhole(id)) return;
                const Value hero = ownedHero ? ownedHero(id) : Value();
                // The id list becomes a map by card id. Deep copies keep later changes to the
                // built teams away from the owned heroes' data.
                if (hero.isTable()) heros.set(id, hero.deepCopy());
            });
        const Value plan = team.isTable() ? team.get("plan") : Value();
        // Set even when no hero was found, so indexes 1 to `kTeams` are all present.
        out.set(i, makeMap({{"heros", heros},
                            {"plan", plan.isTable() ? plan.deepCopy() : makeTable()}}));
    }
    return out;
}

}  // namespace dfyw_rules
