#pragma once
// ChongzhiBuyPanel ("city.chongzhi.chongzhi_buy"): the confirmation of one recharge product.
// init(productId, onBuy): the gold it buys, its price, and the items it brings (recharged gold,
// VIP experience and the bonus of the running offer, marked). Its buy closes the panel, then
// calls onBuy; a tap beside the panel closes it.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
class Widget;
}  // namespace engine

class ChongzhiBuyPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ChongzhiBuyPanel> RESOURCE_FILENAME{"ui_chongzhi_tanchuang"};
    static constexpr std::string_view kViewName = "city.chongzhi.chongzhi_buy";

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    engine::Text* labTip_ = nullptr;
    engine::Text* labPrice_ = nullptr;
    engine::Widget* panelItems_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    Value onBuy_;
};
