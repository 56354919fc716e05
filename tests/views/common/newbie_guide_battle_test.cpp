// The sample's battle chain in a battle of stage 10101 that is the root view: the battle
// pauses, the hand points at the first hero's entry, touches beside it are held back, the hero
// bar's click moves the chain on, and the battle resumes. Also the sample's other chains at their
// check points.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/battle_data_check.h"
#include "engine/touch_injection.h"
#include "newbie_guide_fixture.h"
#include "uieasy/common_easy_guide.h"
#include "views/battle/view.h"
#include "views/common/tip.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GuideBattleTest : public test::GuideFixture {
protected:
    battleview::BattleView* openBattle() {
        auto read = battle::readBattleRecord(std::string(GAME_FIXTURES_DIR) +
                                             "/battle/guide_first_battle.json");
        EXPECT_TRUE(read.ok()) << read.error().message;
        if (!read.ok()) return nullptr;
        ui_->switchUI("battle.view", {*read});
        return dynamic_cast<battleview::BattleView*>(ui_->getUIRoot());
    }
    MessageLog events_;
};

TEST_F(GuideBattleTest, TheFirstBattlePausesUntilTheHeroEntryIsTapped) {
    startServer();
    events_.listen({"MsgBattleEvent", "MsgGuideClick"});
    battleview::BattleView* view = openBattle();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return chain() != nullptr; }, 600, 0.02));
    NewbieGuide* c = chain();
    EXPECT_EQ(c->startId(), 101);
    EXPECT_THAT(c->startIds(), ElementsAre(101));
    ASSERT_TRUE(
        test::pumpUntil([&] { return c->currentId() == 104 && !c->blocksTouches(); }, 200, 0.02));
    advance(0.1);
    EXPECT_TRUE(view->isModelPaused());
    EXPECT_THAT(events_.lines, ElementsAre("MsgBattleEvent battlePause"));
    ASSERT_NE(c->hand(), nullptr);
    EXPECT_TRUE(c->hand()->isVisible());
    ASSERT_NE(c->talkPanel(), nullptr);
    EXPECT_TRUE(c->talkPanel()->isVisible());
    EXPECT_FALSE(c->target().empty());
    const engine::Vec2 entry = c->hand()->getPosition();
    EXPECT_TRUE(c->target().containsPoint(entry));
    // A tap beside the entry is held back with the tip; the tap on it, once the tip has stopped
    // taking touches, reaches the hero bar, which casts and moves the chain on.
    engine::touch::tap({5, 5});
    EXPECT_THAT(toasts(), ElementsAre("Tap where the hand points."));
    EXPECT_EQ(c->currentId(), 104);
    advance(Tip::kBlockSeconds + 0.1);
    EXPECT_EQ(c->currentId(), 104);
    engine::touch::tap(entry);
    advance(0.1);
    EXPECT_EQ(c->currentId(), 106);
    EXPECT_THAT(events_.lines, testing::Contains("MsgGuideClick avatar_skill 22"));
    EXPECT_EQ(events_.lines.back(), "MsgBattleEvent battleResume");
    advance(0.1);
    EXPECT_FALSE(view->isModelPaused());
}

TEST_F(GuideBattleTest, TheSampleChainsStartAtTheirCheckPoints) {
    startServer();
    // The level screen's check of stage 10102 starts the block at its first entry row.
    EXPECT_EQ(uieasy::checkAutoGuide(4, makeMap({{"instanceId", 10102}})),
              std::optional<bool>(true));
    ASSERT_NE(chain(), nullptr);
    EXPECT_EQ(chain()->startId(), 301);
    EXPECT_THAT(chain()->startIds(), ElementsAre(301, 303));
    advance(0.3);
    // The inner jump went on at 304 without a request; the outer one records both entry rows
    // and hands over to 401, which records nothing when it ends.
    advance(1.5);
    EXPECT_THAT(chains(), IsEmpty());
    settle();
    EXPECT_THAT(records(), ElementsAre("1 [301,303]"));
    // With the demo's record every sample chain is done.
    setFinished(makeList({101, 201, 301, 303}));
    for (int64_t point : {2, 4, 5})
        EXPECT_EQ(
            uieasy::checkAutoGuide(point, makeMap({{"instanceId", 10101}}), uieasy::AllGuides::Yes),
            std::optional<bool>(false));
}

TEST_F(GuideBattleTest, TheCityStartsItsChainsAndThoseOfTheNextStoryStage) {
    struct Case {
        const char* name;
        Value finished;
        int chapters;  // story chapters passed whole; 0: stage 10101 alone
        std::optional<int64_t> start;
    };
    const Case cases[] = {
        {"the city chain not done", makeList({101}), 4, 201},
        {"the next stage is 10102", makeList({101, 201}), 0, 303},
        {"all done", makeList({101, 201, 303}), 0, std::nullopt},
        {"another next stage", makeList({101, 201}), 4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFinished(c.finished);
        setRecord(ModulesRecord::dungeonModule,
                  c.chapters > 0 ? test::passedChapters(c.chapters)
                                 : makeMap({{"1", makeMap({{"1", makeMap({{"1", 3}})}})}}));
        openCity();
        if (c.start) {
            ASSERT_NE(chain(), nullptr);
            EXPECT_EQ(chain()->startId(), *c.start);
        } else {
            EXPECT_EQ(chain(), nullptr);
        }
        for (NewbieGuide* running : chains())
            running->guideOver(NewbieGuide::Record::No);
        advance(0.1);
        ui_->switchUI("login.view");
        advance(0.1);
    }
}

}  // namespace
