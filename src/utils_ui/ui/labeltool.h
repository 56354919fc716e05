#pragma once
// labeltool and labelEffect: labels in the game's fonts with the `ui` defaults (FONT_PATH,
// FONT_SIZE, OUTLINE_SIZE), and their effects by name.
//
// The effects act on a label (engine::Label) or a UI text widget (engine::Text, and the bitmap
// text widget through its inner label); labelEffect::color tints any other node. In effect
// records a colour is a table of its parts, {r, g, b[, a]} or {r =, g =, b =[, a =]}, 0..255,
// alpha 255 when absent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/ui/text.h"

namespace labeltool {

// A TrueType label; size defaults to ui::FONT_SIZE, the font to ui::FONT_PATH.
Ref<engine::Label> newLabel(std::string_view text, std::optional<double> size = {},
                            std::string_view fontFile = {});
// A UI text widget with the same defaults.
Ref<engine::Text> newText(std::string_view text, std::optional<double> size = {},
                          std::string_view fontFile = {});
// A bitmap-font label from the font description (".fnt") with its font size then set to size
// (default ui::FONT_SIZE). The font defaults to ui::FONT_PATH, which is no bitmap font: callers
// pass one. Null (logged) when the description cannot be loaded.
Ref<engine::Label> newLabelBMF(std::string_view text, std::optional<double> size = {},
                               std::string_view fontFile = {});

// Sets the text of a node that shows one (a label, a text widget, a bitmap text, a text field or a
// button's title); false, and nothing changes, for any other node.
bool setString(engine::Node& node, std::string_view text);

// Applies every entry of the record (effect name to argument) with the labelEffect member of that
// name; unknown names are ignored. Entries are independent, so their order does not matter.
void addEffect(engine::Node& label, const Value& effects);
// Switches off every effect of the label.
void delEffect(engine::Node& label);
// Switches off each named effect: "outline", "shadow", "glow", "italic", "bold".
void delEffect(engine::Node& label, const std::vector<std::string>& names);

// A colour of an effect record, or nothing when the value is not one.
std::optional<engine::Color4B> colorOf(const Value& v);

}  // namespace labeltool

namespace labelEffect {

// Skews the glyphs by the angle in degrees.
void italic(engine::Node& label, double angle = 12);
// Outline `size` pixels wide (default ui::OUTLINE_SIZE).
void outline(engine::Node& label, engine::Color4B color, std::optional<double> size = {});
void glow(engine::Node& label, engine::Color4B color);
// Offset default (2, -2), blur size default 0.
void shadow(engine::Node& label, engine::Color4B color, std::optional<engine::Vec2> offset = {},
            std::optional<double> size = {});
// Bold text; on a UI text widget, on its inner label.
void bold(engine::Node& label);
// The text colour (the node colour of other nodes).
void color(engine::Node& label, engine::Color4B color);
// The font size of a label or a UI text widget; other nodes and no size: nothing.
void size(engine::Node& label, std::optional<double> fontSize);
// Extra space between characters, on the label or the inner label of a UI text widget.
void kerning(engine::Node& label, std::optional<double> space);

// One effect by name with the argument as an effect record holds it: italic (angle), outline
// ({color, size}), glow (colour), shadow ({color, offset {x, y} or [x, y], size}), bold, color
// (colour), size (number), kerning (number). False for an unknown name.
bool apply(engine::Node& label, std::string_view name, const Value& arg);

}  // namespace labelEffect
