#pragma once
// Rules over the recharge catalogue (`recharge`: product id -> row) and the money-cat pull
// schedule (`money_cat`: pull n -> row): what the recharge store lists, the bonus a pack shows,
// the order fields of a purchase and the next money-cat pull.

#include <cstdint>
#include <map>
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

// --- VIP levels ---------------------------------------------------------------------------------
// The server-sent gift rows (`vipGift`): one per VIP level, with `vipLevel`, `needVipExp`, the
// optional `needVipSee`, the bag's items and its prices.

// The rows by `vipLevel`; rows without a whole-number `vipLevel` are left out.
std::map<int64_t, Value> vipGiftRows(const Value& vipGift);
// The largest level among the rows a player of VIP playerVip sees (no `needVipSee`, or one the
// player reaches); 0 without any.
int64_t highestVisibleVipLevel(const std::map<int64_t, Value>& rows, int64_t playerVip);
// The recharged gold still needed from exp to needExp: (needExp - exp) / 10 x ratio, rounded up.
int64_t vipGoldNeeded(double needExp, double exp, double ratio);

// One privilege line of a VIP level (design table `vip`).
struct VipPrivilege {
    int64_t id = 0;
    std::string textKey;  // `unlockKey`
    bool isNew = false;   // a new privilege; else one improved at the level
    bool isTop = false;   // `isTop` 1
    int64_t rank = 0;     // `rank`, 0 when missing
    Value times;          // type 2: the counter's "timesVip" column of the level
};
// The privileges of every level from 1 to highest, each level's list in its order: first the
// new ones and those with `isTop`, then the others; within each, `isTop` first, then higher
// rank, then lower id. Rows with `isHide` are left out. meinvKefu is the setting
// OPEN_MEINV_VIP_KEFU (the type 4 row is listed at it, at least 1, when it is 0 or more).
std::map<int64_t, std::vector<VipPrivilege>> vipPrivileges(const Value& vip,
                                                           const Value& functionOn,
                                                           const Value& functionTimes,
                                                           double meinvKefu, int64_t highest);

}  // namespace config
