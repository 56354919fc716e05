// The world boss lobby on the real view stack against the loopback server: the state chosen from
// the event, closing without data, the boss's HP, the fight's first checks, and the rules of the
// ranking window, the reward bands and the wait state's crowd bound.

#include "views/city/world_boss/world_boss_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "base/json.h"
#include "engine/ui/text.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "views/city/city_fixture.h"
#include "views/city/world_boss/world_boss_config.h"
#include "views/city/world_boss/world_boss_states.h"

namespace {

using ::testing::Contains;

constexpr std::string_view kLobby = WorldBossView::kViewName;

Value json(const char* text) {
    Result<Value> v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

std::vector<std::string> nos(const Value& lines) {
    std::vector<std::string> out;
    lines.asTable().forEachIndex([&](int64_t, const Value& l) {
        out.push_back(l.get("no").describe() + (l.get("isMy").truthy() ? "*" : ""));
    });
    return out;
}

TEST(WorldBossRankWindow, KeepsFourLinesAroundTheOwnPlace) {
    Value list = makeTable();
    for (int i = 1; i <= 30; ++i)
        list.asTable().append(makeMap({{"name", "P" + std::to_string(i)}, {"score", 100 - i}}));
    struct Case {
        Value rank;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {Value(0), {"1*", "2", "3", "4"}}, {Value(11), {"9", "10", "11", "12*"}},
        {Value(4), {"2", "3", "4", "5*"}}, {Value(20), {"1", "2", "3", "4"}},
        {Value(), {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        const Value my = c.rank.isNil() ? makeTable() : makeMap({{"rank", c.rank}});
        EXPECT_EQ(nos(world_boss_rank::window(my, list)), c.shown) << c.rank.describe();
    }
    // A short list keeps what it has; a list that is no list keeps nothing.
    EXPECT_EQ(nos(world_boss_rank::window(makeMap({{"rank", 1}}), json(R"([{"a":1},{"a":2}])"))),
              (std::vector<std::string>{"1", "2*"}));
    EXPECT_TRUE(nos(world_boss_rank::window(makeTable(), Value("x"))).empty());
}

TEST(WorldBossRankWindow, TheFirstBandHoldingThePlaceGivesItsRewards) {
    const Value bands = json(R"([[1, 1, {"10002": 500}], [2, 10, {"10001": 9}],
                                 [11, 0, {"901": 1}]])");
    EXPECT_EQ(world_boss_rank::bandReward(bands, 1).get("10002").describe(), "500");
    EXPECT_EQ(world_boss_rank::bandReward(bands, 5).get("10001").describe(), "9");
    EXPECT_EQ(world_boss_rank::bandReward(bands, 500).get("901").describe(), "1");
    EXPECT_TRUE(world_boss_rank::bandReward(Value("no"), 1).isNil());
    EXPECT_TRUE(world_boss_rank::bandReward(json("[[2, 3, {}]]"), 1).isNil());
}

TEST(WorldBossWaitCrowd, TheUpperBoundGrowsAsTheBossComesNear) {
    const std::pair<double, int64_t> cases[] = {{-5, 10}, {200, 10}, {300, 10}, {400, 5},
                                                {420, 5}, {500, 0},  {600, 0},  {700, -5}};
    for (const auto& [left, bound] : cases)
        EXPECT_EQ(waitCrowdUpperBound(left), bound) << left;
}

class WorldBossViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        model.serverTable("worldBoss", json(R"([[1, 1, 7, 2501], [2, 2, 7, 2501]])"));
        model.module(21, makeMap({{"fightCool", 0}, {"hook", false}}));
        model.module(40, makeMap({{"10071", makeMap({{"1", 2}})}}));
        merge(model.reply());
    }
    void event(const Value& e) {
        test::BadgeModel model;
        model.serverInfo(11, makeMap({{"1", e}}));
        merge(model.reply());
    }
    Value data() const {
        return json(R"({"time": 0, "bossInfo": {"hp": 5000, "hpMax": 20000, "weather": 3},
                        "list": [], "roomSomePlayerList": []})");
    }
    WorldBossView* open(const Value& d) {
        ui_->stackUI(kLobby, {d});
        advance(0.6);
        return dynamic_cast<WorldBossView*>(ui_->getStackTopView());
    }
    std::string textAt(WorldBossView& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    bool shown(WorldBossView& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible();
    }
};

TEST_F(WorldBossViewTest, TheEventChoosesTheFirstState) {
    startServer();
    openCity();
    struct Case {
        const char* event;
        Value state;
    };
    const Case cases[] = {
        {R"({"status": 1, "bossDie": false, "id": 1})", Value(1)},
        {R"({"status": 1, "bossDie": true, "id": 1})", Value(0)},
        {R"({"status": 2, "id": 1})", Value(0)},
        {R"({"status": 1, "id": 1})", Value()},
    };
    for (const Case& c : cases) {
        event(json(c.event));
        WorldBossView* v = open(data());
        ASSERT_NE(v, nullptr) << c.event;
        EXPECT_EQ(v->fsm.getCurrStateCode(), c.state) << c.event;
        EXPECT_EQ(shown(*v, "node_fight_functions"), c.state == Value(1)) << c.event;
        EXPECT_EQ(shown(*v, "panel_count_down"), c.state == Value(0)) << c.event;
        v->onClose();
        advance(0.3);
    }
}

TEST_F(WorldBossViewTest, AStatusPushChangesTheState) {
    startServer();
    openCity();
    event(json(R"({"status": 1, "id": 1})"));
    WorldBossView* v = open(data());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->fsm.getCurrStateCode().isNil());
    event(json(R"({"status": 1, "bossDie": false, "id": 1, "endTimer": 0})"));
    v->onStatusPush(makeTable());
    EXPECT_EQ(v->fsm.getCurrStateCode(), Value(1));
    event(json(R"({"status": 2, "id": 1, "endTimer": 0})"));
    v->onStatusPush(makeTable());
    EXPECT_EQ(v->fsm.getCurrStateCode(), Value(0));
    EXPECT_FALSE(shown(*v, "node_fight_functions"));
}

TEST_F(WorldBossViewTest, WithoutDataOrRowsTheLobbyClosesAndTellsTheServer) {
    startServer();
    openCity();
    ui_->stackUI(kLobby, {Value()});
    advance(0.6);
    EXPECT_EQ(dynamic_cast<WorldBossView*>(ui_->getStackTopView()), nullptr);
    EXPECT_THAT(received(), Contains("worldBoss/closeWorldBossPage"));
}

TEST_F(WorldBossViewTest, BattleShowsTheHpTheBonusAndTheClock) {
    startServer();
    openCity();
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    WorldBossView* v = open(data());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "node_boss_hp.lab_percent"), "25.00%");
    EXPECT_EQ(textAt(*v, "node_fight_functions.panel_gr.lab_addition"), ":10%");
    advance(1.1);
    // An event without endTimer shows a run-out clock.
    EXPECT_EQ(textAt(*v, "node_boss_hp.img_crazy_bt.lab_crazy_time"), "00:00:00");
    EXPECT_THAT(received(), Contains("rankList/clientGetRankList"));
}

TEST_F(WorldBossViewTest, OutsideTheBattleTheFightAndTheBonusGiveTheTip) {
    startServer();
    openCity();
    event(json(R"({"status": 2, "id": 1})"));
    WorldBossView* v = open(data());
    ASSERT_NE(v, nullptr);
    v->goToFight();
    v->tapBonus();
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_FALSE(v->fightLocked());
}

}  // namespace
