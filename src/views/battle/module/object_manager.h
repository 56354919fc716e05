#pragma once
// ObjectManager: the sub-module "objmanager" of the battle view. It gives every unit the engine
// announces a sprite from its pool, keeps it findable by object key and by unit id while the unit
// is on the field, and takes it back afterwards: at once for a removal without death animation,
// else when the sprite's death has played.
//
// It owns every sprite it has made, live, dying or idle; an idle sprite is off the scene tree.
// No sprite is destroyed during a battle, so the sprites made are the most units shown at once
// (plus those still dying). onBattleEndCleanPool releases them all; a removal that arrives later
// finds nothing.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "battle/forward.h"
#include "views/battle/module/battle_module.h"

namespace engine {
class Node;
}

namespace battleview {

class BattleSprite;
class BattleView;

class ObjectManager final : public BattleModule {
public:
    // Makes a new sprite when the pool is empty; by default the battle's unit sprite.
    using MakeSprite = std::function<Ref<BattleSprite>()>;

    explicit ObjectManager(BattleView& view, MakeSprite make = {});
    ~ObjectManager() override;

    // The unit's sprite, added to the unit layer.
    BattleSprite& onViewAddObj(const battle::ViewKey& key, const battle::ObjectModel& unit);
    // A key without a sprite is ignored.
    void onViewDelDeadObj(std::string_view key, bool noDeathAni);
    // Pauses (true) or resumes the animations of every live sprite.
    void allObjsPause(bool pause);
    void onBattleEndCleanPool();
    // The live sprite, null when none.
    BattleSprite* getSceneObj(std::string_view key) const;
    BattleSprite* getSceneObjById(battle::UnitId id) const;

    std::optional<Value> notify(std::string_view method, Args args) override;

    size_t spritesMade() const { return made_; }
    size_t poolSize() const { return unitsPool_.size(); }
    size_t liveCount() const { return units_.size(); }
    size_t dyingCount() const { return dying_.size(); }

private:
    void toPool(const Ref<BattleSprite>& sprite);

    engine::Node* gameLayer_;
    MakeSprite make_;
    std::map<std::string, Ref<BattleSprite>, std::less<>> units_;
    std::map<battle::UnitId, BattleSprite*> unitIds_;
    std::vector<Ref<BattleSprite>> unitsPool_;
    std::vector<Ref<BattleSprite>> dying_;
    size_t made_ = 0;
    // Death callbacks hold this weakly: one that ends after the manager went does nothing.
    std::shared_ptr<ObjectManager*> life_;
};

}  // namespace battleview
