/*
 * Wraps a Label in two widgets that keep their own size and the label's position in step with the
 * text. Setters that alter the measured text change the label, then call refreshSize(), which
 * offers the label's size to the widget and centres the label through onSizeChanged(). Cloning
 * replaces the fresh copy's label with a clone of the source's label. TextBMFont also remembers
 * its font file and hides the label until a bitmap font is loaded.
 */
#include "engine/ui/text.h"

namespace engine {

namespace {
constexpr double kDefaultSize = 10;
}

// --- Text -------------------------------------------------------------------------------------

Text::Text() {
    label_ = Label::createWithSystemFont("", "", kDefaultSize);
    label_->setAnchorPoint(Vec2(0.5, 0.5));
    addProtectedChild(label_, -1);
}

Ref<Text> Text::create() {
    return makeRef<Text>();
}

Ref<Text> Text::create(std::string_view text, std::string_view font, double fontSize) {
    auto t = create();
    // An empty font name keeps the system font label made by the constructor.
    if (!font.empty()) t->label_->setTTFFont(font);
    t->label_->setFontSize(fontSize);
    t->setString(text);
    return t;
}

Ref<Node> Text::clone() const {
    auto copy = create();
    copy->copyTextState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

// The label is cloned whole instead of being rebuilt setting by setting. The old one must leave
// the protected children before label_ is overwritten, or it would remain attached beside the new
// one. The source's size is written last, and onSizeChanged() centres the new label in it.
void Text::copyTextState(const Text& s) {
    copyWidgetState(s);
    Ref<Node> label = s.label_->clone();
    removeProtectedChild(label_.get());
    label_ = refCast<Label>(label);
    addProtectedChild(label_, -1);
    Node::setContentSize(s.getContentSize());
    onSizeChanged();
}

void Text::setString(std::string_view text) {
    label_->setString(text);
    refreshSize();
}

void Text::setFontSize(double size) {
    label_->setFontSize(size);
    refreshSize();
}

void Text::setFontName(std::string_view font) {
    label_->setTTFFont(font);
    refreshSize();
}

void Text::setAdditionalKerning(double space) {
    label_->setAdditionalKerning(space);
    refreshSize();
}

void Text::setLineSpacing(double space) {
    label_->setLineSpacing(space);
    refreshSize();
}

// One positive dimension is enough for a fixed area. The widget then takes the size the label
// reports, not the argument, so a size of 200 by 0 gets its height from the label. With neither
// positive, the widget goes back to following the text.
void Text::setTextAreaSize(Size size) {
    label_->setDimensions(size);
    if (size.width > 0 || size.height > 0) {
        setContentSize(label_->getContentSize());
    } else {
        ignoreContentAdaptWithSize(true);
        refreshSize();
    }
}

// Alignment goes to the label alone; the widget's size and the label's position are not
// recomputed.
void Text::setTextHorizontalAlignment(TextHAlignment h) {
    label_->setHorizontalAlignment(h);
}

void Text::setTextVerticalAlignment(TextVAlignment v) {
    label_->setVerticalAlignment(v);
}

// onSizeChanged() is called explicitly, so the label is centred even when the widget's size stays
// as it was.
void Text::refreshSize() {
    setContentSizeFromContent(label_->getContentSize());
    onSizeChanged();
}

void Text::onSizeChanged() {
    Size size = getContentSize();
    // The label's anchor is its middle, so half the size centres it: a widget of 120 by 30 puts it
    // at (60, 15).
    label_->setPosition(size.width / 2, size.height / 2);
}

// --- TextBMFont -------------------------------------------------------------------------------

TextBMFont::TextBMFont() {
    label_ = Label::create();
    label_->setAnchorPoint(Vec2(0.5, 0.5));
    addProtectedChild(label_, -1);
}

Ref<TextBMFont> TextBMFont::create() {
    return makeRef<TextBMFont>();
}

// The result of setFntFile() is not needed here: the text is stored either way, and refreshSize()
// decides whether it shows.
Ref<TextBMFont> TextBMFont::create(std::string_view text, std::string_view fntFile) {
    auto t = create();
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

Ref<Node> TextBMFont::clone() const {
    auto copy = create();
    copy->copyBMFontState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

// The font file name is kept beside the label, not read from it, so it is copied separately from
// the label's clone.
void TextBMFont::copyBMFontState(const TextBMFont& s) {
    copyWidgetState(s);
    bmFontProps_ = s.bmFontProps_;
    Ref<Node> label = s.label_->clone();
    removeProtectedChild(label_.get());
    label_ = refCast<Label>(label);
    addProtectedChild(label_, -1);
    Node::setContentSize(s.getContentSize());
    onSizeChanged();
}

bool TextBMFont::setFntFile(std::string_view fntFile) {
    // A failed load returns before the stored name changes, so getFntFile() keeps naming the last
    // font that loaded.
    if (!label_->setBMFontFile(fntFile)) return false;
    bmFontProps_.fntFile = std::string(fntFile);
    refreshSize();
    return true;
}

void TextBMFont::setString(std::string_view text) {
    label_->setString(text);
    refreshSize();
}

void TextBMFont::setFontSize(double size) {
    label_->setFontSize(size);
    refreshSize();
}

void TextBMFont::refreshSize() {
    // Without a bitmap font nothing shows and nothing is measured.
    bool hasFont = label_->getKind() == Label::Kind::BMFont;
    label_->setVisible(hasFont);
    // With no bitmap font the widget is offered an empty size, so hidden text does not take up
    // room. Loading a font later makes the label visible and measures the text already stored.
    setContentSizeFromContent(hasFont ? label_->getContentSize() : Size());
    onSizeChanged();
}

void TextBMFont::onSizeChanged() {
    Size size = getContentSize();
    label_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine
