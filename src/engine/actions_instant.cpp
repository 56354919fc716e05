/*
 * Each update applies its whole effect at once and ignores the time value, so acting once per run
 * is up to the caller; without a target or callback it does nothing.
 */
#include "engine/actions_instant.h"

#include "engine/node.h"

namespace engine {

void CallFunc::update(double) {
    if (fn_) fn_();
}

void Place::update(double) {
    if (target_) target_->setPosition(position_);
}

void Show::update(double) {
    if (target_) target_->setVisible(true);
}

void Hide::update(double) {
    if (target_) target_->setVisible(false);
}

void ToggleVisibility::update(double) {
    if (target_) target_->setVisible(!target_->isVisible());
}

void RemoveSelf::update(double) {
    if (target_) target_->removeFromParent(Cleanup::Yes);
}

}  // namespace engine
