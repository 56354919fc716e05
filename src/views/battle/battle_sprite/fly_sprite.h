#pragma once
// FlySprite: the drawn projectile (a shot, a beam, a ground area or an aura of a skill), pooled by
// the projectile manager (module/fly_object_manager.h), which attaches it before init: in the
// unit layer, on the caster's unit sprite or on the target's.
//
// Model:
// - init binds the sprite to a projectile. The projectile's configuration row of skill_flyobj
//   (an empty row when it is missing or no record) gives the skeleton (aniRes under
//   SPINE_HERO_PATH2, lent by the battle view's skeleton pool; "useParent" or none: no skeleton
//   of its own), its animation (aniAction, looping unless aniLoop is 0), the depth adjustment and
//   the scales (otherInfo). The node is mirrored by the projectile's facing, placed at its point
//   and its skeleton turned by the projectile's aim, its flight and its arc.
// - update, every frame the battle runs, moves it to the projectile's point raised by the arc's
//   height, draws it at depth -(the projectile's ground y) + zOrderFix, and tilts an arcing
//   projectile from nose up at the start through level at the top to nose down at landing.
// - The engine calls it through its seam: pause and resume of the skeleton, dimming, and reset
//   (a follow-up configuration that keeps the look: nothing changes).
// - clean gives the skeleton back to the pool, white and unrotated, and forgets the projectile.
// The projectile lives until the manager takes the sprite back (the engine removes it first).
// Every read of the projectile's fields is in this file.

#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "battle/forward.h"
#include "views/battle/battle_sprite/seam_sprite.h"

namespace engine {
class SkeletonAnimation;
}

namespace battleview {

class BattleView;

// The direction of the vector (dx, dy) in degrees, counter-clockwise from the positive x axis.
double angleOf(double dx, double dy);

// How a projectile's skeleton is turned, in degrees clockwise (the node's rotation).
struct FlyTurn {
    // From the aim and the straight flight.
    double base = 0;
    // The tilt at the start of an arc; 0 without one.
    double maxArc = 0;
};
// The turn at binding. A direction a enters as -a facing right and as 180 + a facing left
// (the node is mirrored): the aim by floor(angle(orgRotatePos)), the flight by the angle of the
// floored vector from start to end (heights included) unless it is level, the arc by
// -min(angle(flyMaxDis / 2, maxParaCurveHeight) + 14, 90). noRotateAni drops flight and arc.
FlyTurn flyTurn(const battle::FlyObj& fly);
// The skeleton's rotation at this point of the flight: base, plus for an arc the start tilt times
// the share of the arc's height still to climb (or already fallen), negated past the half time.
double flyRotation(const FlyTurn& turn, const battle::FlyObj& fly);

// The drawing order of a depth: its whole part.
int depthOrder(double depth);

class FlySprite : public SeamSprite {
public:
    static constexpr std::string_view kTag = "[FlySprite]";

    explicit FlySprite(BattleView& view);
    ~FlySprite() override;
    const char* typeName() const override { return "FlySprite"; }

    virtual void init(const battle::FlyObj& fly);
    virtual void clean();
    virtual void update(double ms);

    int64_t id() const { return id_; }
    // The projectile shown; null while pooled.
    const battle::FlyObj* model() const { return fly_; }
    void onSeamCall(std::string_view method, Args args) override;
    // The skeleton only.
    void pauseAnimation() override;
    void resumeAnimation() override;
    // Dimmed: the skeleton in (70, 70, 70); else white.
    void setAniLightDown(bool dim);

    // 2 attached to the caster's sprite, 3 to the target's, else in the battle world.
    static int64_t attachMode(const battle::FlyObj& fly);

    // What is drawn, for the screen's tests.
    engine::SkeletonAnimation* skeleton() const { return sprite_.get(); }
    const std::string& skeletonPath() const { return spriteRes_; }
    double depth() const { return curPosZ_; }
    double zOrderFix() const { return zOrderFix_; }
    const FlyTurn& turn() const { return turn_; }
    engine::Node* aniCenter() const { return aniCenter_.get(); }
    engine::Node* collisionLayer() const { return collisionLayer_.get(); }

protected:
    BattleView& view() const { return *view_; }

private:
    void readConfig(const battle::FlyObj& fly);
    void attachSkeleton(const Value& aniRes, const Value& action, const Value& loop);
    // At the projectile's point raised by its arc height, at its depth.
    void setCurPos(double x, double y);
    void addOverlays(const battle::FlyObj& fly);
    void updateOverlays();
    void removeOverlays();

    BattleView* view_;
    const battle::FlyObj* fly_ = nullptr;
    int64_t id_ = 0;
    int64_t faceTo_ = 1;
    bool inMirroredHolder_ = false;
    double zOrderFix_ = 0;
    double scale_ = 1;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double scaleXByDis_ = 1;
    double curPosZ_ = 0;
    FlyTurn turn_;
    Ref<engine::SkeletonAnimation> sprite_;
    std::string spriteRes_;
    Ref<engine::Node> aniCenter_;
    Ref<engine::Node> collisionLayer_;
};

}  // namespace battleview
