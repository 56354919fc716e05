#pragma once
// RichText: a widget made of runs laid out in lines: text runs (colour, opacity, font, size and
// style flags), images (a picture file or frame, at its own size or a given one) and line
// breaks. Text is shown exactly as given: the widget never interprets markup in it, so player
// text can go into a run as it is; the markup language is read elsewhere.
//
// Layout: with a width of 0 (the default) lines break only at line feeds and line-break
// elements, and the widget takes its natural size. With a width set (setContentSize; a height of
// 0 follows the lines) a run that reaches the edge breaks like a label (text_metrics.h): at its
// last space, between wide characters, else by character; a word that starts where the line
// already has content and has no break of its own moves to the next line whole; an image that
// does not fit starts a new line (and stays alone there when it is wider than the line). Every
// line feed in a run ends its line, one at the very end included; a line that broke at the spaces
// just before a line feed ends there once, not twice. Lines stack downwards with
// the vertical space between them; each line is as tall as its tallest run (an empty line as
// tall as the font of the run that ended it), runs sit on the line's bottom, and lines align
// left, centre or right within the width.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

// Style flags of a text run, as the markup's style codes carry them.
namespace richstyle {
inline constexpr uint32_t kItalics = 1;
inline constexpr uint32_t kBold = 2;
inline constexpr uint32_t kUnderline = 4;
inline constexpr uint32_t kStrikethrough = 8;
}  // namespace richstyle

struct RichElement {
    enum class Kind { Text, Image, NewLine };

    Kind kind = Kind::Text;
    int tag = 0;
    Color3B color;
    uint8_t opacity = 255;
    // Text runs.
    std::string text;
    std::string fontName;
    double fontSize = 0;
    uint32_t flags = 0;
    // Images: 0 keeps the picture's own width or height.
    std::string picture;
    PictureSource source = PictureSource::File;
    double width = 0;
    double height = 0;

    static RichElement makeText(int tag, Color3B color, uint8_t opacity, std::string text,
                                std::string fontName, double fontSize, uint32_t flags = 0);
    static RichElement makeImage(int tag, Color3B color, uint8_t opacity, std::string picture,
                                 PictureSource source = PictureSource::File, double width = 0,
                                 double height = 0);
    static RichElement makeNewLine(int tag, Color3B color, uint8_t opacity);
};

// One placed piece of a run.
struct RichFragment {
    size_t element = 0;  // index into the elements
    RichElement::Kind kind = RichElement::Kind::Text;
    std::string text;      // text runs
    Rect rect;             // in the widget's node space
    bool missing = false;  // an image whose picture is missing (it takes no room)
};

struct RichLine {
    std::vector<RichFragment> fragments;
    double width = 0;
    double height = 0;
    double bottom = 0;  // y of the line's bottom in node space
};

class RichText : public Widget {
public:
    RichText();
    static Ref<RichText> create();
    const char* typeName() const override { return "RichText"; }
    Ref<Node> clone() const override;

    void pushBackElement(RichElement element);
    // Appends many with one layout (every single change lays the whole widget out again).
    void pushBackElements(std::vector<RichElement> elements);
    // An index past the end appends.
    void insertElement(RichElement element, size_t index);
    void removeElement(size_t index);
    void removeAllElements();
    const std::vector<RichElement>& getElements() const { return richProps_.elements; }

    void setVerticalSpace(double space);
    double getVerticalSpace() const { return richProps_.verticalSpace; }
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return richProps_.hAlign; }

    // The size an image element takes: its own width and height where given, else its
    // picture's; nothing when the picture is missing.
    static std::optional<Size> imageSize(const RichElement& image);

    // Lays the runs out now (every change does it too) and returns the size.
    Size formatText();
    const std::vector<RichLine>& getLines() const { return lines_; }
    // The text as laid out: the lines' texts joined by line feeds.
    std::string getLaidOutText() const;

    std::optional<std::string> inspectText() const override { return getLaidOutText(); }

protected:
    void copyRichState(const RichText& source);
    void onSizeChanged() override;

private:
    void layout();

    // What clone() copies of the rich text, in one assignment.
    struct Props {
        std::vector<RichElement> elements;
        double verticalSpace = 0;
        TextHAlignment hAlign = TextHAlignment::Left;
        double fixedWidth = 0;
        double fixedHeight = 0;
    };
    Props richProps_;
    std::vector<RichLine> lines_;
    bool inLayout_ = false;
};

}  // namespace engine
