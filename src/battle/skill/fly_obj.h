#pragma once
// FlyObj: a projectile or area object a skill places on the battlefield.
//
// FIXME: a least form for the scene's fly-object walks and removals; the projectiles and area
// objects replace it. Nothing launches fly objects yet.

#include <cstdint>

#include "battle/forward.h"
#include "battle/view.h"

namespace battle {

class FlyObj {
public:
    virtual ~FlyObj() = default;
    virtual void update(double) {}
    virtual void over() { isOver = true; }
    virtual void pauseAni(bool) {}
    void cleanAni() { vproxy.cleanView(); }

    int64_t id = 0;
    ViewKey viewKey;
    SpriteProxy vproxy;
    bool isOver = false;
    // Set and cleared by the scene: the object runs while world time is stopped.
    bool canUpdateOnWorldTimePause = false;
};

}  // namespace battle
