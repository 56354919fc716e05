#pragma once
// itertool: helpers over any collection of (key, value) pairs: a table (its own walk order), a
// container (CList in list order, CMap in storage order), a sorted traversal (OrderedPairs), or
// a chain of these.

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "utils/foo/maptool.h"

namespace itertool {

// Called with each (key, value); returning false stops the walk.
using Visitor = std::function<bool(const Value& key, const Value& value)>;
using KeyValueFn = std::function<Value(const Value& key, const Value& value)>;
using Predicate = std::function<bool(const Value& key, const Value& value)>;

// A walk over (key, value) pairs. A table is walked over the keys it holds when the walk begins;
// a key removed during the walk is skipped, keys added are not visited. A container is walked
// through its own walk(), so it must outlive the Source.
class Source {
public:
    Source(const Value& v);
    // A sorted traversal is held by value: it is cheap and often a temporary.
    Source(OrderedPairs pairs);
    template <class C>
    requires requires(const C& c, const Visitor& f) { c.walk(f); }
    Source(const C& c) : walk_([&c](const Visitor& f) { c.walk(f); }) {}
    explicit Source(std::function<void(const Visitor&)> walk) : walk_(std::move(walk)) {}

    void walk(const Visitor& f) const { walk_(f); }

private:
    std::function<void(const Visitor&)> walk_;
};

// True when x is not a table, or a table without entries.
bool isempty(const Value& x);
// True when the keys are exactly 1..n, n being the entry count (the empty table counts).
bool isarray(const Value& map);
bool ismap(const Value& map);

Value keys(const Source& c);
Value values(const Source& c);
Value items(const Source& c);  // a list of {key, value}
int64_t size(const Source& c);

// The smallest (largest, sum) of fn(key, value), by default the value; nil when empty. Values
// are ordered by the sorted key order (numbers before texts); sum adds numbers only.
Value min(const Source& c, const KeyValueFn& fn = {});
Value max(const Source& c, const KeyValueFn& fn = {});
Value sum(const Source& c, const KeyValueFn& fn = {});

// Equality in depth: tables with the same entries compared again by equal, others with ==.
bool equal(const Value& a, const Value& b);

void each(const Source& c, const std::function<void(const Value&, const Value&)>& fn);
// fn gives (k, v): v not nil is stored under k, else k is appended to the new table's list.
Value map(const Source& c,
          const std::function<std::pair<Value, Value>(const Value&, const Value&)>& fn);
// pred gives (keep, newKey): a kept value goes under newKey when that is not nil, else appended.
Value filter(const Source& c,
             const std::function<std::pair<bool, Value>(const Value&, const Value&)>& pred);
Value filter(const Source& c, const Predicate& pred);
// Removes the entries for which pred is false; returns the table.
Value filter_inplace(const Value& map, const Predicate& pred);
// Calls value[name](value, args...) for each value.
void invoke(const Source& c, std::string_view name, Args args = {});

// The first entry (in walk order) for which pred holds, or whose value == v.
std::optional<std::pair<Value, Value>> first(const Source& c, const Predicate& pred);
std::optional<std::pair<Value, Value>> first(const Source& c, const Value& v);
bool include(const Source& c, const Predicate& pred);
bool include(const Source& c, const Value& v);
int64_t count(const Source& c, const Predicate& pred = {});
bool all(const Source& c, const Predicate& pred);
bool all(const Source& c, const Value& v);
// Walks the values: while the accumulator is nil it takes the value, else fn(acc, value).
Value reduce(const Source& c, const std::function<Value(const Value&, const Value&)>& fn,
             const Value& init = Value());

// Walks yielding (running number 1, 2 ..., key), (running number, value) or
// (running number, {key, value}).
Source ikeys(Source c);
Source ivalues(Source c);
Source iitems(Source c);
// The entries of every source in turn.
Source chain(std::vector<Source> sources);
// A table from each value to its key (nil and NaN values are left out).
Value vk(const Source& c);

}  // namespace itertool
