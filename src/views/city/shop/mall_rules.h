#pragma once
// The mall's rules apart from its widgets: preparing the server's goods rows (prices parsed,
// rows listed by VIP level, pages, timed rows, the spend-gift row taken out), what is bought and
// sold out by module record 27, which goods are visible, the spend-gift box's progress, and the
// batch buy panel's allowance and steps. Everything reads what the caller passes.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/value.h"

namespace mall {

inline constexpr double kDaySeconds = 86400;

struct Page {
    int64_t id = 0;
    Value name;
};

struct TimedRow {
    int64_t goodsId = 0;
    bool admitted = false;
};

struct PreparedMall {
    // Every row but the spend-gift row, by goods id, its price a list {id, amount}.
    std::map<int64_t, Value> rows;
    // The rows listed for the player's VIP level, by goods id.
    std::vector<int64_t> listed;
    // One page per page id of a listed row, by id.
    std::vector<Page> pages;
    // The rows with a window, their bounds in Unix seconds.
    std::vector<TimedRow> timed;
    // The spend-gift row (the lowest goods id on its page), nil without one.
    Value giftRow;
};

// From `mallTsvData`: entries that are not records and rows whose page id is no number are left
// out. openingDay is the start of the server's opening day, for rows counted in days.
PreparedMall prepareRows(const Value& mallTsvData, double vip, double openingDay);

// Purchases of the row in the period as the card shows them: 0 without a record, the limit
// itself for a record without slot 1.
double boughtCount(const Value& row, const Value& record27);
// Purchases as the buy panel and the badge count them: slot 1, else 0.
double boughtSlot(const Value& row, const Value& record27);
// Sold out: never for unlimited goods or goods without a record; a record without slot 1 or
// slot 1 at the limit is; a missing row (null) is.
bool isExceedTheLimit(const Value* row, const Value& record27);
// The window admits now, a chained row's predecessor is sold out, and sold-out goods are shown
// unless they hide.
bool canShowThisGoods(const Value& row, const std::map<int64_t, Value>& rows,
                      const Value& record27);
// Shows the sold-out look: limited, bought up, and not hidden when bought up.
bool soldOutLook(const Value& row, const Value& record27);

// The item whose picture a card shows: `itemId`, else the goods item of the highest quality
// (the first on a tie); nil when there is none.
Value pictureItem(const Value& row);

struct GiftBox {
    std::optional<int64_t> currency;  // none: real-money spending counts
    std::optional<double> price;      // per box
    double progress = 0;
    int64_t boxes = 0;  // claimable now
};
GiftBox giftBox(const Value& giftRow, const Value& record27);

// The most purchases the batch panel allows: what the holding pays for, at most what is left
// of the period's limit (999 unlimited); 0 for free goods.
int64_t allowance(const Value& row, const Value& record27, double holding);
// One step of the batch count: a step to the maximum, else count + step; below 1 it wraps to the
// allowance, above the allowance it stops there. A negative allowance counts as 0.
enum class Step { By, ToMax };
int64_t batchStep(int64_t count, int64_t step, int64_t allowance, Step kind = Step::By);

}  // namespace mall
