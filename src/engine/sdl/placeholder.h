#pragma once
// The look of a picture without a file: a rectangle in a colour derived from the picture's
// (or frame's) name, the same in every run and build, with the last part of the name written
// small in the top-left corner of the part that shows.

#include <string_view>

#include "engine/geometry.h"

namespace engine::sdl {

// A mid-tone colour, so that the caption reads on it in black or white.
Color3B placeholderColor(std::string_view name);
// The caption: the name after its last '/', without its extension ("icon_gold" for
// "common_icon/icon_gold.astc"), short enough for a small icon.
std::string_view placeholderCaption(std::string_view name);
// The caption's colour on a placeholder of that colour.
Color3B captionColor(Color3B placeholder);

}  // namespace engine::sdl
