#pragma once
// IdMap: the battle's ordered map (the CMap of the design) from an integer key to a pointer.
//
// Walks go over keys(): the keys in ascending order as they were when the walk began, a snapshot
// that inserts and erases during the walk leave alone. A walk looks each key up again at its
// step, so a key erased meanwhile gives null and is skipped, and a key inserted meanwhile is
// first visited by the next walk. The sorted key list is built once and shared by every walk
// until the map next changes.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/ref.h"

namespace battle {

// A list shared by the map and its walks, counted without atomics (the battle has one thread).
template <class E>
struct SharedList : RefCounted {
    std::vector<E> items;
};

// A snapshot of a map's keys, iterable; it keeps its list alive for as long as it lives, so
// `for (int64_t id : map.keys())` is safe whatever the loop does to the map.
class IdKeys {
public:
    explicit IdKeys(Ref<const SharedList<int64_t>> keys) : keys_(std::move(keys)) {}
    std::vector<int64_t>::const_iterator begin() const { return keys_->items.begin(); }
    std::vector<int64_t>::const_iterator end() const { return keys_->items.end(); }
    size_t size() const { return keys_->items.size(); }

private:
    Ref<const SharedList<int64_t>> keys_;
};

template <class T>
class IdMap {
public:
    using Keys = IdKeys;

    void insert(int64_t key, T* value) {
        m_[key] = value;
        changed();
    }
    // The value that was stored, or null.
    T* erase(int64_t key) {
        auto it = m_.find(key);
        if (it == m_.end()) return nullptr;
        T* v = it->second;
        m_.erase(it);
        changed();
        return v;
    }
    T* find(int64_t key) const {
        auto it = m_.find(key);
        return it == m_.end() ? nullptr : it->second;
    }
    bool contains(int64_t key) const { return m_.contains(key); }
    size_t size() const { return m_.size(); }
    bool empty() const { return m_.empty(); }
    // Counts the inserts, erases and clears: equal counts, equal entries.
    uint64_t version() const { return version_; }
    void clear() {
        m_.clear();
        changed();
    }

    // Every entry in ascending key order: fn must not change the map. It walks the snapshot of
    // keys(), made once until the map changes, which is quicker to walk than the map's tree.
    template <class Fn>
    void forEach(Fn&& fn) const {
        if (!keys_) snapshot();
        const std::vector<int64_t>& keys = keys_->items;
        const std::vector<T*>& values = values_->items;
        for (size_t i = 0; i < keys.size(); ++i)
            fn(keys[i], values[i]);
    }

    Keys keys() const {
        if (!keys_) snapshot();
        return Keys(keys_);
    }

    // The walk of keys() as a loop that looks each key up again: fn(key, value or null). While
    // the map is unchanged since the walk began, the value comes from the snapshot.
    template <class Fn>
    void walk(Fn&& fn) const {
        const Keys keys = this->keys();
        const Ref<const SharedList<T*>> values = values_;
        const uint64_t at = version_;
        size_t i = 0;
        for (int64_t key : keys) {
            T* value = version_ == at ? values->items[i] : find(key);
            ++i;
            fn(key, value);
        }
    }

private:
    // Builds keys_ and values_ from the map: kept out of keys(), whose usual path is inline.
    [[gnu::noinline]] void snapshot() const {
        auto k = makeRef<SharedList<int64_t>>();
        auto v = makeRef<SharedList<T*>>();
        k->items.reserve(m_.size());
        v->items.reserve(m_.size());
        for (const auto& [key, value] : m_) {
            k->items.push_back(key);
            v->items.push_back(value);
        }
        keys_ = std::move(k);
        values_ = std::move(v);
    }

    void changed() {
        keys_.reset();
        values_.reset();
        ++version_;
    }

    std::map<int64_t, T*> m_;
    mutable Ref<const SharedList<int64_t>> keys_;
    mutable Ref<const SharedList<T*>> values_;  // of keys_, in its order
    uint64_t version_ = 0;                      // counts the changes
};

}  // namespace battle
