#pragma once
// The month-card page of the welfare hub ("activity.activity83", layout "ui_activity_fl_83"):
// one panel per card of the server's `monthCard` table that is on sale (field 1 of row 1 of the
// activity) or owned (module record 28: card id -> [expiry, taken today]), by ascending id. A
// card is bought (real money through the purchase flow, a currency with "monthCard/buy"), then
// claims its daily reward once a day ("monthCard/getCardDailyReward"). An off-sale card with
// nothing more to do leaves the page. A purchase shows when its push 13 arrives: 1.2 s later,
// when it carries purchase rewards, the page is rebuilt 0.1 s after and shows them. Showing the
// tab again changes nothing.

#include <cstdint>
#include <vector>

#include "base/value.h"
#include "views/activity/activity_page.h"
#include "views/activity/purchase_rules.h"

namespace engine {
class ListView;
class Text;
class Widget;
}  // namespace engine

class Activity83 final : public activity::ActivityPage {
public:
    static constexpr ResourceFile<Activity83> RESOURCE_FILENAME{"ui_activity_fl_83"};
    static constexpr std::string_view kViewName = "activity.activity83";

    static constexpr double kPushDelay = 1.2;
    static constexpr double kRebuildDelay = 0.1;
    static constexpr double kItemsMargin = -20;

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetShow() override {}

    // The card ids shown, in panel order ("panel1", "panel2" ...).
    const std::vector<int64_t>& cards() const { return info_; }
    int64_t activeType() const { return activeType_; }
    // The card's state as its panel shows it; nothing once its panel left the page.
    std::optional<purchase::CardState> stateOf(int64_t position) const;

private:
    void initData();
    void initView();
    void setBtnState(int64_t position);
    void rearrangeItems();
    void buy(int64_t cardId);
    void claim(int64_t position, int64_t cardId);
    void onDelivered(const Value& push);
    engine::Widget* panelAt(int64_t position) const;

    std::vector<int64_t> info_;
    Value rows_;
    Value onSale_;
    int64_t activeType_ = -1;
    std::vector<std::optional<purchase::CardState>> states_;
    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Text* labActiveType_ = nullptr;
};
