#include "base/clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace clocks {

namespace {
double gFrameTime = 0;
std::function<double()> gDeviceSource;
std::function<double()> gServerSource;

// The C library reads the zone again on every tzset() and mktime(): with TZ unset, that is a
// stat of /etc/localtime each time. Here the zone is read again only when TZ changes, and, with
// TZ unset, at most once a second, so a change of the system zone shows within a second.
// Results of mktime are kept for the zone they were computed in.
struct Zone {
    bool read = false;
    bool tzSet = false;
    std::string tz;
    double readAt = 0;
    uint64_t generation = 0;
};
Zone gZone;

constexpr double kSystemZoneRecheck = 1.0;

// Whether TZ reads as when the zone was last read.
bool sameTz(const char* tz) {
    return gZone.read && (tz ? gZone.tzSet && gZone.tz == tz : !gZone.tzSet);
}

// Brings the C library's zone up to date; returns the generation of the zone in use.
uint64_t currentZone() {
    const char* tz = std::getenv("TZ");
    const bool tzSet = tz != nullptr;
    if (sameTz(tz) && (tzSet || monotonicSeconds() - gZone.readAt < kSystemZoneRecheck))
        return gZone.generation;
    tzset();
    gZone.read = true;
    gZone.tzSet = tzSet;
    gZone.tz = tzSet ? tz : "";
    gZone.readAt = monotonicSeconds();
    return ++gZone.generation;
}

// The last standard offset computed, for the zone and second it was computed for.
struct StandardOffset {
    uint64_t generation = 0;
    int64_t unixSeconds = 0;
    int64_t offset = 0;
};
StandardOffset gStandardOffset;

}  // namespace

double frameTime() {
    return gFrameTime;
}
void advanceFrameTime(double dt) {
    gFrameTime += dt;
}
void resetFrameTime(double t) {
    gFrameTime = t;
}

double deviceTime() {
    if (gDeviceSource) return gDeviceSource();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t deviceSeconds() {
    return static_cast<int64_t>(std::floor(deviceTime()));
}

void setDeviceTimeSource(std::function<double()> source) {
    gDeviceSource = std::move(source);
}

std::tm deviceLocalTime(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    currentZone();
    localtime_r(&t, &out);
    return out;
}

std::tm utcTime(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

int64_t fromDeviceLocal(std::tm local) {
    currentZone();
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

int64_t fromUtc(std::tm utc) {
    return static_cast<int64_t>(timegm(&utc));
}

int64_t deviceZoneOffset(int64_t unixSeconds) {
    std::tm local = deviceLocalTime(unixSeconds);
    return static_cast<int64_t>(local.tm_gmtoff);
}

int64_t deviceStandardOffset(int64_t unixSeconds) {
    // The UTC wall clock read back as standard time of the device zone: mktime with tm_isdst 0
    // treats the fields as standard time even inside a daylight-saving period.
    StandardOffset& last = gStandardOffset;
    // Asked again within the same second: only a change of TZ can change the answer, so the
    // system zone is not looked at (the device clock bounds how long a change of it goes unseen).
    if (last.unixSeconds == unixSeconds && last.generation == gZone.generation &&
        sameTz(std::getenv("TZ"))) {
        return last.offset;
    }
    const uint64_t zone = currentZone();
    if (last.generation == zone && last.unixSeconds == unixSeconds) return last.offset;
    std::tm utc = utcTime(unixSeconds);
    utc.tm_isdst = 0;
    const int64_t offset = unixSeconds - static_cast<int64_t>(std::mktime(&utc));
    last = StandardOffset{zone, unixSeconds, offset};
    return offset;
}

double serverTime() {
    return gServerSource ? gServerSource() : deviceTime();
}
void setServerTimeSource(std::function<double()> source) {
    gServerSource = std::move(source);
}

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace clocks
