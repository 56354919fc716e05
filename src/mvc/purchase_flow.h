#pragma once
// PurchaseFlow: the store's purchase flow as a module of the screens' library
// (views/city/chongzhi/recharge_flow.h, module "city.chongzhi.recharge_flow"). The application
// loads it by name for the UI kit's screen host, so that kit members can start a purchase.

#include <functional>
#include <string_view>

#include "base/value.h"
#include "mvc/ui_module.h"

namespace mvc {

inline constexpr std::string_view kPurchaseFlowModule = "city.chongzhi.recharge_flow";

class PurchaseFlow : public UiModule {
public:
    // The order of the product type for the recharge product with the extra order fields,
    // confirmed with the text; the completion runs only for an order completed without the
    // store.
    virtual void recharge(const Value& productType, const Value& productId, const Value& extra,
                          std::string_view confirmText,
                          std::function<void(const Value& reply)> completion) = 0;
};

}  // namespace mvc
