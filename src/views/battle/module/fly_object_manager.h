#pragma once
// FlyObjectManager: the sub-module "flyobjmanager" of the battle view. It gives every projectile
// the engine announces a sprite from its pool, placed by the projectile's attach mode: in the
// unit layer, on the caster's unit sprite (2) or on the target's (3). A projectile whose holder
// sprite is gone gets none and flies unseen; its sprite goes back to the pool.
//
// It owns every sprite it has made; onBattleEndCleanPool releases them all.

#include <cstddef>
#include <cstdint>
#include <map>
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

class BattleView;
class FlySprite;

class FlyObjectManager final : public BattleModule {
public:
    explicit FlyObjectManager(BattleView& view);
    ~FlyObjectManager() override;

    // The projectile's sprite, or null when its holder is gone.
    FlySprite* onViewAddFlyObj(const battle::ViewKey& key, const battle::FlyObj& fly,
                               std::string_view casterKey, std::string_view targetKey);
    // A key without a sprite is ignored.
    void onViewDelFlyObj(std::string_view key);
    // Every live sprite advances by the elapsed milliseconds.
    void onUpdate(double ms);
    void allFlyObjsPause(bool pause);
    void onBattleEndCleanPool();
    FlySprite* getFlyObj(std::string_view key) const;

    std::optional<Value> notify(std::string_view method, Args args) override;

    size_t spritesMade() const { return made_; }
    size_t poolSize() const { return flyObjPool_.size(); }
    size_t liveCount() const { return flyUnits_.size(); }

private:
    void toPool(const Ref<FlySprite>& sprite);

    BattleView& view_;
    engine::Node* gameLayer_;
    std::map<std::string, Ref<FlySprite>, std::less<>> flyUnits_;
    std::map<int64_t, FlySprite*> flyUnitIds_;
    std::vector<Ref<FlySprite>> flyObjPool_;
    size_t made_ = 0;
};

}  // namespace battleview
