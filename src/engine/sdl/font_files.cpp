/*
 * Chooses the font file for a name and opens SDL_ttf fonts from it. fileFor() answers from a cache
 * of content fonts or falls back to the two system faces; open() then makes a font from the
 * entry's path or, when that is empty, from its bytes. The entries belong to FontFiles, and fonts
 * opened from bytes keep reading them, so callers must close their fonts before the FontFiles
 * object goes.
 */
#include "engine/sdl/font_files.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>

#include "base/log.h"
#include "base/utf8.h"
#include "engine/content_files.h"
#include "engine/resource_manifest.h"

namespace engine::sdl {

namespace {

constexpr std::string_view kTag = "[window]";

// Tells a file name from a plain family name by its extension, in either case: "Title.TTF" is
// looked up in the content, "Arial" goes straight to the default font.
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

}  // namespace

Result<std::unique_ptr<FontFiles>> FontFiles::create() {
    // Checked before TTF_Init, so this error leaves nothing to shut down.
    for (std::string_view path : {kDefaultFont, kDefaultBoldFont}) {
        if (!fileReadable(path))
            return Error{"the font " + std::string(path) + " is missing (fonts-dejavu-core)"};
    }
    if (TTF_Init() != 0) return Error{std::string("SDL_ttf: ") + TTF_GetError()};
    std::unique_ptr<FontFiles> files(new FontFiles);
    files->regular_.path = kDefaultFont;
    files->bold_.path = kDefaultBoldFont;
    return files;
}

// Pairs with the TTF_Init of create(), which makes an object only after that succeeded.
FontFiles::~FontFiles() {
    TTF_Quit();
}

// The returned reference stays valid as long as this object: entries sit behind unique_ptr and are
// not erased, so callers may use the address as a key.
const FontFile& FontFiles::fileFor(std::string_view font, bool bold, bool& synthesiseBold) {
    synthesiseBold = false;
    if (!font.empty() && isFontFile(font)) {
        auto it = files_.find(font);
        if (it == files_.end()) {
            std::unique_ptr<FontFile> found;
            std::vector<std::string> names{std::string(font)};
            for (const std::string& folder : ResourceManifest::instance().pictureFolders()) {
                // The empty folder would repeat the plain name, which is already first in the
                // list.
                if (!folder.empty()) names.push_back(folder + std::string(font));
            }
            for (const std::string& name : names) {
                if (!content::exists(name)) continue;
                Result<std::string> bytes = content::readText(name);
                if (!bytes) continue;
                found = std::make_unique<FontFile>();
                found->bytes = std::move(*bytes);
                break;
            }
            if (!found) logf(LogLevel::Info, kTag, "no font {}; using the default font", font);
            // A miss is stored as null too, so a missing font is searched for and logged once, and
            // is not looked for again later.
            it = files_.emplace(std::string(font), std::move(found)).first;
        }
        if (it->second) {
            synthesiseBold = bold;
            return *it->second;
        }
    }
    // The default bold is a real face, so synthesiseBold stays false here.
    return bold ? bold_ : regular_;
}

const FontFile* FontFiles::fallback() {
    // The flag remembers a failed check as well, so the disk is probed once.
    if (!fallbackChecked_) {
        fallbackChecked_ = true;
        if (fileReadable(kFallbackFont)) fallback_.path = kFallbackFont;
    }
    return fallback_.path.empty() ? nullptr : &fallback_;
}

int FontFiles::clampSize(int pixelSize) {
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

TTF_Font* FontFiles::open(const FontFile& file, std::string_view name, int pixelSize, int outline) {
    const int size = clampSize(pixelSize);
    TTF_Font* font = nullptr;
    if (!file.path.empty()) {
        font = TTF_OpenFont(file.path.c_str(), size);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
        // The 1 hands rw to SDL_ttf, which closes it even when opening fails; the bytes themselves
        // are not copied.
        font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    }
    if (!font) {
        logf(LogLevel::Warn, kTag, "cannot open the font {} at {}: {}",
             file.path.empty() ? name : std::string_view(file.path), size, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontKerning(font, 0);
    TTF_SetFontOutline(font, std::max(0, outline));
    return font;
}

bool providesAll(TTF_Font* font, std::string_view text) {
    for (std::string_view ch : utf8Chars(text)) {
        const char32_t code = utf8Decode(ch);
        // Control characters such as a newline have no glyph to ask for and must not make a font
        // look incomplete. Empty text gives true.
        if (code >= 0x20 && !TTF_GlyphIsProvided32(font, code)) return false;
    }
    return true;
}

}  // namespace engine::sdl
