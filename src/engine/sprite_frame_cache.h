#pragma once
// Sprite frames and the frame cache. A sheet (its ".plist" description) is a list of named
// frames on one texture; loading a sheet makes its frames available by name. The frames come
// from the resource manifest, so no sheet description or image is read.
//
// A frame shown by a sprite or widget is held by it, so "unused" means held by the cache alone.
// removeUnusedSpriteFrames drops those, except the frames of the sheets it is told to keep; a
// sheet none of whose frames remain counts as unloaded.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/geometry.h"
#include "engine/texture_cache.h"

namespace engine {

class SpriteFrame : public RefCounted {
public:
    SpriteFrame(std::string name, std::string sheet, Ref<Texture2D> texture, Rect rect)
        : name_(std::move(name)),
          sheet_(std::move(sheet)),
          texture_(std::move(texture)),
          rect_(rect) {}

    const std::string& getName() const { return name_; }
    // The sheet it came from; empty for a frame made in code.
    const std::string& getSheet() const { return sheet_; }
    Texture2D* getTexture() const { return texture_.get(); }
    // In pixels of the texture.
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }

private:
    std::string name_;
    std::string sheet_;
    Ref<Texture2D> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads the frames of a sheet named in the manifest; false (logged) for an unknown sheet.
    // A texture name, when given, replaces the manifest's texture name. Loading a loaded sheet
    // again does nothing.
    bool addSpriteFramesWithFile(std::string_view sheet, std::string_view texture = {});
    bool isSpriteFramesWithFileLoaded(std::string_view sheet) const;
    // A frame added in code (for tests and generated pictures).
    void addSpriteFrame(const Ref<SpriteFrame>& frame);

    Ref<SpriteFrame> getSpriteFrameByName(std::string_view name) const;
    bool hasSpriteFrame(std::string_view name) const;

    void removeSpriteFramesFromFile(std::string_view sheet);
    // Returns the number of frames dropped.
    size_t removeUnusedSpriteFrames(const std::set<std::string, std::less<>>& keepSheets = {});
    void removeAllSpriteFrames();

    size_t frameCount() const { return frames_.size(); }
    std::vector<std::string> loadedSheets() const;

private:
    SpriteFrameCache() = default;
    void forgetEmptySheets();

    std::map<std::string, Ref<SpriteFrame>, std::less<>> frames_;
    std::set<std::string, std::less<>> sheets_;
};

// Whether a picture can be shown: a picture named in the manifest (its texture then stays in
// the texture cache) or a loaded sprite frame of that name.
bool pictureExists(std::string_view name);

}  // namespace engine
