#pragma once
// Records of the suit screen's tests as the server sends them: a hero at a level and a treasure
// entry.

#include <cstdint>
#include <utility>

#include "base/value.h"

namespace test {

// A hero at star 3 and quality 3 at the level.
inline Value suitHero(int64_t id, int64_t level) {
    return makeList({id, 3, 0, 3, level, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 100, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// A treasure entry: strengthen level, treasure id, wearer (0 free), star, gem ids.
inline Value treasureEntry(int64_t treasureId, int64_t level, int64_t wearer, int64_t star = 0,
                           Value gems = makeList({})) {
    return makeList({level, treasureId, wearer, star, std::move(gems)});
}

}  // namespace test
