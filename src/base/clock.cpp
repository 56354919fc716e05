#include "base/clock.h"

#include <chrono>
#include <cmath>

namespace clocks {

namespace {
double gFrameTime = 0;
std::function<double()> gDeviceSource;
std::function<double()> gServerSource;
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
    tzset();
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
    tzset();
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
    std::tm utc = utcTime(unixSeconds);
    utc.tm_isdst = 0;
    tzset();
    return unixSeconds - static_cast<int64_t>(std::mktime(&utc));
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
