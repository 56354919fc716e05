#pragma once
// TextRenderer: text drawn with SDL_ttf. A style names a TrueType file of the content (looked up
// as given and under the manifest's picture folders); a name the content lacks, or none, draws in
// the default font, a font of the system's font package. Text renders white, so a draw tints it
// with its colour, and is kept per style and text while it is drawn: endFrame() drops the texts
// and fonts that went unused for a while.
//
// The window only draws: layout keeps measuring with the node tree's own metric
// (text_metrics.h), so text reads a little wider or narrower than its box.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

struct TextStyle {
    std::string font;  // a content file; empty for the default font
    int pixelSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int outline = 0;  // pixels around the glyphs
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextRenderer {
public:
    static constexpr std::string_view kDefaultFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view kDefaultBoldFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // For a text with glyphs the chosen font lacks (Chinese labels): the whole text in this one
    // (fonts-wqy-microhei), when it is installed.
    static constexpr std::string_view kFallbackFont =
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;
    // Frames a text or font stays after it was last drawn.
    static constexpr int64_t kKeepFrames = 120;

    // An error when SDL_ttf or the default font cannot be loaded.
    // `keepPixels`: each text keeps its pixels for drawing into a surface (surface_draw.h).
    [[nodiscard]] static Result<std::unique_ptr<TextRenderer>> create(SDL_Renderer* renderer,
                                                                      bool keepPixels);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Null for empty text or text the font cannot render.
    const TextTexture* render(std::string_view text, const TextStyle& style);
    void endFrame();
    size_t cachedTexts() const { return texts_.size(); }

private:
    struct FontFile {
        std::string path;   // a file of the system
        std::string bytes;  // or a content file, read once
    };
    struct Font {
        TTF_Font* font = nullptr;
        int64_t lastUsed = 0;
    };
    struct Text {
        TextTexture texture;
        int64_t lastUsed = 0;
    };

    TextRenderer(SDL_Renderer* renderer, bool keepPixels)
        : renderer_(renderer), keepPixels_(keepPixels) {}
    // The file a style draws with: a content font, else the default (bold) font.
    const FontFile& fileFor(const TextStyle& style, bool& synthesiseBold);
    TTF_Font* fontFor(const TextStyle& style);
    TTF_Font* openFont(const FontFile& file, const std::string& name, const TextStyle& style,
                       bool synthesiseBold);

    SDL_Renderer* renderer_;
    bool keepPixels_;
    std::map<std::string, std::unique_ptr<FontFile>, std::less<>> files_;  // null: not in content
    FontFile regular_;
    FontFile bold_;
    FontFile fallback_;
    std::map<std::string, Font, std::less<>> fonts_;
    std::map<std::string, Text, std::less<>> texts_;
    int64_t frame_ = 0;
};

}  // namespace engine::sdl
