#pragma once
// TrickPartPanel ("city.trick.trick_part"): one part of an unlocked trick: its image, the
// attribute it raises now and one level up, and at the bottom either the note that the part is at
// the cap of the trick's star or the level-up (or obtain) button with the next level's cost.
// Arrows page through the trick's parts. Its arguments are the detail's widgets (not used), the
// trick id and the tapped part's state record; without the id or the part it closes at once.
//
// Order of events: the opening, "currencyRefresh", "itemRefresh" and a successful level-up
// refresh fully (the trick's state computed again, the part found again by its id); paging draws
// from the state held. Every close, by a tap outside or because the trick or its part is gone,
// posts "trick_detail_reset_view" first.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/trick_easy.h"

namespace engine {
class Button;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class TrickPartPanel final : public ViewBase {
public:
    static constexpr ResourceFile<TrickPartPanel> RESOURCE_FILENAME{"ui_trick_part"};
    static constexpr std::string_view kViewName = "city.trick.trick_part";
    static constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    void fullRefresh();
    void page(int step);
    void levelUp();
    void obtain();

    // --- What tests read ------------------------------------------------------------------
    const uieasy::TrickPartState& part() const { return part_; }
    int64_t index() const { return index_; }
    engine::SkeletonAnimation* updateEffect() const;

private:
    void draw();
    void drawBottom();
    void closeSoon();

    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Node* nodePart_ = nullptr;
    engine::Node* nodeEffect_ = nullptr;
    engine::Node* labAttrName_ = nullptr;
    engine::Node* labAttrNow_ = nullptr;
    engine::Node* labAttrNext_ = nullptr;
    engine::Node* nodeNote_ = nullptr;
    engine::Node* panelCost_ = nullptr;
    engine::Node* nodeCurrency_ = nullptr;
    engine::Node* nodeItem_ = nullptr;
    engine::Button* btnLevelUp_ = nullptr;
    engine::Button* btnObtain_ = nullptr;
    engine::Button* btnTest_ = nullptr;

    int64_t trickId_ = 0;
    int64_t partId_ = 0;
    uieasy::TrickState state_;
    uieasy::TrickPartState part_;
    int64_t index_ = 1;
    bool closing_ = false;
};
