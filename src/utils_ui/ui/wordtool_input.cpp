#include "utils_ui/ui/wordtool_input.h"

#include <utility>

#include "def/app_def.h"
#include "utils/wordtool.h"

namespace wordtool {

namespace {

bool filters(engine::TextFieldEventType event) {
    using E = engine::TextFieldEventType;
    if (event == E::DetachWithIme) return true;
    return app::PLATFORM == app::Platform::Windows &&
           (event == E::InsertText || event == E::DeleteBackward);
}

}  // namespace

void addListener(engine::TextField& field, std::optional<std::string> mask, TextChange onChange) {
    // The listener reaches the field through its argument: it keeps no reference to it.
    field.addEventListener([mask = std::move(mask), onChange = std::move(onChange)](
                               engine::TextField& sender, engine::TextFieldEventType event) {
        if (!filters(event)) return;
        // Only forbidden words are masked: a text refused for another reason (blank, digits
        // only) stays as typed, so the field can be emptied.
        if (mask && !checkStrValid(sender.getString(), FindAll::Yes).marks.empty())
            sender.setString(replacewordtool(sender.getString(), *mask));
        if (onChange) onChange(sender.getString(), event);
    });
}

}  // namespace wordtool
