#pragma once
// IdMap: the battle's ordered map (the CMap of the design) from an integer key to a pointer.
//
// Walks go over keys(): the keys in ascending order as they were when the walk began, a snapshot
// that inserts and erases during the walk leave alone. A walk looks each key up again at its
// step, so a key erased meanwhile gives null and is skipped, and a key inserted meanwhile is
// first visited by the next walk. The sorted key list is built once and shared by every walk
// until the map next changes.
//
// The entries are a vector sorted by key: a side holds a few units, a scene a few dozen fly
// objects or buffs, and searches and walks far outnumber inserts and erases.

#include <cstddef>
#include <cstdint>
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
        const size_t i = position(key);
        if (i < m_.size() && m_[i].first == key) {
            m_[i].second = value;
        } else {
            m_.insert(m_.begin() + static_cast<std::ptrdiff_t>(i), {key, value});
        }
        changed();
    }
    // The value that was stored, or null.
    T* erase(int64_t key) {
        const size_t i = position(key);
        if (i == m_.size() || m_[i].first != key) return nullptr;
        T* v = m_[i].second;
        m_.erase(m_.begin() + static_cast<std::ptrdiff_t>(i));
        changed();
        return v;
    }
    T* find(int64_t key) const {
        // A key past the last is absent without a scan: the lookups of a unit by id ask the
        // side whose keys all lie below the other side's first.
        if (m_.empty() || key > m_.back().first) return nullptr;
        const size_t i = position(key);
        return m_[i].first == key ? m_[i].second : nullptr;
    }
    bool contains(int64_t key) const {
        const size_t i = position(key);
        return i < m_.size() && m_[i].first == key;
    }
    size_t size() const { return m_.size(); }
    bool empty() const { return m_.empty(); }
    // Counts the inserts, erases and clears: equal counts, equal entries.
    uint64_t version() const { return version_; }
    void clear() {
        m_.clear();
        changed();
    }

    // Every entry in ascending key order: fn must not change the map.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const auto& [key, value] : m_)
            fn(key, value);
    }

    Keys keys() const {
        if (!keys_) snapshot();
        return Keys(keys_);
    }

    // The walk of keys() as a loop that looks each key up again: fn(key, value or null). While
    // the map is unchanged since the walk began, its entries stand in the snapshot's order.
    template <class Fn>
    void walk(Fn&& fn) const {
        const Keys keys = this->keys();
        const uint64_t at = version_;
        size_t i = 0;
        for (int64_t key : keys) {
            T* value = version_ == at ? m_[i].second : find(key);
            ++i;
            fn(key, value);
        }
    }

private:
    // The index of the first entry whose key is not below key: a scan while the map is small.
    size_t position(int64_t key) const {
        const size_t n = m_.size();
        if (n <= kScanUpTo) {
            size_t i = 0;
            while (i < n && m_[i].first < key)
                ++i;
            return i;
        }
        size_t lo = 0, hi = n;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (m_[mid].first < key) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }

    // Builds keys_ from the entries: kept out of keys(), whose usual path is inline.
    [[gnu::noinline]] void snapshot() const {
        auto k = makeRef<SharedList<int64_t>>();
        k->items.reserve(m_.size());
        for (const auto& entry : m_)
            k->items.push_back(entry.first);
        keys_ = std::move(k);
    }

    void changed() {
        keys_.reset();
        ++version_;
    }

    static constexpr size_t kScanUpTo = 16;

    std::vector<std::pair<int64_t, T*>> m_;  // ascending keys
    mutable Ref<const SharedList<int64_t>> keys_;
    uint64_t version_ = 0;  // counts the changes
};

}  // namespace battle
