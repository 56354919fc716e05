/*
 * Finds a picture's texture by name: the first find() tries the name itself and then its ".png"
 * form, and the result, a failure included, goes into the map that answers later calls. The store
 * owns the textures, so a pointer from find() holds only until clear() or the destructor destroys
 * them.
 */
#include "engine/sdl/texture_store.h"

#include <SDL_image.h>

#include <vector>

#include "base/log.h"
#include "engine/content_files.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/surface_draw.h"

namespace engine::sdl {

namespace {

constexpr std::string_view kTag = "[window]";

// The texture of a content file; null (logged) when SDL_image cannot read it.
PictureTexture load(SDL_Renderer* renderer, const std::string& file, bool keepPixels) {
    Result<std::string> bytes = content::readText(file);
    if (!bytes) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 makes SDL_image close the stream, on failure too. The stream reads straight from
    // bytes, which has to outlive the decoding.
    SurfacePtr surface(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!surface) {
        logf(LogLevel::Warn, kTag, "cannot decode {}: {}", file, IMG_GetError());
        return {};
    }
    SDL_Texture* texture = surface_draw::createTexture(renderer, surface.get(), keepPixels);
    if (!texture) {
        logf(LogLevel::Warn, kTag, "no texture for {}: {}", file, sdlError());
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {texture, surface->w, surface->h};
}

}  // namespace

TextureStore::~TextureStore() {
    clear();
}

std::string TextureStore::pngNameFor(std::string_view name) {
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // A dot counts only after the last slash: "ui/icon.jpg" becomes "ui/icon.png", but
    // "ui.v2/icon" becomes "ui.v2/icon.png".
    const bool hasExtension =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(hasExtension ? name.substr(0, dot) : name) + ".png";
}

const PictureTexture* TextureStore::find(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        PictureTexture found;
        std::vector<std::string> files{std::string(name)};
        if (std::string png = pngNameFor(name); png != name) files.push_back(std::move(png));
        for (const std::string& file : files) {
            if (!content::exists(file)) continue;
            found = load(renderer_, file, keepPixels_);
            if (found.texture) break;
        }
        // Inserting into a std::map moves no other entry, so pointers handed out earlier stay
        // valid.
        it = textures_.emplace(std::string(name), found).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

void TextureStore::clear() {
    for (auto& [name, t] : textures_) {
        surface_draw::destroyTexture(t.texture);
    }
    textures_.clear();
}

}  // namespace engine::sdl
