#pragma once
// Bitmap fonts from ".fnt" descriptors in their text form: our own parser and a cache by file.
//
// The text form is one record per line: a tag ("info", "common", "page", "chars", "char",
// "kernings", "kerning") followed by key=value pairs; values may be quoted. The parser reads
// info size, common lineHeight and base, page id and file (taken relative to the descriptor's
// folder), char id, x, y, width, height, xoffset, yoffset and xadvance, and kerning first,
// second and amount; other keys and tags are skipped. A char without an id, a number that does
// not parse, a negative size or a code point beyond U+10FFFF is an error naming the line.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "base/ref.h"
#include "base/result.h"
#include "engine/geometry.h"

namespace engine {

struct BitmapGlyph {
    Rect rect;  // on its page, in pixels
    double xOffset = 0;
    double yOffset = 0;
    double xAdvance = 0;
    int page = 0;
};

class BitmapFont : public RefCounted {
public:
    // Parses the text form; `file` names the descriptor for page paths and messages.
    [[nodiscard]] static Result<Ref<BitmapFont>> parse(std::string_view text, std::string file);

    const std::string& getFile() const { return file_; }
    const std::string& getFace() const { return face_; }
    // The size the font was drawn at (info size); labels scale from it.
    double getSize() const { return size_; }
    double getLineHeight() const { return lineHeight_; }
    double getBase() const { return base_; }
    // Page id to its picture path.
    const std::map<int, std::string>& getPages() const { return pages_; }

    const BitmapGlyph* glyph(char32_t codePoint) const;
    double kerning(char32_t first, char32_t second) const;
    size_t glyphCount() const { return glyphs_.size(); }

private:
    std::string file_;
    std::string face_;
    double size_ = 0;
    double lineHeight_ = 0;
    double base_ = 0;
    std::map<int, std::string> pages_;
    std::map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, double> kernings_;
};

class BitmapFontCache {
public:
    static BitmapFontCache& instance();
    // The font of a descriptor in the content, parsed once; an error when missing or invalid.
    [[nodiscard]] Result<Ref<BitmapFont>> load(std::string_view file);
    void clear() { fonts_.clear(); }

private:
    BitmapFontCache() = default;
    std::map<std::string, Ref<BitmapFont>, std::less<>> fonts_;
};

}  // namespace engine
