#pragma once
// Symbol: an interned member or variable name, compared and looked up by a small integer.
//
// Names come from code and from the shipped design data (formula texts), so the set is small and
// every interned name lives until the process ends. Symbol::find never interns, for names that
// arrive at run time (a computed member key).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/value.h"

namespace detail {
struct SymbolRep {
    uint32_t id;
    std::string text;
    Value value;
};
}  // namespace detail

class Symbol {
public:
    // The empty name (id 0).
    Symbol() noexcept;
    explicit Symbol(std::string_view text);

    // The symbol of an interned name, or the empty symbol when the name was never interned.
    static Symbol find(std::string_view text) noexcept;

    uint32_t id() const noexcept { return rep_->id; }
    std::string_view text() const noexcept { return rep_->text; }
    // The name as a string Value, built once, for table lookups.
    const Value& value() const noexcept { return rep_->value; }
    bool empty() const noexcept { return id() == 0; }

    friend bool operator==(Symbol a, Symbol b) noexcept { return a.rep_ == b.rep_; }

private:
    explicit Symbol(const detail::SymbolRep* rep) noexcept : rep_(rep) {}
    const detail::SymbolRep* rep_;
};
