/*
 * Fixes the boundaries of the guild activities: how an exploration's length is worded, when one
 * may start, what state a farm land is in and which crops may be planted. The farm test measures a
 * shipped crop row against absolute times in seconds, and the other tests need no table. Most
 * cases sit right on a limit or one step past it, so changing a strict comparison to an inclusive
 * one shows up.
 */
#include "config/guild_activity.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

using config::ExplorationRefusal;
using config::LandState;

TEST(ExplorationDuration, HoursAndMinutes) {
    struct Case {
        double hours;
        const char* key;
        int64_t h;
        int64_t m;
    };
    // From one hour up the text key has hours and minutes, so 1.5 becomes 1 and 30; below an hour
    // it has minutes alone, so 0.75 becomes 45.
    const Case cases[] = {
        {1.5, "shifen", 1, 30}, {0.75, "fenzhong", 0, 45}, {0.5, "fenzhong", 0, 30},
        {2, "shifen", 2, 0},    {1, "shifen", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        auto d = config::explorationDuration(c.hours);
        EXPECT_EQ(d.key, c.key);
        EXPECT_EQ(d.hours, c.h);
        EXPECT_EQ(d.minutes, c.m);
    }
}

TEST(ExplorationStart, RunningTasksAndSlots) {
    // The arguments are tasks running, tasks allowed, slots and slots filled. A start needs
    // running below allowed, so an allowance of 0 refuses even with nothing running, and all slots
    // must be filled, so 2 of 3 is refused.
    EXPECT_EQ(config::explorationStartCheck(0, 1, 2, 2), ExplorationRefusal::None);
    EXPECT_EQ(config::explorationStartCheck(1, 1, 2, 2), ExplorationRefusal::TooManyRunning);
    EXPECT_EQ(config::explorationStartCheck(0, 0, 1, 1), ExplorationRefusal::TooManyRunning);
    EXPECT_EQ(config::explorationStartCheck(0, 2, 3, 2), ExplorationRefusal::SlotsEmpty);
    EXPECT_STREQ(config::explorationTip(ExplorationRefusal::TooManyRunning),
                 "jtts_count_check_tip");
    EXPECT_STREQ(config::explorationTip(ExplorationRefusal::SlotsEmpty), "jtts_start_check_tip");
}

class FarmShipped : public ShippedTables {};

TEST_F(FarmShipped, LandStates) {
    Value crop = row("guild_tuntian", 0);  // grows 240 minutes, rests 480
    const int64_t t0 = 1700000000;
    const int64_t minute = 60;
    struct Case {
        const char* name;
        int64_t land;
        double open;
        // A plant or harvest time of 0 means that it has not happened.
        int64_t planted;
        int64_t harvested;
        int64_t now;
        LandState state;
    };
    // Limits are inclusive and end one second later: rest lasts through minute 480, Growing
    // through minute 120, half of the 240, and GrowingLate through minute 240. A harvest time is
    // looked at before the plant time. Locked applies once nothing is growing or resting, so a
    // crop on land 3 with 2 open still shows as Growing.
    const Case cases[] = {
        {"harvested 479 minutes ago", 1, 4, t0 - 900 * minute, t0, t0 + 479 * minute,
         LandState::Resting},
        {"harvested 480 minutes ago", 1, 4, t0 - 900 * minute, t0, t0 + 480 * minute,
         LandState::Resting},
        {"harvested 480 minutes and a second ago", 1, 4, t0 - 900 * minute, t0,
         t0 + 480 * minute + 1, LandState::Free},
        {"harvested 481 minutes ago", 1, 4, t0 - 900 * minute, t0, t0 + 481 * minute,
         LandState::Free},
        {"never planted", 2, 4, 0, 0, t0, LandState::Free},
        {"planted 100 minutes ago", 1, 4, t0, 0, t0 + 100 * minute, LandState::Growing},
        {"planted 130 minutes ago", 1, 4, t0, 0, t0 + 130 * minute, LandState::GrowingLate},
        {"planted 120 minutes ago", 1, 4, t0, 0, t0 + 120 * minute, LandState::Growing},
        {"planted 120 minutes and a second ago", 1, 4, t0, 0, t0 + 120 * minute + 1,
         LandState::GrowingLate},
        {"planted 240 minutes ago", 1, 4, t0, 0, t0 + 240 * minute, LandState::GrowingLate},
        {"planted 240 minutes and a second ago", 1, 4, t0, 0, t0 + 240 * minute + 1,
         LandState::Ripe},
        {"a harvest time decides over the plant time", 1, 4, t0 + 10, t0, t0 + 20,
         LandState::Resting},
        {"land beyond the open ones", 3, 2, 0, 0, t0, LandState::Locked},
        {"a growing crop on a land beyond the open ones", 3, 2, t0, 0, t0 + minute,
         LandState::Growing},
        {"a resting land beyond the open ones, rested", 3, 2, t0 - 900 * minute, t0,
         t0 + 481 * minute, LandState::Locked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config::farmLand(c.land, c.open, crop, c.planted, c.harvested, c.now).state,
                  c.state);
    }
    // until is the moment the rest ends, harvest time plus rest time, and not the seconds
    // remaining.
    EXPECT_EQ(config::farmLand(1, 4, crop, 0, t0, t0).until, t0 + 480 * minute);
    // A crop without its row: the land is free, or locked beyond the open ones.
    EXPECT_EQ(config::farmLand(1, 4, Value(), t0, 0, t0 + 1).state, LandState::Free);
    // With its row, a crop planted here would show as Growing; without it the plant time is
    // ignored and the lock shows.
    EXPECT_EQ(config::farmLand(3, 2, Value(), t0, 0, t0 + 1).state, LandState::Locked);
}

TEST(FarmCrops, KindsUpToTheTechnologyValue) {
    EXPECT_TRUE(config::cropKindAllowed(0, 0));
    EXPECT_FALSE(config::cropKindAllowed(1, 0));
    // The value is an inclusive upper limit for the kind: 1 refuses kind 2, and 2 admits it.
    EXPECT_FALSE(config::cropKindAllowed(2, 1));
    EXPECT_TRUE(config::cropKindAllowed(2, 2));
}

}  // namespace
