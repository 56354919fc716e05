/*
 * Answers alpha lookups on decoded pixels and passes picture loading to one replaceable decoder,
 * with the name checked for confinement both before and after the manifest lookup.
 */
#include "engine/image_data.h"

#include "engine/content_files.h"
#include "engine/resource_manifest.h"

namespace engine {

namespace {

ImageDecoder& decoder() {
    static ImageDecoder d;
    return d;
}

}  // namespace

std::optional<uint8_t> ImageData::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    // Alpha is the fourth byte of a pixel: in a picture 10 wide, (2, 1) gives (1 * 10 + 2) * 4 + 3
    // = 51.
    size_t index =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3;
    if (index >= rgba.size()) return std::nullopt;
    return rgba[index];
}

void setImageDecoder(ImageDecoder d) {
    decoder() = std::move(d);
}

std::optional<ImageData> loadImageData(std::string_view name) {
    if (!decoder() || !content::isConfined(name)) return std::nullopt;
    std::optional<std::string> packaged = ResourceManifest::instance().resolvePicture(name);
    if (!packaged || !content::isConfined(*packaged)) return std::nullopt;
    return decoder()(*packaged);
}

}  // namespace engine
