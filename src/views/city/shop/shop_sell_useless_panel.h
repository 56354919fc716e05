#pragma once
// ShopSellUselessPanel ("city.shop.shop_sell_useless"): offers to sell every sell-only item at
// once, init(entries) with {id, count} entries. It lists the items with their counts and the
// silver they bring (an item priced -1 brings none) and sends "items/sell" with all of them; a
// tap beside the panel sells nothing.

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class ShopSellUselessPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ShopSellUselessPanel> RESOURCE_FILENAME{"ui_shop_sell_useless"};
    static constexpr std::string_view kViewName = "city.shop.shop_sell_useless";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void confirm();

    // The silver the entries bring: itemPrice x count over the items priced other than -1.
    static double silverOf(const Value& entries);

private:
    engine::ImageView* imgItemsBg_ = nullptr;
    engine::ScrollView* scItems_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Text* smCanObtain_ = nullptr;
    engine::Node* nodeSilver_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    Value entries_;
};
