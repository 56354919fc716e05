#include "engine/sdl/text_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>

#include "base/log.h"
#include "engine/content_files.h"
#include "engine/resource_manifest.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/surface_draw.h"

namespace engine::sdl {

namespace {

constexpr std::string_view kTag = "[window]";

bool isFontFile(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

bool fileReadable(std::string_view path) {
    std::ifstream in{std::string(path)};
    return in.good();
}

// Whether the font has a glyph for every character of the UTF-8 text (a malformed byte counts
// as provided: the renderer shows its own replacement).
bool providesAll(TTF_Font* font, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        if (extra < 0 || i + extra >= text.size()) {
            ++i;
            continue;
        }
        Uint32 code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        if (code >= 0x20 && !TTF_GlyphIsProvided32(font, code)) return false;
    }
    return true;
}

}  // namespace

Result<std::unique_ptr<TextRenderer>> TextRenderer::create(SDL_Renderer* renderer,
                                                           bool keepPixels) {
    for (std::string_view path : {kDefaultFont, kDefaultBoldFont}) {
        if (!fileReadable(path))
            return Error{"the font " + std::string(path) + " is missing (fonts-dejavu-core)"};
    }
    if (TTF_Init() != 0) return Error{std::string("SDL_ttf: ") + TTF_GetError()};
    std::unique_ptr<TextRenderer> text(new TextRenderer(renderer, keepPixels));
    text->regular_.path = kDefaultFont;
    text->bold_.path = kDefaultBoldFont;
    return text;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, t] : texts_)
        surface_draw::destroyTexture(t.texture.texture);
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f.font);
    TTF_Quit();
}

const TextRenderer::FontFile& TextRenderer::fileFor(const TextStyle& style, bool& synthesiseBold) {
    synthesiseBold = false;
    if (!style.font.empty() && isFontFile(style.font)) {
        auto it = files_.find(style.font);
        if (it == files_.end()) {
            std::unique_ptr<FontFile> found;
            std::vector<std::string> names{style.font};
            for (const std::string& folder : ResourceManifest::instance().pictureFolders()) {
                if (!folder.empty()) names.push_back(folder + style.font);
            }
            for (const std::string& name : names) {
                if (!content::exists(name)) continue;
                Result<std::string> bytes = content::readText(name);
                if (!bytes) continue;
                found = std::make_unique<FontFile>();
                found->bytes = std::move(*bytes);
                break;
            }
            if (!found)
                logf(LogLevel::Info, kTag, "no font {}; using the default font", style.font);
            it = files_.emplace(style.font, std::move(found)).first;
        }
        if (it->second) {
            synthesiseBold = style.bold;
            return *it->second;
        }
    }
    return style.bold ? bold_ : regular_;
}

TTF_Font* TextRenderer::fontFor(const TextStyle& style) {
    bool synthesiseBold = false;
    const FontFile& file = fileFor(style, synthesiseBold);
    return openFont(file, style.font, style, synthesiseBold);
}

TTF_Font* TextRenderer::openFont(const FontFile& file, const std::string& name,
                                 const TextStyle& style, bool synthesiseBold) {
    const int size = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::string key = (file.path.empty() ? name : file.path) + '|' + std::to_string(size) +
                            '|' + std::to_string(style.outline);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        TTF_Font* font = nullptr;
        if (!file.path.empty()) {
            font = TTF_OpenFont(file.path.c_str(), size);
        } else {
            SDL_RWops* rw =
                SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
            font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        }
        if (!font) {
            logf(LogLevel::Warn, kTag, "cannot open the font {}: {}", key, TTF_GetError());
            return nullptr;
        }
        TTF_SetFontOutline(font, std::max(0, style.outline));
        it = fonts_.emplace(key, Font{font, frame_}).first;
    }
    it->second.lastUsed = frame_;
    int flags = TTF_STYLE_NORMAL;
    if (synthesiseBold) flags |= TTF_STYLE_BOLD;
    if (style.italic) flags |= TTF_STYLE_ITALIC;
    if (style.underline) flags |= TTF_STYLE_UNDERLINE;
    if (style.strikethrough) flags |= TTF_STYLE_STRIKETHROUGH;
    if (TTF_GetFontStyle(it->second.font) != flags) TTF_SetFontStyle(it->second.font, flags);
    return it->second.font;
}

const TextTexture* TextRenderer::render(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    const std::string key = style.font + '|' + std::to_string(style.pixelSize) + '|' +
                            std::to_string(style.outline) + '|' + char('0' + style.bold) +
                            char('0' + style.italic) + char('0' + style.underline) +
                            char('0' + style.strikethrough) + '|' + std::string(text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* font = fontFor(style);
        if (!font) return nullptr;
        if (!providesAll(font, text) && fileReadable(kFallbackFont)) {
            if (fallback_.path.empty()) fallback_.path = kFallbackFont;
            if (TTF_Font* other = openFont(fallback_, fallback_.path, style, style.bold))
                font = other;
        }
        const std::string line(text);
        SurfacePtr surface(
            TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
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
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            surface_draw::destroyTexture(it->second.texture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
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
