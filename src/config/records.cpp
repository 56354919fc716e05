/*
 * Reads progress and membership from the player's records without changing them; a value of the
 * wrong kind counts as not passed, not contained or 0 entries.
 */
#include "config/records.h"

namespace records {

bool stagePassed(const Value& dungeon, int64_t type, int64_t chapter, int64_t place) {
    Value stars = dungeon.getPath({type, chapter, place});
    return stars.isNumber() && stars.asNumber() >= 0;
}

bool stagePassed(const Value& dungeon, const Value& stage) {
    const Table* t = stage.tablePtr();
    if (!t || !t->get(1).isNumber() || !t->get(2).isNumber() || !t->get(3).isNumber()) {
        return false;
    }
    return stagePassed(dungeon, t->get(1).toInt(), t->get(2).toInt(), t->get(3).toInt());
}

bool containsId(const Value& listOrSet, int64_t id) {
    const Table* t = listOrSet.tablePtr();
    if (!t) return false;
    // The set form is looked up by key. In the list {5, 7} key 1 holds a number, not a boolean, so
    // 1 is not taken for a member.
    if (t->get(id).isBool() && t->get(id).asBool()) return true;
    bool found = false;
    t->forEach([&](const Value&, const Value& v) {
        if (v.isNumber() && v.asNumber() == static_cast<double>(id)) found = true;
    });
    return found;
}

int64_t memberCount(const Value& listOrSet) {
    const Table* t = listOrSet.tablePtr();
    return t ? static_cast<int64_t>(t->size()) : 0;
}

}  // namespace records
