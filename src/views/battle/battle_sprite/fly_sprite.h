#pragma once
// FlySprite: the drawn projectile, pooled by the projectile manager
// (module/fly_object_manager.h). This least form is a node that follows a projectile flying in
// the battle world on every update; one attached to a unit stays where the unit's sprite put it.
// Every read of the projectile's fields is in this file.

#include <string_view>

#include "battle/forward.h"
#include "views/battle/battle_sprite/seam_sprite.h"

namespace battleview {

class BattleView;

class FlySprite : public SeamSprite {
public:
    explicit FlySprite(BattleView& view);
    const char* typeName() const override { return "FlySprite"; }

    // Takes the projectile: its id and place; a fresh seam object for the engine. The
    // projectile lives until the manager takes the sprite back (the engine removes it first).
    virtual void init(const battle::FlyObj& fly);
    virtual void clean();
    virtual void update(double ms);

    int64_t id() const { return id_; }
    void onSeamCall(std::string_view method, Args args) override;

    // 2 attached to the caster's sprite, 3 to the target's, else in the battle world.
    static int64_t attachMode(const battle::FlyObj& fly);

protected:
    BattleView& view() const { return *view_; }

private:
    void follow();

    BattleView* view_;
    const battle::FlyObj* fly_ = nullptr;
    int64_t id_ = 0;
    bool inWorld_ = true;
};

}  // namespace battleview
