#include "models/model_base.h"

namespace {

// The key set of the last model whose keys an update gave from none: models of one kind (the
// heroes) mostly hold the same keys, so one set serves them, copied by the first that adds a key.
// Only small sets whose keys hold no heap text and whose parts come from no arena are kept, so
// that a kept set never holds on to the memory of a reply.
thread_local Ref<Table> tLastKeySet;
constexpr size_t kKeptKeys = 32;

// Whether every key is held in the value itself: a number, a boolean or a text of up to 14 bytes.
bool keysInline(const Table& keys) {
    constexpr size_t kInlineText = 14;
    bool inline_ = true;
    keys.forEach([&](const Value& key, const Value&) {
        if (key.isString() ? key.asString().size() > kInlineText : key.kind() > ValueKind::String)
            inline_ = false;
    });
    return inline_;
}

// Whether every key of the update is in the set already.
bool coversKeys(const Table& keys, const Table& update) {
    if (update.size() > keys.size()) return false;
    bool all = true;
    update.forEach([&](const Value& key, const Value&) { all = all && keys.has(key); });
    return all;
}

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

// Where a merge notes the top-level keys it gives the target: every key of the update into
// `every`, or, into a set that holds every key the target holds, only the keys the target lacks
// and the set too (`absent`, copied first while others share it).
struct KeyNotes {
    Table* every = nullptr;
    Ref<Table>* absent = nullptr;

    // Out of line: the merge's loop over the keys stays small.
    [[gnu::noinline]] void noteAbsent(const Value& key) const {
        Ref<Table>& set = *absent;
        if (set->has(key)) return;
        if (set->refCount() > 1) set = set->shallowCopy();
        set->set(key, Value(true));
    }
};

void mergeAt(Table& target, const Table& update, int level, int depth, KeyNotes notes,
             Ownership ownership) {
    // Into a table that never held a key, the update's keys go as they are.
    if (notes.every && notes.every->fillFrom(update, [](const Value&) { return Value(true); }))
        notes.every = nullptr;
    if (target.fillFrom(update,
                        [&](const Value& v) { return takeOver(v, level, depth, ownership); })) {
        update.forEach([&](const Value& key, const Value&) {
            if (notes.every) notes.every->set(key, Value(true));
            if (notes.absent) notes.noteAbsent(key);
        });
        return;
    }
    update.forEach([&](const Value& key, const Value& value) {
        // The merge below changes the child, not the target: the pointer stays valid.
        Value* current = target.slot(key);
        if (current && current->isTable() && value.isTable() && level < depth) {
            mergeAt(current->asTable(), value.asTable(), level + 1, depth, KeyNotes{},
                    inside(value, ownership));
        } else if (current) {
            *current = takeOver(value, level, depth, ownership);
        } else {
            target.set(key, takeOver(value, level, depth, ownership));
            if (notes.absent) notes.noteAbsent(key);
        }
        if (notes.every) notes.every->set(key, Value(true));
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
    mergeAt(target, update, 1, depth, KeyNotes{keysAdded, nullptr}, ownership);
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

Table& ModelBase::ownAddedKeys() {
    if (addedKeys_->refCount() > 1) addedKeys_ = addedKeys_->shallowCopy();
    return *addedKeys_;
}

bool ModelBase::membersUntouched() const {
    return !membersDeferred_ && !membersShared_ && !tablesShared_ && heldOnlyBy(data_, 1) &&
           data_.asTable().empty() && addedKeys_->empty();
}

void ModelBase::deferMembers() {
    // The empty tables go too: a large reply's many heroes wait so for their first read.
    data_ = Value();
    addedKeys_ = Ref<Table>();
    membersDeferred_ = true;
}

void ModelBase::settleDeferred() const {
    // Members are made on the first read of a model that is otherwise held as constant.
    auto& self = const_cast<ModelBase&>(*this);
    self.membersDeferred_ = false;
    self.data_ = makeTable();
    self.addedKeys_ = Table::make();
    self.makeMembers();
}

void ModelBase::ownMembersInPlace() const {
    data_ = Value(data_.asTable().shallowCopy());
    membersShared_ = false;
}

void ModelBase::mergeUpdate(const Value& update, Ownership ownership) {
    mergeInto(update, ownership, false);
}

void ModelBase::mergeUpdateSharing(const Value& record) {
    mergeInto(record, Ownership::Shared, true);
}

void ModelBase::mergeInto(const Value& update, Ownership ownership, bool mayShare) {
    const Table* u = update.tablePtr();
    if (!u) return;
    settle();
    const bool fromNone = addedKeys_->empty();
    KeyNotes notes;
    bool keep = false;
    if (fromNone && tLastKeySet && tLastKeySet->sameKeys(*u)) {
        addedKeys_ = tLastKeySet;
    } else if (fromNone) {
        // A set that may be kept is made now, outside any arena.
        keep = u->size() <= kKeptKeys && !valuemem::arenaOpen() && keysInline(*u);
        if (keep) addedKeys_ = Table::make();
        notes.every = &ownAddedKeys();
    } else if (!keysOutsideMerges_) {
        // The merge looks each key up in the members anyway; only a key they lack may be new.
        notes.absent = &addedKeys_;
    } else if (!coversKeys(*addedKeys_, *u)) {
        notes.every = &ownAddedKeys();
    }
    // Members that are empty, or hold the record's keys in its order (a hero's fields made again),
    // come out of a merge at depth 1 as the record's keys with its values as they are.
    const bool membersEmpty = data_.asTable().empty();
    if (mayShare && depth_ == 1 && !membersShared_ && heldOnlyBy(data_, 1) &&
        (membersEmpty || data_.asTable().sameKeys(*u))) {
        Table* keys = notes.every;
        if (keys && !keys->fillFrom(*u, [](const Value&) { return Value(true); }))
            u->forEach([&](const Value& key, const Value&) { keys->set(key, Value(true)); });
        // Keys the members held are in the set already.
        if (notes.absent && membersEmpty)
            u->forEach([&](const Value& key, const Value&) { notes.noteAbsent(key); });
        data_ = update;
        membersShared_ = true;
    } else {
        mergeAt(ownMembers(), *u, 1, depth_, notes, ownership);
    }
    if (keep && !addedKeys_->empty()) tLastKeySet = addedKeys_;
}

void ModelBase::mergeDelete(const Value& deletion) {
    settle();
    if (const Table* d = deletion.tablePtr()) deleteByDepth(ownMembers(), *d, depth_);
}

void ModelBase::_syncUpdateInner(const Value& update, Ownership ownership) {
    const Table* u = update.tablePtr();
    if (!u) return;
    settle();
    Value inner = data_.get(innerBase_);
    if (!inner.isTable()) {
        // The first update becomes the map: what merging it into an empty one gives, or, when
        // the update is the model's to keep, the update itself.
        ownMembers().set(innerBase_, ownership == Ownership::Taken
                                         ? update
                                         : takeOver(update, 0, depth_, Ownership::Shared));
        ownAddedKeys().set(innerBase_, Value(true));
        return;
    }
    mergeByDepth(inner.asTable(), *u, depth_);
}

void ModelBase::_syncDelInner(const Value& deletion) {
    settle();
    const Table* d = deletion.tablePtr();
    Value inner = data_.get(innerBase_);
    if (d && inner.isTable()) deleteByDepth(inner.asTable(), *d, depth_);
}

void ModelBase::clean() {
    settle();
    Table& members = ownMembers();
    addedKeys_->forEach([&](const Value& key, const Value&) { members.set(key, Value()); });
    addedKeys_ = Table::make();
}
