/*
 * Shows a picture through one child sprite that is fitted to the widget's size. The percentage
 * does not touch the sprite: it is only stored, and getShownRect turns it into the visible part of
 * the bar. Loading a picture or changing the size goes through onSizeChanged, which centres and
 * fits the sprite again.
 */
#include "engine/ui/loading_bar.h"

#include <algorithm>
#include <cmath>

namespace engine {

LoadingBar::LoadingBar() {
    renderer_ = Sprite::create();
    renderer_->setAnchorPoint(Vec2(0.5, 0.5));
    addProtectedChild(renderer_, -1);
}

Ref<LoadingBar> LoadingBar::create() {
    return makeRef<LoadingBar>();
}

Ref<LoadingBar> LoadingBar::create(std::string_view name, double percent, PictureSource source) {
    auto b = create();
    b->loadTexture(name, source);
    b->setPercent(percent);
    return b;
}

Ref<Node> LoadingBar::clone() const {
    auto copy = create();
    copy->copyBarState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void LoadingBar::copyBarState(const LoadingBar& s) {
    copyWidgetState(s);
    renderer_->setScale9Enabled(s.renderer_->isScale9Enabled());
    renderer_->setCapInsets(s.renderer_->getCapInsets());
    if (s.renderer_->hasPicture())
        renderer_->setPicture(s.renderer_->getPictureName(), s.renderer_->getPictureSource());
    barProps_ = s.barProps_;
    Node::setContentSize(s.getContentSize());
    // The fit depends on both the picture and the bar size, so it comes after both are copied.
    onSizeChanged();
}

bool LoadingBar::loadTexture(std::string_view name, PictureSource source) {
    bool found = renderer_->loadPictureOrClear(name, source);
    setContentSizeFromContent(renderer_->getPictureSize());
    onSizeChanged();
    return found;
}

void LoadingBar::setPercent(double percent) {
    // Not-a-number is tested first because clamp would let it through.
    barProps_.percent = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
}

void LoadingBar::setScale9Enabled(bool enabled) {
    renderer_->setScale9Enabled(enabled);
    onSizeChanged();
}

Rect LoadingBar::getShownRect() const {
    Size size = getContentSize();
    // A bar 200 wide at 25 percent shows 50: from x = 0 for Left, from x = 150 for Right.
    double w = size.width * barProps_.percent / 100;
    double x = barProps_.direction == Direction::Left ? 0 : size.width - w;
    return Rect(x, 0, w, size.height);
}

void LoadingBar::onSizeChanged() {
    Size size = getContentSize();
    renderer_->setPosition(size.width / 2, size.height / 2);
    if (renderer_->isScale9Enabled()) {
        renderer_->setContentSize(size);
        return;
    }
    Size pic = renderer_->getPictureSize();
    // A 100 by 10 picture in a 200 by 20 bar gets scale 2 both ways; an empty picture side keeps 1
    // and avoids a division by zero.
    renderer_->setScale(pic.width > 0 ? size.width / pic.width : 1,
                        pic.height > 0 ? size.height / pic.height : 1);
}

}  // namespace engine
