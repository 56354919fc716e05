#pragma once
// ShopMallBuyCommonPanel ("city.shop.shop_mall_buy_common"): one mall goods row as the mall
// prepared it, init(row). It lists the bundle and buys one, or, for goods paid in a game
// currency that allow it, as many as the batch controls hold, within the allowance computed
// on opening. A purchase closes it; closing after one tells the mall which goods to redraw.

#include <cstdint>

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

class ShopMallBuyCommonPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ShopMallBuyCommonPanel> RESOURCE_FILENAME{"ui_shop_mall_item"};
    static constexpr std::string_view kViewName = "city.shop.shop_mall_buy_common";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    int64_t buyMaxTimes() const { return buyMaxTimes_; }
    // One step of the count: +1, -1, +10, or to the allowance with toMax.
    void addOrSub(int64_t step, bool toMax = false);
    // The count the batch buy button buys.
    int64_t count() const;

private:
    void drawGoods();
    void buy(int64_t count);

    engine::Text* labName_ = nullptr;
    engine::ScrollView* scrollItems_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::Text* labTip_ = nullptr;
    engine::Widget* panelBatch_ = nullptr;
    engine::Button* btnAdd_ = nullptr;
    engine::Button* btnSub_ = nullptr;
    engine::Button* btnAddTen_ = nullptr;
    engine::Button* btnAddMax_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Button* btnBatchBuy_ = nullptr;
    engine::Text* smBuy_ = nullptr;
    engine::Widget* panelCost_ = nullptr;
    engine::ImageView* imgIcon_ = nullptr;
    engine::Text* labCost_ = nullptr;

    Value row_;
    bool change_ = false;
    bool free_ = false;
    int64_t buyMaxTimes_ = 0;
};
