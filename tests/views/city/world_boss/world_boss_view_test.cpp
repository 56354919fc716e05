// The world boss lobby on the real view stack against the loopback server: the state chosen from
// the event, closing without data, the boss's HP, the fight's first checks, and the rules of the
// ranking window, the reward bands and the wait state's crowd bound.

#include "views/city/world_boss/world_boss_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "badge_model.h"
#include "base/json.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "views/city/city_fixture.h"
#include "views/city/world_boss/world_boss_config.h"
#include "views/city/world_boss/world_boss_states.h"
#include "views/common/select_heros/select_heros_data.h"

namespace {

using ::testing::Contains;

constexpr std::string_view kLobby = WorldBossView::kViewName;

// Text that does not parse is reported as a failure and becomes nil, so the test carries on to its
// next check.
Value json(const char* text) {
    Result<Value> v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Flattens a window to its place numbers and marks the player's own line with a star, so one
// comparison covers the length, the order and the mark.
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
    // The rank counts from 0 and the shown places from 1. Rank 11 is place 12, and the window ends
    // on it: 9 to 12. Rank 0 cannot have lines before it, so the window starts at 1. Rank 20 and a
    // missing rank both fall back to the first four, with no line marked.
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
    // Even for a list that is a string the result must be a table, because nos() walks it as one.
    EXPECT_TRUE(nos(world_boss_rank::window(makeTable(), Value("x"))).empty());
}

TEST(WorldBossRankWindow, TheFirstBandHoldingThePlaceGivesItsRewards) {
    // Here the place counts from 1, unlike the rank above. An upper bound of 0 leaves the band
    // open, so place 500 falls into [11, 0]; place 5 falls into [2, 10].
    const Value bands = json(R"([[1, 1, {"10002": 500}], [2, 10, {"10001": 9}],
                                 [11, 0, {"901": 1}]])");
    EXPECT_EQ(world_boss_rank::bandReward(bands, 1).get("10002").describe(), "500");
    EXPECT_EQ(world_boss_rank::bandReward(bands, 5).get("10001").describe(), "9");
    EXPECT_EQ(world_boss_rank::bandReward(bands, 500).get("901").describe(), "1");
    EXPECT_TRUE(world_boss_rank::bandReward(Value("no"), 1).isNil());
    // Place 1 lies before the one band [2, 3]. The answer is nil and not an empty table, so a
    // caller has to handle nil.
    EXPECT_TRUE(world_boss_rank::bandReward(json("[[2, 3, {}]]"), 1).isNil());
}

TEST(WorldBossWaitCrowd, TheUpperBoundGrowsAsTheBossComesNear) {
    // The bound stays at 10 from 300 s down and also after the time has passed, as -5 shows. Far
    // from the boss it goes below zero: 700 s gives -5, so callers must cope with a negative
    // bound.
    const std::pair<double, int64_t> cases[] = {{-5, 10}, {200, 10}, {300, 10}, {400, 5},
                                                {420, 5}, {500, 0},  {600, 0},  {700, -5}};
    for (const auto& [left, bound] : cases)
        EXPECT_EQ(waitCrowdUpperBound(left), bound) << left;
}

// SetUp leaves a player with no cooldown and no hang-up, and two table rows for the ids 1 and 2
// that the events name. A test then places an event and opens the lobby, in that order, because
// the first state is chosen from the stored event.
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
    // Stores the event as the server would. The status pushes in these tests carry an empty table,
    // so the event has to be merged before onStatusPush is called for the view to find the new
    // status.
    void event(const Value& e) {
        test::BadgeModel model;
        model.serverInfo(11, makeMap({{"1", e}}));
        merge(model.reply());
    }
    // The JSON is parsed anew on each call, so a test can change its copy without affecting a
    // later one. The HP is 5000 of 20000, which the battle shows as 25.00%.
    Value data() const {
        return json(R"({"time": 0, "bossInfo": {"hp": 5000, "hpMax": 20000, "weather": 3},
                        "list": [], "roomSomePlayerList": []})");
    }
    // The 0.6 s let the view open, or close itself when its data will not do; in that case the
    // result is null.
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
    // With status 1 the state depends on bossDie: false gives the battle, true the wait. If
    // bossDie is missing, no state is entered and both panels stay hidden. Status 2 means the wait
    // without looking for bossDie.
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
        // The lobby is closed before the next round so that the next event meets a newly opened
        // view and not one with a state already set.
        v->onClose();
        advance(0.3);
    }
}

TEST_F(WorldBossViewTest, AStatusPushChangesTheState) {
    startServer();
    openCity();
    // Leaving out bossDie opens the lobby with no state, so the first push has to enter the battle
    // from nothing and the second has to leave it for the wait.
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
    // Nil stands in for the lobby's data. The close request must go out even though the lobby
    // never got as far as a state.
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
    // The clock is read after more than a second so that its one-second tick has run at least
    // once.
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
    // One toast comes from the fight and one from the bonus. A refused fight must not leave the
    // lock set, or the button would stay dead for the battle that follows.
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_FALSE(v->fightLocked());
}

}  // namespace

namespace {

TEST_F(WorldBossViewTest, TheRevivePanelAndTheHangUpMarksFollowTheRecord) {
    startServer();
    openCity();
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    struct Case {
        double coolAhead;  // 0: no cooldown
        bool hook;
        bool ghost, fight, marks, revive;
    };
    // A cooldown makes the avatar a ghost with or without hang-up. The button differs: without
    // hang-up it stays and carries the revive panel, while with hang-up the marks take its place,
    // so the third case has a ghost but no revive panel.
    const Case cases[] = {
        {30, false, true, true, false, true},
        {0, false, false, true, false, false},
        {30, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        // The record holds the moment the cooldown ends, not its length, so 30 becomes the present
        // time plus 30. Zero means no cooldown.
        const double cool = c.coolAhead > 0 ? timetool::getTime() + c.coolAhead : 0;
        test::BadgeModel model;
        model.module(21, makeMap({{"fightCool", cool}, {"hook", c.hook}}));
        merge(model.reply());
        WorldBossView* v = open(data());
        ASSERT_NE(v, nullptr);
        const std::string at = std::to_string(c.coolAhead) + (c.hook ? " hook" : "");
        EXPECT_EQ(v->nodeMy()->stateCode() == Value(WorldBossNPC::MyState::Ghost), c.ghost) << at;
        EXPECT_EQ(shown(*v, "node_fight_functions.btn_fight"), c.fight) << at;
        EXPECT_EQ(shown(*v, "node_fight_functions.img_hang_up"), c.marks) << at;
        EXPECT_EQ(shown(*v, "node_fight_functions.btn_fight.panel_back"), c.revive) << at;
        if (c.revive) {
            EXPECT_EQ(textAt(*v, "node_fight_functions.btn_fight.panel_back.lab_back_time"), "30s");
            // 31 s run past the end of the 30 s cooldown. The avatar has to leave the ghost state
            // and the panel has to hide by themselves, with no push or reply.
            advance(31);
            EXPECT_EQ(v->nodeMy()->stateCode(), Value(WorldBossNPC::MyState::Wait));
            EXPECT_FALSE(shown(*v, "node_fight_functions.btn_fight.panel_back"));
        }
        v->onClose();
        advance(0.3);
    }
}

TEST_F(WorldBossViewTest, ARoomPushSetsTheHpAndIsIgnoredWithoutABoss) {
    startServer();
    openCity();
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    WorldBossView* v = open(data());
    ASSERT_NE(v, nullptr);
    // A leftover value is planted before the push. The push does not carry this key, and the value
    // must be gone afterwards: a push replaces the fighters' list even when it brings none.
    v->data().set("guildFightMumber", json(R"({"7": [1, 2]})"));
    v->onRoomPush(json(R"({"functionInType": 0, "bossInfo": {"hp": 10000, "hpMax": 20000}})"));
    EXPECT_EQ(textAt(*v, "node_boss_hp.lab_percent"), "50.00%");
    EXPECT_TRUE(v->data().get("guildFightMumber").isNil());
    // Without numbers, or with hpMax 0, the HP stays as it was.
    v->onRoomPush(json(R"({"functionInType": 0, "bossInfo": {"hp": "x", "hpMax": 20000}})"));
    // An hpMax of 0 cannot serve as a divisor, so the push is dropped and the 50.00% from 10000 of
    // 20000 stays.
    v->onRoomPush(json(R"({"functionInType": 0, "bossInfo": {"hp": 1, "hpMax": 0}})"));
    EXPECT_EQ(textAt(*v, "node_boss_hp.lab_percent"), "50.00%");
    // With bossInfo removed, a push that has valid numbers must not create it again.
    v->data().set("bossInfo", Value());
    v->onRoomPush(json(R"({"functionInType": 0, "bossInfo": {"hp": 1, "hpMax": 4}})"));
    EXPECT_TRUE(v->data().get("bossInfo").isNil());
}

TEST_F(WorldBossViewTest, TheWaitCountdownRefreshesOnlyTenSecondsPastTheAnnouncedBoss) {
    Value reply = data();
    startServer(makeMap({{"worldBoss/get", makeMap({{"code", 0}, {"data", reply}})}}));
    openCity();
    const double now = timetool::getTime();
    // The boss is 5 s late here and not quite 7 s when the checks run, still within the 10 s. The
    // clock stops at zero instead of going negative, and no refresh is sent.
    event(makeMap({{"status", 2}, {"id", 1}, {"nextId", 2}, {"endTimer", now - 5}}));
    WorldBossView* v = open(data());
    ASSERT_NE(v, nullptr);
    advance(1.1);
    EXPECT_EQ(textAt(*v, "panel_count_down.lab_count_down"), "00:00:00");
    EXPECT_THAT(received(), ::testing::Not(Contains("worldBoss/get")));
    // The refresh brings the battle once the boss is more than 10 s late.
    event(makeMap({{"status", 2}, {"id", 1}, {"nextId", 2}, {"endTimer", now - 12}}));
    advance(1.5);
    EXPECT_THAT(received(), Contains("worldBoss/get"));
    EXPECT_EQ(v->fsm.getCurrStateCode(), Value(1));
}

TEST_F(WorldBossViewTest, SevenAvatarsReadWithoutASpaceInBattleAndWithOneInWait) {
    startServer();
    openCity();
    // The two texts differ in just the space after the colon, so the comparison has to be exact.
    for (const auto& [e, text] : {std::pair{R"({"status": 1, "bossDie": false, "id": 1})", ":7"},
                                  std::pair{R"({"status": 2, "id": 1})", ": 7"}}) {
        event(json(e));
        WorldBossView* v = open(data());
        ASSERT_NE(v, nullptr);
        // The crowd as the load would leave it: seven robots.
        for (const Ref<WorldBossNPC>& npc : v->crowd().NPCList)
            npc->removeFromParent();
        v->crowd().NPCList.clear();
        for (int i = 0; i < 7; ++i)
            v->crowd().NPCList.push_back(
                WorldBossNPC::create(&v->crowd(), Value(), Value(WorldBossNPC::State::Wait)));
        v->crowd().NPCMax = 7;
        // The update is called by hand, so the label is rewritten without letting time pass in
        // which the crowd itself could change.
        v->fsm.onUpdate();
        EXPECT_EQ(textAt(*v, "panel_info.lab_count"), text) << e;
        v->onClose();
        advance(0.3);
    }
}

}  // namespace

namespace {

TEST_F(WorldBossViewTest, WithoutALineUpTheFightTipsAndOpensTheSelectionNextFrame) {
    // The selection view is replaced by a stub that records how it was opened, so the test can
    // read its arguments without building the real view.
    test::StubViews stubs({"common.select_heros.select_heros"});
    startServer();
    openCity();
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    WorldBossView* v = open(data());
    ASSERT_NE(v, nullptr);
    v->goToFight();
    // Directly after the tap nothing may have opened; the selection follows on a later frame. An
    // immediate opening would fail here.
    EXPECT_TRUE(stubs.opened().empty());
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The first argument is the id under which the line-up is stored; the next test saves its team
    // under the same 90000.
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(90000));
    EXPECT_TRUE(stubs.opened()[0].args.at(1).get("killTimes").isNumber());
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_FALSE(v->fightLocked());
}

TEST_F(WorldBossViewTest, WithALineUpTheAvatarWalksThenTheFightIsSent) {
    test::BadgeModel model;
    // The line-up saved below names heroes 1 to 5, so the player has to own them before it is
    // stored.
    for (int64_t id = 1; id <= 5; ++id)
        model.hero(id, {.level = 30});
    merge(model.reply());
    setPlayer({{"guildId", 7}});
    // The non-zero code makes the server refuse the fight. That keeps the test in the lobby, where
    // it can check that the request went out and that the lock is released after a failure.
    startServer(makeMap({{"worldBoss/fight", makeMap({{"code", 5}, {"message", "kept here"}})}}));
    openCity();
    std::optional<select_heros_data::TeamStore> store =
        select_heros_data::reset(Value(90000), false);
    ASSERT_TRUE(store);
    store->saveToLocal(makeMap({{"heros", makeList({1, 2, 3, 4, 5})}}), [] {});
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    Value d = data();
    // Key "7" matches the guildId set above, and its three entries give the length 3 in the pair
    // checked below.
    d.set("guildFightMumber", json(R"({"7": [11, 12, 13]})"));
    WorldBossView* v = open(d);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textAt(*v, "node_fight_functions.panel_gr.lab_addition"), ":10%");
    EXPECT_EQ(v->getGuildAddAndLen(), (std::pair<double, int64_t>{3, 3}));
    v->goToFight();
    // The lock is set within the call, before the walk has moved the avatar, so that a second tap
    // in the same frame is already refused.
    EXPECT_TRUE(v->fightLocked());
    // The button takes no touch during the walk: a second tap changes nothing.
    v->goToFight();
    // At 0.5 s the avatar is still walking and nothing may have been sent. By 1.1 s it has
    // arrived, and the request goes out.
    advance(0.5);
    EXPECT_THAT(received(), ::testing::Not(Contains("worldBoss/fight")));
    advance(0.6);
    EXPECT_THAT(received(), Contains("worldBoss/fight"));
    EXPECT_FALSE(v->fightLocked());
}

}  // namespace

namespace {

TEST_F(WorldBossViewTest, TheRankingsRefreshAsAPairOnEntryAndEverySixtyOneTicks) {
    // Rank 0 is place 1 here, and rank 1 in the guild reply is place 2. The person's list has five
    // entries, one more than the window shows.
    const Value person = json(R"({"code": 0, "data": {"my": {"rank": 0, "score": 90},
        "list": [{"name": "A", "score": 90}, {"name": "B", "score": 80},
                 {"name": "C", "score": 70}, {"name": "D", "score": 60}, {"name": "E"}]}})");
    const Value guild = json(R"({"code": 0, "data": {"my": {"rank": 1, "score": 5},
        "list": [{"name": "G1", "score": 9}, {"name": "G2", "score": 5}]}})");
    // Both replies answer the same request name; "when" ties each to the rankType it belongs to,
    // 11 for persons and 12 for guilds.
    person.set("when", makeMap({{"rankType", 11}}));
    guild.set("when", makeMap({{"rankType", 12}}));
    startServer(makeMap({{"rankList/clientGetRankList", makeList({person, guild})}}));
    openCity();
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    Value d = data();
    // The personal bands come first and the guild bands second. Their reward ids are the same on
    // both pages, but the player's place differs, so the award shown tells which band was chosen.
    d.set("worldBossReward", json(R"([[[1, 1, {"10002": 500}], [2, 0, {"10001": 9}]],
                                      [[1, 1, {"10002": 300}], [2, 0, {"10001": 3}]]])"));
    WorldBossView* v = open(d);
    ASSERT_NE(v, nullptr);
    auto sends = [&] {
        // The list is kept in a local so that begin and end belong to the same vector.
        const std::vector<std::string> r = received();
        return std::count(r.begin(), r.end(), "rankList/clientGetRankList");
    };
    EXPECT_EQ(sends(), 2);
    const std::string rows = "panel_fight_rank.panel_rank.";
    EXPECT_EQ(textAt(*v, rows + "rank_1.lab_name"), "A");
    EXPECT_EQ(textAt(*v, rows + "rank_4.lab_no"), "4");
    EXPECT_FALSE(shown(*v, rows + "rank_5"));
    // Place 1 previews the first band of the personal page.
    engine::Node* awards = v->getResourceNode("panel_fight_rank.node_awards");
    ASSERT_EQ(awards->getChildren().size(), 1u);
    EXPECT_EQ(awards->getChildren().front()->getName(), "award_10002");
    // The guild page shows the guild lines and the guild bands (place 2: the second band).
    auto* battle = dynamic_cast<WordBossBattleState*>(v->battleState.get());
    ASSERT_NE(battle, nullptr);
    // The page is switched on the state itself, and the rows and awards are read at once: the
    // guild lines came with the entry's pair of requests, so no new one is needed.
    battle->changeRankPage(true);
    EXPECT_EQ(textAt(*v, rows + "rank_2.lab_name"), "G2");
    EXPECT_FALSE(shown(*v, rows + "rank_3"));
    EXPECT_EQ(awards->getChildren().front()->getName(), "award_10001");
    // The first tick runs on the frame after the entry, so the 61st tick comes 60 s after it.
    advance(58.8);
    EXPECT_EQ(sends(), 2);
    advance(1.2);
    EXPECT_EQ(sends(), 4);
    // After the refresh the guild page is still the one shown.
    EXPECT_EQ(textAt(*v, rows + "rank_1.lab_name"), "G1");
}

}  // namespace

namespace {

TEST_F(WorldBossViewTest, TheWeatherShowsOnlyForAWeatherWithAnInstance) {
    startServer();
    openCity();
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    struct Case {
        const char* boss;
        bool shown;
        const char* icon;
    };
    // Weather 8 hides the panel and leaves its text empty. A boss with no weather at all is not
    // the same case: it shows the panel with icon 1. Weather 3 shows its own icon.
    const Case cases[] = {
        {R"({"hp": 1, "hpMax": 2, "weather": 8})", false, ""},
        {R"({"hp": 1, "hpMax": 2})", true, "pvp_yq/fyyw/tianqi_icon_1.astc"},
        {R"({"hp": 1, "hpMax": 2, "weather": 3})", true, "pvp_yq/fyyw/tianqi_icon_3.astc"},
    };
    for (const Case& c : cases) {
        Value d = data();
        d.set("bossInfo", json(c.boss));
        WorldBossView* v = open(d);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(shown(*v, "panel_weather"), c.shown) << c.boss;
        EXPECT_EQ(textAt(*v, "panel_weather.lab_detail").empty(), !c.shown) << c.boss;
        if (c.shown) {
            auto* icon =
                dynamic_cast<engine::ImageView*>(v->getResourceNode("panel_weather.img_weather"));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getPictureName(), c.icon) << c.boss;
        }
        v->onClose();
        advance(0.3);
    }
}

TEST_F(WorldBossViewTest, TheRankPanelSlidesOutAndBack) {
    startServer();
    openCity();
    event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
    WorldBossView* v = open(data());
    ASSERT_NE(v, nullptr);
    engine::Node* panel = v->getResourceNode("panel_fight_rank");
    engine::Node* arrow = v->getResourceNode("panel_fight_rank.btn_rank.img_arrow");
    const double width = v->getResourceNode("panel_fight_rank.img_bg")->getContentSize().width;
    // The margin shifts both resting places of the panel. With a width of 300 and a margin of 20,
    // for example, it goes to 10 - 300 - 20 = -310 and comes back to -20.
    const double m = world_boss_config::margin();
    v->tapRankSlide();
    // The slide must have ended by now, since the position is compared almost exactly and the
    // arrow's angle exactly.
    advance(0.4);
    EXPECT_NEAR(panel->getPositionX(), 10 - width - m, 1e-6);
    EXPECT_EQ(arrow->getRotation(), 270);
    v->tapRankSlide();
    advance(0.4);
    EXPECT_NEAR(panel->getPositionX(), -m, 1e-6);
    EXPECT_EQ(arrow->getRotation(), 90);
}

}  // namespace

namespace {

TEST_F(WorldBossViewTest, APhaseEndSteersTheCrowdByTheEvent) {
    startServer();
    openCity();
    struct Case {
        const char* event;
        int64_t code;
    };
    // The crowd's reaction depends on how the phase ended. Status 2 with a nextId makes it die, a
    // dead boss makes it celebrate, and status 2 without a nextId leaves it standing by.
    const Case cases[] = {
        {R"({"status": 2, "id": 1, "nextId": 2, "endTimer": 0})", WorldBossNPC::State::Die},
        {R"({"status": 1, "bossDie": true, "id": 1, "endTimer": 0})",
         WorldBossNPC::State::Celebrate},
        {R"({"status": 2, "id": 1, "endTimer": 0})", WorldBossNPC::State::StandBy},
    };
    for (const Case& c : cases) {
        // Each round starts in the battle, because the reaction belongs to leaving it; a lobby
        // opened directly in the wait would have no phase end.
        event(json(R"({"status": 1, "bossDie": false, "id": 1})"));
        WorldBossView* v = open(data());
        ASSERT_NE(v, nullptr);
        // The avatar goes both into the layer and into NPCList, the list by which the crowd is
        // steered. The local Ref keeps it alive for the check even if the crowd lets go of it.
        Ref<WorldBossNPC> npc =
            WorldBossNPC::create(&v->crowd(), Value(), Value(WorldBossNPC::State::Wait));
        v->avatarLayer()->addChild(npc);
        v->crowd().NPCList.push_back(npc);
        // The new event is stored after the avatar has joined and before the push, so the change
        // of state finds both in place.
        event(json(c.event));
        v->onStatusPush(makeTable());
        EXPECT_EQ(v->fsm.getCurrStateCode(), Value(0)) << c.event;
        EXPECT_EQ(npc->stateCode(), Value(c.code)) << c.event;
        v->onClose();
        advance(0.3);
    }
}

}  // namespace
