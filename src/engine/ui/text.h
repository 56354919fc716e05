#pragma once
// Text widgets: Text (a label in a TrueType or system font, with effects) and TextBMFont (a
// label in a bitmap font, with per-letter access). Both follow their text's size until a size
// is set; Text can also wrap in a fixed text area.

#include <optional>
#include <string>
#include <string_view>

#include "engine/label.h"
#include "engine/ui/widget.h"

namespace engine {

class Text : public Widget {
public:
    Text();
    static Ref<Text> create();
    static Ref<Text> create(std::string_view text, std::string_view font, double fontSize);
    const char* typeName() const override { return "Text"; }
    Ref<Node> clone() const override;

    void setString(std::string_view text);
    const std::string& getString() const { return label_->getString(); }
    size_t getStringLength() const { return label_->getStringLength(); }

    void setFontSize(double size);
    double getFontSize() const { return label_->getFontSize(); }
    void setFontName(std::string_view font);
    const std::string& getFontName() const { return label_->getFontFile(); }
    void setTextColor(Color4B color) { label_->setTextColor(color); }
    Color4B getTextColor() const { return label_->getTextColor(); }

    void enableOutline(Color4B color, double size) { label_->enableOutline(color, size); }
    void enableShadow(Color4B color, Vec2 offset, double blur) {
        label_->enableShadow(color, offset, blur);
    }
    void enableGlow(Color4B color) { label_->enableGlow(color); }
    void enableBold() { label_->enableBold(); }
    void enableItalics(double skewDegrees) { label_->enableItalics(skewDegrees); }
    void disableEffect(LabelEffect effect) { label_->disableEffect(effect); }

    void setAdditionalKerning(double space);
    double getAdditionalKerning() const { return label_->getAdditionalKerning(); }
    void setLineSpacing(double space);
    double getLineSpacing() const { return label_->getLineSpacing(); }

    // A fixed area: the text wraps at its width and aligns inside it; the widget takes its size.
    // A zero size follows the text again.
    void setTextAreaSize(Size size);
    Size getTextAreaSize() const { return label_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextVerticalAlignment(TextVAlignment v);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

    // The inner label, for spacing and per-letter work; changes through it that alter the
    // text's size are picked up with refreshSize().
    Label* getLabel() const { return label_.get(); }
    Node* getVirtualRenderer() override { return label_.get(); }
    void refreshSize();

    std::optional<std::string> inspectText() const override { return label_->getString(); }

protected:
    void copyTextState(const Text& source);
    void onSizeChanged() override;

private:
    Ref<Label> label_;
};

class TextBMFont : public Widget {
public:
    TextBMFont();
    static Ref<TextBMFont> create();
    // Without a loadable font the text is kept and nothing shows.
    static Ref<TextBMFont> create(std::string_view text, std::string_view fntFile);
    const char* typeName() const override { return "TextBMFont"; }
    Ref<Node> clone() const override;

    bool setFntFile(std::string_view fntFile);
    const std::string& getFntFile() const { return bmFontProps_.fntFile; }
    void setString(std::string_view text);
    const std::string& getString() const { return label_->getString(); }
    // The drawn size; 0 keeps the font's own.
    void setFontSize(double size);
    double getFontSize() const { return label_->getFontSize(); }

    Label* getLabel() const { return label_.get(); }
    Node* getVirtualRenderer() override { return label_.get(); }
    // The letter's sprite (Label::getLetter).
    Sprite* getLetter(int index) { return label_->getLetter(index); }

    std::optional<std::string> inspectText() const override { return label_->getString(); }

protected:
    void copyBMFontState(const TextBMFont& source);
    void onSizeChanged() override;

private:
    void refreshSize();

    Ref<Label> label_;
    // What clone() copies of the bitmap-font text, in one assignment.
    struct Props {
        std::string fntFile;
    };
    Props bmFontProps_;
};

}  // namespace engine
