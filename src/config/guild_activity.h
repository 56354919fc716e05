#pragma once
// Rules over the guild exploration and farm tables (`guild_tansuo_renwu`, `guild_tuntian`).

#include <cstdint>
#include <string>

#include "base/value.h"

namespace config {

struct TaskDuration {
    std::string key;  // "shifen" (hours and minutes) or "fenzhong" (minutes)
    int64_t hours = 0;
    int64_t minutes = 0;
};
// How a task of `taskTime` hours is shown: whole hours and the rest in minutes.
TaskDuration explorationDuration(double taskTimeHours);

enum class ExplorationRefusal { None, TooManyRunning, SlotsEmpty };
// Whether a task may start: fewer running tasks than the technology {1, 5} allows, and every
// slot filled.
ExplorationRefusal explorationStartCheck(int64_t running, double allowed, int64_t slots,
                                         int64_t filled);
// The tip of a refusal ("jtts_count_check_tip", "jtts_start_check_tip"); empty for None.
const char* explorationTip(ExplorationRefusal r);

enum class LandState {
    Locked,  // beyond the lands the technology {1, 2} opens
    Free,
    Resting,      // harvested, resting for `recoveryTime` minutes
    Growing,      // first half of `growthTime`
    GrowingLate,  // second half
    Ripe,
};
struct LandStatus {
    LandState state = LandState::Free;
    int64_t until = 0;  // server time the state ends; 0 when it lasts
};
// The state of farm land n (1 to 4) at server time now. cropRow: the `guild_tuntian` row of the
// land's crop (nil: nothing planted); plantTime, harvestTime: the land's record (0 when unset),
// in server seconds. A set harvest time decides over the plant time; each state lasts up to and
// including its end second.
LandStatus farmLand(int64_t land, double openLands, const Value& cropRow, int64_t plantTime,
                    int64_t harvestTime, int64_t now);

// Whether crop kind k may be planted: k at most the technology {1, 3}'s value (else the tip
// "jttt_use_feiliao_tip").
bool cropKindAllowed(int64_t kind, double highestKind);

}  // namespace config
