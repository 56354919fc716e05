/*
 * Turns the raw records of two purchase pages into plain answers: which cards to list and in what
 * state, what the fund costs and which of its rows can be claimed, and how icons are scaled and
 * placed. The functions keep no state; the one outside lookup is the recharge row of a real-money
 * fund. Numbers pass through two small helpers that replace a non-number with nothing or with a
 * chosen default. For cards the results chain: the set on sale feeds the choice of shown cards,
 * and a card's entry with its days left then gives its state and whether it leaves the page.
 */
#include "views/activity/purchase_rules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"

namespace purchase {

namespace {

// The cast drops any fraction toward zero, so 3.9 gives 3. Nothing is returned for a non-number,
// which lets callers tell it from a real 0.
std::optional<int64_t> wholeNumber(const Value& v) {
    const std::optional<double> d = numberOf(v);
    if (!d) return std::nullopt;
    return static_cast<int64_t>(*d);
}

double numberOr(const Value& v, double otherwise) {
    return numberOf(v).value_or(otherwise);
}

}  // namespace

// ---- Month cards

Value cardsOnSale(const Value& activityRows) {
    Value set = makeTable();
    const Value ids = activityRows.get(int64_t{1}).get(int64_t{1});
    // A single card arrives as a bare id.
    if (const std::optional<int64_t> one = wholeNumber(ids)) set.set(*one, true);
    // A bare id is already stored by now and is no table, so this returns the one-card set; an
    // absent field returns the empty one.
    if (!ids.isTable()) return set;
    ids.asTable().forEach([&](const Value&, const Value& id) {
        if (const std::optional<int64_t> n = wholeNumber(id)) set.set(*n, true);
    });
    return set;
}

// The std::set gives the ascending order and folds keys that yield the same whole number into one
// card.
std::vector<int64_t> shownCards(const Value& cardRows, const Value& onSale, const Value& owned) {
    std::set<int64_t> ids;
    if (cardRows.isTable())
        cardRows.asTable().forEach([&](const Value& key, const Value& row) {
            const std::optional<int64_t> id = wholeNumber(numericKey(key));
            if (!id || !row.isTable()) return;
            // Sale needs a truthy value, while any non-nil entry counts as owned.
            const bool sold = onSale.isTable() && onSale.get(*id).truthy();
            const bool own = owned.isTable() && !owned.get(*id).isNil();
            if (sold || own) ids.insert(*id);
        });
    return {ids.begin(), ids.end()};
}

int64_t cardActiveType(const Value& cardRows) {
    std::optional<int64_t> highest;
    Value row;
    if (cardRows.isTable())
        cardRows.asTable().forEach([&](const Value& key, const Value& r) {
            const std::optional<int64_t> id = wholeNumber(numericKey(key));
            // Skipping smaller ids makes the walk order irrelevant for distinct ids: with 3, 7 and
            // 5 the row kept is that of 7.
            if (!id || !r.isTable() || (highest && *id < *highest)) return;
            highest = id;
            row = r;
        });
    if (!highest) return -1;
    return wholeNumber(row.get("buyActiveType")).value_or(-1);
}

double cardExpiry(const Value& entry) {
    return entry.isTable() ? numberOr(entry.get(int64_t{1}), 0) : 0;
}

bool cardTakenToday(const Value& entry) {
    return entry.isTable() && entry.get(int64_t{2}).truthy();
}

// Days left matter only once today's reward is taken: with 0 days left and the reward still open,
// the card is Claimable and not yet Renewable.
CardState cardState(const Value& entry, int64_t daysLeft) {
    if (entry.isNil()) return CardState::NotOwned;
    if (!cardTakenToday(entry)) return CardState::Claimable;
    return daysLeft == 0 ? CardState::Renewable : CardState::Taken;
}

bool cardLeavesPage(bool onSale, const Value& entry, int64_t daysLeft) {
    if (onSale) return false;
    return daysLeft < 1 || (daysLeft == 1 && cardTakenToday(entry));
}

// Only the icons shrink, the gaps keep their size. Five icons of 100 need 500 + 64 = 564, so the
// scale is (480 - 64) / 5 / 100 = 0.832. The first test also keeps n - 1 from wrapping round at 0.
double awardScale(size_t n, double iconWidth) {
    if (n == 0 || iconWidth <= 0) return 1;
    const double gaps = static_cast<double>(n - 1) * kAwardGap;
    if (static_cast<double>(n) * iconWidth + gaps <= kAwardsWidth) return 1;
    return (kAwardsWidth - gaps) / static_cast<double>(n) / iconWidth;
}

double centringPadding(double listWidth, double itemsWidth, size_t count) {
    return count <= 3 ? (listWidth - itemsWidth) / 2 : 0;
}

// ---- Growth fund

FundPurchase fundPurchase(const Value& rows) {
    FundPurchase p;
    const Value first = rows.get(int64_t{1});
    const int64_t currency = wholeNumber(first.get(int64_t{1})).value_or(0);
    const Value second = first.get(int64_t{2});
    p.activeType = first.get(int64_t{4});
    if (!numberOf(p.activeType)) p.activeType = Value(int64_t{0});
    // For real money field 2 is a product id, so the cost comes from that product's recharge row,
    // or is 0 without a numeric price there.
    if (currency == 1) {
        p.realMoney = true;
        p.rechargeId = wholeNumber(second).value_or(0);
        p.cost = numberOr(tsv::commonRow("recharge", Value(*p.rechargeId)).get("price"), 0);
        return p;
    }
    p.currencyId = currency;
    p.cost = numberOr(second, 0);
    return p;
}

double fundCondition(const Value& row) {
    return numberOr(row.get(int64_t{3}).get(int64_t{1}), kNoCondition);
}

double fundConditionShown(const Value& row) {
    return numberOr(row.get(int64_t{3}).get(int64_t{1}), 0);
}

double fundShownValue(const Value& row) {
    return numberOr(row.get(int64_t{3}).get(int64_t{2}), 0);
}

bool fundBought(const Value& progress) {
    return progress.isTable() && progress.get("active").truthy();
}

// Activity 188 looks at login days alone, and unknown login days block the claim. Other activities
// need the VIP level first and then the player's level; both bounds are inclusive, so level 30
// meets a condition of 30.
bool fundRowClaimable(const FundPlayer& p, const Value& row) {
    if (!p.bought) return false;
    const double need = fundCondition(row);
    if (p.activityId == 188) return p.loginDays && *p.loginDays >= need;
    if (p.vip < p.needVip) return false;
    return need <= p.level;
}

std::optional<std::string> fundRowPicture(const Value& rewardItemId, int64_t index) {
    const std::optional<int64_t> id = wholeNumber(rewardItemId);
    const std::string n = std::to_string(index);
    if (id == 10002) return "activity_yq/fuli/fl_188/jb_icon_" + n + ".astc";
    if (id == 10011) return "activity_yq/fuli/fl_82/fl_82_icon_" + n + ".astc";
    return std::nullopt;
}

// ---- Privilege days

int64_t privilegeDaysLeft(const Value& stillTimer, double now) {
    // The clamp keeps an ended privilege at 0 instead of a negative count. With 90000 seconds
    // left, 90000 / 86400 is about 1.04 and rounds up to 2 days.
    const double left = std::max(0.0, numberOr(stillTimer, 0) - now);
    return static_cast<int64_t>(std::ceil(left / 86400));
}

PrivilegeRow privilegeRow(const Value& row, int64_t index, const Value& progress, double now) {
    // Tested before the price, so that a free row already recorded does not come back as
    // claimable.
    if (numberOr(progress.get("recordBuy").get(index), 0) > 0) return PrivilegeRow::Taken;
    const bool free = numberOr(row.get(int64_t{1}), 0) == 0;
    if (free || numberOr(progress.get("stillTimer"), 0) - now > 0) return PrivilegeRow::Claim;
    return PrivilegeRow::Buy;
}

// Icons 1 to 4 land at (-0.5, 0), (0.5, 0), (-0.5, -1) and (0.5, -1); the whole-number division
// moves down a line after each pair.
std::pair<double, double> privilegeCell(int64_t k) {
    const double x = (k == 1 || k == 3) ? -0.5 : 0.5;
    return {x, -static_cast<double>((k - 1) / 2)};
}

}  // namespace purchase
