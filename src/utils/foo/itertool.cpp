/*
 * Runs collection helpers over one primitive, Source::walk, which passes each key and value to a
 * visitor until that returns false. Helpers taking a Source collect into locals captured by their
 * visitor, and the searching ones stop the walk through its result. The numbering and chaining
 * functions only wrap a walk in another Source, so nothing is visited until that one is walked. A
 * few helpers look at a table directly instead.
 */
#include "utils/foo/itertool.h"

#include <cmath>
#include <optional>

#include "base/value_order.h"
#include "utils/foo/func.h"

namespace itertool {

namespace {

// A value that is not a table is walked as if it were empty, without an error.
void walkTable(const Value& v, const Visitor& f) {
    const Table* t = v.tablePtr();
    if (!t) return;
    // Keep the table alive and walk a snapshot of its keys: the visitor may change it.
    Value keep = v;
    for (const Value& k : t->keys()) {
        // Looked up afresh, so the visitor sees a value that was changed earlier in the same walk.
        const Value* cur = t->find(k);
        if (!cur) continue;
        // Copied before the visitor runs, because a change to the table could invalidate what cur
        // points to.
        Value val = *cur;
        if (!f(k, val)) return;
    }
}

Value pick(const KeyValueFn& fn, const Value& k, const Value& v) {
    return fn ? fn(k, v) : v;
}

// nil in best means that nothing has been chosen yet. The comparison is strict in both directions,
// so the earlier of two equal values stays.
Value extreme(const Source& c, const KeyValueFn& fn, bool wantMax) {
    Value best;
    c.walk([&](const Value& k, const Value& v) {
        Value x = pick(fn, k, v);
        if (best.isNil() || (wantMax ? keyOrderLess(best, x) : keyOrderLess(x, best))) best = x;
        return true;
    });
    return best;
}

bool validKey(const Value& v) {
    return !v.isNil() && !(v.isReal() && std::isnan(v.asNumber()));
}

}  // namespace

// Captures the Value itself and not a reference to it, so a temporary table can be passed.
Source::Source(const Value& v) : walk_([v](const Visitor& f) { walkTable(v, f); }) {}

Source::Source(OrderedPairs pairs)
    : walk_([pairs = std::move(pairs)](const Visitor& f) { pairs.walk(f); }) {}

bool isempty(const Value& x) {
    const Table* t = x.tablePtr();
    return !t || t->empty();
}

bool isarray(const Value& map) {
    const Table* t = map.tablePtr();
    if (!t) return false;
    return t->empty() || t->isSequence();
}

// Also true for anything that is not a table, since isarray is false there; the empty table is an
// array and not a map.
bool ismap(const Value& map) {
    return !isarray(map);
}

Value keys(const Source& c) {
    Value out = makeTable();
    c.walk([&](const Value& k, const Value&) {
        out.asTable().append(k);
        return true;
    });
    return out;
}

Value values(const Source& c) {
    Value out = makeTable();
    c.walk([&](const Value&, const Value& v) {
        out.asTable().append(v);
        return true;
    });
    return out;
}

Value items(const Source& c) {
    Value out = makeTable();
    c.walk([&](const Value& k, const Value& v) {
        out.asTable().append(makeList({k, v}));
        return true;
    });
    return out;
}

int64_t size(const Source& c) {
    int64_t n = 0;
    // The comma expression counts the entry and then yields true to keep the walk going.
    c.walk([&](const Value&, const Value&) { return ++n, true; });
    return n;
}

Value min(const Source& c, const KeyValueFn& fn) {
    return extreme(c, fn, false);
}

Value max(const Source& c, const KeyValueFn& fn) {
    return extreme(c, fn, true);
}

Value sum(const Source& c, const KeyValueFn& fn) {
    Value total;
    c.walk([&](const Value& k, const Value& v) {
        Value x = pick(fn, k, v);
        // The first value is added to 0 instead of being taken as it is, so that addNumbers checks
        // it too: a lone text throws. The total stays nil only when nothing was walked.
        total = total.isNil() ? addNumbers(Value(int64_t{0}), x) : addNumbers(total, x);
        return true;
    });
    return total;
}

bool equal(const Value& a, const Value& b) {
    return deepEquals(a, b);
}

void each(const Source& c, const std::function<void(const Value&, const Value&)>& fn) {
    c.walk([&](const Value& k, const Value& v) {
        fn(k, v);
        return true;
    });
}

// When fn gives the same key for two entries, the one walked later remains.
Value map(const Source& c,
          const std::function<std::pair<Value, Value>(const Value&, const Value&)>& fn) {
    Value out = makeTable();
    c.walk([&](const Value& k, const Value& v) {
        auto [nk, nv] = fn(k, v);
        if (!nv.isNil()) {
            out.set(nk, nv);
        } else {
            out.asTable().append(nk);
        }
        return true;
    });
    return out;
}

Value filter(const Source& c,
             const std::function<std::pair<bool, Value>(const Value&, const Value&)>& pred) {
    Value out = makeTable();
    c.walk([&](const Value& k, const Value& v) {
        auto [keep, newKey] = pred(k, v);
        if (!keep) return true;
        if (!newKey.isNil()) {
            out.set(newKey, v);
        } else {
            out.asTable().append(v);
        }
        return true;
    });
    return out;
}

// Passes no new key, so kept values are appended and lose their old keys: keeping the odd values
// of {4, 7, 9} gives {7, 9} at 1 and 2.
Value filter(const Source& c, const Predicate& pred) {
    return filter(c, [&](const Value& k, const Value& v) {
        return std::pair<bool, Value>(pred(k, v), Value());
    });
}

// Unlike filter, this leaves the remaining keys alone: keeping the odd values of {4, 7, 9} leaves
// 7 at 2 and 9 at 3, with nothing at 1.
Value filter_inplace(const Value& map, const Predicate& pred) {
    Table& t = map.asTable();
    for (const Value& k : t.keys()) {
        const Value* v = t.find(k);
        // The keys were listed before the loop, so pred may already have removed this entry; it is
        // then passed over.
        if (v && !pred(k, *v)) t.set(k, Value());
    }
    return map;
}

void invoke(const Source& c, std::string_view name, Args args) {
    c.walk([&](const Value&, const Value& v) {
        std::vector<Value> callArgs;
        callArgs.reserve(args.size() + 1);
        callArgs.push_back(v);
        callArgs.insert(callArgs.end(), args.begin(), args.end());
        // The function is looked up on each value in turn, so different entries can run different
        // code under the same name.
        v.get(Value(name)).call(Args(callArgs));
        return true;
    });
}

// The pair is copied out, so it stays valid after the walk. include and all build on this search
// and its early stop.
std::optional<std::pair<Value, Value>> first(const Source& c, const Predicate& pred) {
    std::optional<std::pair<Value, Value>> found;
    c.walk([&](const Value& k, const Value& v) {
        if (!pred(k, v)) return true;
        found.emplace(k, v);
        return false;
    });
    return found;
}

std::optional<std::pair<Value, Value>> first(const Source& c, const Value& value) {
    return first(c, [&](const Value&, const Value& v) { return v == value; });
}

bool include(const Source& c, const Predicate& pred) {
    return first(c, pred).has_value();
}

bool include(const Source& c, const Value& v) {
    return first(c, v).has_value();
}

int64_t count(const Source& c, const Predicate& pred) {
    int64_t n = 0;
    c.walk([&](const Value& k, const Value& v) {
        // An empty pred counts every entry; it has to be tested first because calling an empty
        // std::function throws.
        if (!pred || pred(k, v)) ++n;
        return true;
    });
    return n;
}

// Searches for an entry that fails pred, so it stops at the first failure and is true for an empty
// collection.
bool all(const Source& c, const Predicate& pred) {
    return !first(c, [&](const Value& k, const Value& v) { return !pred(k, v); });
}

bool all(const Source& c, const Value& value) {
    return all(c, [&](const Value&, const Value& v) { return v == value; });
}

// Without init the first value is taken without calling fn: adding up {1, 2, 3} calls fn(1, 2) and
// then fn(3, 3). An empty collection gives init back.
Value reduce(const Source& c, const std::function<Value(const Value&, const Value&)>& fn,
             const Value& init) {
    Value acc = init;
    c.walk([&](const Value&, const Value& v) {
        acc = acc.isNil() ? v : fn(acc, v);
        return true;
    });
    return acc;
}

namespace {

// Owns its inner Source, so adapters can be nested from temporaries; a container walked underneath
// must still outlive them.
template <class Make>
Source numbered(Source c, Make make) {
    return Source([c = std::move(c), make](const Visitor& f) {
        // Local to each walk, so the numbering starts at 1 again whenever the Source is walked.
        int64_t i = 0;
        c.walk([&](const Value& k, const Value& v) { return f(Value(++i), make(k, v)); });
    });
}

}  // namespace

Source ikeys(Source c) {
    return numbered(std::move(c), [](const Value& k, const Value&) { return k; });
}

Source ivalues(Source c) {
    return numbered(std::move(c), [](const Value&, const Value& v) { return v; });
}

Source iitems(Source c) {
    return numbered(std::move(c), [](const Value& k, const Value& v) { return makeList({k, v}); });
}

// Keys are passed on unchanged and can repeat: the lists {5, 6} and {7} yield the keys 1, 2, 1.
Source chain(std::vector<Source> sources) {
    return Source([sources = std::move(sources)](const Visitor& f) {
        bool going = true;
        for (const Source& s : sources) {
            // The inner walk does not report whether it was stopped, so going records it. Without
            // that, a visitor's false would end only the current source and the next would still
            // be walked.
            s.walk([&](const Value& k, const Value& v) { return going = f(k, v); });
            if (!going) return;
        }
    });
}

// When several keys share a value, the key walked last remains: a list {x, x} gives x = 2.
Value vk(const Source& c) {
    Value out = makeTable();
    c.walk([&](const Value& k, const Value& v) {
        if (validKey(v)) out.set(v, k);
        return true;
    });
    return out;
}

}  // namespace itertool
