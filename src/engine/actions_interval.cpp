/*
 * Timed changes of a single node property. startWithTarget captures the current value, and
 * update(t) works out the new one from that start and t, not from the previous frame, so t may
 * jump or run backwards. The moves also share start_, previous_ and drift_, which carry position
 * changes made elsewhere between updates. A start must come before the first update, or the start
 * values are stale.
 */
#include "engine/actions_interval.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/node.h"

namespace engine {

namespace {

uint8_t channel(uint8_t from, uint8_t to, double t) {
    // Rounds and clamps before narrowing, because t outside 0..1 can leave the byte range: 200 to
    // 250 at t = 1.2 gives 260, stored as 255 instead of wrapping.
    return static_cast<uint8_t>(
        std::clamp(std::lround(std::lerp(double(from), double(to), t)), 0L, 255L));
}

}  // namespace

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    drift_ = {};
}

void MoveBy::update(double t) {
    if (!target_) return;
    // Any difference from previous_ was caused by other code. With start 0 and delta 100, t = 0.5
    // writes 50; if something then moves the node to 58, drift becomes 8 and t = 1 writes 108.
    drift_ += target_->getPosition() - previous_;
    Vec2 p = start_ + delta_ * t + drift_;
    target_->setPosition(p);
    previous_ = p;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(double t) {
    if (!target_) return;
    drift_ += target_->getPosition() - previous_;
    // std::lerp returns end_ exactly at t = 1, with no rounding error; drift is added afterwards.
    Vec2 p(std::lerp(start_.x, end_.x, t) + drift_.x, std::lerp(start_.y, end_.y, t) + drift_.y);
    target_->setPosition(p);
    previous_ = p;
}

void JumpBy::update(double t) {
    if (!target_) return;
    drift_ += target_->getPosition() - previous_;
    // Position within the current arc, from 0 to 1. With 2 jumps, t = 0.25 gives 0.5 and the arc
    // peaks at height_; at t = 1 the fraction is 0, so the arc ends on the ground.
    double frac = jumps_ > 0 ? std::fmod(t * jumps_, 1.0) : 0;
    double arc = height_ * 4 * frac * (1 - frac);
    Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + arc) + drift_;
    target_->setPosition(p);
    previous_ = p;
}

FadeTo::FadeTo(double duration, int opacity)
    : ActionInterval(duration), to_(std::clamp(opacity, 0, 255)) {}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (target_) target_->setOpacity(static_cast<int>(std::lround(std::lerp(from_, to_, t))));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
}

void ScaleTo::update(double t) {
    if (target_) target_->setScale(std::lerp(start_.x, end_.x, t), std::lerp(start_.y, end_.y, t));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(double t) {
    if (target_) target_->setRotation(std::lerp(start_, end_, t));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

void ProgressTo::startWithTarget(Node* target) {
    auto* progress = dynamic_cast<ProgressTarget*>(target);
    // Tested before the base start, so a wrong target throws without changing this action.
    if (!progress)
        throw std::logic_error("progressTo: " + target->getIdentity() + " shows no progress");
    ActionInterval::startWithTarget(target);
    progress_ = progress;
    start_ = progress->getPercentage();
}

void ProgressTo::update(double t) {
    if (target_ && progress_) progress_->setPercentage(std::lerp(start_, end_, t));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(double t) {
    if (!target_) return;
    target_->setColor(
        {channel(start_.r, end_.r, t), channel(start_.g, end_.g, t), channel(start_.b, end_.b, t)});
}

}  // namespace engine
