#pragma once
// Rules over the recharge catalogue (`recharge`: product id -> row) and the money-cat pull
// schedule (`money_cat`: pull n -> row): what the recharge store lists, the bonus a pack shows,
// the order fields of a purchase and the next money-cat pull.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace config {

// The column of a product's store identifier: "rechargeItem" followed by the platform word with
// its first letter in upper case ("ios" -> "rechargeItemIos"), then "_" and the sub-channel's
// recharge item id when it sets one (a text or a number; nil: none).
std::string rechargeItemColumn(std::string_view platform, const Value& channelItemId = Value());

enum class StoreBuild { Device, Desktop };

// The product ids the recharge store lists: rows with `show` 1, on devices only those whose
// identifier column for the platform (without the channel suffix) holds a text that is not
// empty; ordered by `rank` ascending, equal ranks by product id.
std::vector<int64_t> rechargeStoreList(const Value& recharge, std::string_view platform,
                                       StoreBuild build);

enum class BonusKind { None, Multiplier, Extra };
struct PackBonus {
    BonusKind kind = BonusKind::None;
    double multiplier = 0;  // Multiplier: the tile shows it followed by the text of "times"
    double extraGold = 0;   // recharged gold the confirmation panel lists as extra
};
// The bonus shown for a pack (its row, the product id). activityMultiplier is what the
// recharge-multiplier activity gives the product, 0 when it gives none. Until the one-off flags
// (module record 3) hold "recharge" followed by the product id, a positive `firstGold` stands
// in for a multiplier of 1 or less. A multiplier above 1 adds `gold` x (m - 1); otherwise a
// positive `extraGold` is added; otherwise nothing.
PackBonus packBonus(const Value& row, int64_t productId, double activityMultiplier,
                    const Value& flags);

// What the purchase flow takes from a row; a product without a row reads as an empty row.
struct RechargeOrder {
    std::string storeItem;  // the identifier column's text, "" when absent
    double price = -1;      // -1 when absent
    std::string goodsName;  // "" when absent
    // On devices a product without a store identifier cannot be bought: the flow stops with a
    // tip before it sends anything.
    bool buyableOnDevice() const { return !storeItem.empty(); }
};
RechargeOrder rechargeOrder(const Value& row, std::string_view platform,
                            const Value& channelItemId = Value());

struct MoneyCatPull {
    int64_t cost = 0;    // gold (item 10002)
    int64_t maxGet = 0;  // the largest payout, shown beside the cost
    bool goldCovers = false;
};
// The next pull after pullsDone pulls; none beyond the last row.
std::optional<MoneyCatPull> nextMoneyCatPull(const Value& moneyCat, int64_t pullsDone,
                                             int64_t gold);

// The picture of a server-sent month card row: its `img` followed by ".astc", when `img` is a
// confined name (server_picture.h); none otherwise.
std::optional<std::string> monthCardPicture(const Value& monthCardRow);

}  // namespace config
