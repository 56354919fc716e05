/*
 * Covers a key-value map through its entry count, its ordered traversal, the references it holds
 * and its equality. order_pairs() yields the pairs sorted by key, by a named field of the values
 * or by a given comparison, and keeps that order until the map changes or another order is asked
 * for. Traversal works on the keys present when it began, so the map may be edited inside the
 * loop.
 */
#include "utils/containers/cmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Thing : RefCounted {};

std::string keysOf(const OrderedPairs& pairs) {
    std::string out;
    for (auto [k, v] : pairs)
        out += (out.empty() ? "" : ",") + k.describe();
    return out;
}

// The comparison is a plain function, so its count lives in a global that a test resets before
// measuring.
int gCompares = 0;
bool byValueCounting(const Value& a, const Value& b) {
    ++gCompares;
    return a.asInt() < b.asInt();
}

TEST(CMap, CountsEntries) {
    CMap m;
    m.insert(1, "a");
    EXPECT_EQ(m.size(), 1u);
    m.insert(1, "b");
    EXPECT_EQ(m.size(), 1u);
    EXPECT_TRUE(m.erase(7).isNil());
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m.erase(1), Value("b"));
    EXPECT_TRUE(m.empty());
    // A stored false is an entry that isHave() denies, yet find() returns it instead of the
    // default 9. Nil is refused with an exception.
    m.insert("f", false);
    EXPECT_FALSE(m.isHave("f"));
    EXPECT_EQ(m.find("f", 9), Value(false));
    EXPECT_EQ(m.find("g", 9), Value(9));
    EXPECT_THROW(m.insert("n", Value()), ValueKindError);
}

TEST(CMap, SortedTraversal) {
    CMap m;
    m.insert(10, makeMap({{"f", 5}}));
    m.insert(2, makeMap({{"f", 1}}));
    m.insert(33, makeMap({{"f", 3}}));
    EXPECT_EQ(keysOf(m.order_pairs()), "2,10,33");
    // The values of f are 1, 3 and 5 for keys 2, 33 and 10.
    EXPECT_EQ(keysOf(m.order_pairs(std::string("f"))), "2,33,10");

    CMap mixed;
    mixed.insert("b", 1);
    mixed.insert(3, 1);
    mixed.insert("a", 1);
    // Number keys sort before string keys.
    EXPECT_EQ(keysOf(mixed.order_pairs()), "3,a,b");
}

TEST(CMap, OrderIsCachedUntilAChange) {
    CMap m;
    // Values fall as keys rise: key 20 holds 1 and key 19 holds 2, so ascending values start with
    // 20,19.
    for (int i = 1; i <= 20; ++i)
        m.insert(i, 21 - i);
    gCompares = 0;
    EXPECT_EQ(keysOf(m.order_pairs(byValueCounting)).substr(0, 5), "20,19");
    const int once = gCompares;
    EXPECT_GT(once, 0);
    (void)m.order_pairs(byValueCounting);
    EXPECT_EQ(gCompares, once);
    // Another comparison sorts again, and so does any insert.
    (void)m.order_pairs();
    (void)m.order_pairs(byValueCounting);
    EXPECT_EQ(gCompares, 2 * once);
    // Overwriting an existing key also drops the cached order. Key 5 now has the largest value, so
    // the start is unchanged.
    m.insert(5, 100);
    EXPECT_EQ(keysOf(m.order_pairs(byValueCounting)).substr(0, 5), "20,19");
    EXPECT_GT(gCompares, 2 * once);
}

TEST(CMap, RemovalDuringTraversal) {
    CMap m;
    for (int i = 1; i <= 5; ++i)
        m.insert(i, i * 10);
    std::string seen;
    for (auto [k, v] : m.order_pairs()) {
        seen += v.isNil() ? "-" : v.describe();
        seen += " ";
        if (k == Value(1)) m.erase(k);       // the key just yielded
        if (k == Value(2)) m.erase(4);       // a key not yet reached
        if (k == Value(3)) m.insert(9, 90);  // not visited by this traversal
    }
    // Key 4 is still yielded after its removal, but with a nil value, shown as "-". Five entries
    // less two plus one leave four.
    EXPECT_EQ(seen, "10 20 30 - 50 ");
    EXPECT_EQ(m.size(), 4u);

    std::string afterClear;
    for (auto [k, v] : m.order_pairs()) {
        m.clear();
        afterClear += v.describe() + " ";
    }
    // Unlike erase(), clear() leaves a running traversal its values.
    EXPECT_EQ(afterClear, "20 30 50 90 ");
    EXPECT_TRUE(m.empty());
}

TEST(CMap, CoOwnsHandles) {
    Ref<Thing> a = makeRef<Thing>(), b = makeRef<Thing>();
    CMap m;
    m.insert("x", Value::object(a));
    // One reference is the local a, the other the map's. Overwriting, erasing or clearing the
    // entry gives the map's back.
    EXPECT_EQ(a->refCount(), 2);
    m.insert("x", Value::object(b));
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(b->refCount(), 2);
    m.insert("y", Value::object(a));
    m.clear();
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(b->refCount(), 1);

    WeakRef<Thing> weak(a);
    m.insert("z", Value::object(a));
    a.reset();
    EXPECT_FALSE(weak.expired());  // held by the map alone
    m.erase("z");
    EXPECT_TRUE(weak.expired());
}

TEST(CMap, Equality) {
    CMap a, b;
    a.insert(1, "x");
    b.insert(1, "x");
    EXPECT_TRUE(a == b);
    b.insert(2, "y");
    EXPECT_FALSE(a == b);
    // Both maps now have keys 1 and 2, so only the value under 2 differs.
    a.insert(2, "z");
    EXPECT_FALSE(a == b);
}

}  // namespace
