/*
 * Turns a text font descriptor into a BitmapFont and shares the result by file name.
 * BitmapFontCache::load reads the text and calls parse, which walks it line by line, splits each
 * line with splitRecord and stores the fields according to the tag. The first bad record ends
 * parsing with an error, so a caller gets a complete font or none. Only successful fonts enter the
 * cache.
 */
#include "engine/bitmap_font.h"

#include <charconv>
#include <vector>

#include "engine/content_files.h"

namespace engine {

namespace {

// The tag and fields are views into the descriptor text, so a Record must not outlive it; parse
// copies what it keeps.
struct Record {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> fields;

    // Returns a pointer so that a missing key (null) differs from a key with an empty value. If a
    // key is repeated, the first one wins.
    const std::string_view* find(std::string_view key) const {
        for (const auto& [k, v] : fields) {
            if (k == key) return &v;
        }
        return nullptr;
    }
};

// Counting '\r' as blank lets files with Windows line ends parse without a stray character on the
// last value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// For example, the line char id=65 width=10 gives the tag "char" and the fields id "65" and width
// "10". A key with no '=' is kept with an empty value.
Record splitRecord(std::string_view line) {
    Record r;
    size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    size_t start = i;
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    r.tag = line.substr(start, i - start);
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i >= line.size()) break;
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isBlank(line[i]))
            ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                size_t close = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line. The index then ends one past the
                // size, which the loop conditions tolerate because they test with less-than.
                if (close == std::string_view::npos) close = line.size();
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                size_t valueStart = i;
                while (i < line.size() && !isBlank(line[i]))
                    ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        r.fields.emplace_back(key, value);
    }
    return r;
}

// Accepts whole numbers only, and the entire text must be used: "-3" parses, while "12.5", "7px",
// an empty value and an overflowing number fail. out is written only on success.
bool toNumber(std::string_view text, double& out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = static_cast<double>(v);
    return true;
}

// Keeps the trailing slash so a page name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and a name without a slash gives an empty prefix.
std::string folderOf(std::string_view file) {
    size_t slash = file.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

}  // namespace

Result<Ref<BitmapFont>> BitmapFont::parse(std::string_view text, std::string file) {
    auto font = makeRef<BitmapFont>();
    font->file_ = std::move(file);
    std::string folder = folderOf(font->file_);
    size_t lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        Record r = splitRecord(line);
        // Blank lines are skipped only after lineNo is raised, so error messages give the real
        // line in the file.
        if (r.tag.empty()) continue;

        auto fail = [&](std::string_view why) {
            return Error{font->file_ + ":" + std::to_string(lineNo) + ": " + std::string(why)};
        };
        auto number = [&](std::string_view key, double& out, bool required) -> bool {
            const std::string_view* v = r.find(key);
            // An absent optional key leaves out at its default and counts as success; a key that
            // is present but malformed fails even when optional.
            if (!v) return !required;
            return toNumber(*v, out);
        };

        if (r.tag == "info") {
            if (const auto* face = r.find("face")) font->face_ = std::string(*face);
            double size = 0;
            if (!number("size", size, false)) return fail("bad size");
            // Some tools write negative sizes for pixel heights.
            font->size_ = size < 0 ? -size : size;
        } else if (r.tag == "common") {
            if (!number("lineHeight", font->lineHeight_, false) || font->lineHeight_ < 0)
                return fail("bad lineHeight");
            if (!number("base", font->base_, false)) return fail("bad base");
        } else if (r.tag == "page") {
            double id = 0;
            const std::string_view* f = r.find("file");
            if (!number("id", id, true) || !f) return fail("a page needs an id and a file");
            font->pages_[static_cast<int>(id)] = folder + std::string(*f);
        } else if (r.tag == "char") {
            double id = -1;
            BitmapGlyph g;
            double x = 0, y = 0, w = 0, h = 0, page = 0;
            if (!r.find("id")) return fail("a char needs an id");
            // The range check also keeps the later cast to char32_t within valid values.
            if (!number("id", id, true) || id < 0 || id > 0x10FFFF) return fail("bad char id");
            if (!number("x", x, false) || !number("y", y, false) || !number("width", w, false) ||
                !number("height", h, false) || !number("xoffset", g.xOffset, false) ||
                !number("yoffset", g.yOffset, false) || !number("xadvance", g.xAdvance, false) ||
                !number("page", page, false))
                return fail("bad number in a char");
            // Only the extents must not be negative; offsets and advance may be.
            if (w < 0 || h < 0) return fail("negative char size");
            g.rect = Rect(x, y, w, h);
            g.page = static_cast<int>(page);
            font->glyphs_[static_cast<char32_t>(id)] = g;
        } else if (r.tag == "kerning") {
            double first = 0, second = 0, amount = 0;
            if (!number("first", first, true) || !number("second", second, true) ||
                !number("amount", amount, true) || first < 0 || second < 0 || first > 0x10FFFF ||
                second > 0x10FFFF)
                return fail("bad kerning");
            // The pair is ordered, so A before V and V before A are separate entries; a repeated
            // pair takes the later amount.
            font->kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
        }
    }
    // Done after the loop because info and common may come in either order. With lineHeight 32 and
    // no info size, the size becomes 32.
    if (font->size_ <= 0) font->size_ = font->lineHeight_;
    return font;
}

const BitmapGlyph* BitmapFont::glyph(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    // The pointer refers to the map's own entry, so it must not be used after the font is gone;
    // callers have to handle null for a character the font lacks.
    return it == glyphs_.end() ? nullptr : &it->second;
}

double BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

BitmapFontCache& BitmapFontCache::instance() {
    static BitmapFontCache cache;
    return cache;
}

Result<Ref<BitmapFont>> BitmapFontCache::load(std::string_view file) {
    // Lookup is by the exact path text, and callers asking for the same path share one font
    // object. Failures are not stored, so a later call reads the file again.
    if (auto it = fonts_.find(file); it != fonts_.end()) return it->second;
    auto text = content::readText(file);
    if (!text) return Error{"bitmap font " + std::string(file) + ": " + text.error().message};
    auto font = BitmapFont::parse(*text, std::string(file));
    if (!font) return font.error();
    fonts_.emplace(std::string(file), *font);
    return font;
}

}  // namespace engine
