#pragma once
// ModelBase: one model of the player's data, merged from server records by a merge depth.
//
// Model: the values live in the model's member table under the server's keys (numbers or names).
// An update record is merged level by level, the members being level 1: a key the model lacks
// takes the update's value; where both values are tables and the level is below the depth, they
// merge key by key one level down; otherwise the update's value replaces the model's whole. So at
// depth 1 every member is replaced whole, and at depth 2 (the numbered records) a record is
// merged field by field with each field replaced whole. A deletion record descends the same way
// while both sides are tables above the depth, and removes the model's value where it stops,
// whatever the deletion value is (the server sends 1).
//
// Every merge ends with the after-merge hook, handleAfterSync(record, kind). The top-level keys
// that updates added are remembered for clean(); direct changes through set() are not. Tables
// taken over from an update are copied down to the depth, so a later merge never writes into the
// caller's record. Engine thread only.

#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"

enum class SyncKind { Update, Delete };

// Whether a merge may keep the tables of an update as they are. Taken: nothing but the merge holds
// them, and whoever passed them lets go of them when it ends, so no one else can read or change
// them afterwards. Shared: they are copied as the merge depth requires.
enum class Ownership { Shared, Taken };

// Whether v is a table that exactly `holders` references hold.
inline bool heldOnlyBy(const Value& v, int holders) {
    const Table* t = v.tablePtr();
    return t && t->refCount() == holders;
}

class ModelBase : public RefCounted {
public:
    explicit ModelBase(int mergeDepth = 1);
    ~ModelBase() override;

    // syncUpdate with the data; returns the model itself.
    ModelBase& init(const Value& data);

    // Merges the update record, then runs the hook. With Ownership::Taken, for an update that
    // nothing else holds, the merge keeps the update's tables where it would copy them, so far
    // as nothing else holds them either.
    virtual void syncUpdate(const Value& update, Ownership ownership);
    void syncUpdate(const Value& update) { syncUpdate(update, Ownership::Shared); }
    // Deletes the keys of the deletion record, then runs the hook.
    virtual void syncDel(const Value& deletion);
    // The after-merge hook; empty here.
    virtual void handleAfterSync(const Value& record, SyncKind kind);

    // The same two operations aimed at the inner map named by innerBase(), which the first update
    // creates (the item counts live in one).
    void _syncUpdateInner(const Value& update, Ownership ownership = Ownership::Shared);
    void _syncDelInner(const Value& deletion);

    // Removes every top-level key that a merge added and forgets the key set.
    virtual void clean();

    int mergeDepth() const { return depth_; }

    // Reading the members.
    const Value& data() const {
        settle();
        // The members handed out may gain keys that no merge added.
        keysOutsideMerges_ = true;
        if (tablesShared_) unshareTables();
        if (membersShared_) ownMembersInPlace();
        return data_;
    }
    Value get(const Value& key) const {
        settle();
        Value v = data_.get(key);
        if (tablesShared_ && v.isTable()) unshareTables();
        return v;
    }
    int64_t getInt(const Value& key, int64_t def = 0) const {
        settle();
        return data_.getInt(key, def);
    }
    double getNumber(const Value& key, double def = 0) const {
        settle();
        return data_.getNumber(key, def);
    }
    std::string getString(const Value& key, std::string_view def = {}) const {
        settle();
        return data_.getString(key, def);
    }
    // A local change of one member that is no merge (clean() leaves it).
    void set(const Value& key, Value v) {
        if (!v.isNil()) keysOutsideMerges_ = true;
        ownMembers().set(key, std::move(v));
    }

protected:
    void setMergeDepth(int depth) { depth_ = depth; }
    // The name is held, not copied: a literal, or text that outlives the model.
    void setInnerBase(const char* name) { innerBase_ = name; }
    std::string_view innerBase() const { return innerBase_; }
    // The merge and the deletion alone, without the hook.
    void mergeUpdate(const Value& update, Ownership ownership = Ownership::Shared);
    void mergeDelete(const Value& deletion);
    // mergeUpdate of a record that the subclass alone holds and keeps unchanged as it is: at merge
    // depth 1, members that are empty and held by nothing else become the record itself instead
    // of a copy of its entries. The two are then one table until either is written or handed out:
    // the members are copied first by any change and by data(), and the subclass calls
    // endMembersShare() once it has copied its record (before writing or handing it out) or let go
    // of it.
    void mergeUpdateSharing(const Value& record);
    bool membersShared() const { return membersShared_; }
    void endMembersShare() const { membersShared_ = false; }
    // Whether a table that data() could hand out is reachable from outside the model: the member
    // table is held by more than the model and, while they are one, the subclass's record.
    bool membersHeldOutside() const {
        settle();
        return !heldOnlyBy(data_, membersShared_ ? 2 : 1);
    }
    // At merge depth 1, where merges and deletions replace members whole and never write into
    // them: the subclass marks that table members are also tables of a record of its own that
    // must not change. Before get() or data() hands one out, unshareTables() runs once; it must
    // make the subclass's record independent (the members stay as they are) and clear the mark.
    void markTablesShared() const { tablesShared_ = true; }
    bool tablesShared() const { return tablesShared_; }
    void endTablesShare() const { tablesShared_ = false; }
    virtual void unshareTables() const {}
    // Whether the members are as the model was made: empty, held by nothing else, no key added.
    bool membersUntouched() const;
    // For a model whose members are untouched: they are left unmade (no table at all) until first
    // used. Before any read, change, merge or clean, makeMembers() runs once, on new empty members,
    // and makes them as the deferred update would have.
    void deferMembers();
    virtual void makeMembers() {}
    // Makes deferred members now.
    void settle() const {
        if (membersDeferred_) settleDeferred();
    }

private:
    // The key set, copied first when other models share it.
    Table& ownAddedKeys();
    void mergeInto(const Value& update, Ownership ownership, bool mayShare);
    // The members, copied first while the subclass's record shares them.
    Table& ownMembers() {
        settle();
        if (membersShared_) ownMembersInPlace();
        return data_.asTable();
    }
    void ownMembersInPlace() const;
    void settleDeferred() const;

    mutable Value data_;
    // The top-level keys merges added; only ever changed through ownAddedKeys() or a merge's
    // KeyNotes, which copy it first while other models share it.
    Ref<Table> addedKeys_;
    int depth_;
    mutable bool membersShared_ = false;
    mutable bool tablesShared_ = false;
    mutable bool membersDeferred_ = false;
    // The members may hold a top-level key that addedKeys_ lacks (set(), or written through
    // data()). While not, a key the members hold needs no look-up in addedKeys_.
    mutable bool keysOutsideMerges_ = false;
    // Every hero is a model: a pointer, where a std::string took 32 bytes.
    const char* innerBase_ = "innerBase";
};

// The merge rules on plain tables, for records that are not models. keysAdded, when given,
// receives the top-level keys of the update.
void mergeByDepth(Table& target, const Table& update, int depth, Table* keysAdded = nullptr,
                  Ownership ownership = Ownership::Shared);
void deleteByDepth(Table& target, const Table& deletion, int depth);
