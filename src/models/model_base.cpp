#include "models/model_base.h"

namespace {

// The ownership of the tables inside v: Taken only when v's are and nothing but its parent holds v.
Ownership inside(const Value& v, Ownership ownership) {
    return ownership == Ownership::Taken && heldOnlyBy(v, 1) ? Ownership::Taken : Ownership::Shared;
}

// A value taken over at a level: tables that later merges may write into (levels above the
// depth) are copied; deeper values are only ever replaced whole, so they are shared.
Value takeOver(const Value& v, int level, int depth, Ownership ownership) {
    const Table* t = v.tablePtr();
    if (!t || level >= depth) return v;
    // Children at the depth are shared anyway: one copy of the entries does, or none when the
    // table is the merge's to keep.
    if (level + 1 >= depth)
        return inside(v, ownership) == Ownership::Taken ? v : Value(t->shallowCopy());
    const Ownership children = inside(v, ownership);
    Ref<Table> copy = makeRef<Table>();
    copy->fillFrom(*t,
                   [&](const Value& child) { return takeOver(child, level + 1, depth, children); });
    return Value(std::move(copy));
}

void mergeAt(Table& target, const Table& update, int level, int depth, Table* keysAdded,
             Ownership ownership) {
    // Into a table that never held a key, the update's keys go as they are.
    if (keysAdded && keysAdded->fillFrom(update, [](const Value&) { return Value(true); }))
        keysAdded = nullptr;
    if (target.fillFrom(update,
                        [&](const Value& v) { return takeOver(v, level, depth, ownership); })) {
        if (keysAdded)
            update.forEach(
                [&](const Value& key, const Value&) { keysAdded->set(key, Value(true)); });
        return;
    }
    update.forEach([&](const Value& key, const Value& value) {
        // The merge below changes the child, not the target: the pointer stays valid.
        Value* current = target.slot(key);
        if (current && current->isTable() && value.isTable() && level < depth) {
            mergeAt(current->asTable(), value.asTable(), level + 1, depth, nullptr,
                    inside(value, ownership));
        } else if (current) {
            *current = takeOver(value, level, depth, ownership);
        } else {
            target.set(key, takeOver(value, level, depth, ownership));
        }
        if (keysAdded) keysAdded->set(key, Value(true));
    });
}

void deleteAt(Table& target, const Table& deletion, int level, int depth) {
    deletion.forEach([&](const Value& key, const Value& value) {
        Value current = target.get(key);
        if (value.isTable() && current.isTable() && level < depth) {
            deleteAt(current.asTable(), value.asTable(), level + 1, depth);
        } else {
            target.set(key, Value());
        }
    });
}

}  // namespace

void mergeByDepth(Table& target, const Table& update, int depth, Table* keysAdded,
                  Ownership ownership) {
    mergeAt(target, update, 1, depth, keysAdded, ownership);
}

void deleteByDepth(Table& target, const Table& deletion, int depth) {
    deleteAt(target, deletion, 1, depth);
}

ModelBase::ModelBase(int mergeDepth)
    : data_(makeTable()), addedKeys_(Table::make()), depth_(mergeDepth) {}

ModelBase::~ModelBase() = default;

ModelBase& ModelBase::init(const Value& data) {
    syncUpdate(data);
    return *this;
}

void ModelBase::syncUpdate(const Value& update, Ownership ownership) {
    mergeUpdate(update, ownership);
    handleAfterSync(update, SyncKind::Update);
}

void ModelBase::syncDel(const Value& deletion) {
    mergeDelete(deletion);
    handleAfterSync(deletion, SyncKind::Delete);
}

void ModelBase::handleAfterSync(const Value&, SyncKind) {}

void ModelBase::mergeUpdate(const Value& update, Ownership ownership) {
    if (const Table* u = update.tablePtr())
        mergeByDepth(data_.asTable(), *u, depth_, addedKeys_.get(), ownership);
}

void ModelBase::mergeDelete(const Value& deletion) {
    if (const Table* d = deletion.tablePtr()) deleteByDepth(data_.asTable(), *d, depth_);
}

void ModelBase::_syncUpdateInner(const Value& update, Ownership ownership) {
    const Table* u = update.tablePtr();
    if (!u) return;
    Value inner = data_.get(innerBase_);
    if (!inner.isTable()) {
        // The first update becomes the map: what merging it into an empty one gives, or, when
        // the update is the model's to keep, the update itself.
        data_.set(innerBase_, ownership == Ownership::Taken
                                  ? update
                                  : takeOver(update, 0, depth_, Ownership::Shared));
        addedKeys_->set(innerBase_, Value(true));
        return;
    }
    mergeByDepth(inner.asTable(), *u, depth_);
}

void ModelBase::_syncDelInner(const Value& deletion) {
    const Table* d = deletion.tablePtr();
    Value inner = data_.get(innerBase_);
    if (d && inner.isTable()) deleteByDepth(inner.asTable(), *d, depth_);
}

void ModelBase::clean() {
    addedKeys_->forEach([&](const Value& key, const Value&) { data_.set(key, Value()); });
    addedKeys_ = Table::make();
}
