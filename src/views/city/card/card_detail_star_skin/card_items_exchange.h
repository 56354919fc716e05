#pragma once
// CardExchangePanel ("city.card.card_items_exchange"): the experience items the player holds,
// over a still of the hub, with the experience they add; "btn_use_all" turns them all into pool
// experience with one request, then the popup closes.

#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Widget;
}  // namespace engine

class CardExchangePanel final : public ViewBase {
public:
    static constexpr ResourceFile<CardExchangePanel> RESOURCE_FILENAME{"ui_card_items_exchange"};
    static constexpr std::string_view kViewName = "city.card.card_items_exchange";
    static constexpr double kItemsMargin = 10;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    // The list of {id, count} entries; entries whose count is not a number are left out.
    void onCreate(Args args) override;

    // The sum of the item rows' attribute2 x count.
    static double totalExp(const Value& entries);
    // id (as text) -> count, for "items/useManyItems".
    static Value requestItems(const Value& entries);

    const Value& entries() const { return entries_; }

private:
    engine::ListView* list_ = nullptr;
    engine::Widget* labExp_ = nullptr;
    engine::Button* btnUseAll_ = nullptr;
    Value entries_;
    std::string expFormat_;
};
