#pragma once
// Text measurement and line breaking for labels and rich text.
//
// Headless, and in every test, the metric is fixed and stated here once: every UTF-8 character
// advances half the font size (kHeadlessAdvance x size) and a line is as tall as the font size.
// Bold, italics and outlines do not change the advance. The window build installs real font
// metrics through setFontMetrics.
//
// Breaking: a line feed always ends a line. With a width above 0, a line ends before the
// character that would make it wider: at the last space of the line when there is one (the
// spaces at the break are dropped), else between two characters of which one is a wide (CJK)
// character, else before the overflowing character. A line always keeps at least one character.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr double kHeadlessAdvance = 0.5;

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual double advance(char32_t codePoint, std::string_view fontFile,
                           double fontSize) const = 0;
    virtual double lineHeight(std::string_view fontFile, double fontSize) const = 0;
};

// Replaces the metric; null restores the headless one.
void setFontMetrics(std::unique_ptr<FontMetrics> metrics);
const FontMetrics& fontMetrics();

struct TextLine {
    std::string text;
    double width = 0;
};

// The advance of one character (a view of its UTF-8 bytes).
using AdvanceFn = std::function<double(std::string_view character)>;

// Breaks text into lines by the rules above. Letter spacing is added between the characters
// of a line.
std::vector<TextLine> breakLines(std::string_view text, const AdvanceFn& advance, double maxWidth,
                                 double letterSpacing = 0);

// The width of one line of text with the installed metric.
double measureLine(std::string_view text, std::string_view fontFile, double fontSize,
                   double letterSpacing = 0);

// Whether a character breaks like CJK text (a break is allowed on either side).
bool isWideCharacter(char32_t codePoint);

}  // namespace engine
