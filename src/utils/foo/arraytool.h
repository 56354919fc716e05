#pragma once
// arraytool: helpers over lists, tables whose keys are 1..n. Every walk goes 1, 2 ... and stops at
// the first absent position. Callbacks receive (position, element).

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

class MyRandom;
class Random;

namespace arraytool {

using ElementFn = std::function<Value(int64_t pos, const Value& element)>;
using Predicate = std::function<bool(int64_t pos, const Value& element)>;
using Less = std::function<bool(const Value& a, const Value& b)>;

enum class WithIndex { No, Yes };

// The first (last) element, or a new list of the first (last) min(n, size) elements in order.
Value first(const Value& list);
Value first(const Value& list, int64_t n);
Value last(const Value& list);
Value last(const Value& list, int64_t n);
// A new list of positions max(start, 1) to min(that + count - 1, size).
Value slice(const Value& list, int64_t start, int64_t count);
// The elements of a list in order; any other value but nil counts as a list of one.
std::vector<Value> listOrOne(const Value& v);
// A new list of the elements of every inner list, in order.
Value merge(const Value& lists);
// Appends other's elements to list; returns list.
Value merge_inplace(const Value& list, const Value& other);
// A new table from each element (or keyFn(position, element)) to true, or to the position with
// WithIndex::Yes; a later duplicate overwrites an earlier one.
Value hash(const Value& list, WithIndex withIndex = WithIndex::No);
Value hash(const Value& list, const ElementFn& keyFn, WithIndex withIndex = WithIndex::No);
Value map(const Value& list, const ElementFn& fn);
void each(const Value& list, const std::function<void(int64_t, const Value&)>& fn);
// A sorted copy; the list is left unchanged. Ascending by the sorted key order of the elements,
// by that order of one field of each element, or by a comparison (true when a goes first). The
// sort is stable: elements that compare equal keep their order.
Value sort(const Value& list);
Value sort(const Value& list, std::string_view field);
Value sort(const Value& list, const Less& less);
Value filter(const Value& list, const Predicate& pred);
// The positions for which pred holds.
Value filterk(const Value& list, const Predicate& pred);
// Keeps in place, in order, the elements for which pred holds; returns the list.
Value filter_inplace(const Value& list, const Predicate& pred);
// Calls element[name](position, element) for each element.
void invoke(const Value& list, std::string_view name);
// A new list of each element's field, or the element itself where the field is nil or false
// (or no field is given).
Value values(const Value& list, std::optional<std::string_view> field = std::nullopt);
// A new list of pairs {position, element}.
Value items(const Value& list);
// Reverses in place; returns the list.
Value reverse(const Value& list);

// The numbers from a to b (1 to a when b is absent) by step, ending once a number passes b.
// A step of 0 throws.
class Range {
public:
    Range(double a, std::optional<double> b, double step);
    class Iterator {
    public:
        Iterator(double cur, double end, double step) : cur_(cur), end_(end), step_(step) {}
        double operator*() const { return cur_; }
        Iterator& operator++() {
            cur_ += step_;
            return *this;
        }
        bool operator==(std::default_sentinel_t) const {
            return step_ > 0 ? cur_ > end_ : cur_ < end_;
        }

    private:
        double cur_, end_, step_;
    };
    Iterator begin() const { return Iterator(from_, to_, step_); }
    std::default_sentinel_t end() const { return {}; }

private:
    double from_, to_, step_;
};
Range range(double a, std::optional<double> b = std::nullopt, double step = 1);

// The value itself when path is not a non-empty list; else a new nested table in which path[1]
// leads to a table in which path[2] leads ... and path[n] holds the value.
Value matryoshka(const Value& value, const Value& path);
// prefix, element, suffix for each element, all joined; numbers with 14 significant digits.
std::string fmtStr(const Value& list, std::string_view prefix = {}, std::string_view suffix = {});
// map[path] when path is not a table; else follows path's keys and stops at the first value that
// is not a table (nil included), which is the result.
Value deepGet(const Value& map, const Value& path);

// Shuffles in place and returns the list: for i from 1 to n, r drawn from 0 to n - i and the
// elements at i and i + r swapped. The seeded form serves battles, the others draw from the
// general generator (injectable).
Value shuffle(const Value& list, MyRandom& rng);
Value shuffle(const Value& list, Random& rng);
Value shuffle(const Value& list);

}  // namespace arraytool
