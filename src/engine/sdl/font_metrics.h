#pragma once
// The window's font metric: the advances and line heights of the fonts the window draws with
// (font_files.h), read from SDL_ttf. A character is measured at its font size in the face its
// label draws it in (font_face.h: the bold face of bold text; the fallback font for a character
// the style's font lacks), without kerning, as the text renderer draws it. Needs no display.

#include <memory>

#include "base/result.h"
#include "engine/text_metrics.h"

namespace engine::sdl {

// An error in one line when SDL_ttf or the default fonts cannot be had.
[[nodiscard]] Result<std::unique_ptr<FontMetrics>> makeWindowFontMetrics();

// Installs it (setFontMetrics); the window does so before the first screen is built.
[[nodiscard]] Result<void> installWindowFontMetrics();

}  // namespace engine::sdl
