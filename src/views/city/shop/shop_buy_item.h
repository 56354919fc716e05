#pragma once
// ShopBuyItem ("city.shop.shop_buy_item"): buys a number of companion gift items or draw
// tokens at the server's unit price (`shopPrice`), init(itemId, number = 1). A gift is paid in
// gold with "buySomeThing/buyHaremGfItem"; a token in its draw page's currency with
// "buySomeThing/buyDrawCardToken", the page asked of an open draw screen, else the first draw
// page that costs the token. Any other item, or an item without a unit price, buys nothing.

#include <cstdint>
#include <optional>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

// A screen that redraws its gift page after a gift purchase from the panel above it.
class GiftPageScreen {
public:
    virtual void refershGiftView() = 0;

protected:
    ~GiftPageScreen() = default;
};

class ShopBuyItem final : public ViewBase {
public:
    static constexpr ResourceFile<ShopBuyItem> RESOURCE_FILENAME{"ui_item_buy"};
    static constexpr std::string_view kViewName = "city.shop.shop_buy_item";
    static constexpr int64_t kMaximum = 1000;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    void step(int64_t delta);
    void setNumber(int64_t number);
    void exchange();
    int64_t number() const { return number_; }
    int64_t currency() const { return currency_; }
    std::optional<double> unitPrice() const { return unitPrice_; }
    std::optional<int64_t> drawPageId() const { return drawPage_; }

private:
    void redraw();

    engine::Node* nodeItem_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labOwned_ = nullptr;
    engine::Text* labNumber_ = nullptr;
    engine::Node* nodeCoin_ = nullptr;
    engine::Button* btnMinus_ = nullptr;
    engine::Button* btnPlus_ = nullptr;
    engine::Button* btnTen_ = nullptr;
    engine::Button* btnHundred_ = nullptr;
    engine::Button* btnMax_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    engine::Button* btnExchange_ = nullptr;

    Value itemId_;
    int64_t itemType_ = 0;
    int64_t number_ = 1;
    int64_t currency_ = 10001;
    std::optional<double> unitPrice_;
    std::optional<int64_t> drawPage_;
    bool gift_ = false;
};
