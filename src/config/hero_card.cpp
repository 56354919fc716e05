/*
 * Reads a hero's definition rows into plain lists and structs, levelling out cells that hold
 * either one value or a list. skillsForSkin and heroLook both take the last digit of the skin id
 * as the variant, so a hero's skills and its look change together.
 */
#include "config/hero_card.h"

namespace config {

namespace {

// A cell holding a number or a list of numbers, as a list.
std::vector<int64_t> numbers(const Value& cell) {
    // A cell that is neither a number nor a table gives an empty list, and non-numeric entries of
    // a list are dropped.
    std::vector<int64_t> out;
    if (cell.isNumber()) {
        out.push_back(cell.toInt());
    } else if (const Table* t = cell.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& v) {
            if (v.isNumber()) out.push_back(v.toInt());
        });
    }
    return out;
}

}  // namespace

std::vector<int64_t> comboTypes(const Value& cardRow) {
    return numbers(cardRow.get("comboType"));
}

std::vector<int64_t> roleTags(const Value& handbookRow) {
    return numbers(handbookRow.get("location"));
}

// With set 1 = {11, 12, 13} and set 2 = {21, 22}, skin 1001 has variant 1 and gives {21, 22, 13}:
// slots the variant does not name keep the base skill.
std::vector<int64_t> skillsForSkin(const Value& cardRow, int64_t skinId) {
    Value sets = cardRow.get("skills");
    // One set may stand alone, and a set of one may be a bare id.
    if (!sets.isTable() || !sets.get(1).isTable()) sets = makeList({sets});
    std::vector<int64_t> out;
    if (const Table* base = sets.get(1).tablePtr()) {
        // Entries are not filtered here, because the position in the list is the skill slot that
        // the overlay addresses.
        base->forEachIndex([&](int64_t, const Value& v) { out.push_back(v.toInt()); });
    } else if (sets.get(1).isNumber()) {
        out.push_back(sets.get(1).toInt());
    }
    const int64_t variant = skinId > 0 ? skinId % 10 : 0;
    if (variant == 0) return out;
    if (const Table* over = sets.get(variant + 1).tablePtr()) {
        over->forEachIndex([&](int64_t i, const Value& v) {
            // A non-numeric entry leaves the base skill of its slot in place.
            if (!v.isNumber()) return;
            const size_t at = static_cast<size_t>(i - 1);
            // A variant may fill slots beyond the base set; slots skipped on the way hold 0.
            if (at >= out.size()) out.resize(at + 1, 0);
            out[at] = v.toInt();
        });
    }
    return out;
}

// Talents whose star is not reached are still returned, with inForce false, so that the caller can
// show what they need.
std::vector<TalentState> talentStates(const Value& cardRow, const Value& masteries, int64_t star) {
    std::vector<TalentState> out;
    Value cell = cardRow.get("talents");
    std::vector<Value> ids;
    if (cell.isNumber()) {
        ids.push_back(cell);
    } else if (const Table* t = cell.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& v) { ids.push_back(v); });
    }
    for (const Value& id : ids) {
        Value row = masteries.get(id);
        // Skipping ids means a place in the result need not match the place in `talents`.
        if (!row.isTable()) continue;
        TalentState s;
        s.id = id.toInt();
        s.needStar = row.getInt("needStar");
        s.inForce = star >= s.needStar;
        s.attrId = row.getInt("propertyType");
        s.value = row.getNumber("propertyValue");
        out.push_back(s);
    }
    return out;
}

// The variant comes from the id alone, so a skin without a row keeps `cardAni` yet still sets
// skillVariant: skin 1003 gives variant 3.
HeroLook heroLook(const Value& cardRow, const Value& skinRow, int64_t skinId) {
    HeroLook look{cardRow.getString("cardAni"), 0};
    if (skinId <= 0) return look;
    std::string ani = skinRow.getString("aniName");
    if (!ani.empty()) look.aniName = ani;
    look.skillVariant = skinId % 10;
    return look;
}

}  // namespace config
