#pragma once
// The pieces the kit's widgets are built from: pictures by sprite-frame or file name, the kit's
// bitmap-font labels, render tags and the developer backdrop. Kit modules only; screens use the
// members of the table.

#include <optional>
#include <string_view>

#include "base/ref.h"
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/ui/image_view.h"

namespace uieasy::parts {

// The bitmap font of icon numbers and badges, by its package path.
inline constexpr std::string_view kNumberFont = "res/font/tovrin_name_da.fnt";

// Whether a sprite frame of that name is loaded.
bool frameLoaded(std::string_view name);
// An image widget of the loaded sprite frame; it shows nothing when the frame is not loaded.
Ref<engine::ImageView> frameImage(std::string_view name);
// An image widget of a picture: the loaded sprite frame of that name, else the picture file;
// it shows nothing when neither exists (isImageExist).
Ref<engine::ImageView> pictureImage(std::string_view name);

// A label of the kit's number font at that size. Should the font not load (logged), a TrueType
// label of the same size shows the text instead.
Ref<engine::Label> numberLabel(std::string_view text, double size);

// A colour of the constant tables as a text colour.
inline engine::Color4B color4(ui::Color c) {
    return {c.r, c.g, c.b, c.a};
}
// The same as the {r, g, b} list that widget options take.
inline Value colorList(ui::Color c) {
    return makeList({c.r, c.g, c.b});
}

// The render tag of a widget's layer: base + offset when the caller gave a base, else 0.
void setRenderTag(engine::Node& layer, std::optional<int> base, int offset);

// The developer backdrop of a widget: a green rectangle of the size behind it (local z -1), only
// where the developer aids are in force (DEBUG 2 with EDITOR_ENABLE).
void addTestBackdrop(engine::Node& widget, engine::Size size);

}  // namespace uieasy::parts
