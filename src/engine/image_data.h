#pragma once
// The pixels of a picture file, for hit tests against its transparent areas. The headless build
// decodes no pictures (the package holds placeholders), so without a decoder every picture reads
// as unknown; the window build installs its decoder, tests install a fake.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ImageData {
    int width = 0;
    int height = 0;
    // Four bytes per pixel (red, green, blue, alpha), rows from the top.
    std::vector<uint8_t> rgba;

    // The alpha of the pixel at (x, y), origin at the top left; nothing outside the picture or
    // for pixel data shorter than its size.
    std::optional<uint8_t> alphaAt(int x, int y) const;
};

// Reads a picture by its package name ("res/ui/Resources/common_yq/btn_blue.astc").
using ImageDecoder = std::function<std::optional<ImageData>(std::string_view packageName)>;

// Installs the decoder; an empty one restores the headless state (no pictures decoded).
void setImageDecoder(ImageDecoder decoder);

// The pixels of a picture named as sprites name it (looked up through the resource manifest's
// picture folders); nothing for a name that is not confined to the package, a picture the
// manifest lacks, or without a decoder.
std::optional<ImageData> loadImageData(std::string_view name);

}  // namespace engine
