#include "engine/label.h"

#include <algorithm>

#include "base/log.h"
#include "base/utf8.h"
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

Ref<Label> Label::createWithTTF(std::string_view text, std::string_view fontFile, double fontSize,
                                Size dimensions, TextHAlignment h, TextVAlignment v) {
    auto l = create();
    l->kind_ = Kind::TTF;
    l->fontFile_ = std::string(fontFile);
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->text_ = std::string(text);
    l->relayout();
    return l;
}

Ref<Label> Label::createWithSystemFont(std::string_view text, std::string_view font,
                                       double fontSize, Size dimensions, TextHAlignment h,
                                       TextVAlignment v) {
    auto l = createWithTTF(text, font, fontSize, dimensions, h, v);
    l->kind_ = Kind::SystemFont;
    return l;
}

Ref<Label> Label::createWithBMFont(std::string_view fntFile, std::string_view text,
                                   TextHAlignment h, double maxLineWidth) {
    auto l = create();
    if (!l->setBMFontFile(fntFile)) return nullptr;
    l->hAlign_ = h;
    l->maxLineWidth_ = maxLineWidth;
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
    kind_ = s.kind_;
    text_ = s.text_;
    fontFile_ = s.fontFile_;
    fontSize_ = s.fontSize_;
    bmFont_ = s.bmFont_;
    textColor_ = s.textColor_;
    outline_ = s.outline_;
    shadow_ = s.shadow_;
    glow_ = s.glow_;
    bold_ = s.bold_;
    italicSkew_ = s.italicSkew_;
    kerning_ = s.kerning_;
    lineSpacing_ = s.lineSpacing_;
    maxLineWidth_ = s.maxLineWidth_;
    dimensions_ = s.dimensions_;
    hAlign_ = s.hAlign_;
    vAlign_ = s.vAlign_;
    relayout();
}

void Label::setString(std::string_view text) {
    if (text == text_ && !lines_.empty()) return;
    text_ = std::string(text);
    relayout();
}

size_t Label::getStringLength() const {
    return utf8Count(text_);
}

void Label::setTTFFont(std::string_view fontFile) {
    kind_ = Kind::TTF;
    fontFile_ = std::string(fontFile);
    bmFont_.reset();
    if (fontSize_ <= 0) fontSize_ = 12;
    relayout();
}

void Label::setSystemFont(std::string_view font) {
    setTTFFont(font);
    kind_ = Kind::SystemFont;
}

bool Label::setBMFontFile(std::string_view fntFile) {
    auto font = BitmapFontCache::instance().load(fntFile);
    if (!font) {
        logf(LogLevel::Warn, "[Label]", "no bitmap font: {}", font.error().message);
        return false;
    }
    kind_ = Kind::BMFont;
    fontFile_ = std::string(fntFile);
    bmFont_ = *font;
    fontSize_ = 0;
    relayout();
    return true;
}

void Label::setFontSize(double size) {
    if (size < 0) size = 0;
    fontSize_ = size;
    relayout();
}

double Label::getFontSize() const {
    if (kind_ == Kind::BMFont && bmFont_ && fontSize_ <= 0) return bmFont_->getSize();
    return fontSize_;
}

void Label::setTextColor(Color4B color) {
    textColor_ = color;
}

void Label::enableOutline(Color4B color, double size) {
    outline_ = LabelOutline{color, size};
}

void Label::enableShadow(Color4B color, Vec2 offset, double blur) {
    shadow_ = LabelShadow{color, offset, blur};
}

void Label::enableGlow(Color4B color) {
    glow_ = color;
}

void Label::enableBold() {
    bold_ = true;
}

void Label::enableItalics(double skewDegrees) {
    italicSkew_ = skewDegrees;
}

void Label::disableEffect(LabelEffect effect) {
    bool all = effect == LabelEffect::All;
    if (all || effect == LabelEffect::Outline) outline_.reset();
    if (all || effect == LabelEffect::Shadow) shadow_.reset();
    if (all || effect == LabelEffect::Glow) glow_.reset();
    if (all || effect == LabelEffect::Bold) bold_ = false;
    if (all || effect == LabelEffect::Italics) italicSkew_.reset();
}

void Label::setAdditionalKerning(double space) {
    kerning_ = space;
    relayout();
}

void Label::setLineSpacing(double space) {
    lineSpacing_ = space;
    relayout();
}

void Label::setMaxLineWidth(double width) {
    maxLineWidth_ = width > 0 ? width : 0;
    relayout();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = Size(std::max(0.0, dimensions.width), std::max(0.0, dimensions.height));
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    relayout();
}

double Label::scale() const {
    if (kind_ != Kind::BMFont || !bmFont_ || fontSize_ <= 0 || bmFont_->getSize() <= 0) return 1;
    return fontSize_ / bmFont_->getSize();
}

double Label::getLineHeight() const {
    if (kind_ == Kind::BMFont) return bmFont_ ? bmFont_->getLineHeight() * scale() : 0;
    return fontMetrics().lineHeight(fontFile_, fontSize_);
}

double Label::advanceOf(std::string_view ch) const {
    char32_t cp = utf8Decode(ch);
    if (kind_ == Kind::BMFont) {
        const BitmapGlyph* g = bmFont_ ? bmFont_->glyph(cp) : nullptr;
        return g ? g->xAdvance * scale() : 0;
    }
    return fontMetrics().advance(cp, fontFile_, fontSize_);
}

void Label::relayout() {
    dropLetters();
    letters_.clear();
    double wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    auto advance = [this](std::string_view ch) { return advanceOf(ch); };
    lines_ = text_.empty() ? std::vector<TextLine>{} : breakLines(text_, advance, wrap, kerning_);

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
                double kern = kerning_;
                if (kind_ == Kind::BMFont && bmFont_) kern += bmFont_->kerning(prev, cp) * scale();
                width += kern;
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
    double textHeight =
        n > 0 ? static_cast<double>(n) * lh + static_cast<double>(n - 1) * lineSpacing_ : 0;
    double textWidth = 0;
    for (const TextLine& l : lines_)
        textWidth = std::max(textWidth, l.width);
    Size size(dimensions_.width > 0 ? dimensions_.width : textWidth,
              dimensions_.height > 0 ? dimensions_.height : textHeight);

    double top = size.height;
    if (vAlign_ == TextVAlignment::Center) top = size.height - (size.height - textHeight) / 2;
    if (vAlign_ == TextVAlignment::Bottom) top = textHeight;
    for (size_t i = 0; i < n; ++i) {
        double x = 0;
        if (hAlign_ == TextHAlignment::Center) x = (size.width - lines_[i].width) / 2;
        if (hAlign_ == TextHAlignment::Right) x = size.width - lines_[i].width;
        double lineTop = top - static_cast<double>(i) * (lh + lineSpacing_);
        lineRects_.push_back(Rect(x, lineTop - lh, lines_[i].width, lh));
        // Each step holds the character's advance plus the space before the next one.
        for (const auto& [ch, step] : steps[i]) {
            double adv = advanceOf(ch);
            bool glyph = kind_ != Kind::BMFont || (bmFont_ && bmFont_->glyph(utf8Decode(ch)));
            letters_.push_back(Letter{std::string(ch), Rect(x, lineTop - lh, adv, lh), glyph});
            x += step;
        }
    }
    setContentSize(size);
}

Rect Label::getLineRect(size_t index) const {
    return index < lineRects_.size() ? lineRects_[index] : Rect();
}

void Label::dropLetters() {
    for (const Ref<Sprite>& s : letterSprites_) {
        if (s) removeProtectedChild(s.get());
    }
    letterSprites_.clear();
}

Sprite* Label::getLetter(int index) {
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) return nullptr;
    if (letterSprites_.empty()) {
        for (const Letter& l : letters_) {
            if (!l.hasGlyph) {
                letterSprites_.push_back(nullptr);
                continue;
            }
            auto s = Sprite::create();
            s->setContentSize(l.rect.size);
            s->setAnchorPoint(Vec2(0.5, 0.5));
            s->setPosition(l.rect.origin.x + l.rect.size.width / 2,
                           l.rect.origin.y + l.rect.size.height / 2);
            addProtectedChild(s);
            letterSprites_.push_back(s);
        }
    }
    return letterSprites_[static_cast<size_t>(index)].get();
}

}  // namespace engine
