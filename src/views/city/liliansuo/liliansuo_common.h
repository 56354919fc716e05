#pragma once
// What the trial popups share: the chaos run record and price labels, closing a popup that cannot
// show its trial once it is on the stack, and the enemy heads that show the hero tip.

#include <string>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Widget;
}  // namespace engine

namespace liliansuo {

// The chaos trial's run record (record 36).
Value chaosRun();
// An amount as the whole number the price labels show.
std::string wholeAmount(double amount);

// Closes the screen on the next frame, so a screen refused inside its onCreate leaves the stack
// after its push has finished.
void closeNextFrame(ViewBase& screen);

// The head of an enemy described by the record, at the scale and named "head_<card id>"; a tap
// shows the hero tip of the record. Null when the hero has no head.
Ref<engine::Widget> enemyHead(const Value& cardId, const Value& data, double scale);

}  // namespace liliansuo
