#pragma once
// Picture files decoded through SDL_image (PNG and the other formats it reads) into the engine's
// ImageData, for tests and tools that read what the window wrote.

#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/image_data.h"

namespace engine::sdl {

[[nodiscard]] Result<ImageData> decodePicture(std::string_view bytes);
[[nodiscard]] Result<ImageData> readPictureFile(const std::string& path);

}  // namespace engine::sdl
