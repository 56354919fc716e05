// The guild exploration: the rules over task records (kept places, slots, candidates, help
// entries, times) and the four screens on the real view stack against the loopback server (the
// task button by state, the countdowns, the start checks, the slot choice with its rent, the
// help list).

#include "views/city/guild/guild_tansuo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/city/guild/guild_panels_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace gt = guild_tansuo;

// Tests the exploration from its plain rules up to its screens. The rules turn loosely typed
// server records into tasks, slots, candidates and texts, and have to survive malformed entries.
// The screens build on them: the task list opens a task's screen, that screen collects one hero
// per slot, and the selection view sends its choice back as a message. Tests merge a member, tasks
// and garrisons into the player's data before they open a view, and take the clock from the time
// tools, since records hold absolute seconds.
constexpr int64_t kMe = 500012;

// A hero array: card id, star, star step, quality, level; combat power at 9, play state at 14.
Value hero(int64_t id, int64_t star, int64_t quality, int64_t level, int64_t cp = 1000,
           int64_t playState = 0) {
    // Fields are read by position, so the zeros and empty tables are there to keep the combat
    // power and the play state at their places.
    return makeList({id, star, 0, quality, level, 0, makeTable(), makeTable(), cp, makeTable(),
                     makeTable(), makeTable(), 0, playState});
}

Value task(int64_t lv, int64_t begin, int64_t end, int64_t over, const Value& roles,
           const Value& heros = makeTable()) {
    // In order: level, kind, begin, end, finished flag, an unused 0, slots, heroes sent, rewards.
    // Begin and end at 0 mean not started.
    return makeList({lv, 1, begin, end, over, 0, roles, heros, makeMap({{"10001", 100}})});
}

class GuildTansuoFixture : public test::GuildPanelsFixture {
protected:
    void SetUp() override {
        GuildPanelsFixture::SetUp();
        // Places are stored in local data, so one left by an earlier test would move the first
        // area.
        userdata::setLocalData(gt::placeKey(1), Value());
    }
    int64_t now() const { return static_cast<int64_t>(timetool::getTime()); }
    // A member of guild 5 whose exploration technology {1, 5} is at that level (its value is the
    // level), with heroes and the other members' garrisons.
    void member(int64_t exploreLevel, int64_t silver = 100000) {
        merge(test::guildMembership());
        silverHeld(silver);
        // The own heroes are chosen to fail in different ways: 7 has quality 1, and 2 is already
        // in play. Garrison keys join the owner's id and the card id, so 500012_16 is the player's
        // own hero and must not be offered for rent.
        merge(makeMap(
            {{"autoStore",
              makeMap(
                  {{"2", makeMap({{"1", hero(1, 3, 3, 30)},
                                  {"4", hero(4, 2, 3, 25)},
                                  {"16", hero(16, 4, 3, 25)},
                                  {"7", hero(7, 3, 1, 40)},
                                  {"2", hero(2, 3, 3, 50, 1000, 1)}})},
                   {"5",
                    makeMap(
                        {{"11", makeMap({{"level", makeMap({{"1", 3}})},
                                         {"skillLevel",
                                          makeMap({{"1", makeMap({{"5", exploreLevel}})}})}})},
                         {"5",
                          makeMap({{"500013_4",
                                    makeMap({{"player", makeMap({{"playerId", 500013}})},
                                             {"hero", hero(4, 5, 5, 60, 9000)}})},
                                   {"500012_16", makeMap({{"player", makeMap({{"playerId", kMe}})},
                                                          {"hero", hero(16, 5, 5, 70, 9000)}})},
                                   {"500014_1",
                                    makeMap({{"player", makeMap({{"playerId", 500014}})},
                                             {"hero", hero(1, 5, 5, 60, 600000)}})}})}})}})}}));
    }
    // Merges the silver alone, so a test can change it while a screen is open and leave heroes and
    // garrisons untouched.
    void silverHeld(int64_t silver) {
        merge(makeMap({{"autoStore", makeMap({{"0", makeMap({{"silver", silver}})}})}}));
    }
    // Tasks and the list of helps given share one record; without a second argument no help has
    // been given.
    void explore(const Value& tasks, const Value& help = makeTable()) {
        merge(makeMap(
            {{"autoStore",
              makeMap({{"3", makeMap({{"64", makeMap({{"task", tasks}, {"help", help}})}})}})}}));
    }
    template <class T>
    T& open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<T*>(ui_->getStackViewByName(name));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    std::string tip(const char* key) const { return langtool::getStr(Value(key)); }
    // A path that leads to no node counts as hidden.
    static bool shown(ViewBase& view, std::string_view path) {
        engine::Node* n = view.getResourceNode()->getChildByPath(path);
        return n && n->isVisible();
    }
};

// ---- Rules -----------------------------------------------------------------------------------

TEST_F(GuildTansuoFixture, APlaceIsKeptForTheSameTaskAndDrawnAnewOtherwise) {
    const gt::Place base{100, 90};
    const gt::Task started = gt::taskOf(task(2, 5000, 7700, 0, makeTable()));
    const Value kept = gt::placeRecord(started, {333, 222});
    // A stored place holds as long as level and kind match and the begin times do not contradict
    // each other. A begin of 0 on either side is no contradiction, so a place survives both the
    // start of a task and a retreat from it. Begins of 5000 and 6000 belong to different tasks,
    // and the place is drawn again.
    struct Case {
        const char* name;
        Value stored;
        Value task;
        bool kept;
    } cases[] = {
        {"the same start", kept, task(2, 5000, 7700, 0, makeTable()), true},
        {"not started now", kept, task(2, 0, 0, 0, makeTable()), true},
        {"stored before the start",
         gt::placeRecord(gt::taskOf(task(2, 0, 0, 0, makeTable())), {333, 222}),
         task(2, 5000, 7700, 0, makeTable()), true},
        {"started at another time", kept, task(2, 6000, 8700, 0, makeTable()), false},
        {"another level", kept, task(3, 5000, 7700, 0, makeTable()), false},
        {"another kind", kept, makeList({2, 2, 5000, 7700, 0}), false},
        {"no place", makeMap({{"lv", 2}, {"taskId", 1}}), task(2, 5000, 7700, 0, makeTable()),
         false},
        {"a place that is no record", Value("333,222"), task(2, 5000, 7700, 0, makeTable()), false},
    };
    // A fixed seed makes the drawn places the same on each run.
    Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gt::Place p = gt::placeFor(gt::taskOf(c.task), c.stored, base, random);
        if (c.kept) {
            EXPECT_EQ(p, (gt::Place{333, 222}));
        } else {
            // A new place lies 0 to 400 to the right of the base and 30 to 200 above it: from
            // (100, 90) that gives x 100 to 500 and y 120 to 290.
            EXPECT_GE(p.x, 100);
            EXPECT_LE(p.x, 500);
            EXPECT_GE(p.y, 120);
            EXPECT_LE(p.y, 290);
        }
    }
}

TEST_F(GuildTansuoFixture, SlotsRewardsAndStatesOfMalformedTasks) {
    // The state follows the record and not the clock: a begin makes a task running although its
    // end at second 9 is long past, and the flag alone makes it finished.
    EXPECT_EQ(gt::stateOf(gt::taskOf(Value("x"))), gt::TaskState::None);
    EXPECT_EQ(gt::stateOf(gt::taskOf(task(1, 0, 0, 0, makeTable()))), gt::TaskState::NotStarted);
    EXPECT_EQ(gt::stateOf(gt::taskOf(task(1, 5, 9, 0, makeTable()))), gt::TaskState::Running);
    EXPECT_EQ(gt::stateOf(gt::taskOf(task(1, 5, 9, 1, makeTable()))), gt::TaskState::Finished);

    // Entries that are not lists are absent slots; the third field marks the garrison slot.
    const auto slots =
        gt::slotsOf(makeList({makeList({6, 5}), Value(3), makeList({}), makeList({5, 2, 1})}));
    // The slot list holds quality first and combo second.
    EXPECT_TRUE(slots[0].present);
    EXPECT_EQ(slots[0].quality, 6);
    EXPECT_EQ(slots[0].combo, 5);
    EXPECT_FALSE(slots[0].garrison);
    EXPECT_FALSE(slots[1].present);
    EXPECT_FALSE(slots[2].present);
    EXPECT_TRUE(slots[3].garrison);
    // The number 3 and the empty list keep their positions as absent slots, so the slot after them
    // is still the fourth; two of the four count.
    EXPECT_EQ(gt::presentSlots(slots), 2);
    EXPECT_EQ(gt::presentSlots(gt::slotsOf(Value("x"))), 0);

    // Rewards come out by ascending id whatever their order in the record, and a key that is no
    // number is dropped.
    EXPECT_THAT(
        gt::rewardsOf(makeMap({{"10007", 5}, {"10001", 100}, {"x", 1}})),
        ElementsAre(std::pair<int64_t, double>{10001, 100}, std::pair<int64_t, double>{10007, 5}));
    EXPECT_THAT(gt::rewardsOf(Value(5)), IsEmpty());
    // Of the four entries the finished one, the malformed one and the one not started do not
    // count.
    EXPECT_EQ(
        gt::runningCount(makeList({task(1, 5, 9, 0, makeTable()), task(1, 5, 9, 1, makeTable()),
                                   Value("x"), task(1, 0, 0, 0, makeTable())})),
        1);
}

TEST_F(GuildTansuoFixture, DurationsAndTimesReadInHoursAndMinutes) {
    // Durations are given in hours: 0.75 is 45 minutes. From one hour on, both parts are shown,
    // even with 0 minutes.
    EXPECT_EQ(gt::durationText(0.75), langtool::formatStr("fenzhong", 45));
    EXPECT_EQ(gt::durationText(1.5), langtool::formatStr("shifen", 1, 30));
    EXPECT_EQ(gt::durationText(2), langtool::formatStr("shifen", 2, 0));
    EXPECT_EQ(gt::clockText(-5), "00:00:00");
    // 7322 is 2 × 3600 + 2 × 60 + 2.
    EXPECT_EQ(gt::clockText(7322), "02:02:02");
    // A time already past reads as 0 minutes, never as a negative number.
    EXPECT_EQ(gt::remainingText(-60),
              langtool::formatStr("jtts_tansuo_time", langtool::formatStr("fenzhong", 0)));
    EXPECT_EQ(gt::remainingText(4800),
              langtool::formatStr("jtts_tansuo_time", langtool::formatStr("shifen", 1, 20)));
}

TEST_F(GuildTansuoFixture, HelpEntriesByKeyAndTheHelpsLeftNeverBelowZero) {
    // An entry counts when its value is a record with a player, so time, 2 and 1 fall out. Numeric
    // keys are ordered by value, 3 before 10 where text order would reverse them, and b comes
    // after the numbers.
    const Value data = makeMap({{"time", 5},
                                {"3", makeMap({{"player", makeMap({{"playerId", 3}})}})},
                                {"10", makeMap({{"player", makeMap({{"playerId", 10}})}})},
                                {"2", makeMap({{"job", 1}})},
                                {"1", Value("x")},
                                {"b", makeMap({{"player", makeMap({{"playerId", 20}})}})}});
    std::vector<std::string> keys;
    for (const auto& [k, v] : gt::helpEntries(data))
        keys.push_back(k.describe());
    EXPECT_THAT(keys, ElementsAre("3", "10", "b"));

    // The limit less the helps already given, 10 - 3 = 7. More helps than the limit give 0, and so
    // does a missing limit.
    EXPECT_EQ(gt::helpsLeft(Value(10), makeList({1, 2, 3})), 7);
    EXPECT_EQ(gt::helpsLeft(Value(2), makeList({1, 2, 3})), 0);
    EXPECT_EQ(gt::helpsLeft(Value(), makeTable()), 0);
    // A missing job is a common member while 0 is the head, so the two must not be mixed up.
    EXPECT_STREQ(gt::jobKey(Value()), "guild_job_name_common");
    EXPECT_STREQ(gt::jobKey(Value(0)), "guild_job_name_head");
}

TEST_F(GuildTansuoFixture, CandidatesFitTheSlotAndSortByLevelStarAndCardId) {
    // Hero 2 has the highest level, 50, and would stand first in the lists if its play state did
    // not rule it out.
    const Value own = makeMap({{"1", makeMap({{"quality", 3}, {"level", 30}, {"star", 3}})},
                               {"4", makeMap({{"quality", 3}, {"level", 25}, {"star", 2}})},
                               {"16", makeMap({{"quality", 3}, {"level", 25}, {"star", 4}})},
                               {"7", makeMap({{"quality", 1}, {"level", 40}})},
                               {"2", makeMap({{"quality", 3}, {"level", 50}, {"playState", 1}})}});
    auto ids = [](const std::vector<gt::Candidate>& list) {
        std::vector<int64_t> out;
        for (const gt::Candidate& c : list)
            out.push_back(c.cardId);
        return out;
    };
    // Combo 2: heroes 1 ([1, 2]), 4 (2) and 16 ([2, 7]); 2 is in play, 7 below the quality.
    EXPECT_THAT(ids(gt::ownCandidates(own, 2, 2, {})), ElementsAre(1, 16, 4));
    // The last argument holds the cards already chosen, which are left out.
    EXPECT_THAT(ids(gt::ownCandidates(own, 2, 2, {1})), ElementsAre(16, 4));
    // The arguments are quality, then combo. With no demand on quality hero 7 comes in, and its
    // level 40 puts it before hero 1 at 30.
    EXPECT_THAT(ids(gt::ownCandidates(own, 0, 1, {})), ElementsAre(7, 1));
    // The combo fits several heroes, but none has quality 4.
    EXPECT_THAT(ids(gt::ownCandidates(own, 4, 2, {})), IsEmpty());

    // Three entries are unusable: a key without an owner, a value that is no record, a hero that
    // is no list. The entry with three parts in its key is still accepted, and 500012_16 drops out
    // as the player's own.
    const Value garrisons = makeMap(
        {{"500013_4", makeMap({{"hero", hero(4, 5, 5, 60)}})},
         {"500012_16", makeMap({{"hero", hero(16, 5, 5, 70)}})},
         {"nokey", makeMap({{"hero", hero(1, 5, 5, 80)}})},
         {"500015_1", Value("not a record")},
         {"500016_1", makeMap({{"hero", Value(3)}})},
         {"500014_x_1",
          makeMap({{"player", makeMap({{"playerId", 500014}})}, {"hero", hero(1, 5, 5, 60)}})}});
    const std::vector<gt::Candidate> camp = gt::garrisonCandidates(garrisons, kMe, 5, 2, {});
    // Both heroes have level 60 and star 5, so the higher card id decides.
    EXPECT_THAT(ids(camp), ElementsAre(4, 1));
    ASSERT_EQ(camp.size(), 2u);
    EXPECT_EQ(camp[0].garrisonKey, Value("500013_4"));
    EXPECT_THAT(ids(gt::garrisonCandidates(garrisons, kMe, 5, 2, {4})), ElementsAre(1));
    // The rent is the combat power over the divisor, rounded down: 9001 / 2 gives 4500. A divisor
    // of 0 yields no rent at all instead of a division by zero.
    EXPECT_EQ(gt::rentOf(hero(4, 5, 5, 60, 9001), Value(2)), 4500);
    EXPECT_EQ(gt::rentOf(hero(4, 5, 5, 60, 9001), Value(0)), std::nullopt);
}

// ---- Screens ---------------------------------------------------------------------------------

TEST_F(GuildTansuoFixture, TheTaskButtonTipsAFinishedTaskAsksBeforeARetreatAndOpensANewOne) {
    member(2);
    const int64_t t = now();
    const Value running = task(4, t - 60, t + 3600, 0, makeTable(), makeList({1}));
    explore(makeList({task(1, 0, 0, 0, makeList({makeList({1, 1})})), running,
                      task(5, t - 9000, t - 1800, 1, makeTable(), makeList({7})), Value("x")}));
    // The reply sends task 2 back with begin, end and heroes cleared, which is what returns it to
    // the state not started.
    startServer(makeMap(
        {{GuildTansuo::kRetreat,
          test::okReply(makeMap(
              {{"autoStore",
                makeMap(
                    {{"3",
                      makeMap({{"64",
                                makeMap({{"task",
                                          makeList({task(1, 0, 0, 0, makeList({makeList({1, 1})})),
                                                    task(4, 0, 0, 0, makeTable()),
                                                    task(5, t - 9000, t - 1800, 1, makeTable(),
                                                         makeList({7}))})}})}})}})}}))}}));
    // The task screen is replaced by a stub, so the last tap can be checked by the view's name and
    // first argument alone.
    test::StubViews stubs({std::string(GuildTansuoRenwu::kViewName)});
    GuildTansuo& screen = open<GuildTansuo>(GuildTansuo::kViewName);
    EXPECT_TRUE(shown(screen, "panel_tasks.taskArea2.node_time"));
    EXPECT_TRUE(shown(screen, "panel_tasks.taskArea3.img_over"));
    EXPECT_FALSE(shown(screen, "panel_tasks.taskArea4"));  // no task there
    // Taken before the retreat, because the redraw after it must find the same place again.
    const engine::Vec2 place = screen.getResourceNode("panel_tasks.taskArea2")->getPosition();

    screen.tapTask(3);
    EXPECT_THAT(toasts(), ElementsAre(tip("jtts_tansuo_over_tip")));
    ui_->messageLayer().removeAllChildren();

    screen.tapTask(2);
    ASSERT_EQ(boxes(), 1);
    // The question comes first; until it is confirmed no request leaves.
    EXPECT_THAT(sent(std::string(GuildTansuo::kRetreat)), IsEmpty());
    answerBox("btn_confirm");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent(std::string(GuildTansuo::kRetreat)), ElementsAre(R"({"taskIdx":2})"));
    EXPECT_EQ(gt::stateOf(screen.task(2)), gt::TaskState::NotStarted);
    EXPECT_FALSE(shown(screen, "panel_tasks.taskArea2.node_time"));
    // A retreated task keeps its place.
    EXPECT_EQ(screen.getResourceNode("panel_tasks.taskArea2")->getPosition(), place);

    screen.tapTask(1);
    advance(0.3);
    EXPECT_THAT(
        stubs.openedLines(),
        ElementsAre(::testing::StartsWith(std::string(GuildTansuoRenwu::kViewName) + " 1")));
    clearScreens();
}

TEST_F(GuildTansuoFixture, ACountdownAtZeroStaysUntilTheRecordSaysFinished) {
    member(2);
    const int64_t t = now();
    // Ends in two seconds, and the 4.5 s that pass before the label is read carry the clock beyond
    // that end.
    explore(makeList({task(2, t - 100, t + 2, 0, makeTable(), makeList({1}))}));
    GuildTansuo& screen = open<GuildTansuo>(GuildTansuo::kViewName);
    auto* label = dynamic_cast<engine::Text*>(
        screen.getResourceNode("panel_tasks.taskArea1.node_time.lab_time"));
    ASSERT_NE(label, nullptr);
    advance(4);
    EXPECT_EQ(label->getString(), langtool::formatStr("jtts_tansuo_time", "00:00:00"));
    EXPECT_TRUE(shown(screen, "panel_tasks.taskArea1.node_time"));
    // The clock alone does not finish a task: the mark needs the flag in the record, which comes
    // from the server.
    EXPECT_FALSE(shown(screen, "panel_tasks.taskArea1.img_over"));
    // The merge redraws the areas: finished, and a new task in area 2.
    explore(makeList(
        {task(2, t - 100, t + 2, 1, makeTable(), makeList({1})), task(3, 0, 0, 0, makeTable())}));
    advance(0.1);
    EXPECT_FALSE(shown(screen, "panel_tasks.taskArea1.node_time"));
    EXPECT_TRUE(shown(screen, "panel_tasks.taskArea1.img_over"));
    EXPECT_TRUE(shown(screen, "panel_tasks.taskArea2"));
    clearScreens();
}

TEST_F(GuildTansuoFixture, TheTaskScreenShowsTheSlotsOfItsLevel) {
    member(2);
    // Each case opens a task of level 4, so the slots shown can come from the roles alone. Help
    // can be asked for when one of them is the garrison slot, marked by a third field of 1.
    struct Case {
        const char* name;
        Value roles;
        std::vector<bool> slots;
        bool help;
    } cases[] = {
        {"level 1", makeList({makeList({1, 1})}), {true, false, false, false}, false},
        {"level 4",
         makeList({makeList({6, 5}), makeList({5, 5}), makeList({5, 6}), makeList({5, 5, 1})}),
         {true, true, true, true},
         true},
        {"roles that are no list", Value("x"), {false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuildTansuoRenwu& screen = open<GuildTansuoRenwu>(GuildTansuoRenwu::kViewName,
                                                          {Value(1), task(4, 0, 0, 0, c.roles)});
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(shown(screen, "panel_box.node_card" + std::to_string(i)),
                      c.slots[static_cast<size_t>(i - 1)])
                << i;
        EXPECT_EQ(shown(screen, "panel_box.btn_qiuzhu"), c.help);
        EXPECT_EQ(shown(screen, "panel_box.sm_zj_role"), c.help);
        clearScreens();
    }
}

TEST_F(GuildTansuoFixture, StartingChecksTheRunningCountAndTheSlotsThenSends) {
    const Value roles = makeList({makeList({2, 1}), makeList({2, 2})});
    const int64_t t = now();
    const Value running = task(1, t - 10, t + 100, 0, makeTable(), makeList({7}));
    // The technology level is the number of tasks that may run at once. With level 1 and one
    // running there is no room; with level 2 there is, and the empty second slot is what stops the
    // start. A null tip marks the case that is sent. It has to stay last, because the requests
    // received are not cleared between cases.
    struct Case {
        const char* name;
        int64_t technology;
        Value tasks;
        std::vector<int64_t> picks;
        const char* tip;
    } cases[] = {
        {"no technology", 0, makeList({task(2, 0, 0, 0, roles)}), {1, 16}, "jtts_count_check_tip"},
        {"as many running as allowed",
         1,
         makeList({task(2, 0, 0, 0, roles), running}),
         {1, 16},
         "jtts_count_check_tip"},
        {"an empty slot",
         2,
         makeList({task(2, 0, 0, 0, roles), running}),
         {1},
         "jtts_start_check_tip"},
        {"ready", 2, makeList({task(2, 0, 0, 0, roles), running}), {1, 16}, nullptr},
    };
    startServer(makeMap({{GuildTansuoRenwu::kStart, test::okReply()}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        member(c.technology);
        explore(c.tasks);
        GuildTansuoRenwu& screen = open<GuildTansuoRenwu>(GuildTansuoRenwu::kViewName,
                                                          {Value(1), task(2, 0, 0, 0, roles)});
        // Stands in for the selection view: the message carries the slot, counted from 1, and the
        // card id.
        for (size_t i = 0; i < c.picks.size(); ++i)
            message::postMessage(GuildTansuoRenwu::kSelectMsg, Value(static_cast<int64_t>(i + 1)),
                                 Value(c.picks[i]));
        EXPECT_EQ(screen.chosen(1), Value(1));
        screen.start();
        ASSERT_TRUE(settle());
        advance(0.3);
        if (c.tip) {
            EXPECT_THAT(toasts(), ElementsAre(tip(c.tip)));
            EXPECT_THAT(sent(std::string(GuildTansuoRenwu::kStart)), IsEmpty());
            EXPECT_NE(ui_->getStackViewByName(GuildTansuoRenwu::kViewName), nullptr);
        } else {
            EXPECT_THAT(toasts(), IsEmpty());
            // The heroes go out in slot order, and garrisonIdx is 0 because no hero was rented.
            EXPECT_THAT(sent(std::string(GuildTansuoRenwu::kStart)),
                        ElementsAre(R"({"taskIdx":1,"heros":[1,16],"garrisonIdx":0})"));
            EXPECT_EQ(ui_->getStackViewByName(GuildTansuoRenwu::kViewName), nullptr);
        }
        clearScreens();
    }
}

TEST_F(GuildTansuoFixture, TheChoiceOffersFittingHeroesAndARentNeedsTheSilver) {
    member(2, 4000);
    // Slots 2 and 3 are absent, slot 1 takes an own hero and slot 4 one from the garrisons.
    const Value roles = makeList({makeList({2, 2}), Value(), Value(), makeList({5, 2, 1})});
    GuildTansuoRenwu& task4 =
        open<GuildTansuoRenwu>(GuildTansuoRenwu::kViewName, {Value(1), task(4, 0, 0, 0, roles)});

    // An own slot: fitting own heroes, never one chosen for another slot.
    GuildTansuoSelect& own = open<GuildTansuoSelect>(
        GuildTansuoSelect::kViewName,
        {Value(1), Value(false), Value(2), Value(2), makeList({0, 0, 0, 4})});
    std::vector<int64_t> ids;
    for (const gt::Candidate& c : own.candidates())
        ids.push_back(c.cardId);
    EXPECT_THAT(ids, ElementsAre(1, 16));
    // Candidates are counted from 0, so this takes hero 1. The choice travels by message to the
    // task screen underneath.
    own.tapCandidate(0);
    advance(0.3);
    EXPECT_EQ(ui_->getStackViewByName(GuildTansuoSelect::kViewName), nullptr);
    EXPECT_EQ(task4.chosen(1), Value(1));
    // An own hero must leave no garrison key, since the key names the hero to be rented.
    EXPECT_TRUE(task4.garrisonKey().isNil());

    // The garrison slot: other members' heroes only; a rent above the silver tips and stays.
    GuildTansuoSelect& camp = open<GuildTansuoSelect>(
        GuildTansuoSelect::kViewName, {Value(4), Value(1), Value(5), Value(2), makeList({1})});
    ids.clear();
    for (const gt::Candidate& c : camp.candidates())
        ids.push_back(c.cardId);
    EXPECT_THAT(ids, ElementsAre(4));  // 500012_16 is the player's own, 500014_1 chosen
    camp.tapCandidate(0);
    ASSERT_EQ(boxes(), 1);
    answerBox("btn_confirm");
    advance(0.3);
    // 9000 / 2 = 4500 silver, above the 4000 held.
    EXPECT_THAT(toasts(), ElementsAre(tip("tip_not_enough_coin")));
    EXPECT_NE(ui_->getStackViewByName(GuildTansuoSelect::kViewName), nullptr);
    // A failed rent must not reach the task screen: the slot stays empty and the selection stays
    // open for another try.
    EXPECT_TRUE(task4.chosen(4).isNil());
    ui_->messageLayer().removeAllChildren();

    // Exactly the rent is enough; the check refuses less than 4500, not 4500 itself.
    silverHeld(4500);
    camp.tapCandidate(0);
    ASSERT_EQ(boxes(), 1);
    answerBox("btn_confirm");
    advance(0.3);
    EXPECT_THAT(toasts(), IsEmpty());
    EXPECT_EQ(ui_->getStackViewByName(GuildTansuoSelect::kViewName), nullptr);
    EXPECT_EQ(task4.chosen(4), Value(4));
    // The key is kept beside the card id because it also tells whose hero 4 is rented.
    EXPECT_EQ(task4.garrisonKey(), Value("500013_4"));
    clearScreens();
}

TEST_F(GuildTansuoFixture, TheHelpListSendsWithoutHelpsLeftAndNeverForTheOwnEntry) {
    member(2);
    // Eleven helps are already given, more than the limit, so the number left shows as 0.
    explore(makeTable(), makeList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const Value entry = makeMap({{"player", makeMap({{"playerId", 500013}, {"name", "Bo"}})},
                                 {"task", task(2, 0, now() + 600, 0, makeTable())},
                                 {"taskIdx", 3}});
    const Value mine = makeMap({{"player", makeMap({{"playerId", kMe}, {"name", "Ann"}})},
                                {"job", 0},
                                {"task", task(2, 0, now() + 600, 0, makeTable())},
                                {"taskIdx", 1}});
    startServer(makeMap({{GuildTansuoYuanzhu::kHelpOther, test::okReply()}}));
    // The time field beside the two entries is no entry and must not turn into a row.
    GuildTansuoYuanzhu& list = open<GuildTansuoYuanzhu>(
        GuildTansuoYuanzhu::kViewName, {makeMap({{"time", 1}, {"1", mine}, {"2", entry}})});
    auto* times = dynamic_cast<engine::Text*>(list.getResourceNode("panel_box.lab_times"));
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->getString(), "0");
    ASSERT_EQ(list.entries().size(), 2u);

    // The list is sorted by key, so index 0 is the entry under key 1, the player's own; its tap
    // sends nothing.
    list.tapHelp(0);  // the player's own entry
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent(std::string(GuildTansuoYuanzhu::kHelpOther)), IsEmpty());

    list.tapHelp(1);
    ASSERT_TRUE(settle());
    advance(0.1);
    // The request is sent even with 0 helps left. It names the entry's player and the task's
    // number in that player's list.
    EXPECT_THAT(sent(std::string(GuildTansuoYuanzhu::kHelpOther)),
                ElementsAre(R"({"targetPlayerId":500013,"taskIdx":3})"));
    // The entry goes once the help is accepted.
    EXPECT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(times->getString(), "0");
    clearScreens();
}

TEST_F(GuildTansuoFixture, TheHelpRequestAsksTheGuildForTheGarrisonSlot) {
    member(2);
    startServer(makeMap({{GuildTansuoRenwu::kNeedHelp, test::okReply()}}));
    const Value roles =
        makeList({makeList({6, 5}), makeList({5, 5}), makeList({5, 6}), makeList({5, 5, 1})});
    // The first argument is the number of the task, which comes back as taskIdx in the request.
    GuildTansuoRenwu& screen =
        open<GuildTansuoRenwu>(GuildTansuoRenwu::kViewName, {Value(3), task(4, 0, 0, 0, roles)});
    screen.askHelp();
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent(std::string(GuildTansuoRenwu::kNeedHelp)), ElementsAre(R"({"taskIdx":3})"));
    EXPECT_THAT(toasts(), ElementsAre(tip("jtts_help_tip")));
    clearScreens();
}

TEST_F(GuildTansuoFixture, TheResetCountdownCrossesMidnightAndFetchesTwoSecondsAfterZero) {
    member(2);
    explore(makeList({task(1, 0, 0, 0, makeList({makeList({1, 1})}))}));
    startServer(makeMap({{GuildTansuo::kGetClientData, test::okReply()}}));
    // The server clock one second before midnight: the next reset is 02:00 tomorrow.
    const double toMidnight =
        static_cast<double>(timetool::getTodayLocalTimestamp(23, 59, 59)) - timetool::getTime();
    // Moves the clock by a fixed offset and still adds the frame time, so advance() keeps it
    // running.
    clocks::setDeviceTimeSource(
        [toMidnight] { return test::kCityDeviceT0 + toMidnight + clocks::frameTime(); });
    GuildTansuo& screen = open<GuildTansuo>(GuildTansuo::kViewName);
    auto* label = dynamic_cast<engine::Text*>(screen.getResourceNode("panel_bottom.lab_refresh"));
    ASSERT_NE(label, nullptr);
    // With the half second from open(), 1.5 s have passed since 23:59:59: the day has changed, and
    // the countdown to 02:00 reads two hours.
    advance(1);
    EXPECT_EQ(label->getString(), "02:00:00");
    clearScreens();

    // One second before 02:00: the countdown stops at 0 and asks for the tasks 2 s later.
    const double toReset = static_cast<double>(timetool::getTodayLocalTimestamp(1, 59, 59)) +
                           86400 - timetool::getTime();
    // The second offset was measured on a clock already shifted by the first, so both are added.
    clocks::setDeviceTimeSource([toMidnight, toReset] {
        return test::kCityDeviceT0 + toMidnight + toReset + clocks::frameTime();
    });
    GuildTansuo& again = open<GuildTansuo>(GuildTansuo::kViewName);
    auto* clock = dynamic_cast<engine::Text*>(again.getResourceNode("panel_bottom.lab_refresh"));
    ASSERT_NE(clock, nullptr);
    // 1.5 s after 01:59:59 the reset is half a second past, and the label rests at zero.
    advance(1);
    EXPECT_EQ(clock->getString(), "00:00:00");
    // Now 1.5 s past the reset, still inside the delay of two seconds, so nothing has been
    // requested.
    advance(1);
    EXPECT_THAT(sent(std::string(GuildTansuo::kGetClientData)), IsEmpty());
    // 2.5 s past the reset: the delay is over and the tasks are fetched, once.
    advance(1);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_EQ(sent(std::string(GuildTansuo::kGetClientData)).size(), 1u);
    // The next reset, 09:00, counts down anew.
    EXPECT_GT(again.refreshLeft(), 6 * 3600);
    clearScreens();
}

}  // namespace
