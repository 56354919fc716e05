/*
 * Holds a sprite as a protected child and works out which part of it shows from type, midpoint,
 * rate and percentage. The setters clamp their input, so getShownRect can compute without checks.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ref<ProgressTimer> ProgressTimer::create(const Ref<Sprite>& sprite) {
    auto t = makeRef<ProgressTimer>();
    t->setSprite(sprite);
    return t;
}

Ref<Node> ProgressTimer::clone() const {
    auto copy = makeRef<ProgressTimer>();
    copy->copyTimerState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void ProgressTimer::copyTimerState(const ProgressTimer& s) {
    copyNodeState(s);
    // The sprite is cloned because setSprite takes its sprite away from any parent, which would
    // strip the source timer.
    if (s.sprite_) setSprite(refCast<Sprite>(s.sprite_->clone()));
    timerProps_ = s.timerProps_;
}

void ProgressTimer::setSprite(const Ref<Sprite>& sprite) {
    if (sprite_) removeProtectedChild(sprite_.get());
    sprite_ = sprite;
    // Clearing the sprite leaves the content size as it was.
    if (!sprite_) return;
    if (sprite_->getParent()) sprite_->removeFromParent(Cleanup::No);
    sprite_->setAnchorPoint(Vec2(0, 0));
    sprite_->setPosition(0, 0);
    addProtectedChild(sprite_, -1);
    setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    timerProps_.midpoint = Vec2(std::clamp(midpoint.x, 0.0, 1.0), std::clamp(midpoint.y, 0.0, 1.0));
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    timerProps_.rate = Vec2(std::clamp(rate.x, 0.0, 1.0), std::clamp(rate.y, 0.0, 1.0));
}

void ProgressTimer::setPercentage(double percent) {
    // NaN would pass through clamp, as comparisons with it are false, so it counts as 0.
    timerProps_.percent = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
}

Rect ProgressTimer::getShownRect() const {
    Size size = getContentSize();
    if (timerProps_.type == Type::Radial)
        return timerProps_.percent > 0 ? Rect(Vec2(), size) : Rect();
    // Example for a 200 by 40 sprite at 25 percent with rate (1, 0): fx is 0.25 and fy is 1.
    // Midpoint x 0 shows x from 0 to 50; midpoint x 0.5 gives x0 0.375 and shows 75 to 125.
    double p = timerProps_.percent / 100;
    // An axis with rate 0 always shows whole; one with rate 1 grows from the midpoint.
    double fx = timerProps_.rate.x * p + (1 - timerProps_.rate.x);
    double fy = timerProps_.rate.y * p + (1 - timerProps_.rate.y);
    double x0 = timerProps_.midpoint.x * (1 - fx);
    double y0 = timerProps_.midpoint.y * (1 - fy);
    return Rect(x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
}

std::optional<std::string> ProgressTimer::inspectPicture() const {
    return sprite_ ? sprite_->inspectPicture() : std::nullopt;
}

}  // namespace engine
