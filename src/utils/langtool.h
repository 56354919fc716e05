#pragma once
// The string tables `langtool`: every text the player sees is looked up by key in the current
// language (app::LANGUAGE). The tables are design data of the store `tsv` (docs/strings.md):
// `string_map` then `card_string_map` for getStr, `ui_string_map` for layout nodes and
// `trans_string` for keys that the server sends. A row maps a language code to the text.
//
// A missing text never fails: the key itself is returned, so an untranslated text shows on
// screen as its key. A row without a text for the current language counts as missing; there is
// no fallback to another language. An absent key gives the empty text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "base/value.h"

namespace langtool {

std::string getStr(const Value& key);
std::string getUIStr(const Value& key);
std::string getServerPushStr(const Value& key);
// The current language's text of the key in `trans_string`; nothing when there is none.
std::optional<std::string> findServerPushStr(const Value& key);

// getStr(key) used as a format text ("%s" placeholders) with the arguments; a missing or
// unfitting argument leaves its placeholder in the text (base/format.h).
template <class... A>
std::string formatStr(const Value& key, A&&... args) {
    return formatText(getStr(key), std::forward<A>(args)...);
}

// What the layout loader gives a leaf node of a freshly loaded layout, by the node's name.
enum class Placeholder { No, Yes };  // whether the node can show a placeholder (a text field)
struct LayoutText {
    enum class Kind { Text, Placeholder };
    Kind kind;
    std::string text;
    bool operator==(const LayoutText&) const = default;
};
// A name containing "sm_" gets getUIStr(name) as its text; otherwise a text field whose name
// contains "input_" gets it as its placeholder (empty when the table lacks the name); any other
// node nothing.
std::optional<LayoutText> layoutText(std::string_view nodeName, Placeholder canShowPlaceholder);

}  // namespace langtool
