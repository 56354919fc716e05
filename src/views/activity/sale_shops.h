#pragma once
// The flash sale ("activity.activity121", layout "ui_activity_dl_121"), the discount shop
// ("activity.activity181", "ui_activity_dl_181"), the buy-count panel both open
// ("activity.activity121_buy", "ui_item_buy_1") and the discount shop's promotion popup
// ("activity.activity181_popup", "ui_activity_181_popup").
//
// The shops build one card per goods at opening and redraw them from the current stock and
// bought counts on "activity_121_bought" (the panel's purchase) and "push_functionType_16" (a
// stock push). The flash sale tells the server it left on every close. The panel lives for one
// purchase; the popup closes on its buttons and, opened by the popup chain, ends the chain (go)
// or hands on to its next entry.

#include <cstdint>
#include <map>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/sale_shop_rules.h"

namespace engine {
class Button;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

// What both shops share: the goods, their cards and the purchase road.
class SaleShop : public ViewBase {
public:
    void onCreate(Args args) override;

    int64_t id() const { return id_; }
    const std::vector<std::pair<int64_t, sale_shop::SaleGoods>>& goods() const { return goods_; }
    engine::Widget* card(int64_t index) const;
    // A tap on a goods card.
    virtual void tapCard(int64_t index) = 0;

protected:
    void bindShopNodes();
    virtual bool flashSale() const = 0;
    virtual Value goodsRows(const Value& data) const = 0;
    virtual void readState() = 0;
    virtual void showTime() = 0;
    // The parts of a card drawn once, and those redrawn with the counts.
    virtual void fillCard(engine::Widget& card, int64_t index, const sale_shop::SaleGoods& g) = 0;
    virtual void refreshCard(engine::Widget& card, int64_t index,
                             const sale_shop::SaleGoods& g) = 0;
    // A purchase's record or a stock push came; the flash sale takes its stock.
    virtual void onStockMessage(bool push, const Value& record) {
        (void)push;
        (void)record;
    }
    virtual void bindExtra() {}
    // Redraws every card from the current counts and lays them out again.
    void refreshCards();
    const sale_shop::SaleGoods* goodsAt(int64_t index) const;
    sale_shop::Player player() const;
    void strikePrice(engine::Node& holder, const sale_shop::SaleGoods& g, double full) const;

    int64_t id_ = 0;
    Value data_;
    Value record_;
    std::vector<std::pair<int64_t, sale_shop::SaleGoods>> goods_;
    std::map<int64_t, Ref<engine::Widget>> cards_;
    engine::Button* btnEnd_ = nullptr;
    engine::Text* labRemainTime_ = nullptr;
    engine::ScrollView* scItems_ = nullptr;
    engine::Widget* template_ = nullptr;
};

class Activity121 final : public SaleShop {
public:
    static constexpr ResourceFile<Activity121> RESOURCE_FILENAME{"ui_activity_dl_121"};
    static constexpr std::string_view kViewName = "activity.activity121";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onClose() override;
    void tapCard(int64_t index) override;
    int64_t stockAt(int64_t index) const { return sale_shop::countAt(stock_, index); }

private:
    bool flashSale() const override { return true; }
    Value goodsRows(const Value& data) const override;
    void readState() override;
    void showTime() override;
    void fillCard(engine::Widget& card, int64_t index, const sale_shop::SaleGoods& g) override;
    void refreshCard(engine::Widget& card, int64_t index, const sale_shop::SaleGoods& g) override;
    void onStockMessage(bool push, const Value& record) override;

    Value stock_;
    Value bought_;
    bool left_ = false;
    engine::Text* labVipLv_ = nullptr;
};

class Activity181 final : public SaleShop {
public:
    static constexpr ResourceFile<Activity181> RESOURCE_FILENAME{"ui_activity_dl_181"};
    static constexpr std::string_view kViewName = "activity.activity181";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void tapCard(int64_t index) override;
    void tapReroll();
    double discount() const { return discount_; }

private:
    bool flashSale() const override { return false; }
    Value goodsRows(const Value& data) const override;
    void readState() override;
    void showTime() override;
    void fillCard(engine::Widget& card, int64_t index, const sale_shop::SaleGoods& g) override;
    void refreshCard(engine::Widget& card, int64_t index, const sale_shop::SaleGoods& g) override;
    void bindExtra() override;

    Value progress_;
    Value bought_;
    double discount_ = 1;
    engine::Text* labDiscountTip_ = nullptr;
    engine::Text* labAllDiscount_ = nullptr;
    engine::Text* labRefreshTimes_ = nullptr;
    engine::Button* btnReroll_ = nullptr;
};

class Activity121BuyPanel final : public ViewBase {
public:
    static constexpr ResourceFile<Activity121BuyPanel> RESOURCE_FILENAME{"ui_item_buy_1"};
    static constexpr std::string_view kViewName = "activity.activity121_buy";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    // (activity id, goods index, goods row, stock, bought count, discount)
    void onCreate(Args args) override;
    int64_t count() const { return count_; }
    int64_t max() const { return max_; }
    void change(int64_t delta);
    void confirm();

private:
    int64_t id_ = 0;
    int64_t index_ = 0;
    sale_shop::SaleGoods goods_;
    double discount_ = 1;
    int64_t count_ = 1;
    int64_t max_ = 0;
    bool sending_ = false;
    engine::Text* labNumber_ = nullptr;
    engine::Node* nodePrice_ = nullptr;
    engine::Button* btnAdd_ = nullptr;
    engine::Button* btnAddTen_ = nullptr;
    engine::Button* btnMax_ = nullptr;
    engine::Button* btnSub_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    engine::Button* btnYes_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Node* nodeHave_ = nullptr;
    engine::Text* labCanBuy_ = nullptr;
    engine::Text* labStock_ = nullptr;
};

class Activity181PopupPanel final : public ViewBase {
public:
    static constexpr ResourceFile<Activity181PopupPanel> RESOURCE_FILENAME{"ui_activity_181_popup"};
    static constexpr std::string_view kViewName = "activity.activity181_popup";

    void bindNodes() override;
    // (activity id, isPopUP)
    void onCreate(Args args) override;

private:
    enum class Go { No, Yes };
    void closeWith(Go go);

    int64_t id_ = 181;
    bool isPopUP_ = false;
    bool closed_ = false;
    engine::Text* labDiscount_ = nullptr;
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnGo_ = nullptr;
};
