/*
 * Drives ModelBase with JSON records and compares its members afterwards. init gives the starting
 * members, syncUpdate merges a record down to the depth passed to the constructor, syncDel removes
 * what a record names, and clean drops the keys that merges brought while keeping those set
 * locally. The tests take the depth rules first, then the caller's record staying unchanged, then
 * which keys clean takes. Items runs the same calls with its counts held in an inner map.
 */
#include "models/model_base.h"

#include <gtest/gtest.h>

#include "model_json.h"
#include "models/items.h"

namespace {

using test::json;

struct MergeCase {
    const char* what;
    int depth;
    const char* before;
    const char* record;
    const char* after;
};

// With depth 2 the merge enters the outer record and replaces the fields inside it: 22.7 becomes
// [3, 1001] while 22.5 and 20 stay, yet the new 40.10120 of {"1": 3} drops its old "2". With depth
// 1 even redDot is replaced whole and loses mall. A plain value on either side leaves nothing to
// descend into, so the new value wins.
TEST(ModelBase, UpdatesMergeDownToTheDepth) {
    const MergeCase cases[] = {
        {"depth 1 replaces one member", 1, R"({"silver": 100, "gold": 5, "level": 3})",
         R"({"silver": 500})", R"({"silver": 500, "gold": 5, "level": 3})"},
        {"depth 1 replaces a record whole", 1, R"({"redDot": {"mail": 1, "mall": 1}})",
         R"({"redDot": {"mail": 0}})", R"({"redDot": {"mail": 0}})"},
        {"depth 2 replaces one entry of a record", 2,
         R"({"22": {"5": [1, 0, 0], "7": [2, 0, 0]}, "20": {"1": [1]}})",
         R"({"22": {"7": [3, 1001]}})",
         R"({"22": {"5": [1, 0, 0], "7": [3, 1001]}, "20": {"1": [1]}})"},
        {"depth 2 replaces a field whole", 2, R"({"40": {"10120": {"1": 2, "2": 5}}})",
         R"({"40": {"10120": {"1": 3}}})", R"({"40": {"10120": {"1": 3}}})"},
        {"a list field is not merged element by element", 2, R"({"61": {"1": [1, 2, 3]}})",
         R"({"61": {"1": [9]}})", R"({"61": {"1": [9]}})"},
        {"new keys are taken over", 2, "{}", R"({"44": {"3": {"1": 2}}, "name": "x"})",
         R"({"44": {"3": {"1": 2}}, "name": "x"})"},
        {"a record meeting a plain value replaces it", 2, R"({"19": 0})",
         R"({"19": {"playerTitle": 4}})", R"({"19": {"playerTitle": 4}})"},
        {"a plain value replaces a record", 2, R"({"19": {"playerTitle": 4}})", R"({"19": 1})",
         R"({"19": 1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBase m(c.depth);
        m.init(json(c.before));
        m.syncUpdate(json(c.record));
        EXPECT_VALUE(m.data(), c.after);
    }
}

// The depth also bounds deletion. A map in the record leads one level down while depth is left, so
// {"22": {"5": 1}} takes just 22.5, whereas a plain 1 at "22" takes the record whole. At the last
// level the value no longer matters, which is why a map there still removes its key. Emptying 40
// leaves an empty record behind.
TEST(ModelBase, DeletionsDescendToTheDepth) {
    const MergeCase cases[] = {
        {"one entry of a record", 2, R"({"22": {"5": [1], "7": [2]}, "20": {}})",
         R"({"22": {"5": 1}})", R"({"22": {"7": [2]}, "20": {}})"},
        {"a whole record", 2, R"({"22": {"5": [1], "7": [2]}, "20": {}})", R"({"22": 1})",
         R"({"20": {}})"},
        {"fields are removed whole at the depth", 2, R"({"40": {"10120": {"1": 2, "2": 5}}})",
         R"({"40": {"10120": {"1": 1}}})", R"({"40": {}})"},
        {"a map value still removes at depth 1", 1, R"({"1001": 3, "1002": 4})",
         R"({"1001": {"x": 1}})", R"({"1002": 4})"},
        {"keys the model lacks change nothing", 2, R"({"22": {"5": [1]}})",
         R"({"23": {"1": 1}, "22": {"9": 1}, "30": 1})", R"({"22": {"5": [1]}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBase m(c.depth);
        m.init(json(c.before));
        m.syncDel(json(c.record));
        EXPECT_VALUE(m.data(), c.after);
    }
}

TEST(ModelBase, LaterMergesDoNotWriteIntoAnEarlierRecord) {
    ModelBase modules(2);
    Value first = json(R"({"22": {"5": [1]}})");
    modules.syncUpdate(first);
    modules.syncUpdate(json(R"({"22": {"7": [2]}})"));
    modules.syncDel(json(R"({"22": {"5": 1}})"));
    // The first update met an empty model. Had the model kept that record as its own storage, the
    // later merge of 7 and deletion of 5 would show up in first.
    EXPECT_VALUE(first, R"({"22": {"5": [1]}})");
    EXPECT_VALUE(modules.data(), R"({"22": {"7": [2]}})");
}

TEST(ModelBase, CleanRemovesOnlyMergedKeys) {
    ModelBase m(1);
    m.set("local", 1);
    m.syncUpdate(json(R"({"a": 1, "b": 2})"));
    m.syncDel(json(R"({"b": 1})"));
    m.clean();
    EXPECT_VALUE(m.data(), R"({"local": 1})");
    // A second round after clean: c must be noted as merged afresh, and local must survive again.
    m.syncUpdate(json(R"({"c": 3})"));
    m.clean();
    EXPECT_VALUE(m.data(), R"({"local": 1})");
}

// Models whose first updates name the same keys may share one key set: a key that one of them

// A key counts as merged when any merge gave it, whatever put it in the members first.
TEST(ModelBase, CleanRemovesEveryKeyAMergeGave) {
    const struct {
        const char* what;
        void (*steps)(ModelBase&);
        const char* afterClean;
    } cases[] = {
        {"set, then merged",
         [](ModelBase& m) {
             m.syncUpdate(json(R"({"a": 1})"));
             m.set("local", 1);
             m.syncUpdate(json(R"({"local": 2, "b": 3})"));
         },
         "{}"},
        {"written through data(), then merged",
         [](ModelBase& m) {
             m.syncUpdate(json(R"({"a": 1})"));
             m.data().set("local", 1);
             m.syncUpdate(json(R"({"local": 2})"));
         },
         "{}"},
        {"set, merged as nil, set again",
         [](ModelBase& m) {
             m.syncUpdate(json(R"({"a": 1})"));
             m.set("local", 1);
             m.set("local", Value());
             m.set("kept", 4);
         },
         R"({"kept": 4})"},
        {"merged, deleted, merged again",
         [](ModelBase& m) {
             m.syncUpdate(json(R"({"a": 1, "b": 2})"));
             m.syncDel(json(R"({"b": 1})"));
             m.syncUpdate(json(R"({"b": 5, "c": 6})"));
         },
         "{}"},
        {"new keys merged into members that hold every merged key",
         [](ModelBase& m) {
             m.syncUpdate(json(R"({"a": 1})"));
             m.syncUpdate(json(R"({"a": 2, "b": 3})"));
             m.syncUpdate(json(R"({"c": 4})"));
         },
         "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBase m(1);
        c.steps(m);
        m.clean();
        EXPECT_VALUE(m.data(), c.afterClean);
    }
}
// merges later is still that model's alone.
TEST(ModelBase, CleanOfModelsWithTheSameFirstKeys) {
    ModelBase a(1), b(1), c(1);
    for (ModelBase* m : {&a, &b, &c})
        m->syncUpdate(json(R"({"x": 1, "y": 2})"));
    // z is a local member in b and a merged key in a. If the models went on sharing one key set
    // after their equal first updates, a's z would enter it and b's clean would drop the 5.
    b.set("z", 5);
    a.syncUpdate(json(R"({"z": 3})"));
    // Keys merged through _syncUpdateInner have to be noted as well, or 7 would outlive the clean.
    c._syncUpdateInner(json(R"({"7": 1})"));
    for (ModelBase* m : {&a, &b, &c})
        m->clean();
    EXPECT_VALUE(a.data(), "{}");
    EXPECT_VALUE(b.data(), R"({"z": 5})");
    EXPECT_VALUE(c.data(), "{}");
}

TEST(Items, CountsLiveInTheInnerMap) {
    Items items;
    EXPECT_EQ(items.getOneItemById(1001), 0);
    EXPECT_VALUE(items.getItems(), "{}");
    Value first = json(R"({"1001": 3, "1002": 1})");
    items.syncUpdate(first);
    items.syncUpdate(json(R"({"1001": 5})"));
    EXPECT_VALUE(first, R"({"1001": 3, "1002": 1})");  // the first record became no part of it
    EXPECT_EQ(items.getOneItemById(1001), 5);
    EXPECT_EQ(items.getOneItemById(9999), 0);
    EXPECT_TRUE(items.get(1001).isNil());  // not on the model itself
    // The value beside 1002 is a map, yet the count goes whole: the key alone decides.
    items.syncDel(json(R"({"1002": {"any": 1}})"));
    EXPECT_VALUE(items.getItems(), R"({"1001": 5})");
    items.clean();
    EXPECT_EQ(items.getOneItemById(1001), 0);
}

}  // namespace
