/*
 * Checks the helpers that reshape a function's arguments, mostly by applying them to a function
 * that writes down what it receives, so the text shows which arguments arrived and in what order.
 */
#include "utils/foo/functool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A function that joins the descriptions of its arguments.
Value joiner() {
    // nil is written as _ so that its position stays visible.
    return Value::function([](Args args) {
        std::string out;
        for (const Value& a : args)
            out += a.isNil() ? "_" : a.describe();
        return Value(out);
    });
}

TEST(Functool, ArgumentShaping) {
    Value f = joiner();
    struct Case {
        const char* name;
        Value fn;
        std::vector<Value> args;
        const char* expected;
    };
    // shrink drops arguments at the front and at the back: 1 and 1 turn 1 2 3 4 into 2 3, and
    // dropping 2 and 1 of two arguments leaves none.
    const Case cases[] = {
        {"partial", functool::partial(f, {1, 2}), {3}, "123"},
        {"shrink", functool::shrink(f, 1, 1), {1, 2, 3, 4}, "23"},
        {"shrink to nothing", functool::shrink(f, 2, 1), {1, 2}, ""},
        {"wrap", functool::wrap("v", f), {1, Value()}, "v1_"},
        {"curry all at once", functool::curry(f, 2), {1, 2, 3}, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fn.call(Args(c.args)), Value(c.expected));
    }
    EXPECT_EQ(functool::partial(f, {}), f);
}

TEST(Functool, ShrinkAppliesOnEveryCall) {
    Value s = functool::shrink(joiner(), 1, 1);
    EXPECT_EQ(s(1, 2, 3), Value("2"));
    EXPECT_EQ(s(4, 5, 6, 7), Value("56"));
}

TEST(Functool, ComposeAndCurry) {
    Value addOne = Value::function([](Args a) { return Value(a[0].asInt() + 1); });
    Value twice = Value::function([](Args a) { return Value(a[0].asInt() * 2); });
    // The last function runs first: 5 * 2 + 1 = 11, where the other order would give 12. An empty
    // list returns its argument.
    EXPECT_EQ(functool::compose({addOne, twice})(5), Value(11));
    EXPECT_EQ(functool::compose({})(5), Value(5));

    Value c = functool::curry(joiner(), 3);
    Value step = c(1);
    EXPECT_TRUE(step.isFunction());
    EXPECT_EQ(step(2)(3), Value("123"));
    // Each partial application is independent.
    EXPECT_EQ(step(8, 9), Value("189"));
    // curry itself throws when no count is given, before the function is ever called.
    try {
        functool::curry(joiner());
        FAIL() << "curry without n";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "curry not support varg function");
    }
}

}  // namespace
