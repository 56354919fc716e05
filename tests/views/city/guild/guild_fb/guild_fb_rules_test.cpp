// The guild boss screens' rules: slot states, the fight unlock, the counters and marks, the
// battle record's choice and order, the record panel's geometry, the kill log's headers, the
// damage bars, the reward places and the device-zone times.

#include "views/city/guild/guild_fb/guild_fb_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using guild_fb::SlotState;

// Guild record 12 with the HP of bosses 1 to 5 (max 100 each).
Value state(std::vector<double> hp, Value round = Value(2), Value config = Value(1)) {
    // Both tables are keyed by boss number from 1, so hp[0] lands under key 1. A list shorter than
    // five leaves the later bosses with no HP entry at all, which the case {0} for boss 2 relies
    // on.
    Value hps = makeTable(), maxes = makeTable();
    for (size_t i = 0; i < hp.size(); ++i) {
        hps.set(Value(static_cast<int64_t>(i + 1)), hp[i]);
        maxes.set(Value(static_cast<int64_t>(i + 1)), 100);
    }
    return makeMap({{"roundId", round}, {"configId", config}, {"hp", hps}, {"hpMax", maxes}});
}

// A slot is shown only for a boss that has a record here; a test hides one by setting its key to
// an empty Value.
Value fiveBosses() {
    Value b = makeTable();
    for (int64_t i = 1; i <= 5; ++i)
        b.set(Value(i), makeMap({{"bossId", i}}));
    return b;
}

TEST(GuildFBRules, TheFirstLivingBossIsTheTargetAndLaterOnesAreGreyed) {
    // Boss 1 has 0 HP, so boss 2 with 40 of 100 becomes the one current target. Bosses 3 and 5
    // live behind it and are greyed with their names at opacity 150. Boss 4 has 0 HP and counts as
    // dead, not as waiting, although it stands after the target.
    const auto slots = guild_fb::slotStates(fiveBosses(), state({0, 40, 100, 0, 5}));
    struct Expect {
        bool alive, current, grey;
        int opacity;
        const char* animation;
        double percent;
    } expected[] = {{false, false, false, 255, "die", 0},
                    {true, true, false, 255, "stand", 40},
                    {true, false, true, 150, "stand", 100},
                    {false, false, false, 255, "die", 0},
                    {true, false, true, 150, "stand", 5}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const SlotState& s = slots[i];
        EXPECT_TRUE(s.shown);
        EXPECT_EQ(s.alive, expected[i].alive);
        EXPECT_EQ(s.current, expected[i].current);
        EXPECT_EQ(s.grey, expected[i].grey);
        EXPECT_EQ(s.nameOpacity, expected[i].opacity);
        EXPECT_EQ(s.animation, expected[i].animation);
        EXPECT_DOUBLE_EQ(s.percent, expected[i].percent);
    }
    // A missing HP counts the boss defeated; a slot without a boss record is hidden.
    Value three = fiveBosses();
    three.set(Value(4), Value());
    three.set(Value(5), Value());
    const auto partial = guild_fb::slotStates(three, makeTable());
    EXPECT_FALSE(partial[0].alive);
    EXPECT_TRUE(partial[2].shown);
    EXPECT_FALSE(partial[3].shown);
}

TEST(GuildFBRules, ABossCanBeFoughtOnceTheOneBeforeItIsDead) {
    struct Case {
        const char* name;
        std::vector<double> hp;
        int64_t boss;
        bool can;
    } cases[] = {
        {"boss 1 alive", {10, 10, 10}, 1, true},
        {"boss 3 alive, boss 2 dead", {0, 0, 10}, 3, true},
        {"boss 3 alive, boss 2 alive", {0, 5, 10}, 3, false},
        {"boss 3 dead", {0, 0, 0}, 3, false},
        {"boss 2 without HP", {0}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two conditions must hold: the boss itself has HP above 0, and from boss 2 on the one
        // before it has none left. With {0}, boss 1 is dead but boss 2 has no HP entry, so the
        // fight stays shut.
        EXPECT_EQ(guild_fb::canFight(state(c.hp), c.boss), c.can);
    }
}

TEST(GuildFBRules, OnlyACountOfZeroOrLessRefusesTheFight) {
    EXPECT_TRUE(guild_fb::noChallengesLeft(makeMap({{"times", 0}})));
    EXPECT_TRUE(guild_fb::noChallengesLeft(makeMap({{"times", -1}})));
    EXPECT_FALSE(guild_fb::noChallengesLeft(makeMap({{"times", 1}})));
    // Without a count the server decides.
    EXPECT_FALSE(guild_fb::noChallengesLeft(makeTable()));
}

TEST(GuildFBRules, CountersAndMarks) {
    // Part used: 5 challenges at 20 stamina give a limit of 100, so 40 spent is 40 percent, with
    // one mark per challenge. When the limit is 0 nothing can be divided: 30 spent against 0
    // counts as a full bar, while nothing spent counts as an empty one.
    struct Case {
        const char* name;
        Value personal, config;
        const char* challenges;
        double percent;
        const char* stamina;
        int64_t marks;
    } cases[] = {
        {"part used", makeMap({{"times", 3}, {"costPveStamina", 40}}),
         makeMap({{"maxChallengeTimes", 5}, {"onceStamina", 20}}), "3/5", 40, "40/100", 5},
        {"nothing known", makeTable(), makeTable(), "0/0", 0, "0/0", 0},
        {"no challenges configured", makeMap({{"times", 2}, {"costPveStamina", 30}}),
         makeMap({{"maxChallengeTimes", 0}, {"onceStamina", 20}}), "2/0", 100, "30/0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const guild_fb::Counters got = guild_fb::counters(c.personal, c.config);
        EXPECT_EQ(got.challenges, c.challenges);
        EXPECT_DOUBLE_EQ(got.staminaPercent, c.percent);
        EXPECT_EQ(got.stamina, c.stamina);
        EXPECT_EQ(got.marks, c.marks);
    }
    // Both positions fit a step of 400 / 5 = 80 per mark, 15 short of the width passed in, so the
    // last mark ends at 400 and not at 415. A count of 0 must give 0 instead of a division by
    // zero.
    EXPECT_DOUBLE_EQ(guild_fb::markX(1, 5, 415), 80);
    EXPECT_DOUBLE_EQ(guild_fb::markX(5, 5, 415), 400);
    EXPECT_DOUBLE_EQ(guild_fb::markX(1, 0, 415), 0);
}

// The last argument adds pkData with one hero; an entry without it is left out of the battle
// record.
Value entry(int64_t round, int64_t config, double at, bool team) {
    Value e = makeMap({{"roundId", round}, {"configId", config}, {"logEndTimer", at}});
    if (team) e.set("pkData", makeMap({{"heros", makeList({1})}}));
    return e;
}

TEST(GuildFBRules, TheBattleRecordTakesTwentyMatchingEntriesNewestFirst) {
    Value log = makeTable();
    for (int64_t i = 1; i <= 25; ++i)
        log.set(Value(std::to_string(i)), entry(2, 1, 1000 + i, true));
    // These three are newer than all 25 matching entries, so a filter that let one through, or one
    // applied after the cut to twenty, would show up in the rows. The twenty expected are the
    // times 1025 down to 1006.
    log.set("other round", entry(1, 1, 5000, true));
    log.set("other config", entry(2, 7, 5001, true));
    log.set("no team", entry(2, 1, 5002, false));
    const std::vector<Value> rows = guild_fb::battleRecord(log, state({1}));
    ASSERT_EQ(rows.size(), 20u);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i - 1].getNumber("logEndTimer"), rows[i].getNumber("logEndTimer"));
    for (const Value& r : rows) {
        EXPECT_EQ(r.getInt("roundId"), 2);
        EXPECT_EQ(r.getInt("configId"), 1);
        EXPECT_TRUE(r.get("pkData").isTable());
    }
    // The guild's round defaults to 1; the newest time counts every entry.
    EXPECT_EQ(guild_fb::battleRecord(log, makeMap({{"configId", 1}})).size(), 1u);
    // The time 5002 belongs to the entry without a team, which the record itself skips. An empty
    // log gives no value at all, so a caller can tell it from a time of 0.
    EXPECT_EQ(guild_fb::newestLogTime(log), 5002);
    EXPECT_FALSE(guild_fb::newestLogTime(makeTable()).has_value());
}

TEST(GuildFBRules, TheRecordPanelDoublesWhenExpanded) {
    // The two numbers are the closed positions of the touch area and the title; shut returns them
    // unchanged, open gives 366 and 390. The list does not simply double with the panel: it goes
    // from 151 to 352. The arrow stays 15 under the panel height in both states.
    const guild_fb::RecordGeometry open = guild_fb::recordGeometry(true, 163, 180);
    EXPECT_EQ(open.panelHeight, 406);
    EXPECT_EQ(open.listHeight, 352);
    EXPECT_EQ(open.touchY, 2 * 163 + 40);
    EXPECT_EQ(open.titleY, 2 * 180 + 30);
    EXPECT_EQ(open.extendY, 406 - 15);
    EXPECT_EQ(open.extendRotation, 180);
    const guild_fb::RecordGeometry shut = guild_fb::recordGeometry(false, 163, 180);
    EXPECT_EQ(shut.panelHeight, 203);
    EXPECT_EQ(shut.listHeight, 151);
    EXPECT_EQ(shut.touchY, 163);
    EXPECT_EQ(shut.titleY, 180);
    EXPECT_EQ(shut.extendY, 188);
    EXPECT_EQ(shut.extendRotation, 0);
}

TEST(GuildFBRules, KillLogHeadersComeBeforeEachNewRound) {
    // An entry starts with its round and then its boss. The rounds run 2, 2, 1, so a header is due
    // before the first and the third entry only.
    const Value logs = makeList({makeList({2, 1, 10}), makeList({2, 2, 20}), makeList({1, 5, 30})});
    // Flattens headers and entries into one list of words, so that a single comparison checks both
    // their content and their order.
    std::vector<std::string> shape;
    for (const guild_fb::KillLogRow& r : guild_fb::killLogRows(logs))
        shape.push_back(r.header ? "round " + std::to_string(*r.header)
                                 : "boss " + std::to_string(r.entry.getInt(int64_t{2})));
    EXPECT_EQ(shape,
              (std::vector<std::string>{"round 2", "boss 1", "boss 2", "round 1", "boss 5"}));
    EXPECT_TRUE(guild_fb::killLogRows(Value("x")).empty());
}

TEST(GuildFBRules, DamageBarsAndRewardPlaces) {
    // 250 of 1000 is 25 percent; an HP of 0 gives an empty bar instead of a division by zero; 5000
    // of 1000 would be 500 and is capped at 100.
    EXPECT_DOUBLE_EQ(guild_fb::damagePercent(250, 1000), 25);
    EXPECT_DOUBLE_EQ(guild_fb::damagePercent(250, 0), 0);
    EXPECT_DOUBLE_EQ(guild_fb::damagePercent(5000, 1000), 100);
    // Equal ends collapse to one number, so a single place reads "1" and not "1-1".
    EXPECT_EQ(guild_fb::placeRange(makeMap({{"min", 4}, {"max", 10}})), "4-10");
    EXPECT_EQ(guild_fb::placeRange(makeMap({{"min", 1}, {"max", 1}})), "1");
}

TEST(GuildFBRules, TimesAreWrittenInTheDevicesZone) {
    // TZ belongs to the whole process, so the old value is put back at the end. It is copied into
    // a string first because setenv may invalidate the text that getenv points to.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    struct Case {
        const char* zone;
        const char* text;
    } cases[] = {{"UTC", "2026-01-01 00:00:00"}, {"Asia/Shanghai", "2026-01-01 08:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        // 1767225600 is midnight UTC at the start of 2026; Shanghai is eight hours ahead, hence
        // 08:00:00.
        EXPECT_EQ(guild_fb::deviceTimeText(1767225600), c.text);
    }
    // A TZ that was not set before is removed again, not left behind as an empty variable.
    if (before)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
