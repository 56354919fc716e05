// Random text into the formula compiler and evaluator, the templates and the pipelines, with an
// environment of numbers, texts, records, typed objects, read-only proxies, a null view, the
// numeric functions, a seeded generator and a function that evaluates the input again. Every
// input must give a value or a FormulaError: no crash, no hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/random.h"
#include "base/script_object.h"
#include "utils/foo/eval.h"
#include "utils/mvproxy.h"

namespace {

// Runs one fuzz input through three stages in turn: compiled and evaluated directly, passed to
// getFormulaStr, then turned into text by conv2FuncStr, which is compiled and evaluated in its
// turn. One environment, built on the first input, serves all stages and inputs, and this scripted
// unit is among its values. The current text, the random seed and the formula cache are renewed
// before the first stage, because evaluation may use them.
class FuzzUnit final : public ScriptObject {
public:
    double level = 12;
    int faction = 2;
    Value info = makeMap({{"x", 3}, {"tags", makeList({"a", "b"})}});
    const ScriptClass* scriptClass() const override {
        // Built on the first call and kept in a static, so the raw pointer returned below stays
        // valid for later calls.
        static const Ref<ScriptClassOf<FuzzUnit>> cls = [] {
            auto c = makeRef<ScriptClassOf<FuzzUnit>>("FuzzUnit");
            c->field("level", &FuzzUnit::level)
                .field("faction", &FuzzUnit::faction)
                .field("info", &FuzzUnit::info)
                .query("strength", [](const FuzzUnit& u) { return u.level * 2; })
                .query("me", [](const FuzzUnit& u) { return Ref<const FuzzUnit>(&u); })
                .query("pick", [](const FuzzUnit& u,
                                  Args a) { return a.empty() ? Value() : u.info.get(a[0]); })
                .operation("setLevel", [](FuzzUnit& u, Args) { u.level = 0; });
            return c;
        }();
        return cls.get();
    }
};

struct Fixture {
    Fixture() {
        setLogSink([](LogLevel, std::string_view) {});  // getter misuse is logged
        Ref<FuzzUnit> unit = makeRef<FuzzUnit>();
        Value unitValue = Value::object(Ref<RefCounted>(unit));
        Value rec = makeMap({{"a", 1}, {"b", makeMap({{"c", "deep"}})}, {"s", " 7 "}});
        env.set("n", 3);
        env.set("x", 0.5);
        env.set("s", "12");
        env.set("t", makeList({1, 2, 3}));
        env.set("rec", rec);
        env.set("unit", unitValue);
        env.set("ro", readOnlyProxy(unitValue));
        env.set("rr", readOnlyProxy(rec));
        env.set("gh", getterHandler(unitValue));
        env.set("view", makeRef<ViewProxy>()->view());
        env.set("vp", Value::object(Ref<RefCounted>(makeRef<ViewProxy>())));
        env.set("math", streval::mathLibrary());
        env.set("random", Value::function([this](Args a) -> Value {
                    if (a.size() >= 2 && a[0].isNumber() && a[1].isNumber()) {
                        double lo = a[0].asNumber(), hi = a[1].asNumber();
                        // Written as a negated test so that a NaN bound, which fails each
                        // comparison, gives nil too. The limits keep the casts to int64_t defined;
                        // they cut toward zero, so bounds of -0.5 and 2.7 draw from 0 to 2.
                        if (!(lo >= -1e9 && hi <= 1e9 && lo <= hi)) return Value();
                        return Value(
                            random.nextInt(static_cast<int64_t>(lo), static_cast<int64_t>(hi)));
                    }
                    return Value(random.nextDouble());
                }));
        env.set("again", Value::function(
                             [this](Args) { return streval::getFormulaVal(Value(current), env); }));
        keep = unitValue;
    }
    streval::Environment env;
    Random random;
    std::string current;
    Value keep;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The functions in the environment capture this fixture's address, so it must stay in place
    // while they can be called.
    static Fixture fx;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Set before anything is evaluated, since "again" reads it. In the last stage "again" still
    // evaluates this raw input, not the converted text.
    fx.current = std::string(text);
    // Seeding from the length makes the draws start alike for inputs of equal size, whatever ran
    // before.
    fx.random.seed64(size);
    streval::FormulaCache cache;  // per input, so the run does not grow a cache
    streval::setFormulaCache(&cache);

    auto compiled = streval::compile(text);
    if (compiled.ok()) {
        // Only FormulaError is an accepted outcome; an exception of another type escapes and
        // counts as a failure.
        try {
            Value v = compiled.value()->evaluate(fx.env);
            (void)describeValue(v);
        } catch (const streval::FormulaError&) {
        }
    }
    try {
        (void)streval::getFormulaStr(Value(text), fx.env);
    } catch (const streval::FormulaError&) {
    }
    std::string pipeline = streval::conv2FuncStr(text);
    auto nested = streval::compile(std::string_view(pipeline));
    if (nested.ok()) {
        try {
            (void)nested.value()->evaluate(fx.env);
        } catch (const streval::FormulaError&) {
        }
    }
    // The cache is a local, so its pointer is withdrawn before it is destroyed.
    streval::setFormulaCache(nullptr);
    return 0;
}
