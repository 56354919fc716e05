#pragma once
// ViewSeam: the battle view as the engine holds it. The engine's view proxy holds this object
// weakly and the screen holds it; it reaches the screen through a weak reference, so a call that
// arrives after the screen went (or after detach) reaches nothing.

#include "base/ref.h"
#include "battle/view.h"

namespace battleview {

class BattleView;

class ViewSeam final : public battle::BattleView {
public:
    explicit ViewSeam(battleview::BattleView& screen);

    // From now on every call does nothing.
    void detach() { screen_ = WeakRef<battleview::BattleView>(); }

    Value onProxyNotify(std::string_view module, std::string_view method, Args args) override;
    Ref<battle::BattleSprite> onViewAddObj(const battle::ViewKey& key,
                                           const battle::ObjectModel& unit) override;
    Ref<battle::BattleSprite> onViewAddFlyObj(const battle::ViewKey& key, const battle::FlyObj& fly,
                                              const battle::ViewKey& masterKey,
                                              const battle::ViewKey& targetKey) override;
    void onWorldTimePause() override;
    void onWorldTimeResume() override;

private:
    WeakRef<battleview::BattleView> screen_;
};

}  // namespace battleview
