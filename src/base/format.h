#pragma once
// Printf-style formatting of texts that come from data (string tables, layouts, server texts).
//
// Conversions s, d, i, u, f, g, x (and X, e, c) with flags "-+ #0", width and precision, and %%.
// Every argument is checked against its conversion: numbers for the numeric conversions (numeric
// texts are read as numbers), anything for %s. A missing argument or a wrong kind never reads
// memory: the conversion stays in the text as written and the result carries an error. A
// specifier that is not a conversion stays literal text and takes no argument. Surplus arguments
// are ignored. With MissingArg::Empty a conversion past the last argument shows nothing instead
// (texts whose arguments come from outside: server texts, the UI kit's labels); it still counts
// as an error.

#include <string>
#include <string_view>

#include "base/value.h"

struct FormatResult {
    std::string text;
    std::string error;  // empty when every conversion found a fitting argument
    bool ok() const { return error.empty(); }
};

// What a conversion without an argument shows: itself as written, or nothing.
enum class MissingArg { Keep, Empty };

FormatResult formatChecked(std::string_view fmt, Args args, MissingArg missing = MissingArg::Keep);

// formatChecked's text; an error is logged once per call under the "[format]" tag.
std::string formatText(std::string_view fmt, Args args, MissingArg missing = MissingArg::Keep);

template <class... A>
std::string formatText(std::string_view fmt, A&&... a) {
    Value args[] = {Value(std::forward<A>(a))..., Value()};
    return formatText(fmt, Args(args, sizeof...(A)));
}
