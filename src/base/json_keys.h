#pragma once
// How JSON reading turns texts and member names into Values, shared by the two readers of
// base/json.cpp (the document converter and base/json_reader.h).

#include <string_view>

#include "base/json.h"
#include "base/number.h"
#include "base/value.h"

namespace jsonkeys {

// A text as FromText reads it: the finite number it reads as, else the text.
inline Value numberOrText(std::string_view text) {
    int64_t integer = 0;
    switch (quickNumber(text, integer)) {
        case QuickNumber::Integer:
            return Value(integer);
        case QuickNumber::NotANumber:
            return Value(text);
        case QuickNumber::Undecided:
            if (auto n = parseFiniteNumber(text)) return std::move(*n);
    }
    return Value(text);
}

// The key of an object member: with FromText, a key that reads as a finite number is that number.
template <JsonNumbers kNumbers>
inline Value keyOf(std::string_view name) {
    if constexpr (kNumbers == JsonNumbers::FromText) {
        Value key = numberOrText(name);
        if (key.isReal()) return key.normalizedKey();
        return key;
    }
    return Value(name);
}

}  // namespace jsonkeys
