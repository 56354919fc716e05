#pragma once
// GetGoldPanel ("common.gold.get_gold", layout "ui_chongzhi_duihuan"): the exchange of recharged
// gold into gold. Its arguments are ignored (the top bar passes its currency id). The amount is
// recharged gold, chosen with steps of 1000 and 10000 and a jump to all of it, between 0 and the
// player's recharged gold; it receives the amount times the rate in gold, plus the bonus of
// event 148 while that runs. The event is polled every second under schedule tag 1 while it is
// not shown or has an end. A successful exchange closes the panel.

#include <cstdint>

#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Text;
}  // namespace engine

class GetGoldPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GetGoldPanel> RESOURCE_FILENAME{"ui_chongzhi_duihuan"};
    static constexpr int64_t kSmallStep = 1000;
    static constexpr int64_t kLargeStep = 10000;
    static constexpr int kPollTag = 1;
    static constexpr double kPollSeconds = 1;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // Adds delta to the amount, clamped to 0 .. max, and redraws.
    void step(int64_t delta);
    // Sends the exchange, or shows the tip when the amount is 0.
    void confirm();

    int64_t count() const { return count_; }
    int64_t maxCount() const { return max_; }
    double bonusFraction() const { return bonus_; }

private:
    void checkEvent();
    void noBonus();

    engine::Text* labActivityTip_ = nullptr;
    engine::Button* btnJia_ = nullptr;
    engine::Button* btnJia2_ = nullptr;
    engine::Button* btnJian_ = nullptr;
    engine::Button* btnZuida_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Text* labLingshi_ = nullptr;
    engine::Text* labLingshi2_ = nullptr;
    engine::Text* labJia2_ = nullptr;
    engine::Text* labShuliang_ = nullptr;
    engine::Text* labZuanshi_ = nullptr;
    engine::ImageView* imgLingshi_ = nullptr;
    engine::ImageView* imgZuanshi_ = nullptr;

    double rate_ = 1;
    int64_t max_ = 0;
    int64_t count_ = 0;
    double bonus_ = 0;
};
