#pragma once
// GemXLPanel ("city.suit_gem.gem_xilian"): one gem's extra lines washed. Each active line can be
// ticked to keep it, which raises the stone cost; the wash re-rolls the others, plays its effect
// on them behind a short touch block and redraws from the merged record.

#include <array>
#include <vector>

#include "base/value.h"
#include "uieasy/gem_easy.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace engine {
class Button;
class CheckBox;
class LoadingBar;
class Node;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class GemXLPanel final : public suit::SidePanel {
public:
    static constexpr ResourceFile<GemXLPanel> RESOURCE_FILENAME{"ui_gem_xl"};
    static constexpr std::string_view kViewName = "city.suit_gem.gem_xilian";
    static constexpr double kBlockSeconds = 0.5;
    static constexpr size_t kLines = 5;

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(Args args) override;

    const Value& gemId() const { return gemId_; }
    const uieasy::GemWashOrder& order() const { return order_; }
    engine::CheckBox* control(size_t k) const { return checks_[k - 1]; }
    void wash();

private:
    void rebuildControls();
    void recompute();
    void drawCost();
    void drawWashLevel();
    void afterWash(const std::vector<size_t>& washed);

    engine::Node* labName_ = nullptr;
    engine::Node* labWashLevel_ = nullptr;
    engine::Node* labWashExp_ = nullptr;
    engine::LoadingBar* barWash_ = nullptr;
    engine::Widget* panelCost_ = nullptr;
    engine::Button* btnWash_ = nullptr;
    engine::Button* btnHelp_ = nullptr;
    engine::Widget* panelCantTouch_ = nullptr;
    std::array<engine::CheckBox*, kLines> checks_{};
    std::array<engine::Node*, kLines> locks_{};
    std::array<engine::SkeletonAnimation*, kLines> effects_{};
    std::vector<uieasy::GemBaseLabels> base_;
    std::vector<uieasy::GemExtraLabels> extra_;

    Value heroId_;
    Value gemId_;
    std::vector<uieasy::GemWashSlot> slots_;
    uieasy::GemWashOrder order_;
};
