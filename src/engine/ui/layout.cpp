/*
 * Keeps a panel's colour, opacity and clipping settings in one struct and its optional background
 * picture in a protected child sprite. The sprite is made when a picture is first set and dropped
 * on removal, so the other picture methods do nothing without it. Changes of picture, nine-slice
 * mode or size go through onSizeChanged(), which centres the sprite and fits it to the panel.
 */
#include "engine/ui/layout.h"

#include <algorithm>

namespace engine {

Layout::Layout() {
    // Panels keep the size they are given and are placed by their lower-left corner.
    ignoreContentAdaptWithSize(false);
    setAnchorPoint(Vec2(0, 0));
}

Ref<Node> Layout::clone() const {
    auto copy = create();
    copy->copyLayoutState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void Layout::copyLayoutState(const Layout& s) {
    copyWidgetState(s);
    layoutProps_ = s.layoutProps_;
    if (s.bgImage_) {
        // The picture goes first because it creates the sprite; the two setters after it return at
        // once while there is none.
        setBackGroundImage(s.bgImage_->getPictureName(), s.bgImage_->getPictureSource());
        setBackGroundImageScale9Enabled(s.bgImage_->isScale9Enabled());
        setBackGroundImageCapInsets(s.bgImage_->getCapInsets());
    }
}

void Layout::setBackGroundColor(Color3B start, Color3B end) {
    layoutProps_.bgColor = start;
    layoutProps_.bgEndColor = end;
}

void Layout::setBackGroundColorOpacity(int opacity) {
    layoutProps_.bgOpacity = std::clamp(opacity, 0, 255);
}

bool Layout::setBackGroundImage(std::string_view name, PictureSource source) {
    if (!bgImage_) {
        bgImage_ = Sprite::create();
        bgImage_->setAnchorPoint(Vec2(0.5, 0.5));
        addProtectedChild(bgImage_, -1);
    }
    // The sprite stays in place even when the picture is not found.
    bool found = bgImage_->setPicture(name, source);
    onSizeChanged();
    return found;
}

void Layout::removeBackGroundImage() {
    if (!bgImage_) return;
    removeProtectedChild(bgImage_.get());
    bgImage_.reset();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (!bgImage_) return;
    bgImage_->setScale9Enabled(enabled);
    onSizeChanged();
}

void Layout::setBackGroundImageCapInsets(Rect insets) {
    if (bgImage_) bgImage_->setCapInsets(insets);
}

void Layout::onSizeChanged() {
    if (!bgImage_) return;
    Size size = getContentSize();
    bgImage_->setPosition(size.width / 2, size.height / 2);
    if (bgImage_->isScale9Enabled()) {
        bgImage_->setContentSize(size);
        bgImage_->setScale(1);
    } else {
        Size pic = bgImage_->getPictureSize();
        // With a 200 by 100 panel, a 100 by 100 picture is scaled 2 by 1; a zero side gives 1.
        bgImage_->setScale(pic.width > 0 ? size.width / pic.width : 1,
                           pic.height > 0 ? size.height / pic.height : 1);
    }
}

std::optional<std::string> Layout::inspectPicture() const {
    if (bgImage_) return bgImage_->inspectPicture();
    return std::nullopt;
}

}  // namespace engine
