/*
 * Checks the script value type, its reference-counted tables and the ordering of keys. Many table
 * tests build the same content twice, once by a bulk or sharing route and once by plain set()
 * calls, and compare the two through walk(), which writes out order, contents and lengths. They
 * then change both tables alike and compare again, since shared keys or values made late can go
 * wrong only at a later write. Sizes are picked to cover the small tables, the indexed ones and
 * the array part, which behave alike to a caller but store their entries differently.
 */
#include "base/value.h"
#include "base/value_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The as... accessors throw on a wrong kind, while toInt gives its fallback. A real passes asInt
// only when it is whole: 3.0 gives 3 and 2.5 throws. toInt cuts 7.9 to 7 and doesn't parse texts,
// so "7" gives the fallback 9.
TEST(Value, KindsAndStrictAccessors) {
    EXPECT_TRUE(Value().isNil());
    EXPECT_TRUE(Value(true).isBool());
    EXPECT_EQ(Value(42).asInt(), 42);
    EXPECT_EQ(Value(int64_t{1} << 62).asInt(), int64_t{1} << 62);
    EXPECT_DOUBLE_EQ(Value(2.5).asNumber(), 2.5);
    EXPECT_EQ(Value(3.0).asInt(), 3);
    EXPECT_THROW(Value(2.5).asInt(), ValueKindError);
    EXPECT_THROW(Value("x").asNumber(), ValueKindError);
    EXPECT_THROW(Value(1).asString(), ValueKindError);
    EXPECT_THROW(Value().asTable(), ValueKindError);
    EXPECT_EQ(Value("7").toInt(9), 9);
    EXPECT_EQ(Value(7.9).toInt(), 7);
}

// Only nil and false count as false; zero and the empty text are true, so a condition can't be
// used to test for them.
TEST(Value, Truthiness) {
    EXPECT_FALSE(Value().truthy());
    EXPECT_FALSE(Value(false).truthy());
    EXPECT_TRUE(Value(0).truthy());
    EXPECT_TRUE(Value("").truthy());
    EXPECT_TRUE(makeTable().truthy());
}

TEST(Value, StringsShortAndLong) {
    // Fourteen and fifteen bytes lie on the two sides of the short-string limit. The text with a
    // zero byte inside has its length given, and would shrink to "a" if any step treated it as a C
    // string.
    for (std::string s : {std::string(), std::string("a"), std::string(14, 'x'),
                          std::string(15, 'y'), std::string(1000, 'z'), std::string("a\0b", 3)}) {
        SCOPED_TRACE(s.size());
        Value v(s);
        Value copy = v;
        EXPECT_EQ(copy.asString(), s);
        Value moved = std::move(copy);
        EXPECT_EQ(moved.asString(), s);
        // A moved-from Value must read as nil, not as a second holder of the text; otherwise both
        // could release the same heap memory.
        EXPECT_TRUE(copy.isNil());
        EXPECT_EQ(v, Value(s));
    }
}

TEST(Table, TextKeysOfEveryLengthInSmallAndIndexedTables) {
    // Lengths around the short-string limit, with texts that differ in one byte only; a small
    // table (searched linearly) and a large one (indexed).
    for (size_t variants : {size_t{2}, size_t{30}}) {
        SCOPED_TRACE(variants);
        Ref<Table> t = Table::make();
        std::map<std::string, int64_t> want;
        int64_t n = 0;
        for (size_t len = 0; len <= 20; ++len) {
            for (size_t v = 0; v < variants; ++v) {
                std::string s(len, 'k');
                // One byte is changed, and both its place and its letter depend on v. With length
                // 5 and v 3, the place is 21 % 5 = 1 and the letter is 'd', giving "kdkkk".
                // Different v give different letters, so texts of one length stay distinct.
                if (len > 0) s[(v * 7) % len] = static_cast<char>('a' + v);
                t->set(s, Value(++n));
                want[s] = n;
            }
        }
        // The empty text is set again for each variant and counts once, so the sizes are 1 + 20 *
        // 2 = 41 and 1 + 20 * 30 = 601.
        EXPECT_EQ(t->size(), want.size());
        for (const auto& [s, value] : want) {
            SCOPED_TRACE(s);
            EXPECT_EQ(t->get(s).toInt(-1), value);
            EXPECT_EQ(Value(s).asString(), s);
            // The second text is a separate copy, so the hashes agree only if they are taken from
            // the characters and not from where they are stored.
            EXPECT_EQ(Value(s).hash(), Value(std::string(s)).hash());
        }
    }
}

// Keys of every kind side by side, some of the same payload bytes (0, false and 0.5's bits; a
// short text and a text on the heap), found in a small table and an indexed one, and keys absent.
TEST(Table, KeysOfEveryKindFoundAmongEachOther) {
    const std::string longText = "a text on the heap, past the short size";
    // A table used as a key is found by identity: the absent list holds another empty table, which
    // must not match this one.
    Value handle = makeTable();
    const std::vector<Value> keys = {
        0,  -7,  int64_t{1} << 40, false,    true,           0.5,    -2.25,
        "", "k", "fourteen bytes", longText, longText + "!", handle,
    };
    // Near misses of the keys above: another power of two, another case, a different last byte, a
    // text one byte longer. A comparison that stops early or looks at only part of the payload
    // would find one of them.
    const std::vector<Value> absent = {
        -1, int64_t{1} << 41, 0.75, "K", "fourteen bytez", longText + "?", makeTable(), 4.0,
    };
    // Thirteen keys alone, then thirty-three with the filler. The filler is set last, so the keys
    // under test must survive the growth it causes.
    for (size_t filler : {size_t{0}, size_t{20}}) {
        SCOPED_TRACE(filler);
        Ref<Table> t = Table::make();
        for (size_t i = 0; i < keys.size(); ++i)
            t->set(keys[i], static_cast<int64_t>(i + 100));
        for (size_t i = 0; i < filler; ++i)
            t->set("filler" + std::to_string(i), 1);
        for (size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i].describe());
            EXPECT_EQ(t->get(keys[i]), Value(static_cast<int64_t>(i + 100)));
        }
        // The same texts made anew, on the heap or not.
        EXPECT_EQ(t->get(std::string(longText)), Value(int64_t{110}));
        // The expected numbers are 100 plus the position in keys: 10 for the long text and 8 for
        // "k". A key inserted before them shifts both.
        EXPECT_EQ(t->get(std::string("k")), Value(int64_t{108}));
        for (const Value& key : absent) {
            SCOPED_TRACE(key.describe());
            EXPECT_TRUE(t->get(key).isNil());
        }
    }
}

TEST(Value, SizeIsSixteenBytes) {
    EXPECT_EQ(sizeof(Value), 16u);
}

TEST(Value, NumericEquality) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(1.5));
    EXPECT_NE(Value(1), Value("1"));
    // Values that compare equal must hash equal, or a table would miss the key 1 when asked for
    // 1.0.
    EXPECT_EQ(Value(1).hash(), Value(1.0).hash());
    // 9007199254740993 is 2^53 + 1, which no double can hold. Turning the integer into a double
    // would round it to 2^53 and call the two equal, so the comparison must be exact.
    EXPECT_NE(Value(int64_t{9007199254740993}), Value(9007199254740992.0));
}

TEST(Table, KeysOneAndOnePointZeroAreOneKeyStringIsAnother) {
    Ref<Table> t = Table::make();
    t->set(Value(1), "int");
    // Replaces the value under 1 instead of adding a key, so two keys remain with the text "1".
    t->set(Value(1.0), "real");
    t->set(Value("1"), "text");
    EXPECT_EQ(t->size(), 2u);
    EXPECT_EQ(t->get(1).asString(), "real");
    EXPECT_EQ(t->get("1").asString(), "text");
    t->set(Value(2.5), "half");
    EXPECT_EQ(t->get(Value(2.5)).asString(), "half");
}

TEST(Table, NilRemovesAndBadKeysThrow) {
    Ref<Table> t = Table::of({{"a", 1}, {"b", 2}});
    // Setting nil is how a key is removed; a stored nil could not be told from an absent key on
    // reading.
    t->set("a", Value());
    EXPECT_FALSE(t->has("a"));
    EXPECT_EQ(t->size(), 1u);
    EXPECT_THROW(t->set(Value(), 1), ValueKindError);
    // NaN is unequal to itself, so an entry under it could not be found again. Writing under nil
    // or NaN throws, but reading under nil just gives nil.
    EXPECT_THROW(t->set(Value(std::nan("")), 1), ValueKindError);
    EXPECT_TRUE(t->get(Value()).isNil());
}

TEST(Table, WalkOrderArrayThenInsertion) {
    Ref<Table> t = Table::make();
    t->set("z", 1);
    t->set(2, "two");
    t->set("a", 2);
    t->set(1, "one");  // makes 1 and then 2 the array part
    t->set(10, "ten");
    std::string order;
    t->forEach([&](const Value& k, const Value&) { order += k.describe() + ","; });
    // The array part comes first by index, whatever the order of setting; the hash part follows by
    // insertion. 10 stays in the hash part because 3 to 9 are missing.
    EXPECT_EQ(order, "1,2,z,a,10,");
    // Removing and re-adding a key moves it to the end.
    t->set("z", Value());
    // Putting a value under a key that is present keeps its place, but here the key was removed
    // first, so it is a new entry behind 10.
    t->set("z", 3);
    order.clear();
    for (auto [k, v] : *t)
        order += k.describe() + ",";
    EXPECT_EQ(order, "1,2,a,10,z,");
}

TEST(Table, LengthStopsAtFirstGap) {
    struct Case {
        std::vector<int> keys;
        size_t length;
        bool sequence;
    };
    // The length is the run 1, 2, ... up to the first missing number. A sequence has no key
    // outside that run and at least one in it, so {1, 2, 4} has length 2 but is none, and neither
    // is the empty table. With {3, 2, 1}, 3 and 2 come before the run exists and join it once 1 is
    // set.
    const Case cases[] = {
        {{}, 0, false},        {{1}, 1, true},     {{1, 2, 3}, 3, true},
        {{1, 2, 4}, 2, false}, {{2, 3}, 0, false}, {{3, 2, 1}, 3, true},
    };
    for (const Case& c : cases) {
        Ref<Table> t = Table::make();
        for (int k : c.keys)
            t->set(k, k * 10);
        SCOPED_TRACE(c.keys.size());
        EXPECT_EQ(t->length(), c.length);
        EXPECT_EQ(t->isSequence(), c.sequence);
    }
    Ref<Table> holes = Table::list({1, 2, 3, 4});
    // The hole at 2 ends the run after 1, so the length drops from 4 to 1 though three keys are
    // still held.
    holes->set(2, Value());
    EXPECT_EQ(holes->length(), 1u);
    EXPECT_EQ(holes->size(), 3u);
    EXPECT_FALSE(holes->isSequence());
    holes->set(4, Value());
    holes->set(3, Value());
    EXPECT_TRUE(holes->isSequence());
    // With 4 and 3 gone only key 1 is left, so append writes at length + 1 = 2, into the old hole.
    holes->append(9);
    EXPECT_EQ(holes->get(2).asInt(), 9);
}

TEST(Table, RemoveDuringWalkIsSafe) {
    Ref<Table> t = Table::make();
    for (int i = 1; i <= 50; ++i)
        t->set(i, i);
    for (int i = 0; i < 50; ++i)
        t->set("k" + std::to_string(i), i);
    int seen = 0;
    // The callback removes the key it is given. After key 1 goes, length() is already 0 while 2 to
    // 50 are still to come, so the walk can't be bounded by the length, and removals in the hash
    // part must not move the entries still ahead.
    t->forEach([&](const Value& k, const Value&) {
        ++seen;
        t->set(k, Value());
    });
    EXPECT_EQ(seen, 100);
    EXPECT_TRUE(t->empty());
}

TEST(Table, ManyKeysSurviveRehashAndRemoval) {
    Ref<Table> t = Table::make();
    for (int i = 0; i < 5000; ++i)
        t->set("key" + std::to_string(i), i);
    for (int i = 0; i < 5000; i += 2)
        t->set("key" + std::to_string(i), Value());
    // New keys arrive after half of the old ones left, so the table has to cope with the places of
    // removed entries while it grows. 2500 odd keys and 1000 new ones make 3500.
    for (int i = 5000; i < 6000; ++i)
        t->set("key" + std::to_string(i), i);
    EXPECT_EQ(t->size(), 3500u);
    for (int i = 0; i < 6000; ++i) {
        Value v = t->get("key" + std::to_string(i));
        if (i < 5000 && i % 2 == 0) {
            EXPECT_TRUE(v.isNil()) << i;
        } else {
            // The fallback -1 is no stored value, so a missing key can't pass for key0's value 0.
            EXPECT_EQ(v.toInt(-1), i);
        }
    }
}

// A table of many entries keeps its index fuller: filled whole (as a reply's member list is)
// or key by key, across the sizes where the index doubles, every key is found, removed and added.
TEST(Table, LargeTablesFindEveryKeyAtEveryFill) {
    // The counts lie close to the fill limits of a power-of-two index: 65535 is one short of
    // 65536, 98304 and 114688 are three quarters and seven eighths of 131072, and 114689 is one
    // more.
    for (int64_t n : {int64_t{65535}, int64_t{98304}, int64_t{114688}, int64_t{114689}}) {
        SCOPED_TRACE(n);
        std::vector<Value> pairs;
        for (int64_t i = 0; i < n; ++i) {
            // Keys start at 10000 and go up by 7, so none can begin or continue a run from 1 and
            // all of them stay in the hash part.
            pairs.emplace_back(10000 + i * 7);
            pairs.emplace_back(i);
        }
        Ref<Table> filled = Table::make();
        ASSERT_TRUE(filled->fillNamed(pairs));
        Ref<Table> grown = Table::make();
        for (int64_t i = 0; i < n; ++i)
            grown->set(10000 + i * 7, i);
        for (Table* t : {filled.get(), grown.get()}) {
            // Removing every third key and adding a thousand negative ones mixes removed places
            // with fresh entries. A lookup must go on past a removed place, or keys stored behind
            // it would be lost.
            for (int64_t i = 0; i < n; i += 3)
                t->set(10000 + i * 7, Value());
            for (int64_t i = 0; i < 1000; ++i)
                t->set(-1 - i, i);
            size_t found = 0;
            for (int64_t i = 0; i < n; ++i) {
                const Value v = t->get(10000 + i * 7);
                if (i % 3 == 0) {
                    EXPECT_TRUE(v.isNil()) << i;
                } else if (v == Value(i)) {
                    ++found;
                }
            }
            // (n + 2) / 3 is n / 3 rounded up, the number of i divisible by 3. For n = 65535 that
            // is 21845 removed, 43690 found and, with the negative keys, a size of 44690.
            EXPECT_EQ(found, static_cast<size_t>(n - (n + 2) / 3));
            EXPECT_EQ(t->get(-1000), Value(999));
            EXPECT_EQ(t->size(), found + 1000);
        }
    }
}

TEST(Table, InsertAndRemoveAtShiftTheSequence) {
    Ref<Table> t = Table::list({"a", "b", "c"});
    // Inserting at 2 moves "b" and "c" up by one; removeAt closes the gap again and returns what
    // it took out.
    t->insertAt(2, "x");
    EXPECT_TRUE(deepEquals(Value(t), makeList({"a", "x", "b", "c"})));
    EXPECT_EQ(t->removeAt(1).asString(), "a");
    EXPECT_TRUE(deepEquals(Value(t), makeList({"x", "b", "c"})));
    // The length is 3 here, so 4 is the place just past the end: inserting there appends.
    t->insertAt(4, "d");
    EXPECT_EQ(t->length(), 4u);
}

TEST(Table, SharedReferenceAndDeepCopy) {
    Value a = makeMap({{"inner", makeList({1, 2})}});
    Value shared = a;
    // Copying a Value copies the reference, not the table, so the third element added through
    // shared is seen through a. deepCopy below makes new tables at every level, and its change
    // stays in the copy.
    shared.get("inner").set(3, 3);
    EXPECT_EQ(a.get("inner").asTable().length(), 3u);
    Value copy = a.deepCopy();
    copy.get("inner").set(1, 100);
    EXPECT_EQ(a.getPath({"inner", 1}).asInt(), 1);
    EXPECT_TRUE(deepEquals(makeMap({{"inner", makeList({1, 2, 3})}}), a));
    EXPECT_FALSE(a == copy);
}

// The walk of a value in depth, with each table's length.
std::string walk(const Value& v) {
    if (!v.isTable()) return v.describe();
    std::string out = "{";
    v.asTable().forEach(
        [&](const Value& k, const Value& x) { out += k.describe() + "=" + walk(x) + ";"; });
    return out + "}#" + std::to_string(v.asTable().length());
}

TEST(Table, DeepCopyWalksAndGrowsAsTheOriginal) {
    // Holes in the array part, removed keys, an indexed hash part and nested tables.
    Ref<Table> t = Table::make();
    for (int i = 1; i <= 6; ++i)
        t->set(i, i * 10);
    // A hole inside the array part: 4 to 6 are kept, but the length falls to 2.
    t->set(3, Value());
    for (int i = 0; i < 20; ++i)
        t->set("k" + std::to_string(i), makeList({i, makeMap({{"deep", i}})}));
    t->set("k4", Value());
    t->set(9, "nine");
    const Value original(t);
    Value copy = original.deepCopy();
    EXPECT_EQ(walk(copy), walk(original));
    // The same changes to both keep them alike, and neither reaches the other.
    for (const Value* v : {static_cast<const Value*>(&copy), &original}) {
        // Filling 3 closes the hole and 7 extends the run, so the length goes from 2 to 7 in both.
        // "k4" returns at the end of the hash part. A copy that lost the room, the holes or the
        // order of the original would part from it here.
        v->set(3, 30);
        v->set(7, 70);
        v->set("k4", "back");
        v->set("new", 1);
    }
    EXPECT_EQ(walk(copy), walk(original));
    // Reaches the map two levels down, which a copy of only the outer table would still share.
    copy.getPath({"k1", 2}).set("deep", "changed");
    EXPECT_EQ(original.getPath({"k1", 2, "deep"}).asInt(), 1);
    EXPECT_FALSE(original.get("k1") == copy.get("k1"));
}

TEST(Table, FillFromTakesTheKeysOfAnotherTable) {
    Ref<Table> from = Table::make();
    for (int i = 1; i <= 5; ++i)
        from->set(i, i);
    // Leaves a hole in the array part, and "k3" below leaves a removed entry in the hash part; the
    // fill must carry over neither as a key.
    from->set(2, Value());
    for (int i = 0; i < 12; ++i)
        from->set("k" + std::to_string(i), i);
    from->set("k3", Value());
    auto doubled = [](const Value& v) { return Value(v.asInt() * 2); };
    Ref<Table> filled = Table::make();
    ASSERT_TRUE(filled->fillFrom(*from, doubled));
    // As setting the keys one after the other does.
    Ref<Table> set = Table::make();
    from->forEach([&](const Value& k, const Value& v) { set->set(k, doubled(v)); });
    EXPECT_EQ(walk(Value(filled)), walk(Value(set)));
    EXPECT_EQ(filled->get("k11").asInt(), 22);
    EXPECT_TRUE(filled->get("k3").isNil());
    // Closing the hole raises the length from 1 to 5, so both tables must have kept 3, 4 and 5
    // where the run can pick them up.
    filled->set(2, 4);
    set->set(2, 4);
    EXPECT_EQ(walk(Value(filled)), walk(Value(set)));
    // Only a table that never held a key takes them.
    Ref<Table> used = Table::make();
    used->set("x", 1);
    used->set("x", Value());
    EXPECT_FALSE(used->fillFrom(*from, doubled));
    EXPECT_TRUE(used->empty());
}

// A set of the keys of a table, made with its values left for later, reads, walks, copies and
// changes as one filled with true at once; a change of either it or its source reaches neither
// the other nor a copy.
TEST(Table, AKeySetWithItsValuesLeftForLaterActsAsAFilledOne) {
    // Called anew for each case, so that no read or change of one case is seen by the next. It has
    // an array part, enough text keys for an index and one removed key.
    auto source = [] {
        Ref<Table> t = Table::make();
        for (int i = 1; i <= 3; ++i)
            t->set(i, i);
        for (int i = 0; i < 20; ++i)
            t->set("k" + std::to_string(i), i);
        t->set("k4", Value());
        return t;
    };
    struct Case {
        const char* what;
        // Runs on both the lazy and the eager table, and its results are compared too. Acts that
        // matter only for their effect use the comma operator to make the change and then return
        // nil.
        std::function<Value(Table&)> act;  // the act, and what it gives
    };
    const Case cases[] = {
        {"walked", [](Table&) { return Value(); }},
        {"a key read", [](Table& t) { return t.get("k7"); }},
        {"a removed key read", [](Table& t) { return t.get("k4"); }},
        {"a number key read", [](Table& t) { return t.get(2); }},
        {"a key set false", [](Table& t) { return t.set("k7", false), Value(); }},
        {"a key removed", [](Table& t) { return t.set("k9", Value()), Value(); }},
        {"a key added", [](Table& t) { return t.set("new", 5), Value(); }},
        {"appended", [](Table& t) { return t.append(4), Value(); }},
        {"cleared", [](Table& t) { return t.clear(), Value(); }},
        {"its size", [](Table& t) { return Value(static_cast<int64_t>(t.size())); }},
        {"iterated",
         [](Table& t) {
             std::string keys;
             for (auto [k, v] : t)
                 keys += k.describe() + "=" + v.describe() + ";";
             return Value(keys);
         }},
        {"a slot changed",
         [](Table& t) {
             *t.slot(Value("k3")) = Value(9);
             // The slot gives direct access to the stored value, so the values left for later must
             // exist before the pointer is handed out; otherwise a later fill would overwrite the
             // 9 with true.
             return Value();
         }},
        {"copied and the copy changed",
         [](Table& t) {
             Ref<Table> copy = t.shallowCopy();
             // The copy may share keys with the set, so removing "k1" from it must leave the set
             // as it was. The walk of the set after the act shows whether it did.
             copy->set("k1", Value());
             return Value(walk(Value(copy)));
         }},
        {"deep copied", [](Table& t) { return Value(walk(Value(t.deepCopy()))); }},
        {"filled into another",
         [](Table& t) {
             Ref<Table> other = makeRef<Table>();
             other->fillFrom(t, [](const Value& v) { return v; });
             return Value(walk(Value(other)));
         }},
        {"a set of it",
         [](Table& t) {
             Ref<Table> other = makeRef<Table>();
             other->fillKeysAsSet(t);
             // A set made from a set that may not have made its own values yet, then changed, so
             // the sharing goes through two steps.
             other->set("k2", Value());
             return Value(walk(Value(other)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Table> from = source();
        Ref<Table> lazy = makeRef<Table>();
        // Asks for the keys to be shared whatever the size, so the sharing path is the one under
        // test. The eager table beside it has its true values from the start and serves as the
        // expected result.
        ASSERT_TRUE(lazy->fillKeysAsSet(*from, ShareKeys::Always));
        Ref<Table> eager = makeRef<Table>();
        ASSERT_TRUE(eager->fillFrom(*from, [](const Value&) { return Value(true); }));
        // The act is the set's first read or change.
        EXPECT_EQ(walk(Value(c.act(*lazy))), walk(Value(c.act(*eager))));
        EXPECT_EQ(walk(Value(lazy)), walk(Value(eager)));
        // The source keeps its own keys and values, and a change of it reaches neither set.
        EXPECT_EQ(walk(Value(from)), walk(Value(source())));
        // Once the source has given its keys away, a removal and a changed value in it must stay
        // its own: the sets keep "k0", and "k1" still reads true.
        from->set("k0", Value());
        from->set("k1", 5);
        EXPECT_EQ(walk(Value(lazy)), walk(Value(eager)));
    }
    Ref<Table> from = source();
    Ref<Table> lazy = makeRef<Table>();
    ASSERT_TRUE(lazy->fillKeysAsSet(*from));
    EXPECT_TRUE(lazy->sameKeys(*from));
    // Only a table that never held a key takes them.
    Ref<Table> used = Table::make();
    used->set("x", 1);
    EXPECT_FALSE(used->fillKeysAsSet(*from));
    // The set already holds keys from the first fill, so a second fill is refused instead of
    // merged.
    EXPECT_FALSE(lazy->fillKeysAsSet(*from));
}

// A set of the keys of two tables, made at once, walks, reads and changes as one made by setting
// the first table's keys, then the second's, each to true; neither table is changed, and a lazy
// set given as either stays as it was.
TEST(Table, AKeySetOfTwoTablesActsAsOneSetKeyByKey) {
    using Keys = std::vector<Value>;
    auto tableOf = [](const Keys& keys) {
        Ref<Table> t = Table::make();
        // Texts map to 7 and other keys to themselves, so no value is true: one carried over from
        // a source into the set would show in the walk.
        for (const Value& k : keys)
            t->set(k, k.isString() ? Value(7) : Value(k));
        return t;
    };
    auto texts = [](int from, int to) {
        Keys keys;
        for (int i = from; i <= to; ++i)
            keys.push_back(Value("k" + std::to_string(i)));
        return keys;
    };
    auto join = [](Keys a, const Keys& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        Keys from, more;
        // Run on the plain table, before a lazy set is made of it; null when the case needs no
        // change.
        std::function<void(Table&)> before;  // a change of `from` before the set is made
    };
    const Case cases[] = {
        {"both empty", {}, {}, nullptr},
        {"one key each", {Value("a")}, {Value("b")}, nullptr},
        {"a few, within a small table", texts(1, 5), texts(4, 7), nullptr},
        {"many, with an index", texts(1, 12), {Value(10035)}, nullptr},
        {"a few into many", {Value(10035), Value("x")}, texts(1, 30), nullptr},
        {"the same keys", texts(1, 10), texts(1, 10), nullptr},
        {"numbers that continue the array part",
         {Value(1), Value(2), Value(4), Value(5)},
         {Value(3), Value(6)},
         nullptr},
        {"an array part on both sides",
         {Value(1), Value(2), Value("a")},
         {Value(1), Value(3)},
         nullptr},
        {"removed keys in the first", join(texts(1, 12), {Value(40)}), texts(11, 14),
         [](Table& t) {
             // "k3" goes for good, but "k12" is also among the keys of the second table. It must
             // come back in the second table's place, behind 40, and not at its old one.
             t.set("k3", Value());
             t.set("k12", Value());
         }},
        {"only removed keys in the first",
         {Value("a"), Value("b")},
         {Value("c")},
         [](Table& t) {
             // The first table ends up with no keys but has held some, so its size is 0 while its
             // storage isn't new. The set must then hold "c" alone.
             t.set("a", Value());
             t.set("b", Value());
         }},
    };
    for (const Case& c : cases) {
        for (bool lazy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (lazy ? ", lazy sets" : ""));
            Ref<Table> from = tableOf(c.from);
            if (c.before) c.before(*from);
            Ref<Table> more = tableOf(c.more);
            // Replaces both sources by lazy sets of their keys. The plain tables are dropped when
            // from and more are assigned, so the sets must keep the shared keys alive themselves.
            if (lazy) {
                Ref<Table> fromSet = makeRef<Table>(), moreSet = makeRef<Table>();
                ASSERT_TRUE(fromSet->fillKeysAsSet(*from));
                ASSERT_TRUE(moreSet->fillKeysAsSet(*more));
                from = fromSet;
                more = moreSet;
            }
            const std::string fromBefore = walk(Value(from)), moreBefore = walk(Value(more));
            // The reference result, made the slow way: a key in both tables keeps the place it got
            // from the first one.
            Ref<Table> expected = Table::make();
            from->forEach([&](const Value& k, const Value&) { expected->set(k, Value(true)); });
            more->forEach([&](const Value& k, const Value&) { expected->set(k, Value(true)); });
            // Made from fresh copies of the sources, so that their walks above made no values.
            Ref<Table> fromCopy = from, moreCopy = more;
            if (lazy) {
                fromCopy = makeRef<Table>();
                moreCopy = makeRef<Table>();
                Ref<Table> f = tableOf(c.from);
                if (c.before) c.before(*f);
                // f ends with this block, and the table made for more ends with its statement, so
                // keySetOf reads sets whose sources are gone.
                ASSERT_TRUE(fromCopy->fillKeysAsSet(*f));
                ASSERT_TRUE(moreCopy->fillKeysAsSet(*tableOf(c.more)));
            }
            Ref<Table> set = Table::keySetOf(*fromCopy, *moreCopy);
            EXPECT_EQ(walk(Value(set)), walk(Value(expected)));
            EXPECT_EQ(set->size(), expected->size());
            EXPECT_EQ(walk(Value(from)), fromBefore);
            EXPECT_EQ(walk(Value(more)), moreBefore);
            // Covers the keys that before removed as well; both tables then give nil for them.
            for (const Value& k : join(c.from, c.more))
                EXPECT_EQ(set->get(k), expected->get(k)) << k.describe();
            // Changes past the room made for both: new keys, removals, the array part grown.
            for (Ref<Table>* t : {&set, &expected}) {
                for (const Value& k : texts(100, 120))
                    (*t)->set(k, Value(1));
                // Takes out a key near the start and then sets the one after the run. If from was
                // 1, 2, 4, 5, removing 1 makes the length 0, so the next line puts 1 back and the
                // whole run counts again.
                if (!c.from.empty()) (*t)->set(c.from.front(), Value());
                (*t)->set(Value(static_cast<int64_t>((*t)->length() + 1)), Value(2));
            }
            EXPECT_EQ(walk(Value(set)), walk(Value(expected)));
            // The walk writes the number 1 and the text "1" alike; sameKeys also tells the kinds
            // apart.
            EXPECT_TRUE(set->sameKeys(*expected));
        }
    }
}

// Tables that take the keys of another share them with it: a change of keys in any one of them
// (the source, a taker, a copy of one, a table of the same names) reaches no other.
TEST(Table, SharedKeysAreCopiedBeforeTheirFirstChange) {
    auto source = [] {
        Ref<Table> t = Table::make();
        for (int i = 1; i <= 12; ++i)
            t->set("k" + std::to_string(i), i);
        return t;
    };
    auto take = [](const Table& from) {
        // Fills an empty table and keeps the values as they are, which lets the taker use the
        // source's keys unchanged.
        Ref<Table> t = makeRef<Table>();
        t->fillFrom(from, [](const Value& v) { return v; });
        return t;
    };
    // The same names in the same order, read into a table of their own.
    auto named = [](const Table& like) {
        std::vector<Value> pairs;
        for (int i = 1; i <= 12; ++i) {
            pairs.emplace_back("k" + std::to_string(i));
            pairs.emplace_back(i);
        }
        Ref<Table> t = makeRef<Table>();
        // Passing like offers its keys for sharing, since the names and their order agree. This is
        // a second way into sharing, beside fillFrom and the copies.
        EXPECT_TRUE(t->fillNamed(pairs, &like));
        return t;
    };
    // Every key of the source holds its number, and no other key is there.
    auto intact = [](const Table& t) {
        for (int i = 1; i <= 12; ++i) {
            if (t.get("k" + std::to_string(i)) != Value(i)) return false;
        }
        return t.size() == 12 && t.get("k13").isNil();
    };
    // Every key the walk gives is found with its value.
    auto consistent = [](const Table& t) {
        // Compares the two ways to read a table: what the walk gives must be found by key, and the
        // count must match size(). An index copied late or only in part would make them disagree.
        size_t n = 0;
        bool found = true;
        t.forEach([&](const Value& k, const Value& v) {
            ++n;
            found = found && t.get(k) == v;
        });
        return found && n == t.size();
    };
    struct Case {
        const char* what;
        std::function<void(Table&)> change;
        const char* probe;
        Value probed;
    };
    // The probe is read from the changed table, to show that the change itself took effect before
    // the others are checked for being untouched.
    const Case cases[] = {
        {"a key added", [](Table& t) { t.set("k13", 13); }, "k13", 13},
        {"a key removed", [](Table& t) { t.set("k5", Value()); }, "k5", Value()},
        {"removed and added again",
         [](Table& t) {
             t.set("k5", Value());
             t.set("k5", 50);
         },
         "k5", 50},
        {"a value replaced", [](Table& t) { t.set("k7", 70); }, "k7", 70},
        {"enough keys added to grow the index",
         [](Table& t) {
             for (int i = 13; i <= 40; ++i)
                 t.set("k" + std::to_string(i), i);
         },
         "k40", 40},
        {"cleared", [](Table& t) { t.clear(); }, "k1", Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The change goes to the source, a taker, a copy of one, a deep copy of one or a table of
        // the same names.
        for (int target = 0; target < 5; ++target) {
            // All six tables exist before the change, so the keys are shared as widely as they can
            // be when it comes.
            Ref<Table> from = source();
            Ref<Table> a = take(*from), b = take(*from);
            Ref<Table> shallow = a->shallowCopy(), deep = a->deepCopy(), same = named(*a);
            Table* tables[] = {from.get(), a.get(), shallow.get(), deep.get(), same.get()};
            // Targets 0 to 4 are the source, the taker a, its shallow copy, its deep copy and the
            // table of the same names. The other four must still read 1 to 12.
            Table& changed = *tables[target];
            c.change(changed);
            EXPECT_EQ(changed.get(c.probe), c.probed);
            EXPECT_TRUE(consistent(changed));
            for (Table* other : tables) {
                if (other != &changed) {
                    EXPECT_TRUE(intact(*other));
                }
            }
            // b is not a target in any round; it took its keys straight from the source and must
            // survive a change to any of the others.
            EXPECT_TRUE(intact(*b));
        }
    }
}

// A small table keeps its values in its block of keys; other tables that take the block keep
// theirs apart. Whichever changes or goes first, the others read as before (long texts and
// tables as values, so that a value freed twice or read after it went shows).
TEST(Table, ASmallTableSharingItsBlockOfKeysAndValues) {
    constexpr int kKeys = 3;
    auto name = [](int i) { return "k" + std::to_string(i); };
    auto valueOf = [](int i) {
        return Value("a text long enough for the heap " + std::to_string(i));
    };
    // Makes a new list on each call, as fillNamed may take the values out of the one it is given.
    auto pairs = [&] {
        std::vector<Value> p;
        for (int i = 1; i <= kKeys; ++i) {
            p.emplace_back(name(i));
            p.push_back(valueOf(i));
        }
        return p;
    };
    struct Source {
        const char* what;
        std::function<Ref<Table>()> make;
    };
    // Three ways to come to the same three entries. They may leave different room in the block, so
    // a later key may fit in one table and force growth in another.
    const Source sources[] = {
        {"set one by one",
         [&] {
             Ref<Table> t = makeRef<Table>();
             for (int i = 1; i <= kKeys; ++i)
                 t->set(name(i), valueOf(i));
             return t;
         }},
        {"made with room",
         [&] {
             Ref<Table> t = Table::make(0, kKeys);
             for (int i = 1; i <= kKeys; ++i)
                 t->set(name(i), valueOf(i));
             return t;
         }},
        {"filled by name",
         [&] {
             std::vector<Value> p = pairs();
             Ref<Table> t = makeRef<Table>();
             EXPECT_TRUE(t->fillNamed(p));
             return t;
         }},
    };
    struct Taker {
        const char* what;
        std::function<Ref<Table>(const Table&)> take;
    };
    // Three ways to take over the keys. The last brings its own values and only names the source
    // as a table to share with.
    const Taker takers[] = {
        {"fillFrom",
         [](const Table& from) {
             Ref<Table> t = makeRef<Table>();
             EXPECT_TRUE(t->fillFrom(from, [](const Value& v) { return v; }));
             return t;
         }},
        {"shallowCopy", [](const Table& from) { return from.shallowCopy(); }},
        {"fillNamed like it",
         [&](const Table& from) {
             std::vector<Value> p = pairs();
             Ref<Table> t = makeRef<Table>();
             EXPECT_TRUE(t->fillNamed(p, &from));
             return t;
         }},
    };
    struct Change {
        const char* what;
        // Takes the Ref itself and not the table, so that a change can also drop the table by
        // setting the reference to null.
        std::function<void(Ref<Table>&)> apply;
        int probe;
        Value probed;
    };
    // Growth runs from one key more, over eight keys, to twenty with an index. "k3" is probed
    // after "k1" becomes a table, to see that its neighbour still reads right.
    const Change changes[] = {
        {"a key added", [&](Ref<Table>& t) { t->set(name(4), valueOf(4)); }, 4, valueOf(4)},
        {"grown past its room",
         [&](Ref<Table>& t) {
             for (int i = 4; i <= 8; ++i)
                 t->set(name(i), valueOf(i));
         },
         8, valueOf(8)},
        {"grown to an index",
         [&](Ref<Table>& t) {
             for (int i = 4; i <= 20; ++i)
                 t->set(name(i), valueOf(i));
         },
         20, valueOf(20)},
        {"a key removed", [&](Ref<Table>& t) { t->set(name(2), Value()); }, 2, Value()},
        {"a value replaced by a table",
         [&](Ref<Table>& t) {
             t->set(name(1), makeMap({{"x", 1}}));
         },
         3, valueOf(3)},
        {"cleared", [](Ref<Table>& t) { t->clear(); }, 1, Value()},
        {"cleared and refilled",
         [&](Ref<Table>& t) {
             // Clearing and then setting "k1" again would write into the first place of the block
             // if it were still used as the table's own, and the other table would see the new
             // text.
             t->clear();
             t->set(name(1), valueOf(10));
         },
         1, valueOf(10)},
        {"released", [](Ref<Table>& t) { t = nullptr; }, 0, Value()},
    };
    auto intact = [&](const Table& t) {
        for (int i = 1; i <= kKeys; ++i) {
            if (t.get(name(i)) != valueOf(i)) return false;
        }
        return t.size() == kKeys;
    };
    // Three sources, three takers, eight changes and two targets give 144 rounds; the trace names
    // the combination that failed.
    for (const Source& source : sources) {
        for (const Taker& taker : takers) {
            for (const Change& change : changes) {
                SCOPED_TRACE(std::string(source.what) + ", " + taker.what + ", " + change.what);
                // The change goes to the source, then to the taker.
                for (int target = 0; target < 2; ++target) {
                    Ref<Table> from = source.make();
                    Ref<Table> taken = taker.take(*from);
                    Ref<Table> set = makeRef<Table>();
                    // A third table on the same keys, with true for its values. It is not changed
                    // in any round and must still read true after either of the others is changed
                    // or gone.
                    ASSERT_TRUE(set->fillKeysAsSet(*from));
                    // Bound to the Ref variable, not to a copy: an extra reference would keep the
                    // table alive through the "released" change, and its end would not be tested.
                    Ref<Table>& changed = target == 0 ? from : taken;
                    const Ref<Table>& other = target == 0 ? taken : from;
                    change.apply(changed);
                    // Null after "released"; then only the other table and the set are left to
                    // check.
                    if (changed) {
                        EXPECT_EQ(changed->get(name(change.probe)), change.probed);
                        size_t n = 0;
                        changed->forEach([&](const Value& k, const Value& v) {
                            ++n;
                            EXPECT_EQ(changed->get(k), v);
                        });
                        EXPECT_EQ(n, changed->size());
                    }
                    EXPECT_TRUE(intact(*other));
                    EXPECT_EQ(set->size(), size_t{kKeys});
                    EXPECT_EQ(set->get(name(kKeys)), Value(true));
                }
            }
        }
    }
}

// fillNamed of the pairs into a new table, checked: either it did what setting the pairs in order
// does, or it left the pairs as they were. The table, or null when it was not filled.
Ref<Table> fillNamedChecked(std::vector<Value>& pairs, const Table* like = nullptr) {
    // Kept aside because a successful fill may empty the pairs, and the comparison below needs
    // them as they were.
    const std::vector<Value> before = pairs;
    Ref<Table> t = makeRef<Table>();
    // A refusal must leave the pairs untouched, since the caller is then expected to set them one
    // by one. The bound on pairs.size() keeps the loop in range even if the size check has just
    // failed.
    if (!t->fillNamed(pairs, like)) {
        EXPECT_EQ(pairs.size(), before.size());
        for (size_t i = 0; i < before.size() && i < pairs.size(); ++i)
            EXPECT_EQ(pairs[i], before[i]);
        return nullptr;
    }
    Ref<Table> set = Table::make();
    for (size_t i = 0; i + 1 < before.size(); i += 2)
        set->set(before[i], before[i + 1]);
    EXPECT_EQ(walk(Value(t)), walk(Value(set)));
    return t;
}

// The keys fillNamed takes: texts and integers other than 1, each into the hash part as setting it
// would; anything else, or a key twice, leaves the pairs to set().
TEST(Table, FillNamedTakesTextsAndNumbersOtherThanOne) {
    // Gives count keys from first on, each with ten times itself as value. A repeated other than 0
    // is added once more with the value 0: numbered(2, 5, 4) gives 2 to 6 and then 4 again.
    auto numbered = [](int64_t first, int64_t count, int64_t repeated) {
        std::vector<Value> pairs;
        for (int64_t k = first; k < first + count; ++k) {
            pairs.emplace_back(k);
            pairs.emplace_back(k * 10);
        }
        if (repeated) {
            pairs.emplace_back(repeated);
            pairs.emplace_back(0);
        }
        return pairs;
    };
    struct Case {
        const char* what;
        std::vector<Value> pairs;
        bool filled;
    };
    // 1 is refused because it would start the array part, and the numbers after it might have to
    // join. From 2 on, numbers stay in the hash part as long as there is no 1. The repeated keys
    // are tried at 5 and 40 entries, so that both the linear and the indexed search must notice
    // them.
    Case cases[] = {
        {"texts", {"a", 1, "b", 2}, true},
        {"texts and numbers", {"a", 1, 7, 2, -3, 3}, true},
        {"numbers from 2", numbered(2, 5, 0), true},
        {"numbers from 2, indexed", numbered(2, 40, 0), true},
        {"1 among numbers", {5, 1, 1, 2}, false},
        {"a real", {"a", 1, 2.5, 2}, false},
        {"a number twice", numbered(2, 5, 4), false},
        {"a number twice, indexed", numbered(2, 40, 30), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Value> before = c.pairs;
        Ref<Table> t = fillNamedChecked(c.pairs);
        ASSERT_EQ(t != nullptr, c.filled);
        if (!t) continue;
        Ref<Table> set = Table::make();
        for (size_t i = 0; i + 1 < before.size(); i += 2)
            set->set(before[i], before[i + 1]);
        for (size_t i = 0; i + 1 < before.size(); i += 2)
            EXPECT_EQ(t->get(before[i]), before[i + 1]);
        // Later changes work on it as on any table.
        t->set(1, "one");
        // With the numbers from 2 to 6, setting 1 has just made a run of six, and removing 2 cuts
        // the length back to 1. The table must be able to move its filled entries to the array
        // part for that.
        t->set(before[0], Value());
        set->set(1, "one");
        set->set(before[0], Value());
        EXPECT_EQ(walk(Value(t)), walk(Value(set)));
    }
}

// fillRunAndNamed: the members keyed 1, 2, ... each where the run stands go to the array part,
// the others to the hash part, as setting them in order gives; members it refuses are left as
// they were.
TEST(Table, FillRunAndNamedAsSettingInOrder) {
    struct Case {
        const char* what;
        std::vector<Value> pairs;
        bool filled;
    };
    // In "a store", 0 goes to the hash part and 1 to 3 form the run. In "a key that continues the
    // run", 3 comes when the run stands at 1 and would have to join it once 2 arrives, so the fill
    // is refused. It is refused as well when no run starts, when a key repeats, and when nine keys
    // lie outside the run.
    Case cases[] = {
        {"a store", {0, "a", 1, "b", 2, "c", 3, "d"}, true},
        {"a record", {1, 3, 4, 1, 6, 2}, true},
        {"interleaved", {"x", 1, 1, 2, "y", 3, 2, 4, -1, 5}, true},
        {"no run", {"x", 1, 2, 2}, false},
        {"a key that continues the run", {1, 1, 3, 3, 2, 2}, false},
        {"a key the run holds", {1, 1, "a", 2, 1, 3}, false},
        {"a text twice", {1, 1, "a", 2, "a", 3}, false},
        {"a real", {1, 1, 2.5, 2}, false},
        {"nine others",
         {1, 0, "k1", 1, "k2", 2, "k3", 3, "k4", 4, "k5", 5, "k6", 6, "k7", 7, "k8", 8, "k9", 9},
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Value> before = c.pairs;
        Ref<Table> t = makeRef<Table>();
        ASSERT_EQ(t->fillRunAndNamed(c.pairs), c.filled);
        if (!c.filled) {
            EXPECT_EQ(c.pairs, before);
            // A refusal may come late in the pairs, so the table too must show nothing of the
            // members already looked at.
            EXPECT_TRUE(t->empty());
            continue;
        }
        Ref<Table> set = Table::make();
        for (size_t i = 0; i + 1 < before.size(); i += 2)
            set->set(before[i], before[i + 1]);
        EXPECT_EQ(walk(Value(t)), walk(Value(set)));
        // Later changes work on it as on any table.
        for (Ref<Table>* u : {&t, &set}) {
            (*u)->set(before[0], Value());
            (*u)->append("more");
            (*u)->set("z", 1);
        }
        // In "a record" the first key is 1, so its removal empties the run and append writes 1
        // again. In "a store" the first key is 0, the run stays, and append writes 4.
        EXPECT_EQ(walk(Value(t)), walk(Value(set)));
    }
}

// A table of the same names shares nothing with one whose keys differ in any way.
TEST(Table, FillNamedLikeATableOfOtherKeysMakesItsOwn) {
    // Numbers the names from 1 in the order given, so a value also tells the position its name
    // had.
    auto pairsOf = [](std::initializer_list<const char*> names) {
        std::vector<Value> pairs;
        int n = 0;
        for (const char* name : names) {
            pairs.emplace_back(name);
            pairs.emplace_back(++n);
        }
        return pairs;
    };
    Ref<Table> like = makeRef<Table>();
    auto likePairs = pairsOf({"a", "b", "c"});
    ASSERT_TRUE(like->fillNamed(likePairs));
    struct Case {
        const char* what;
        std::vector<Value> pairs;
        bool filled;
    };
    // Only the first row could use the keys of like as they are. Another order must count as
    // different keys, or the walk would give the names in the wrong order.
    Case cases[] = {
        {"the same names", pairsOf({"a", "b", "c"}), true},
        {"another order", pairsOf({"b", "a", "c"}), true},
        {"one fewer", pairsOf({"a", "b"}), true},
        {"one more", pairsOf({"a", "b", "c", "d"}), true},
        {"a name repeated", pairsOf({"a", "b", "a"}), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Table> t = fillNamedChecked(c.pairs, like.get());
        EXPECT_EQ(t != nullptr, c.filled);
        if (!t) continue;
        // "z" is new to both tables. If the keys were shared and not copied first, like would gain
        // the name or a fourth entry.
        t->set("z", 26);
        EXPECT_TRUE(like->get("z").isNil());
        EXPECT_EQ(like->size(), 3u);
    }
}

TEST(Table, DeepEquality) {
    struct Case {
        Value a, b;
        bool equal;
    };
    // Compares contents through nested tables by the rules of ==: 1 equals 1.0, but not the text
    // "1". Two separate empty tables are equal.
    const Case cases[] = {
        {makeList({1, 2}), makeList({1, 2}), true},
        {makeList({1, 2}), makeList({1, 2, 3}), false},
        {makeMap({{"a", makeMap({{"b", 1}})}}), makeMap({{"a", makeMap({{"b", 1.0}})}}), true},
        {makeMap({{"a", 1}}), makeMap({{"b", 1}}), false},
        {Value(1), Value("1"), false},
        {makeTable(), makeTable(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deepEquals(c.a, c.b), c.equal);
}

TEST(Table, SameKeysInTheSameOrder) {
    const std::string longKey(40, 'k');
    Value holed = makeList({1, 2, 3});
    // Leaves the keys 1 and 3, with a gap where 2 was; the value 3 under key 3 plays no part in
    // the comparison.
    holed.set(2, Value());
    Value removed = makeMap({{"a", 1}, {"gone", 2}, {"b", 3}});
    removed.set("gone", Value());
    struct Case {
        const char* what;
        Value a, b;
        bool same;
    };
    // Values are ignored, while the order and kind of the keys count. Where a key is stored
    // doesn't matter, so a list and a map with the keys 1 and 2 agree. Neither do holes and
    // removed entries, which are skipped.
    const Case cases[] = {
        {"values differ", makeMap({{"a", 1}, {"b", 2}}), makeMap({{"a", true}, {"b", "x"}}), true},
        {"order differs", makeMap({{"a", 1}, {"b", 2}}), makeMap({{"b", 2}, {"a", 1}}), false},
        {"one key more", makeMap({{"a", 1}}), makeMap({{"a", 1}, {"b", 2}}), false},
        {"same count, other key", makeMap({{"a", 1}}), makeMap({{"c", 1}}), false},
        {"number and text", makeMap({{1, 1}}), makeMap({{"1", 1}}), false},
        {"array and hash part", makeList({1, 2}), makeMap({{1, 1}, {2, 2}}), true},
        {"holes are no keys", holed, makeMap({{1, 1}, {3, 3}}), true},
        {"an index and a text", makeList({1}), makeMap({{"1", 1}}), false},
        {"an index and another number", holed, makeMap({{1, 1}, {4, 3}}), false},
        {"removed entries", removed, makeMap({{"a", 1}, {"b", 3}}), true},
        {"long texts by content", makeMap({{longKey, 1}}), makeMap({{std::string(longKey), 2}}),
         true},
        {"long texts differ", makeMap({{longKey, 1}}), makeMap({{longKey + "x", 1}}), false},
        {"empty", makeTable(), makeTable(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.asTable().sameKeys(c.b.asTable()), c.same) << c.what;
        // Asked both ways round, since the two tables may be stored differently and the answer
        // must not depend on which one is walked.
        EXPECT_EQ(c.b.asTable().sameKeys(c.a.asTable()), c.same) << c.what;
    }
}

TEST(Value, CallablesAndObjects) {
    int calls = 0;
    // The function refers to calls on this stack frame, so it must not be called after the test
    // ends.
    Value f = Value::function([&](Args args) {
        ++calls;
        return Value(static_cast<int64_t>(args.size()));
    });
    // The nil argument counts as well: three are passed, so the result is 3.
    EXPECT_EQ(f(1, "two", Value()).asInt(), 3);
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(Value(1).call({}), ValueKindError);

    struct Thing : RefCounted {
        int n = 5;
    };
    Ref<Thing> thing = makeRef<Thing>();
    Value handle = Value::object(thing);
    EXPECT_EQ(handle.asObjectOf<Thing>()->n, 5);
    // One reference is held by thing and one by handle; reading the object through asObjectOf
    // leaves no further one behind.
    EXPECT_EQ(thing->refCount(), 2);
}

TEST(Ref, WeakRefReadsEmptyAfterRelease) {
    struct Node : RefCounted {};
    Ref<Node> strong = makeRef<Node>();
    WeakRef<Node> weak = strong;
    EXPECT_EQ(weak.get(), strong.get());
    WeakRef<Node> copy = weak;
    // Drops the only strong reference, which ends the object. Both weak references must notice,
    // also the one copied from the other, and lock() then gives an empty Ref instead of a pointer
    // to freed memory.
    strong.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(copy.lock());
}

TEST(ValueOrder, NumbersThenTextsInByteOrder) {
    Ref<Table> t = Table::make();
    for (Value k : {Value("b"), Value(2), Value("B"), Value(10), Value("a"), Value(2.5),
                    Value("10"), Value("9"), Value(true), Value(-1)}) {
        t->set(k, 1);
    }
    std::string order;
    for (const Value& k : sortedKeys(*t))
        order += k.describe() + ",";
    // Numbers come first by value, with 2.5 between 2 and 10, then texts by byte, then true. The
    // first 10 is the number; the text "10" sorts before "9" because '1' is less than '9', and "B"
    // before "a" because capitals have the lower codes.
    EXPECT_EQ(order, "-1,2,2.5,10,10,9,B,a,b,true,");
    // Equal keys must not be less than each other in either direction, or a sort by this order
    // would have undefined results.
    EXPECT_FALSE(keyOrderLess(Value(1), Value(1.0)));
    EXPECT_FALSE(keyOrderLess(Value(1.0), Value(1)));
}

}  // namespace
