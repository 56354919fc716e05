// The guild boss screens on the real view stack over a guild at round 2: the main screen's
// boss states, rank, counters, battle record and its toggle, the removal push; the boss
// screen's fight rule, its refusals and the hero selection's parameters; the kill log, the
// damage report and the rank rewards; the popup's chain messages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "uieasy/guild_fb_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_fb/guild_fb_boss_view.h"
#include "views/city/guild/guild_fb/guild_fb_panels.h"
#include "views/city/guild/guild_fb/guild_fb_view.h"

namespace {

using ::testing::ElementsAre;

// Passed as the first argument of the boss screen and of the damage report.
constexpr int64_t kBoss = 1902;

// One boss row, read by position: round and boss number first, then the boss's full HP of 1000.
// The 130101 further on comes back in the fight test as the first argument of the hero selection.
Value bossArray(int64_t round, int64_t boss) {
    return makeList({round, boss, 1000, 2, makeMap({{"10001", 5}}), makeMap({{"10002", 1}}), 1,
                     130101, 1, 0, 0, "1902,1,1,60,2"});
}

// The event as the server sends it, with three rounds of five bosses under keys such as "3_5". A
// test that needs a guild past the configured rounds uses round 7. The two reward tables hold
// different places, so the reward panel's test can tell which one was read.
Value eventData(Value rank = Value(0)) {
    Value tsv = makeTable();
    for (int64_t r = 1; r <= 3; ++r)
        for (int64_t b = 1; b <= 5; ++b)
            tsv.set(std::to_string(r) + "_" + std::to_string(b), bossArray(r, b));
    Value data = makeMap({{"bossTsv", tsv},
                          {"instanceConfig", makeList({0, 0, 1, 20, 5, 3, 1, 1, 1, 1, 3})},
                          {"rewardTsv", makeList({makeList({4, 10, makeMap({{"10001", 1}})}),
                                                  makeList({1, 1, makeMap({{"10002", 2}})})})},
                          {"globalRewardTsv", makeList({makeList({2, 5, makeTable()})})}});
    // An empty rank leaves the key out altogether, which is how the no-rank picture is tested. A
    // rank of 0 is a real place and is shown as 1.
    if (!rank.isNil()) data.set("rank", rank);
    return data;
}

// Each boss listed gets a maximum of 1000, so an HP of 600 is a boss at 60 percent. Bosses beyond
// the end of the list get no entry.
Value hpRecord(int64_t round, std::vector<int64_t> hp) {
    Value hps = makeTable(), maxes = makeTable();
    for (size_t i = 0; i < hp.size(); ++i) {
        hps.set(std::to_string(i + 1), hp[i]);
        maxes.set(std::to_string(i + 1), 1000);
    }
    return makeMap({{"roundId", round}, {"configId", 1}, {"hp", hps}, {"hpMax", maxes}});
}

// Stands in for the popup chain: it notes the messages in the order they arrive and keeps the
// function that came with one, so a test can call it later.
struct Chain {
    std::vector<std::string> posted;
    Value continuation;
};

class GuildFBScreens : public test::CityFixture {
protected:
    // Everything a screen reads is stored before the server starts and before a test opens a view,
    // so the first drawing already has the guild, the event and the counters.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"guildId", 5}});
        // Status 1 lets a fight start here; the refusal test changes it to 2. The personal record
        // with 3 challenges and 40 stamina is what the main screen shows as "3/5" and "40/100".
        merge(makeMap(
            {{"autoStore",
              makeMap({{"6", makeMap({{"guildId", 5}, {"level", 3}})},
                       {"4", makeMap({{"11", makeMap({{"11", makeMap({{"status", 1},
                                                                      {"endTimer", 0}})}})}})},
                       {"3", makeMap({{"68", makeMap({{"times", 3},
                                                      {"costPveStamina", 40},
                                                      {"configId", 1},
                                                      {"heros", makeList({1})}})}})}})}}));
        // The starting point of most tests: boss 1 is dead, boss 2 is the target with 600 of 1000,
        // and the other three wait untouched.
        guildState(hpRecord(2, {0, 600, 1000, 1000, 1000}));
        uieasy::setGuildFBServerData(eventData());
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::regMessage(name, &chain_, [](Chain& self, std::string_view msg, Args args) {
                // The message name arrives as a string_view, so it is copied into a string that
                // stays valid after the handler returns.
                self.posted.emplace_back(msg);
                if (!args.empty() && args[0].isFunction()) {
                    // Logged as an entry of its own, right after its message, so that the popup
                    // test can check in one list that a function came along.
                    self.posted.emplace_back("continuation");
                    self.continuation = args[0];
                }
            });
        ui_->switchUI("test.plain");
        startServer(makeMap(
            {{"guild/getGuildClientData", makeMap({{"code", 0}, {"data", makeTable()}})},
             {"guildInstance/clientEnter", makeMap({{"code", 0}, {"data", eventData()}})}}));
    }
    void TearDown() override {
        // The handlers hold the address of chain_, which dies with the fixture, so they must be
        // unregistered here or a later message would reach a destroyed object.
        message::unRegTargetMessages(&chain_);
        uieasy::resetGuildFBData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // Replaces the HP under guild record 12, also while a screen is open; the main screen shows
    // the change after about a second.
    void guildState(const Value& record) {
        merge(makeMap({{"autoStore", makeMap({{"5", makeMap({{"12", record}})}})}}));
    }
    // The personal record, whose times field decides whether a fight is refused for lack of
    // challenges.
    void personal(const Value& record) { setRecord(ModulesRecord::guildBossModule, record); }
    template <class V>
    V* open(std::string_view name, std::vector<Value> args = {}) {
        // The wait gives the view time to open and fill before anything is read. The result is
        // null when no view of that name is stacked or it has another type, so callers assert it
        // before use.
        ui_->stackUI(name, std::move(args));
        advance(1.5);
        return dynamic_cast<V*>(ui_->getStackViewByName(name));
    }
    static std::string textOf(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    // Taps the centre of the node through the touch system instead of calling a handler, so the
    // node must really be reachable on screen. The cast is to Widget because panel_touch is
    // pressed as well as buttons.
    static void press(ViewBase& v, std::string_view path) {
        auto* b = dynamic_cast<engine::Widget*>(v.getResourceNode(path));
        ASSERT_NE(b, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*b));
    }
    // ElementsAre compares the whole list of toasts, so a test with two stages empties it in
    // between.
    void clearToasts() { ui_->messageLayer().removeAllChildren(); }

    Chain chain_;
};

TEST_F(GuildFBScreens, TheMainScreenMarksTheFirstLivingBossAndGreysTheOthers) {
    auto* v = open<GuildFBView>(GuildFBView::kViewName);
    ASSERT_NE(v, nullptr);
    // One row per slot for the starting HP {0, 600, 1000, 1000, 1000}: the first is defeated, the
    // second is the target at full opacity, and the rest are greyed.
    struct Expect {
        bool fucked;
        int nameOpacity;
        const char* animation;
        bool grey;
    } expected[] = {{true, 255, "die", false},
                    {false, 255, "stand", false},
                    {false, 150, "stand", true},
                    {false, 150, "stand", true},
                    {false, 150, "stand", true}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string slot = "panel_bg.node_boss_" + std::to_string(i + 1);
        EXPECT_EQ(v->getResourceNode(slot + ".img_fucked")->isVisible(), expected[i].fucked);
        // The name's opacity is checked only for bosses still standing; a defeated slot is judged
        // by its mark.
        if (!expected[i].fucked) {
            EXPECT_EQ(v->getResourceNode(slot + ".img_name")->getOpacity(),
                      expected[i].nameOpacity);
        }
        // figure() counts from 0 while the node names count from 1, so figure(1) belongs to
        // node_boss_2.
        engine::SkeletonAnimation* f = v->figure(i);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getCurrentAnimationName(), expected[i].animation);
        // A red part of 100 is the sign of the grey tint; an untinted figure has 255.
        EXPECT_EQ(f->getColor().r == 100, expected[i].grey);
    }
    EXPECT_EQ(textOf(*v, "panel_bottom.lab_round"), "2");
    EXPECT_EQ(textOf(*v, "panel_bottom.lab_challenge_times"), "3/5");
    EXPECT_EQ(textOf(*v, "panel_bottom.lab_percent"), "40/100");
    // The event data holds rank 0 and the label says 1, so ranks are counted from 0 in the data
    // and from 1 on screen.
    EXPECT_EQ(textOf(*v, "panel_rank.lab_my_rank"), "1");
    EXPECT_FALSE(v->getResourceNode("panel_rank.img_no_rank")->isVisible());

    // Boss 2 falls: it plays "die" once, boss 3 becomes the target; "stand" is not restarted.
    engine::TrackEntry* stand3 = v->figure(2)->getCurrent().get();
    // The record changes under the open screen, and the wait of 1.1 s lets its refresh notice.
    // Nothing here tells the view directly.
    guildState(hpRecord(2, {0, 0, 1000, 1000, 1000}));
    advance(1.1);
    EXPECT_EQ(v->figure(1)->getCurrentAnimationName(), "die");
    engine::TrackEntry* die2 = v->figure(1)->getCurrent().get();
    // Comparing the track entries shows more than comparing animation names: a "stand" started
    // again would have a new entry under the same name.
    EXPECT_EQ(v->figure(2)->getCurrent().get(), stand3);
    EXPECT_EQ(v->figure(2)->getColor().r, 255);
    EXPECT_EQ(v->getResourceNode("panel_bg.node_boss_3.img_name")->getOpacity(), 255);
    advance(1.1);
    // One more refresh with unchanged HP must leave the same "die" entry in place, otherwise the
    // boss would fall again at every refresh.
    EXPECT_EQ(v->figure(1)->getCurrent().get(), die2);
}

// The stack is torn down for a battle and rebuilt after it: the figures come back and the event
// is fetched again.
TEST_F(GuildFBScreens, TheRebuiltMainScreenHasItsFiguresAndFetchesTheEvent) {
    auto* v = open<GuildFBView>(GuildFBView::kViewName);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->figure(1), nullptr);
    // The view object itself survives tearDown, only its figures go, so the same pointer can be
    // used for the rebuild.
    v->tearDown();
    EXPECT_EQ(v->figure(1), nullptr);
    v->rebuild();
    advance(1.5);
    // The requests have to be finished before received() is read below, since the fetch is started
    // by the rebuild and answered later.
    ASSERT_TRUE(settle());
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(v->figure(i), nullptr) << i + 1;
    const std::vector<std::string> actions = received();
    EXPECT_NE(std::find(actions.begin(), actions.end(), "guildInstance/clientEnter"),
              actions.end());
}

TEST_F(GuildFBScreens, AGuildPastTheLastRoundShowsItsOwnRoundAndWithoutRankThePicture) {
    // The event data ends at round 3. The label must still show the guild's own 7, and the fifth
    // slot must still find a boss to draw.
    guildState(hpRecord(7, {1000, 1000, 1000, 1000, 1000}));
    uieasy::setGuildFBServerData(eventData(Value()));
    auto* v = open<GuildFBView>(GuildFBView::kViewName);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(textOf(*v, "panel_bottom.lab_round"), "7");
    EXPECT_TRUE(v->getResourceNode("panel_bg.node_boss_5")->isVisible());
    EXPECT_FALSE(v->getResourceNode("panel_rank.lab_my_rank")->isVisible());
    EXPECT_TRUE(v->getResourceNode("panel_rank.img_no_rank")->isVisible());
}

TEST_F(GuildFBScreens, TheBattleRecordShowsTwentyRowsAndItsPanelToggles) {
    // The times fall as i rises, so P1 is the newest and P25 the oldest. With the cut at twenty
    // the rows run from P1 to P20, and P21 to P25 are dropped.
    Value log = makeTable();
    for (int64_t i = 1; i <= 25; ++i)
        log.set(std::to_string(i), makeMap({{"roundId", 2},
                                            {"configId", 1},
                                            {"bossId", 2},
                                            {"playerName", "P" + std::to_string(i)},
                                            {"damage", 100 * i},
                                            {"logEndTimer", 1767225600 - 60 * i},
                                            {"pkData", makeMap({{"heros", makeList({3})}})}}));
    // The log is stored before the screen opens, so the rows are there on the first look.
    merge(makeMap({{"autoStore", makeMap({{"5", makeMap({{"9", makeMap({{"6", log}})}})}})}}));
    auto* v = open<GuildFBView>(GuildFBView::kViewName);
    ASSERT_NE(v, nullptr);
    auto* list = dynamic_cast<engine::ListView*>(v->getResourceNode("panel_record.li_record"));
    ASSERT_EQ(list->getItems().size(), 20u);
    auto rowName = [&](size_t i) {
        auto* t = dynamic_cast<engine::Text*>(list->getItems()[i]->getChildByName("lab_name"));
        return t ? t->getString() : "";
    };
    EXPECT_EQ(rowName(0), "P1");
    EXPECT_EQ(rowName(19), "P20");

    engine::Node* panel = v->getResourceNode("panel_record");
    EXPECT_FALSE(v->recordExpanded());
    EXPECT_EQ(panel->getContentSize().height, 203);
    // The scroll position is moved to the middle first, because at 0 percent a list that jumped
    // back to the top on resizing would go unnoticed.
    list->jumpToPercentVertical(50);
    press(*v, "panel_record.panel_touch");
    EXPECT_TRUE(v->recordExpanded());
    EXPECT_EQ(panel->getContentSize().height, 406);
    EXPECT_EQ(list->getContentSize().height, 352);
    EXPECT_EQ(v->getResourceNode("panel_record.btn_extend")->getRotation(), 180);
    // The list has grown from 151 to 352, so the same percentage means another offset; the check
    // allows one percent of difference.
    EXPECT_NEAR(list->getScrolledPercentVertical(), 50, 1);
    // The button and the touch area work the same switch: one opened the panel and the other
    // closes it.
    press(*v, "panel_record.btn_extend");
    EXPECT_EQ(panel->getContentSize().height, 203);
    EXPECT_EQ(list->getContentSize().height, 151);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 50, 1);
}

TEST_F(GuildFBScreens, LeavingTheGuildClosesEveryStackedScreen) {
    ASSERT_NE(open<GuildFBView>(GuildFBView::kViewName), nullptr);
    ASSERT_NE(open<GuildFBBossView>(GuildFBBossView::kViewName, {Value(kBoss), Value(2)}), nullptr);
    // Guild 0 means the player has no guild any more. The screens act on this when the push below
    // arrives, so the player must be changed first.
    setPlayer({{"guildId", 0}});
    message::postMessage("push_functionType_1");
    advance(0.2);
    EXPECT_EQ(ui_->getStackViewByName(GuildFBView::kViewName), nullptr);
    EXPECT_EQ(ui_->getStackViewByName(GuildFBBossView::kViewName), nullptr);
    // Two screens close but exactly one toast may appear, which the exact match checks.
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("guild_be_removed_guild")));
}

TEST_F(GuildFBScreens, TheBossScreenUnlocksItsFightInOrder) {
    // The grey flag matters only for a living boss; the case with boss 2 dead looks for the "die"
    // animation instead.
    struct Case {
        const char* name;
        std::vector<int64_t> hp;
        int64_t boss;
        bool fight;
        bool grey;
    } cases[] = {
        {"boss 3 alive, boss 2 dead", {0, 0, 700}, 3, true, false},
        {"boss 3 alive, boss 2 alive", {0, 10, 700}, 3, false, true},
        {"boss 2 dead", {0, 0, 700}, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guildState(hpRecord(2, c.hp));
        auto* v = open<GuildFBBossView>(GuildFBBossView::kViewName, {Value(kBoss), Value(c.boss)});
        ASSERT_NE(v, nullptr);
        auto* fight = dynamic_cast<engine::Button*>(v->getResourceNode("btn_fight"));
        auto* simulate = dynamic_cast<engine::Button*>(v->getResourceNode("btn_simulate"));
        EXPECT_EQ(fight->isEnabled(), c.fight);
        // The simulated fight stays enabled in every case, even for a boss that is dead or still
        // locked.
        EXPECT_TRUE(simulate->isEnabled());
        ASSERT_NE(v->figure(), nullptr);
        if (c.boss == 2) {
            EXPECT_EQ(v->figure()->getCurrentAnimationName(), "die");
        } else {
            EXPECT_EQ(v->figure()->getColor().r == 100, c.grey);
        }
        // The view is closed and given time to go, so that the next case finds its own new view
        // under the same name.
        v->onClose();
        advance(0.2);
    }
}

TEST_F(GuildFBScreens, TheFightAndTheSimulatedFightOpenTheHeroSelection) {
    // The stub takes the place of the hero selection and keeps the arguments it was opened with,
    // so the test can read what the boss screen handed over.
    test::StubViews stubs({std::string(GuildFBBossView::kSelectView)});
    auto* v = open<GuildFBBossView>(GuildFBBossView::kViewName, {Value(kBoss), Value(2)});
    ASSERT_NE(v, nullptr);
    v->fight();
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The second argument carries the fight's parameters: hpNow is the 600 left in the guild
    // record, hp the full 1000. A real fight has no isTest key at all.
    const Value fight = stubs.opened()[0].args[1];
    EXPECT_EQ(stubs.opened()[0].args[0].toInt(), 130101);
    EXPECT_EQ(fight.getNumber("hpNow"), 600);
    EXPECT_EQ(fight.getNumber("hp"), 1000);
    EXPECT_EQ(fight.get("guild_instance").getInt("round"), 2);
    EXPECT_TRUE(fight.get("isTest").isNil());
    ui_->closeAllStackUI();

    v = open<GuildFBBossView>(GuildFBBossView::kViewName, {Value(kBoss), Value(2)});
    v->simulate();
    ASSERT_EQ(stubs.opened().size(), 2u);
    // opened() keeps the earlier call, so the simulated fight is entry 1. It starts against the
    // full 1000 HP, not the 600 that are left.
    const Value test = stubs.opened()[1].args[1];
    EXPECT_TRUE(test.getBool("isTest"));
    EXPECT_EQ(test.getNumber("hpNow"), 1000);
    EXPECT_EQ(test.get("guild_instance").getInt("round"), 2);
    // The stored record is not the copy a fight changes.
    EXPECT_EQ(uieasy::guildFBBoss(2, 2).getInt("round"), 2);
}

TEST_F(GuildFBScreens, TheFightIsRefusedWithoutChallengesOrOutsideTheEvent) {
    test::StubViews stubs({std::string(GuildFBBossView::kSelectView)});
    auto* v = open<GuildFBBossView>(GuildFBBossView::kViewName, {Value(kBoss), Value(2)});
    ASSERT_NE(v, nullptr);
    // The count drops to 0 after the screen was opened, so the fight must look at the current
    // record when it is pressed, not at what it read on opening.
    personal(makeMap({{"times", 0}}));
    v->fight();
    EXPECT_TRUE(stubs.opened().empty());
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("guild_fb_no_times_tip")));
    clearToasts();
    ui_->closeAllStackUI();

    v = open<GuildFBBossView>(GuildFBBossView::kViewName, {Value(kBoss), Value(2)});
    // Status 2 puts the guild outside the event. The count goes back up to 2 just below, so that
    // the status is the only reason left to refuse.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"4", makeMap({{"11", makeMap({{"11", makeMap({{"status", 2}})}})}})}})}}));
    personal(makeMap({{"times", 2}}));
    v->fight();
    v->simulate();
    EXPECT_TRUE(stubs.opened().empty());
    // The same toast is expected twice, once for the fight and once for the simulated one, which
    // is refused outside the event too.
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("guild_is_not_open_tip"),
                                      langtool::getStr("guild_is_not_open_tip")));
}

TEST_F(GuildFBScreens, TheKillLogGroupsItsRowsByRound) {
    // Three kills in two rounds make five list items, since each round brings a header of its own.
    const Value logs = makeMap({{"logs", makeList({makeList({2, 1, 100}), makeList({2, 2, 200}),
                                                   makeList({1, 5, 300})})}});
    auto* v = open<GuildFBCrusadeInfoPanel>(GuildFBCrusadeInfoPanel::kViewName, {logs});
    ASSERT_NE(v, nullptr);
    auto* list = dynamic_cast<engine::ListView*>(v->getResourceNode("panel_box.li_list"));
    std::vector<std::string> rows;
    for (engine::Widget* item : list->getItems()) {
        auto* round = dynamic_cast<engine::Text*>(item->getChildByName("lab_round"));
        auto* name = dynamic_cast<engine::Text*>(item->getChildByName("lab_name"));
        // Headers are told from kills by their child nodes: lab_round exists only in a header,
        // lab_name marks a kill, and "?" would show an item that is neither.
        rows.push_back(round ? round->getString() : name ? "row" : "?");
    }
    EXPECT_THAT(rows, ElementsAre(langtool::formatStr(Value("which_round"), 2), "row", "row",
                                  langtool::formatStr(Value("which_round"), 1), "row"));
}

TEST_F(GuildFBScreens, TheDamageReportMarksTheFirstThreePlaces) {
    // The scores are 500, 400, 300 and 200, one more player than there are medals.
    Value list = makeTable();
    for (int64_t i = 0; i < 4; ++i)
        list.asTable().append(makeMap(
            {{"name", "P" + std::to_string(i + 1)}, {"score", 500 - 100 * i}, {"avatar", 100001}}));
    // A guild at round 7 meets round 3's boss: its HP of 1000 makes the bars.
    auto* v = open<GuildFBDamageReportPanel>(
        GuildFBDamageReportPanel::kViewName,
        {Value(kBoss), Value(2), Value(7), makeMap({{"list", list}})});
    ASSERT_NE(v, nullptr);
    auto* li = dynamic_cast<engine::ListView*>(v->getResourceNode("panel_box.li_list"));
    ASSERT_EQ(li->getItems().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        engine::Widget* row = li->getItems()[i];
        // The medal and the written number exclude each other: places 1 to 3 show the medal, place
        // 4 the number.
        const bool top = i < 3;
        EXPECT_EQ(row->getChildByName("img_medal")->isVisible(), top);
        EXPECT_EQ(row->getChildByName("lab_no")->isVisible(), !top);
        auto* bar = dynamic_cast<engine::LoadingBar*>(row->getChildByName("bar_damage"));
        // 500 of 1000 HP is 50 percent, and each place below has 100 less, so the bars read 50,
        // 40, 30 and 20.
        EXPECT_DOUBLE_EQ(bar->getPercent(), 50.0 - 10.0 * static_cast<double>(i));
    }
    auto* fourth = dynamic_cast<engine::Text*>(li->getItems()[3]->getChildByName("lab_no"));
    EXPECT_EQ(fourth->getString(), "4");
}

TEST_F(GuildFBScreens, TheRewardPanelReadsItsTableAndItsNote) {
    // The flag chooses both the table and the note. The places are expected in the table's own
    // order, with "4-10" ahead of "1", so the panel must not sort them.
    struct Case {
        bool global;
        std::vector<std::string> places;
        const char* note;
    } cases[] = {
        {false, {"4-10", "1"}, "guild_reward_tip_2"},
        {true, {"2-5"}, "guild_reward_tip_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto* v = open<GuildFBRewardPanel>(GuildFBRewardPanel::kViewName, {Value(c.global)});
        ASSERT_NE(v, nullptr);
        auto* li = dynamic_cast<engine::ListView*>(v->getResourceNode("panel_box.li_list"));
        std::vector<std::string> places;
        for (engine::Widget* item : li->getItems())
            places.push_back(
                dynamic_cast<engine::Text*>(item->getChildByName("lab_place"))->getString());
        // The labels are wrapped in translated text, so the expected ones are built with the same
        // language key and do not depend on the wording.
        std::vector<std::string> expected;
        for (const std::string& p : c.places)
            expected.push_back(langtool::formatStr(Value("which_place"), p));
        EXPECT_EQ(places, expected);
        EXPECT_EQ(textOf(*v, "panel_box.lab_ps"), langtool::getStr(c.note));
        v->onClose();
        advance(0.2);
    }
}

TEST_F(GuildFBScreens, ThePopupTellsTheChainWhatToDo) {
    // Without go the chain is only told to move on to its next popup. With go it is told to close,
    // and receives a function for what should happen afterwards.
    struct Case {
        bool go;
        std::vector<std::string> posted;
    } cases[] = {{false, {"msgOnNextPopUp"}}, {true, {"msgOnClosePopUp", "continuation"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        // Both cases share one chain_, so the messages of the first must be cleared before the
        // second.
        chain_.posted.clear();
        auto* v = open<GuildFBPopupPanel>(GuildFBPopupPanel::kViewName);
        ASSERT_NE(v, nullptr);
        v->close(c.go);
        v->close(c.go);  // a second tap before it is gone posts nothing more
        advance(0.2);
        EXPECT_EQ(chain_.posted, c.posted);
        EXPECT_EQ(ui_->getStackViewByName(GuildFBPopupPanel::kViewName), nullptr);
    }
}

// The chain's continuation after go: the guild on the next frame, the event 0.3 s after the
// guild scene opened.
TEST_F(GuildFBScreens, GoEntersTheGuildAndThenTheEvent) {
    // Only the guild scene is stubbed; the event screen is the real one and is looked up on the
    // view stack at the end.
    test::StubViews stubs({"city.guild.guild"});
    auto* v = open<GuildFBPopupPanel>(GuildFBPopupPanel::kViewName);
    ASSERT_NE(v, nullptr);
    v->close(true);
    advance(0.2);
    ASSERT_TRUE(chain_.continuation.isFunction());
    // The popup only hands the function over and does not run it, so the test plays the chain's
    // part and calls it.
    chain_.continuation.call({});
    ASSERT_TRUE(settle());
    // A look inside the 0.3 s delay: the guild is already open and the event must not be there
    // yet.
    advance(0.1);
    ASSERT_EQ(stubs.openedLines(), std::vector<std::string>{"city.guild.guild"});
    EXPECT_EQ(ui_->getStackViewByName(GuildFBView::kViewName), nullptr);
    // Now the delay runs out and the request for the event goes off; the settling lets the answer
    // arrive, and the last wait lets the screen open.
    advance(0.3);
    ASSERT_TRUE(settle());
    advance(0.2);
    const std::vector<std::string> actions = received();
    EXPECT_NE(std::find(actions.begin(), actions.end(), "guildInstance/clientEnter"),
              actions.end());
    EXPECT_NE(ui_->getStackViewByName(GuildFBView::kViewName), nullptr);
}

}  // namespace
