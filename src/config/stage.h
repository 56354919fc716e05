#pragma once
// Rules over the stage table `instance`: the waves of a stage. The chapter rules (order, stars,
// chests, rewards and preview drops) are the UI kit's (uieasy/zone_easy.h).

#include <cstdint>
#include <vector>

#include "base/value.h"

namespace config {

struct MonsterEntry {
    int64_t cardId = 0;
    int64_t star = 1;
    int64_t quality = 1;
    int64_t level = 1;
    bool boss = false;
    bool placed = false;  // x or y given: the unit's place is fixed
    double x = 0;
    double y = 0;
    int64_t placeNumber = 0;  // position in the wave, from 1
};
struct Wave {
    std::vector<MonsterEntry> units;
    // The cell was one entry or a bare card id rather than a list of entries (worth a format
    // warning by the reader).
    bool singleEntry = false;
};
// The units of a wave cell: a list of entries {card id, star, quality, level, kind, x, y}, one
// entry on its own or a bare card id. Entries without a card id are skipped.
Wave waveOf(const Value& cell);
// The number of waves of a stage row: 3 with wave 3, else 2 with wave 2, else 1.
int waveCount(const Value& instanceRow);

}  // namespace config
