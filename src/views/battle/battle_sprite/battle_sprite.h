#pragma once
// BattleSprite: the drawn unit, pooled by the unit manager (module/object_manager.h). This least
// form is a node at the unit's foot that follows the unit on each of the engine's updates and
// holds the projectiles and effects attached to the unit; its death ends at once. A hit plays the
// hitting skill's `hitSound` and starts its `hitShake` through the battle view. Every read of the
// unit's fields is in this file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "battle/forward.h"
#include "views/battle/battle_sprite/seam_sprite.h"

namespace battleview {

class BattleView;
class FlySprite;

class BattleSprite : public SeamSprite {
public:
    explicit BattleSprite(BattleView& view);
    const char* typeName() const override { return "BattleSprite"; }

    // Takes the unit: its id, its place; a fresh seam object for the engine.
    virtual void init(const battle::ObjectModel& unit);
    // Forgets the unit; the seam object goes with it.
    virtual void clean();
    // Plays the death and calls done when it has ended (here at once).
    virtual void onDead(std::function<void()> done);
    // A projectile attached to the unit's body, and one at the unit's body point 2.
    virtual void addFlyObjAni(FlySprite& fly);
    virtual void addFlyObjAni2(FlySprite& fly);

    // The engine's hit on the unit ({skillId, attackerFaceTo}): the skill's hit sound and shake.
    virtual void onBeAttackPlayAni(const Value& hit);

    battle::UnitId id() const { return id_; }
    // The unit's facing; 1 without a unit.
    int64_t faceTo() const;
    // The node that effects on the unit go into.
    virtual engine::Node& sprNode() { return *this; }
    void onSeamCall(std::string_view method, Args args) override;

    // The object key of a unit the engine hands over as a value, nothing for another value.
    static std::optional<std::string> unitKey(const Value& unit);

protected:
    BattleView& view() const { return *view_; }
    // The unit while the sprite holds one and the unit lives.
    const battle::ObjectModel* unit() const { return unit_.get(); }

private:
    // At the unit's foot.
    void follow();

    BattleView* view_;
    WeakRef<const battle::ObjectModel> unit_;
    battle::UnitId id_ = 0;
};

}  // namespace battleview
