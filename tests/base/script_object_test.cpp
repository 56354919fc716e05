/*
 * Defines a small scriptable class and uses it to check how scripts reach native objects. Names
 * are interned as symbols, and members are looked up by symbol in the object's class description.
 * Fields and queries are open to reading, while operations run through callMethod alone.
 */
#include "base/script_object.h"

#include <gtest/gtest.h>

#include "base/error_hook.h"

namespace {

class Counter final : public ScriptObject {
public:
    int count = 2;
    // The description is built at the first call and shared by all Counters; the static Ref keeps
    // the returned pointer valid.
    const ScriptClass* scriptClass() const override {
        static const Ref<ScriptClassOf<Counter>> cls = [] {
            auto c = makeRef<ScriptClassOf<Counter>>("Counter");
            c->field("count", &Counter::count)
                .field("twice", [](const Counter& x) { return x.count * 2; })
                .query("plus", [](const Counter& x, Args a) { return x.count + a[0].asInt(); })
                .operation("bump", [](Counter& x, Args) { ++x.count; });
            return c;
        }();
        return cls.get();
    }
};

TEST(Symbol, InternsNamesOnce) {
    Symbol a("level");
    EXPECT_EQ(a, Symbol("level"));
    // Joined at run time, so the equal id must come from the characters.
    EXPECT_EQ(a.id(), Symbol(std::string("lev") + "el").id());
    EXPECT_EQ(a.text(), "level");
    EXPECT_EQ(a.value(), Value("level"));
    EXPECT_EQ(Symbol::find("level"), a);
    EXPECT_TRUE(Symbol::find("never interned anywhere").empty());
    EXPECT_TRUE(Symbol().empty());
}

TEST(ScriptObject, ReadSideNeverReachesOperations) {
    Ref<Counter> c = makeRef<Counter>();
    Value self = Value::object(Ref<RefCounted>(c));
    EXPECT_EQ(c->typeName(), "Counter");
    EXPECT_EQ(c->getMember(Symbol("count")), Value(2));
    EXPECT_EQ(c->getMember(Symbol("twice")), Value(4));
    Value three[] = {3};
    EXPECT_EQ(c->query(Symbol("plus"), three).value(), Value(5));
    Value plus = c->getMember(Symbol("plus"));
    ASSERT_TRUE(plus.isFunction());
    // A query read as a member takes its object as first argument: count 2 plus 1 gives 3. A first
    // argument that is no Counter throws.
    EXPECT_EQ(plus(self, 1), Value(3));
    EXPECT_THROW(plus(5, 1), ClientError);

    // The operation is visible to hasMember and callMethod only.
    EXPECT_TRUE(c->hasMember(Symbol("bump")));
    EXPECT_TRUE(c->getMember(Symbol("bump")).isNil());
    EXPECT_FALSE(c->query(Symbol("bump"), Args()));
    EXPECT_EQ(c->count, 2);
    EXPECT_TRUE(c->callMethod(Symbol("bump"), Args()));
    EXPECT_EQ(c->count, 3);
    // After the bump count is 3, so the same query now gives 6.
    EXPECT_EQ(c->callMethod(Symbol("plus"), three).value(), Value(6));
    EXPECT_FALSE(c->callMethod(Symbol("missing"), Args()));

    EXPECT_THROW(c->setMember(Symbol("count"), 1), ClientError);
    EXPECT_EQ(scriptObjectOf(self), c.get());
    EXPECT_EQ(scriptObjectOf(Value(1)), nullptr);
    // rfind from position 0 tests for a prefix, as the address after it varies.
    EXPECT_EQ(describeValue(self).rfind("Counter: 0x", 0), 0u);
}

}  // namespace
