// Evaluating a cached 30-term battle formula against typed units, beside the same formula
// compiled anew for every evaluation and against an environment of plain tables.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "base/clock.h"
#include "base/script_object.h"
#include "utils/foo/eval.h"

namespace {

// With the units and values of typedEnv the terms come to 0.25 (45 - 30 = 15 levels, times 0.05,
// taken off 1), 1.2, 0.04, 0, 0.09, -5, 0.4, 0.18, 1 and 1. They add up to -0.84, the value
// printRate prints. Both environments must go on holding each name used here.
const char* const kFormula =
    "1 - math.max(0, target.level - skillRealLevel) * 0.05 + holder:strength() * 0.01"
    " + 0.02 * scene:getFactionNum(3 - holder.faction)"
    " + (holder.level > target.level and 0.1 or 0) + skillLevel * 0.03 - target.hp / 1000"
    " + math.min(holder.level, 50) / 100 + (caster.atk - target.def) * 0.001"
    " + addPower * 2 + loopIdx";

// strength is a method, so holder:strength() runs C++ code and gives 40 * 3 = 120 for the holder;
// the table environment has to give the same figure.
struct BenchUnit final : ScriptObject {
    BenchUnit(double level, int faction) : level(level), faction(faction) {}
    double level;
    int faction;
    double hp = 5000, atk = 300, def = 120;
    double strength() const { return level * 3; }
    const ScriptClass* scriptClass() const override {
        // The class description is built on the first call and kept for the rest of the run, so
        // the raw pointer returned below stays valid and later calls pay only for the check of the
        // static.
        static const Ref<ScriptClassOf<BenchUnit>> cls = [] {
            auto c = makeRef<ScriptClassOf<BenchUnit>>("BenchUnit");
            c->field("level", &BenchUnit::level)
                .field("faction", &BenchUnit::faction)
                .field("hp", &BenchUnit::hp)
                .field("atk", &BenchUnit::atk)
                .field("def", &BenchUnit::def)
                .query("strength", &BenchUnit::strength);
            return c;
        }();
        return cls.get();
    }
};

struct BenchScene final : ScriptObject {
    const ScriptClass* scriptClass() const override {
        static const Ref<ScriptClassOf<BenchScene>> cls = [] {
            auto c = makeRef<ScriptClassOf<BenchScene>>("BenchScene");
            // The arguments of a typed query start at a[0] without the object, which comes as the
            // lambda's first parameter. The formula passes 3 - 1 = 2 and gets 2 back.
            c->query("getFactionNum", [](const BenchScene&, Args a) { return a[0].asNumber(); });
            return c;
        }();
        return cls.get();
    }
};

// The environment a skill step gives its formulas, with typed battle objects.
streval::Environment& typedEnv() {
    static streval::Environment env = [] {
        streval::Environment e;
        Ref<BenchUnit> holder = makeRef<BenchUnit>(40, 1);
        e.set("holder", Value::object(Ref<RefCounted>(holder)));
        // holder and caster are one object, so caster.atk reads the holder's 300.
        e.set("caster", Value::object(Ref<RefCounted>(holder)));
        e.set("target", Value::object(Ref<RefCounted>(makeRef<BenchUnit>(45, 2))));
        e.set("scene", Value::object(Ref<RefCounted>(makeRef<BenchScene>())));
        e.set("math", streval::mathLibrary());
        e.set("skillLevel", 3);
        e.set("skillRealLevel", 30);
        e.set("addPower", 0.5);
        e.set("loopIdx", 1);
        return e;
    }();
    return env;
}

// The same names as one table of records.
Value tableEnv() {
    // Built once, like typedEnv. The figures repeat those of typedEnv, so both environments give
    // the same sum and differ in how names and members are reached.
    static const Value env = [] {
        auto unit = [](double level, int faction) {
            return makeMap({{"level", level},
                            {"faction", faction},
                            {"hp", 5000},
                            {"atk", 300},
                            {"def", 120},
                            {"strength", Value::function([level](Args) { return level * 3; })}});
        };
        Value holder = unit(40, 1);
        return makeMap({{"holder", holder},
                        {"caster", holder},
                        {"target", unit(45, 2)},
                        {"scene", makeMap({{"getFactionNum", Value::function([](Args a) {
                                                // A colon call on a table passes the table itself
                                                // first, so the faction number is a[1] here and not
                                                // a[0] as in BenchScene.
                                                return a[1].asNumber();
                                            })}})},
                        {"math", streval::mathLibrary()},
                        {"skillLevel", 3},
                        {"skillRealLevel", 30},
                        {"addPower", 0.5},
                        {"loopIdx", 1}});
    }();
    return env;
}

Ref<const streval::Formula> compiled() {
    // The text is compiled on the first call; the benchmarks fetch the result ahead of their
    // timing loops, so this compiling is not measured.
    static const Ref<const streval::Formula> f =
        streval::compile(std::string_view(kFormula)).value();
    return f;
}

void BM_CachedFormula(benchmark::State& state) {
    Ref<const streval::Formula> f = compiled();
    for (auto _ : state)
        benchmark::DoNotOptimize(f->evaluate(typedEnv()));
}
BENCHMARK(BM_CachedFormula);

// Hands over the text on each pass instead of the compiled formula, so beside BM_CachedFormula it
// shows what going through the text adds.
void BM_GetFormulaValByText(benchmark::State& state) {
    Value text(kFormula);
    for (auto _ : state)
        benchmark::DoNotOptimize(streval::getFormulaVal(text, typedEnv()));
}
BENCHMARK(BM_GetFormulaValByText);

void BM_TableEnvironment(benchmark::State& state) {
    Ref<const streval::Formula> f = compiled();
    streval::TableEnv env(tableEnv());
    for (auto _ : state)
        benchmark::DoNotOptimize(f->evaluate(env));
}
BENCHMARK(BM_TableEnvironment);

void BM_CompileEveryTime(benchmark::State& state) {
    for (auto _ : state) {
        Ref<const streval::Formula> f = streval::compile(std::string_view(kFormula)).value();
        benchmark::DoNotOptimize(f->evaluate(typedEnv()));
    }
}
BENCHMARK(BM_CompileEveryTime);

// A million evaluations of the cached formula, timed as a whole, beside compiling every time.
void printRate() {
    const int runs = 1000000;
    Value text(kFormula);
    double sum = 0;
    double t0 = clocks::monotonicSeconds();
    for (int i = 0; i < runs; ++i)
        sum += streval::getFormulaVal(text, typedEnv()).asNumber();
    double t1 = clocks::monotonicSeconds();
    // The two loops are compared by rate, so their counts need not match. With 1000000 runs in 0.5
    // s and 20000 in 0.4 s the rates are 2000000 and 50000 a second, a ratio of 40.0.
    const int compileRuns = 20000;
    for (int i = 0; i < compileRuns; ++i)
        sum +=
            streval::compile(std::string_view(kFormula)).value()->evaluate(typedEnv()).asNumber();
    double t2 = clocks::monotonicSeconds();
    double cachedRate = runs / (t1 - t0);
    double compileRate = compileRuns / (t2 - t1);
    std::printf(
        "cached 30-term formula: %d evaluations in %.3f s = %.0f evaluations/s; compiled every "
        "time: %.0f evaluations/s (cache ratio %.1f); value %.6f\n",
        runs, t1 - t0, cachedRate, compileRate, cachedRate / compileRate,
        streval::getFormulaVal(text, typedEnv()).asNumber());
    benchmark::DoNotOptimize(sum);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRate();
    benchmark::Shutdown();
    return 0;
}
