/*
 * Holds editable text and shows it through a label as plain text, a password mask or a
 * placeholder. Setters and edits change fieldProps_ or the label, and refresh() derives the shown
 * string, colour and size from them. At most one field is attached to the IME at a time, tracked
 * by gAttached; insertText() and deleteBackward() do nothing on other fields. Changes to
 * attachment and edits made through those two methods are reported by fire(), while setString() is
 * silent.
 */
#include "engine/ui/text_field.h"

#include "base/error_hook.h"
#include "base/utf8.h"

namespace engine {

namespace {

// The field that receives typed text. The reference is weak, so being attached does not keep a
// field alive.
WeakRef<TextField> gAttached;

constexpr double kDefaultSize = 20;

}  // namespace

const char* textFieldEventName(TextFieldEventType type) {
    switch (type) {
        case TextFieldEventType::AttachWithIme:
            return "ATTACH_WITH_IME";
        case TextFieldEventType::DetachWithIme:
            return "DETACH_WITH_IME";
        case TextFieldEventType::InsertText:
            return "INSERT_TEXT";
        case TextFieldEventType::DeleteBackward:
            return "DELETE_BACKWARD";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

TextField::TextField() {
    label_ = Label::createWithSystemFont("", "", kDefaultSize);
    label_->setAnchorPoint(Vec2(0.5, 0.5));
    addProtectedChild(label_, -1);
    setTouchEnabled(true);
    refresh();
}

TextField::~TextField() = default;

Ref<TextField> TextField::create() {
    return makeRef<TextField>();
}

Ref<TextField> TextField::create(std::string_view placeholder, std::string_view font,
                                 double fontSize) {
    auto f = create();
    if (!font.empty()) f->label_->setTTFFont(font);
    f->label_->setFontSize(fontSize);
    f->setPlaceHolder(placeholder);
    return f;
}

Ref<Node> TextField::clone() const {
    auto copy = create();
    copy->copyFieldState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

// Font, dimensions and alignment live in the label and are copied one by one; the rest is in
// fieldProps_. refresh() can resize the widget to its text, so the source's size is restored after
// it. Attachment belongs to one object and does not pass to the copy.
void TextField::copyFieldState(const TextField& s) {
    copyWidgetState(s);
    label_->setTTFFont(s.label_->getFontFile());
    label_->setFontSize(s.label_->getFontSize());
    label_->setDimensions(s.label_->getDimensions());
    label_->setHorizontalAlignment(s.label_->getHorizontalAlignment());
    label_->setVerticalAlignment(s.label_->getVerticalAlignment());
    fieldProps_ = s.fieldProps_;
    refresh();
    Node::setContentSize(s.getContentSize());
    onSizeChanged();
}

// The limit applies only when it is enabled and positive, and it counts characters, not bytes:
// "héllo" with a limit of 2 becomes "hé", which is three bytes.
std::string TextField::cut(std::string_view text) const {
    if (!fieldProps_.maxLengthEnabled || fieldProps_.maxLength <= 0) return std::string(text);
    return std::string(utf8Prefix(text, static_cast<size_t>(fieldProps_.maxLength)));
}

void TextField::setString(std::string_view text) {
    fieldProps_.text = cut(text);
    refresh();
}

size_t TextField::getStringLength() const {
    return utf8Count(fieldProps_.text);
}

void TextField::setPlaceHolder(std::string_view text) {
    fieldProps_.placeholder = std::string(text);
    refresh();
}

void TextField::setPlaceHolderColor(Color4B color) {
    fieldProps_.placeholderColor = color;
    refresh();
}

void TextField::setTextColor(Color4B color) {
    fieldProps_.textColor = color;
    refresh();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    fieldProps_.maxLengthEnabled = enabled;
    // The limit takes effect on the stored text at once. Characters cut here are gone and do not
    // return when the limit is turned off.
    fieldProps_.text = cut(fieldProps_.text);
    refresh();
}

void TextField::setMaxLength(int length) {
    fieldProps_.maxLength = length;
    fieldProps_.text = cut(fieldProps_.text);
    refresh();
}

void TextField::setPasswordEnabled(bool enabled) {
    fieldProps_.password = enabled;
    refresh();
}

void TextField::setPasswordStyleText(std::string_view text) {
    // One character: the first of the text.
    std::string_view first = utf8Prefix(text, 1);
    // An empty argument keeps the current mask character, so a password never turns into an empty
    // string on screen.
    if (!first.empty()) fieldProps_.passwordChar = std::string(first);
    refresh();
}

void TextField::setFontSize(double size) {
    label_->setFontSize(size);
    refresh();
}

void TextField::setFontName(std::string_view font) {
    label_->setTTFFont(font);
    refresh();
}

void TextField::setTextAreaSize(Size size) {
    label_->setDimensions(size);
    setContentSize(size);
}

// The placeholder is shown unmasked even in password mode. Otherwise the mask is repeated once per
// character, not per byte: "né" with the mask "*" gives "**".
std::string TextField::getShownText() const {
    if (fieldProps_.text.empty()) return fieldProps_.placeholder;
    if (!fieldProps_.password) return fieldProps_.text;
    std::string shown;
    for (size_t i = 0, n = utf8Count(fieldProps_.text); i < n; ++i)
        shown += fieldProps_.passwordChar;
    return shown;
}

void TextField::refresh() {
    label_->setString(getShownText());
    // The colour follows the same test as getShownText(), so the placeholder and real text do not
    // swap colours.
    label_->setTextColor(fieldProps_.text.empty() ? fieldProps_.placeholderColor
                                                  : fieldProps_.textColor);
    setContentSizeFromContent(label_->getContentSize());
    onSizeChanged();
}

void TextField::onSizeChanged() {
    Size size = getContentSize();
    label_->setPosition(size.width / 2, size.height / 2);
}

// The listener may release the field or replace event_ while it runs; the extra reference and the
// copied function keep both valid until it returns.
void TextField::fire(TextFieldEventType type) {
    if (!event_) return;
    Ref<Node> protector(this);
    EventCallback fn = event_;
    guard("text field", [&] { fn(*this, type); });
}

TextField* TextField::getAttachedField() {
    return gAttached.get();
}

bool TextField::isAttachedWithIME() const {
    return gAttached.get() == this;
}

bool TextField::attachWithIME() {
    if (isAttachedWithIME()) return true;
    // The previous field detaches first, so its DetachWithIme comes before this field's
    // AttachWithIme.
    if (TextField* other = gAttached.get()) other->detachWithIME();
    gAttached = WeakRef<TextField>(this);
    fire(TextFieldEventType::AttachWithIme);
    return true;
}

void TextField::detachWithIME() {
    if (!isAttachedWithIME()) return;
    // Cleared before the event, so the listener already finds the field detached, and calling
    // detachWithIME() from it does nothing.
    gAttached = WeakRef<TextField>();
    fire(TextFieldEventType::DetachWithIme);
}

// Inserts the part before the first newline, as far as the limit allows, and returns what was
// added. With "ab" stored, a limit of 4 and "cde\nf" typed, the text becomes "abcd" and the result
// is "cd"; the newline then detaches the field and "f" is dropped.
std::string TextField::insertText(std::string_view typed) {
    if (!isAttachedWithIME()) return {};
    size_t nl = typed.find('\n');
    std::string_view head = typed.substr(0, nl);
    std::string inserted;
    if (!head.empty()) {
        std::string next = cut(fieldProps_.text + std::string(head));
        // Relies on the stored text already fitting the limit, which setString(), the limit
        // setters and this method maintain. If next were shorter than the old text, substr would
        // throw.
        inserted = next.substr(fieldProps_.text.size());
        fieldProps_.text = std::move(next);
        refresh();
        // Typing that the limit cuts away completely fires no event.
        if (!inserted.empty()) fire(TextFieldEventType::InsertText);
    }
    if (nl != std::string_view::npos) detachWithIME();
    return inserted;
}

void TextField::deleteBackward() {
    if (!isAttachedWithIME() || fieldProps_.text.empty()) return;
    auto chars = utf8Chars(fieldProps_.text);
    // Removes the whole last character, which may be several bytes: "né" loses two bytes and
    // leaves "n". Dropping a single byte would leave broken UTF-8.
    fieldProps_.text.resize(fieldProps_.text.size() - chars.back().size());
    refresh();
    fire(TextFieldEventType::DeleteBackward);
}

void TextField::onTouchEnded(Touch& touch) {
    // Read before the base handler runs, so the choice to attach rests on the highlight as it was
    // when the touch ended.
    bool inside = isHighlighted();
    Widget::onTouchEnded(touch);
    if (inside) attachWithIME();
}

}  // namespace engine
