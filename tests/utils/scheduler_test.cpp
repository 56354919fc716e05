/*
 * Tests the Scheduler by driving update() with hand-picked time steps, so no real clock is
 * involved. Callbacks note their runs in captured locals, and the checks compare these with the
 * expected order or count. An entry with interval 0 is silent on the first update after it was
 * scheduled and runs on the ones after that, so the interval-0 tests update at least twice before
 * they look.
 */
#include "utils/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_hook.h"

namespace {

// The updates (from 1) on which a callback ran.
std::vector<int> firingUpdates(double interval, double delay, std::vector<double> dts) {
    Scheduler s;
    std::vector<int> fired;
    int update = 0;
    s.schedule([&] { fired.push_back(update); }, interval, delay);
    for (double dt : dts) {
        // The callback reads this counter by reference, so it has to go up before s.update() runs.
        ++update;
        s.update(dt);
    }
    return fired;
}

TEST(Scheduler, WhenEntriesFire) {
    struct Case {
        const char* name;
        double interval, delay;
        std::vector<double> dts;
        std::vector<int> expected;
    };
    const std::vector<double> halves(8, 0.5);
    // With delay 2, four halves pass before the interval starts, and two more bring the first call
    // on update 6. The 5 s step gives one call, not five: the backlog is worked off one call per
    // update up to update 7, and 8 and 9 are silent.
    const Case cases[] = {
        {"interval 1, updates of 0.5 s", 1, 0, halves, {2, 4, 6, 8}},
        {"delay 2", 1, 2, halves, {6, 8}},
        {"one long update", 1, 0, {0.1, 5, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {2, 3, 4, 5, 6, 7}},
        {"every frame", 0, 0, {0.1, 0.1, 0.1}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firingUpdates(c.interval, c.delay, c.dts), c.expected);
    }
}

TEST(Scheduler, TagsAndOrder) {
    Scheduler s;
    std::string order;
    // Entries without a tag are numbered downwards from -1. Callbacks run by ascending tag, not by
    // order of scheduling: -2, -1, 1, 5 gives "gfop".
    EXPECT_EQ(s.schedule([&] { order += "f"; }, 0), -1);
    EXPECT_EQ(s.schedule([&] { order += "g"; }, 0), -2);
    EXPECT_EQ(s.schedule([&] { order += "p"; }, 0, 0, 5), 5);
    EXPECT_EQ(s.schedule([&] { order += "o"; }, 0, 0, 1), 1);
    s.update(0.1);
    s.update(0.1);
    EXPECT_EQ(order, "gfop");

    // Same tag replaces.
    order.clear();
    s.schedule([&] { order += "h"; }, 0, 0, 5);
    s.update(0.1);
    s.update(0.1);
    // The replacement starts afresh, so it misses the first update like a new entry.
    EXPECT_EQ(order,
              "gfo"
              "gfoh");
    EXPECT_EQ(s.size(), 4u);

    s.schedule([] {}, 1);
    s.unSchedulerAll();
    EXPECT_EQ(s.size(), 0u);
    // The entry before the clearing took -3; clearing does not restart the numbering.
    EXPECT_EQ(s.schedule([] {}), -4);
}

TEST(Scheduler, OnlyAnExactFalseEnds) {
    Scheduler s;
    int boolCalls = 0, nilCalls = 0, zeroCalls = 0;
    s.schedule([&] { return ++boolCalls < 2; }, 0);
    s.schedule(
        [&]() -> Value {
            ++nilCalls;
            return Value();
        },
        0);
    s.schedule(
        [&]() -> Value {
            ++zeroCalls;
            return Value(0);
        },
        0);
    for (int i = 0; i < 6; ++i)
        s.update(0.1);
    // Six updates allow five calls. Only the bool entry returns false, on its second call; nil and
    // the number 0 keep an entry alive.
    EXPECT_EQ(boolCalls, 2);
    EXPECT_EQ(nilCalls, 5);
    EXPECT_EQ(zeroCalls, 5);
    EXPECT_EQ(s.size(), 2u);
}

TEST(Scheduler, ChangesDuringAnUpdate) {
    Scheduler s;
    std::string log;
    Scheduler::Tag late = 0;
    s.schedule(
        [&] {
            log += "a";
            s.unSchedule(2);
            late = s.schedule([&] { log += "n"; }, 0);  // waits for the next update
            s.unSchedule(0);                            // its own entry
        },
        0, 0, 0);
    s.schedule([&] { log += "b"; }, 0, 0, 2);
    s.schedule([&] { log += "c"; }, 0, 0, 3);
    s.update(0.1);
    s.update(0.1);
    // "b" never runs, because the entry with tag 0 removes it earlier in the same update.
    EXPECT_EQ(log, "ac");
    s.update(0.1);
    EXPECT_EQ(log,
              "ac"
              "c");
    s.update(0.1);
    // The late entry got a negative tag, so it runs before tag 3.
    EXPECT_EQ(log,
              "acc"
              "nc");
    EXPECT_TRUE(s.has(late));
    EXPECT_FALSE(s.has(0));
}

TEST(Scheduler, AThrowingCallbackIsReportedAndKeepsItsPace) {
    std::vector<std::string> errors;
    ErrorHook old =
        setErrorHook([&](std::string_view m, std::string_view) { errors.emplace_back(m); });
    Scheduler s;
    int failing = 0, after = 0;
    s.schedule(
        [&] {
            ++failing;
            throw std::runtime_error("timer failed");
        },
        1, 0, 1);
    s.schedule([&] { ++after; }, 1, 0, 2);
    for (int i = 0; i < 6; ++i)
        s.update(0.5);
    // The test's hook writes to the local vector, so the old hook goes back before that goes out
    // of scope.
    setErrorHook(std::move(old));
    // Six halves make three intervals. A throw neither ends its own entry nor keeps tag 2 from
    // running.
    EXPECT_EQ(failing, 3);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
