#pragma once
// The rich-text markup as plain text (utils_ui/ui/richtext.h reads it): the test for its codes, and
// literal runs, which keep text from outside from being read as codes. Engine-free, so the data
// members of the UI kit (utils/easy) can mark server text with it.

#include <string>
#include <string_view>

namespace markup {

// A literal run is wrapped in these two control bytes; between them the rich-text reader reads no
// codes. They never occur in text that is shown, so literal() drops them from what it wraps.
inline constexpr char kLiteralOpen = '\x0E';
inline constexpr char kLiteralClose = '\x0F';

// The text as one literal run: its "#" codes and "\n" pairs show as written.
std::string literal(std::string_view text);

// Whether the text needs a rich-text reader: it holds a code ("#", one of the letters C, F, I, L
// or R, any characters but "#", and a closing "#"), or a literal run.
bool hasMarkup(std::string_view text);

}  // namespace markup
