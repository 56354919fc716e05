#pragma once
// The rules of the welfare hub's purchase pages (the growth fund and the month cards), read from
// the records. Pure: they take the records and give what the pages draw. Fields of the wrong kind
// count as absent.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace purchase {

// ---- Month cards

// The cards the page shows: every card id of the rows (card id -> row) that is on sale or owned
// (an entry in the owned record), in ascending id order.
std::vector<int64_t> shownCards(const Value& cardRows, const Value& onSale, const Value& owned);
// The purchase kind of the card with the highest id; -1 without cards or without a number there.
int64_t cardActiveType(const Value& cardRows);
// The card ids on sale: field 1 of row 1 of the activity's rows (a list, or one bare id), as a
// set; empty when absent.
Value cardsOnSale(const Value& activityRows);

enum class CardState { NotOwned, Claimable, Taken, Renewable };
// An owned card's expiry (entry [1]); 0 when it is no number.
double cardExpiry(const Value& entry);
// Whether today's reward is taken (entry [2] present and not false).
bool cardTakenToday(const Value& entry);
// The state of a card from its entry (nil when not owned) and its days left.
CardState cardState(const Value& entry, int64_t daysLeft);
// An off-sale card leaves the page when its days left are below 1, or 1 with today's reward
// taken: nothing more can be done with it.
bool cardLeavesPage(bool onSale, const Value& entry, int64_t daysLeft);

inline constexpr double kAwardsWidth = 480;
inline constexpr double kAwardGap = 16;
// The scale of n daily reward icons of width w: 1 while they fit in 480 with gaps of 16.
double awardScale(size_t n, double iconWidth);
// The list's left padding that centres up to three cards; 0 for more.
double centringPadding(double listWidth, double itemsWidth, size_t count);

// ---- Growth fund

struct FundPurchase {
    bool realMoney = false;
    int64_t currencyId = 0;             // the currency paid (0 for real money or when absent)
    double cost = 0;                    // the amount, or the recharge row's price
    std::optional<int64_t> rechargeId;  // the recharge product of a real-money fund
    Value activeType;                   // row 1 field 4, 0 when absent
};
// Row 1 of the fund: field 1 the currency (1 real money), field 2 the product or the amount.
FundPurchase fundPurchase(const Value& rows);

// Field 3 of a row: {condition value, shown value}; the condition 9999 when absent.
inline constexpr double kNoCondition = 9999;
double fundCondition(const Value& row);
// The condition as a text shows it: 0 when absent.
double fundConditionShown(const Value& row);
double fundShownValue(const Value& row);

struct FundPlayer {
    int64_t activityId = 82;
    bool bought = false;
    double vip = 0;
    double needVip = 0;
    double level = 0;
    std::optional<double> loginDays;
};
// Whether row i (its row given) can be claimed now; claimed rows are not looked at.
bool fundRowClaimable(const FundPlayer& p, const Value& row);
// Bought once `active` is present and not false.
bool fundBought(const Value& progress);

// The picture of a row by its first reward: gold and recharged gold have one; nothing else.
std::optional<std::string> fundRowPicture(const Value& rewardItemId, int64_t index);

// ---- Privilege days

// The whole days left of the privilege ending at stillTimer (0 when it is no number): a begun
// day counts whole; 0 once it has ended.
int64_t privilegeDaysLeft(const Value& stillTimer, double now);
enum class PrivilegeRow { Buy = 1, Claim = 2, Taken = 3 };
// A reward row (2 on): taken once recordBuy[index] is above 0; else claimed when it is free
// (product 0 or none) or the privilege lasts; else bought.
PrivilegeRow privilegeRow(const Value& row, int64_t index, const Value& progress, double now);

// The reward grid of the privilege rows: icon k (from 1) at column -0.5 for k 1 and 3, +0.5
// otherwise, and line -floor((k - 1) / 2), in cells.
std::pair<double, double> privilegeCell(int64_t k);

}  // namespace purchase
