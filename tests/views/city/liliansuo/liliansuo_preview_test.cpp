// The difficulty trials' popup on the real view stack: the difficulty opened on and the taps
// refused by level, the race's drawn stage, what a difficulty shows (heads, rewards, stars), and
// the checks of the fight and the sweep before they stack their screens.

#include "views/city/liliansuo/liliansuo_preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/program_state.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "log_capture.h"
#include "node_text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/cache/cache.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These are view names in the stack's dotted form. The popup is opened for real, while the other
// two name the screens that the tests replace with stubs.
constexpr std::string_view kPreview = "city.liliansuo.liliansuo_preview";
constexpr std::string_view kSelect = "common.select_heros.select_heros";
constexpr std::string_view kSweep = "common.sweep";
// Function ids of three trials, passed to the popup as its argument. The instance ids the popup
// then picks differ by trial: the tests expect 60100 plus the stage for the race's first
// difficulty, 50101 for the first poison difficulty and 70201 for the second unmatched one.
constexpr int64_t kRace = 22, kPoison = 25, kUnmatched = 26;

// Each test writes the player or the records first and opens the popup afterwards, because the
// selection, the stars and the times are read from them as the popup is built.
class TrialPreviewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        gCache.init();  // the grey look of the buttons
        startServer();
        openCity();
    }
    void TearDown() override {
        CityFixture::TearDown();
        gCache.clean();
    }
    // Returns null when the view on top is not the popup, so the tests assert on the result before
    // they use it. The half second lets the opening run before the top of the stack is read.
    MarshChoosePanel* open(int64_t functionId) {
        ui_->stackUI(kPreview, {Value(functionId)});
        advance(0.5);
        return dynamic_cast<MarshChoosePanel*>(ui_->getStackTopView());
    }
    static engine::Node* part(MarshChoosePanel& p, std::string_view name) {
        return p.getResourceNode("panel_box." + std::string(name));
    }
    static std::string shown(MarshChoosePanel& p, std::string_view name) {
        return test::nodeText(part(p, name));
    }
    // Both the normal and the pressed look must carry the gray program. A button greyed in one
    // state only, or a missing button, counts as not greyed.
    static bool greyed(MarshChoosePanel& p, int n) {
        auto* b = dynamic_cast<engine::Button*>(part(p, "btn_hard_" + std::to_string(n)));
        const auto grey = [](engine::Node* node) {
            return node && node->getProgramState() &&
                   node->getProgramState()->getProgramName() == "gray";
        };
        return b && grey(b->getRendererNormal()) && grey(b->getRendererClicked());
    }
    // The selected difficulty is recognised by its button being disabled. This is separate from
    // grey: at level 10 button 1 is both greyed and chosen.
    static bool chosen(MarshChoosePanel& p, int n) {
        auto* b = dynamic_cast<engine::Button*>(part(p, "btn_hard_" + std::to_string(n)));
        return b && !b->isEnabled();
    }
    void setStars(const Value& progress) { setRecord(ModulesRecord::dungeonModule, progress); }
    // Field "1" of a times entry holds the uses already made. With the allowance of 2 these trials
    // have, a value of 1 leaves one more.
    void setUsed(int64_t timesId, int64_t used) {
        setRecord(ModulesRecord::timesModule,
                  makeMap({{std::to_string(timesId), makeMap({{"1", used}})}}));
    }
};

// The highest difficulty whose level is met is selected, and a level equal to the need is enough:
// 40 meets 20 and 35 but not 45 and gives 2, while 55 gives 4. When none is met the popup falls
// back to difficulty 1.
TEST_F(TrialPreviewTest, ItOpensOnTheHighestDifficultyTheLevelMeets) {
    struct Case {
        int64_t level;
        int selected;
    };
    // Poison difficulties need levels 20, 35, 45 and 55; below 20 none is met.
    const Case cases[] = {{30, 1}, {40, 2}, {55, 4}, {10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setPlayer({{"level", c.level}});
        MarshChoosePanel* p = open(kPoison);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->selected(), c.selected);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            // The formula gives 35, 45 and 55 for difficulties 2 to 4 but would give 25 for the
            // first, whose need is 20, so that one is set apart.
            const int64_t need = n == 1 ? 20 : 15 + 10 * n;
            // At level 10 all four buttons are grey, including the selected one, so the grey look
            // follows the level and not the selection.
            EXPECT_EQ(greyed(*p, n), c.level < need);
            EXPECT_EQ(chosen(*p, n), n == c.selected);
        }
        EXPECT_EQ(shown(*p, "lab_hard"),
                  langtool::getStr("ui_event_level_" + std::to_string(c.selected)));
        // The popup must go before the next case, so that the next one is built anew with the new
        // player level.
        clearScreens();
    }
}

TEST_F(TrialPreviewTest, ARefusedTapKeepsTheDifficultyAndTheRaceStage) {
    MarshChoosePanel* p = open(kRace);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->selected(), 1);
    const int64_t stage = p->stageIndex();
    const Value id = p->instanceId();
    // A race instance is 60000 plus 100 times the difficulty plus the stage, so difficulty 1 with
    // stage 3 drawn is 60103.
    EXPECT_EQ(id, Value(60100 + stage));
    for (int i = 0; i < 5; ++i)
        p->tapDifficulty(3);
    // A refused tap must return before it selects or draws anything. If the stage were drawn
    // first, the popup would show one instance and hold another.
    EXPECT_EQ(p->selected(), 1);
    EXPECT_EQ(p->stageIndex(), stage);
    EXPECT_EQ(p->instanceId(), id);
    EXPECT_TRUE(chosen(*p, 1));
    EXPECT_EQ(toasts().back(), "Requires level 45.");
    // Taken taps draw a stage of 1 to 5 each time.
    setPlayer({{"level", 60}});
    // Collects the distinct stages, as the draw is random and no single value can be expected.
    std::set<int64_t> drawn;
    for (int i = 0; i < 40; ++i) {
        p->tapDifficulty(1 + i % 4);
        ASSERT_GE(p->stageIndex(), 1);
        ASSERT_LE(p->stageIndex(), 5);
        drawn.insert(p->stageIndex());
        // The difficulty cycles through 1 to 4, and the id must follow the stage drawn by that
        // same tap: difficulty 3 with stage 2 gives 60302.
        EXPECT_EQ(p->instanceId(), Value(60000 + 100 * (1 + i % 4) + p->stageIndex()));
    }
    // Asks for three different stages out of five rather than for all of them. Over forty even
    // draws, two or fewer would come up about once in 10^15 runs, so chance does not fail the
    // test.
    EXPECT_GT(drawn.size(), 2u);
}

TEST_F(TrialPreviewTest, TheHeadsComeFromTheLastWaveAndTheRewardsFromTheItems) {
    // This is the shared config row and not a copy, which is how the popup sees the edits below.
    // It also means the row has to be put back at the end of the test.
    Value row = tsv::commonRow("instance", 50101);
    const Value wave = makeTable();
    // Seven valid entries and one string: more than the five heads the popup draws, plus an entry
    // that is not a list.
    for (int i = 0; i < 7; ++i)
        wave.asTable().append(makeList({1201 + i, 2, 2, 20, 1}));
    wave.asTable().append(Value("not an entry"));
    struct Case {
        const char* name;
        Value round3;
        size_t heads;
    };
    const Case cases[] = {
        {"round 2 when round 3 is empty", makeTable(), 1},
        {"at most five of round 3", wave, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row.set("round3Monsters", c.round3);
        // Only the first and the last entry are usable rewards. The bare number and the list whose
        // id is text must be skipped without stopping the ones after them.
        row.set("items", makeList({makeList({10001, 5000, 30}), Value(7), makeList({"x", 1}),
                                   makeList({603, 2, 40})}));
        MarshChoosePanel* p = open(kPoison);
        ASSERT_NE(p, nullptr);
        engine::Node* heads = part(*p, "node_hero_list");
        ASSERT_EQ(heads->getChildrenCount(), c.heads);
        if (c.heads > 1) {
            const auto& list = heads->getChildren();
            // The gap can only be measured with two heads, hence the guard. It is 85% of a head's
            // unscaled width less 9, so a head 100 wide puts the next one 76 further on.
            const double step = list[1]->getPositionX() - list[0]->getPositionX();
            EXPECT_NEAR(step, list[0]->getContentSize().width * 0.85 - 9, 1e-6);
        }
        engine::Node* rewards = part(*p, "node_reward_list");
        // Four entries go in and two icons come out, in the order of the row, each named after its
        // item id.
        ASSERT_EQ(rewards->getChildrenCount(), 2u);
        EXPECT_EQ(rewards->getChildren()[0]->getName(), "item_10001");
        EXPECT_EQ(rewards->getChildren()[1]->getName(), "item_603");
        clearScreens();
    }
    // Restores the fields of the shared row, so that later tests in the same process read the
    // usual waves and items.
    row.set("round3Monsters", Value());
    row.set("items", makeList({makeList({10001, 5000, 30}), makeList({603, 2, 40})}));
}

// The best star count over all stages of the difficulty decides, so stages with 1 and 3 stars
// count as 3. An entry that is text is passed over, as in the case with "three", which still shows
// 2.
TEST_F(TrialPreviewTest, BestStarsShowTheSweepWhichTestsStarsBeforeTimes) {
    test::StubViews stubs({std::string(kSweep)});
    struct Case {
        const char* name;
        Value stages;  // difficulty 1's stage entries
        int64_t used;
        int stars;
        const char* tip;  // the sweep's answer; null when it opens
    };
    const Case cases[] = {
        {"no record", Value(), 0, 0, nullptr},
        {"one star, no times left", makeMap({{"1", 1}}), 2, 1, "battle_not_three_star_pass"},
        {"two stars and a text", makeMap({{"1", 2}, {"2", "three"}}), 0, 2,
         "battle_not_three_star_pass"},
        {"three stars, no times left", makeMap({{"1", 3}}), 2, 3, "challenge_times_used_up"},
        {"three stars", makeMap({{"1", 1}, {"2", 3}}), 1, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dungeon record nests three levels: the trial's key, here "5", then the difficulty,
        // then the stage with its stars.
        setStars(makeMap({{"5", makeMap({{"1", c.stages}})}}));
        // 10075 is the poison trial's entry in the times record. Its allowance is 2, so the cases
        // with 2 used have none left.
        setUsed(10075, c.used);
        MarshChoosePanel* p = open(kPoison);
        ASSERT_NE(p, nullptr);
        for (int k = 1; k <= 3; ++k) {
            auto* star =
                dynamic_cast<engine::ImageView*>(part(*p, "img_star_" + std::to_string(k)));
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->getPictureName(),
                      k <= c.stars ? "fuben_yq/fb_gq_xing.astc" : "fuben_yq/fb_gq_xing_di.astc");
        }
        // One star is enough to show the sweep button, although the sweep itself asks for three.
        // The tip is how a player with one or two stars learns this.
        EXPECT_EQ(part(*p, "btn_fight_quick")->isVisible(), c.stars > 0);
        EXPECT_EQ(shown(*p, "lab_last_num"), std::to_string(2 - c.used));
        // The stub's list grows over the cases, so each tap is judged by the change in its size
        // and not by the total.
        const size_t before = stubs.opened().size();
        p->tapSweep();
        if (c.tip) {
            EXPECT_EQ(stubs.opened().size(), before);
            ASSERT_FALSE(toasts().empty());
            // With one star and no times left both checks would fail, and the star tip must be the
            // one shown. This pins the order of the two checks.
            EXPECT_EQ(toasts().back(), langtool::getStr(c.tip));
        } else if (c.stars == 3) {
            ASSERT_EQ(stubs.opened().size(), before + 1);
            EXPECT_THAT(stubs.opened().back().args, ElementsAre(Value(50101)));
        }
        clearScreens();
    }
}

// The three steps remove one obstacle at a time, so each shows which check comes first: stamina
// and times both short, then times only, then neither.
TEST_F(TrialPreviewTest, FightTestsStaminaThenTimesThenStacksTheSelection) {
    test::StubViews stubs(
        {std::string(kSelect), "city.chongzhi.jiaoyisuo", "common.obtain_way.obtain_way"});
    // Level 40 selects difficulty 2, and 2 stamina does not cover its cost of 6.
    setPlayer({{"level", 40}, {"pveStamina", 2}});  // difficulty 2 costs 6
    // Both times are used as well, so the first tap would also fail the times check if it got that
    // far.
    setUsed(10077, 2);
    MarshChoosePanel* p = open(kUnmatched);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->selected(), 2);
    EXPECT_EQ(shown(*p, "lab_cost"), "6");
    p->tapFight();
    // Short stamina leads to a screen instead of a toast. The stubs cover two such screens, and
    // the test only requires that it is not the hero selection.
    ASSERT_EQ(stubs.opened().size(), 1u);  // where stamina is got, and no times tip
    EXPECT_NE(stubs.opened()[0].name, kSelect);
    EXPECT_THAT(toasts(), IsEmpty());
    clearScreens();
    setPlayer({{"pveStamina", 60}});
    p = open(kUnmatched);
    ASSERT_NE(p, nullptr);
    p->tapFight();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("challenge_times_used_up")));
    clearScreens();
    setUsed(10077, 1);
    p = open(kUnmatched);
    ASSERT_NE(p, nullptr);
    p->tapFight();
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].name, kSelect);
    ASSERT_EQ(stubs.opened()[1].args.size(), 2u);
    // Difficulty 2 of the unmatched trial is instance 70201, and the table beside it marks the
    // selection as one made for a fight.
    EXPECT_EQ(stubs.opened()[1].args[0], Value(70201));
    EXPECT_TRUE(stubs.opened()[1].args[1].get("fight").truthy());
}

TEST_F(TrialPreviewTest, WithNoDifficultyMetFightAndSweepAnswerTheLevel) {
    test::StubViews stubs({std::string(kSelect), std::string(kSweep)});
    setPlayer({{"level", 10}});
    // Three stars are on record, so that the level is the only thing left that can refuse the
    // sweep.
    setStars(makeMap({{"5", makeMap({{"1", makeMap({{"1", 3}})}})}}));
    MarshChoosePanel* p = open(kPoison);
    ASSERT_NE(p, nullptr);
    p->tapFight();
    p->tapSweep();
    EXPECT_THAT(stubs.opened(), IsEmpty());
    // The popup still selects difficulty 1 at level 10, so both buttons must test its level
    // themselves and name its need of 20.
    EXPECT_THAT(toasts(), ElementsAre("Requires level 20.", "Requires level 20."));
}

TEST_F(TrialPreviewTest, AClosedSweepRedrawsTheTimesAndAnotherFunctionClosesThePopup) {
    MarshChoosePanel* p = open(kPoison);
    ASSERT_NE(p, nullptr);
    // The record changes while the popup is open, and the sweep's closing message makes the popup
    // read it again: 2 allowed less 1 used shows 1.
    setUsed(10075, 1);
    message::postMessage("sweep_panel_close");
    EXPECT_EQ(shown(*p, "lab_last_num"), "1");
    clearScreens();
    test::LogCapture log;
    // Function 23 is the tower, which has no difficulties to choose from. The popup logs this and
    // closes itself instead of staying on the stack empty.
    ui_->stackUI(kPreview, {Value(23)});
    advance(0.5);
    EXPECT_FALSE(ui_->isTheViewInTop(kPreview));
    EXPECT_TRUE(log.contains("no difficulty trial for function 23"));
}

}  // namespace
