// The fight preview on the real view stack: the fight road into the hero selection, the checks
// before it, the sweep refusal below three stars and the reset purchase of elite levels.

#include "views/city/zone/fight_preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib.h"
#include "config/tsv.h"
#include "engine/touch_injection.h"
#include "engine/ui/scroll_view.h"
#include "stub_views.h"
#include "uieasy/host.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kPreview = "city.zone.fight_preview";
constexpr std::string_view kSelect = "common.select_heros.select_heros";
constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
// The level is number 2 of chapter 1 and is opened with type 1; kElite is opened with type 2. The
// id and the type passed to open have to agree.
constexpr int64_t kNormalBoss = 10102;
constexpr int64_t kElite = 20101;

// Each test opens the preview through open with a level id, a type and the stars won. The stars
// are an argument and not read from progress, so a test can pick any result without preparing a
// record.
class FightPreviewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // Enough stamina for a fight by default; the test of the checks lowers it after opening.
        setPlayer({{"pveStamina", 78}});
        startServer();
        openCity();
    }
    FightPanel* open(int64_t id, int64_t type, int64_t stars) {
        ui_->stackUI(kPreview, {Value(id), Value(type), Value(stars)});
        // 0.3 s stays below the 0.4 s delay of the story, which the story test relies on to look
        // before it plays.
        advance(0.3);
        return dynamic_cast<FightPanel*>(ui_->getStackTopView());
    }
    engine::Node* part(FightPanel& p, std::string_view name) {
        // Gives null for an unknown name, so a part that may be missing is asserted before use.
        return p.getChildByPath("resNode.panel_box." + std::string(name));
    }
    engine::ScrollView* rewards(FightPanel& p) {
        return dynamic_cast<engine::ScrollView*>(part(p, "panel_reward"));
    }
};

TEST_F(FightPreviewTest, EnemyHeadsAndRewardsOpenTheirTips) {
    test::StubViews stubs({"common.tips.tips_entrance"});
    FightPanel* p = open(kNormalBoss, 1, 3);
    ASSERT_NE(p, nullptr);
    engine::Node* head = part(*p, "panel_enemy.head_1204");
    ASSERT_NE(head, nullptr);
    engine::Node* coin = rewards(*p)->getChildByName("item_10001");
    ASSERT_NE(coin, nullptr);
    advance(0.2);  // past the opening's touch cover
    engine::touch::tap(engine::touch::centreOf(*head));
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*coin));  // closes the stand-in tips
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*coin));
    // Three taps but two openings: the second tap only closed the hero tips, and the third opened
    // the item tips.
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(10));  // hero tips of the monster record
    EXPECT_EQ(stubs.opened()[0].args.at(1).get("cardId"), Value(1204));
    EXPECT_EQ(stubs.opened()[1].args.at(0), Value(0));  // item tips
    EXPECT_EQ(stubs.opened()[1].args.at(1).get("itemId"), Value(10001));
}

TEST_F(FightPreviewTest, TheRewardRowScrollsFromFiveEntries) {
    // The row is not written back after row.set, so the change has to reach the config row that
    // the preview reads.
    Value row = tsv::commonRow("instance", kNormalBoss);
    // 5 is the first count that scrolls, so 4 and 5 pin the boundary and 7 lies beyond it.
    for (const auto& [count, scrolls] : {std::pair{4, false}, {5, true}, {7, true}}) {
        SCOPED_TRACE(count);
        // Each entry gets its own id, 901 up to 904 for a count of 4, so the number of children
        // can be compared with the count directly.
        Value items = makeTable();
        for (int i = 0; i < count; ++i)
            items.set(Value(i + 1), makeList({901 + i, 1, 10}));
        row.set("items", items);
        FightPanel* p = open(kNormalBoss, 1, 3);
        ASSERT_NE(p, nullptr);
        engine::ScrollView* list = rewards(*p);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getChildrenCount(), static_cast<size_t>(count));
        EXPECT_EQ(list->isTouchEnabled(), scrolls);
        // Holds for the short row too: the inner container is never narrower than the frame, even
        // with 4 entries.
        EXPECT_GE(list->getInnerContainerSize().width, list->getContentSize().width);
        clearScreens();
    }
}

TEST_F(FightPreviewTest, TheLevelChosenStoryPlaysOncePerRun) {
    // Level 2 of chapter 1 is the next one to pass; its chosen story is talk 77.
    gvars = makeMap({{"openChapter", 1}, {"openChapterPassIdx", 1}});
    alterConfigs->talk_trigger.set("4.1.2.0", 77);
    std::vector<Value> talks;
    uieasy::Host host = uieasy::host();
    // Only the copy is changed, so the untouched host can be put back at the end. That matters
    // because startTalk refers to the local talks list.
    uieasy::Host withTalks = host;
    withTalks.startTalk = [&](const Value& id, std::function<void()>) { talks.push_back(id); };
    uieasy::setHost(withTalks);
    // The second opening has the same level and the same run, so it would play the story again if
    // nothing remembered the first.
    for (int opening = 0; opening < 2; ++opening) {
        FightPanel* p = open(kNormalBoss, 1, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(talks.empty() || opening == 1);  // not before 0.4 s
        // Together with the 0.3 s in open this makes 0.5 s, past the delay of 0.4 s.
        advance(0.2);
        clearScreens();
    }
    EXPECT_EQ(talks, (std::vector<Value>{Value(77)}));
    // A preview closed before its delay plays nothing.
    gvars = makeMap({{"openChapter", 1}, {"openChapterPassIdx", 1}});
    talks.clear();
    // Stacked by hand because open would already advance 0.3 s; here the preview is closed after
    // 0.1 s.
    ui_->stackUI(kPreview, {Value(kNormalBoss), Value(1), Value(0)});
    advance(0.1);
    clearScreens();
    EXPECT_TRUE(talks.empty());
    uieasy::setHost(host);
}

TEST_F(FightPreviewTest, FightStacksTheHeroSelectionWhoseFunc2ClosesThePreview) {
    test::StubViews stubs({std::string(kSelect)});
    FightPanel* p = open(kNormalBoss, 1, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(part(*p, "btn_fight_quick")->isVisible());
    EXPECT_FALSE(part(*p, "sm_last_num")->isVisible());  // normal levels have no fight limit
    p->tapFight();
    ASSERT_EQ(stubs.opened().size(), 1u);
    // This refers into the stub's own record, so it is read only before the next screen is opened.
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], Value(kNormalBoss));
    EXPECT_TRUE(args[1].get("fight").truthy());
    EXPECT_TRUE(args[1].get("func1").isFunction());
    ASSERT_TRUE(args[1].get("func2").isFunction());
    // The first preview goes away with the whole stack. The new one supplies its own func2, and
    // that is the one called below.
    ui_->closeAllStackUI();
    ui_->stackUI(kPreview, {Value(kNormalBoss), Value(1), Value(3)});
    advance(0.3);
    auto* again = dynamic_cast<FightPanel*>(ui_->getStackTopView());
    ASSERT_NE(again, nullptr);
    again->tapFight();
    ASSERT_EQ(stubs.opened().size(), 2u);
    stubs.opened()[1].args[1].get("func2").call({});
    advance(0.3);
    EXPECT_FALSE(ui_->isTheViewInTop(kPreview));
}

TEST_F(FightPreviewTest, ChecksComeInOrderLevelStaminaFights) {
    test::StubViews stubs({std::string(kSelect), std::string(kExchange)});
    FightPanel* p = open(kNormalBoss, 1, 3);
    ASSERT_NE(p, nullptr);
    // Lowered only after opening, so the check has to read the stamina at the tap and not when the
    // preview was built.
    setPlayer({{"pveStamina", 2}});
    p->tapFight();
    ASSERT_EQ(stubs.opened().size(), 1u);
    // Too little stamina leads to the exchange screen in place of the hero selection, which is why
    // both are stubbed.
    EXPECT_EQ(stubs.opened()[0].name, kExchange);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(10003));
}

TEST_F(FightPreviewTest, SweepNeedsThreeStarsAndNormalLevelsHaveNoReset) {
    test::StubViews stubs({"common.sweep"});
    FightPanel* p = open(kNormalBoss, 1, 2);
    ASSERT_NE(p, nullptr);
    // Two stars are one short, so the sweep gives the first toast and opens nothing. The reset tap
    // gives the second, which is the one compared by text.
    p->tapSweep();
    EXPECT_THAT(stubs.opened(), IsEmpty());
    p->tapBuyFights();
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(toasts()[1], "No more resets can be bought today.");
}

TEST_F(FightPreviewTest, AnEliteLevelWithoutFightsOffersTheResetFromFight) {
    test::StubViews stubs({std::string(kSelect)});
    // 99 fights are counted for the level. In the level screen's test a count of 3 already reads
    // "0/3", so none are left here.
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10072", makeMap({{"4", makeMap({{std::to_string(kElite), 99}})}})}}));
    FightPanel* p = open(kElite, 2, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(part(*p, "btn_add_fight_num")->isVisible());
    p->tapFight();
    EXPECT_THAT(stubs.opened(), IsEmpty());  // no hero selection: the reset road instead
}

TEST_F(FightPreviewTest, EveryResetBoughtShowsOnlyTheTip) {
    test::StubViews stubs({std::string(kSelect), "common.message_box"});
    // Key 10072 uses up the fights as in the test before, and 10078 does the same for the resets
    // bought.
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10072", makeMap({{"4", makeMap({{std::to_string(kElite), 99}})}})},
                       {"10078", makeMap({{"4", makeMap({{std::to_string(kElite), 99}})}})}}));
    FightPanel* p = open(kElite, 2, 3);
    ASSERT_NE(p, nullptr);
    p->tapBuyFights();
    // With no fights left the fight button takes the same reset road as the buy button, so it ends
    // in the same tip.
    p->tapFight();
    EXPECT_THAT(stubs.opened(), IsEmpty());
    // One tip for each tap; the parentheses build a vector of two equal strings.
    EXPECT_EQ(toasts(), (std::vector<std::string>(2, "No more resets can be bought today.")));
}

}  // namespace
