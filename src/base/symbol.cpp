/*
 * Keeps one record per distinct name and hands out pointers to it, so that symbols compare by
 * pointer and ids count up from 0 in order of first use.
 */
#include "base/symbol.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace {

struct Interner {
    std::deque<detail::SymbolRep> reps;  // stable addresses
    std::unordered_map<std::string_view, const detail::SymbolRep*> byText;

    // The empty text goes in first to get id 0, which the default Symbol and empty() rely on.
    Interner() { intern(""); }

    const detail::SymbolRep* intern(std::string_view text) {
        auto it = byText.find(text);
        if (it != byText.end()) return it->second;
        detail::SymbolRep& rep = reps.emplace_back();
        rep.id = static_cast<uint32_t>(reps.size() - 1);
        rep.text = std::string(text);
        rep.value = Value(std::string_view(rep.text));
        // The map's key views the text in the record, not the caller's buffer, which may not last.
        byText.emplace(std::string_view(rep.text), &rep);
        return &rep;
    }
};

// Never destroyed: symbols may be used by other static objects during exit.
Interner& interner() {
    static Interner* instance = new Interner();
    return *instance;
}

}  // namespace

Symbol::Symbol() noexcept : rep_(&interner().reps.front()) {}

Symbol::Symbol(std::string_view text) : rep_(interner().intern(text)) {}

Symbol Symbol::find(std::string_view text) noexcept {
    Interner& in = interner();
    auto it = in.byText.find(text);
    return it == in.byText.end() ? Symbol() : Symbol(it->second);
}
