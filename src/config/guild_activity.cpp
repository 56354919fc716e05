#include "config/guild_activity.h"

#include <cmath>

namespace config {

TaskDuration explorationDuration(double taskTimeHours) {
    // Whole minutes first, so 0.75 h is 45 minutes whatever the binary fraction.
    const int64_t total = std::llround(taskTimeHours * 60.0);
    TaskDuration d;
    d.hours = total / 60;
    d.minutes = total % 60;
    d.key = d.hours > 0 ? "shifen" : "fenzhong";
    return d;
}

ExplorationRefusal explorationStartCheck(int64_t running, double allowed, int64_t slots,
                                         int64_t filled) {
    if (static_cast<double>(running) >= allowed) return ExplorationRefusal::TooManyRunning;
    if (filled < slots) return ExplorationRefusal::SlotsEmpty;
    return ExplorationRefusal::None;
}

const char* explorationTip(ExplorationRefusal r) {
    switch (r) {
        case ExplorationRefusal::TooManyRunning:
            return "jtts_count_check_tip";
        case ExplorationRefusal::SlotsEmpty:
            return "jtts_start_check_tip";
        case ExplorationRefusal::None:
            break;
    }
    return "";
}

LandStatus farmLand(int64_t land, double openLands, const Value& cropRow, int64_t plantTime,
                    int64_t harvestTime, int64_t now) {
    const LandStatus idle{
        static_cast<double>(land) > openLands ? LandState::Locked : LandState::Free, 0};
    // A crop without its row leaves the land idle.
    if (!cropRow.isTable()) return idle;
    // A harvest time decides while it is set: the land rests, then is idle again. Each state
    // lasts up to and including its end second; a growing or resting crop shows even on a
    // land the technology no longer opens.
    if (harvestTime > 0) {
        const int64_t freeAt = harvestTime + cropRow.getInt("recoveryTime") * 60;
        if (now <= freeAt) return {LandState::Resting, freeAt};
        return idle;
    }
    if (plantTime > 0) {
        const int64_t grow = cropRow.getInt("growthTime") * 60;
        const int64_t half = plantTime + grow / 2;
        const int64_t ripe = plantTime + grow;
        if (now <= half) return {LandState::Growing, half};
        if (now <= ripe) return {LandState::GrowingLate, ripe};
        return {LandState::Ripe, 0};
    }
    return idle;
}

bool cropKindAllowed(int64_t kind, double highestKind) {
    return static_cast<double>(kind) <= highestKind;
}

}  // namespace config
