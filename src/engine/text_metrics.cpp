/*
 * Measures text and breaks it into lines. breakLines splits at line feeds and hands each paragraph
 * to breakParagraph, which turns it into glyphs with advances, fills a line greedily and, on
 * overflow, searches back for the best place to end it. It takes widths from the caller's advance
 * function, while measureLine asks the installed metric, so the two agree only when that function
 * uses the same metric and spacing.
 */
#include "engine/text_metrics.h"

#include "base/utf8.h"

namespace engine {

namespace {

class HeadlessMetrics final : public FontMetrics {
public:
    double advance(char32_t, std::string_view, double fontSize) const override {
        return fontSize * kHeadlessAdvance;
    }
    double lineHeight(std::string_view, double fontSize) const override { return fontSize; }
};

std::unique_ptr<FontMetrics> gMetrics;

bool isSpace(std::string_view ch) {
    return ch == " " || ch == "\t";
}

struct Glyph {
    std::string_view ch;
    double advance;
};

double widthOf(const std::vector<Glyph>& glyphs, size_t from, size_t to, double spacing) {
    double w = 0;
    // Spacing goes between glyphs only: three of width 5 with spacing 2 measure 19.
    for (size_t i = from; i < to; ++i)
        w += glyphs[i].advance + (i + 1 < to ? spacing : 0);
    return w;
}

void emit(std::vector<TextLine>& out, const std::vector<Glyph>& glyphs, size_t from, size_t to,
          double spacing) {
    TextLine line;
    for (size_t i = from; i < to; ++i)
        line.text += glyphs[i].ch;
    line.width = widthOf(glyphs, from, to, spacing);
    out.push_back(std::move(line));
}

// Example with advance 5 and maxWidth 20: in "ab cd" the d would reach 25, the search finds the
// space, and the lines are "ab" and "cd", each 10 wide. An empty paragraph still gives one empty
// line, so a blank line in the text keeps its place.
void breakParagraph(std::string_view text, const AdvanceFn& advance, double maxWidth,
                    double spacing, std::vector<TextLine>& out) {
    std::vector<Glyph> glyphs;
    for (std::string_view ch : utf8Chars(text))
        glyphs.push_back(Glyph{ch, advance(ch)});
    if (maxWidth <= 0) {
        emit(out, glyphs, 0, glyphs.size(), spacing);
        return;
    }
    size_t start = 0;
    double width = 0;
    for (size_t i = start; i < glyphs.size(); ++i) {
        double next = width + (i > start ? spacing : 0) + glyphs[i].advance;
        // The small tolerance keeps rounding in the sums from breaking a line that fits exactly.
        // The first glyph is taken however wide it is, so i is past start whenever the search
        // below runs.
        if (next <= maxWidth + 1e-9 || i == start) {
            width = next;
            continue;
        }
        // glyphs[i] does not fit: find where the line ends.
        size_t end = i;  // the line is [start, end)
        size_t resume = i;
        bool found = false;
        // j runs from i down to start + 1, so the latest break wins; beginning at i lets a space
        // that itself overflows end the line.
        for (size_t j = i + 1; j-- > start + 1;) {
            // A break before glyph j.
            bool spaceBefore = isSpace(glyphs[j - 1].ch);
            bool spaceAt = isSpace(glyphs[j].ch);
            if (spaceAt || spaceBefore) {
                size_t e = j;
                while (e > start && isSpace(glyphs[e - 1].ch))
                    --e;
                size_t r = j;
                while (r < glyphs.size() && isSpace(glyphs[r].ch))
                    ++r;
                if (e > start) {
                    end = e;
                    resume = r;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            for (size_t j = i; j > start; --j) {
                if (isWideCharacter(utf8Decode(glyphs[j].ch)) ||
                    isWideCharacter(utf8Decode(glyphs[j - 1].ch))) {
                    end = resume = j;
                    found = true;
                    break;
                }
            }
        }
        if (!found) end = resume = i;
        emit(out, glyphs, start, end, spacing);
        start = resume;
        width = 0;
        // The loop's ++i steps past glyphs[start], so its advance is put into width below.
        i = start;
        // Spaces dropped at the break may have been the last glyphs; no empty line follows then.
        if (start >= glyphs.size()) return;
        width = glyphs[start].advance;
    }
    emit(out, glyphs, start, glyphs.size(), spacing);
}

}  // namespace

// Destroys the old metric, so a reference got from fontMetrics() must not be kept across this
// call.
void setFontMetrics(std::unique_ptr<FontMetrics> metrics) {
    gMetrics = std::move(metrics);
}

const FontMetrics& fontMetrics() {
    static const HeadlessMetrics headless;
    if (gMetrics) return *gMetrics;
    return headless;
}

bool isWideCharacter(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

std::vector<TextLine> breakLines(std::string_view text, const AdvanceFn& advance, double maxWidth,
                                 double letterSpacing) {
    std::vector<TextLine> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        breakParagraph(para, advance, maxWidth, letterSpacing, out);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

double measureLine(std::string_view text, std::string_view fontFile, double fontSize,
                   double letterSpacing) {
    const FontMetrics& m = fontMetrics();
    double w = 0;
    size_t n = 0;
    for (std::string_view ch : utf8Chars(text)) {
        w += m.advance(utf8Decode(ch), fontFile, fontSize);
        ++n;
    }
    if (n > 1) w += letterSpacing * static_cast<double>(n - 1);
    return w;
}

}  // namespace engine
