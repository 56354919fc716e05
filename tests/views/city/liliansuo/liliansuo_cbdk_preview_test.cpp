// The coin trial's popup on the real view stack against the test server: the day's stage by the
// server's calendar, the best damage and the next goal, the recommended heroes, and the fight and
// silver sweep with their checks, the reply's reward and a refusal.

#include "views/city/liliansuo/liliansuo_cbdk_preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/ui/list_view.h"
#include "log_capture.h"
#include "node_text.h"
#include "scoped_env.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kCoin = "city.liliansuo.liliansuo_cbdk_preview";
constexpr std::string_view kSelect = "common.select_heros.select_heros";
// The fixture's server time is a Wednesday on the server's calendar (a Tuesday in UTC).
constexpr int64_t kWednesdayStage = 40301;

// Each test calls begin first, then sets the records, then opens the panel. SetUp leaves the
// server out so that a test can hand begin its own sweep replies.
class CoinTrialTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    // The server answering the silver sweeps with the replies (a list is served in turn), and
    // the city.
    void begin(const Value& sweepReplies = makeList(
                   {makeMap({{"when", makeMap({{"times", 1}, {"instanceId", kWednesdayStage}})},
                             {"code", 0},
                             {"data", makeMap({{"reward", makeMap({{"10001", 45000}})}})}})})) {
        // The server has to be answering before the city is opened against it.
        startServer(makeMap({{"instance/silverSwipe", sweepReplies}}));
        openCity();
    }
    // Returns null when the top view is not the panel, so callers assert on the result. Records
    // that should show at once must be set before this call; a later change appears only when the
    // panel redraws.
    MoneyEnemyPanel* open() {
        ui_->stackUI(kCoin, {Value(24)});
        advance(0.5);
        return dynamic_cast<MoneyEnemyPanel*>(ui_->getStackTopView());
    }
    static std::string shown(MoneyEnemyPanel& p, std::string_view name) {
        return test::nodeText(p.getResourceNode("panel_box." + std::string(name)));
    }
    void setProgress(const Value& fields) { setRecord(ModulesRecord::dungeonModule, fields); }
    // Writes the day's used count, from which the panel derives what is left of 2: one used leaves
    // one.
    void setUsed(int64_t used) {
        setRecord(ModulesRecord::timesModule, makeMap({{"10074", makeMap({{"1", used}})}}));
    }
    // The message box of the message layer.
    ViewBase* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get());
                view && view->getViewName() == "common.message_box")
                return view;
        return nullptr;
    }
    // The placeholder text makes a missing box fail as a readable text mismatch instead of a null
    // access.
    std::string boxText() const {
        ViewBase* b = box();
        return b ? test::nodeText(test::findNamed(*b->getResourceNode(), "node_desc")) : "<no box>";
    }
    // Taps through the whole sweep: the question, its confirm button, then the request and reply.
    // A failed assertion here ends only this helper; the calling test carries on.
    void confirmSweep(MoneyEnemyPanel& p) {
        p.tapSweep();
        advance(0.5);
        ViewBase* b = box();
        ASSERT_NE(b, nullptr);
        engine::touch::tap(
            engine::touch::centreOf(*test::findNamed(*b->getResourceNode(), "btn_confirm")));
        settle();
        advance(0.2);
    }

    // As a member it is set before SetUp and restored after TearDown, so the whole test runs in
    // UTC. A weekday taken from the local zone would then differ from the server's in the cases
    // below.
    test::ScopedEnv zone_{"TZ", "UTC"};
};

TEST_F(CoinTrialTest, TheStageIsTheServerCalendarsWeekday) {
    begin();
    struct Case {
        const char* name;
        double time;
        int64_t chapter;
    };
    // Chapters run from 1 for Monday to 7 for Sunday. Sunday 17:00 UTC counting as Monday needs a
    // server calendar at least seven hours ahead of UTC, so a smaller shift would fail that case.
    const Case cases[] = {
        {"Saturday 20:00 UTC is Sunday on the server", 1772913600, 7},
        {"Sunday 17:00 UTC is Monday on the server", 1772989200, 1},
        {"the fixture's Tuesday evening is Wednesday", test::kCityServerTime, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(liliansuo::coinChapter(c.time), c.chapter);
    }
    MoneyEnemyPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->instanceId(), Value(kWednesdayStage));
    EXPECT_EQ(shown(*p, "sm_title"), "Silver Vault: Wednesday");
}

TEST_F(CoinTrialTest, TheNextGoalFollowsTheBestDamage) {
    begin();
    struct Case {
        Value damage;
        const char* goal;
        const char* reward;
    };
    // The goal is the next step above the best damage: 600000 leads to 620000 with a reward of 40.
    // At 2060000 no step is left, and both goal and reward show 0.
    const Case cases[] = {{Value(), "20000", "20"},
                          {Value(0), "20000", "20"},
                          {Value(600000), "620000", "40"},
                          {Value(2060000), "0", "0"},
                          {Value(3000000), "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.describe());
        setProgress(makeMap({{"silverDamage", c.damage.isNil() ? Value(0) : c.damage}}));
        MoneyEnemyPanel* p = open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(shown(*p, "lab_hurt_tupo"), c.goal);
        EXPECT_EQ(shown(*p, "lab_reward_gold"), c.reward);
        clearScreens();
    }
}

TEST_F(CoinTrialTest, TheRecommendedHeroesBounceFromSevenHeads) {
    begin();
    // Setting a field on this row changes the configuration the panel reads, so the shipped hero
    // list is kept and put back at the end for later tests.
    Value info = tsv::dataRow("instance_info", kWednesdayStage);
    const Value original = info.get("guanqia_xpos");
    struct Case {
        Value ids;
        size_t heads;
        bool bounces;
    };
    // Only whole-number ids become heads, so {1, "two", 2.5, 3} gives two. A value that is no list
    // gives an empty row instead of an error.
    const Case cases[] = {
        {makeList({1, 2, 3, 4, 5, 6}), 6, false},
        {makeList({1, 2, 3, 4, 5, 6, 7}), 7, true},
        {makeList({1, "two", 2.5, 3}), 2, false},
        {Value(5), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.describe());
        info.set("guanqia_xpos", c.ids);
        MoneyEnemyPanel* p = open();
        ASSERT_NE(p, nullptr);
        auto* list = dynamic_cast<engine::ListView*>(p->getResourceNode("panel_box.li_heros"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getItems().size(), c.heads);
        EXPECT_EQ(list->isBounceEnabled(), c.bounces);
        clearScreens();
    }
    info.set("guanqia_xpos", original);
}

TEST_F(CoinTrialTest, TheSweepTestsStaminaThenTimesThenABattleToday) {
    begin();
    Value row = tsv::commonRow("instance", kWednesdayStage);
    // A cost of 5 makes the stamina check bite: 2 is too little and 60 is enough. The row is
    // shared configuration, so the cost is set to 0 again at the end.
    row.set("cost", 5);
    setProgress(makeMap({{"silverDaily", 45000}}));
    struct Case {
        double stamina;
        int64_t used;
        const char* tip;  // null: the question
    };
    // The first case fails on both stamina and times, and the stamina tip alone must appear, which
    // fixes the order of the checks. With 60 stamina, 2 used leaves no times, 0 used means no
    // battle today, and 1 used reaches the question.
    const Case cases[] = {
        {2, 2, "have_no_cost"},
        {60, 2, "dfyw_tip3"},
        {60, 0, "tip_cbdk_tip2"},
        {60, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip ? c.tip : "question");
        setPlayer({{"pveStamina", c.stamina}});
        setUsed(c.used);
        MoneyEnemyPanel* p = open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(shown(*p, "lab_last_num"), std::to_string(2 - c.used));
        p->tapSweep();
        advance(0.3);
        if (c.tip) {
            EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(c.tip)));
            EXPECT_EQ(box(), nullptr);
        } else {
            EXPECT_THAT(toasts(), IsEmpty());
            // The amount in the question comes from the silverDaily record set above.
            EXPECT_EQ(boxText(), "Sweep today's stage for 45000 silver?");
        }
        clearScreens();
    }
    row.set("cost", 0);
}

TEST_F(CoinTrialTest, TheFightTestsTheSameAndStacksTheSelection) {
    begin();
    // The stub stands in for the hero selection and records the arguments it was opened with.
    test::StubViews stubs({std::string(kSelect)});
    setUsed(2);
    MoneyEnemyPanel* p = open();
    ASSERT_NE(p, nullptr);
    p->tapFight();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("dfyw_tip3")));
    clearScreens();
    setUsed(5);  // more used than allowed: none left, not fewer than none
    p = open();
    ASSERT_NE(p, nullptr);
    // 2 allowed less 5 used would be -3; the panel must report 0.
    EXPECT_EQ(p->battleTimes(), 0);
    clearScreens();
    setUsed(1);
    p = open();
    ASSERT_NE(p, nullptr);
    p->tapFight();
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(kWednesdayStage));
    EXPECT_TRUE(stubs.opened()[0].args.at(1).get("fight").truthy());
}

TEST_F(CoinTrialTest, AConfirmedSweepSendsTheStageAndShowsItsReward) {
    begin();
    test::StubViews stubs({"common.awards_display"});
    setUsed(1);
    // The panel opens with damage 0 and a goal of 20000. Seeing 620000 at the end therefore proves
    // that the reply caused a redraw.
    setProgress(makeMap({{"silverDamage", 0}}));
    MoneyEnemyPanel* p = open();
    ASSERT_NE(p, nullptr);
    // A change the redraw after the reply picks up.
    setProgress(makeMap({{"silverDamage", 600000}}));
    confirmSweep(*p);
    ASSERT_FALSE(server_.received.empty());
    const Value sent = server_.received.back();
    EXPECT_EQ(sent.getString("action"), "instance/silverSwipe");
    EXPECT_EQ(sent.get("instanceId"), Value(kWednesdayStage));
    EXPECT_EQ(sent.get("times"), Value(1));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The reply names the item with the string key "10001", while the awards view's set is read
    // with the number.
    EXPECT_EQ(stubs.opened()[0].args.at(0).get(10001), Value(45000));
    EXPECT_EQ(shown(*p, "lab_hurt_tupo"), "620000");
}

TEST_F(CoinTrialTest, RepliesWithoutAShowableRewardOnlyRedrawAndARefusalDoesNot) {
    struct Case {
        const char* name;
        Value reply;
        bool redrawn;
        const char* logged;
    };
    const Case cases[] = {
        {"no reward", makeMap({{"code", 0}, {"data", makeTable()}}), true, nullptr},
        {"a reward that is no set", makeMap({{"code", 0}, {"data", makeMap({{"reward", "x"}})}}),
         true, "reward is no reward set"},
        {"refused", makeMap({{"code", 5}, {"message", "not today"}}), false, nullptr},
    };
    // The server serves this list in turn, one reply per sweep, so the replies must keep the order
    // of the cases and each case must sweep exactly once.
    Value replies = makeTable();
    for (const Case& c : cases)
        replies.asTable().append(c.reply);
    begin(replies);
    test::StubViews stubs({"common.awards_display"});
    setUsed(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setProgress(makeMap({{"silverDamage", 0}}));
        MoneyEnemyPanel* p = open();
        ASSERT_NE(p, nullptr);
        // Raised only after the panel has drawn 20000, so the goal tells the outcomes apart:
        // 620000 after a redraw, still 20000 after a refusal.
        setProgress(makeMap({{"silverDamage", 600000}}));
        test::LogCapture log;
        confirmSweep(*p);
        EXPECT_THAT(stubs.opened(), IsEmpty());
        EXPECT_EQ(shown(*p, "lab_hurt_tupo"), c.redrawn ? "620000" : "20000");
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        clearScreens();
        // The top layer is emptied as well, so nothing one case shows there is carried into the
        // next.
        ui_->topLayer().removeAllChildren();
    }
}

}  // namespace
