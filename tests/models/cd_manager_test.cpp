#include "models/cd_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "log_capture.h"
#include "model_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RegenerationTimers : public test::GameModelFixture {
protected:
    // A login at the start time: the player record and the status record of one reply.
    void login(const std::string& player, const std::string& status) {
        sync(R"({"time": )" + std::to_string(test::kStartTime) + R"(, "autoStore": {"0": )" +
             player + R"(}, "status": )" + status + "}");
        log_.clear();
    }
    int64_t stamina() const { return model_->player().getInt("pveStamina"); }
    TimerRecord timer(const char* name) const {
        std::optional<TimerRecord> t = model_->cdManager().getTimerInfo(name);
        EXPECT_TRUE(t.has_value()) << name;
        return t.value_or(TimerRecord{});
    }
    // One frame's step after the clock moved.
    void stepAfter(double seconds) {
        advance(seconds);
        model().update(1.0 / 60);
    }
};

TEST_F(RegenerationTimers, APointFallsDueOnceTheClockIsStrictlyPastCd) {
    login(R"({"level": 5, "pveStamina": 10})", R"({"pveStamina": {"countDown": 5}})");
    EXPECT_DOUBLE_EQ(timer("pveStamina").cd, test::kStartTime + 5);
    EXPECT_DOUBLE_EQ(timer("pveStamina").maxVal, 100);
    EXPECT_DOUBLE_EQ(timer("pveStamina").interval, 180);

    stepAfter(5);
    EXPECT_EQ(stamina(), 10);
    EXPECT_THAT(log_.names(), IsEmpty());

    stepAfter(1);
    EXPECT_EQ(stamina(), 11);
    EXPECT_THAT(log_.names(), ElementsAre("currencyRefresh", "itemRefresh"));
    EXPECT_DOUBLE_EQ(timer("pveStamina").cd, test::kStartTime + 6 + 180);

    model().update(1.0 / 60);  // the same second again
    stepAfter(180);
    EXPECT_EQ(stamina(), 11);
    stepAfter(1);
    EXPECT_EQ(stamina(), 12);
}

// A reply's status timers count from the whole second of the reply's time, which the server
// clock takes; a reply without a time counts from the server clock as it runs.
TEST_F(RegenerationTimers, AReplysTimersCountFromItsTimeOrTheRunningClock) {
    struct Case {
        const char* what;
        std::string time;  // the reply's time member, or empty
        double away;       // seconds the device clock moved after the login
        double cd;
    };
    const Case cases[] = {
        {"a whole time", std::to_string(int64_t(test::kStartTime) + 100), 30,
         test::kStartTime + 100 + 5},
        {"a time within a second", std::to_string(int64_t(test::kStartTime) + 100) + ".75", 30,
         test::kStartTime + 100 + 5},
        {"no time", "", 30, test::kStartTime + 30 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device_ = test::kStartTime;
        login(R"({"level": 5, "pveStamina": 10})", R"({"pveStamina": {"countDown": 60}})");
        advance(c.away);
        sync(std::string("{") + (c.time.empty() ? "" : R"("time": )" + c.time + ", ") +
             R"("status": {"pveStamina": {"countDown": 5}}})");
        EXPECT_DOUBLE_EQ(timer("pveStamina").cd, c.cd);
    }
}

TEST_F(RegenerationTimers, AStepAddsAtMostOnePointBelowTheMaximum) {
    struct Case {
        const char* name;
        int64_t stamina;
        double away;
        int64_t expected;
    };
    const Case cases[] = {
        {"below", 10, 6, 11},
        {"suspended for ten minutes", 10, 600, 11},
        {"at the maximum", 100, 6, 100},
        {"above the maximum", 120, 600, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_ = test::kStartTime;
        login(R"({"level": 5, "pveStamina": )" + std::to_string(c.stamina) + "}",
              R"({"pveStamina": {"countDown": 5}})");
        stepAfter(c.away);
        EXPECT_EQ(stamina(), c.expected);
        EXPECT_EQ(log_.entries.size(), c.expected != c.stamina ? 2u : 0u);
    }
}

TEST_F(RegenerationTimers, ALevelUpRaisesTheStaminaMaximumAtOnce) {
    login(R"({"level": 1, "pveStamina": 60})", R"({"pveStamina": {"countDown": 0}})");
    EXPECT_DOUBLE_EQ(timer("pveStamina").maxVal, 60);
    stepAfter(1);
    EXPECT_EQ(stamina(), 60);

    sync(R"({"autoStore": {"0": {"level": 5}}})");
    EXPECT_DOUBLE_EQ(timer("pveStamina").maxVal, 100);
    stepAfter(181);
    EXPECT_EQ(stamina(), 61);
}

TEST_F(RegenerationTimers, TheSkillPointMaximumFollowsTheVipLevel) {
    login(R"({"level": 5, "vip": 2, "skillPt": 5})", R"({"skillPt": {"countDown": 10}})");
    EXPECT_DOUBLE_EQ(timer("skillPt").maxVal, 24);
    EXPECT_DOUBLE_EQ(timer("skillPt").interval, 200);
    struct Case {
        const char* player;
        double expected;
    };
    const Case cases[] = {
        {R"({"vip": 1})", 22},
        {R"({"vip": 3})", 20},  // no column for VIP 3: no fall-back to VIP 2
        {R"({"silver": 5})", 20},
        {R"({"vip": 0})", 20},
        {R"({"vip": 2})", 24},   // a level read before reads its own column again
        {R"({"vip": 70})", 20},  // past the levels whose column names are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        sync(std::string(R"({"autoStore": {"0": )") + c.player + "}}");
        EXPECT_DOUBLE_EQ(timer("skillPt").maxVal, c.expected);
    }
}

TEST_F(RegenerationTimers, WithIntervalZeroAPointPerSecondUpToTheMaximum) {
    login(R"({"skillPt": 1})", "{}");
    Ref<ModelBase> player(&model().player());
    model().cdManager().addTimer("skillPt", player, "player", 0, Value(0), 4);
    for (int second = 1; second <= 5; ++second) {
        stepAfter(1);
        model().update(1.0 / 60);  // a second frame within the same second adds nothing
    }
    EXPECT_EQ(model().player().getInt("skillPt"), 4);

    model().cdManager().addTimer("skillPt", player, "player", 0, Value(0), 10, TimerOnce::Yes);
    stepAfter(3);
    EXPECT_EQ(model().player().getInt("skillPt"), 4);
}

TEST_F(RegenerationTimers, AStatusBeforeThePlayerRecordStartsNoTimer) {
    test::LogCapture logs;
    sync(R"({"status": {"pveStamina": {"countDown": 5}, "skillPt": {"countDown": 5}}})");
    EXPECT_TRUE(logs.contains("add timer error, no keyStr:pveStamina in model:player "));
    EXPECT_FALSE(model().cdManager().getTimerInfo("pveStamina").has_value());
    EXPECT_FALSE(model().cdManager().getTimerInfo("skillPt").has_value());

    // Without timers a level change refreshes nothing, and no step adds anything.
    sync(R"({"autoStore": {"0": {"level": 5, "pveStamina": 3}}})");
    stepAfter(600);
    EXPECT_EQ(stamina(), 3);
}

}  // namespace
