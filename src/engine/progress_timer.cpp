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
    if (s.sprite_) setSprite(refCast<Sprite>(s.sprite_->clone()));
    type_ = s.type_;
    midpoint_ = s.midpoint_;
    rate_ = s.rate_;
    reverse_ = s.reverse_;
    percent_ = s.percent_;
}

void ProgressTimer::setSprite(const Ref<Sprite>& sprite) {
    if (sprite_) removeProtectedChild(sprite_.get());
    sprite_ = sprite;
    if (!sprite_) return;
    if (sprite_->getParent()) sprite_->removeFromParent(Cleanup::No);
    sprite_->setAnchorPoint(Vec2(0, 0));
    sprite_->setPosition(0, 0);
    addProtectedChild(sprite_, -1);
    setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0, 1.0), std::clamp(midpoint.y, 0.0, 1.0));
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    rate_ = Vec2(std::clamp(rate.x, 0.0, 1.0), std::clamp(rate.y, 0.0, 1.0));
}

void ProgressTimer::setPercentage(double percent) {
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
}

Rect ProgressTimer::getShownRect() const {
    Size size = getContentSize();
    if (type_ == Type::Radial) return percent_ > 0 ? Rect(Vec2(), size) : Rect();
    double p = percent_ / 100;
    // An axis with rate 0 always shows whole; one with rate 1 grows from the midpoint.
    double fx = rate_.x * p + (1 - rate_.x);
    double fy = rate_.y * p + (1 - rate_.y);
    double x0 = midpoint_.x * (1 - fx);
    double y0 = midpoint_.y * (1 - fy);
    return Rect(x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
}

std::optional<std::string> ProgressTimer::inspectPicture() const {
    return sprite_ ? sprite_->inspectPicture() : std::nullopt;
}

}  // namespace engine
