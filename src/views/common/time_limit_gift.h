#pragma once
// LimitTimeGiftPanel ("common.time_limit_gift", layout "ui_shop_xianshilibao"), stacked with a
// gift id: one tab per pack of the gift, the chosen pack's rewards, why it was offered, its
// price and buy button, and a countdown to the gift's end. Packs are bought in order; the data
// is read from the model at every step, so a delivered purchase shows at once.
//
// Timers (all the panel's own, so closing stops them): the one-second countdown, which closes
// the panel when the gift has ended; the 0.15 s delay before the reward of a delivery (push 13)
// shows. A gift id without packs closes the panel on its first frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace engine

class LimitTimeGiftPanel final : public ViewBase {
public:
    static constexpr ResourceFile<LimitTimeGiftPanel> RESOURCE_FILENAME{"ui_shop_xianshilibao"};
    static constexpr double kTabGap = 4;
    static constexpr double kRewardStep = 130;
    static constexpr double kPushRewardDelay = 0.15;
    static constexpr int64_t kProductType = 6;

    void onBeforeInit() override { useParentAsBg_ = 1; }
    void bindNodes() override;
    void onCreate(Args args) override;

    // Chooses the pack at that index of the list (tabs in order).
    void choose(size_t index);
    void buy();

    const std::vector<std::string>& packs() const { return packs_; }
    size_t chosen() const { return chosen_; }
    engine::Text* countdown() const { return labCountdown_; }
    engine::Button* buyButton() const { return btnBuy_; }

private:
    Value record() const;
    void refreshBuyButton();
    void showReason(const Value& pack);
    void showRewards(const Value& pack);
    void tick();
    void onDelivered(const Value& push);
    void buyWithCurrency(int64_t currency, int64_t amount);

    engine::ImageView* imgBg_ = nullptr;
    engine::Layout* panelTabs_ = nullptr;
    engine::Button* tabTemplate_ = nullptr;
    engine::Layout* panelRewards_ = nullptr;
    engine::Text* labReason_ = nullptr;
    engine::Text* labCountdown_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::ImageView* imgSoldOut_ = nullptr;

    int64_t giftId_ = 0;
    std::vector<std::string> packs_;
    std::vector<engine::Button*> tabs_;
    size_t chosen_ = 0;
    std::optional<double> endTime_;
};
