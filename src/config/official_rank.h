#pragma once
// Rules over the official rank tables (`guanpin`, `guanpin_worship`): promotion and tribute.

#include <cstdint>
#include <optional>
#include <string>

#include "base/value.h"
#include "config/item_count.h"

namespace config {

// The rank whose promotion waits for the protection time of the previous promotion.
inline constexpr int64_t kProtectedRank = 15;
inline constexpr int64_t kTopRank = 15;

// True while the protection after a promotion runs (server seconds; hours from the setting
// `DOMINATE_PROTECT_TIME`).
bool rankProtectionRunning(int64_t promotionTime, double protectHours, int64_t now);

struct PromotionCheck {
    bool allowed = false;
    int64_t costRenown = 0;
    // The text to show: "ui_military_jinsheng_ok" with the cost, or
    // "ui_military_jinsheng_condition" with the name of the rank below.
    std::string textKey;
    std::string rankBelowName;
};
// Whether the player may be promoted to `rank`: level and renown reach the row's needs, the rank
// is at most one above the player's, and, for the promotion from rank 14 to 15, no protection
// runs.
PromotionCheck promotionCheck(const Value& guanpin, int64_t rank, int64_t playerLevel,
                              int64_t renown, int64_t playerRank, bool protectionRunning);

enum class TributeRefusal { None, OwnRank, CostNotCovered, NoTimesLeft };
struct TributeCheck {
    TributeRefusal refusal = TributeRefusal::None;
    std::optional<ItemCount> cost;  // the first cost pair
    bool free = false;              // count 0: the row shows its free mark
    std::string tipKey;             // the tip of a refusal; empty when none applies
};
// Whether a tribute (a `guanpin_worship` row) may be paid to a rank holder.
TributeCheck tributeCheck(const Value& worshipRow, bool holderIsPlayer, const HeldCount& held,
                          int64_t timesLeft);

}  // namespace config
