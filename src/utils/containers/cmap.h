#pragma once
// CMap: a counted map with a cached sorted traversal. The battle engine keeps units, buffs,
// projectiles and timers in CMaps and walks them with order_pairs(), so every client visits them
// in the same order.
//
// Stored handles (engine objects) are co-owned: a Value holding a handle keeps a reference, so an
// object stays alive while the map holds it and is released when it is replaced, erased or
// cleared.
//
// order_pairs() sorts the keys once and keeps the order until insert, erase or clear; a change
// inside a stored value does not reorder the map. A traversal walks the key list and the storage
// taken when it began: erasing the key just yielded is safe, a key erased before it is reached is
// still yielded with a nil value, keys inserted are not visited, and clear() does not disturb it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/value.h"
#include "utils/foo/maptool.h"

class CMap {
public:
    // A comparison of two values with a stable identity, so that the cached order can tell it is
    // the same comparison: true when a goes before b.
    using ValueLess = bool (*)(const Value& a, const Value& b);
    // The sort of order_pairs: by the keys (sorted key order), by one field of the values, or by
    // a comparison of the values. Values that compare equal come in key order.
    using Order = std::variant<std::monostate, std::string, ValueLess>;

    CMap();
    void clear();

    void insert(const Value& key, Value v);
    // The value that was stored, or nil when the key was absent.
    Value erase(const Value& key);
    Value find(const Value& key, const Value& def = Value()) const;
    // True when the key holds a value other than false.
    bool isHave(const Value& key) const;
    const Table& data() const { return *m_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    OrderedPairs order_pairs(const Order& order = {}) const;
    // The storage's own walk order, over the keys held when it begins.
    OrderedPairs pairs() const { return OrderedPairs(m_->keys(), Value(m_)); }
    void walk(const std::function<bool(const Value&, const Value&)>& f) const;

    // Equal counts and every value == the other's value under the same key.
    bool operator==(const CMap& other) const;

private:
    Ref<Table> m_;
    size_t size_ = 0;
    mutable std::shared_ptr<const std::vector<Value>> order_;
    mutable Order ordercmp_;
};
