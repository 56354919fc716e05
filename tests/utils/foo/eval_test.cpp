/*
 * Checks the formula evaluator by running formula texts against small environments and comparing
 * the values, error messages, filled templates and refusals that come back. Most groups are tables
 * of cases walked by one loop, with a trace that names the failing text. The fixture installs its
 * own cache in the evaluator for the length of a test, so the test that counts cache entries
 * starts from none. Two script objects play the battle data: they show that a formula can read
 * fields and queries but cannot reach an operation, and one of them logs what its query was asked.
 */
#include "utils/foo/eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/script_object.h"

namespace {

using streval::Environment;
using streval::FormulaError;
using streval::getFormulaStr;
using streval::getFormulaVal;

// A battle unit as formulas see it: read-only fields and queries, plus an operation that no
// formula may reach.
class TestUnit final : public ScriptObject {
public:
    TestUnit(double level, int faction, double strength)
        : level(level), faction(faction), strength_(strength) {}
    double level;
    int faction;
    // The one member setHp writes, so a value other than 100 after a formula has run would show
    // that the operation was reached.
    double hp = 100;
    // Attribute names for which isSelfAttrMaxInBattle answers true; while it is empty the answer
    // is false for every name.
    std::vector<std::string> attrMax;

    double strength() const { return strength_; }
    const ScriptClass* scriptClass() const override {
        // The static builds one class description on the first call and shares it between the
        // units. It also holds the reference that keeps the raw pointer returned below valid.
        static const Ref<ScriptClassOf<TestUnit>> cls = [] {
            auto c = makeRef<ScriptClassOf<TestUnit>>("TestUnit");
            // setHp is registered next to the queries, so a formula that cannot find it is denied
            // it for being an operation, not because the class lacks it.
            c->field("level", &TestUnit::level)
                .field("faction", &TestUnit::faction)
                .field("hp", &TestUnit::hp)
                .query("strength", &TestUnit::strength)
                .query("isSelfAttrMaxInBattle",
                       [](const TestUnit& u, Args a) {
                           // Emptiness and type are tested before the text is read, so a call with
                           // no argument or with a number answers false and never gets to
                           // asString.
                           for (const std::string& s : u.attrMax)
                               if (!a.empty() && a[0].isString() && a[0].asString() == s)
                                   return true;
                           return false;
                       })
                .operation("setHp", [](TestUnit& u, Args a) { u.hp = a[0].asNumber(); });
            return c;
        }();
        return cls.get();
    }

private:
    double strength_;
};

class TestScene final : public ScriptObject {
public:
    // Arguments getFactionNum received, in call order. It shows both what a formula computed for
    // the argument and how often the query ran.
    std::vector<double> asked;
    const ScriptClass* scriptClass() const override {
        static const Ref<ScriptClassOf<TestScene>> cls = [] {
            auto c = makeRef<ScriptClassOf<TestScene>>("TestScene");
            c->query("getFactionNum", [](const TestScene& s, Args a) {
                // The query gets a const scene, so the cast is what lets it log. Writing through
                // it requires the scene itself to be created non-const, as the test does. The
                // argument is read without a check on the count, which the call with no arguments
                // relies on to provoke an error.
                const_cast<TestScene&>(s).asked.push_back(a[0].asNumber());
                return 4;
            });
            return c;
        }();
        return cls.get();
    }
};

Value obj(const Ref<RefCounted>& o) {
    return Value::object(o);
}

// Numbers compare by value (NaN equal to NaN), everything else with ==.
bool same(const Value& a, const Value& b) {
    // asNumber gives doubles on both sides, so an expected integer 4 matches a result of 4.0. The
    // comparison is exact, without a tolerance. Infinities match through x == y, while NaN needs
    // its own test because it differs from itself.
    if (a.isNumber() && b.isNumber()) {
        double x = a.asNumber(), y = b.asNumber();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    // Also reached when just one side is a number, so a number against a text is left to the == of
    // Value.
    return a == b;
}

class Eval : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the cache installed here is empty.
    void SetUp() override { streval::setFormulaCache(&cache); }
    // Runs before the fixture's members are destroyed; without it the evaluator would keep a
    // pointer to a dead cache.
    void TearDown() override { streval::setFormulaCache(nullptr); }

    // The names most cases use.
    Value names() {
        // ibig is 2^53 + 1, which a double cannot hold: as a real it becomes 9007199254740992. The
        // cases that compare it with ibig + 0 therefore tell a comparison by reals from one by
        // integers. target.level 12 and skillRealLevel 10 give the last value case 1 - 2 * 0.05 =
        // 0.9. x is absent, so the cases that use it see nil.
        return makeMap({{"n", 5},
                        {"s", "abc"},
                        {"t", makeList({1, 2, 3})},
                        {"rec", makeMap({{"a", 1}, {"b", makeMap({{"c", "deep"}})}})},
                        {"yes", true},
                        {"no", false},
                        {"math", streval::mathLibrary()},
                        {"target", makeMap({{"level", 12}})},
                        {"skillRealLevel", 10},
                        {"ibig", int64_t{9007199254740993}}});
    }

    // The message of the error a formula raises, or "" when it raises none.
    std::string errorOf(const Value& formula, const Value& env = Value()) {
        // Catches FormulaError alone, so an exception of an unrelated type escapes and fails the
        // test instead of passing as a message.
        try {
            getFormulaVal(formula, env);
        } catch (const FormulaError& e) {
            return e.what();
        }
        return "";
    }

    // Owned here while the evaluator sees it through a pointer. Tests also read it directly to
    // count and compare compiled forms.
    streval::FormulaCache cache;
};

// A nil in expected is a real result: blank formulas and absent names give nil without raising.
struct ValueCase {
    const char* formula;
    Value expected;
};

TEST_F(Eval, Values) {
    // Several cases settle a choice between two readings. 2^3^2 groups from the right, 2^9 = 512,
    // not 8^2 = 64, and 2^-3^2 is 2^(-9). The result of % takes the sign of the divisor: -7 % 3 is
    // -7 + 9 = 2, and 7 % -3 is 7 - 9 = -2. A numeric escape reads at most three digits, so \1234
    // is character 123, an opening brace, followed by the text 4.
    const ValueCase cases[] = {
        {"0.12", 0.12},
        {"-2^2", -4},
        {"2^-1", 0.5},
        {"2^3^2", 512},
        {"2^-3^2", std::pow(2, -9)},
        {"7 % -3", -2},
        {"-7 % 3", 2},
        {"5.5 % 2", 1.5},
        {"7 - 2 - 1", 4},
        {"8 / 2 / 2", 2},
        {"1 / 0", HUGE_VAL},
        {"-1 / 0", -HUGE_VAL},
        {"'10' * 2", 20},
        {"' 10 ' + 1", 11},
        {"'-0x10' + 0", -16},
        {"-'2'", -2},
        {"1 .. 2", "12"},
        {"1/3 .. ''", "0.33333333333333"},
        {"3 .. '|' .. 0.5", "3|0.5"},
        {"n .. ''", "5"},
        {"1e15 .. ''", "1e+15"},
        {".5 + 3e2 + 2.5E-2", 300.525},
        {"0x1F + 0XfF", 286},
        {"5.", 5},
        {"  1 +\t2\n", 3},
        {"", Value()},
        {"   ", Value()},
        // and / or give values; the right side runs only when needed.
        {"1 and 0", 0},
        {"nil and 1", Value()},
        {"false or nil", Value()},
        {"nil or false", false},
        {"0 or 5", 0},
        {"x or 5", 5},
        {"false and x.y", false},
        {"1 or x.y", 1},
        {"n > 3 and 'big' or 'small'", "big"},
        {"n > 9 and 'big' or 'small'", "small"},
        {"true and false or 'y'", "y"},
        {"not nil", true},
        {"not 0", false},
        {"not ''", false},
        // Names the environment does not offer read as nil.
        {"x", Value()},
        {"x == nil", true},
        {"rec.zz", Value()},
        // Equality never converts; ordering is numeric or byte order.
        {"1 == '1'", false},
        {"nil == false", false},
        {"'a' == 'a'", true},
        {"t == t", true},
        {"1 ~= 2", true},
        {"0/0 == 0/0", false},
        // Numbers are reals: an integer beyond 2^53 equals its sum with 0, as ordering says.
        {"ibig == ibig + 0", true},
        {"ibig ~= ibig + 0", false},
        {"ibig <= ibig + 0 and ibig >= ibig + 0", true},
        {"'Z' < 'a'", true},
        {"'10' < '9'", true},
        {"2 <= 2", true},
        {"1 < 2 == true", true},
        {"#'abc'", 3},
        {"#''", 0},
        {"#t", 3},
        {"#rec", 0},
        // Texts and escapes.
        {"'a\\nb'", "a\nb"},
        {"\"it's\"", "it's"},
        {"'\\'q\\''", "'q'"},
        {"'tab\\t' .. \"\\\"\"", "tab\t\""},
        {"'\\\\'", "\\"},
        {"'\\65\\066'", "AB"},
        {"'\\1234'", "{4"},
        {"#'\\0'", 1},
        // Members, indexing and calls.
        {"rec.a", 1},
        {"rec.b.c", "deep"},
        {"rec['b']['c']", "deep"},
        {"t[2]", 2},
        {"t[2.0]", 2},
        {"t[nil]", Value()},
        {"math.max(1, 3, 2)", 3},
        {"math.floor(2.7) + math.ceil(0.2)", 3},
        {"math.abs('-3')", 3},
        {"math.min(n, 2)", 2},
        {"1-math.max(0, target.level - skillRealLevel)*0.05", 0.9},
    };
    Value env = names();
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.formula);
        // Declared outside the macro because ASSERT_NO_THROW puts its statement in a block of its
        // own. A throw ends the whole test at that case, whereas a wrong value is reported and the
        // loop goes on.
        Value got;
        ASSERT_NO_THROW(got = getFormulaVal(Value(c.formula), env));
        EXPECT_TRUE(same(got, c.expected)) << got.describe() << " != " << c.expected.describe();
    }
}

struct ErrorCase {
    const char* formula;
    const char* message;  // a part of the message
};

TEST_F(Eval, ErrorsNameTheFormulaAndThePlace) {
    // Columns count from 1. For "1 +" column 4 lies just past the end, where the operand is
    // missing; for "x + 1" column 3 is the operator; for "math.max()" column 9 is the opening
    // parenthesis. "#'abc' ^ 2" fails on a string because ^ binds tighter than #, so the power is
    // tried on the text before its length is taken.
    const ErrorCase cases[] = {
        // Texts that are not one expression.
        {"1 +", "formula \"1 +\" at column 4: an operand expected"},
        {"(1", "')' expected"},
        {"1)", "at column 2: unexpected symbol"},
        {"1 2", "unexpected symbol"},
        {"1 @ 2", "unexpected character '@'"},
        {"a = 1", "unexpected character '='"},
        {"a ~ 1", "unexpected character '~'"},
        {"'abc", "unfinished text"},
        {"'a\\", "unfinished text"},
        {"'\\q'", "invalid escape"},
        {"'\\256'", "escape value above 255"},
        {"1.2.3", "malformed number"},
        {"3x", "malformed number"},
        {"0x", "malformed number"},
        {"0x1g", "malformed number"},
        {"1e", "malformed number"},
        {"a.", "a name expected"},
        {"a.and", "a name expected"},
        {"a:b", "'(' expected"},
        {"f(1,)", "an operand expected"},
        {"not", "an operand expected at the end"},
        {"1 + * 2", "an operand expected"},
        // Evaluation errors.
        {"x + 1",
         "formula \"x + 1\" at column 3: attempt to perform arithmetic on a nil value "
         "(name 'x')"},
        {"s * 2", "arithmetic on a string value that is not a number (name 's')"},
        {"-yes", "arithmetic on a boolean value (name 'yes')"},
        {"rec.zz + 1", "(field 'zz')"},
        {"n()", "attempt to call a number value (name 'n')"},
        {"rec.a()", "attempt to call a number value (field 'a')"},
        {"x.y", "attempt to index a nil value (name 'x')"},
        {"n.y", "attempt to index a number value"},
        {"yes[1]", "attempt to index a boolean value"},
        {"s.len", "attempt to index a string value"},
        {"s:len()", "attempt to index a string value"},
        {"rec:nope()", "attempt to call a nil value (method 'nope')"},
        {"1 < '2'", "attempt to compare number with string"},
        {"true < false", "attempt to compare boolean with boolean"},
        {"nil .. 'a'", "attempt to concatenate a nil value"},
        {"'a' .. rec", "attempt to concatenate a table value (name 'rec')"},
        {"#n", "attempt to get length of a number value (name 'n')"},
        {"#'abc' ^ 2", "arithmetic on a string value"},
        {"math.max()",
         "at column 9: call failed: bad argument #1 to 'max' (number expected, got "
         "no value)"},
        {"math.floor(rec)", "bad argument #1 to 'floor' (number expected, got table)"},
    };
    Value env = names();
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.formula);
        std::string message = errorOf(Value(c.formula), env);
        // errorOf gives "" when nothing is raised and no expected part is empty, so a formula that
        // evaluates without complaint fails here too.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // A boolean is refused as a formula, and so is a list held as a member of a map of formulas.
    EXPECT_NE(errorOf(Value(true)).find("neither a text nor a number"), std::string::npos);
    EXPECT_NE(errorOf(makeMap({{"a", makeList({1})}})).find("neither a text nor a number"),
              std::string::npos);
}

// The operator levels, loosest first; within a level `..` and `^` group right to left.
int levelOf(const std::string& op) {
    // The index is the level, so a larger number binds tighter: or is 0, + is 4 and ^ is 6. The
    // test predicts groupings from this table, so a change of precedence has to be made here as
    // well.
    static const std::vector<std::vector<std::string>> levels = {
        {"or"},          {"and"}, {"<", ">", "<=", ">=", "==", "~="}, {".."}, {"+", "-"},
        {"*", "/", "%"}, {"^"}};
    for (size_t i = 0; i < levels.size(); ++i)
        for (const std::string& o : levels[i])
            if (o == op) return static_cast<int>(i);
    // Not reached for the operators in the test below, which all appear in the table. An operator
    // added to that list alone would get -1 and be taken as looser than or.
    return -1;
}

// Both groupings of each ordered pair are written out with parentheses, and where they differ the
// bare text must agree with the one the levels predict. For 2 - 2 * 2 the left grouping gives 0
// and the right one 2 - 4 = -2; * has the higher level, so the bare text has to give -2.
TEST_F(Eval, EveryPairOfBinaryOperatorsGroupsByLevel) {
    const std::vector<std::string> ops = {
        "or", "and", "<", ">", "<=", ">=", "==", "~=", "..", "+", "-", "*", "/", "%", "^"};
    // nil separates the logical operators: (2 or 2) and nil is nil, while 2 or (2 and nil) is 2.
    // The quoted 2 brings in the rules that treat texts and numbers differently.
    const std::vector<std::string> operands = {"2", "3", "nil", "'2'"};
    // The value of a text, or "error".
    auto outcome = [&](const std::string& text) -> std::string {
        // The kind goes in front because the number 2 and the text '2' could otherwise read alike.
        // An error is an outcome of its own, so two groupings also differ when just one of them
        // fails.
        try {
            Value v = getFormulaVal(Value(text));
            return std::string(v.kindName()) + ":" + v.describe();
        } catch (const FormulaError&) {
            return "error";
        }
    };
    for (const std::string& op1 : ops) {
        for (const std::string& op2 : ops) {
            SCOPED_TRACE(op1 + " then " + op2);
            int l1 = levelOf(op1), l2 = levelOf(op2);
            // Looking at op1 is enough for equal levels, because .. and ^ each have a level to
            // themselves.
            bool rightFirst = l2 > l1 || (l1 == l2 && (op1 == ".." || op1 == "^"));
            // A couple of operand triples that tell the two groupings apart suffice; errors
            // are slow to raise, so the search stops there.
            int told = 0;
            for (const std::string& x : operands) {
                for (const std::string& y : operands) {
                    for (const std::string& z : operands) {
                        // Leaves just the innermost loop, but told keeps its count, so the
                        // remaining passes through that loop stop at once as well.
                        if (told >= 2) break;
                        std::string left =
                            outcome("(" + x + " " + op1 + " " + y + ") " + op2 + " " + z);
                        std::string right =
                            outcome(x + " " + op1 + " (" + y + " " + op2 + " " + z + ")");
                        // A triple on which both groupings agree, or both fail, says nothing about
                        // the order.
                        if (left == right) continue;
                        ++told;
                        std::string plain = x + " " + op1 + " " + y + " " + op2 + " " + z;
                        EXPECT_EQ(outcome(plain), rightFirst ? right : left) << plain;
                    }
                }
            }
            // Operators of different levels always have operands that tell the groupings
            // apart, so the check above ran.
            if (l1 != l2) {
                // Pairs within one level are exempt because their groupings may never differ: (x
                // or y) or z equals x or (y or z) whatever the operands are.
                EXPECT_GT(told, 0);
            }
        }
    }
}

TEST_F(Eval, PrefixesBindBelowPowerAndAboveEverythingElse) {
    // -2^2 is -(2^2), since (-2)^2 would be 4. "not 1 == nil" is (not 1) == nil, hence false; not
    // (1 == nil) would be true. "- 2 ^ - 2" shows that a prefix may also stand to the right of ^:
    // -(2^(-2)) = -0.25.
    const ValueCase cases[] = {
        {"-2^2", -4},           {"- - 2", 2},           {"not 1 == nil", false},
        {"not nil and 1", 1},   {"#'ab' .. 'c'", "2c"}, {"-'2' .. 'x'", "-2x"},
        {"-rec.a * 3", -3},     {"not rec.a", false},   {"#t + 1", 4},
        {"not not nil", false}, {"2 * -3", -6},         {"- 2 ^ - 2", -0.25},
    };
    Value env = names();
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.formula);
        Value got = getFormulaVal(Value(c.formula), env);
        EXPECT_TRUE(same(got, c.expected)) << got.describe();
    }
}

TEST_F(Eval, TypedObjectsOfferFieldsAndQueriesOnly) {
    // The two units differ in level, faction and strength, so a formula that read the wrong one
    // would give another result. The arguments are level, faction and strength in that order.
    Ref<TestUnit> holder = makeRef<TestUnit>(10, 1, 30);
    Ref<TestUnit> target = makeRef<TestUnit>(12, 2, 40);
    Ref<TestScene> scene = makeRef<TestScene>();
    holder->attrMax = {"intelligence"};
    Environment env{{"holder", obj(holder)}, {"target", obj(target)}, {"scene", obj(scene)}};

    EXPECT_EQ(getFormulaVal(Value("holder:strength() > target:strength()"), env), Value(false));
    EXPECT_EQ(getFormulaVal(Value("target:strength() > holder:strength()"), env), Value(true));
    EXPECT_EQ(getFormulaVal(Value("holder:isSelfAttrMaxInBattle('intelligence')"), env),
              Value(true));
    EXPECT_EQ(getFormulaVal(Value("target:isSelfAttrMaxInBattle('intelligence')"), env),
              Value(false));
    EXPECT_TRUE(
        same(getFormulaVal(Value("0.02 * scene:getFactionNum(3-holder.faction)"), env), 0.08));
    // A single entry shows both that the argument arrived as 3 - 1 = 2 and that evaluating the
    // formula ran the query once.
    EXPECT_EQ(scene->asked, std::vector<double>{2});
    // With a dot the object is handed over explicitly, where the colon form passes it by itself;
    // 10 + 30 = 40.
    EXPECT_EQ(getFormulaVal(Value("holder['level'] + holder.strength(holder)"), env), Value(40));
    // A member the class does not have reads as nil, just as an absent map key does. Reading setHp
    // gives the same nil, and only calling it produces a message.
    EXPECT_TRUE(getFormulaVal(Value("holder.nothing"), env).isNil());

    // The operation is not there for a formula, by any road.
    EXPECT_TRUE(getFormulaVal(Value("holder.setHp"), env).isNil());
    EXPECT_NE(errorOf(Value("holder:setHp(0)"), makeMap({{"holder", obj(holder)}}))
                  .find("TestUnit has no query 'setHp'"),
              std::string::npos);
    EXPECT_EQ(holder->hp, 100);

    // A query that throws becomes an error of the formula, with its place.
    EXPECT_NE(errorOf(Value("scene:getFactionNum()"), makeMap({{"scene", obj(scene)}}))
                  .find("at column 6: call failed: "),
              std::string::npos);
}

TEST_F(Eval, EnvironmentsAreBoundForOneEvaluationOnly) {
    // Compiled once and evaluated with changing environments. In second, a is absent and reads as
    // nil, so the formula moves on to b.
    Ref<const streval::Formula> f = streval::compile(std::string_view("a or b")).value();
    Environment first{{"a", 1}};
    Environment second{{"b", 2}};
    EXPECT_EQ(f->evaluate(first), Value(1));
    EXPECT_EQ(f->evaluate(second), Value(2));
    EXPECT_TRUE(f->evaluate(streval::emptyEnv()).isNil());

    // The compiled form keeps nothing of what it read.
    Ref<TestUnit> unit = makeRef<TestUnit>(3, 1, 1);
    Environment env;
    env.set("a", obj(unit));
    // Taken after env.set, so the environment's own reference is already counted and a rise
    // afterwards would come from the formula.
    int before = unit->refCount();
    Ref<const streval::Formula> g = streval::compile(std::string_view("a.level + 1")).value();
    EXPECT_EQ(g->evaluate(env), Value(4));
    EXPECT_EQ(unit->refCount(), before);

    // Names set and cleared around evaluations, as the battle does with its targets.
    env.set("b", 7);
    // a still holds the unit, and an object counts as true, so b is not used.
    EXPECT_EQ(f->evaluate(env).isObject(), true);
    // A name set to nil reads like one that was never set, so the formula falls through to 7.
    env.set("a", Value());
    EXPECT_EQ(f->evaluate(env), Value(7));
    env.set("b", Value());
    EXPECT_TRUE(f->evaluate(env).isNil());
}

TEST_F(Eval, OperandsAndArgumentsRunLeftToRight) {
    // The counter runs on through the three checks, so their order matters: they draw 1 and 2, 3
    // and 4, then 5 and 6. Left to right gives 1 - 2 = -1, 3 * 10 + 4 = 34 and "56"; right to left
    // would give 1, 43 and "65".
    int draws = 0;
    Value random = Value::function([&](Args) { return Value(++draws); });
    Value pair =
        Value::function([](Args a) { return Value(a[0].asNumber() * 10 + a[1].asNumber()); });
    Value env = makeMap({{"random", random}, {"pair", pair}});
    EXPECT_EQ(getFormulaVal(Value("random() - random()"), env), Value(-1));
    EXPECT_EQ(getFormulaVal(Value("pair(random(), random())"), env), Value(34));
    EXPECT_EQ(getFormulaVal(Value("random() .. random()"), env), Value("56"));
}

TEST_F(Eval, CacheKeepsCompiledFormsButNeverErrors) {
    // nil takes no cache entry. The two entries counted below are the number 0.12 and the text
    // "0.12", which are kept apart although they evaluate alike.
    EXPECT_TRUE(getFormulaVal(Value()).isNil());
    EXPECT_EQ(getFormulaVal(Value(0.12)), Value(0.12));
    EXPECT_EQ(getFormulaVal(Value("0.12")), Value(0.12));
    EXPECT_EQ(cache.size(), 2u);
    // Holding a reference keeps this form alive, so a later match of addresses cannot come from a
    // new form placed in freed memory.
    Ref<const streval::Formula> number = cache.getFormula(Value(0.12));
    ASSERT_TRUE(number);
    EXPECT_NE(number.get(), cache.getFormula(Value("0.12")).get());
    getFormulaVal(Value(0.12));
    EXPECT_EQ(cache.getFormula(Value(0.12)).get(), number.get());
    EXPECT_EQ(cache.size(), 2u);

    // A number stands for its text with 14 significant digits.
    EXPECT_EQ(getFormulaVal(Value(0.1 + 0.2)), Value(0.3));
    EXPECT_EQ(getFormulaVal(Value(7)), Value(7));
    // Infinity cannot go through the formula language as a text such as inf, which would read as
    // an absent name and give nil, yet it has to come back unchanged.
    EXPECT_EQ(getFormulaVal(Value(HUGE_VAL)), Value(HUGE_VAL));

    // Measured after the numbers above have been evaluated, so a change from here on would be due
    // to the failing text alone.
    size_t before = cache.size();
    std::string first = errorOf(Value("1 + "));
    EXPECT_NE(first.find("an operand expected"), std::string::npos);
    EXPECT_EQ(errorOf(Value("1 + ")), first);
    EXPECT_EQ(cache.size(), before);
    EXPECT_FALSE(cache.getFormula(Value("1 + ")));

    // An evaluation error leaves the compiled form in place.
    EXPECT_FALSE(errorOf(Value("x + 1")).empty());
    // x + 1 compiles and fails only because x is nil here. With another environment the same form
    // can succeed, so keeping it is right.
    EXPECT_TRUE(cache.getFormula(Value("x + 1")));
}

TEST_F(Eval, MapsOfFormulas) {
    // Members share one environment: 1+1 is 2, the number 3 stays 3, and k * 2 is 8. The last text
    // reads an absent name, and its nil result leaves the key d out of the map.
    Value got = getFormulaVal(makeMap({{"a", "1+1"}, {"b", 3}, {"c", "k * 2"}, {"d", "nothing"}}),
                              makeMap({{"k", 4}}));
    EXPECT_TRUE(deepEquals(got, makeMap({{"a", 2}, {"b", 3}, {"c", 8}}))) << got.describe();
    // One member that does not compile makes the whole map fail, and the message quotes that
    // member's text.
    EXPECT_NE(errorOf(makeMap({{"a", "1"}, {"b", "1 +"}})).find("\"1 +\""), std::string::npos);
}

// Also used for the pipeline cases, where tmpl holds a pipeline and not a template.
struct TemplateCase {
    const char* tmpl;
    const char* expected;
};

TEST_F(Eval, Templates) {
    // Dollar signs pair up from the left, and a last one without a partner stays as text: in
    // "a$1$b$" the first two enclose 1 and the third is kept. An empty pair and a nil result both
    // add nothing.
    const TemplateCase cases[] = {
        {"Lv.$skillLevel$ +$0.5*2$", "Lv.3 +1"},
        {"no dollars", "no dollars"},
        {"one $ only", "one $ only"},
        {"a$1$b$", "a1b$"},
        {"$$", ""},
        {"[$missing$]", "[]"},
        {"$'t' .. skillLevel$", "t3"},
        {"$1/3$", "0.33333333333333"},
        {"$1$$2$", "12"},
    };
    Value env = makeMap({{"skillLevel", 3}});
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.tmpl);
        EXPECT_EQ(getFormulaStr(Value(c.tmpl), env), Value(c.expected));
    }
    // A list is filled item by item, and numbers arrive as texts: $1+1$ becomes "2", not 2.
    EXPECT_TRUE(deepEquals(getFormulaStr(makeList({"$1+1$", "b", "$skillLevel$"}), env),
                           makeList({"2", "b", "3"})));
    EXPECT_TRUE(getFormulaStr(Value()).isNil());
    // A boolean result, a table result and a formula that does not compile all raise instead of
    // being written into the text.
    for (const char* bad : {"$true$", "$rec$", "x$1 +$"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(getFormulaStr(Value(bad), makeMap({{"rec", makeTable()}})), FormulaError);
    }
}

TEST(Conv2FuncStr, PipelinesBecomeNestedCalls) {
    // The first stage gets () if it has none, and the text so far becomes the first argument of
    // the next stage: a(), then b(a(),1), then c(b(a(),1)). A comma is added only if the stage
    // already has arguments. Blanks alone do not count as one but are kept, so h( ) gives "h(a()
    // )". Empty stages are skipped.
    const TemplateCase cases[] = {
        {"a|b(1)|c", "c(b(a(),1))"}, {" |a | b ", "b(a())"},
        {"f(1)|g", "g(f(1))"},       {"a|h()", "h(a())"},
        {"a|h( )", "h(a() )"},       {"a|b(1, 2)|c(x)", "c(b(a(),1, 2),x)"},
        {"single", "single()"},      {"", ""},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.tmpl);
        EXPECT_EQ(streval::conv2FuncStr(c.tmpl), c.expected);
    }
}

TEST_F(Eval, NestingWithoutBoundIsRefused) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // Covers chains as well as brackets. A sum of 5000 additions groups to the left and so nests
    // as deeply as 5000 pairs of parentheses, though the text shows none; powers, prefixes,
    // members, indexes and calls build up depth in the same way.
    const std::string deep[] = {
        repeat("(", 100000) + "1" + repeat(")", 100000),
        "1" + repeat(" + 1", 5000),
        "1" + repeat(" .. 1", 5000),
        "2" + repeat("^2", 5000),
        repeat("-", 100000) + "1",
        repeat("not ", 5000) + "nil",
        "a" + repeat(".b", 5000),
        "a" + repeat("[1]", 5000),
        repeat("f(", 5000) + repeat(")", 5000),
        "f" + repeat("()", 5000),
        repeat("a[", 5000) + "1" + repeat("]", 5000),
    };
    for (const std::string& text : deep) {
        SCOPED_TRACE(text.substr(0, 20));
        auto r = streval::compile(std::string_view(text));
        // compile reports failure through its result, not by throwing. The assertion stops the
        // test before error() is read from a result that succeeded.
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find("nests too deeply"), std::string::npos);
    }
    // Real formulas stay well inside the bound.
    EXPECT_EQ(getFormulaVal(Value(repeat("(", 150) + "1" + repeat(")", 150))), Value(1));
    EXPECT_EQ(getFormulaVal(Value("0" + repeat(" + 1", 150))), Value(150));

    // A formula that ends up evaluating itself through its environment.
    Environment env;
    // The function captures env by reference because it has to evaluate in the very environment
    // that holds it, so each call finds again and goes one evaluation deeper.
    env.set("again",
            Value::function([&env](Args) { return getFormulaVal(Value("again()"), env); }));
    // Stays empty if nothing is raised, which makes the search for the message fail.
    std::string message;
    try {
        getFormulaVal(Value("again()"), env);
    } catch (const FormulaError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("nests evaluations too deeply"), std::string::npos) << message;
    env.set("again", Value());
    EXPECT_EQ(getFormulaVal(Value("1"), env), Value(1));  // the budget is whole again
}

}  // namespace
