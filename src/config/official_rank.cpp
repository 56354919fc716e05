/*
 * Decides whether a promotion or a tribute is allowed and picks the text key to show with the
 * answer. The result of rankProtectionRunning is meant to be handed to promotionCheck as its last
 * argument; tributeCheck stands apart.
 */
#include "config/official_rank.h"

namespace config {

// A promotion at 1000 with 2 protected hours runs until 8200, and at exactly 8200 it is over. A
// time of 0 or less means no promotion to protect.
bool rankProtectionRunning(int64_t promotionTime, double protectHours, int64_t now) {
    if (promotionTime <= 0) return false;
    return static_cast<double>(now) < static_cast<double>(promotionTime) + protectHours * 3600.0;
}

PromotionCheck promotionCheck(const Value& guanpin, int64_t rank, int64_t playerLevel,
                              int64_t renown, int64_t playerRank, bool protectionRunning) {
    PromotionCheck c;
    Value row = guanpin.get(rank);
    c.costRenown = row.getInt("costRenown");
    // The table test comes first so that a rank without a row is refused, whatever its needs would
    // read as.
    c.allowed = row.isTable() && playerLevel >= row.getInt("needLevel") &&
                renown >= row.getInt("needRenown") && rank <= playerRank + 1 &&
                !(rank == kProtectedRank && protectionRunning);
    if (c.allowed) {
        c.textKey = "ui_military_jinsheng_ok";
    } else {
        c.textKey = "ui_military_jinsheng_condition";
        c.rankBelowName = guanpin.get(rank - 1).getString("levelName");
    }
    return c;
}

// Refusals are ranked: own rank, then cost, then remaining times. A player short of both currency
// and times gets CostNotCovered, which leaves tipKey empty.
TributeCheck tributeCheck(const Value& worshipRow, bool holderIsPlayer, const HeldCount& held,
                          int64_t timesLeft) {
    TributeCheck c;
    c.cost = firstItemCount(worshipRow.get("cost"));
    // A row without a readable cost is free too. The cost check below relies on this: when free is
    // false, `cost` is known to hold a value.
    c.free = !c.cost || c.cost->count == 0;
    if (holderIsPlayer) {
        c.refusal = TributeRefusal::OwnRank;
        c.tipKey = "ui_military_chaogong_not_ziji";
    } else if (!c.free && held(c.cost->id) < c.cost->count) {
        // The caller sends the player to the currency's source.
        c.refusal = TributeRefusal::CostNotCovered;
    } else if (timesLeft <= 0) {
        c.refusal = TributeRefusal::NoTimesLeft;
        c.tipKey = "net_server_error_205";
    }
    return c;
}

}  // namespace config
