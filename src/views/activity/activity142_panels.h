#pragma once
// The activity pass's two purchase panels, stacked over the pass screen by its pass button:
// Huangjinling ("activity.activity142_huangjinling", layout "ui_activity_dl_142_huangjinling")
// sells the premium pass and shows its rewards; BuyLevelUp ("activity.activity142_levelup",
// layout "ui_activity_dl_142_up") sells a block of levels and lists the rewards of the rows
// ahead. A price "item,count" is paid by "activityTask/buy" {vip}; any other price is a recharge
// row paid through the store's purchase flow. Neither panel touches the pass screen: the server
// changes the pass record and the screen's poll notices it once it is on top again.

#include <cstdint>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/activity142_rules.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

// What both panels share: the kind label and the buy button.
class PassPurchasePanel : public ViewBase {
public:
    void onBeforeInit() override {
        useParentAsBg_ = 1;
        useBgBlur_ = true;
    }

protected:
    void bindShared();
    // The buy button for the price, the premium flag (1 premium, 0 levels) and the confirmation.
    void setBuyButton(const Value& price, int64_t vip, std::string_view confirmKey);
    void setActiveType(const activity142::Settings& s);

    engine::Text* activeType_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::ImageView* costIcon_ = nullptr;
    engine::Text* costText_ = nullptr;
};

class Huangjinling final : public PassPurchasePanel {
public:
    static constexpr ResourceFile<Huangjinling> RESOURCE_FILENAME{
        "ui_activity_dl_142_huangjinling"};
    static constexpr std::string_view kViewName = "activity.activity142_huangjinling";

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    void showBigAward(const Value& itemId);
    void showPremiumRewards(const activity142::Settings& s);

    engine::Button* btnClose_ = nullptr;
    engine::ImageView* background_ = nullptr;
    engine::Text* name_ = nullptr;
    engine::Text* desc_ = nullptr;
    engine::Node* figurePos_ = nullptr;
    engine::Node* rewardsPos_ = nullptr;
};

class BuyLevelUp final : public PassPurchasePanel {
public:
    static constexpr ResourceFile<BuyLevelUp> RESOURCE_FILENAME{"ui_activity_dl_142_up"};
    static constexpr std::string_view kViewName = "activity.activity142_levelup";

    void bindNodes() override;
    void onCreate(Args args) override;

    // The number of rewards listed (N of the description).
    size_t rewardCount() const { return rewardCount_; }

private:
    engine::ListView* list_ = nullptr;
    engine::Widget* lineTemplate_ = nullptr;
    engine::Node* descHolder_ = nullptr;
    size_t rewardCount_ = 0;
};
