#include "engine/ui/text_field.h"

#include "base/error_hook.h"
#include "base/utf8.h"

namespace engine {

namespace {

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

void TextField::copyFieldState(const TextField& s) {
    copyWidgetState(s);
    label_->setTTFFont(s.label_->getFontFile());
    label_->setFontSize(s.label_->getFontSize());
    label_->setDimensions(s.label_->getDimensions());
    label_->setHorizontalAlignment(s.label_->getHorizontalAlignment());
    label_->setVerticalAlignment(s.label_->getVerticalAlignment());
    text_ = s.text_;
    placeholder_ = s.placeholder_;
    placeholderColor_ = s.placeholderColor_;
    textColor_ = s.textColor_;
    maxLengthEnabled_ = s.maxLengthEnabled_;
    maxLength_ = s.maxLength_;
    password_ = s.password_;
    passwordChar_ = s.passwordChar_;
    refresh();
    Node::setContentSize(s.getContentSize());
    onSizeChanged();
}

std::string TextField::cut(std::string_view text) const {
    if (!maxLengthEnabled_ || maxLength_ <= 0) return std::string(text);
    return std::string(utf8Prefix(text, static_cast<size_t>(maxLength_)));
}

void TextField::setString(std::string_view text) {
    text_ = cut(text);
    refresh();
}

size_t TextField::getStringLength() const {
    return utf8Count(text_);
}

void TextField::setPlaceHolder(std::string_view text) {
    placeholder_ = std::string(text);
    refresh();
}

void TextField::setPlaceHolderColor(Color4B color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setTextColor(Color4B color) {
    textColor_ = color;
    refresh();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    text_ = cut(text_);
    refresh();
}

void TextField::setMaxLength(int length) {
    maxLength_ = length;
    text_ = cut(text_);
    refresh();
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    refresh();
}

void TextField::setPasswordStyleText(std::string_view text) {
    // One character: the first of the text.
    std::string_view first = utf8Prefix(text, 1);
    if (!first.empty()) passwordChar_ = std::string(first);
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

std::string TextField::getShownText() const {
    if (text_.empty()) return placeholder_;
    if (!password_) return text_;
    std::string shown;
    for (size_t i = 0, n = utf8Count(text_); i < n; ++i)
        shown += passwordChar_;
    return shown;
}

void TextField::refresh() {
    label_->setString(getShownText());
    label_->setTextColor(text_.empty() ? placeholderColor_ : textColor_);
    setContentSizeFromContent(label_->getContentSize());
    onSizeChanged();
}

void TextField::onSizeChanged() {
    Size size = getContentSize();
    label_->setPosition(size.width / 2, size.height / 2);
}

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
    if (TextField* other = gAttached.get()) other->detachWithIME();
    gAttached = WeakRef<TextField>(this);
    fire(TextFieldEventType::AttachWithIme);
    return true;
}

void TextField::detachWithIME() {
    if (!isAttachedWithIME()) return;
    gAttached = WeakRef<TextField>();
    fire(TextFieldEventType::DetachWithIme);
}

std::string TextField::insertText(std::string_view typed) {
    if (!isAttachedWithIME()) return {};
    size_t nl = typed.find('\n');
    std::string_view head = typed.substr(0, nl);
    std::string inserted;
    if (!head.empty()) {
        std::string next = cut(text_ + std::string(head));
        inserted = next.substr(text_.size());
        text_ = std::move(next);
        refresh();
        if (!inserted.empty()) fire(TextFieldEventType::InsertText);
    }
    if (nl != std::string_view::npos) detachWithIME();
    return inserted;
}

void TextField::deleteBackward() {
    if (!isAttachedWithIME() || text_.empty()) return;
    auto chars = utf8Chars(text_);
    text_.resize(text_.size() - chars.back().size());
    refresh();
    fire(TextFieldEventType::DeleteBackward);
}

void TextField::onTouchEnded(Touch& touch) {
    bool inside = isHighlighted();
    Widget::onTouchEnded(touch);
    if (inside) attachWithIME();
}

}  // namespace engine
