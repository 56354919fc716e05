#pragma once
// PubOldView ("city.pub.pub"): the older recruitment screen with fixed draw panels (common, gold,
// weapon; a one-draw and a ten-draw each), opened without arguments by the lost-battle shortcut.
// Free draws and their countdowns, the gold and weapon guarantee texts and the token draw
// activity's panel (143) are drawn from the records; draws go through the draw service. The soul
// burst after a result screen starts from the last gold or weapon panel drawn from.

#include <array>
#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
class Widget;
}  // namespace engine

class PubOldView final : public ViewBase {
public:
    static constexpr ResourceFile<PubOldView> RESOURCE_FILENAME{"ui_draw"};
    static constexpr std::string_view kViewName = "city.pub.pub";
    static constexpr int64_t kTokenActivity = 143;
    static constexpr int64_t kWeaponFunction = 81;
    static constexpr double kDrawInterval = 1;

    struct DrawButton {
        int64_t drawCardId = 0;
        engine::Button* button = nullptr;
        engine::Widget* panel = nullptr;
        engine::Node* price = nullptr;
        engine::Node* icon = nullptr;
        engine::Text* labPrice = nullptr;
        engine::Text* labTimes = nullptr;
        engine::Text* labFree = nullptr;  // one-draws only
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void refreshTexts();
    void refreshNextFree();
    void playSouls(int64_t amount);
    engine::Widget* lastPanel() const { return lastPanel_; }

private:
    void fillPrice(DrawButton& b);
    void draw(DrawButton& b);
    void openActivity();

    std::array<DrawButton, 6> buttons_;
    engine::Widget* panelCommon_ = nullptr;
    engine::Widget* panelGold_ = nullptr;
    engine::Widget* panelWeapon_ = nullptr;
    engine::Text* nextFreeCommon_ = nullptr;
    engine::Text* nextFreeGold_ = nullptr;
    engine::Node* baodiGold_ = nullptr;
    engine::Node* baodiWeapon_ = nullptr;
    engine::Widget* panelActivity_ = nullptr;
    engine::Node* nodeActivityAni_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnInfo_ = nullptr;
    engine::Button* btnShuoming_ = nullptr;
    engine::Button* btnTujian_ = nullptr;
    engine::Button* btnLonghun_ = nullptr;
    engine::Widget* lastPanel_ = nullptr;
};
