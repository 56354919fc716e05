// Monsters' skill levels and bosses' places; summoned units' place, speed, life, master and
// attacks; the id a summon gets.

#include <gtest/gtest.h>

#include <array>

#include "battle/battle_fixture.h"
#include "battle/skill/skill.h"
#include "battle/unit/monster_model.h"
#include "battle/unit/summon_obj_model.h"

namespace {

using battle::canonicalText;
using battle::ObjectModel;
using battle::Scene;
using battle::SummonObjModel;
using namespace battle_test;

// The first two slots take the monster's level, the third 20 less and the fourth 40 less, never
// below 0. Quality decides how many slots open: one at 1, two at 2, three at 5 and four at 7.
// Level 60 with quality 7 gives 60, 60, 40, 20, while level 15 gives 15, 15, 0, 0.
TEST(MonsterSkillLevels, FromLevelAndQuality) {
    struct Case {
        int64_t level, quality;
        std::array<int64_t, 4> levels;
    };
    const Case cases[] = {{50, 5, {50, 50, 30, 0}},
                          {30, 1, {30, 0, 0, 0}},
                          {60, 7, {60, 60, 40, 20}},
                          {15, 7, {15, 15, 0, 0}},
                          {50, 2, {50, 50, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(battle::monsterSkillLevels(c.level, c.quality), c.levels)
            << c.level << "/" << c.quality;
}

class MonsterSummonTest : public BattleStore {
protected:
    // Runs the scene until the round begins, with at most 2000 ticks to get there. Tests call it
    // first, because the units they fetch come from this data.
    void start(const Value& data) {
        scene.init(data, battle::ViewProxy(view));
        stepUntil(
            scene, [&] { return scene.gate->state == "newRoundStart"; }, 2000);
    }
    // The card carries id 0, as the battle gives a summon its own id. The result is null when no
    // summon comes back, so callers test it before use where the summon matters.
    SummonObjModel* summon(const char* args, battle::UnitId master = 1) {
        ObjectModel* s = scene.gate->createSummonObjAndInit(master, heroCard(0, 1), json(args));
        return dynamic_cast<SummonObjModel*>(s);
    }

    Scene scene;
    // Records the calls made to the view, which lets a test count how often a sprite was told to
    // pause or resume.
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
};

TEST_F(MonsterSummonTest, AMonsterTakesItsSkillLevelsAndAWorldBossItsPlace) {
    // The card's own skill levels of 9 must give way to those worked out from level 50 and quality
    // 5: 50, 50, 30, 0.
    Value monster = heroCard(1001, 2, R"({"level": 50, "quality": 5, "skills": [9, 9, 9, 9]})");
    Value boss = heroCard(1002, 2, R"({"isWorldBoss": true, "settledPos": {"x": 10, "y": 10},
                                       "specialHp": 9000, "specialHpNow": 9000})");
    start(battleData(11, {heroCard(1, 1)}, {monster, boss}));
    ObjectModel* m = scene.getObject(1001);
    ASSERT_NE(dynamic_cast<battle::MonsterModel*>(m), nullptr);
    EXPECT_EQ(canonicalText(m->identity.data.get("skills")), canonicalText(json("[50,50,30,0]")));
    EXPECT_EQ(m->slots.skillLevel[0], 50) << "the levels the unit's skills were made at";
    // The monster's record is its own: the battle record keeps its cells.
    const Value given = scene.gate->data.getPath({"roleData2", "cards", 1, 1001});
    ASSERT_TRUE(given.isTable());
    EXPECT_NE(given, m->identity.data);
    EXPECT_EQ(canonicalText(given.get("skills")), canonicalText(json("[9,9,9,9]")));
    EXPECT_TRUE(given.get("specialHp").isNil());
    ObjectModel* b = scene.getObject(1002);
    // A world boss has a fixed place, so the settledPos of 10, 10 on its card has no effect.
    EXPECT_EQ(b->motion.curPos, (battle::Point{1224, 320}));
    EXPECT_TRUE(b->identity.isWorldBoss);
    EXPECT_DOUBLE_EQ(b->hp(), 9000);
}

TEST_F(MonsterSummonTest, ASummonStandsBesideItsMasterOrAtTheAreaEdge) {
    start(battleData(12, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)}));
    ObjectModel* master = scene.getObject(1);
    master->motion.curPos = {500, 300};
    master->body.faceTo = -1;
    // The x offset follows the way the master faces: facing -1 turns -100 into +100, so 500
    // becomes 600. The y offset is added as it is, 300 + 20.
    SummonObjModel* beside = summon(R"({"pos": {"refer": 1, "x": -100, "y": 20}})");
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->motion.curPos, (battle::Point{600, 320}));
    EXPECT_EQ(beside->identity.masterObj, master);
    EXPECT_TRUE(beside->identity.isFollowMasterFight);
    EXPECT_DOUBLE_EQ(beside->lifeTime, 999999);
    EXPECT_DOUBLE_EQ(beside->motion.curSpeed, 800);

    // With refer 2 the x counts from the edge of the battle area and the y is absolute. An
    // unlisted refer such as 3 gives 0, 0 and ignores the x of 70.
    SummonObjModel* atEdge = summon(R"({"pos": {"refer": 2, "x": -50, "y": 400}})");
    EXPECT_EQ(atEdge->motion.curPos,
              (battle::Point{scene.gate->getBattleAreaPosX(true) - 50, 400}));
    SummonObjModel* nowhere = summon(R"({"pos": {"refer": 3, "x": 70}})");
    EXPECT_EQ(nowhere->motion.curPos, (battle::Point{0, 0}));
}

TEST_F(MonsterSummonTest, ASummonLivesItsTimeAndDiesWithItsMasterForGood) {
    start(battleData(12, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)}));
    SummonObjModel* brief = summon(R"({"lifeTime": 500})");
    // A life far longer than the test, so the death of this summon can only come from its master.
    SummonObjModel* second = summon(R"({"lifeTime": 100000})", 2);
    ASSERT_TRUE(brief && second);
    // Stops one tick short of the end, which pins the death to one exact tick rather than to some
    // time around it.
    step(scene, ticksFor(500) - 1);
    EXPECT_FALSE(brief->life.isDead);
    step(scene, 1);
    EXPECT_TRUE(brief->life.isDead);

    ObjectModel* master = scene.getObject(2);
    master->life.isDead = true;  // a fake death keeps the summons
    step(scene, 3);
    EXPECT_FALSE(second->life.isDead);
    // Only the real death counts, and the summon acts on it at its next update, hence the step
    // before the check.
    master->life.isRealDead = true;
    step(scene, 1);
    EXPECT_TRUE(second->life.isDead);
}

// A summon follows its master's fights unless isFollowFight is false. A follower cannot attack by
// itself; it strikes when its master's attack is passed on to it.
TEST_F(MonsterSummonTest, AFollowingSummonStrikesOnlyWithItsMaster) {
    start(battleData(12, {heroCard(1, 1)}, {heroCard(1001, 2)}));
    SummonObjModel* follower = summon("{}");
    SummonObjModel* free = summon(R"({"isFollowFight": false})");
    ASSERT_TRUE(follower && free);
    EXPECT_FALSE(follower->canFight());
    EXPECT_TRUE(free->canFight());

    ObjectModel* foe = scene.getObject(1001);
    // The first argument picks the skill by its place, so 0 gives the skill with id 1000. There is
    // no skill at place 9, so the later call logs a warning and leaves no skill running.
    follower->onMasterStartAttack(0, foe);
    EXPECT_EQ(follower->fight.curTarget, foe);
    ASSERT_NE(follower->fight.curSkill, nullptr);
    EXPECT_EQ(follower->fight.curSkill->id, 1000);

    test::LogCapture logs;
    follower->onMasterStartAttack(9, foe);
    EXPECT_EQ(logs.count(LogLevel::Warn, "summonObj attack, but no skill can use!"), 1u);
    EXPECT_TRUE(!follower->fight.curSkill || follower->fight.curSkill->isSkillOver())
        << "the skill it was casting has ended";

    // Empties the master's whole list but kills only the followers.
    scene.getObject(1)->removeSummonObjs();
    EXPECT_TRUE(follower->life.isDead);
    EXPECT_FALSE(free->life.isDead) << "a summon that fights by itself outlives the list";
    EXPECT_TRUE(scene.getObject(1)->identity.summonObjTb.empty());
}

// A master's pause reaches each of its summons once, and the world pause of a main skill reaches
// every summon once: through its master, or directly for the caster's summons, whose master
// keeps moving.
TEST_F(MonsterSummonTest, APauseReachesEachSummonOnce) {
    start(battleData(12, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)}));
    SummonObjModel* follower = summon("{}");
    SummonObjModel* free = summon(R"({"isFollowFight": false})");
    SummonObjModel* other = summon("{}", 2);
    ASSERT_TRUE(follower && free && other);
    const std::array<SummonObjModel*, 3> all{follower, free, other};
    // Counts the recorded calls to one summon's sprite. Counting calls besides the pause counter
    // shows a repeated pause that the counter alone might hide.
    auto count = [&](const SummonObjModel* s, const char* method) {
        return view->callsTo("sprite:" + s->body.viewKey, method).size();
    };

    ObjectModel* master = scene.getObject(1);
    // Reaches both summons of unit 1, whether they follow its fights or not, and leaves the summon
    // of unit 2 alone.
    master->pauseAni(true);
    EXPECT_EQ(follower->body.pauseObjAniCount, 1);
    EXPECT_EQ(free->body.pauseObjAniCount, 1);
    EXPECT_EQ(other->body.pauseObjAniCount, 0);
    master->pauseAni(false);
    EXPECT_EQ(count(follower, "resumeAnimation"), 1u);
    EXPECT_EQ(count(free, "pauseBuffEffect"), 1u);

    // Drops the calls recorded so far, so the counts of 1 below belong to the world pause alone.
    view->clear();
    // Unit 2 is the caster and is not paused, so its summon has to be paused directly. The summons
    // of unit 1 are paused through their master; pausing them directly as well would make their
    // counters 2.
    scene.setTheWorldTimeStop(2);
    for (const SummonObjModel* s : all) {
        SCOPED_TRACE(s->id);
        EXPECT_EQ(s->body.pauseObjAniCount, 1);
        EXPECT_EQ(count(s, "pauseAnimation"), 1u);
        EXPECT_EQ(count(s, "pauseBuffEffect"), 1u);
    }
    EXPECT_EQ(scene.getObject(2)->body.pauseObjAniCount, 0) << "the caster moves on";
    scene.setTheWorldTimeResume();
    for (const SummonObjModel* s : all) {
        SCOPED_TRACE(s->id);
        // Pauses and resumes must balance: a summon paused twice and resumed once would stay at 1
        // and never move again.
        EXPECT_EQ(s->body.pauseObjAniCount, 0);
        EXPECT_EQ(count(s, "resumeAnimation"), 1u);
    }

    // A summon whose master has left the battle pauses by itself.
    scene.onDelDeadObjById(1, 1);
    view->clear();
    scene.setTheWorldTimeStop(2);
    EXPECT_EQ(free->body.pauseObjAniCount, 1);
    EXPECT_EQ(count(free, "pauseAnimation"), 1u);
    scene.setTheWorldTimeResume();
    EXPECT_EQ(free->body.pauseObjAniCount, 0);
}

// The id starts from 1000 plus the units made plus 1 and moves up past ids already used. Unit 1006
// is placed in the data on purpose, right where the second summon's id would fall.
TEST_F(MonsterSummonTest, ASummonsIdNeverNamesAUnitOfTheBattle) {
    Value data =
        battleData(12, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2), heroCard(1006, 2)});
    start(data);
    SummonObjModel* first = summon("{}");
    EXPECT_EQ(first->id, 1005) << "1000 + 4 units made + 1";
    // Removing the unit must not free its id, or a later summon would take the name of a unit that
    // records of this battle already mention.
    scene.onDelDeadObjById(1006, 2);
    SummonObjModel* second = summon("{}");
    EXPECT_EQ(second->id, 1007) << "1006 left the battle but was made in it";
    SummonObjModel* third = summon("{}");
    EXPECT_EQ(third->id, 1008) << "1007 is the second summon";
    EXPECT_EQ(scene.getObject(1)->identity.summonObjTb.size(), 3u);
}

}  // namespace
