#pragma once
// The peak season record (entry 4 of record 11 of the server's extra records), as the arena
// screens read it; nil without one.

#include <cstdint>

#include "base/value.h"
#include "uieasy/screen_host.h"

namespace arena_rules {

inline Value peakSeason() {
    constexpr int64_t kServerEventModule = 11;
    constexpr int64_t kPeakSeason = 4;
    const uieasy::ScreenHost& h = uieasy::screenHost();
    return h.serverExInfo ? h.serverExInfo(kServerEventModule).get(kPeakSeason) : Value();
}

}  // namespace arena_rules
