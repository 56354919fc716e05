#pragma once
// maptool: helpers over tables used as maps, and the sorted traversals shared with CMap.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"

// A traversal over a list of keys taken when it was made: each step yields the key and the
// table's value for it at that moment (nil once the key has been removed). The table is held, so
// a container that replaces its storage does not disturb a traversal in progress.
class OrderedPairs {
public:
    OrderedPairs(std::vector<Value> keys, Value table)
        : keys_(std::make_shared<const std::vector<Value>>(std::move(keys))),
          table_(std::move(table)) {}
    OrderedPairs(std::shared_ptr<const std::vector<Value>> keys, Value table)
        : keys_(std::move(keys)), table_(std::move(table)) {}

    class Iterator {
    public:
        Iterator(const OrderedPairs* p, size_t i) : p_(p), i_(i) {}
        std::pair<Value, Value> operator*() const {
            const Value& k = (*p_->keys_)[i_];
            return {k, p_->table_.get(k)};
        }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }

    private:
        const OrderedPairs* p_;
        size_t i_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, keys_->size()); }

    const std::vector<Value>& keys() const { return *keys_; }
    void walk(const std::function<bool(const Value&, const Value&)>& f) const;

private:
    std::shared_ptr<const std::vector<Value>> keys_;
    Value table_;
};

namespace maptool {

using KeyLess = std::function<bool(const Value& a, const Value& b)>;
using ValueLess = std::function<bool(const Value& a, const Value& b)>;

// The keys of a table in the sorted key order (numbers ascending, then texts in byte order, then
// the other kinds), or stably sorted by a comparison of keys that starts from that order.
std::vector<Value> orderedKeys(const Table& t, const KeyLess& less = {});
// The keys sorted the way CMap sorts: by the keys; by one field of the values; or by a comparison
// of the values (true when a goes first). Keys whose values compare equal come in key order.
std::vector<Value> keysByValue(const Table& t, std::string_view field);
std::vector<Value> keysByValue(const Table& t, const ValueLess& less);

// A new table with the entries of every table, a later table winning a shared key.
Value merge(const std::vector<Value>& maps);
// Adds every value of each further table into target under the same key (a missing key counts as
// 0); returns target.
Value merge_sum(const Value& target, const std::vector<Value>& others = {});
// Like merge_sum, but only under keys that target holds with a value other than false.
Value merge_sum2(const Value& target, const std::vector<Value>& others = {});
// The keys of the first table that every table holds, each with the value of the last table.
Value intersection(const std::vector<Value>& maps);
// The first table's entries whose keys no other table holds.
Value minus(const std::vector<Value>& maps);
// The keys held by an odd number of the tables, each with the value of the last table holding it.
Value xor_(const std::vector<Value>& maps);

// Sorted traversals without caching.
OrderedPairs order_pairs(const Value& map);
OrderedPairs order_pairs(const Value& map, std::string_view field);
OrderedPairs order_pairs(const Value& map, const ValueLess& less);
OrderedPairs key_order_pairs(const Value& map, const KeyLess& less = {});

// A new table from each leaf's key to its path from the top table (a leaf is a non-table or an
// empty table); a leaf reached later in walk order wins a shared key.
Value walkKey(const Value& map);
// For each entry in key_order_pairs order: the key, the separator and the value, a table value
// replaced by its own text built the same way; the entries joined without anything between.
std::string getOrderKVStr(const Value& map, const KeyLess& less = {}, std::string_view sep = {});
// Merges source into target in depth, adding numbers; returns target. A key that target lacks
// takes source's value (a table is shared, not copied). A table meeting a non-table logs
// "mergeAdd error: type mismatch! %s ~= %s" and throws ValueKindError; so does a number meeting
// a table or a non-number.
Value mergeAdd(const Value& target, const Value& source);

}  // namespace maptool
