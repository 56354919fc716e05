#pragma once
// The UI kit's text members (module txt_easy): a label's text from a string key, plain or as rich
// text; the floating texts of attribute gains; and the display text of server messages, whose
// engine-free form lives with the kit's data members (utils/easy/uieasy_data.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/table.h"
#include "utils/easy/uieasy_data.h"

namespace uieasy {

// The rich-text child through which setUILabelStr shows a text with markup.
inline constexpr std::string_view kLabelRichChildName = "easyChildStr_0";

// The look of the rich-text child; a plain text keeps the label's own look.
struct LabelStrOptions {
    double fontSize = ui::FONT_SIZE;
    engine::Color3B color = engine::Color3B::white();
    engine::Vec2 anchorPoint{0, 0.5};
    engine::Vec2 pos{0, 0};
    // Wrap at this width; one line when absent.
    std::optional<double> width;
};

// Shows the text of the string key on the node. When the text holds "%s" it is a format for the
// arguments (placeholders without one show nothing). A text without markup goes into a node that
// shows text (labeltool::setString), dropping a rich-text child of an earlier call; a text with
// markup, or any text on a node without one of its own, becomes the rich-text child
// kLabelRichChildName (replacing the earlier one), the node's own text emptied.
//
// Markup is that of the key's text: the arguments are shown as they are, never read as codes,
// since they may come from the server or a player. Nothing for a null node.
void setUILabelStr(engine::Node* label, const Value& key, Args formatArgs = {},
                   const LabelStrOptions& options = {});

struct AttrChange {
    std::string name;  // a name of ATTRS of game
    double value = 0;
};

struct AttrChangeOptions {
    engine::Vec2 pos{0, 0};
    engine::Color3B color{0, 255, 18};
    double size = 30;
};

// Floats one text per change over the parent: "<attribute>+<value>" (percentages cut to a whole
// number and followed by "%"), black-outlined, starting one after another 0.4 s apart, each
// popping up, rising and fading out over 0.7 s before it removes itself. Returns the seconds the
// whole show lasts, 0.4 × (changes - 1) + 1.5; nothing, and no text, without changes.
std::optional<double> showAttrChangeInfo(engine::Node& parent,
                                         const std::vector<AttrChange>& changes,
                                         const AttrChangeOptions& options = {});

// The module's members in the table.
void addTxtEasy(Table& table);

}  // namespace uieasy
