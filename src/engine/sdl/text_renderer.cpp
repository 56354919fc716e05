/*
 * Turns strings into textures with SDL_ttf and caches both the textures and the opened fonts.
 * render looks a text up by its style and content; on a miss renderRuns chooses the fonts and
 * draws a surface, which becomes the cached texture. Each use stamps an entry with the current
 * frame, and endFrame advances that frame and drops entries left unused too long. The pointers
 * handed out belong to the caches, so callers must not free them or hold them across endFrame.
 */
#include "engine/sdl/text_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/surface_draw.h"

namespace engine::sdl {

Result<std::unique_ptr<TextRenderer>> TextRenderer::create(SDL_Renderer* renderer,
                                                           bool keepPixels) {
    Result<std::unique_ptr<FontFiles>> files = FontFiles::create();
    if (!files) return files.error();
    return std::unique_ptr<TextRenderer>(new TextRenderer(renderer, keepPixels, std::move(*files)));
}

TextRenderer::~TextRenderer() {
    // Textures go through destroyTexture so that their kept pixels are freed too. This has to run
    // while the SDL renderer still exists, because destroying a renderer destroys its textures.
    for (auto& [key, t] : texts_)
        surface_draw::destroyTexture(t.texture.texture);
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f.font);
}

TTF_Font* TextRenderer::fontFor(const TextStyle& style) {
    bool synthesiseBold = false;
    const FontFile& file = files_->fileFor(style.font, style.bold, synthesiseBold);
    return openFont(file, style.font, style, synthesiseBold);
}

TTF_Font* TextRenderer::openFont(const FontFile& file, const std::string& name,
                                 const TextStyle& style, bool synthesiseBold) {
    const int size = FontFiles::clampSize(style.pixelSize);
    // Bold, italic and the line styles are not in the key: they are set on the shared font at each
    // request. A returned font therefore carries the styles of the latest request for its key.
    const std::string key = (file.path.empty() ? name : file.path) + '|' + std::to_string(size) +
                            '|' + std::to_string(style.outline);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        TTF_Font* font = FontFiles::open(file, name, size, style.outline);
        if (!font) return nullptr;
        it = fonts_.emplace(key, Font{font, frame_}).first;
    }
    it->second.lastUsed = frame_;
    int flags = TTF_STYLE_NORMAL;
    if (synthesiseBold) flags |= TTF_STYLE_BOLD;
    if (style.italic) flags |= TTF_STYLE_ITALIC;
    if (style.underline) flags |= TTF_STYLE_UNDERLINE;
    if (style.strikethrough) flags |= TTF_STYLE_STRIKETHROUGH;
    // Setting a style can flush SDL_ttf's cached glyphs, so it is set only when it differs.
    if (TTF_GetFontStyle(it->second.font) != flags) TTF_SetFontStyle(it->second.font, flags);
    return it->second.font;
}

// Returns a surface the caller owns, or null on failure. The second font is opened only when the
// first lacks a character; if there is none, the first draws the whole text.
SDL_Surface* TextRenderer::renderRuns(std::string_view text, const TextStyle& style) {
    TTF_Font* font = fontFor(style);
    if (!font) return nullptr;
    TTF_Font* other = nullptr;
    if (!providesAll(font, text)) {
        if (const FontFile* fallback = files_->fallback())
            other = openFont(*fallback, fallback->path, style, style.bold);
    }
    const SDL_Color white{255, 255, 255, 255};
    if (!other) return TTF_RenderUTF8_Blended(font, std::string(text).c_str(), white);

    // Runs of one font each, put side by side on a common baseline.
    struct Run {
        SurfacePtr pixels;
        int ascent = 0;
    };
    std::vector<Run> runs;
    const std::vector<std::string_view> chars = utf8Chars(text);
    for (size_t i = 0; i < chars.size();) {
        // Text such as "ab中c", with only 中 lacking, splits into "ab", "中" and "c". The inner loop
        // takes at least the character just tested, so the outer one moves on.
        const bool lacking = !providesAll(font, chars[i]);
        std::string run;
        for (; i < chars.size() && !providesAll(font, chars[i]) == lacking; ++i)
            run += chars[i];
        TTF_Font* f = lacking ? other : font;
        SurfacePtr pixels(TTF_RenderUTF8_Blended(f, run.c_str(), white));
        if (!pixels) return nullptr;
        runs.push_back(Run{std::move(pixels), TTF_FontAscent(f)});
    }
    // Ascent and descent are maximised separately. Runs with ascent 20 and height 26, and ascent
    // 24 and height 28, need 24 + 6 = 30 rows, and the first run starts at row 4.
    int width = 0, ascent = 0, descent = 0;
    for (const Run& r : runs) {
        width += r.pixels->w;
        ascent = std::max(ascent, r.ascent);
        descent = std::max(descent, r.pixels->h - r.ascent);
    }
    SDL_Surface* line =
        SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!line) return nullptr;
    SDL_FillRect(line, nullptr, 0);
    int x = 0;
    for (const Run& r : runs) {
        // Blending onto the transparent line would darken the soft glyph edges; NONE copies colour
        // and alpha unchanged.
        SDL_SetSurfaceBlendMode(r.pixels.get(), SDL_BLENDMODE_NONE);
        SDL_Rect to{x, ascent - r.ascent, r.pixels->w, r.pixels->h};
        SDL_BlitSurface(r.pixels.get(), nullptr, line, &to);
        x += r.pixels->w;
    }
    return line;
}

const TextTexture* TextRenderer::render(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    // A style field that changes the pixels has to be part of this key, or text cached with
    // another look would be returned.
    const std::string key = style.font + '|' + std::to_string(style.pixelSize) + '|' +
                            std::to_string(style.outline) + '|' + char('0' + style.bold) +
                            char('0' + style.italic) + char('0' + style.underline) +
                            char('0' + style.strikethrough) + '|' + std::string(text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        SurfacePtr surface(renderRuns(text, style));
        // Failures are not cached, so the same text is tried again at the next call.
        if (!surface) return nullptr;
        SDL_Texture* texture = surface_draw::createTexture(renderer_, surface.get(), keepPixels_);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = texts_.emplace(key, Text{{texture, surface->w, surface->h}, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.texture;
}

void TextRenderer::endFrame() {
    ++frame_;
    // A sweep now and then is enough: the cache only has to stay bounded.
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // As sweeps come every 60 frames, an entry can outlive the limit by up to 59 frames.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            surface_draw::destroyTexture(it->second.texture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // A cached text does not refresh its font's stamp, so a font may be closed while its textures
    // live on; the next miss opens it again.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
