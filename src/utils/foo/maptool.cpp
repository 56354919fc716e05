/*
 * Combines tables key by key and lists their entries in sorted order. Values that are not tables
 * are skipped in a list of maps. The adding functions write into target itself and return it,
 * while the others build a new result. The recursive helpers pass a depth down and throw beyond
 * kMaxDataDepth, so a table that contains itself ends in an error, not in endless recursion.
 * Sorted traversals fix their keys first and read each value when its step is reached.
 */
#include "utils/foo/maptool.h"

#include <algorithm>

#include "base/log.h"
#include "base/number.h"
#include "base/value_order.h"
#include "utils/foo/func.h"

void OrderedPairs::walk(const std::function<bool(const Value&, const Value&)>& f) const {
    for (const Value& k : *keys_) {
        if (!f(k, table_.get(k))) return;
    }
}

namespace maptool {

namespace {

// The pointers are borrowed from maps, which must outlive them. Callers take the first and last
// table from this filtered list, so a skipped value never counts as either.
std::vector<const Table*> tables(const std::vector<Value>& maps) {
    std::vector<const Table*> out;
    for (const Value& m : maps) {
        if (const Table* t = m.tablePtr()) out.push_back(t);
    }
    return out;
}

// With target {a=1} and one further table {a=2, b=5} the result is {a=3, b=5}, or {a=3} with
// onlyExisting. Later tables add to the sums already stored.
Value mergeSum(const Value& target, const std::vector<Value>& others, bool onlyExisting) {
    Table& t = target.asTable();
    for (const Table* o : tables(others)) {
        o->forEach([&](const Value& k, const Value& v) {
            const Value* cur = t.find(k);
            if (onlyExisting && !(cur && cur->truthy())) return;
            t.set(k, addNumbers(cur ? *cur : Value(int64_t{0}), v));
        });
    }
    return target;
}

void walkKeyAt(const Value& map, Table& out, const Value& path, int depth) {
    if (depth > kMaxDataDepth) throw ValueKindError("walkKey: data nested too deep (a cycle?)");
    map.asTable().forEach([&](const Value& k, const Value& v) {
        // Each entry extends its own copy; appending to path itself would leak one entry's key
        // into its siblings' paths. {a={b=1}, c={}} yields b={a, b} and c={c}.
        Value p = path.deepCopy();
        p.asTable().append(k);
        const Table* inner = v.tablePtr();
        if (inner && !inner->empty()) {
            walkKeyAt(v, out, p, depth + 1);
        } else {
            out.set(k, p);
        }
    });
}

void kvStrAt(std::string& out, const Value& map, const KeyLess& less, std::string_view sep,
             int depth) {
    if (depth > kMaxDataDepth) throw ValueKindError("getOrderKVStr: data nested too deep");
    // The same less orders every level. With "=" as sep, {1=5, 2={3=4}} gives "1=52=3=4".
    for (const Value& k : orderedKeys(map.asTable(), less)) {
        Value v = map.get(k);
        out += k.isNumber() ? numberToText(k) : k.describe();
        out.append(sep);
        if (v.isTable()) {
            kvStrAt(out, v, less, sep, depth + 1);
        } else {
            out += v.isNumber() ? numberToText(v) : v.describe();
        }
    }
}

void mergeAddAt(const Value& target, const Value& source, int depth) {
    if (depth > kMaxDataDepth) throw ValueKindError("mergeAdd: data nested too deep (a cycle?)");
    Table& t = target.asTable();
    source.asTable().forEach([&](const Value& k, const Value& v) {
        const Value* cur = t.find(k);
        if (!cur) {
            // A table stored here is shared with source, so a later mergeAdd into target under
            // this key also changes source's table.
            t.set(k, v);
        } else if (cur->isTable()) {
            // Entries merged before this throw stay in target.
            if (!v.isTable()) {
                std::string msg = std::string("mergeAdd error: type mismatch! ") + cur->kindName() +
                                  " ~= " + v.kindName();
                logError("[maptool]", msg);
                throw ValueKindError(msg);
            }
            mergeAddAt(*cur, v, depth + 1);
        } else {
            t.set(k, addNumbers(*cur, v));
        }
    });
}

}  // namespace

std::vector<Value> orderedKeys(const Table& t, const KeyLess& less) {
    std::vector<Value> keys = sortedKeys(t);
    // less must be a strict ordering that is false for equal keys, as std::stable_sort requires;
    // an empty one skips this second sort.
    if (less) std::stable_sort(keys.begin(), keys.end(), less);
    return keys;
}

std::vector<Value> keysByValue(const Table& t, std::string_view field) {
    Value f(field);
    return keysByValue(
        t, [&](const Value& a, const Value& b) { return keyOrderLess(a.get(f), b.get(f)); });
}

// less receives values, not keys. With smaller values first, {1=30, 2=10, 3=10} gives 2, 3, 1, as
// the tie keeps key order.
std::vector<Value> keysByValue(const Table& t, const ValueLess& less) {
    std::vector<Value> keys = sortedKeys(t);
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const Value& a, const Value& b) { return less(t.get(a), t.get(b)); });
    return keys;
}

Value merge(const std::vector<Value>& maps) {
    Value out = makeTable();
    for (const Table* m : tables(maps))
        m->forEach([&](const Value& k, const Value& v) { out.set(k, v); });
    return out;
}

Value merge_sum(const Value& target, const std::vector<Value>& others) {
    return mergeSum(target, others, false);
}

Value merge_sum2(const Value& target, const std::vector<Value>& others) {
    return mergeSum(target, others, true);
}

Value intersection(const std::vector<Value>& maps) {
    Value out = makeTable();
    std::vector<const Table*> ts = tables(maps);
    if (ts.empty()) return out;
    ts.front()->forEach([&](const Value& k, const Value&) {
        for (const Table* m : ts) {
            if (!m->has(k)) return;
        }
        out.set(k, ts.back()->get(k));
    });
    return out;
}

Value minus(const std::vector<Value>& maps) {
    Value out = makeTable();
    std::vector<const Table*> ts = tables(maps);
    if (ts.empty()) return out;
    ts.front()->forEach([&](const Value& k, const Value& v) {
        // Starts at 1 because the first table holds all its own keys and would rule out every
        // entry.
        for (size_t i = 1; i < ts.size(); ++i) {
            if (ts[i]->has(k)) return;
        }
        out.set(k, v);
    });
    return out;
}

// One pass counts the tables holding each key, a second keeps the odd counts: a key in three
// tables stays, one in two goes. The underscore is needed because xor is a reserved word in C++.
Value xor_(const std::vector<Value>& maps) {
    Value counts = makeTable(), last = makeTable();
    for (const Table* m : tables(maps)) {
        m->forEach([&](const Value& k, const Value& v) {
            counts.set(k, Value(counts.getInt(k) + 1));
            last.set(k, v);
        });
    }
    Value out = makeTable();
    counts.asTable().forEach([&](const Value& k, const Value& n) {
        if (n.asInt() % 2 == 1) out.set(k, last.get(k));
    });
    return out;
}

OrderedPairs order_pairs(const Value& map) {
    return OrderedPairs(sortedKeys(map.asTable()), map);
}

OrderedPairs order_pairs(const Value& map, std::string_view field) {
    return OrderedPairs(keysByValue(map.asTable(), field), map);
}

OrderedPairs order_pairs(const Value& map, const ValueLess& less) {
    return OrderedPairs(keysByValue(map.asTable(), less), map);
}

// KeyLess and ValueLess are the same type, so an overload of order_pairs could not tell them
// apart; under this name less compares keys.
OrderedPairs key_order_pairs(const Value& map, const KeyLess& less) {
    return OrderedPairs(orderedKeys(map.asTable(), less), map);
}

Value walkKey(const Value& map) {
    Value out = makeTable();
    walkKeyAt(map, out.asTable(), makeTable(), 0);
    return out;
}

std::string getOrderKVStr(const Value& map, const KeyLess& less, std::string_view sep) {
    std::string out;
    kvStrAt(out, map, less, sep, 0);
    return out;
}

Value mergeAdd(const Value& target, const Value& source) {
    mergeAddAt(target, source, 0);
    return target;
}

}  // namespace maptool
