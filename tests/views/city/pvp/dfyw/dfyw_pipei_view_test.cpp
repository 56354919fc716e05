// The peak arena match on the real view stack against the loopback server: the opening from the
// rounds played, the selection rules, the hidden enemy teams, the attack teams kept on the
// device, the round's request and battle input, the concession and the entry animation.

#include "views/city/pvp/dfyw/dfyw_pipei_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Plays the match view as a player would, with taps and messages, and compares what it shows, what
// it sends to the loopback server and what it hands to the battle. The fixture's helpers write the
// season, the defence and the match record into the user data, and open() then stacks the view.
// That order matters, because the view picks its teams, selection and texts from those records as
// it opens. Screens are cleared between cases so that the next open() starts from the new records.
constexpr std::string_view kMatch = DFYWPipeiView::kViewName;
// The same id is written out in the "dfywteam_300042_…" keys below, which are made of the player
// id and the season id. Changing it here means changing those keys too.
constexpr int64_t kMe = 300042;

// A sample hero's 14-slot array with its combat power.
Value heroArray(int64_t cardId, int64_t star, int64_t power) {
    // Slots are positional: the card id comes first, the star second and the power ninth. The
    // battle start refuses a shorter array, as the last part of the battle test shows.
    return makeList({cardId, star, 0, 0, 30, "0", makeList({1, 0, 0, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), power, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// A hero's power is 1000 plus its id, so a team's total can be worked out by hand: heroes 10 and
// 13 give 1010 + 1013 = 2023, and heroes 16, 18 and 19 give 3053. The posIds are there so that the
// battle test can see them removed.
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
    // Extra fields are laid over the defaults, and a field of the same name replaces the default
    // one: {"star": 20} turns star 8 into 20. A value that isn't a table changes nothing.
    if (const ::Table* t = extra.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { e.set(k, v); });
    return e;
}

class DFYWPipeiViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        model.player({{"playerId", kMe}, {"name", "Me"}, {"level", 60}});
        // Heroes 1, 2, 3 and 5 are the ones the player owns. The tests use 99 and 77 as ids
        // outside this set, which the view must drop from a team.
        model.hero(1, {.star = 3}).hero(2, {}).hero(3, {}).hero(5, {});
        merge(model.reply());
        // Attack teams are kept on the device, so those of an earlier test would replace the
        // defence here. Both season ids used in the tests are emptied.
        userdata::setLocalData("dfywteam_300042_7", Value());
        userdata::setLocalData("dfywteam_300042_8", Value());
    }
    // Sets the season's state with its end given relative to now: left = 11 ends it in 11 seconds,
    // while a negative value such as -50 means the end has already passed.
    void season(int64_t status, double left = 3600, int64_t id = 7) {
        merge(makeMap(
            {{"autoStore",
              makeMap({{"4", makeMap({{"11", makeMap({{"4", makeMap({{"id", id},
                                                                     {"status", status},
                                                                     {"endStatusTimer",
                                                                      timetool::getTime() +
                                                                          left}})}})}})}})}}));
    }
    // Team 1 lists its heroes out of order and with the unowned 99, and teams 2 and 3 have no
    // plan. These are the irregular inputs whose result is checked in round one's request.
    void defence() {
        setRecord(
            ModulesRecord::peakTeamModule,
            makeMap({{"6", makeMap({{"teams",
                                     makeMap({{"1", makeMap({{"heros", makeList({2, 1, 99})},
                                                             {"plan", makeList({4})}})},
                                              {"2", makeMap({{"heros", makeList({3})}})},
                                              {"3", makeMap({{"heros", makeList({5})}})}})}})}}));
    }
    void record(const Value& fields) { setRecord(ModulesRecord::peakArenaModule, fields); }
    // The 0.8 s lets the entry animation of about 0.6 s finish before anything is read. The result
    // is null if another view is on top, so callers assert on it first.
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
        // Three results are told apart: "-" for a node that is missing or hidden, an empty string
        // for a visible node without a picture, and otherwise the picture's path.
        return n && n->isVisible() ? n->inspectPicture().value_or("") : "-";
    }
    bool shown(DFYWPipeiView& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        // A missing node also counts as not shown, so an expectation of false doesn't prove that
        // the path exists.
        return n && n->isVisible();
    }
    // The pictures of the five card places of a side, "-" for an empty one.
    std::vector<std::string> places(DFYWPipeiView& v, std::string_view side) {
        std::vector<std::string> out;
        for (int k = 1; k <= 5; ++k) {
            const std::string p = picture(v, "panel_cards_" + std::string(side) + ".node_card_" +
                                                 std::to_string(k) + ".img_card");
            const size_t slash = p.find_last_of('/');
            // Keeps the file name after the last slash. The "-" of an empty place has no slash and
            // passes through unchanged.
            out.push_back(slash == std::string::npos ? p : p.substr(slash + 1));
        }
        return out;
    }
    bool teamHead(DFYWPipeiView& v, std::string_view side, int team) {
        engine::Node* n = v.getResourceNode("panel_team_" + std::string(side) + ".node_team_" +
                                            std::to_string(team) + ".node_head");
        // A team's head counts as shown when something was added under node_head; an existing but
        // empty node means the team is hidden.
        return n && n->getChildrenCount() > 0;
    }
    static std::string tip(std::string_view key) { return langtool::getStr(Value(key)); }
};

TEST_F(DFYWPipeiViewTest, AtOneAllTheMatchOpensOnTheLastRoundAndOnlyFreshTeamsFight) {
    startServer(makeMap({{"pvpPeak/roundBegin", makeMap({{"code", 5}, {"message", "later"}})}}));
    openCity();
    season(1);
    defence();
    const Value locked =
        makeMap({{"1", enemyTeam({1})}, {"2", enemyTeam({2})}, {"3", enemyTeam({3})}});
    // Own team 1 beat enemy team 2, then own team 2 lost to enemy team 1. The text in third place
    // isn't a round and must be skipped, so two rounds count and the score stands at 1 to 1.
    record(makeMap({{"star", 5},
                    {"enemy", enemy()},
                    {"teams", locked},
                    {"round", makeList({makeMap({{"teamIdx", 1}, {"enemyTeamIdx", 2}, {"win", 1}}),
                                        makeMap({{"teamIdx", 2}, {"enemyTeamIdx", 1}, {"win", 0}}),
                                        "no round"})}}));
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rounds().size(), 2u);
    // The last valid round was own team 2 against enemy team 1, so that pair is selected and its
    // loss is shown on the left, with the opposite picture on the right.
    EXPECT_EQ(v->selected(Side::Own), 2);
    EXPECT_EQ(v->selected(Side::Enemy), 1);
    EXPECT_EQ(picture(*v, "img_result_left"), "battle_yq/bt_zhandoushibai.astc");
    EXPECT_EQ(picture(*v, "img_result_right"), "battle_yq/bt_zhandoushengli.astc");
    EXPECT_EQ(picture(*v, "img_score_left"), "pvp_yq/dfpvp/bifen_wo_1.astc");
    EXPECT_EQ(picture(*v, "img_score_right"), "pvp_yq/dfpvp/bifen_dr_1.astc");
    EXPECT_EQ(picture(*v, "panel_team_left.node_team_1.img_mark"), "text_yq/jiesuan_sheng.astc");
    EXPECT_EQ(picture(*v, "panel_team_left.node_team_2.img_mark"), "text_yq/jiesuan_bai.astc");
    // Marks on the enemy's side are the reverse of the round's win: enemy team 2 lost to own team
    // 1, so it carries the same mark as own team 2.
    EXPECT_EQ(picture(*v, "panel_team_right.node_team_2.img_mark"), "text_yq/jiesuan_bai.astc");
    EXPECT_EQ(picture(*v, "panel_team_left.node_team_3.img_mark"), "-");

    struct Choice {
        Side side;
        int64_t team;
    };
    // The selection carries over from one entry to the next, starting at own 2 against enemy 1.
    // The last two entries give 3 against 2 and 1 against 3: a fresh team on one side isn't enough
    // when the other has already fought.
    const std::vector<std::vector<Choice>> refused = {{{Side::Own, 1}},
                                                      {{Side::Own, 2}},
                                                      {{Side::Enemy, 1}},
                                                      {{Side::Enemy, 2}},
                                                      {{Side::Own, 3}, {Side::Enemy, 2}},
                                                      {{Side::Enemy, 3}, {Side::Own, 1}}};
    for (const auto& choices : refused) {
        for (const Choice& c : choices)
            v->tapTeam(c.side, c.team);
        // Earlier toasts are removed so that the check below sees the answer to this tap alone.
        ui_->messageLayer().removeAllChildren();
        v->tapFight();
        EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip5")));
    }
    v->tapTeam(Side::Own, 3);
    v->tapTeam(Side::Enemy, 3);
    // Teams 3 and 3 have not met, so there is no result to show for this pair.
    EXPECT_FALSE(shown(*v, "img_result_left"));
    v->tapFight();
    ASSERT_TRUE(settle());
    // The teams are already locked in the record, so the request carries an empty table in their
    // place; before the first round it carries all three.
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
    // With neither rounds nor locked teams in the record, the match opens on team 1 of both sides
    // and builds the own teams from the defence.
    record(makeMap({{"star", 5}, {"enemy", enemy()}}));
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->selected(Side::Own), 1);
    EXPECT_EQ(v->selected(Side::Enemy), 1);
    // The defence's [2, 1, 99] becomes 1 and 2: the unowned hero is gone and the rest stand in id
    // order. The own side fills its free places with a picture of their own, while the enemy's
    // free places stay empty.
    EXPECT_THAT(places(*v, "left"),
                ElementsAre("card_bag_1_0.astc", "card_bag_2_0.astc", "dfpvp_ketianjia.astc",
                            "dfpvp_ketianjia.astc", "dfpvp_ketianjia.astc"));
    EXPECT_THAT(places(*v, "right"),
                ElementsAre("card_bag_10_0.astc", "card_bag_13_0.astc", "-", "-", "-"));
    EXPECT_EQ(textAt(*v, "panel_team_right.lab_cp"), "2023");
    v->tapFight();
    ASSERT_TRUE(settle());
    // The heroes go out as plain id lists, not as the full arrays the view holds, and a team
    // without a plan sends an empty table for it.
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
    // The enemy's star is 8 throughout, so the difference comes from the own star: at 9 the last
    // two teams are hidden, at 10 all three, and at 11 none.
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
    // The hero selection screen is replaced by a stub that records how it was opened, so the
    // arguments can be checked without running that screen.
    test::StubViews stubs({"common.select_heros.select_heros"});
    startServer();
    openCity();
    season(1);
    defence();
    record(makeMap({{"star", 5}, {"enemy", enemy()}}));
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    // The keys read as team 1, hero 1, slot 1. Lists count from 1 here, so slot 1 is the card id;
    // the star, which is 3 for this hero, would be slot 2.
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
    // Team 2 is selected first so that the return to team 1 after the edit can be seen as a
    // change.
    v->tapTeam(Side::Own, 2);
    // The edit moves heroes between teams, leaves out two plans and slips in the unowned hero 77,
    // which must not reach the stored team.
    const Value edited =
        makeList({makeMap({{"heros", makeList({5, 3})}, {"plan", makeList({2})}}),
                  makeMap({{"heros", makeList({1, 77})}}), makeMap({{"heros", makeList({2})}})});
    message::postMessage("MsgResetTeamsAttackCards", edited);
    EXPECT_EQ(v->selected(Side::Own), 1);
    EXPECT_FALSE(v->ownTeams().get(2).get("heros").get(77).isTable()) << "owned heroes only";
    EXPECT_TRUE(userdata::getLocalData("dfywteam_300042_7").isTable());
    clearScreens();

    v = open();
    ASSERT_NE(v, nullptr);
    // A newly opened view must take the kept teams before the defence: team 1 now has hero 5 and
    // no longer hero 1, which the defence would put there.
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(5).isTable()) << "the kept teams";
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(1).isNil());
    clearScreens();
    // The season id is part of the storage key, so under season 8 nothing is found and the defence
    // is used again.
    season(1, 3600, 8);
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(1).isTable()) << "a new season's defence";
    clearScreens();

    userdata::setLocalData("dfywteam_300042_8", Value("broken"));
    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ownTeams().get(1).get("heros").get(1).isTable())
        << "another shape reads as none";
    clearScreens();

    // Teams in the record mean that round one has been played. From then on the edit button
    // answers with a toast and opens nothing.
    record(makeMap({{"teams", makeMap({{"1", enemyTeam({1})}})}}));
    // The stub still remembers the selection screen opened earlier in this test; without clearing
    // it the check for no opening would fail.
    stubs.clear();
    v = open();
    ASSERT_NE(v, nullptr);
    v->tapEditTeams();
    EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip4")));
    EXPECT_TRUE(stubs.opened().empty());
}

// The round's battle: the server's seed or 123456, both sides without their positions, the
// snapshot as preData, the hub told to re-enter, the rebuild function only after the city's peak
// button; another player's team of the wrong shape opens nothing.
TEST_F(DFYWPipeiViewTest, ARoundStartsItsBattleFromTheLockedTeamsAndTheEnemysTeam) {
    test::StubViews stubs({"battle.view"});
    const Value locked = makeMap({{"1", makeMap({{"playerId", kMe},
                                                 {"heros", makeMap({{"1", heroArray(1, 3, 1000)}})},
                                                 {"plan", makeList({4})},
                                                 {"posIds", makeList({1})}})}});
    // The replies are served in turn, one per round: the first without a seed, the second with
    // seed 77, and the third for the enemy team of the wrong shape.
    startServer(makeMap(
        {{"pvpPeak/roundBegin",
          makeList({makeMap({{"code", 0}, {"data", makeMap({{"battleId", 31}})}}),
                    makeMap({{"code", 0}, {"data", makeMap({{"battleId", 32}, {"randSeed", 77}})}}),
                    makeMap({{"code", 0}, {"data", makeMap({{"battleId", 33}})}})})}}));
    openCity();
    season(1);
    defence();
    uieasy::Host host = uieasy::host();
    std::vector<Value> battles;
    // The battle's screen is not opened; its first argument is kept, and that is what the
    // expectations read.
    host.switchUIWith = [&battles](std::string_view name, const std::vector<Value>& args) {
        if (name == "battle.view" && !args.empty()) battles.push_back(args[0]);
    };
    // Loading is replaced by a task that ends after one frame. The inner lambda must stay free of
    // captures: it is a temporary, and a coroutine that resumes later would find its captures
    // gone.
    host.visitBattleResources = [](const Value&) -> engine::Task {
        return []() -> engine::Task { co_await engine::yieldFrame(); }();
    };
    uieasy::setHost(std::move(host));
    struct Rebuilds {
        int posted = 0;
        // The message registration refers to this object, so it has to be removed before the
        // object dies. Doing it in the destructor covers the early returns of the fatal assertions
        // too.
        ~Rebuilds() { message::unRegTargetMessages(this); }
    } rebuilds;
    message::regMessage("msgSetRebuildFunc", &rebuilds,
                        [](Rebuilds& r, std::string_view, Args) { ++r.posted; });

    struct Case {
        const char* name;
        bool fromPeakButton;
        int64_t seed;
    };
    const Case cases[] = {{"no seed, from the hub", false, 123456},
                          {"the server's seed, from the city's button", true, 77}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is written anew for each case, so both rounds start from the same state. Of
        // the two winning-streak numbers the first, 3, is the one expected in preData.
        record(makeMap({{"star", 5},
                        {"enemy", enemy()},
                        {"teams", locked},
                        {"continueWinTimes", makeList({3, 1})}}));
        // This flag tells whether the player came through the city's peak button, and it decides
        // whether the rebuild function is posted when the battle starts.
        message::postMessage("msgSetKeyValue", Value("fromDFYWBtn"), Value(c.fromPeakButton));
        ui_->stackUI("city.pvp.pvp");
        advance(0.6);
        auto* hub = dynamic_cast<PVPView*>(ui_->getStackTopView());
        ASSERT_NE(hub, nullptr);
        // The hub's flag is set to true beforehand so that the false found after the start can
        // only come from the round itself.
        hub->setRebuildFromDFYWReplay(true);
        battles.clear();
        rebuilds.posted = 0;
        DFYWPipeiView* v = open(makeMap({{"my", makeMap({{"rank", 6}})}}));
        ASSERT_NE(v, nullptr);
        v->tapFight();
        ASSERT_TRUE(test::pumpUntil([&] { return !battles.empty(); }, 2000));
        const Value& b = battles[0];
        EXPECT_EQ(b.get("serverFmtData").getInt("randSeed"), c.seed);
        EXPECT_EQ(b.get("serverFmtData").getInt("instanceID"), 10090);
        // The locked team and the enemy's team both have posIds in their records, so finding none
        // here shows that they were taken out on the way to the battle.
        EXPECT_TRUE(b.get("serverFmtData").get("playerData1").get("posIds").isNil());
        EXPECT_TRUE(b.get("serverFmtData").get("playerData2").get("posIds").isNil());
        EXPECT_EQ(b.get("serverFmtData").get("playerData2").getString("name"), "Rival");
        // The rank of 6 comes from the data the match was opened with and the star from the
        // record, while the scores that the record lacks read as 0.
        EXPECT_EQ(jsonEncode(b.get("preData")),
                  R"({"matchScore":[0,0],"star":5,"continueWinTimes":3,"score":0,"rank":6,)"
                  R"("finalScore":0,"isXunHuanSai":false})");
        EXPECT_EQ(hub->rebuildFromDFYWReplay(), std::optional<bool>(false));
        EXPECT_EQ(rebuilds.posted, c.fromPeakButton ? 1 : 0);
        EXPECT_EQ(ui_->getStackViewByName(kMatch), nullptr) << "the load closed the match";
        // Returns to the city before the next case, so that its hub and match are stacked on a
        // clean root.
        ui_->closeUIRoot();
        ui_->switchUI("city.view");
        ASSERT_TRUE(settle());
        clearScreens();
    }

    // An enemy team whose hero array is cut short is refused before anything loads.
    Value broken = enemy();
    // Three slots in place of fourteen: the hero is a table and has an id, but its power and the
    // later slots are absent.
    broken.get("teamsPkData").get("1").get("heros").set("10", makeList({10, 2, 0}));
    record(makeMap({{"enemy", broken}, {"teams", locked}}));
    battles.clear();
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    // The reply prepared for this round is a success, so the error toast below comes from the
    // check of the enemy's data and not from a refusal by the server.
    v->tapFight();
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_TRUE(battles.empty());
    EXPECT_THAT(toasts(), ElementsAre(tip("net_server_error_-9999")));
    EXPECT_EQ(ui_->getStackTopView(), v);
}

TEST_F(DFYWPipeiViewTest, AConcessionShowsTheSeriesPanelWhoseCloseReentersWhileTimeRemains) {
    // Besides the series panel, the lobby and the waiting screen are stubbed, since closing the
    // panel can lead to either.
    test::StubViews stubs({"battle.end_panels.dfyw_end_before", "city.pvp.dfyw.dfyw_tuwei",
                           "city.pvp.dfyw.dfyw_wait"});
    startServer(
        makeMap({{"pvpPeak/admitDefeat", makeMap({{"code", 0}, {"data", makeMap({{"rank", 3}})}})},
                 {"pvpPeak/enter",
                  makeMap({{"code", 0}, {"data", makeMap({{"my", makeMap({{"rank", 3}})}})}})},
                 {"pvpPeak/getFinalRankList",
                  makeMap({{"code", 0}, {"data", makeMap({{"list", makeList({})}})}})}}));
    openCity();
    setPlayer({{"level", 60}});
    season(1);
    defence();
    record(makeMap({{"star", 5}, {"enemy", enemy()}}));
    DFYWPipeiView* v = open();
    ASSERT_NE(v, nullptr);
    v->tapConcede();
    advance(0.3);
    bool boxShown = false;
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
        if (auto* view = dynamic_cast<ViewBase*>(child.get()))
            boxShown = boxShown || view->getViewName() == "common.message_box";
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(sent("pvpPeak/admitDefeat").empty()) << "nothing before the confirmation";
    // Calls directly what the confirmation leads to, without pressing the button in the message
    // box.
    v->concede();
    ASSERT_TRUE(settle());
    advance(0.3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened()[0].args;
    EXPECT_EQ(jsonEncode(args[0]), R"({"admitDefeat":true,"isWin":false})");
    EXPECT_EQ(args[1].getInt("star"), 5);
    EXPECT_EQ(ui_->getStackViewByName(kMatch), nullptr);
    // The fourth argument is the function the panel runs on closing; the loop below calls it as
    // the panel would.
    ASSERT_TRUE(args[3].isFunction());

    struct Case {
        int64_t status;
        double left;
        const char* request;
    };
    // In status 1 the time left decides: 11 seconds are enough to enter again and 8 are not. In
    // status 4 the final rank list is requested even though the end passed 50 seconds ago.
    const Case cases[] = {
        {1, 11, "pvpPeak/enter"}, {1, 8, nullptr}, {4, -50, "pvpPeak/getFinalRankList"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.left));
        season(c.status, c.left);
        server_.received.clear();
        args[3]();
        ASSERT_TRUE(settle());
        std::vector<std::string> actions;
        // The online report isn't part of what closing the panel asks for, so it is left out
        // before the lists are compared.
        for (const std::string& a : received())
            if (a != "player/iAmOnline") actions.push_back(a);
        EXPECT_EQ(actions,
                  c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{});
        clearScreens();
    }
}

TEST_F(DFYWPipeiViewTest, TheInfoLinesAndTheEnemyRankFollowTheOwnStar) {
    startServer();
    openCity();
    defence();
    struct Case {
        const char* name;
        int64_t status, star;
        Value enemyExtra;
        std::string left, right;
        bool enemyRankShown;
        std::string enemyRank;
    };
    // The line shown depends on star and status: winning streak, then score at star 20, then final
    // points in status 3. Enemy rank 4 is shown as 5 because ranks count from 0, and in the first
    // case it stays hidden although the record has it.
    const Case cases[] = {
        {"qualifier", 1, 5, makeMap({{"rank", 4}}), langtool::formatStr("dfyw_liansheng", 0),
         langtool::formatStr("dfyw_liansheng", 2), false, ""},
        {"top star", 1, 20, makeMap({{"star", 20}, {"rank", 4}, {"score", 88}}),
         langtool::formatStr("dfyw_jifen", 0), langtool::formatStr("dfyw_jifen", 88), true, "5"},
        {"round robin", 3, 20, makeMap({{"star", 20}, {"finalScore", 9}}),
         langtool::formatStr("dfyw_points", 0), langtool::formatStr("dfyw_points", 9), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        season(c.status);
        record(makeMap({{"star", c.star}, {"enemy", enemy(c.enemyExtra)}}));
        DFYWPipeiView* v = open();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(textAt(*v, "panel_player_left.lab_info"), c.left);
        EXPECT_EQ(textAt(*v, "panel_player_right.lab_info"), c.right);
        EXPECT_EQ(textAt(*v, "panel_player_right.lab_name"), "Rival");
        EXPECT_EQ(shown(*v, "node_rank_right.node_rank"), c.enemyRankShown);
        if (c.enemyRankShown) {
            EXPECT_EQ(textAt(*v, "node_rank_right.node_rank.lab_nb_rank"), c.enemyRank);
        }
        clearScreens();
    }
}

TEST_F(DFYWPipeiViewTest, OnOpeningTheCardsDropInTurnAndTheFightButtonShrinks) {
    startServer();
    openCity();
    season(1);
    defence();
    record(makeMap({{"star", 5}, {"enemy", enemy()}}));
    // Stacks the view directly because open() would run 0.8 s ahead, and the animation would be
    // over before the first measurement.
    ui_->stackUI(kMatch, {makeMap({{"my", makeMap({{"rank", 1}})}})});
    auto* v = dynamic_cast<DFYWPipeiView*>(ui_->getStackTopView());
    ASSERT_NE(v, nullptr);
    // Each card lands 0.1 s after the one before it, from 400 above its place; the button
    // settles last. Times are measured frame by frame from the opening.
    std::vector<engine::Node*> cards;
    for (int k = 1; k <= 5; ++k)
        cards.push_back(v->getResourceNode("panel_cards_right.node_card_" + std::to_string(k)));
    engine::Node* fight = v->getResourceNode("btn_fight");
    std::vector<double> landed(5, -1);
    // The starting height lies far below any real one, so the first frame always replaces it; -1
    // in the landing times means not landed yet.
    std::vector<double> highest(5, -1e9);
    double settled = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        advance(0.02);
        for (size_t k = 0; k < 5; ++k) {
            highest[k] = std::max(highest[k], cards[k]->getPositionY());
            // Height 0 is a card's resting place. The check on the stored time keeps the first
            // frame that reaches it, since a landed card stays at 0 in later frames.
            if (landed[k] < 0 && std::abs(cards[k]->getPositionY()) < 1e-6)
                landed[k] = frame * 0.02;
        }
        if (settled < 0 && std::abs(fight->getScale() - 1) < 1e-6) settled = frame * 0.02;
    }
    // Starts from the second card, since it compares neighbours. The first card is already falling
    // when the first frame is measured, so its full height of 400 would not be seen. The tolerance
    // is one frame of 0.02 s with a little to spare.
    for (size_t k = 1; k < 5; ++k) {
        EXPECT_NEAR(landed[k] - landed[k - 1], 0.1, 0.021) << k;
        EXPECT_NEAR(highest[k], 400, 1e-6) << k;
    }
    // The button (after 0.2 s, for 0.3 s) settles 0.1 s before the fifth card (after 0.4 s, for
    // 0.2 s) lands.
    EXPECT_NEAR(landed[4] - settled, 0.1, 0.021);
}

}  // namespace
