#pragma once
// The resource manifest: which pictures the package holds and how large they are, which sprite
// sheets exist with their frame rectangles, and which other files (sounds, effects) are named
// without being shipped. It answers "does this picture exist" and "how large is it" without
// decoding an image. Its file is "res/manifest.json" (docs/resource-manifest.md).
//
// Picture names are looked up as given and then under each picture folder of the manifest in
// order (by default "", "res/", "res/ui/Resources/"), the way the client names pictures both by
// package path ("res/img/icon/1001.astc") and by path under the UI resources
// ("common_yq/btn_close.astc"). Frame names are the names inside their sheet.
//
// The manifest loads on first use from the content (content_files.h); a test may install its
// own with loadFromValue.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/value.h"
#include "engine/geometry.h"

namespace engine {

class ResourceManifest {
public:
    static constexpr std::string_view kDefaultName = "res/manifest.json";

    struct Frame {
        std::string name;
        Rect rect;  // in pixels of the sheet's texture
    };
    struct Sheet {
        std::string file;     // the sheet's description (".plist")
        std::string texture;  // its texture picture
        Size textureSize;
        std::vector<Frame> frames;  // in the manifest's order
    };

    static ResourceManifest& instance();

    // Replaces the manifest with the named file's; on an error the old one stays.
    [[nodiscard]] Result<void> load(std::string_view name = kDefaultName);
    [[nodiscard]] Result<void> loadFromValue(const Value& doc);
    // Back to nothing loaded; the next query loads the default file again.
    void reset();

    // The manifest name of the picture, after the picture folders.
    std::optional<std::string> resolvePicture(std::string_view name) const;
    bool hasPicture(std::string_view name) const { return resolvePicture(name).has_value(); }
    std::optional<Size> pictureSize(std::string_view name) const;

    const Sheet* findSheet(std::string_view file) const;
    // The first sheet (in manifest order) holding a frame of that name, and the frame.
    std::optional<std::pair<const Sheet*, Frame>> findFrame(std::string_view frameName) const;

    // Named files that are not pictures (sounds, particle descriptions).
    bool hasFile(std::string_view name) const;

    const std::vector<std::string>& pictureFolders() const { return folders_; }

private:
    ResourceManifest();
    void ensureLoaded() const;

    std::vector<std::string> folders_;
    std::map<std::string, Size, std::less<>> pictures_;
    std::vector<Sheet> sheets_;
    std::map<std::string, size_t, std::less<>> sheetIndex_;
    std::map<std::string, std::pair<size_t, size_t>, std::less<>> frameIndex_;
    std::map<std::string, bool, std::less<>> files_;
    bool loaded_ = false;
    bool tried_ = false;
};

// A content file that exists: shipped, or named in the manifest (pictures included).
bool contentAvailable(std::string_view name);

}  // namespace engine
