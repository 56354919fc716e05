#pragma once
// The forbidden-word filter on a text field: wordtool::addListener masks what the player typed
// when the input method closes (and, on the desktop build, on every insertion and deletion) and
// then tells the screen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/text_field.h"

namespace wordtool {

// The field's text (masked already when a mask is given) and the event.
using TextChange = std::function<void(const std::string& text, engine::TextFieldEventType event)>;

// Replaces the field's event listener. With a mask, a text holding forbidden words is replaced
// by replacewordtool(text, mask) on those events (the empty mask deletes them); any other text
// stays as typed.
void addListener(engine::TextField& field, std::optional<std::string> mask,
                 TextChange onChange = {});

}  // namespace wordtool
