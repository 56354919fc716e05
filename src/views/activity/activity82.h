#pragma once
// The growth-fund page of the welfare hub ("activity.activity82", layout "ui_activity_fl_82")
// for activities 82 (rows paid at player levels, buying needs the VIP level `openVip` of
// function 205) and 188 (rows paid at login days, record 41 entry 42). The fund is bought once,
// with real money (row 1 field 1 is 1: the purchase flow, product type 2, {innerId 1,
// activityType}) or a currency ("activity/getReward" idx 0); then each row whose condition is
// met is claimed once. A real-money purchase shows when push 13 for its product arrives.

#include <cstdint>
#include <map>
#include <set>

#include "base/ref.h"
#include "base/value.h"
#include "views/activity/activity_page.h"
#include "views/activity/purchase_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine

class Activity82 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity82> RESOURCE_FILENAME{"ui_activity_fl_82"};
    static constexpr std::string_view kViewName = "activity.activity82";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override;
    void onClose() override;

    bool checkReceiveCondition(int64_t index) const;
    const purchase::FundPurchase& purchase() const { return purchase_; }
    double buyNeedVip() const { return buyNeedVip_; }
    // The row's widget ("panel_item_<index>"); null before it is built.
    engine::Widget* rowWidget(int64_t index) const;

private:
    void initData();
    void initView();
    void showBuyPanel();
    void setListItemState(engine::Widget& row, int64_t index, bool claimed);
    void claim(int64_t index);
    void buy();
    void onBuySuccess(const Value& rewards);
    engine::Task buildRows();
    void buildRow(int64_t index, const Value& row);
    purchase::FundPlayer standing() const;

    Value info_;
    Value rows_;
    Value serverData_;
    std::set<double> claimed_;
    purchase::FundPurchase purchase_;
    double buyNeedVip_ = 0;
    std::map<int64_t, Ref<engine::Widget>> built_;
    activity::EndCountdown countdown_;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Node* panelTime_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Widget* panelItem_ = nullptr;
    engine::Text* labBuyCondition_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::ImageView* imgCost_ = nullptr;
    engine::Text* labBuy_ = nullptr;
};
