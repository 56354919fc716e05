// The fast pass on the real view stack against the test server: its buttons by the passes left,
// the pass request and the reveal of its reply, the refusal of an unknown dungeon type, and what
// its closing tells the screens below.

#include "views/city/liliansuo/liliansuo_fast_pass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "log_capture.h"
#include "node_text.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;

constexpr std::string_view kPass = "city.liliansuo.liliansuo_fast_pass";
constexpr int64_t kPoisonStage = 50101;

// Serves every pass the same reply and records two messages from the start, so a test can check
// exactly what the panel sends over its whole life.
class FastPassTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        Value runs = makeTable();
        for (int k = 1; k <= 3; ++k)
            runs.set(std::to_string(k), makeMap({{"10001", 5000}, {"603", 1}}));
        // This key is no run number. The reveal must skip it, which the count of list entries in
        // the reveal test checks.
        runs.set("bad", makeMap({{"10001", 1}}));
        startServer(makeMap({{"instance/swipe",
                              makeMap({{"code", 0}, {"data", makeMap({{"rewardShow", runs}})}})}}));
        openCity();
        messages_.listen({"onRefreshPreView", "onDungeonEnd"});
    }
    // The passes left are worked out from the used count, so setUsed has to come before this call.
    // The result is null if the panel is not on top.
    LLSFastPassPanel* open(const Value& id) {
        ui_->stackUI(kPass, {id});
        advance(0.5);
        return dynamic_cast<LLSFastPassPanel*>(ui_->getStackTopView());
    }
    void setUsed(int64_t used) {
        setRecord(ModulesRecord::timesModule, makeMap({{"10075", makeMap({{"1", used}})}}));
    }
    static engine::Node* part(LLSFastPassPanel& p, std::string_view name) {
        return p.getResourceNode("panel_box." + std::string(name));
    }

    MessageLog messages_;
};

TEST_F(FastPassTest, TheButtonsFollowThePassesLeftUpToTen) {
    // The poison counter allows 2 a day; a negative used count gives more.
    struct Case {
        int64_t used;
        int64_t passes;
        bool single;
        bool many;
    };
    // The passes are 2 less the used count, capped at ten: 2 - 1 = 1 shows only the single button,
    // and 2 - (-13) = 15 is cut to 10 and shows both.
    const Case cases[] = {{2, 0, false, false}, {1, 1, true, false}, {-13, 10, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        setUsed(c.used);
        LLSFastPassPanel* p = open(Value(kPoisonStage));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->reamainTimes(), c.passes);
        EXPECT_EQ(part(*p, "btn_fight1")->isVisible(), c.single);
        EXPECT_EQ(part(*p, "btn_fight10")->isVisible(), c.many);
        EXPECT_FALSE(part(*p, "node_desc")->isVisible());
        if (c.many) {
            EXPECT_EQ(test::nodeText(part(*p, "btn_fight10.sm_fight10")), "Pass 10 times");
        }
        clearScreens();
    }
}

TEST_F(FastPassTest, APassRevealsTheRunsAndHoldsTheTapBesideUntilDone) {
    setUsed(-13);
    LLSFastPassPanel* p = open(Value(kPoisonStage));
    ASSERT_NE(p, nullptr);
    // Asks for all the passes left, which the cap makes 10; the request must carry that number and
    // the stage.
    p->pass(p->reamainTimes());
    settle();
    ASSERT_FALSE(server_.received.empty());
    EXPECT_EQ(server_.received.back().get("times"), Value(10));
    EXPECT_EQ(server_.received.back().get("instanceId"), Value(kPoisonStage));
    EXPECT_TRUE(p->playingAnim());
    // The same tap is made twice: during the reveal it must leave the panel open, and after the
    // reveal it closes it.
    engine::touch::tap({20, 20});  // beside the panel, during the reveal
    advance(0.1);
    EXPECT_TRUE(ui_->isTheViewInTop(kPass));
    advance(1.5);
    EXPECT_FALSE(p->playingAnim());
    auto* list = dynamic_cast<engine::ListView*>(part(*p, "li_items"));
    ASSERT_NE(list, nullptr);
    // The reply held four keys, but "bad" gives no entry, so the fourth item is the closing one.
    EXPECT_EQ(list->getItems().size(), 4u);  // three runs and the closing entry
    EXPECT_EQ(list->getItems()[0]->getName(), "item_run_1");
    engine::touch::tap({20, 20});
    advance(0.5);
    EXPECT_FALSE(ui_->isTheViewInTop(kPass));
    // The log covers the whole test, so this also shows that the first tap sent nothing. The
    // refresh comes before the dungeon's end, which carries the stage id and true.
    EXPECT_THAT(
        messages_.lines,
        ElementsAre("onRefreshPreView", "onDungeonEnd " + std::to_string(kPoisonStage) + " true"));
}

TEST_F(FastPassTest, AnInstanceWithoutAKnownDungeonTypeClosesThePanel) {
    // One id is a number without a known type, the other no number at all; both must end the same
    // way.
    for (const Value& id : {Value(99999), Value("x")}) {
        SCOPED_TRACE(id.describe());
        // The capture starts before the panel is stacked, because the refusal may be logged while
        // it opens.
        test::LogCapture log;
        ui_->stackUI(kPass, {id});
        advance(0.5);
        EXPECT_FALSE(ui_->isTheViewInTop(kPass));
        EXPECT_TRUE(log.contains("fast pass: no dungeon type"));
        clearScreens();
    }
}

}  // namespace
