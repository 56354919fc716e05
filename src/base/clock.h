#pragma once
// The client's clocks. No other code reads the wall clock.
//
// - Frame time: seconds of frames run so far, advanced by the Director with each frame's dt.
// - Device time: Unix seconds of the device, and the device's zone through the C library.
// - Server time: a seam that the server clock of the utilities fills; until then device time.
// Each is injectable, so tests run on virtual time.

#include <cstdint>
#include <ctime>
#include <functional>

namespace clocks {

// Frame time.
double frameTime();
void advanceFrameTime(double dt);
void resetFrameTime(double t = 0);

// Device time (Unix seconds, with fraction).
double deviceTime();
int64_t deviceSeconds();
// Replaces the device clock; an empty function restores the real one.
void setDeviceTimeSource(std::function<double()> source);

// Calendar conversions of the C library: the device zone (TZ) and UTC.
std::tm deviceLocalTime(int64_t unixSeconds);
std::tm utcTime(int64_t unixSeconds);
int64_t fromDeviceLocal(std::tm local);  // mktime; tm_isdst from the zone
int64_t fromUtc(std::tm utc);            // timegm
// The device zone's offset from UTC at that moment, in seconds (daylight saving included).
int64_t deviceZoneOffset(int64_t unixSeconds);
// The device zone's standard offset from UTC at that moment: daylight saving left out.
int64_t deviceStandardOffset(int64_t unixSeconds);

// Server time seam.
double serverTime();
void setServerTimeSource(std::function<double()> source);

// A monotonic clock for measuring durations (statistics, benchmarks), never for game logic.
double monotonicSeconds();

}  // namespace clocks
