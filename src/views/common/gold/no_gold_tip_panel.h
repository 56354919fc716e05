#pragma once
// NoGoldTipPanel ("common.gold.no_gold_tip", layout "ui_chongzhi_tishi"): the prompt that a gold
// cost the player cannot pay stacks (uieasy::checkGoldEnoughAndCall), with (needGold, cb). It
// offers to exchange the missing gold: confirm exchanges ceil(missing / rate) recharged gold and,
// once the server took it, closes and calls cb; without that much recharged gold it closes and
// offers the recharge store instead. Cancel closes it and opens the exchange panel.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class NoGoldTipPanel final : public ViewBase {
public:
    static constexpr ResourceFile<NoGoldTipPanel> RESOURCE_FILENAME{"ui_chongzhi_tishi"};
    static constexpr double kDescFontSize = 33;
    static constexpr int kDescColour = 13;

    void bindNodes() override;
    void onCreate(Args args) override;

    void confirm();
    void cancel();

    // The gold missing (0 when the gold covers the cost) and the recharged gold it takes.
    int64_t missing() const { return missing_; }
    int64_t asked() const { return asked_; }

private:
    engine::Node* nodeDesc_ = nullptr;
    engine::Text* labNeedNum_ = nullptr;
    engine::Node* note_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    Value callback_;
    int64_t missing_ = 0;
    int64_t asked_ = 0;
};
