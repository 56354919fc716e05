/*
 * Walks, copies, reorders and searches lists held in script values, where element 1 is the first.
 * The read helpers take a snapshot through elements or read by position up to a length fixed
 * beforehand, and build a new table for their result. The _inplace functions, reverse and the
 * shuffles write through asTable into the caller's own table and return that same value, so every
 * holder of it sees the change. Sorting goes through a vector and back with listOf, and the three
 * shuffles share shuffleWith, differing only in where the draws come from.
 */
#include "utils/foo/arraytool.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/number.h"
#include "base/random.h"
#include "base/value_order.h"
#include "utils/foo/mrandom.h"

namespace arraytool {

namespace {

// A value that is not a table counts as length 0, so the loops that run from 1 to len do nothing
// for it.
int64_t len(const Value& list) {
    const Table* t = list.tablePtr();
    return t ? static_cast<int64_t>(t->length()) : 0;
}

// The copy is a snapshot: merge_inplace(list, list) appends the old elements once instead of
// chasing a list that grows under it.
std::vector<Value> elements(const Value& list) {
    std::vector<Value> out;
    if (const Table* t = list.tablePtr()) {
        out.reserve(t->length());
        t->forEachIndex([&](int64_t, const Value& v) { out.push_back(v); });
    }
    return out;
}

Value listOf(const std::vector<Value>& items) {
    Ref<Table> t = Table::make(items.size());
    for (const Value& v : items)
        t->append(v);
    return Value(std::move(t));
}

// Both ends are included; when to is below from the result is an empty list.
Value positions(const Value& list, int64_t from, int64_t to) {
    Ref<Table> t = Table::make();
    for (int64_t i = from; i <= to; ++i)
        t->append(list.get(i));
    return Value(std::move(t));
}

std::string text(const Value& v) {
    if (v.isNumber()) return numberToText(v);
    return v.describe();
}

template <class Draw>
Value shuffleWith(const Value& list, Draw draw) {
    // draw(hi) must return a whole number from 0 to hi, both included, or j leaves the list. It is
    // called n times, the last time with hi 0. With n = 4, i = 1 and a draw of 3, elements 1 and 4
    // change places.
    Table& t = list.asTable();
    const int64_t n = static_cast<int64_t>(t.length());
    for (int64_t i = 1; i <= n; ++i) {
        int64_t j = i + draw(n - i);
        if (j == i) continue;
        Value a = t.get(i);
        t.set(i, t.get(j));
        t.set(j, std::move(a));
    }
    return list;
}

}  // namespace

Value first(const Value& list) {
    return list.get(int64_t{1});
}

Value first(const Value& list, int64_t n) {
    return positions(list, 1, std::min(n, len(list)));
}

Value last(const Value& list) {
    return list.get(len(list));
}

Value last(const Value& list, int64_t n) {
    int64_t size = len(list);
    // With size 5 and n 2 this starts at 5 - 2 + 1 = 4 and gives positions 4 and 5. An n of 9 is
    // cut to 5 and gives the whole list; a negative n counts as 0, starts at 6 and gives an empty
    // list.
    return positions(list, size - std::min(std::max<int64_t>(n, 0), size) + 1, size);
}

Value slice(const Value& list, int64_t start, int64_t count) {
    // The start is clamped before the count is applied, so start -1 with count 3 gives positions 1
    // to 3, not just position 1.
    int64_t s = std::max<int64_t>(start, 1);
    return positions(list, s, std::min(s + count - 1, len(list)));
}

std::vector<Value> listOrOne(const Value& v) {
    if (v.tablePtr()) return elements(v);
    return v.isNil() ? std::vector<Value>{} : std::vector<Value>{v};
}

Value merge(const Value& lists) {
    Value out = makeTable();
    for (const Value& inner : elements(lists))
        merge_inplace(out, inner);
    return out;
}

Value merge_inplace(const Value& list, const Value& other) {
    Table& t = list.asTable();
    for (const Value& v : elements(other))
        t.append(v);
    return list;
}

Value hash(const Value& list, WithIndex withIndex) {
    return hash(list, {}, withIndex);
}

Value hash(const Value& list, const ElementFn& keyFn, WithIndex withIndex) {
    Value out = makeTable();
    int64_t n = len(list);
    for (int64_t i = 1; i <= n; ++i) {
        Value el = list.get(i);
        Value key = keyFn ? keyFn(i, el) : el;
        // A key function can return nil to leave its element out of the result.
        if (key.isNil()) continue;
        out.set(key, withIndex == WithIndex::Yes ? Value(i) : Value(true));
    }
    return out;
}

// Results are written at their own position rather than appended, so a nil result does not shift
// the ones after it.
Value map(const Value& list, const ElementFn& fn) {
    Value out = makeTable();
    int64_t n = len(list);
    for (int64_t i = 1; i <= n; ++i)
        out.set(i, fn(i, list.get(i)));
    return out;
}

void each(const Value& list, const std::function<void(int64_t, const Value&)>& fn) {
    // Positions are read as the walk goes: the callback may change the list.
    for (int64_t i = 1;; ++i) {
        Value el = list.get(i);
        // Because the end is found by reading, elements the callback appends are visited too; a
        // callback that appends on every call keeps the walk going.
        if (el.isNil()) return;
        fn(i, el);
    }
}

Value sort(const Value& list) {
    return sort(list, Less(keyOrderLess));
}

Value sort(const Value& list, std::string_view field) {
    Value key(field);
    return sort(list, [key](const Value& a, const Value& b) {
        return keyOrderLess(a.get(key), b.get(key));
    });
}

// less must be a strict ordering, false for equal elements, as std::stable_sort requires.
Value sort(const Value& list, const Less& less) {
    std::vector<Value> items = elements(list);
    std::stable_sort(items.begin(), items.end(), less);
    return listOf(items);
}

Value filter(const Value& list, const Predicate& pred) {
    Value out = makeTable();
    int64_t n = len(list);
    for (int64_t i = 1; i <= n; ++i) {
        Value el = list.get(i);
        if (pred(i, el)) out.asTable().append(el);
    }
    return out;
}

Value filterk(const Value& list, const Predicate& pred) {
    Value out = makeTable();
    int64_t n = len(list);
    for (int64_t i = 1; i <= n; ++i) {
        if (pred(i, list.get(i))) out.asTable().append(Value(i));
    }
    return out;
}

Value filter_inplace(const Value& list, const Predicate& pred) {
    Table& t = list.asTable();
    int64_t n = static_cast<int64_t>(t.length());
    int64_t kept = 0;
    for (int64_t i = 1; i <= n; ++i) {
        Value el = t.get(i);
        // kept never runs ahead of i, so a write cannot hit an element still to be read. Keeping 2
        // and 4 of five elements moves them to positions 1 and 2.
        if (pred(i, el)) t.set(++kept, el);
    }
    // The leftover tail is cleared from the end downwards, so the remaining elements stay an
    // unbroken 1..n at each step.
    for (int64_t i = n; i > kept; --i)
        t.set(i, Value());
    return list;
}

void invoke(const Value& list, std::string_view name) {
    Value member(name);
    each(list, [&](int64_t i, const Value& el) { el.get(member)(i, el); });
}

Value values(const Value& list, std::optional<std::string_view> field) {
    Value out = makeTable();
    Value key = field ? Value(*field) : Value();
    for (const Value& el : elements(list)) {
        Value v = field ? el.get(key) : Value();
        out.asTable().append(v.truthy() ? v : el);
    }
    return out;
}

Value items(const Value& list) {
    Value out = makeTable();
    int64_t n = len(list);
    for (int64_t i = 1; i <= n; ++i)
        out.asTable().append(makeList({Value(i), list.get(i)}));
    return out;
}

Value reverse(const Value& list) {
    Table& t = list.asTable();
    // The two positions move towards each other; with an odd length the middle element stays where
    // it is.
    for (int64_t i = 1, j = static_cast<int64_t>(t.length()); i < j; ++i, --j) {
        Value a = t.get(i);
        t.set(i, t.get(j));
        t.set(j, std::move(a));
    }
    return list;
}

// With one bound, a is the end and the start is 1: range(5) runs 1 to 5, while range(2, 8, 3)
// gives 2, 5, 8. Without b a negative step starts at 1 already below an end such as 5, so nothing
// is produced.
Range::Range(double a, std::optional<double> b, double step)
    : from_(b ? a : 1), to_(b ? *b : a), step_(step) {
    if (step == 0) throw std::invalid_argument("arraytool::range: step is 0");
}

Range range(double a, std::optional<double> b, double step) {
    return Range(a, b, step);
}

Value matryoshka(const Value& value, const Value& path) {
    int64_t n = len(path);
    if (n == 0) return value;
    Value inner = value;
    // Wrapping starts at the last key: for path {a, b} the first pass makes {b: value} and the
    // second {a: {b: value}}.
    for (int64_t i = n; i >= 1; --i)
        inner = makeMap({{path.get(i), inner}});
    return inner;
}

std::string fmtStr(const Value& list, std::string_view prefix, std::string_view suffix) {
    std::string out;
    for (const Value& el : elements(list)) {
        out.append(prefix);
        out += text(el);
        out.append(suffix);
    }
    return out;
}

Value deepGet(const Value& map, const Value& path) {
    if (!path.isTable()) return map.get(path);
    Value cur = map;
    for (const Value& key : elements(path)) {
        // A value reached before the path ends is returned as it is: {a: {b: 7}} with path {a, b,
        // c} gives 7, not nil.
        if (!cur.isTable()) return cur;
        cur = cur.get(key);
    }
    return cur;
}

Value shuffle(const Value& list, MyRandom& rng) {
    return shuffleWith(list, [&](int64_t hi) { return rng.random(0, hi); });
}

Value shuffle(const Value& list, Random& rng) {
    return shuffleWith(list, [&](int64_t hi) { return rng.nextInt(0, hi); });
}

Value shuffle(const Value& list) {
    return shuffle(list, generalRandom());
}

}  // namespace arraytool
