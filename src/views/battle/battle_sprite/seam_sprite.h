#pragma once
// SeamSprite: a pooled battle sprite (a unit's or a projectile's node) that the engine calls by
// method name through a seam object of its own. The engine's sprite proxy holds the seam object
// weakly and the sprite holds it; the seam reaches the sprite through a weak reference. Each new
// object a pooled sprite takes gets a fresh seam, so proxies of its former object reach nothing.

#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "battle/view.h"
#include "engine/node.h"

namespace battleview {

class SeamSprite : public engine::Node {
public:
    SeamSprite();
    ~SeamSprite() override;

    // A call of the engine; a method the sprite lacks is ignored.
    virtual void onSeamCall(std::string_view method, Args args);
    // The sprite's animations stop and go on (here its own actions and updates).
    virtual void pauseAnimation() { pause(); }
    virtual void resumeAnimation() { resume(); }

    // A fresh seam object, the former one detached.
    Ref<battle::BattleSprite> renewSeam();
    // The seam object of the current object; null between objects.
    const Ref<battle::BattleSprite>& seam() const { return seam_; }
    // Detaches and drops the seam object.
    void dropSeam();

private:
    Ref<battle::BattleSprite> seam_;
};

// Pauses (true) or resumes every sprite of a map of sprites.
template <class Map>
void pauseSprites(const Map& sprites, bool pause) {
    for (const auto& [key, sprite] : sprites) {
        if (pause) {
            sprite->pauseAnimation();
        } else {
            sprite->resumeAnimation();
        }
    }
}

}  // namespace battleview
