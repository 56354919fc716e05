/*
 * Decodes picture bytes into tightly packed RGBA rows, whatever pixel format the source had.
 * readPictureFile() loads a file and passes its bytes to decodePicture(); an error from either
 * step goes back to the caller.
 */
#include "engine/sdl/picture_file.h"

#include <SDL_image.h>

#include <cstring>

#include "base/file.h"
#include "engine/sdl/sdl_handles.h"

namespace engine::sdl {

Result<ImageData> decodePicture(std::string_view bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Error{sdlError()};
    // The 1 makes SDL_image close rw, also when decoding fails.
    SurfacePtr loaded(IMG_Load_RW(rw, 1));
    if (!loaded) return Error{std::string("cannot decode the picture: ") + IMG_GetError()};
    // RGBA32 means the byte order R, G, B, A on any endianness.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Error{sdlError()};
    ImageData image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because the surface's pitch may include padding that ImageData has no
        // room for.
        std::memcpy(image.rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

Result<ImageData> readPictureFile(const std::string& path) {
    Result<std::string> bytes = readWholeFile(path);
    if (!bytes) return bytes.error();
    return decodePicture(*bytes);
}

}  // namespace engine::sdl
