/*
 * Turns the configuration tables and the player's heroes and items into roster entries, then
 * compares, orders and filters them. updateData() merges handbook, owned heroes and held items
 * into one map keyed by hero id, and checkData() tells which cells differ between two such maps.
 * The two sort functions order lists of ids by looking into that map, and passesFilter() tests a
 * hero against tables shaped like those filterConfig() builds. Nothing is kept between calls; all
 * input comes through the arguments.
 */
#include "views/city/card/card_roster.h"

#include <algorithm>
#include <tuple>

#include "base/number.h"
#include "config/hero_card.h"
#include "def/game_def.h"

namespace card_roster {

namespace {

std::optional<int64_t> heroIdOf(const Value& key) {
    const std::optional<double> n = numberOrNumericText(key);
    if (!n || *n != static_cast<double>(static_cast<int64_t>(*n))) return std::nullopt;
    return static_cast<int64_t>(*n);
}

// Anything but a table becomes nil, so callers have a single test for a missing row.
Value row(const Value& table, int64_t id) {
    const Value r = table.get(Value(id));
    return r.isTable() ? r : Value();
}

// Hero fields that are not numbers count 1.
double numberOrOne(const Value& v) {
    return v.isNumber() ? v.asNumber() : 1;
}

double qualificationOr(const Value& q, double def) {
    return q.isNumber() ? q.asNumber() : def;
}

}  // namespace

// The qualification function is tested before it is called, since a Sources may leave it empty.
bool hasCell(const Sources& sources, int64_t heroId) {
    return row(sources.cards, heroId).isTable() && sources.qualification &&
           !sources.qualification(heroId).isNil();
}

// The order of the passes matters: the held pass reads `have` to tell owned heroes from the rest,
// so the owned pass must run before it.
Entries updateData(const Sources& sources) {
    Entries entries;
    if (const Table* handbook = sources.handbook.tablePtr())
        handbook->forEach([&](const Value& key, const Value& r) {
            const std::optional<int64_t> id = heroIdOf(key);
            const Value open = r.get("isOpen");
            // A hero that is closed in the handbook gets no entry here, but owning it or holding
            // its fragments can still create one below, then without a status.
            if (!id || !open.isNumber() || open.asNumber() == 0) return;
            Entry& e = entries[*id];
            e.status = open.toInt();
            // attribute1 is read in both directions: on the item row under the hero's id it names
            // the fragment item, and on a fragment's row, further down, it names the hero.
            const Value fragment = row(sources.items, *id).get("attribute1");
            if (!fragment.isNil()) e.itemId = fragment;
        });
    if (const Table* owned = sources.owned.tablePtr())
        owned->forEach([&](const Value& key, const Value& card) {
            const std::optional<int64_t> id = heroIdOf(key);
            if (!id) return;
            Entry& e = entries[*id];
            e.have = true;
            e.level = numberOrOne(card.get("level"));
            e.quality = numberOrOne(card.get("quality"));
            e.skin = card.get("skin").toNumber(0);
            e.star = numberOrOne(card.get("star"));
        });
    if (const Table* held = sources.held.tablePtr())
        held->forEach([&](const Value& key, const Value& count) {
            const std::optional<int64_t> itemId = heroIdOf(key);
            if (!itemId) return;
            const Value item = row(sources.items, *itemId);
            if (item.getInt("itemType") != game::ITEM_TYPE["CardFragments"]) return;
            const std::optional<int64_t> heroId = heroIdOf(item.get("attribute1"));
            if (!heroId || !row(sources.cards, *heroId).isTable()) return;
            Entry& e = entries[*heroId];
            const double n = count.isNumber() ? count.asNumber() : 0;
            // Fragments of an owned hero are recorded as 0, so a change in their number does not
            // make checkData() rebuild the cell.
            if (e.have) {
                e.ownSP = 0;
                return;
            }
            e.ownSP = n;
            // An unknown need (-1 or none) never summons.
            const Value need = sources.fragmentsNeeded ? sources.fragmentsNeeded(*heroId) : Value();
            // With a need of 50, holding 50 marks the hero as summonable and moves it to the owned
            // side through `have`; holding 49 only records ownSP.
            if (need.isNumber() && need.asNumber() >= 0 && need.asNumber() <= n) {
                e.have = true;
                e.full = true;
            }
        });
    return entries;
}

// Compares whole entries, so one changed field is enough for a rebuild. From {1, 2} to {2 with a
// new level, 3}, removed is {1} and rebuilt is {2, 3}. Both lists come out in ascending id order,
// as the maps do.
Change checkData(const Entries& previous, const Entries& next) {
    Change change;
    for (const auto& [id, entry] : previous)
        if (!next.contains(id)) change.removed.push_back(id);
    for (const auto& [id, entry] : next) {
        auto it = previous.find(id);
        if (it == previous.end() || !(it->second == entry)) change.rebuilt.push_back(id);
    }
    return change;
}

void sortHaveItems(std::vector<int64_t>& heroes, const Entries& entries, const Value& handbook,
                   const OwnedBefore& ownedBefore) {
    auto full = [&](int64_t id) {
        auto it = entries.find(id);
        return it != entries.end() && it->second.full;
    };
    auto handbookQualification = [&](int64_t id) {
        return qualificationOr(row(handbook, id).get("qualification"), -1);
    };
    // ownedBefore is asked only when neither hero is summonable. It must be a strict ordering, as
    // std::stable_sort requires of the whole comparison.
    std::stable_sort(heroes.begin(), heroes.end(), [&](int64_t a, int64_t b) {
        const bool fa = full(a), fb = full(b);
        if (fa != fb) return fa;
        if (!fa) return ownedBefore(a, b);
        // Equal qualifications end on the higher id, so the order is the same every run.
        return std::tuple(handbookQualification(a), a) > std::tuple(handbookQualification(b), b);
    });
}

void sortNoItems(std::vector<int64_t>& heroes, const Entries& entries,
                 const std::function<Value(int64_t)>& qualification) {
    // Compared with >, so each part sorts downwards and a later part counts only on a tie: (30, 3,
    // 1, 7) goes before (30, 3, 0, 9) despite the lower id. A hero without an entry counts as
    // holding 0 and not open.
    auto key = [&](int64_t id) {
        auto it = entries.find(id);
        const Entry* e = it == entries.end() ? nullptr : &it->second;
        const double held = e && e->ownSP ? *e->ownSP : 0;
        const double q = qualification ? qualificationOr(qualification(id), -1) : -1;
        const int open = e && e->status == 1 ? 1 : 0;
        return std::tuple(held, q, open, id);
    };
    std::stable_sort(heroes.begin(), heroes.end(),
                     [&](int64_t a, int64_t b) { return key(a) > key(b); });
}

Value filterConfig(const Sources& sources) {
    Value zz = makeTable(), combo = makeTable(), comboZZ = makeTable();
    if (const Table* handbook = sources.handbook.tablePtr())
        handbook->forEach([&](const Value& key, const Value&) {
            const std::optional<int64_t> id = heroIdOf(key);
            // Heroes that cannot get a cell add no choices, so the filter offers nothing that
            // would match no hero for that reason.
            if (!id || !hasCell(sources, *id)) return;
            const Value q = sources.qualification(*id);
            const Value quality = q.isNumber() ? q : Value(int64_t{1});
            zz.set(quality, true);
            for (int64_t type : config::comboTypes(row(sources.cards, *id))) {
                combo.set(Value(type), true);
                if (!comboZZ.get(Value(type)).isTable()) comboZZ.set(Value(type), makeTable());
                comboZZ.get(Value(type)).set(quality, true);
            }
        });
    return makeMap({{"ZZ", zz}, {"Combo", combo}, {"ComboZZ", comboZZ}});
}

bool badgeShown(const Value& info) {
    // A flag holding the number 0 is ruled out separately, so it does not show the badge even if
    // truthy() accepts it.
    for (const char* flag : {"up1", "up5", "upStar", "skillLvUp", "equip", "jibanUp"})
        if (info.get(flag).truthy() && !(info.get(flag) == Value(int64_t{0}))) return true;
    bool skin = false;
    if (const Table* skins = info.get("skin").tablePtr())
        skins->forEach([&](const Value&, const Value& state) {
            skin = skin || state == Value(int64_t{1}) || state == Value(int64_t{2});
        });
    return skin;
}

bool passesFilter(int64_t heroId, int64_t position, const Value& config, const Sources& sources) {
    const Value card = row(sources.cards, heroId);
    // Position 0 skips the card test altogether. A card without a usable `pos` counts as -1 and so
    // fails the position tabs.
    if (position != 0 && (card.isNil() || card.get("pos").toInt(-1) != position)) return false;
    const Value q = sources.qualification ? sources.qualification(heroId) : Value();
    // A qualification that is not a number is looked up as 1, the same key filterConfig() stores
    // it under; the two must stay in step.
    if (!config.get("ZZ").get(q.isNumber() ? q : Value(int64_t{1})).truthy()) return false;
    const std::vector<int64_t> types = config::comboTypes(card);
    // A hero without a combo type has nothing for the combo choice to hide it by.
    if (types.empty()) return true;
    // One selected combo type is enough, so a hero with two types disappears only when both are
    // deselected.
    return std::any_of(types.begin(), types.end(),
                       [&](int64_t type) { return config.get("Combo").get(Value(type)).truthy(); });
}

}  // namespace card_roster
