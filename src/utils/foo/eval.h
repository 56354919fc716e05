#pragma once
// streval: the formula evaluator of the design tables (battle conditions, rates, bonuses).
//
// Model: a formula text is compiled once into a Formula (an expression tree in one flat array)
// and kept in a FormulaCache keyed by the formula as given (the text, or the number); a text
// that does not compile is an error and nothing is cached for it. Evaluation walks the tree
// against an Env, the only source of names: a name the Env does not offer reads as nil. Objects
// in an Env are reached only through the read side of ScriptObject (fields and const queries),
// so no formula changes state. A Formula keeps nothing of an Env between evaluations.
//
// Only shipped design-table text is compiled: text from the server or from a replay is data,
// never a formula.
//
// Bounds: a formula nests at most kMaxDepth levels (parentheses, operator chains, calls) or it
// does not compile, and evaluations that re-enter the evaluator through an Env function are
// bounded too, so no formula can overflow the stack.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/error_hook.h"
#include "base/ref.h"
#include "base/result.h"
#include "base/symbol.h"
#include "base/value.h"

namespace streval {

// Parse and evaluation errors: the message names the formula and the column of the fault.
class FormulaError : public ClientError {
public:
    using ClientError::ClientError;
};

// The names a formula sees. Battle code may implement lookup() over its own typed records.
class Env {
public:
    virtual ~Env() = default;
    // The value of a name, or nil when the environment does not offer it.
    virtual Value lookup(Symbol name) const = 0;
};

// The empty environment.
const Env& emptyEnv();

// A reusable record of names. Setting nil hides a name but keeps its slot, so setting and
// clearing the changing names around each evaluation allocates nothing.
class Environment final : public Env {
public:
    Environment() = default;
    Environment(std::initializer_list<std::pair<std::string_view, Value>> names);

    void set(Symbol name, Value v);
    void set(std::string_view name, Value v) { set(Symbol(name), std::move(v)); }
    Value get(Symbol name) const {
        for (const auto& slot : slots_)
            if (slot.first == name) return slot.second;
        return Value();
    }
    Value lookup(Symbol name) const override { return get(name); }

private:
    std::vector<std::pair<Symbol, Value>> slots_;
};

// A table of names (string keys) as an environment; the table is read, never copied.
class TableEnv final : public Env {
public:
    explicit TableEnv(const Value& table) : table_(table.tablePtr()) {}
    Value lookup(Symbol name) const override;

private:
    const Table* table_;
};

inline constexpr int kMaxDepth = 200;

// A compiled formula.
class Formula final : public RefCounted {
public:
    // Throws FormulaError on an evaluation error.
    Value evaluate(const Env& env) const;
    const std::string& text() const { return text_; }

    struct Node;

private:
    friend class Parser;
    friend class Evaluator;
    friend Result<Ref<const Formula>> compileNumber(double d);
    Formula();
    ~Formula() override;

    std::string text_;
    std::vector<Node> nodes_;
    std::vector<int32_t> args_;  // argument lists of calls, by node index
    int32_t root_ = -1;          // -1: the empty formula
    int height_ = 0;
};

// Compiles a text; the error names the formula and the column of the fault.
Result<Ref<const Formula>> compile(std::string_view text);
// Compiles a formula as the design tables hold it: a text, or a number (through its text with
// 14 significant digits).
Result<Ref<const Formula>> compile(const Value& formula);

// The formula cache: the formula as given (text or number) to its compiled form. Errors are
// never stored. The resource caches may own one and install it with setFormulaCache.
class FormulaCache {
public:
    Ref<const Formula> getFormula(const Value& formula) const;
    void addFormula(const Value& formula, Ref<const Formula> compiled);
    // The cached form, compiling and storing it on a miss.
    Result<Ref<const Formula>> compiled(const Value& formula);
    size_t size() const { return map_.size(); }

private:
    std::unordered_map<Value, Ref<const Formula>, ValueHash> map_;
};

// The cache the operations below use; a process-wide one until another is installed.
FormulaCache& formulaCache();
// Installs a cache (null restores the process-wide one).
void setFormulaCache(FormulaCache* cache);
// The evaluator's process state as it started: no cache installed, the process-wide one empty
// and the nesting budget unused (utils::resetProcessState). Never called during an evaluation.
void resetFormulaState();

// The number a word reads as when the whole word is one number token of the language ("12",
// "0x1f", "1e3"); nothing otherwise ("inf", "nan", "12a").
std::optional<double> numberToken(std::string_view word);

// The value of a formula: nil for nil; a map of formulas gives a map with the same keys, each
// entry evaluated in the same environment. Throws FormulaError.
Value getFormulaVal(const Value& formula, const Env& env);
Value getFormulaVal(const Value& formula, const Value& env = Value());

// A template with every formula between a pair of "$" replaced by its value as text; a list
// of templates gives the list of results. Throws FormulaError.
Value getFormulaStr(const Value& tmpl, const Env& env);
Value getFormulaStr(const Value& tmpl, const Value& env = Value());

// The nested-call text of a pipeline: "a|b(1)|c" gives "c(b(a(),1))".
std::string conv2FuncStr(std::string_view pipeline);

// The transcendental functions behind a `math` record. The battle pins its own so that every
// build computes the same values; everything else uses the standard library's.
struct Transcendentals {
    double (*exp)(double);
    double (*log)(double);
    double (*sin)(double);
    double (*cos)(double);
    double (*tan)(double);
    double (*pow)(double, double);
};

// The record of numeric functions formulas may see as `math`: abs, ceil, floor, max, min,
// sqrt, pow, exp, log, fmod, sin, cos, tan, huge and pi.
Value mathLibrary();
// The same record over the given transcendental functions (a new record on every call).
Value mathLibrary(const Transcendentals& fns);

}  // namespace streval
