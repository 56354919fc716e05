#pragma once
// RechargeChoosePanel: the pay-method choices of one purchase order (RechargeOrder,
// uieasy/recharge_easy.h) on channels whose payment needs one. Three layouts share
// the class:
// - "common.recharge_choose_panel_ulv" (order, completion): the store or the player's points.
//   The completion runs once, after the panel closed, from a purchase the flow completes;
//   closing the panel never runs it.
// - "common.recharge_choose_panel_vosk" (order): one of two store payment ways.
// - "common.recharge_choose_panel" (order): a currency, then a pay method the native SDK lists
//   for it. The SDK's lists are cached per currency while the panel is open; a list shows only
//   while its currency is the one chosen. An order without a numeric `amount` offers the first
//   currency only.

#include <cstdint>
#include <map>
#include <optional>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Layout;
class ListView;
class Text;
}  // namespace engine

class RechargeChoosePanel : public ViewBase {
public:
    static constexpr double kPayGuard = 1.2;
    static constexpr double kCloseDelay = 0.1;

    // The amount asked for currency 2: the base amount times RMB_TO_TWD_RATIO (5 when absent),
    // rounded down; currency 1 asks the amount unchanged.
    static Value convertedAmount(const Value& amount, int currency);

protected:
    Value order_;
};

class RechargeChoosePointsPanel final : public RechargeChoosePanel {
public:
    static constexpr ResourceFile<RechargeChoosePointsPanel> RESOURCE_FILENAME{
        "ui_recharge_pay_methods_ulv"};

    void bindNodes() override;
    void onCreate(Args args) override;

    // The points price of the order's product and the points the player owns.
    double pointsPrice() const;
    double pointsOwned() const;

private:
    void payInStore();
    void payWithPoints();
    void askClose();
    Value completionStep();

    engine::Button* btnStore_ = nullptr;
    engine::Button* btnPoints_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    engine::Text* labPrice_ = nullptr;
    engine::Text* labOwned_ = nullptr;
    Value completion_;
};

class RechargeChooseWayPanel final : public RechargeChoosePanel {
public:
    static constexpr ResourceFile<RechargeChooseWayPanel> RESOURCE_FILENAME{
        "ui_recharge_pay_methods_vosk"};

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    void pay(int64_t way);

    engine::Button* btnWay1_ = nullptr;
    engine::Button* btnWay2_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
};

class RechargeChooseMethodPanel final : public RechargeChoosePanel {
public:
    static constexpr ResourceFile<RechargeChooseMethodPanel> RESOURCE_FILENAME{
        "ui_recharge_pay_methods"};

    void bindNodes() override;
    void onCreate(Args args) override;

    // Shows the methods of currency 1 or 2 (asks the SDK the first time).
    void showMethods(int currency);
    std::optional<int> chosen() const { return chosen_; }
    engine::ListView* methodList() const { return listMethods_; }
    engine::Layout* methodArea() const { return panelMethods_; }

private:
    void onMethods(int currency, const Value& answer);
    void fillList(const Value& methods);
    void openMethod(const Value& method);
    void askClose();

    engine::Button* btnCurrency1_ = nullptr;
    engine::Button* btnCurrency2_ = nullptr;
    engine::Text* btnClose_ = nullptr;
    engine::Layout* panelMethods_ = nullptr;
    engine::Text* labWaiting_ = nullptr;
    engine::ListView* listMethods_ = nullptr;
    std::optional<int> chosen_;
    std::map<int, Value> cache_;
};
