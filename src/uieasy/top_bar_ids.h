#pragma once
// The two numbers by which callers name what the top currency bar shows (views/city/top_ui.h):
// a currency slot, a row of the bar's currency table (0 to 16), and a currency panel, one of
// its five places counted from the right (1 to 5). Distinct types, so a slot is never passed
// where a panel is meant.

#include <cmath>
#include <optional>

#include "base/value.h"

enum class CurrencySlot : int {};
enum class CurrencyPanel : int {};

inline constexpr int kCurrencyPanelCount = 5;

// Whether the panel is one of the bar's five.
constexpr bool isCurrencyPanel(CurrencyPanel panel) {
    const int n = static_cast<int>(panel);
    return n >= 1 && n <= kCurrencyPanelCount;
}

// A panel number as data passes it: nothing unless it is a whole number.
inline std::optional<CurrencyPanel> currencyPanelOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double n = v.asNumber();
    if (!(n >= -1e6 && n <= 1e6) || n != std::floor(n)) return std::nullopt;
    return CurrencyPanel{static_cast<int>(n)};
}
