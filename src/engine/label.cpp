/*
 * Lays out text into lines and letter boxes and makes sprites for single letters on request.
 * Settings live in labelProps_, and a setter that affects measurement or placement ends in
 * relayout(), which rebuilds lines_, lineRects_ and letters_ and sets the content size. Colour,
 * outline, shadow, glow and italics are only stored, as they do not enter the layout. Letter
 * sprites are made by the first getLetter() after a layout and dropped by the next one.
 */
#include "engine/label.h"

#include <algorithm>

#include "base/log.h"
#include "base/utf8.h"
#include "engine/font_face.h"
#include "engine/sprite.h"

namespace engine {

Label::Label() {
    // Letters show the label's colour and opacity on top of their own.
    setCascadeColor(Cascade::On);
    setCascadeOpacity(Cascade::On);
}

Ref<Label> Label::create() {
    return makeRef<Label>();
}

// Fills the properties directly instead of through the setters, so that the text is laid out once.
Ref<Label> Label::createWithTTF(std::string_view text, std::string_view fontFile, double fontSize,
                                Size dimensions, TextHAlignment h, TextVAlignment v) {
    auto l = create();
    l->labelProps_.kind = Kind::TTF;
    l->labelProps_.fontFile = std::string(fontFile);
    l->labelProps_.fontSize = fontSize;
    l->labelProps_.dimensions = dimensions;
    l->labelProps_.hAlign = h;
    l->labelProps_.vAlign = v;
    l->labelProps_.text = std::string(text);
    l->relayout();
    return l;
}

Ref<Label> Label::createWithSystemFont(std::string_view text, std::string_view font,
                                       double fontSize, Size dimensions, TextHAlignment h,
                                       TextVAlignment v) {
    auto l = createWithTTF(text, font, fontSize, dimensions, h, v);
    // Changing the kind after the layout needs no second one, since measuring only tells bitmap
    // fonts from the rest.
    l->labelProps_.kind = Kind::SystemFont;
    return l;
}

Ref<Label> Label::createWithBMFont(std::string_view fntFile, std::string_view text,
                                   TextHAlignment h, double maxLineWidth) {
    auto l = create();
    // A font that does not load gives a null label, so callers must check the result.
    if (!l->setBMFontFile(fntFile)) return nullptr;
    l->labelProps_.hAlign = h;
    l->labelProps_.maxLineWidth = maxLineWidth;
    l->setString(text);
    return l;
}

Ref<Node> Label::clone() const {
    auto copy = create();
    copy->copyLabelState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void Label::copyLabelState(const Label& s) {
    copyNodeState(s);
    labelProps_ = s.labelProps_;
    // Lines, boxes and letter sprites are not copied but rebuilt from the copied properties, so
    // the two labels share no sprites.
    relayout();
}

void Label::setString(std::string_view text) {
    // An empty text has no lines, so setting it again still runs a layout; any other unchanged
    // text is skipped and keeps its letter sprites.
    if (text == labelProps_.text && !lines_.empty()) return;
    labelProps_.text = std::string(text);
    relayout();
}

size_t Label::getStringLength() const {
    return utf8Count(labelProps_.text);
}

void Label::setTTFFont(std::string_view fontFile) {
    labelProps_.kind = Kind::TTF;
    labelProps_.fontFile = std::string(fontFile);
    labelProps_.bmFont.reset();
    // A label that used a bitmap font may have size 0, meaning the font's own size, which has no
    // meaning for a TTF face.
    if (labelProps_.fontSize <= 0) labelProps_.fontSize = 12;
    relayout();
}

void Label::setSystemFont(std::string_view font) {
    setTTFFont(font);
    labelProps_.kind = Kind::SystemFont;
}

// The font is loaded before anything changes, so on failure the label keeps its former font and
// layout.
bool Label::setBMFontFile(std::string_view fntFile) {
    auto font = BitmapFontCache::instance().load(fntFile);
    if (!font) {
        logf(LogLevel::Warn, "[Label]", "no bitmap font: {}", font.error().message);
        return false;
    }
    labelProps_.kind = Kind::BMFont;
    labelProps_.fontFile = std::string(fntFile);
    labelProps_.bmFont = *font;
    // Size 0 selects the bitmap font's own size, so scale() gives 1 until setFontSize() asks for
    // another.
    labelProps_.fontSize = 0;
    relayout();
    return true;
}

void Label::setFontSize(double size) {
    if (size < 0) size = 0;
    labelProps_.fontSize = size;
    relayout();
}

double Label::getFontSize() const {
    if (labelProps_.kind == Kind::BMFont && labelProps_.bmFont && labelProps_.fontSize <= 0)
        return labelProps_.bmFont->getSize();
    return labelProps_.fontSize;
}

void Label::setTextColor(Color4B color) {
    labelProps_.textColor = color;
}

void Label::enableOutline(Color4B color, double size) {
    labelProps_.outline = LabelOutline{color, size};
}

void Label::enableShadow(Color4B color, Vec2 offset, double blur) {
    labelProps_.shadow = LabelShadow{color, offset, blur};
}

void Label::enableGlow(Color4B color) {
    labelProps_.glow = color;
}

void Label::enableBold() {
    if (labelProps_.bold) return;
    labelProps_.bold = true;
    // A bold face is wider where the metric is the fonts'.
    relayout();
}

void Label::enableItalics(double skewDegrees) {
    labelProps_.italicSkew = skewDegrees;
}

void Label::disableEffect(LabelEffect effect) {
    bool all = effect == LabelEffect::All;
    if (all || effect == LabelEffect::Outline) labelProps_.outline.reset();
    if (all || effect == LabelEffect::Shadow) labelProps_.shadow.reset();
    if (all || effect == LabelEffect::Glow) labelProps_.glow.reset();
    // A new layout is needed only if bold was on, because bold can change the advances; the other
    // effects leave them alone.
    if ((all || effect == LabelEffect::Bold) && labelProps_.bold) {
        labelProps_.bold = false;
        relayout();
    }
    if (all || effect == LabelEffect::Italics) labelProps_.italicSkew.reset();
}

void Label::setAdditionalKerning(double space) {
    labelProps_.kerning = space;
    relayout();
}

void Label::setLineSpacing(double space) {
    labelProps_.lineSpacing = space;
    relayout();
}

void Label::setMaxLineWidth(double width) {
    labelProps_.maxLineWidth = width > 0 ? width : 0;
    relayout();
}

void Label::setDimensions(Size dimensions) {
    labelProps_.dimensions =
        Size(std::max(0.0, dimensions.width), std::max(0.0, dimensions.height));
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    labelProps_.hAlign = h;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    labelProps_.vAlign = v;
    relayout();
}

// The factor from the bitmap font's own size to the requested one: size 48 with a font made at 32
// gives 1.5. Other kinds, and an unset size, give 1.
double Label::scale() const {
    if (labelProps_.kind != Kind::BMFont || !labelProps_.bmFont || labelProps_.fontSize <= 0 ||
        labelProps_.bmFont->getSize() <= 0)
        return 1;
    return labelProps_.fontSize / labelProps_.bmFont->getSize();
}

double Label::getLineHeight() const {
    if (labelProps_.kind == Kind::BMFont)
        return labelProps_.bmFont ? labelProps_.bmFont->getLineHeight() * scale() : 0;
    return fontMetrics().lineHeight(labelProps_.fontFile, labelProps_.fontSize);
}

// The width of one character without kerning. A character that the bitmap font lacks takes no
// room.
double Label::advanceOf(std::string_view ch) const {
    char32_t cp = utf8Decode(ch);
    if (labelProps_.kind == Kind::BMFont) {
        const BitmapGlyph* g = labelProps_.bmFont ? labelProps_.bmFont->glyph(cp) : nullptr;
        return g ? g->xAdvance * scale() : 0;
    }
    return fontMetrics().advance(cp, faceName(labelProps_.fontFile, labelProps_.bold),
                                 labelProps_.fontSize);
}

void Label::relayout() {
    // Sprites go first, because they match letters_ by index and that list is about to be rebuilt.
    dropLetters();
    letters_.clear();
    // A fixed width wins over the maximum line width as the limit for wrapping.
    double wrap =
        labelProps_.dimensions.width > 0 ? labelProps_.dimensions.width : labelProps_.maxLineWidth;
    auto advance = [this](std::string_view ch) { return advanceOf(ch); };
    lines_ = labelProps_.text.empty()
                 ? std::vector<TextLine>{}
                 : breakLines(labelProps_.text, advance, wrap, labelProps_.kerning);

    // Advances of each line's characters, with the bitmap font's kerning pairs.
    std::vector<std::vector<std::pair<std::string_view, double>>> steps(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        double width = 0;
        char32_t prev = 0;
        auto chars = utf8Chars(lines_[i].text);
        for (size_t k = 0; k < chars.size(); ++k) {
            char32_t cp = utf8Decode(chars[k]);
            double adv = advanceOf(chars[k]);
            if (k > 0) {
                double kern = labelProps_.kerning;
                if (labelProps_.kind == Kind::BMFont && labelProps_.bmFont)
                    kern += labelProps_.bmFont->kerning(prev, cp) * scale();
                width += kern;
                // The space is added to the step of the character before it, so the last one
                // carries none. Advances 10, 12 and 8 with kerning 1 give steps 11, 13 and 8, and
                // a width of 32.
                steps[i].back().second += kern;
            }
            steps[i].emplace_back(chars[k], adv);
            width += adv;
            prev = cp;
        }
        lines_[i].width = width;
    }

    double lh = getLineHeight();
    size_t n = lines_.size();
    lineRects_.clear();
    // Spacing counts between lines only: three lines of 20 with spacing 5 are 70 high.
    double textHeight =
        n > 0 ? static_cast<double>(n) * lh + static_cast<double>(n - 1) * labelProps_.lineSpacing
              : 0;
    double textWidth = 0;
    for (const TextLine& l : lines_)
        textWidth = std::max(textWidth, l.width);
    Size size(labelProps_.dimensions.width > 0 ? labelProps_.dimensions.width : textWidth,
              labelProps_.dimensions.height > 0 ? labelProps_.dimensions.height : textHeight);

    // The y axis points up, so top is the upper edge of the first line. For text 70 high in a box
    // of 100 it is 100 at the top, 85 centred and 70 at the bottom. Text higher than the box
    // spills out below, on both sides or above, respectively.
    double top = size.height;
    if (labelProps_.vAlign == TextVAlignment::Center)
        top = size.height - (size.height - textHeight) / 2;
    if (labelProps_.vAlign == TextVAlignment::Bottom) top = textHeight;
    for (size_t i = 0; i < n; ++i) {
        double x = 0;
        if (labelProps_.hAlign == TextHAlignment::Center) x = (size.width - lines_[i].width) / 2;
        if (labelProps_.hAlign == TextHAlignment::Right) x = size.width - lines_[i].width;
        double lineTop = top - static_cast<double>(i) * (lh + labelProps_.lineSpacing);
        lineRects_.push_back(Rect(x, lineTop - lh, lines_[i].width, lh));
        // Each step holds the character's advance plus the space before the next one.
        for (const auto& [ch, step] : steps[i]) {
            // The box is as wide as the bare advance, while x moves by the step, so kerning falls
            // between boxes and not inside them.
            double adv = advanceOf(ch);
            bool glyph = labelProps_.kind != Kind::BMFont ||
                         (labelProps_.bmFont && labelProps_.bmFont->glyph(utf8Decode(ch)));
            letters_.push_back(Letter{std::string(ch), Rect(x, lineTop - lh, adv, lh), glyph});
            x += step;
        }
    }
    setContentSize(size);
}

// An index past the last line gives an empty rectangle.
Rect Label::getLineRect(size_t index) const {
    return index < lineRects_.size() ? lineRects_[index] : Rect();
}

void Label::dropLetters() {
    for (const Ref<Sprite>& s : letterSprites_) {
        // Entries are null for characters without a glyph.
        if (s) removeProtectedChild(s.get());
    }
    letterSprites_.clear();
}

// The index counts laid-out characters, line after line, and not bytes. The label holds the sprite
// only until the next layout, so a caller should not keep the pointer across a change of text or
// font.
Sprite* Label::getLetter(int index) {
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) return nullptr;
    // All sprites are made together, with a null entry for a missing glyph, so that both lists
    // keep the same indices.
    if (letterSprites_.empty()) {
        for (const Letter& l : letters_) {
            if (!l.hasGlyph) {
                letterSprites_.push_back(nullptr);
                continue;
            }
            auto s = Sprite::create();
            s->setContentSize(l.rect.size);
            s->setAnchorPoint(Vec2(0.5, 0.5));
            // The anchor is the middle of the sprite, so it is placed at the centre of its box: x
            // 10 and width 8 give 14.
            s->setPosition(l.rect.origin.x + l.rect.size.width / 2,
                           l.rect.origin.y + l.rect.size.height / 2);
            addProtectedChild(s);
            letterSprites_.push_back(s);
        }
    }
    return letterSprites_[static_cast<size_t>(index)].get();
}

}  // namespace engine
