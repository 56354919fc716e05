/*
 * Lends sprites to battle units and moves each one between three holders: units_ while the unit is
 * on the field, dying_ while its death plays, and unitsPool_ while idle. onViewAddObj starts a
 * sprite's use, onViewDelDeadObj ends it, and toPool makes it ready to be lent again. unitIds_ is
 * a second index over the live sprites with plain pointers, so it must change together with
 * units_.
 */
#include "views/battle/module/object_manager.h"

#include <algorithm>

#include "battle/unit/object_model.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/view.h"

namespace battleview {

ObjectManager::ObjectManager(BattleView& view, MakeSprite make)
    : gameLayer_(&view.gameLayer()),
      make_(std::move(make)),
      life_(std::make_shared<ObjectManager*>(this)) {
    if (!make_) make_ = [&view] { return makeRef<BattleSprite>(view); };
}

ObjectManager::~ObjectManager() {
    *life_ = nullptr;
}

BattleSprite& ObjectManager::onViewAddObj(const battle::ViewKey& key,
                                          const battle::ObjectModel& unit) {
    Ref<BattleSprite> sprite;
    // The sprite is chosen before a duplicate key gives its former one back, so the two are
    // different sprites.
    if (!unitsPool_.empty()) {
        sprite = std::move(unitsPool_.back());
        unitsPool_.pop_back();
    } else {
        sprite = make_();
        ++made_;
    }
    // A key announced twice gives its former sprite back first.
    if (units_.contains(key)) onViewDelDeadObj(key, true);
    // toPool hid the sprite and a death may have changed its look, so the basics are reset before
    // init.
    sprite->setOpacity(255);
    sprite->setVisible(true);
    sprite->setScale(1);
    sprite->init(unit);
    gameLayer_->addChild(sprite);
    units_[key] = sprite;
    // Read after init, because a pooled sprite last stood for another unit.
    unitIds_[sprite->id()] = sprite.get();
    return *sprite;
}

void ObjectManager::onViewDelDeadObj(std::string_view key, bool noDeathAni) {
    auto it = units_.find(key);
    if (it == units_.end()) return;
    Ref<BattleSprite> sprite = std::move(it->second);
    units_.erase(it);
    // The entry goes only if it still points to this sprite; another sprite that has since taken
    // the same id stays findable.
    if (auto byId = unitIds_.find(sprite->id());
        byId != unitIds_.end() && byId->second == sprite.get())
        unitIds_.erase(byId);
    if (noDeathAni) {
        toPool(sprite);
        return;
    }
    // Entered before onDead, so that a callback that runs at once finds it. The key is already
    // free, and a new unit may use it while this death plays.
    dying_.push_back(sprite);
    sprite->onDead(
        [life = std::weak_ptr<ObjectManager*>(life_), weak = WeakRef<BattleSprite>(sprite)] {
            auto self = life.lock();
            ObjectManager* manager = self ? *self : nullptr;
            BattleSprite* s = weak.get();
            if (!manager || !s) return;
            auto at = std::find_if(manager->dying_.begin(), manager->dying_.end(),
                                   [s](const Ref<BattleSprite>& d) { return d.get() == s; });
            // onBattleEndCleanPool may have emptied the list in the meantime; without this test a
            // sprite could enter the pool after the release, or twice.
            if (at == manager->dying_.end()) return;
            // The reference is moved out before the erase, so the sprite lives on until the pool
            // holds it.
            Ref<BattleSprite> done = std::move(*at);
            manager->dying_.erase(at);
            manager->toPool(done);
        });
}

void ObjectManager::toPool(const Ref<BattleSprite>& sprite) {
    sprite->setVisible(false);
    sprite->clean();
    sprite->removeFromParent();
    unitsPool_.push_back(sprite);
}

void ObjectManager::allObjsPause(bool pause) {
    pauseSprites(units_, pause);
}

void ObjectManager::onBattleEndCleanPool() {
    auto release = [](std::vector<Ref<BattleSprite>>& sprites) {
        for (const Ref<BattleSprite>& s : sprites) {
            s->clean();
            s->removeFromParent();
        }
        sprites.clear();
    };
    // Live sprites are moved out and both indexes emptied before any is cleaned, so a lookup made
    // during the cleaning finds none.
    std::vector<Ref<BattleSprite>> live;
    for (auto& [key, sprite] : units_)
        live.push_back(std::move(sprite));
    units_.clear();
    unitIds_.clear();
    release(live);
    release(dying_);
    release(unitsPool_);
}

BattleSprite* ObjectManager::getSceneObj(std::string_view key) const {
    auto it = units_.find(key);
    return it == units_.end() ? nullptr : it->second.get();
}

BattleSprite* ObjectManager::getSceneObjById(battle::UnitId id) const {
    auto it = unitIds_.find(id);
    return it == unitIds_.end() ? nullptr : it->second;
}

std::optional<Value> ObjectManager::notify(std::string_view method, Args args) {
    if (method != "onViewDelDeadObj") return std::nullopt;
    const Value& key = argAt(args, 0);
    // A key that is not a text changes nothing, but the call still counts as handled.
    if (key.isString()) onViewDelDeadObj(key.asString(), argAt(args, 1).truthy());
    return Value();
}

}  // namespace battleview
