// The guide manager over the city's data model: the start conditions by field, finished guides,
// the running record and which check points a running chain blocks.

#include "views/common/newbie_guide_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "def/ui_def.h"
#include "newbie_guide_fixture.h"
#include "uieasy/common_easy_guide.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int64_t kCity = 2;
constexpr int64_t kDungeon = 4;
constexpr int64_t kBattle = 5;
constexpr int64_t kWorld = 3;

// An entry row of check point 3 (which nobody checks) with these start conditions and a wait
// step that keeps the chain running.
Value entry(const Value& conditions, int64_t checkPoint = kWorld) {
    Value row = makeMap({{"autoCheckPoint", checkPoint}, {"contents", makeList({7, 1000})}});
    // Nil leaves the field out of the row altogether, which is how the case without conditions
    // gets a row that has none.
    if (!conditions.isNil()) row.set("conditions", conditions);
    return row;
}

class GuideManagerTest : public test::GuideFixture {
protected:
    // Makes row 900 the whole guide table and asks the manager about it directly. No chain is
    // started, so a case sees only the verdict on the conditions.
    bool holds(const Value& conditions, const Value& params = Value()) {
        setRows(makeMap({{"900", entry(conditions)}}));
        return manager_->checkGuideCondition(Value(900), params);
    }
    // Writes one task row whose target is a chapter and a place in it. The record of the main task
    // module is kept by type: with step 1 of type 5, a record of 1 already makes taskId fail as
    // claimed, and a record of 2 makes taskIdDone hold.
    void setTask(int64_t id, int64_t type, int64_t step, int64_t chapter, int64_t place) {
        tsv::store().get("common").get("task").set(
            Value(id),
            makeMap({{"type", type}, {"typeId", step}, {"target", makeList({chapter, place})}}));
    }
    // Gives one stage its stars and lists the reward boxes already claimed, none by default. For
    // chapter1Box, 3 stars are enough and 2 are not; a claimed list of 1 rules the box out, while
    // a list of 2 does not.
    void setStars(int64_t stars, const Value& claimedBoxes = makeTable()) {
        setRecord(ModulesRecord::dungeonModule,
                  makeMap({{"1", makeMap({{"1", makeMap({{"1", stars}})}})},
                           {"rewardLine", makeMap({{"1", makeMap({{"1", claimedBoxes}})}})}}));
    }
};

struct ConditionCase {
    const char* name;
    // May be null when a case needs no data of its own; the loop tests for that, since calling an
    // empty std::function throws.
    std::function<void()> arrange;
    Value conditions;
    Value params;
    bool holds;
};

TEST_F(GuideManagerTest, StartConditionsHoldByField) {
    // The pair is a hero id and the highest level allowed: hero 1 at level 1 passes and at level 2
    // fails. A list without the second number fails even for an owned hero.
    const Value hero1level1 = makeMap({{"cardLevel", makeList({1, 1})}});
    const ConditionCase cases[] = {
        {"no conditions", nullptr, Value(), Value(), true},
        {"cardLevel owned at level 1", [this] { ownHero(1, 1); }, hero1level1, Value(), true},
        {"cardLevel owned at level 2", [this] { ownHero(1, 2); }, hero1level1, Value(), false},
        {"cardLevel not owned", nullptr, hero1level1, Value(), false},
        {"cardLevel without max", [this] { ownHero(1, 1); },
         makeMap({{"cardLevel", makeList({1})}}), Value(), false},
        {"cardId not owned", nullptr, makeMap({{"cardId", 1}}), Value(), true},
        {"cardId owned", [this] { ownHero(1, 1); }, makeMap({{"cardId", 1}}), Value(), false},
        {"cardIdGot owned", [this] { ownHero(1, 1); }, makeMap({{"cardIdGot", 1}}), Value(), true},
        {"cardSkill1 at most 2", [this] { ownHero(1, 5, 2); },
         makeMap({{"cardSkill1", makeList({1, 2})}}), Value(), true},
        {"cardSkill1 above", [this] { ownHero(1, 5, 3); },
         makeMap({{"cardSkill1", makeList({1, 2})}}), Value(), false},
        {"cardStep above", [this] { ownHero(1, 5, 1, 4); },
         makeMap({{"cardStep", makeList({1, 3})}}), Value(), false},
        {"chapter1Box at 3 stars", [this] { setStars(3); }, makeMap({{"chapter1Box", true}}),
         Value(), true},
        {"chapter1Box at 2 stars", [this] { setStars(2); }, makeMap({{"chapter1Box", true}}),
         Value(), false},
        {"chapter1Box claimed", [this] { setStars(3, makeList({1})); },
         makeMap({{"chapter1Box", true}}), Value(), false},
        {"chapter1Box other box claimed", [this] { setStars(3, makeList({2})); },
         makeMap({{"chapter1Box", true}}), Value(), true},
        {"instanceId without parameters", nullptr, makeMap({{"instanceId", 10101}}), Value(),
         false},
        {"instanceId of another stage", nullptr, makeMap({{"instanceId", 10101}}),
         makeMap({{"instanceId", 10102}}), false},
        {"instanceId of the stage", nullptr, makeMap({{"instanceId", 10101}}),
         makeMap({{"instanceId", 10101}}), true},
        {"taskId with its stage passed",
         [this] {
             setTask(901, 5, 1, 1, 1);
             setStars(1);
         },
         makeMap({{"taskId", 901}}), Value(), true},
        {"taskId with its stage not passed", [this] { setTask(901, 5, 1, 9, 1); },
         makeMap({{"taskId", 901}}), Value(), false},
        {"taskId claimed",
         [this] {
             setTask(901, 5, 1, 1, 1);
             setStars(1);
             setRecord(ModulesRecord::mainTaskModule, makeMap({{"5", 1}}));
         },
         makeMap({{"taskId", 901}}), Value(), false},
        {"taskIdDone claimed",
         [this] {
             setTask(901, 5, 1, 1, 1);
             setRecord(ModulesRecord::mainTaskModule, makeMap({{"5", 2}}));
         },
         makeMap({{"taskIdDone", 901}}), Value(), true},
        {"taskIdDone not claimed", [this] { setTask(901, 5, 1, 1, 1); },
         makeMap({{"taskIdDone", 901}}), Value(), false},
        {"taskId without a row", nullptr, makeMap({{"taskId", 99999}}), Value(), false},
        {"itemIdGot one held",
         [this] {
             // Holding one item of the list is enough: 130 is in the store and 122 is not added.
             merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"130", 2}})}})}}));
         },
         makeMap({{"itemIdGot", makeList({122, 130})}}), Value(), true},
        {"itemIdGot none held", nullptr, makeMap({{"itemIdGot", makeList({122, 130})}}), Value(),
         false},
        {"preGuideId done", [this] { setFinished(makeList({700})); },
         makeMap({{"preGuideId", 700}}), Value(), true},
        {"preGuideId not done", [this] { setFinished(makeList({701})); },
         makeMap({{"preGuideId", 700}}), Value(), false},
        {"preGuideId under isTest", nullptr, makeMap({{"preGuideId", 700}}),
         makeMap({{"isTest", true}}), true},
        {"every present condition must hold", [this] { ownHero(1, 1); },
         makeMap({{"cardLevel", makeList({1, 1})}, {"cardId", 1}}), Value(), false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh data model, or a hero or record set by one case would decide the
        // next. The order matches the framework's own calls: its SetUp is undone first, and the
        // last SetUp here is undone by its TearDown. Arranging has to come after SetUp, which
        // rebuilds what it changes.
        TearDown();
        SetUp();
        if (c.arrange) c.arrange();
        EXPECT_EQ(holds(c.conditions, c.params), c.holds);
    }
}

TEST_F(GuideManagerTest, AMissingRowNeverStarts) {
    EXPECT_FALSE(manager_->checkGuideCondition(Value(12345), Value()));
    // A key that is not a number must give false like an unused id.
    EXPECT_FALSE(manager_->checkGuideCondition(Value("x"), Value()));
}

TEST_F(GuideManagerTest, NothingStartsOnceEveryGuideIsDone) {
    startServer();
    setRows(makeMap({{"900", entry(Value(), kCity)}, {"950", entry(Value(), kBattle)}}));
    // Neither row has conditions, so only this finished list can keep them from starting. Its one
    // id, 1234567, belongs to neither row, yet it holds back both check points.
    setFinished(makeList({1234567}));
    for (int64_t point : {kCity, kBattle}) {
        SCOPED_TRACE(point);
        EXPECT_EQ(
            uieasy::checkAutoGuide(point, makeMap({{"instanceId", 10101}}), uieasy::AllGuides::Yes),
            std::optional<bool>(false));
    }
    EXPECT_THAT(chains(), IsEmpty());
    EXPECT_FALSE(manager_->isNowHasGuideOn());
}

TEST_F(GuideManagerTest, ARunningCityChainBlocksOthersButNotBattleChains) {
    startServer();
    setRows(makeMap({{"900", entry(Value(), kCity)},
                     {"920", entry(Value(), kDungeon)},
                     {"950", entry(makeMap({{"instanceId", 10101}}), kBattle)},
                     {"960", entry(makeMap({{"instanceId", 10101}}), kBattle)}}));
    ASSERT_EQ(uieasy::checkAutoGuide(kCity, Value()), std::optional<bool>(true));
    EXPECT_TRUE(manager_->isNowHasGuideOn());
    EXPECT_TRUE(manager_->isInSameGuiding(kDungeon));
    EXPECT_EQ(uieasy::checkAutoGuide(kDungeon, makeMap({{"instanceId", 10101}})),
              std::optional<bool>(false));
    EXPECT_FALSE(manager_->isInSameGuiding(kBattle));
    EXPECT_FALSE(manager_->isInSameGuiding(std::nullopt));
    // Two battle entry rows that hold both start, in ascending order.
    ASSERT_EQ(
        uieasy::checkAutoGuide(kBattle, makeMap({{"instanceId", 10101}}), uieasy::AllGuides::Yes),
        std::optional<bool>(true));
    std::vector<int64_t> started;
    for (NewbieGuide* c : chains())
        started.push_back(c->startId());
    // The city chain comes first because chains are listed in the order they were added to the
    // guide layer.
    EXPECT_THAT(started, ElementsAre(900, 950, 960));
    EXPECT_THAT(manager_->allGuideNodes().at(kBattle), ElementsAre(950, 960));
    EXPECT_THAT(manager_->allGuideNodes().at(kCity), ElementsAre(900));
}

TEST_F(GuideManagerTest, BattleChainsAloneBlockNothing) {
    // Filing ids by hand tests the record without any chain node. A lone battle entry separates
    // the two questions: a guide is on, yet the city is not blocked.
    manager_->recordGuide(kBattle, 950, NewbieGuideManager::Record::Add);
    EXPECT_FALSE(manager_->isInSameGuiding(kCity));
    EXPECT_TRUE(manager_->isNowHasGuideOn());
    // A chain filed without a check point blocks like any chain outside battles.
    manager_->recordGuide(std::nullopt, 10, NewbieGuideManager::Record::Add);
    EXPECT_TRUE(manager_->isInSameGuiding(kCity));
    manager_->recordGuide(std::nullopt, 10, NewbieGuideManager::Record::Remove);
    // Id 10 was filed without a check point, never under the city, so this removal finds nothing
    // and must leave the record usable.
    manager_->recordGuide(kCity, 10, NewbieGuideManager::Record::Remove);
    manager_->recordGuide(kBattle, 950, NewbieGuideManager::Record::Remove);
    EXPECT_FALSE(manager_->isNowHasGuideOn());
}

TEST_F(GuideManagerTest, AChainEndingInItsFirstStepLeavesTheRecordEmpty) {
    startServer();
    Value row = entry(Value(), kCity);
    // Hero 1 is not owned here, so this second condition fails in the first step and stopGuide
    // ends the chain at once.
    row.set("conditions2", makeMap({{"cardIdGot", 1}}));
    row.set("failHandle", makeMap({{"stopGuide", 1}}));
    setRows(makeMap({{"900", row}}));
    ASSERT_EQ(uieasy::checkAutoGuide(kCity, Value()), std::optional<bool>(true));
    // The check still reports true because a chain did start, but that chain has ended before the
    // call returns. If its id were filed only after the first step, the removal would come too
    // early and the leftover entry would go on blocking other chains.
    EXPECT_FALSE(manager_->isNowHasGuideOn());
    EXPECT_THAT(manager_->allGuideNodes(), IsEmpty());
    EXPECT_THAT(chains(), IsEmpty());
    // Requests need time to reach the server, so an empty list means something only after
    // settling.
    settle();
    EXPECT_THAT(records(), IsEmpty());
}

}  // namespace
