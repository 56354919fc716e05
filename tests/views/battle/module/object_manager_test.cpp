/*
 * Follows sprites through the managers of a battle view: a unit takes a sprite, and losing the
 * unit sends the sprite either straight to the idle pool or through a dying state that ends with a
 * callback, after which another unit can take it. The live, pool, dying and made counts show
 * whether a sprite was reused or built. DyingSprite hands the end of a death to the case, which so
 * decides when the sprite is free again. Projectiles hang on the game layer or on a unit's sprite,
 * so their case adds the units first.
 */
#include "views/battle/module/object_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "battle/map_info.h"
#include "battle/scene.h"
#include "battle/skill/fly_obj.h"
#include "battle/unit/object_model.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/battle_view_fixture.h"
#include "views/battle/module/fly_object_manager.h"

namespace {

using battleview::BattleSprite;
using battleview::FlySprite;
using battleview::ObjectManager;

// A unit sprite whose death lasts until the test ends it.
class DyingSprite final : public BattleSprite {
public:
    using BattleSprite::BattleSprite;
    // Plays nothing and stores the callback; the manager counts the sprite as dying until a case
    // calls it.
    void onDead(std::function<void()> done, bool) override { deaths.push_back(std::move(done)); }
    // Static, because the manager creates the sprites through a factory and a case has no other
    // way to their callbacks. It outlives a case, so SetUp empties it.
    static std::vector<std::function<void()>> deaths;
};
std::vector<std::function<void()>> DyingSprite::deaths;

// The managers of a battle view, fed the units of a scene of their own.
class ObjectManagerTest : public test::BattleViewFixture {
public:
    // The count of twelve is asserted because the cases index the units directly and compare the
    // counters with it.
    void SetUp() override {
        BattleViewFixture::SetUp();
        DyingSprite::deaths.clear();
        view_ = &open(onStage(10086));
        standing_.emplace();
        ASSERT_EQ(standing_->units.size(), 12u);
    }
    // Drops the scene before the view goes, the reverse of the order in SetUp.
    void TearDown() override {
        standing_.reset();
        BattleViewFixture::TearDown();
    }

    battleview::BattleView* view_ = nullptr;
    std::optional<test::StandingScene> standing_;
};

TEST_F(ObjectManagerTest, UnitsRemovedWithoutDeathAndAddedAgainMakeNoNewSprite) {
    ObjectManager manager(*view_);
    // The second round is the real check: it adds twelve units again, and all of them must be
    // served from the pool.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (battle::ObjectModel* u : standing_->units) {
            BattleSprite& s = manager.onViewAddObj(u->body.viewKey, *u);
            EXPECT_EQ(s.getParent(), &view_->gameLayer());
            // Bound and hidden until the engine shows the unit in its standby state.
            EXPECT_FALSE(s.isVisible());
            EXPECT_EQ(manager.getSceneObj(u->body.viewKey), &s);
            EXPECT_EQ(manager.getSceneObjById(u->id), &s);
            EXPECT_EQ(s.getPosition(), engine::Vec2(u->motion.curPos.x, u->motion.curPos.y));
            ASSERT_NE(s.seam(), nullptr);
        }
        EXPECT_EQ(manager.liveCount(), 12u);
        // The flag true skips the death, so the sprites go to the pool at once: live falls from 12
        // to 0 and the pool holds 12.
        for (battle::ObjectModel* u : standing_->units)
            manager.onViewDelDeadObj(u->body.viewKey, true);
        EXPECT_EQ(manager.liveCount(), 0u);
        EXPECT_EQ(manager.poolSize(), 12u);
        // Still 12 after 24 additions over the two rounds.
        EXPECT_EQ(manager.spritesMade(), 12u);
    }
    // A key without a sprite is ignored.
    manager.onViewDelDeadObj("no such key", false);
    EXPECT_EQ(manager.poolSize(), 12u);
}

TEST_F(ObjectManagerTest, ADyingSpriteStaysWhileANewUnitTakesAnother) {
    // The factory makes the manager build DyingSprite objects, whose deaths last as long as the
    // case wants.
    ObjectManager manager(*view_, [this] { return makeRef<DyingSprite>(*view_); });
    battle::ObjectModel& a = *standing_->units[0];
    battle::ObjectModel& b = *standing_->units[1];
    battle::ObjectModel& c = *standing_->units[2];
    BattleSprite* first = &manager.onViewAddObj(a.body.viewKey, a);
    // Held by a strong reference, so that the old seam stays allocated and a new one cannot get
    // the same address, which would spoil the comparison below.
    const Ref<battle::BattleSprite> oldSeam = first->seam();
    manager.onViewDelDeadObj(a.body.viewKey, false);
    ASSERT_EQ(DyingSprite::deaths.size(), 1u);
    // Dying: still shown, no longer found.
    EXPECT_EQ(first->getParent(), &view_->gameLayer());
    EXPECT_EQ(manager.getSceneObj(a.body.viewKey), nullptr);
    EXPECT_EQ(manager.getSceneObjById(a.id), nullptr);
    EXPECT_EQ(manager.dyingCount(), 1u);

    // The only sprite made so far is dying and the pool is empty, so this unit needs a second one.
    BattleSprite* second = &manager.onViewAddObj(b.body.viewKey, b);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.spritesMade(), 2u);

    // Ending the death takes the sprite off the layer and puts it in the pool; unit c then gets
    // it, and the number made stays at 2.
    DyingSprite::deaths[0]();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(manager.poolSize(), 1u);
    EXPECT_EQ(&manager.onViewAddObj(c.body.viewKey, c), first);
    EXPECT_EQ(manager.spritesMade(), 2u);
    // The former unit's seam reaches nothing any more.
    EXPECT_NE(first->seam(), oldSeam);
    // A death that ends twice, or after the sprite was taken again, changes nothing.
    DyingSprite::deaths[0]();
    EXPECT_EQ(manager.getSceneObj(c.body.viewKey), first);
}

TEST_F(ObjectManagerTest, TheEndOfTheBattleReleasesEverySprite) {
    ObjectManager manager(*view_, [this] { return makeRef<DyingSprite>(*view_); });
    // Live, idle and dying sprites.
    std::vector<WeakRef<BattleSprite>> made;
    // Four sprites in three states: 0 becomes idle, 1 is dying, 2 and 3 stay live.
    for (int i = 0; i < 4; ++i)
        made.emplace_back(
            &manager.onViewAddObj(standing_->units[i]->body.viewKey, *standing_->units[i]));
    manager.onViewDelDeadObj(standing_->units[0]->body.viewKey, true);
    manager.onViewDelDeadObj(standing_->units[1]->body.viewKey, false);
    manager.onBattleEndCleanPool();
    EXPECT_EQ(manager.liveCount() + manager.poolSize() + manager.dyingCount(), 0u);
    // The death callback of sprite 1 is still stored in DyingSprite::deaths here, so an expired
    // reference also shows that this callback does not keep its sprite alive.
    for (const WeakRef<BattleSprite>& s : made)
        EXPECT_TRUE(s.expired());
    // What still arrives finds nothing.
    manager.onViewDelDeadObj(standing_->units[3]->body.viewKey, false);
    // The death ends after its sprite was destroyed and must not put anything in the emptied pool.
    DyingSprite::deaths[0]();
    EXPECT_EQ(manager.poolSize(), 0u);
}

TEST_F(ObjectManagerTest, AProjectileIsPlacedByItsAttachModeAndShowsNothingWithoutItsHolder) {
    battle::ObjectModel& caster = *standing_->units[0];
    battle::ObjectModel& target = *standing_->units[6];
    // The view's own manager, not a local one: the projectile manager gets just the view and finds
    // the holders' sprites through it.
    ObjectManager& units = view_->objmanager();
    units.onViewAddObj(caster.body.viewKey, caster);
    units.onViewAddObj(target.body.viewKey, target);
    battleview::FlyObjectManager flies(*view_);
    // The case owns each projectile; the mode goes into addToFlag, which decides the node its
    // sprite hangs on.
    auto fly = [&](int64_t id, int64_t mode) {
        auto f = std::make_unique<battle::FlyObj>(&standing_->scene, 0, caster.id, 0, Value());
        f->id = id;
        f->addToFlag = mode;
        f->viewKey = "fly" + std::to_string(id);
        return f;
    };
    // Mode 1 puts the sprite on the game layer, 2 on the caster's sprNode, 3 on the target's
    // roleNode. The orphan has mode 2 and is later added with a caster key that has no sprite.
    auto inWorld = fly(1, 1), onCaster = fly(2, 2), onTarget = fly(3, 3), orphan = fly(4, 2);
    FlySprite* a = flies.onViewAddFlyObj(inWorld->viewKey, *inWorld, caster.body.viewKey, "");
    FlySprite* b = flies.onViewAddFlyObj(onCaster->viewKey, *onCaster, caster.body.viewKey, "");
    FlySprite* c = flies.onViewAddFlyObj(onTarget->viewKey, *onTarget, "", target.body.viewKey);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->getParent(), &view_->gameLayer());
    EXPECT_EQ(b->getParent(), &units.getSceneObj(caster.body.viewKey)->sprNode());
    EXPECT_EQ(c->getParent(), units.getSceneObj(target.body.viewKey)->roleNode());
    EXPECT_EQ(flies.spritesMade(), 3u);

    // Its caster gone: no sprite, and the pool keeps its size.
    flies.onViewDelFlyObj(inWorld->viewKey);
    EXPECT_EQ(flies.poolSize(), 1u);
    // Tried twice, since a sprite lost on each failed attempt would show as a shrinking pool or a
    // growing number made.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(flies.onViewAddFlyObj(orphan->viewKey, *orphan, "gone", ""), nullptr);
        EXPECT_EQ(flies.poolSize(), 1u);
        EXPECT_EQ(flies.spritesMade(), 3u);
        EXPECT_EQ(flies.getFlyObj(orphan->viewKey), nullptr);
    }
    // The orphan never got a sprite, so removing it leaves the two attached projectiles live.
    flies.onViewDelFlyObj(orphan->viewKey);
    EXPECT_EQ(flies.liveCount(), 2u);
    flies.onBattleEndCleanPool();
    EXPECT_EQ(flies.liveCount() + flies.poolSize(), 0u);
}

}  // namespace
