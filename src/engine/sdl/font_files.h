#pragma once
// FontFiles: the TrueType files text is drawn and measured with. A font name names a content
// file (looked up as given and under the manifest's picture folders); a name the content lacks,
// or none, is the default font of the system's font package (its bold face for bold text). A
// character the chosen font lacks takes the fallback font, when it is installed. Fonts open
// without kerning, so a line is as wide as its characters' advances.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

struct FontFile {
    std::string path;   // a file of the system
    std::string bytes;  // or a content file, read once
};

class FontFiles {
public:
    static constexpr std::string_view kDefaultFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view kDefaultBoldFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // For characters the chosen font lacks (Chinese labels), when fonts-wqy-microhei is there.
    static constexpr std::string_view kFallbackFont =
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    // Starts SDL_ttf; an error when it or the default fonts cannot be had.
    [[nodiscard]] static Result<std::unique_ptr<FontFiles>> create();
    ~FontFiles();
    FontFiles(const FontFiles&) = delete;
    FontFiles& operator=(const FontFiles&) = delete;

    // The file a font name draws with; `synthesiseBold` tells that a content font has no bold
    // face, so SDL_ttf emboldens it.
    const FontFile& fileFor(std::string_view font, bool bold, bool& synthesiseBold);
    // Null when the fallback font is not installed.
    const FontFile* fallback();
    // A font of the file at a pixel size (clamped) with an outline; null (logged) on failure.
    static TTF_Font* open(const FontFile& file, std::string_view name, int pixelSize, int outline);
    static int clampSize(int pixelSize);

private:
    FontFiles() = default;

    std::map<std::string, std::unique_ptr<FontFile>, std::less<>> files_;  // null: not in content
    FontFile regular_;
    FontFile bold_;
    FontFile fallback_;
    bool fallbackChecked_ = false;
};

// Whether the font has a glyph for every character of the UTF-8 text (a malformed byte counts
// as provided: the renderer shows its own replacement).
bool providesAll(TTF_Font* font, std::string_view text);

}  // namespace engine::sdl
