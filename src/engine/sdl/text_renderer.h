#pragma once
// TextRenderer: text drawn with SDL_ttf in the fonts of font_files.h; characters the style's font
// lacks draw in the fallback font, the rest in the style's. Text renders white, so a draw tints
// it with its colour, and is kept per style and text while it is drawn: endFrame() drops the
// texts and fonts that went unused for a while. The window measures with the same fonts
// (font_metrics.h), so a line is drawn as wide as it was laid out.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/sdl/font_files.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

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
    struct Font {
        TTF_Font* font = nullptr;
        int64_t lastUsed = 0;
    };
    struct Text {
        TextTexture texture;
        int64_t lastUsed = 0;
    };

    TextRenderer(SDL_Renderer* renderer, bool keepPixels, std::unique_ptr<FontFiles> files)
        : renderer_(renderer), keepPixels_(keepPixels), files_(std::move(files)) {}
    TTF_Font* fontFor(const TextStyle& style);
    TTF_Font* openFont(const FontFile& file, const std::string& name, const TextStyle& style,
                       bool synthesiseBold);
    // The text's pixels: runs of characters the style's font lacks in the fallback font.
    SDL_Surface* renderRuns(std::string_view text, const TextStyle& style);

    SDL_Renderer* renderer_;
    bool keepPixels_;
    std::unique_ptr<FontFiles> files_;
    std::map<std::string, Font, std::less<>> fonts_;
    std::map<std::string, Text, std::less<>> texts_;
    int64_t frame_ = 0;
};

}  // namespace engine::sdl
