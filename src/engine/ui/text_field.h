#pragma once
// TextField: a text input widget with a placeholder, a length limit in characters, password
// display and the input-method link.
//
// Input: a tap attaches the field to the input method (only one field is attached at a time;
// attaching another detaches the first). While attached, insertText adds what the player typed,
// as far as the limit allows, and deleteBackward removes the last character; a line feed in
// typed text ends the input (detaches). Each change fires its event: AttachWithIme,
// DetachWithIme, InsertText, DeleteBackward. setString from code is cut to the limit too and
// fires nothing.
//
// What shows: the text, or the placeholder in its colour while the text is empty; with password
// display on, one password character per character of the text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/label.h"
#include "engine/ui/widget.h"

namespace engine {

enum class TextFieldEventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };

const char* textFieldEventName(TextFieldEventType type);

class TextField : public Widget {
public:
    using EventCallback = std::function<void(TextField&, TextFieldEventType)>;

    TextField();
    ~TextField() override;
    static Ref<TextField> create();
    static Ref<TextField> create(std::string_view placeholder, std::string_view font,
                                 double fontSize);
    const char* typeName() const override { return "TextField"; }
    Ref<Node> clone() const override;

    void setString(std::string_view text);
    const std::string& getString() const { return fieldProps_.text; }
    size_t getStringLength() const;

    void setPlaceHolder(std::string_view text);
    const std::string& getPlaceHolder() const { return fieldProps_.placeholder; }
    void setPlaceHolderColor(Color4B color);
    Color4B getPlaceHolderColor() const { return fieldProps_.placeholderColor; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return fieldProps_.textColor; }
    bool isShowingPlaceHolder() const { return fieldProps_.text.empty(); }

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return fieldProps_.maxLengthEnabled; }
    // In characters; 0 or less means no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return fieldProps_.maxLength; }

    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return fieldProps_.password; }
    // The character shown for each character of a password (default "*").
    void setPasswordStyleText(std::string_view text);

    void setFontSize(double size);
    double getFontSize() const { return label_->getFontSize(); }
    void setFontName(std::string_view font);
    // A fixed area; the text wraps in it.
    void setTextAreaSize(Size size);
    void setTextHorizontalAlignment(TextHAlignment h) { label_->setHorizontalAlignment(h); }
    void setTextVerticalAlignment(TextVAlignment v) { label_->setVerticalAlignment(v); }

    bool attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const;
    // Typed text from the input method; ignored unless attached. Returns what was inserted.
    std::string insertText(std::string_view typed);
    void deleteBackward();

    void addEventListener(EventCallback callback) { event_ = std::move(callback); }

    // The field the input method types into; null when none.
    static TextField* getAttachedField();

    Label* getLabel() const { return label_.get(); }
    Node* getVirtualRenderer() override { return label_.get(); }
    // What a player reads: the text, the password characters or the placeholder.
    std::string getShownText() const;
    std::optional<std::string> inspectText() const override { return getShownText(); }

protected:
    void copyFieldState(const TextField& source);
    void onTouchEnded(Touch& touch) override;
    void onSizeChanged() override;

private:
    std::string cut(std::string_view text) const;
    void refresh();
    void fire(TextFieldEventType type);

    Ref<Label> label_;
    // What clone() copies of the text field, in one assignment.
    struct Props {
        std::string text;
        std::string placeholder;
        Color4B placeholderColor{166, 166, 166, 255};
        Color4B textColor;
        bool maxLengthEnabled = false;
        int maxLength = 0;
        bool password = false;
        std::string passwordChar = "*";
    };
    Props fieldProps_;
    EventCallback event_;
};

}  // namespace engine
