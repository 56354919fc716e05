#pragma once
// Textures and the texture cache. Headless a texture is its name and pixel size, taken from the
// resource manifest; nothing is decoded. The cache holds one texture per picture; a texture in
// use by a sprite or frame is held by it as well, so "unused" means held by the cache alone.

#include <map>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/geometry.h"

namespace engine {

class Texture2D : public RefCounted {
public:
    Texture2D(std::string name, Size size) : name_(std::move(name)), size_(size) {}
    // The manifest name of the picture (or of a capture, for render targets).
    const std::string& getName() const { return name_; }
    Size getContentSize() const { return size_; }

private:
    std::string name_;
    Size size_;
};

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of a picture: one already in the cache under that name (a capture), or a
    // picture named in the manifest (loaded once and kept); null when there is none.
    Ref<Texture2D> addImage(std::string_view name);
    // A texture under an explicit name and size (a sheet's texture).
    Ref<Texture2D> addTexture(std::string_view name, Size size);
    // Puts a texture made at run time (a screen capture) under its name, replacing one there.
    void insertTexture(const Ref<Texture2D>& texture);
    // Only what is already loaded.
    Ref<Texture2D> getTextureForKey(std::string_view name) const;
    void removeTextureForKey(std::string_view name);
    // Drops the textures held by the cache alone; returns how many.
    size_t removeUnusedTextures();
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::map<std::string, Ref<Texture2D>, std::less<>> textures_;
};

}  // namespace engine
