#include "base/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace {

// Restores the process's TZ after each case.
class DeviceZone : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// 2024-07-01 12:00:00 UTC: summer in the north, winter in the south.
constexpr int64_t kJuly2024 = 1719835200;

TEST_F(DeviceZone, ConversionsFollowEveryChangeOfTz) {
    struct Case {
        const char* tz;
        int64_t offset;
        int64_t standard;
        int hour;
    };
    // Each zone twice, at the same moment, so a result kept from another zone shows.
    const Case cases[] = {
        {"UTC", 0, 0, 12},
        {"Asia/Tokyo", 9 * 3600, 9 * 3600, 21},
        {"America/New_York", -4 * 3600, -5 * 3600, 8},
        {"Asia/Tokyo", 9 * 3600, 9 * 3600, 21},
        {"Australia/Sydney", 10 * 3600, 10 * 3600, 22},
        {"UTC", 0, 0, 12},
        {"America/New_York", -4 * 3600, -5 * 3600, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        // No tzset() here: the clocks notice the change themselves.
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(clocks::deviceZoneOffset(kJuly2024), c.offset);
        EXPECT_EQ(clocks::deviceStandardOffset(kJuly2024), c.standard);
        std::tm local = clocks::deviceLocalTime(kJuly2024);
        EXPECT_EQ(local.tm_hour, c.hour);
        EXPECT_EQ(clocks::fromDeviceLocal(local), kJuly2024);
    }
}

TEST_F(DeviceZone, StandardOffsetOfEachMomentInADaylightSavingZone) {
    setenv("TZ", "Europe/Berlin", 1);
    // Winter, summer and winter again, one after the other: each moment gives its own answer.
    const std::pair<int64_t, int64_t> moments[] = {
        {1704110400, 3600}, {kJuly2024, 3600}, {1733054400, 3600}};
    for (const auto& [t, standard] : moments) {
        SCOPED_TRACE(t);
        EXPECT_EQ(clocks::deviceStandardOffset(t), standard);
        EXPECT_EQ(clocks::deviceZoneOffset(t), t == kJuly2024 ? 7200 : 3600);
    }
}

}  // namespace
