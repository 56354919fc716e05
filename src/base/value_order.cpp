/*
 * Orders table keys of mixed kinds by rank first and by content within a rank; sortedKeys applies
 * that order to its own list of the keys, leaving the table as it is.
 */
#include "base/value_order.h"

#include <algorithm>
#include <functional>

namespace {

// Integers and reals share a rank, so 1, 1.5 and 2 interleave by value.
int kindRank(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Integer:
        case ValueKind::Real:
            return 0;
        case ValueKind::String:
            return 1;
        case ValueKind::Boolean:
            return 2;
        case ValueKind::Table:
            return 3;
        case ValueKind::Object:
            return 4;
        case ValueKind::Function:
            return 5;
        case ValueKind::Nil:
            return 6;
    }
    return 7;
}

bool numberLess(const Value& a, const Value& b) {
    // Two integers never pass through double, where 9007199254740992 and 9007199254740993 would
    // become equal.
    if (a.isInt() && b.isInt()) return a.asInt() < b.asInt();
    if (a == b) return false;
    double x = a.asNumber(), y = b.asNumber();
    if (x != y) return x < y;
    // Equal as doubles but not equal exactly: a large integer against a real.
    if (a.isInt()) return static_cast<long double>(a.asInt()) < static_cast<long double>(y);
    return static_cast<long double>(x) < static_cast<long double>(b.asInt());
}

}  // namespace

bool keyOrderLess(const Value& a, const Value& b) {
    int ra = kindRank(a), rb = kindRank(b);
    if (ra != rb) return ra < rb;
    switch (ra) {
        case 0:
            return numberLess(a, b);
        case 1:
            return a.asString() < b.asString();
        case 2:
            return !a.asBool() && b.asBool();
        case 6:
            return false;
        default:
            // std::less orders unrelated pointers consistently, which a plain < does not promise.
            return std::less<const void*>()(a.identity(), b.identity());
    }
}

std::vector<Value> sortedKeys(const Table& t) {
    std::vector<Value> keys = t.keys();
    std::sort(keys.begin(), keys.end(), keyOrderLess);
    return keys;
}
