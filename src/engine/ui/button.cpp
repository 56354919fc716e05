/*
 * Draws a button from three centred sprites, of which one shows at a time, and a title label that
 * exists only once something asks for it. Loading a picture or changing the size leads to
 * onSizeChanged, which recentres the parts and then calls updateLook; changes of bright style,
 * zoom scale or press effect go to updateLook directly. That function alone picks the visible
 * sprite and sets the scales, so new state that affects the look has to end there.
 */
#include "engine/ui/button.h"

namespace engine {

namespace {
constexpr double kTitleSize = 14;
}

Button::Button() {
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()}) {
        s->setAnchorPoint(Vec2(0.5, 0.5));
        // The pictures sit at -2 and the title at -1, which orders the title after them.
        addProtectedChild(Ref<Node>(s), -2);
    }
    setTouchEnabled(true);
    updateLook();
}

Ref<Button> Button::create() {
    return makeRef<Button>();
}

Ref<Button> Button::create(std::string_view normal, std::string_view pressed,
                           std::string_view disabled, PictureSource source) {
    auto b = create();
    b->loadTextures(normal, pressed, disabled, source);
    return b;
}

Ref<Node> Button::clone() const {
    auto copy = create();
    copy->copyButtonState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

// Pictures go straight into the sprites instead of through the loaders, so hasPressed and
// hasDisabled have to come across with buttonProps_. The size is set last.
void Button::copyButtonState(const Button& s) {
    copyWidgetState(s);
    buttonProps_ = s.buttonProps_;
    auto copyPicture = [](Sprite& to, const Sprite& from) {
        if (from.hasPicture() && !from.isPlaceholder())
            to.setPicture(from.getPictureName(), from.getPictureSource());
        to.setBlendFunc(from.getBlendFunc());
        to.setColor(from.getColor());
    };
    copyPicture(*normal_, *s.normal_);
    copyPicture(*pressed_, *s.pressed_);
    copyPicture(*disabled_, *s.disabled_);
    for (Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()}) {
        r->setScale9Enabled(buttonProps_.scale9);
        r->setCapInsets(buttonProps_.capInsets);
    }
    if (s.title_) {
        // getTitleLabel makes the copy's label if it has none, which is why the lines below can
        // use title_ directly.
        getTitleLabel()->setString(s.title_->getString());
        title_->setTTFFont(s.title_->getFontFile());
        title_->setFontSize(s.title_->getFontSize());
        title_->setTextColor(s.title_->getTextColor());
        title_->setColor(s.title_->getColor());
    }
    // The copied size wins over the pictures' sizes.
    Node::setContentSize(s.getContentSize());
    // The qualified call above bypasses any override of setContentSize, so centring and scaling
    // for the copied size are run here.
    onSizeChanged();
}

bool Button::load(Ref<Sprite>& slot, std::string_view name, PictureSource source) {
    return slot->loadPictureOrClear(name, source);
}

bool Button::loadTextures(std::string_view normal, std::string_view pressed,
                          std::string_view disabled, PictureSource source) {
    bool ok = loadTextureNormal(normal, source);
    // The loader stands left of && so that it still runs when an earlier picture was missing. An
    // empty name is skipped and counts as no failure.
    if (!pressed.empty()) ok = loadTexturePressed(pressed, source) && ok;
    if (!disabled.empty()) ok = loadTextureDisabled(disabled, source) && ok;
    return ok;
}

bool Button::loadTextureNormal(std::string_view name, PictureSource source) {
    bool found = load(normal_, name, source);
    setContentSizeFromContent(normal_->getPictureSize());
    // Needed even when the button keeps its size: the stretch depends on the picture too, and the
    // new one may have other dimensions.
    onSizeChanged();
    return found;
}

bool Button::loadTexturePressed(std::string_view name, PictureSource source) {
    // This flag, not the sprite, decides whether getShownRenderer uses the pressed picture or
    // falls back to the normal one.
    buttonProps_.hasPressed = load(pressed_, name, source);
    onSizeChanged();
    return buttonProps_.hasPressed;
}

bool Button::loadTextureDisabled(std::string_view name, PictureSource source) {
    buttonProps_.hasDisabled = load(disabled_, name, source);
    onSizeChanged();
    return buttonProps_.hasDisabled;
}

Sprite* Button::getShownRenderer() const {
    switch (getBrightStyle()) {
        case BrightStyle::Pressed:
            return buttonProps_.hasPressed ? pressed_.get() : normal_.get();
        case BrightStyle::Disabled:
            return buttonProps_.hasDisabled ? disabled_.get() : normal_.get();
        case BrightStyle::Normal:
            break;
    }
    return normal_.get();
}

void Button::setScale9Enabled(bool enabled) {
    buttonProps_.scale9 = enabled;
    for (Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()}) {
        r->setScale9Enabled(enabled);
        r->setCapInsets(buttonProps_.capInsets);
    }
    onSizeChanged();
}

void Button::setCapInsets(Rect insets) {
    buttonProps_.capInsets = insets;
    for (Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()})
        r->setCapInsets(insets);
}

Label* Button::getTitleLabel() {
    if (!title_) {
        title_ = Label::createWithSystemFont("", "", kTitleSize);
        title_->setAnchorPoint(Vec2(0.5, 0.5));
        addProtectedChild(title_, -1);
        // title_ is already set at this point, so the new label is centred and takes the current
        // zoom.
        onSizeChanged();
    }
    return title_.get();
}

void Button::setTitleText(std::string_view text) {
    getTitleLabel()->setString(text);
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleColor(Color3B color) {
    getTitleLabel()->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    return title_ ? title_->getTextColor().rgb() : Color3B::white();
}

void Button::setTitleFontSize(double size) {
    getTitleLabel()->setFontSize(size);
}

// Without a label this answers the size a new one would be made with; reading does not create it.
double Button::getTitleFontSize() const {
    return title_ ? title_->getFontSize() : kTitleSize;
}

void Button::setTitleFontName(std::string_view font) {
    getTitleLabel()->setTTFFont(font);
}

void Button::setPressedActionEnabled(bool enabled) {
    buttonProps_.pressedAction = enabled;
    updateLook();
}

void Button::setZoomScale(double scale) {
    buttonProps_.zoomScale = scale;
    updateLook();
}

void Button::onBrightStyleChanged() {
    updateLook();
}

void Button::onSizeChanged() {
    Size size = getContentSize();
    for (Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()})
        r->setPosition(size.width / 2, size.height / 2);
    if (title_) title_->setPosition(size.width / 2, size.height / 2);
    updateLook();
}

// Without scale9, scale is stretch times zoom. A 100 x 50 picture on a 200 x 50 button stretches
// by 2 and 1; pressed, with the press effect on and a zoom scale of 0.1, it gets 2.2 and 1.1. With
// scale9 the sprite is resized to 200 x 50 and scaled by 1.1 alone.
void Button::updateLook() {
    Sprite* shown = getShownRenderer();
    Size size = getContentSize();
    bool pressed = getBrightStyle() == BrightStyle::Pressed && buttonProps_.pressedAction;
    double zoom = pressed ? 1 + buttonProps_.zoomScale : 1;
    for (Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()}) {
        r->setVisible(r == shown);
        if (buttonProps_.scale9) {
            r->setContentSize(size);
            r->setScale(zoom);
        } else {
            Size pic = r->getPictureSize();
            // A picture with no width or height keeps factor 1 on that axis, which avoids a
            // division by zero.
            double sx = pic.width > 0 ? size.width / pic.width : 1;
            double sy = pic.height > 0 ? size.height / pic.height : 1;
            r->setScale(sx * zoom, sy * zoom);
        }
    }
    if (title_) title_->setScale(zoom);
}

std::optional<std::string> Button::inspectText() const {
    if (!title_) return std::nullopt;
    return title_->getString();
}

std::optional<std::string> Button::inspectPicture() const {
    return getShownRenderer()->inspectPicture();
}

}  // namespace engine
