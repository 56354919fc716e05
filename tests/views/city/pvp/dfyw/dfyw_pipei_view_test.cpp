// The peak arena match on the real view stack against the loopback server: the opening from the
// rounds played, the selection rules, the hidden enemy teams, the attack teams kept on the
// device, the round's request and battle input, the concession and the entry animation.

#include "views/city/pvp/dfyw/dfyw_pipei_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "base/json.h"
#include "engine/touch_injection.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/host.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/city/city_fixture.h"
#include "views/city/pvp/pvp_view.h"

namespace {

using ::testing::ElementsAre;
using Side = DFYWPipeiView::Side;

constexpr std::string_view kMatch = DFYWPipeiView::kViewName;
constexpr int64_t kMe = 300042;

// A sample hero's 14-slot array with its combat power.
Value heroArray(int64_t cardId, int64_t star, int64_t power) {
    return makeList({cardId, star, 0, 0, 30, "0", makeList({1, 0, 0, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), power, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

Value enemyTeam(std::initializer_list<int64_t> ids) {
    Value heros = makeTable();
    for (int64_t id : ids)
        heros.set(std::to_string(id), heroArray(id, 2, 1000 + id));
    return makeMap({{"playerId", 500001},
                    {"name", "Rival"},
                    {"avatar", 100003},
                    {"level", 55},
                    {"heros", heros},
                    {"plan", makeList({1})},
                    {"posIds", makeList({1, 2})},
                    {"ext", makeMap({{"x", 1}})}});
}

Value enemy(const Value& extra = makeTable()) {
    Value e = makeMap({{"teamsPkData", makeMap({{"1", enemyTeam({10, 13})},
                                                 {"2", enemyTeam({15})},
                                                 {"3", enemyTeam({16, 18, 19})}})},
                       {"star", 8},
                       {"score", 40},
                       {"continueWinTimes", makeList({2, 0})}});
    if (const ::Table* t = extra.tablePtr()) t->forEach([&](const Value& k, const Value& v) { e.set(k, v); });
    return e;
}

class DFYWPipeiViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        model.player({{"playerId", kMe}, {"name", "Me"}, {"level", 60}});
        model.hero(1, {.star = 3}).hero(2, {}).hero(3, {}).hero(5, {});
        merge(model.reply());
        userdata::setLocalData("dfywteam_300042_7", Value());
        userdata::setLocalData("dfywteam_300042_8", Value());
    }
    void season(int64_t status, double left = 3600, int64_t id = 7) {
        merge(makeMap({{"autoStore",
                        makeMap({{"4", makeMap({{"11", makeMap({{"4", makeMap({{"id", id},
                                                                             {"status", status},
                                                                             {"endStatusTimer",
                                                                              timetool::getTime() +
                                                                                  left}})}})}})}})}}));
    }
    void defence() {
        setRecord(ModulesRecord::peakTeamModule,
                  makeMap({{"6", makeMap({{"teams", makeMap({{"1", makeMap({{"heros", makeList({2, 1, 99})},
                                                                              {"plan", makeList({4})}})},
                                                             {"2", makeMap({{"heros", makeList({3})}})},
                                                             {"3", makeMap({{"heros", makeList({5})}})}})}})}}));
    }
    void record(const Value& fields) { setRecord(ModulesRecord::peakArenaModule, fields); }
    DFYWPipeiView* open(const Value& data = makeMap({{"my", makeMap({{"rank", 2}})}})) {
        ui_->stackUI(kMatch, {data});
        advance(0.8);
        return dynamic_cast<DFYWPipeiView*>(ui_->getStackTopView());
    }
    std::string textAt(DFYWPipeiView& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    std::string picture(DFYWPipeiView& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible() ? n->inspectPicture().value_or("") : "-";
    }
    bool shown(DFYWPipeiView& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible();
    }
    // The pictures of the five card places of a side, "-" for an empty one.
    std::vector<std::string> places(DFYWPipeiView& v, std::string_view side) {
        std::vector<std::string> out;
        for (int k = 1; k <= 5; ++k) {
            const std::string p = picture(v, "panel_cards_" + std::string(side) + ".node_card_" +
                                                 std::to_string(k) + ".img_card");
            const size_t slash = p.find_last_of('/');
            out.push_back(slash == std::string::npos ? p : p.substr(slash + 1));
        }
        return out;
    }
    bool teamHead(DFYWPipeiView& v, std::string_view side, int team) {
        engine::Node* n = v.getResourceNode("panel_team_" + std::string(side) + ".node_team_" +
                                            std::to_string(team) + ".node_head");
        return n && n->getChildrenCount() > 0;
    }
    static std::string tip(std::string_view key) { return langtool::getStr(Value(key)); }
};

TEST_F(DFYWPipeiViewTest, AtOneAllTheMatchOpensOnTheLastRoundAndOnlyFreshTeamsFight) {
    startServer(makeMap({{"pvpPeak/roundBegin", makeMap({{"code", 5}, {"message", "later"}})}}));
    openCity();
    season(1);
    defence();
    const Value locked = makeMap({{"1", enemyTeam({1})}, {"2", enemyTeam({2})}, {"3", enemyTeam({3})}});
    record(makeMap({{"star", 5},
                    {"enemy", enemy()},
                    {"teams", locked},
                    {"round", makeList({makeMap({{"teamIdx", 1}, {"enemyTeamIdx", 2}, {"win", 1}}),
                                        makeMap({{"teamIdx", 2}, {"enemyTeamIdx", 1}, {"win", 0}}),
                                        "no round"})}}));
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rounds().size(), 2u);
    EXPECT_EQ(v->selected(Side::Own), 2);
    EXPECT_EQ(v->selected(Side::Enemy), 1);
    EXPECT_EQ(picture(*v, "img_result_left"), "battle_yq/bt_zhandoushibai.astc");
    EXPECT_EQ(picture(*v, "img_result_right"), "battle_yq/bt_zhandoushengli.astc");
    EXPECT_EQ(picture(*v, "img_score_left"), "pvp_yq/dfpvp/bifen_wo_1.astc");
    EXPECT_EQ(picture(*v, "img_score_right"), "pvp_yq/dfpvp/bifen_dr_1.astc");
    EXPECT_EQ(picture(*v, "panel_team_left.node_team_1.img_mark"), "text_yq/jiesuan_sheng.astc");
    EXPECT_EQ(picture(*v, "panel_team_left.node_team_2.img_mark"), "text_yq/jiesuan_bai.astc");
    EXPECT_EQ(picture(*v, "panel_team_right.node_team_2.img_mark"), "text_yq/jiesuan_bai.astc");
    EXPECT_EQ(picture(*v, "panel_team_left.node_team_3.img_mark"), "-");

    struct Choice {
        Side side;
        int64_t team;
    };
    const std::vector<std::vector<Choice>> refused = {
        {{Side::Own, 1}}, {{Side::Own, 2}}, {{Side::Enemy, 1}}, {{Side::Enemy, 2}},
        {{Side::Own, 3}, {Side::Enemy, 2}}, {{Side::Enemy, 3}, {Side::Own, 1}}};
    for (const auto& choices : refused) {
        for (const Choice& c : choices)
            v->tapTeam(c.side, c.team);
        ui_->messageLayer().removeAllChildren();
        v->tapFight();
        EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip5")));
    }
    v->tapTeam(Side::Own, 3);
    v->tapTeam(Side::Enemy, 3);
    EXPECT_FALSE(shown(*v, "img_result_left"));
    v->tapFight();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("pvpPeak/roundBegin"),
                ElementsAre(R"({"teamIdx":3,"teams":{},"enemyTeamIdx":3})"));
    advance(0.2);
    EXPECT_EQ(ui_->getStackTopView(), v) << "a refused round leaves the screen as it was";
}

TEST_F(DFYWPipeiViewTest, RoundOneSendsTheThreeTeamsBuiltFromTheDefenceOfOwnedHeroes) {
    startServer(makeMap({{"pvpPeak/roundBegin", makeMap({{"code", 5}, {"message", "later"}})}}));
    openCity();
    season(1);
    defence();
    record(makeMap({{"star", 5}, {"enemy", enemy()}}));
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->selected(Side::Own), 1);
    EXPECT_EQ(v->selected(Side::Enemy), 1);
    EXPECT_THAT(places(*v, "left"), ElementsAre("card_bag_1_0.astc", "card_bag_2_0.astc",
                                                "dfpvp_ketianjia.astc", "dfpvp_ketianjia.astc",
                                                "dfpvp_ketianjia.astc"));
    EXPECT_THAT(places(*v, "right"),
                ElementsAre("card_bag_10_0.astc", "card_bag_13_0.astc", "-", "-", "-"));
    EXPECT_EQ(textAt(*v, "panel_team_right.lab_cp"), "2023");
    v->tapFight();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("pvpPeak/roundBegin"),
                ElementsAre(R"({"teamIdx":1,"teams":{"1":{"heros":[1,2],"plan":[4]},)"
                            R"("2":{"heros":[3],"plan":{}},"3":{"heros":[5],"plan":{}}},)"
                            R"("enemyTeamIdx":1})"));
}

TEST_F(DFYWPipeiViewTest, TheOwnStarHidesTheLastEnemyTeamsUntilTheyFought) {
    startServer();
    openCity();
    season(1);
    defence();
    struct Case {
        int64_t star;
        std::vector<bool> heads;
    };
    const Case cases[] = {
        {9, {true, false, false}}, {10, {false, false, false}}, {11, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        record(makeMap({{"star", c.star}, {"enemy", enemy()}}));
        DFYWPipeiView* v = open();
        ASSERT_NE(v, nullptr);
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(teamHead(*v, "right", t), c.heads[static_cast<size_t>(t - 1)]) << t;
        v->tapTeam(Side::Enemy, 3);
        advance(0.6);
        if (c.heads[2]) {
            EXPECT_EQ(places(*v, "right")[0], "card_bag_16_0.astc");
        } else {
            EXPECT_THAT(places(*v, "right"), ElementsAre("card_weizhi.astc", "card_weizhi.astc",
                                                         "card_weizhi.astc", "-", "-"));
            EXPECT_EQ(textAt(*v, "panel_cards_right.node_card_1.lab_name"), "");
        }
        EXPECT_EQ(textAt(*v, "panel_team_right.lab_cp"), "3053") << "the power shows";
        clearScreens();
    }
}

TEST_F(DFYWPipeiViewTest, EditedAttackTeamsAreKeptForTheSeasonAndLockedAfterRoundOne) {
    test::StubViews stubs({"common.select_heros.select_heros"});
    startServer();
    openCity();
    season(1);
    defence();
    record(makeMap({{"star", 5}, {"enemy", enemy()}}));
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(jsonEncode(v->ownTeams().get(1).get("heros").get(1).get(1)), "1");
    v->tapEditTeams();
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0], Value(10090));
    EXPECT_TRUE(stubs.opened()[0].args[1].get("isAttackTeams").truthy());
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args[1].get("attackTeams")),
              R"([{"heros":[1,2],"plan":[4]},{"heros":[3],"plan":{}},{"heros":[5],"plan":{}}])");
    ui_->closeAllStackUI();
    v = open();
    ASSERT_NE(v, nullptr);
    v->tapTeam(Side::Own, 2);
    const Value edited = makeList({makeMap({{"heros", makeList({5, 3})}, {"plan", makeList({2})}}),
                                   makeMap({{"heros", makeList({1, 77})}}),
                                   makeMap({{"heros", makeList({2})}})});
    message::postMessage("MsgResetTeamsAttackCards", edited);
    EXPECT_EQ(v->selected(Side::Own), 1);
    EXPECT_FALSE(v->ownTeams().get(2).get("heros").get(77).isTable()) << "owned heroes only";
    EXPECT_TRUE(userdata::getLocalData("dfywteam_300042_7").isTable());
    clearScreens();

    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(5).isTable()) << "the kept teams";
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(1).isNil());
    clearScreens();
    season(1, 3600, 8);
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(1).isTable()) << "a new season's defence";
    clearScreens();

    userdata::setLocalData("dfywteam_300042_8", Value("broken"));
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(1).isTable()) << "another shape reads as none";
    clearScreens();

    record(makeMap({{"teams", makeMap({{"1", enemyTeam({1})}})}}));
    stubs.clear();
    v = open();
    ASSERT_NE(v, nullptr);
    v->tapEditTeams();
    EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip4")));
    EXPECT_TRUE(stubs.opened().empty());
}

}  // namespace
