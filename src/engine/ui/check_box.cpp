/*
 * Stacks five centred sprites and shows one background, plus at most one cross while selected.
 * Loading pictures resets the size and recentres the sprites, while updateLook picks the visible
 * ones from the bright style, the selected flag and which pictures are loaded. A tap toggles
 * through setSelected and then calls the event callback.
 */
#include "engine/ui/check_box.h"

#include "base/error_hook.h"

namespace engine {

CheckBox::CheckBox() {
    int z = -5;
    for (Ref<Sprite>* slot :
         {&background_, &backgroundSelected_, &backgroundDisabled_, &cross_, &crossDisabled_}) {
        *slot = Sprite::create();
        (*slot)->setAnchorPoint(Vec2(0.5, 0.5));
        // The order of the list sets the depth: backgrounds take -5 to -3 and the crosses -2 and
        // -1, so a cross is ordered after its background.
        addProtectedChild(*slot, z++);
    }
    setTouchEnabled(true);
    updateLook();
}

Ref<CheckBox> CheckBox::create() {
    return makeRef<CheckBox>();
}

Ref<CheckBox> CheckBox::create(std::string_view background, std::string_view cross,
                               PictureSource source) {
    auto c = create();
    c->loadTextures(background, {}, cross, {}, {}, source);
    return c;
}

Ref<Node> CheckBox::clone() const {
    auto copy = create();
    copy->copyCheckBoxState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

// loadTextures takes its size from the background, so the source's own size is restored after it.
// One picture source, the background's, serves all five names. The event callback is not copied.
void CheckBox::copyCheckBoxState(const CheckBox& s) {
    copyWidgetState(s);
    auto name = [](const Ref<Sprite>& r) { return r->getPictureName(); };
    loadTextures(name(s.background_), name(s.backgroundSelected_), name(s.cross_),
                 name(s.backgroundDisabled_), name(s.crossDisabled_),
                 s.background_->getPictureSource());
    checkProps_ = s.checkProps_;
    Node::setContentSize(s.getContentSize());
    onSizeChanged();
}

bool CheckBox::loadTextures(std::string_view background, std::string_view backgroundSelected,
                            std::string_view cross, std::string_view backgroundDisabled,
                            std::string_view crossDisabled, PictureSource source) {
    bool ok = true;
    auto load = [&](Sprite& s, std::string_view name) {
        if (name.empty()) {
            s.clearPicture();
            return;
        }
        bool found = source == PictureSource::File ? s.setTexture(name) : s.setSpriteFrame(name);
        if (!found) {
            // Clearing makes hasPicture false, which the fallbacks in shownBackground and
            // updateLook test. The remaining pictures are still loaded after a failure.
            s.clearPicture();
            ok = false;
        }
    };
    load(*background_, background);
    load(*backgroundSelected_, backgroundSelected);
    load(*cross_, cross);
    load(*backgroundDisabled_, backgroundDisabled);
    load(*crossDisabled_, crossDisabled);
    setContentSizeFromContent(background_->getPictureSize());
    onSizeChanged();
    return ok;
}

void CheckBox::setSelected(bool selected) {
    checkProps_.selected = selected;
    updateLook();
}

Sprite* CheckBox::shownBackground() const {
    BrightStyle style = getBrightStyle();
    // Disabled wins over selected, but only with a picture of its own: a selected, disabled box
    // without one still shows the selected background if that is loaded.
    if (style == BrightStyle::Disabled && backgroundDisabled_->hasPicture())
        return backgroundDisabled_.get();
    if ((style == BrightStyle::Pressed || checkProps_.selected) &&
        backgroundSelected_->hasPicture())
        return backgroundSelected_.get();
    return background_.get();
}

void CheckBox::updateLook() {
    Sprite* bg = shownBackground();
    for (Sprite* s : {background_.get(), backgroundSelected_.get(), backgroundDisabled_.get()})
        s->setVisible(s == bg);
    bool disabled = getBrightStyle() == BrightStyle::Disabled;
    bool disabledCross = disabled && crossDisabled_->hasPicture();
    cross_->setVisible(checkProps_.selected && !disabledCross);
    crossDisabled_->setVisible(checkProps_.selected && disabledCross);
}

void CheckBox::onSizeChanged() {
    Size size = getContentSize();
    for (Sprite* s : {background_.get(), backgroundSelected_.get(), backgroundDisabled_.get(),
                      cross_.get(), crossDisabled_.get()})
        s->setPosition(size.width / 2, size.height / 2);
}

void CheckBox::onTouchEnded(Touch& touch) {
    // Read before the base handler runs, so the toggle depends on the state at release and not on
    // what that handler leaves behind. The protector keeps the box alive if a listener drops the
    // last reference.
    bool inside = isHighlighted();
    Ref<Node> protector(this);
    Widget::onTouchEnded(touch);
    if (!inside) return;
    setSelected(!checkProps_.selected);
    if (!event_) return;
    // The copy lets the callback replace event_ while it runs. The type is read after the toggle,
    // so it reports the new state.
    EventCallback fn = event_;
    CheckBoxEventType type =
        checkProps_.selected ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected;
    guard("check box", [&] { fn(*this, type); });
}

std::optional<std::string> CheckBox::inspectPicture() const {
    return shownBackground()->inspectPicture();
}

}  // namespace engine
