#pragma once
// Label: a text node in a TrueType font, the system font or a bitmap font (".fnt"), with colour,
// outline, shadow, glow, bold, italics, letter spacing, line spacing, a wrap width or a fixed
// box, and alignment. The content size follows the text: the widest line by the lines' height,
// or the fixed box.
//
// Measurement: TrueType and system fonts use the installed font metric (text_metrics.h; fixed
// in tests); bitmap fonts use their glyphs' advances and kerning, scaled by the font size over
// the size the font was drawn at. Line breaking follows text_metrics.h.
//
// Letters: getLetter(i) gives the sprite of the i-th character as laid out (line feeds, and the
// spaces dropped where a line wraps, do not count), made
// on first use and kept until the text or its layout changes; its colour, scale, visibility and
// actions are the letter's own and show on top of the label's (the label cascades colour and
// opacity). A character a bitmap font lacks has no letter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/bitmap_font.h"
#include "engine/node.h"
#include "engine/text_metrics.h"

namespace engine {

class Sprite;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };
enum class LabelEffect { Outline, Shadow, Glow, Bold, Italics, All };

struct LabelOutline {
    Color4B color;
    double size = 0;
};

struct LabelShadow {
    Color4B color;
    Vec2 offset;
    double blur = 0;
};

class Label : public Node {
public:
    enum class Kind { SystemFont, TTF, BMFont };

    Label();
    static Ref<Label> create();
    static Ref<Label> createWithTTF(std::string_view text, std::string_view fontFile,
                                    double fontSize, Size dimensions = {},
                                    TextHAlignment h = TextHAlignment::Left,
                                    TextVAlignment v = TextVAlignment::Top);
    static Ref<Label> createWithSystemFont(std::string_view text, std::string_view font,
                                           double fontSize, Size dimensions = {},
                                           TextHAlignment h = TextHAlignment::Left,
                                           TextVAlignment v = TextVAlignment::Top);
    // Null (logged) when the descriptor is missing or invalid.
    static Ref<Label> createWithBMFont(std::string_view fntFile, std::string_view text,
                                       TextHAlignment h = TextHAlignment::Left,
                                       double maxLineWidth = 0);

    const char* typeName() const override { return "Label"; }
    Ref<Node> clone() const override;

    void setString(std::string_view text);
    const std::string& getString() const { return labelProps_.text; }
    // Characters, line feeds included.
    size_t getStringLength() const;

    Kind getKind() const { return labelProps_.kind; }
    const std::string& getFontFile() const { return labelProps_.fontFile; }
    // Switches to a TrueType font file.
    void setTTFFont(std::string_view fontFile);
    void setSystemFont(std::string_view font);
    // Switches to a bitmap font; false (and nothing changes) when it cannot be loaded.
    bool setBMFontFile(std::string_view fntFile);
    const BitmapFont* getBitmapFont() const { return labelProps_.bmFont.get(); }
    // TrueType and system fonts: the glyph size. Bitmap fonts: the drawn size, scaling the
    // font from its own size (0 keeps the font's own size).
    void setFontSize(double size);
    double getFontSize() const;

    void setTextColor(Color4B color);
    Color4B getTextColor() const { return labelProps_.textColor; }

    void enableOutline(Color4B color, double size);
    void enableShadow(Color4B color, Vec2 offset, double blur);
    void enableGlow(Color4B color);
    void enableBold();
    // Skews the glyphs by the angle, in degrees.
    void enableItalics(double skewDegrees);
    void disableEffect(LabelEffect effect);
    const std::optional<LabelOutline>& getOutline() const { return labelProps_.outline; }
    const std::optional<LabelShadow>& getShadow() const { return labelProps_.shadow; }
    const std::optional<Color4B>& getGlowColor() const { return labelProps_.glow; }
    bool isBold() const { return labelProps_.bold; }
    const std::optional<double>& getItalicSkew() const { return labelProps_.italicSkew; }

    // Extra space between the characters of a line, and between lines.
    void setAdditionalKerning(double space);
    double getAdditionalKerning() const { return labelProps_.kerning; }
    void setLineSpacing(double space);
    double getLineSpacing() const { return labelProps_.lineSpacing; }

    // Lines wrap at this width (0: no wrapping); a fixed box (dimensions) overrides it.
    void setMaxLineWidth(double width);
    double getMaxLineWidth() const { return labelProps_.maxLineWidth; }
    // A fixed box: the width wraps the text (0: no wrapping), a height above 0 fixes the
    // height; the text is aligned within it.
    void setDimensions(Size dimensions);
    Size getDimensions() const { return labelProps_.dimensions; }
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return labelProps_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return labelProps_.vAlign; }

    const std::vector<TextLine>& getLines() const { return lines_; }
    // The box of a line as laid out, in node space (its width the measured one); an empty
    // rectangle out of range.
    Rect getLineRect(size_t index) const;
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }
    double getLineHeight() const;

    // Null when out of range or the font lacks the character.
    Sprite* getLetter(int index);

    std::optional<std::string> inspectText() const override { return labelProps_.text; }

protected:
    void copyLabelState(const Label& source);

private:
    struct Letter {
        std::string ch;
        Rect rect;  // in the label's node space
        bool hasGlyph = true;
    };

    double scale() const;
    double advanceOf(std::string_view ch) const;
    void relayout();
    void dropLetters();

    // What clone() copies of the label, in one assignment.
    struct Props {
        Kind kind = Kind::SystemFont;
        std::string text;
        std::string fontFile;
        double fontSize = 12;
        Ref<BitmapFont> bmFont;
        Color4B textColor;
        std::optional<LabelOutline> outline;
        std::optional<LabelShadow> shadow;
        std::optional<Color4B> glow;
        bool bold = false;
        std::optional<double> italicSkew;
        double kerning = 0;
        double lineSpacing = 0;
        double maxLineWidth = 0;
        Size dimensions;
        TextHAlignment hAlign = TextHAlignment::Left;
        TextVAlignment vAlign = TextVAlignment::Top;
    };
    Props labelProps_;

    std::vector<TextLine> lines_;
    std::vector<Rect> lineRects_;  // parallel to lines_
    std::vector<Letter> letters_;
    std::vector<Ref<Sprite>> letterSprites_;  // parallel to letters_ once made
};

}  // namespace engine
