/*
 * Measures characters and lines with SDL_ttf and installs that as the engine's font metrics. A
 * query splits the face name, asks FontFiles for the file, takes a font at a whole pixel size from
 * a cache and scales the reading back to the exact font size. The cache fills on first use, and
 * its fonts depend on the FontFiles object held beside it.
 */
#include "engine/sdl/font_metrics.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/font_face.h"
#include "engine/sdl/font_files.h"

namespace engine::sdl {

namespace {

class TtfMetrics final : public FontMetrics {
public:
    explicit TtfMetrics(std::unique_ptr<FontFiles> files) : files_(std::move(files)) {}
    ~TtfMetrics() override {
        // Fonts must close before files_ is destroyed: its destructor shuts SDL_ttf down and frees
        // the bytes that content fonts read from.
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        fonts_.clear();
    }
    TtfMetrics(const TtfMetrics&) = delete;
    TtfMetrics& operator=(const TtfMetrics&) = delete;

    double advance(char32_t codePoint, std::string_view face, double fontSize) const override {
        if (fontSize <= 0) return 0;
        const auto [fontFile, bold] = splitFaceName(face);
        const int size = pixelSize(fontSize);
        TTF_Font* font = fontOf(fontFile, bold, size);
        // The fallback replaces the font only if it opens; otherwise the first font's own metrics
        // are used. It has a single face, so bold text emboldens it.
        if (font && codePoint >= 0x20 && !TTF_GlyphIsProvided32(font, codePoint)) {
            if (const FontFile* fallback = files_->fallback()) {
                if (TTF_Font* other = open(*fallback, fallback->path, bold, size)) font = other;
            }
        }
        int steps = 0;
        // Without a usable font or metric the advance is a fixed share of the font size, so layout
        // still gets a width.
        if (!font ||
            TTF_GlyphMetrics32(font, codePoint, nullptr, nullptr, nullptr, nullptr, &steps) != 0)
            return fontSize * kHeadlessAdvance;
        // Undoes the rounding and clamping of the size: at 13.4 the font opens at 13, and 8 steps
        // become 8 * 13.4 / 13, about 8.25. At 300 it opens at 256 and is scaled up.
        return steps * fontSize / size;
    }

    double lineHeight(std::string_view face, double fontSize) const override {
        if (fontSize <= 0) return 0;
        const std::string_view fontFile = splitFaceName(face).first;
        const int size = pixelSize(fontSize);
        // Asks for the regular face whatever the name says, so bold and regular text of one font
        // share a line height.
        TTF_Font* font = fontOf(fontFile, false, size);
        return font ? TTF_FontHeight(font) * fontSize / size : fontSize;
    }

private:
    static int pixelSize(double fontSize) {
        return FontFiles::clampSize(static_cast<int>(std::lround(fontSize)));
    }

    TTF_Font* fontOf(std::string_view name, bool bold, int size) const {
        bool synthesiseBold = false;
        const FontFile& file = files_->fileFor(name, bold, synthesiseBold);
        return open(file, std::string(name), synthesiseBold, size);
    }

    // Opened once per file, size and boldness; a font that failed stays null.
    TTF_Font* open(const FontFile& file, const std::string& name, bool synthesiseBold,
                   int size) const {
        // The file's address identifies it, which works because FontFiles keeps its entries in
        // place.
        const auto key = std::make_tuple(&file, synthesiseBold, size);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* font = FontFiles::open(file, name, size, 0);
        if (font && synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        // Storing a null as well keeps a broken font from being reopened and logged at each
        // character.
        fonts_.emplace(key, font);
        return font;
    }

    std::unique_ptr<FontFiles> files_;
    mutable std::map<std::tuple<const FontFile*, bool, int>, TTF_Font*> fonts_;
};

}  // namespace

Result<std::unique_ptr<FontMetrics>> makeWindowFontMetrics() {
    Result<std::unique_ptr<FontFiles>> files = FontFiles::create();
    if (!files) return files.error();
    return std::unique_ptr<FontMetrics>(new TtfMetrics(std::move(*files)));
}

Result<void> installWindowFontMetrics() {
    Result<std::unique_ptr<FontMetrics>> metrics = makeWindowFontMetrics();
    if (!metrics) return metrics.error();
    // Reached only on success, so after an error the metrics already in use stay.
    setFontMetrics(std::move(*metrics));
    return {};
}

}  // namespace engine::sdl
