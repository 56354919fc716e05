#pragma once
// The UI kit's mall members (module shop_easy): the mall constants, the price of a goods row,
// the purchase-limit and time-window tests, the cost display of a card or button, and buying.
//
// A goods row is the server's record of one goods entry (`mallTsvData` of "mall/get"); once the
// mall screen has prepared it, its `price` is a list {id, amount} instead of the server's text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "def/ui_def.h"
#include "uieasy/table.h"

namespace engine {
class Node;
}

namespace uieasy {

struct MallConfig {
    int64_t CYNID = 10002;
    int64_t CostGiftID = 10000000;
    int64_t DefMaxBuyTimes = 999;
    int64_t ModuleId = 27;
    int64_t MysteryModuleId = 49;
    struct {
        int64_t Common = 1, Random = 2;
    } Goods;
    struct {
        int64_t No = 0, Day = 1, Week = 2, Month = 3;
    } Flush;
    struct {
        int64_t Game = 1, RMB = 2;
    } Pay;
};
const MallConfig& mallGetConfig();

// The server's price text "id,amount|..." as the list {id, amount} of its first pair; a part
// that is no number is left out of its place (nil).
Value mallParsePrice(const Value& price);

// The price of a row: the amount for pay type 1 (the id when the pair has no amount), the
// recharge row for pay type 2; nothing for another pay type or an element that is no number.
// 0 marks free goods.
std::optional<double> getMallPrice(const Value& row);
// A limit is set: present, not "" and above 0.
bool shopMallIsLimit(const Value& maxBuyTimes);
// False when either bound is ""; else begin <= now <= end. A bound that is no number never
// admits.
bool isInLimitTime(const Value& beginTime, const Value& endTime);
// The row's sale window admits now; a window without bounds always does.
bool canShowInThisTime(const Value& row);

struct CostStyle {
    std::optional<ui::Color> colour;
    std::optional<ui::Color> outline;
};
// Fills the price display of a card or button, whose children are the text `lab_value` and the
// holder `node_cost`.
void mallCreateCost(engine::Node* node, const Value& row, const CostStyle& style);

// Buys `count` (1 when absent) of the row. Free goods and goods whose price is no number send
// "mall/buy" at once; game-currency goods after the one-purchase currency check; real-money
// goods through the purchase flow. `done` runs after a reply carrying a reward, or 0.1 s after a
// purchase completed on the local path. A count below 1 sends nothing.
void mallBuyGoods(const Value& row, std::optional<int64_t> count, std::function<void()> done);

// The mall's members in the table.
void addShopMallEasy(Table& table);

}  // namespace uieasy
