/*
 * Hands out shared textures from one map keyed by name. addImage and getTextureForKey try the name
 * as given first, then the key the manifest resolves it to, so different spellings of a picture
 * can share one texture. removeUnusedTextures and removeAllTextures release their textures only
 * after the map is consistent.
 */
#include "engine/texture_cache.h"

#include <vector>

#include "engine/resource_manifest.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Ref<Texture2D> TextureCache::addImage(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    auto key = ResourceManifest::instance().resolvePicture(name);
    if (!key) return nullptr;
    if (auto it = textures_.find(*key); it != textures_.end()) return it->second;
    auto size = ResourceManifest::instance().pictureSize(*key);
    // A picture with no known size gets the default Size rather than failing.
    auto texture = makeRef<Texture2D>(*key, size.value_or(Size()));
    textures_.emplace(*key, texture);
    return texture;
}

Ref<Texture2D> TextureCache::addTexture(std::string_view name, Size size) {
    // An existing texture wins and keeps its own size; the size passed is used only for a new one.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    auto texture = makeRef<Texture2D>(std::string(name), size);
    textures_.emplace(std::string(name), texture);
    return texture;
}

void TextureCache::insertTexture(const Ref<Texture2D>& texture) {
    if (texture) textures_.insert_or_assign(texture->getName(), texture);
}

Ref<Texture2D> TextureCache::getTextureForKey(std::string_view name) const {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (auto key = ResourceManifest::instance().resolvePicture(name)) {
        if (auto it = textures_.find(*key); it != textures_.end()) return it->second;
    }
    return nullptr;
}

void TextureCache::removeTextureForKey(std::string_view name) {
    Ref<Texture2D> texture = getTextureForKey(name);
    // The local reference keeps the texture, and so the name passed to erase, alive until the map
    // entry is gone.
    if (texture) textures_.erase(texture->getName());
}

size_t TextureCache::removeUnusedTextures() {
    std::vector<Ref<Texture2D>> dead;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->refCount() == 1) {
            dead.push_back(std::move(it->second));
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    return dead.size();
}

void TextureCache::removeAllTextures() {
    auto dead = std::move(textures_);
    textures_.clear();
}

}  // namespace engine
