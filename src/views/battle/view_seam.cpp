/*
 * Forwards the engine's notifications, sprite requests and world time pauses to the battle screen,
 * arguments and results unchanged. Each call looks the screen up afresh through the weak reference
 * and keeps no other state. With no screen left, a notification returns an empty Value, a sprite
 * request returns null, and a pause or resume does nothing.
 */
#include "views/battle/view_seam.h"

#include "views/battle/view.h"

namespace battleview {

// The qualified name is required: inside this class a bare BattleView means the base class
// battle::BattleView.
ViewSeam::ViewSeam(battleview::BattleView& screen) : screen_(&screen) {}

Value ViewSeam::onProxyNotify(std::string_view module, std::string_view method, Args args) {
    battleview::BattleView* screen = screen_.get();
    return screen ? screen->onProxyNotify(module, method, args) : Value();
}

Ref<battle::BattleSprite> ViewSeam::onViewAddObj(const battle::ViewKey& key,
                                                 const battle::ObjectModel& unit) {
    battleview::BattleView* screen = screen_.get();
    return screen ? screen->onViewAddObj(key, unit) : nullptr;
}

Ref<battle::BattleSprite> ViewSeam::onViewAddFlyObj(const battle::ViewKey& key,
                                                    const battle::FlyObj& fly,
                                                    const battle::ViewKey& masterKey,
                                                    const battle::ViewKey& targetKey) {
    battleview::BattleView* screen = screen_.get();
    return screen ? screen->onViewAddFlyObj(key, fly, masterKey, targetKey) : nullptr;
}

void ViewSeam::onWorldTimePause() {
    if (battleview::BattleView* screen = screen_.get()) screen->onWorldTimePause();
}

void ViewSeam::onWorldTimeResume() {
    if (battleview::BattleView* screen = screen_.get()) screen->onWorldTimeResume();
}

}  // namespace battleview
