// The arena rules over small records: the reset hour on the device's clock, the countdown
// texts, the peak entry's margin, and the opponents' order, power, fight and figure.

#include "views/city/pvp/arena_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "scoped_env.h"
#include "utils/langtool.h"

namespace {

using arena_rules::Figure;

// 2026-01-02 00:00:00 UTC.
constexpr double kMidnightUtc = 1767312000;

// The hour is read from the same UTC instants under two zones. Midnight UTC plus 16 hours is 16:00
// in UTC but 00:00 of the next day in UTC+8, and there the expected text is "24", not "00". Five
// hours later it is "05", with its leading zero.
TEST(ArenaRules, TheResetHourIsTheDevicesAndMidnightReads24) {
    struct Case {
        const char* zone;
        double time;
        const char* hour;
    };
    const Case cases[] = {
        {"UTC", kMidnightUtc, "24"},
        {"UTC", kMidnightUtc + 5 * 3600, "05"},
        {"UTC", kMidnightUtc + 16 * 3600, "16"},
        // UTC+8 (POSIX writes the offset west of Greenwich).
        {"UTC-8", kMidnightUtc + 16 * 3600, "24"},
        {"UTC-8", kMidnightUtc + 21 * 3600, "05"},
        {"UTC-8", kMidnightUtc, "08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.time));
        test::ScopedEnv tz("TZ", c.zone);
        EXPECT_EQ(arena_rules::resetHourText(Value(c.time)), c.hour);
    }
    // The zone is pinned again for the fallback below, because time 0 falls on midnight only in
    // UTC; in UTC+8 it would read 08.
    test::ScopedEnv tz("TZ", "UTC");
    EXPECT_EQ(arena_rules::resetHourText(Value("soon")), "24");  // no number: time 0
}

// secondsLeft takes the end time and then now: 200 - 160 gives 40, while an end already past and
// an end that is no number both give 0. The two formatters agree below one day and differ above
// it: the weather text keeps only the days, the peak text adds the remaining clock.
TEST(ArenaRules, CountdownsNeverGoBelowZeroAndShowDaysTheirWay) {
    auto loaded = tsv::load(GAME_RES_DIR "/config");
    // A failed load ends the test here with its own message, before any text is compared.
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    const double dayAndThree = 86400 + 3 * 3600;
    EXPECT_EQ(arena_rules::secondsLeft(Value(100), 160), 0);
    EXPECT_EQ(arena_rules::secondsLeft(Value("x"), 160), 0);
    EXPECT_EQ(arena_rules::secondsLeft(Value(200), 160), 40);
    const std::string day = langtool::getStr("tian");
    EXPECT_EQ(arena_rules::weatherTimeLeft(dayAndThree), "1" + day);
    EXPECT_EQ(arena_rules::peakTimeLeft(dayAndThree), "1" + day + "03:00:00");
    // Two days and 59 seconds: the zero hours and minutes are still written, two digits each.
    EXPECT_EQ(arena_rules::peakTimeLeft(2 * 86400 + 59), "2" + day + "00:00:59");
    EXPECT_EQ(arena_rules::weatherTimeLeft(3725), "01:02:05");
    EXPECT_EQ(arena_rules::peakTimeLeft(3725), "01:02:05");
    EXPECT_EQ(arena_rules::weatherTimeLeft(0), "00:00:00");
    EXPECT_EQ(arena_rules::peakTimeLeft(-5), "00:00:00");
}

// The margin is strict: with now at 1000 an end of 1011 opens the arena and 1010 does not. Status
// 4 opens it whatever the end time says. In the other statuses a missing or textual end time keeps
// it closed.
TEST(ArenaRules, ThePeakArenaOpensWithMoreThanTenSecondsLeftOrWhenItsSeasonIsOver) {
    struct Case {
        const char* name;
        Value season;
        bool enters;
    };
    const double now = 1000;
    const Case cases[] = {
        {"11 s left", makeMap({{"status", 1}, {"endStatusTimer", now + 11}}), true},
        {"10 s left", makeMap({{"status", 1}, {"endStatusTimer", now + 10}}), false},
        {"round robin", makeMap({{"status", 3}, {"endStatusTimer", now + 600}}), true},
        {"over, ended long ago", makeMap({{"status", 4}, {"endStatusTimer", now - 600}}), true},
        {"no end time", makeMap({{"status", 2}}), false},
        {"end time of another kind", makeMap({{"status", 1}, {"endStatusTimer", "later"}}), false},
        {"no record", Value(), false},
        {"record of another kind", Value("season"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arena_rules::peakEnterable(c.season, now), c.enters);
    }
    // A status given as text is not converted; it counts as no status at all.
    EXPECT_EQ(arena_rules::peakStatus(makeMap({{"status", "3"}})), std::nullopt);
    EXPECT_EQ(arena_rules::peakStatus(makeMap({{"status", 3}})), 3);
}

// A nil rank leaves the key out, so the record has no rank, which differs from carrying a rank of
// the wrong kind.
Value opponent(const Value& rank, const char* name) {
    Value o = makeMap({{"name", name}});
    if (!rank.isNil()) o.set("rank", rank);
    return o;
}

std::vector<std::string> names(const std::vector<Value>& list) {
    std::vector<std::string> out;
    for (const Value& o : list)
        out.push_back(o.get("name").describe());
    return out;
}

// Equal ranks keep their input order, so b stays before g at rank 3. The missing rank of c and the
// textual rank of e both count as unranked and follow in list order. The entry that is no record
// is dropped: eight go in, seven come out.
TEST(ArenaRules, OpponentsSortByRankWithTheUnrankedLastInTheirOrder) {
    const Value list =
        makeList({opponent(Value(12), "a"), opponent(Value(3), "b"), opponent(Value(), "c"),
                  opponent(Value(9), "d"), opponent(Value("top"), "e"), opponent(Value(1), "f"),
                  "not a record", opponent(Value(3), "g")});
    EXPECT_EQ(names(arena_rules::sortedOpponents(list)),
              (std::vector<std::string>{"f", "b", "g", "d", "a", "c", "e"}));
    EXPECT_TRUE(arena_rules::sortedOpponents(Value("none")).empty());
}

TEST(ArenaRules, PowerSumsSlotNineAndTheFightIsOfferedOnlyAgainstABetterRank) {
    // The list holds eight slots, so an appended power lands in the ninth; a nil power leaves the
    // hero without that slot.
    auto hero = [](const Value& power) {
        Value h = makeList({1, 1, 1, 1, 1, 0, makeList({}), makeList({})});
        if (!power.isNil()) h.asTable().append(power);
        return h;
    };
    const Value team = makeMap({{"heros", makeMap({{"1", hero(Value(1200))},
                                                   {"2", hero(Value())},
                                                   {"3", hero(Value(800))},
                                                   {"4", hero(Value("many"))},
                                                   {"5", Value("broken")}})}});
    // 1200 + 800: the hero without a ninth slot, the one with text in it and the entry that is no
    // list each add nothing.
    EXPECT_EQ(arena_rules::opponentPower(team), 2000);
    EXPECT_EQ(arena_rules::opponentPower(makeMap({{"heros", "none"}})), 0);
    EXPECT_EQ(arena_rules::opponentPower(Value()), 0);

    // A smaller number is the better rank, so against 10 only 9 offers the fight. A missing rank
    // on their side or a textual one on the player's side refuses it.
    const Value mine(10);
    EXPECT_TRUE(arena_rules::offersFight(opponent(Value(9), "above"), mine));
    EXPECT_FALSE(arena_rules::offersFight(opponent(Value(10), "equal"), mine));
    EXPECT_FALSE(arena_rules::offersFight(opponent(Value(11), "below"), mine));
    EXPECT_FALSE(arena_rules::offersFight(opponent(Value(), "unranked"), mine));
    EXPECT_FALSE(arena_rules::offersFight(opponent(Value(9), "no rank of mine"), Value("ten")));
}

// The avatar number selects the figure: 100003 gives hero 3 without a skin, 208011 gives skin 8011
// on hero 1, and 902 passes through as its own card id. A fraction or a text gives no figure, even
// when its digits would match a hero.
TEST(ArenaRules, TheFigureIsTheAvatarsHeroItsSkinOrTheItemItself) {
    auto loaded = tsv::load(GAME_RES_DIR "/config");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    struct Case {
        const char* name;
        Value avatar;
        std::optional<Figure> figure;
    };
    const Case cases[] = {
        {"hero 3 in frame 1", Value(100003), Figure{3, 0}},
        {"skin 8011 of hero 1", Value(8011 + 200000), Figure{1, 8011}},
        {"an item", Value(902), Figure{902, 0}},
        {"a fraction", Value(100003.5), std::nullopt},
        {"a text", Value("100003"), std::nullopt},
        {"nothing", Value(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Figure> f = arena_rules::avatarFigure(c.avatar);
        ASSERT_EQ(f.has_value(), c.figure.has_value());
        // Both sides are known to be empty here, so there are no fields to compare.
        if (!f) continue;
        EXPECT_EQ(f->cardId, c.figure->cardId);
        EXPECT_EQ(f->skinId, c.figure->skinId);
    }
}

}  // namespace
