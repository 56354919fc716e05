#pragma once
// TrickDetailView ("city.trick.trick_detail"): one trick of a use type at a time: the trick with
// its parts around it and their bonuses, the right board (name, aptitude, stars, base effect and
// the effect of every star) and the one action that fits (unlock, star-up or the top-star mark).
// Its argument is the trick's state record (trick_rules.h); without one it closes at once.
//
// Order of events: the opening, "itemRefresh", "trick_detail_reset_view" (the part panel's
// close) and every success refresh fully: the states of the shown trick's use type are computed
// again and the trick is found again by its id. Paging moves through the list already held. After
// a successful unlock or star-up a touch blocker covers the screen from the start of the
// animation until the unlock effect completes; the completion refreshes and opens the popup of
// the result. Every close posts "trick_reset_view" first.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "uieasy/trick_easy.h"

namespace engine {
class Button;
class ListView;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class TrickDetailView final : public ViewBase {
public:
    static constexpr ResourceFile<TrickDetailView> RESOURCE_FILENAME{"ui_trick_detail"};
    static constexpr std::string_view kViewName = "city.trick.trick_detail";
    static constexpr std::string_view kPartView = "city.trick.trick_part";
    static constexpr std::string_view kUnlockView = "city.trick.trick_unlock";
    static constexpr std::string_view kUpView = "city.trick.trick_update";
    static constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
    static constexpr std::string_view kHelpView = "common.help_view";
    static constexpr int kMaxParts = 4;
    static constexpr int kRings = 4;

    enum class Animation { Unlock, StarUp };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    void onClose() override;
    // Until the first frame after the opening: the rings' turn then starts on a whole frame.
    bool isOpening() const override { return opening_; }

    void fullRefresh();
    // One trick back (-1) or on (1), wrapping at the ends.
    void page(int step);
    void unlock();
    void starUp();
    void obtain();
    void onPartTap(size_t index);
    // The animation of a success: the combat power change from fromCp, the animation, and at
    // the end of the unlock effect the popup of the result.
    void playSuccess(Animation animation, const Value& fromCp);

    // --- What tests read ------------------------------------------------------------------
    const uieasy::TrickState& shown() const { return state_; }
    int64_t index() const { return index_; }
    size_t listSize() const { return list_.size(); }
    bool blocked() const;
    bool glowShown() const;
    engine::Widget* partCell(size_t index) const { return parts_[index].cell; }

private:
    struct PartNodes {
        engine::Widget* cell = nullptr;
        engine::Node* level = nullptr;
        engine::Node* badge = nullptr;
        engine::Node* light = nullptr;
    };

    void drawShown();
    void drawArrows();
    void drawCentre();
    void drawBoard();
    void drawAction();
    void showCpChange(const Value& fromCp);
    // The effect, made hidden on first use with the animation it plays first.
    engine::SkeletonAnimation* unlockEffect(const std::string& first);
    // Plays the effect's animation, or runs the completion at once when it has none.
    void playEffect(const std::string& name, Animation animation);
    void flyParts();
    void onEffectComplete(Animation animation);
    void idleRings();
    void fastRings();
    void closeSoon();

    engine::Button* btnClose_ = nullptr;
    engine::Button* btnRules_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Node* panelCentre_ = nullptr;
    engine::Node* nodeTrick_ = nullptr;
    engine::Node* nodeEffect_ = nullptr;
    std::array<engine::Node*, kRings> rings_{};
    engine::Node* glowRing_ = nullptr;
    std::array<PartNodes, kMaxParts> parts_{};
    engine::Node* panelBonus_ = nullptr;
    engine::Node* bonusTemplate_ = nullptr;
    engine::Node* panelBoard_ = nullptr;
    engine::Node* nodeBaseDesc_ = nullptr;
    engine::ListView* listStars_ = nullptr;
    engine::Node* starLineTemplate_ = nullptr;
    engine::Node* panelMax_ = nullptr;
    engine::Node* panelStarUp_ = nullptr;
    engine::Node* labCondition_ = nullptr;
    engine::Button* btnStarUp_ = nullptr;
    engine::Node* panelUnlock_ = nullptr;
    engine::Button* btnUnlock_ = nullptr;
    engine::Button* btnObtain_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Widget* panelBlocker_ = nullptr;
    engine::Button* btnDevUnlock_ = nullptr;
    engine::Button* btnDevStar_ = nullptr;

    Ref<engine::Node> glow_;
    std::vector<engine::Vec2> partPlaces_;
    std::vector<uieasy::TrickState> list_;
    uieasy::TrickState state_;
    int64_t trickId_ = 0;
    int64_t index_ = 1;
    bool closing_ = false;
    bool opening_ = true;
};
