// The player-versus-player result panel: the statistics it reads from the damage records, its
// shares, its layout rows, the ranked arena's rank change and battle time, and the panel itself
// on the view stack: the rows of both sides, the bottom panels and the two ways it closes.

#include "views/battle/end_panels/pvp_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

// Three waves and a fourth round after a gap; unit 2's damage is no number.
Value threeWaves() {
    // Keys run from round number to unit id to the recorded quantities. Units 1 and 2 are the own
    // side and 1001 and 1002 the enemies; the entry of unit 50 is a string instead of a map, so it
    // must turn up on neither side.
    return makeMap({
        {"1", makeMap({{"1", makeMap({{"damage", 100}, {"hurt", 20}})},
                       {"2", makeMap({{"heal", 30}})},
                       {"1001", makeMap({{"damage", 500}, {"hurt", 900}})}})},
        {"2", makeMap({{"1", makeMap({{"damage", 50}, {"hurt", 37}})},
                       {"1001", makeMap({{"damage", 7}})}})},
        {"3", makeMap({{"1", makeMap({{"damage", 150}})},
                       {"2", makeMap({{"heal", 10}, {"damage", "x"}})},
                       {"50", "not a record"},
                       {"1001", makeMap({{"damage", 29}, {"hurt", 100}})},
                       {"1002", makeMap({{"hurt", 29}})}})},
        {"5", makeMap({{"1", makeMap({{"damage", 100000}})}})},
    });
}

TEST(PvpStatistics, OwnSummedOverTheUnbrokenRoundsEnemiesOnlyTheLastWave) {
    // Rounds are counted from 1 until one is missing. Round 4 is absent, so the count stops at 3
    // and the 100000 damage in round 5 stays out of the sums and the maxima.
    const pvpend::Statistics s = pvpend::statisticsOf(threeWaves());
    EXPECT_EQ(s.rounds, 3);
    ASSERT_EQ(s.own.size(), 2u);
    // Unit 1 adds up over the rounds: damage 100 + 50 + 150 = 300 and hurt 20 + 37 = 57.
    EXPECT_EQ(s.own.at(1).damage, 300);
    EXPECT_EQ(s.own.at(1).hurt, 57);
    // A quantity with no numeric entry stays empty instead of becoming zero. That holds for unit
    // 1, which has no heal, and for unit 2, whose one damage entry is "x".
    EXPECT_FALSE(s.own.at(1).heal);
    EXPECT_FALSE(s.own.at(2).damage);
    EXPECT_EQ(s.own.at(2).heal, 40);
    // Enemies come from round 3 alone, so the 500 and 900 of unit 1001 in round 1 and its 7 in
    // round 2 are not added.
    ASSERT_EQ(s.enemy.size(), 2u);
    EXPECT_EQ(s.enemy.at(1001).damage, 29);
    EXPECT_EQ(s.enemy.at(1001).hurt, 100);
    EXPECT_EQ(s.enemy.at(1002).hurt, 29);
    // The maxima are shared by both sides, which makes the shares comparable between them. Damage
    // peaks at the 300 of own unit 1, hurt at the 100 of enemy 1001, and heal at the 30 + 10 = 40
    // of own unit 2.
    EXPECT_EQ(s.maxDamage, 300);
    EXPECT_EQ(s.maxHurt, 100);
    EXPECT_EQ(s.maxHeal, 40);
}

TEST(PvpStatistics, AbsentOrBrokenRecordsGiveNothing) {
    // In order: nothing, a string, an empty table, a first round that is no map, and a valid round
    // 2 without a round 1. The last one gives nothing because the count has to start at 1.
    for (const Value& records :
         {Value(), Value("x"), Value(makeTable()), Value(makeMap({{"1", "x"}})),
          Value(makeMap({{"2", makeMap({{"1", makeMap({{"damage", 5}})}})}}))}) {
        SCOPED_TRACE(records.describe());
        const pvpend::Statistics s = pvpend::statisticsOf(records);
        EXPECT_TRUE(s.own.empty());
        EXPECT_TRUE(s.enemy.empty());
        EXPECT_EQ(s.maxDamage, 0);
    }
}

TEST(PvpStatistics, SharesAreWholePercentsOfTheLargest) {
    struct Case {
        double amount, largest;
        int64_t share;
    };
    // Shares are cut down to whole percents, so 99.9 of 100 gives 99. The values 29, 57 and 58
    // guard against floating point loss: in doubles 0.29 * 100 is slightly below 29, so dividing
    // first and then truncating would give 28. A largest value of zero must give 0 instead of a
    // division by zero.
    const Case cases[] = {{29, 100, 29},   {57, 100, 57},   {58, 100, 58},
                          {99.9, 100, 99}, {0.5, 100, 0},   {0, 0, 0},
                          {5, 0, 0},       {100, 100, 100}, {1, 3, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " of " + std::to_string(c.largest));
        EXPECT_EQ(pvpend::shareOf(c.amount, c.largest), c.share);
    }
}

TEST(PvpLayoutRow, TheDungeonTypeChoosesTitleBottomBackgroundAndClosing) {
    struct Case {
        int64_t type;
        bool title;
        int bottom, background;
        bool back;
    };
    // Types 101 to 105 have a bottom panel and close by the back button; the other types listed
    // have bottom 0. Type 4 alone here goes without the title and takes background 2. The bottom
    // numbers reappear in the panel_down1, 2, 4, 5 and 7 node names used further down.
    const Case cases[] = {{1, true, 0, 1, false},  {9, true, 0, 1, false},
                          {13, true, 0, 1, false}, {100, true, 0, 1, false},
                          {4, false, 0, 2, false}, {101, true, 1, 1, true},
                          {102, true, 2, 1, true}, {103, true, 4, 1, true},
                          {104, true, 5, 1, true}, {105, true, 7, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const pvpend::Row r = pvpend::rowOf(c.type);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.bottom, c.bottom);
        EXPECT_EQ(r.background, c.background);
        EXPECT_EQ(r.closeByBack, c.back);
    }
}

TEST(PvpRankedArena, TheRankChangeComesFromTheReplyElseTheReplay) {
    const Value pre = makeMap({{"rank", 40}});
    struct Case {
        Value reply, replay;
        int64_t rise, rank;
    };
    // The rise is the rank before the battle minus the new one, never below zero: 40 - 25 = 15,
    // while 40 to 50 gives 0. A reply that holds something but no numeric newRank keeps rank 40.
    // An empty reply falls back to the replay, where 9 - 3 = 6, and a replay without both ranks
    // yields zeros.
    const Case cases[] = {
        {makeMap({{"newRank", 25}}), Value(), 15, 25},
        {makeMap({{"newRank", 50}}), Value(), 0, 50},
        {makeMap({{"reward", makeTable()}}), Value(), 0, 40},
        {makeMap({{"newRank", "x"}}), Value(), 0, 40},
        {makeTable(), makeMap({{"oldRank", 9}, {"newRank", 3}}), 6, 3},
        {makeTable(), makeMap({{"oldRank", 9}}), 0, 0},
        {makeTable(), Value(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.describe() + " " + c.replay.describe());
        const pvpend::RankChange r = pvpend::rankChangeOf(pre, c.reply, c.replay);
        EXPECT_EQ(r.rise, c.rise);
        EXPECT_EQ(r.newRank, c.rank);
    }
    // Fractions of a second are dropped, so 75.9 reads as 1 minute 15. The 3661 seconds of the
    // next line must not appear as 61 minutes, and a negative time counts as zero.
    EXPECT_EQ(pvpend::battleTime(75.9), "01:15");
    EXPECT_EQ(pvpend::battleTime(3600 + 61), "01:01");
    EXPECT_EQ(pvpend::battleTime(-3), "00:00");
}

TEST(PvpPromotion, TheLevelNameIsTheSuperNameBeforeTheNameInTheRowsQuality) {
    struct Case {
        Value row;
        std::optional<std::string> text;
        int64_t quality;
    };
    // A row without levelName gives no name at all, even when it has a quality. A quality that is
    // no number becomes 0 and leaves the text intact.
    const Case cases[] = {
        {makeMap({{"levelName", "guanpin_name3"}, {"quality", 2}}), "guanpin_name3", 2},
        {makeMap({{"levelName", "b"}, {"levelSuperName", "a"}, {"quality", 5}}), "ab", 5},
        {makeMap({{"levelName", "b"}, {"quality", "x"}}), "b", 0},
        {makeMap({{"quality", 2}}), std::nullopt, 0},
        {Value(), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.describe());
        const std::optional<pvpend::LevelName> name = pvpend::levelNameOf(c.row);
        // Presence is compared first, because the lines after the continue dereference both
        // optionals.
        ASSERT_EQ(name.has_value(), c.text.has_value());
        if (!name) continue;
        EXPECT_EQ(name->text, *c.text);
        EXPECT_EQ(name->quality, c.quality);
    }
}

// --- The panel on the view stack ---------------------------------------------------------------

struct Posted {
    std::vector<std::string> lines;
    Posted() {
        // Records the arguments alone, each followed by a space, under this object as the message
        // target.
        message::regMessage("onDungeonEnd", this, [](Posted& self, std::string_view, Args a) {
            std::string line;
            for (const Value& v : a)
                line += v.describe() + " ";
            self.lines.push_back(line);
        });
    }
    // The handler holds a reference to this object, so it has to be unregistered before the object
    // goes away.
    ~Posted() { message::unRegTargetMessages(this); }
};

// Opens the panel on the view stack of the city fixture and reads its nodes by path. The tests
// start the server and open the city first, then move time on with advance(), since rows and the
// back button appear with a delay.
class PvpEndPanelTest : public test::CityFixture {
protected:
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave its panel on the stack, so the stack is
        // emptied while the base fixture is still up.
        ui_->closeAllStackUI();
        CityFixture::TearDown();
    }
    static Value unit(int64_t cardId) {
        return makeMap({{"cardId", cardId}, {"quality", 2}, {"star", 1}, {"level", 10}});
    }
    // A battle of scene `scene`: two own heroes, the enemies in wave `wave`.
    static Value battle(int64_t scene, int64_t wave, bool isTest = false) {
        // The outer key is the wave and the inner one the unit id, the same ids as in the records.
        // The wave should match the last counted round, as 3 does for threeWaves(). Unit 1002 is
        // written before 1001, so the ascending row order expected later is not simply the order
        // given here.
        Value enemies = makeTable();
        enemies.set(wave, makeMap({{1002, unit(2)}, {1001, unit(3)}}));
        Value own = makeTable();
        own.set(1, makeMap({{1, unit(1)}, {2, unit(2)}}));
        Value data = makeMap({{"sceneID", scene},
                              {"roleData", makeMap({{"cards", own}})},
                              {"roleData2", makeMap({{"cards", enemies}})}});
        // The key is left out entirely for an ordinary battle.
        if (isTest) data.set("isTest", true);
        return data;
    }
    PVPEndPanel* open(std::vector<Value> args) {
        // The arguments are, in order, the result, the battle data, the state before the battle,
        // the server's reply and optionally the overlay flag. The cast gives null if another view
        // is on top, so callers assert on the result.
        ui_->stackUI(PVPEndPanel::kViewName, std::move(args));
        return dynamic_cast<PVPEndPanel*>(ui_->getStackTopView());
    }
    static std::string text(PVPEndPanel& p, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(p.getResourceNode(path));
        // A missing node or one that is no text gives "?", which fails the comparison instead of
        // crashing.
        return t ? t->getString() : "?";
    }
    static engine::ListView& list(PVPEndPanel& p, std::string_view name) {
        // The name must belong to a list view under panel_middle, because the cast is dereferenced
        // directly.
        return *dynamic_cast<engine::ListView*>(
            p.getResourceNode("panel_middle." + std::string(name)));
    }
};

TEST_F(PvpEndPanelTest, ThreeWavesListTheOwnHeroesAndTheLastWaveTenthsOfASecondApart) {
    startServer();
    openCity();
    Posted posted;
    const Value result = makeMap({{"result", "win"}, {"records", threeWaves()}});
    // The trailing true opens the panel as an overlay, which decides how the tap at the end
    // behaves.
    PVPEndPanel* p = open({result, battle(10104, 3), makeTable(), Value(), Value(true)});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->row().title);
    EXPECT_FALSE(p->row().closeByBack);
    // The first row is there almost at once and the second follows a tenth of a second later, so a
    // short step must find exactly one.
    advance(0.02);
    EXPECT_EQ(list(*p, "li_left").getItems().size(), 1u);
    advance(0.3);
    ASSERT_EQ(list(*p, "li_left").getItems().size(), 2u);
    ASSERT_EQ(list(*p, "li_right").getItems().size(), 2u);
    // Rows in ascending unit id order.
    EXPECT_EQ(list(*p, "li_right").getItems()[0]->getName(), "item_1001");
    engine::Node* own = list(*p, "li_left").getItems()[0];
    auto label = [](engine::Node* row, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(row->getChildByPath(path));
        return t ? t->getString() : "?";
    };
    // Unit 1 holds the largest damage, 300 of 300. Its hurt is 57 of the 100 taken by enemy 1001,
    // and its absent heal is shown as 0.
    EXPECT_EQ(label(own, "node_1.lab_output"), "300");
    EXPECT_EQ(label(own, "node_1.lab_ratio"), "100%");
    EXPECT_EQ(label(own, "node_2.lab_ratio"), "57%");
    EXPECT_EQ(label(own, "node_3.lab_cure"), "0");
    EXPECT_EQ(label(own, "node_3.lab_ratio"), "0%");
    engine::Node* enemy = list(*p, "li_right").getItems()[0];
    // The enemy is measured against the own side's maximum: 29 of 300 is 9.67 percent, cut to 9.
    EXPECT_EQ(label(enemy, "node_1.lab_ratio"), "9%");
    EXPECT_EQ(label(enemy, "node_2.lab_ratio"), "100%");
    EXPECT_EQ(label(list(*p, "li_right").getItems()[1], "node_2.lab_ratio"), "29%");

    // As an overlay a tap anywhere only removes it.
    advance(0.5);
    engine::touch::tap({5, 5});
    advance(0.1);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_EQ(ui_->getUIRootName(), "city.view");
    // Removing the overlay must leave the city as the root and post no end of dungeon.
    EXPECT_TRUE(posted.lines.empty());
}

TEST_F(PvpEndPanelTest, NobodyHealedGivesEmptyHealingSharesAndATestBattleOnlyCloses) {
    startServer();
    openCity();
    Posted posted;
    // With damage alone in the records the largest heal is zero, the case where a share has no
    // divisor.
    const Value records = makeMap({{"1", makeMap({{"1", makeMap({{"damage", 10}})}})}});
    PVPEndPanel* p = open({makeMap({{"result", "fail"}, {"records", records}}),
                           battle(10101, 1, true), makeTable(), Value()});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isWin());
    advance(0.4);
    for (const auto& row : list(*p, "li_left").getItems()) {
        auto* t = dynamic_cast<engine::Text*>(row->getChildByPath("node_3.lab_ratio"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getString(), "0%");
    }
    // The battle is marked as a test, so closing posts no onDungeonEnd.
    p->close();
    advance(0.1);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_TRUE(posted.lines.empty());
}

TEST_F(PvpEndPanelTest, TheArenaRowsShowTheirBottomPanelAndCloseOnlyByTheBackButton) {
    startServer();
    openCity();
    struct Case {
        int64_t scene;
        const char* result;
        Value reply;
        Value pre;
        std::string path, expected;
    };
    // The official level after the promotion, as the merged reply leaves it.
    setRecord(ModulesRecord::officialModule, makeMap({{"level", 9}}));
    const Value reward = makeMap({{"10001", 50}, {"101", 2}});
    // Derived texts: the rise is 40 - 25 = 15, the enemy score 900 - 12 = 888, and a defeat at 1 :
    // 1 makes the series 1 : 2. The last case has no reply, so its level name has to come from the
    // official record set above.
    const Case cases[] = {
        {10086, "win", makeMap({{"data", makeMap({{"newRank", 25}, {"reward", makeTable()}})}}),
         makeMap({{"rank", 40}}), "panel_down1.node_jiesuan_text.lab_up_rank", "15"},
        {10086, "win", makeMap({{"data", makeMap({{"newRank", 25}, {"reward", reward}})}}),
         makeMap({{"rank", 40}}), "panel_down1.node_jiesuan_text.lab_cur_rank", "25"},
        {10087, "win",
         makeMap({{"data", makeMap({{"my", makeMap({{"score", 1200}, {"rank", 7}})},
                                    {"scoreB", 900},
                                    {"aGetScore", 0},
                                    {"bGetScore", -12}})}}),
         makeTable(), "panel_down2.node_jiesuan_text.lab_enemy_score", "888"},
        {10090, "fail", Value(), makeMap({{"matchScore", makeList({1, 1})}}),
         "panel_down4.lab_result", "Series 1 : 2"},
        {10092, "win", makeMap({{"data", makeMap({{"renown", 30}})}}), makeTable(),
         "panel_down7.node_end.lab_renown", "Renown gained: 30"},
        {10091, "win", makeMap({{"data", makeMap({{"renown", 40}})}}), makeTable(),
         "panel_down5.node_win.lab_cost_renown", "Renown spent: 40"},
        {10091, "win", Value(), makeTable(), "panel_down5.node_win.lab_guanzhi_up", "Rank 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        PVPEndPanel* p =
            open({makeMap({{"result", c.result}}), battle(c.scene, 1, true), c.pre, c.reply});
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->row().closeByBack);
        EXPECT_EQ(text(*p, c.path), c.expected);
        engine::Node* back = p->getResourceNode("btn_back");
        // The button starts hidden and shows up within 1.3 seconds. The tap in the corner
        // meanwhile must not close the panel.
        EXPECT_FALSE(back->isVisible());
        engine::touch::tap({5, 5});
        advance(1.3);
        EXPECT_EQ(ui_->getStackTopView(), p);
        EXPECT_TRUE(back->isVisible());
        if (c.scene == 10086) {
            engine::Node* rewardPart = p->getResourceNode("panel_down1.node_reward");
            // The two cases of this scene differ in their reward: the empty table must hide the
            // part and the filled one show it.
            EXPECT_EQ(rewardPart->isVisible(), c.reply.getPath({"data", "reward"}) == reward);
        }
        if (c.scene == 10087) {
            // A change of 0 hides its label, and the enemy's -12 is displayed without its sign.
            EXPECT_FALSE(
                p->getResourceNode("panel_down2.node_jiesuan_text.img_my_score_add")->isVisible());
            EXPECT_EQ(text(*p, "panel_down2.node_jiesuan_text.lab_enemy_score_add"), "12");
        }
        if (c.scene == 10091) {
            auto* name = dynamic_cast<engine::Text*>(
                p->getResourceNode("panel_down5.node_win.lab_guanzhi_up"));
            const engine::Color4B blue{70, 166, 255, 255};
            EXPECT_EQ(name->getTextColor(), blue) << "quality 3";
            EXPECT_TRUE(p->getResourceNode("panel_down5.node_win")->isVisible());
            EXPECT_FALSE(p->getResourceNode("panel_down5.node_fail")->isVisible());
        }
        engine::touch::tap(engine::touch::centreOf(*back));
        // The stack has to be empty again before the next case opens its own panel.
        advance(0.1);
        EXPECT_EQ(ui_->getStackTopView(), nullptr);
    }
}

// A defeat shows neither the reward nor the promotion, and the challenge's failure text.
TEST_F(PvpEndPanelTest, DefeatsHideTheRewardsThePromotionAndTheRenown) {
    startServer();
    openCity();
    // One reply serves the three scenes. Its reward and renown are filled in, so what stays hidden
    // is hidden because of the defeat and not for lack of data.
    const Value reply = makeMap(
        {{"data", makeMap({{"newRank", 25}, {"reward", makeMap({{"101", 2}})}, {"renown", 9}})}});
    struct Case {
        int64_t scene;
        std::string hidden, shown;
    };
    const Case cases[] = {
        {10086, "panel_down1.node_reward", "panel_down1.node_jiesuan_text"},
        {10091, "panel_down5.node_win", "panel_down5.node_fail"},
        {10092, "panel_down7.node_end.lab_renown", "panel_down7.node_end.sm_end_challenge_fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        PVPEndPanel* p =
            open({makeMap({{"result", "fail"}}), battle(c.scene, 1, true), makeTable(), reply});
        ASSERT_NE(p, nullptr);
        // Waits as long as the back button needed in the test above, so that a node revealed late
        // would be noticed too.
        advance(1.3);
        EXPECT_FALSE(p->getResourceNode(c.hidden)->isVisible());
        EXPECT_TRUE(p->getResourceNode(c.shown)->isVisible());
        p->close();
        advance(0.1);
    }
}

}  // namespace
