/*
 * Circulates the battle's projectile sprites between a map of live ones, keyed by view key, and a
 * pool of idle ones. Adding takes a pooled sprite or makes one, hangs it on its holder and records
 * it; deleting unrecords it, strips it and returns it to the pool. flyUnits_ holds owning
 * references and flyUnitIds_ raw pointers, so both maps must change together.
 */
#include "views/battle/module/fly_object_manager.h"

#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/module/object_manager.h"
#include "views/battle/view.h"

namespace battleview {

FlyObjectManager::FlyObjectManager(BattleView& view) : view_(view), gameLayer_(&view.gameLayer()) {}

FlyObjectManager::~FlyObjectManager() = default;

FlySprite* FlyObjectManager::onViewAddFlyObj(const battle::ViewKey& key, const battle::FlyObj& fly,
                                             std::string_view casterKey,
                                             std::string_view targetKey) {
    Ref<FlySprite> sprite;
    if (!flyObjPool_.empty()) {
        sprite = std::move(flyObjPool_.back());
        flyObjPool_.pop_back();
    } else {
        sprite = makeRef<FlySprite>(view_);
        ++made_;
    }
    // A key announced twice first gives up its old sprite. That one reaches the pool after the new
    // one was taken, so the two are different objects.
    if (flyUnits_.contains(key)) onViewDelFlyObj(key);
    bool placed = true;
    switch (FlySprite::attachMode(fly)) {
        case 2:
            if (BattleSprite* caster = view_.objmanager().getSceneObj(casterKey)) {
                caster->addFlyObjAni(*sprite);
            } else {
                placed = false;
            }
            break;
        case 3:
            if (BattleSprite* target = view_.objmanager().getSceneObj(targetKey)) {
                target->addFlyObjAni2(*sprite);
            } else {
                placed = false;
            }
            break;
        default:
            gameLayer_->addChild(sprite);
            break;
    }
    if (!placed) {
        toPool(sprite);
        return nullptr;
    }
    sprite->init(fly);
    sprite->setVisible(true);
    flyUnits_[key] = sprite;
    flyUnitIds_[sprite->id()] = sprite.get();
    return sprite.get();
}

void FlyObjectManager::onViewDelFlyObj(std::string_view key) {
    auto it = flyUnits_.find(key);
    if (it == flyUnits_.end()) return;
    Ref<FlySprite> sprite = std::move(it->second);
    flyUnits_.erase(it);
    // The id entry goes only if it still points at this sprite; another sprite recorded under the
    // same id keeps its own.
    if (auto byId = flyUnitIds_.find(sprite->id());
        byId != flyUnitIds_.end() && byId->second == sprite.get())
        flyUnitIds_.erase(byId);
    toPool(sprite);
}

void FlyObjectManager::toPool(const Ref<FlySprite>& sprite) {
    sprite->setVisible(false);
    sprite->clean();
    sprite->removeFromParent();
    flyObjPool_.push_back(sprite);
}

void FlyObjectManager::onUpdate(double ms) {
    // Works on copied references, because an update that deletes a projectile would otherwise
    // break the loop over flyUnits_ or free the sprite in use.
    std::vector<Ref<FlySprite>> live;
    live.reserve(flyUnits_.size());
    for (const auto& [key, sprite] : flyUnits_)
        live.push_back(sprite);
    for (const Ref<FlySprite>& sprite : live)
        sprite->update(ms);
}

void FlyObjectManager::allFlyObjsPause(bool pause) {
    pauseSprites(flyUnits_, pause);
}

void FlyObjectManager::onBattleEndCleanPool() {
    for (auto& [key, sprite] : flyUnits_) {
        sprite->clean();
        sprite->removeFromParent();
    }
    flyUnits_.clear();
    flyUnitIds_.clear();
    for (const Ref<FlySprite>& sprite : flyObjPool_) {
        sprite->clean();
        sprite->removeFromParent();
    }
    flyObjPool_.clear();
}

FlySprite* FlyObjectManager::getFlyObj(std::string_view key) const {
    auto it = flyUnits_.find(key);
    return it == flyUnits_.end() ? nullptr : it->second.get();
}

std::optional<Value> FlyObjectManager::notify(std::string_view method, Args args) {
    // Nil says the call was answered, even with a key that is no string; nullopt says the module
    // has no such method.
    if (method != "onViewDelFlyObj") return std::nullopt;
    const Value& key = argAt(args, 0);
    if (key.isString()) onViewDelFlyObj(key.asString());
    return Value();
}

}  // namespace battleview
