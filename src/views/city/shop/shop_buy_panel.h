#pragma once
// ShopBuyPanel ("city.shop.shop_buy"): one goods of an item shop or of the mystery shop,
// init(goods) with the goods cell's record. It shows the item, its details by item type, the
// price (the discounted one when there is one) and, for heroes and hero fragments, the hero
// preview beside it; its buy checks the currency and sends "shop/buy" or "shopMystery/buy".
// A purchase calls the record's callback once and closes; a refusal closes and shows the
// standard error panel.

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class Text;
class Widget;
}  // namespace engine

class ShopBuyPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ShopBuyPanel> RESOURCE_FILENAME{"ui_shop_buy"};
    static constexpr std::string_view kViewName = "city.shop.shop_buy";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;
    void buy();

    // The price charged: the discounted one when the record has it.
    static Value priceOf(const Value& goods);
    ViewBase* sidePanel() const { return side_.get(); }

private:
    void drawDetail(const Value& row, int64_t itemType);
    void send();

    engine::Widget* panelGoods_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Node* nodeOwn_ = nullptr;
    engine::Text* smBuy_ = nullptr;
    engine::ImageView* imgDetailBg_ = nullptr;
    engine::Text* labDetail_ = nullptr;
    engine::Node* nodeEquip_ = nullptr;
    engine::Node* nodePrice_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::Widget* attrTemplate_ = nullptr;
    Value goods_;
    Ref<ViewBase> side_;
    bool sent_ = false;
};
