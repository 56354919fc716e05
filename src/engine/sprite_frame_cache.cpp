/*
 * Keeps named sprite frames in one map and the names of loaded sheets in a set beside it. Loading
 * takes a sheet's frame list from the resource manifest and gets one shared texture for it from
 * the texture cache; each frame then holds that texture. So frames must be dropped here before the
 * texture cache can find their texture unused. The removal methods move frames into a local
 * container first, which releases them only after map and set agree again.
 */
#include "engine/sprite_frame_cache.h"

#include "base/log.h"
#include "engine/resource_manifest.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view sheet, std::string_view texture) {
    if (sheets_.find(sheet) != sheets_.end()) return true;
    const ResourceManifest::Sheet* s = ResourceManifest::instance().findSheet(sheet);
    if (!s) {
        logf(LogLevel::Warn, "[Sprite]", "unknown sprite sheet {}", sheet);
        return false;
    }
    std::string textureName = texture.empty() ? s->texture : std::string(texture);
    // A texture already cached under this name is reused, and the size given here is then ignored.
    Ref<Texture2D> tex = TextureCache::instance().addTexture(textureName, s->textureSize);
    for (const auto& f : s->frames) {
        // A frame of the same name from a sheet loaded earlier stays.
        if (frames_.find(f.name) != frames_.end()) continue;
        frames_.emplace(f.name, makeRef<SpriteFrame>(f.name, s->file, tex, f.rect));
    }
    // Stored under the manifest's name, the one the frames carry as their sheet, so
    // forgetEmptySheets can match the two.
    sheets_.emplace(s->file);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view sheet) const {
    return sheets_.find(sheet) != sheets_.end();
}

void SpriteFrameCache::addSpriteFrame(const Ref<SpriteFrame>& frame) {
    if (!frame) return;
    // Replaces a frame of the same name, where loading a sheet would keep it; holders of the old
    // frame keep it alive.
    frames_.insert_or_assign(frame->getName(), frame);
}

Ref<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

bool SpriteFrameCache::hasSpriteFrame(std::string_view name) const {
    return frames_.find(name) != frames_.end();
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view sheet) {
    std::vector<Ref<SpriteFrame>> dead;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getSheet() == sheet) {
            dead.push_back(std::move(it->second));
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    if (auto it = sheets_.find(sheet); it != sheets_.end()) sheets_.erase(it);
}

size_t SpriteFrameCache::removeUnusedSpriteFrames(
    const std::set<std::string, std::less<>>& keepSheets) {
    std::vector<Ref<SpriteFrame>> dead;
    for (auto it = frames_.begin(); it != frames_.end();) {
        const SpriteFrame& f = *it->second;
        bool kept = keepSheets.find(f.getSheet()) != keepSheets.end();
        // A count of 1 is the map's own reference: a frame that one sprite also holds has 2 and
        // stays.
        if (!kept && it->second->refCount() == 1) {
            dead.push_back(std::move(it->second));
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    forgetEmptySheets();
    return dead.size();
}

void SpriteFrameCache::forgetEmptySheets() {
    std::set<std::string, std::less<>> live;
    for (const auto& [name, f] : frames_)
        live.insert(f->getSheet());
    std::erase_if(sheets_, [&](const std::string& s) { return live.find(s) == live.end(); });
}

void SpriteFrameCache::removeAllSpriteFrames() {
    auto dead = std::move(frames_);
    // A moved-from map is only guaranteed to be valid, so it is cleared to be surely empty.
    frames_.clear();
    sheets_.clear();
}

std::vector<std::string> SpriteFrameCache::loadedSheets() const {
    return {sheets_.begin(), sheets_.end()};
}

bool pictureExists(std::string_view name) {
    if (name.empty()) return false;
    if (SpriteFrameCache::instance().hasSpriteFrame(name)) return true;
    return static_cast<bool>(TextureCache::instance().addImage(name));
}

}  // namespace engine
