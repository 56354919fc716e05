/*
 * Sends each sync to the inner map instead of the top-level members, then runs the after-merge
 * hook itself, because the inner merges do not.
 */
#include "models/items.h"

// At depth 1 an incoming count replaces the old one; it is not added.
Items::Items() : ModelBase(1) {
    setInnerBase("allItems");
}

void Items::syncUpdate(const Value& update, Ownership ownership) {
    _syncUpdateInner(update, ownership);
    handleAfterSync(update, SyncKind::Update);
}

void Items::syncDel(const Value& deletion) {
    _syncDelInner(deletion);
    handleAfterSync(deletion, SyncKind::Delete);
}

Value Items::getItems() const {
    Value all = get(innerBase());
    // An existing map is handed out live, not as a copy.
    return all.isTable() ? all : makeTable();
}

int64_t Items::getOneItemById(const Value& itemId) const {
    return get(innerBase()).getInt(itemId, 0);
}
