#pragma once
// The UI kit's shop members (module shop_easy): a pool of list rows cloned from one template,
// the goods cell and the two-cells-a-row goods list, the price of a goods row, the refresh bar
// with its way of paying, the flattened purchase-limit record, the mystery shop's state and
// unlock price, and the slogan bubble's entrance.
//
// A goods record (`shopGoods`) is a Value map, because screens hand it to the buy panel as the
// panel's argument: jishi or smsd, id, index (from 1), sign, itemId, count, cost {itemId, price},
// isSoldOut, and optionally limitType, limitTimes, limitBuyTimes, discount, discountCost,
// vipLimit, need and cb (called once by the buy panel after a purchase).

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "uieasy/table.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

namespace uieasy {

// Clones of one template widget kept alive while they are out of the scene, so that lists are
// refilled without building rows again. Empty, the next take makes kRefillStep clones at once.
class ObjectPool : public RefCounted {
public:
    static constexpr int MaxInit = 100;
    static constexpr int kRefillStep = 3;

    using Place = std::function<void(const Ref<engine::Widget>&)>;

    // Empties the pool; with a template keeps it and makes `count` clones.
    void init(Ref<engine::Widget> templ = {}, int count = MaxInit);
    // The most recently pooled clone, added as a child of the parent (or handed to place);
    // nothing without a template.
    Ref<engine::Widget> getItem(engine::Node& parent);
    Ref<engine::Widget> getItem(const Place& place);
    // Takes the widget back, keeping it alive; the caller detaches it.
    void recycleItem(const Ref<engine::Widget>& widget);
    // Detaches every pooled clone and lets it go.
    void clear();

    size_t size() const { return items_.size(); }
    bool hasTemplate() const { return static_cast<bool>(template_); }

private:
    Ref<engine::Widget> take();

    Ref<engine::Widget> template_;
    std::vector<Ref<engine::Widget>> items_;
};

Ref<ObjectPool> createObjectPool(Ref<engine::Widget> templ = {}, int count = ObjectPool::MaxInit);

// The refresh-token record: id 983, cost 1. Screens take the token item from their
// configuration and only the cost from here.
struct RefreshToken {
    int64_t id = 983;
    int64_t cost = 1;
};
RefreshToken shopGetRefreshToken();

// One daily refresh allowance: times allowed today and times used.
struct RefreshCounter {
    double limit = 0;
    double use = 0;
};
// The result of shopRefreshCost: no cost while free refreshes remain and in mode 3.
struct RefreshCostInfo {
    std::optional<std::pair<Value, double>> cost;  // item id, amount
    std::optional<bool> refreshToken;
};
enum class ShopKind { Item, Mystery };
// The refresh mode (0 to 3) and token item of an item shop (its `shop` row of the server's
// tables) or a mystery-shop page (record 49); nothing for an item shop without a usable row.
std::optional<std::pair<int64_t, Value>> shopRefreshMode(const Value& shopId, ShopKind kind);
// Fills the refresh bar's cost area ("lab_cost", "lab_tims", "node_currency"). Nothing without
// a holder; without the id or a counter the holder is hidden; an item shop without its row
// leaves the holder as it was.
std::optional<RefreshCostInfo> shopRefreshCost(engine::Node* holder, const Value& shopId,
                                               const Value& priceId,
                                               std::optional<RefreshCounter> freeCounter,
                                               std::optional<RefreshCounter> paidCounter,
                                               ShopKind kind = ShopKind::Item);

// Fills the goods cell from the record or hides it without one.
void shopRefreshGoods(engine::Node* cell, const Value& goods);
// Leaves exactly ceil(goods / 2) rows in the list, taking rows from the pool and giving surplus
// rows back.
void shopRefreshNeedItems(engine::ListView* list, size_t goodsCount, ObjectPool* pool);
// {itemId, price} of the price map's lowest cost id; nil for anything but a non-empty map.
Value shopGetGoodsCost(const Value& priceMap);

// Purchase counts by limit key ("shopId_index"), all entries of record 74 merged, without sign.
Value getM74FmtData();

bool mysteryShopIsActive();
// Unlocked for good, or the timed opening (endTimer of record 49) still runs.
bool mysteryShopCanShow();
// Gold and the unlock price in force; nothing without the setting.
std::optional<std::pair<int64_t, Value>> shopGetUnlockCost();

enum class Delayed { No, Yes };
// Hides the node, then scales it up from 0.1 while it wobbles twice, 10 then 5 degrees.
void shopPlayRightDialogAni(engine::Node* node, Delayed delayed);

// The showcase of an item {item id, count}: a hero or a skin as the large hero figure (the skin's
// hero in its look) playing "skill1" once and then looping "stand", a weapon as its figure
// looping "stand2", a treasure as its looping "animation" when it has a skeleton, anything else
// (a treasure without one too) as the item icon. The node is null for an id without an `item`
// row or a hero without a figure; the type is the row's `itemType` (0 without a row).
struct ShowcaseItem {
    Ref<engine::Node> node;
    int64_t itemType = 0;
};
ShowcaseItem shopShowItemLogic(const Value& itemId, const Value& count);

// The module's members in the table.
void addShopEasy(Table& table);

}  // namespace uieasy
