#pragma once
// DrawCardAnimView ("city.pub.draw_card_anim"): what one recruitment draw produced, stacked by a
// screen that has just received a successful draw reply, with (drawCardId, activityId, result,
// extra): the `draw_card` row drawn (-1 from the time-limited activities 152 and 153), the
// activity or nil, the reply's data ({rewardShow, drawReward}) and, for the time-limited draws,
// {itemId, count, isGlobal, times}.
//
// Timeline of one result (the first and every draw-again): the button group "node_again" hides,
// the draw animation "draw_card_ani" plays ("stand2" for the common single draw, else "stand")
// and at its event "skill" the slots come into view 0.05 s apart (a single draw's slot alone in
// the centre). Heroes and weapons of quality 4 or less reveal themselves as they appear; the
// others stay covered until touched, which stacks the new hero reveal; when it closes the slot is
// revealed. Once every hero and weapon is revealed the buttons show, with the guarantee line.
// The ticked skip box skips the draw animation. A result without slots, or a screen whose draw
// animation is missing, shows the buttons at once.
//
// Closing posts "draw_card_refresh_view" with the souls gained over every draw shown (none for
// the common draws and the time-limited ones). A draw-again reply may come after the screen
// closed: its callback holds the screen weakly.

#include <array>
#include <cstdint>
#include <map>

#include "base/value.h"
#include "engine/skeleton_animation.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class CheckBox;
class ImageView;
class Layout;
class Text;
class Widget;
}  // namespace engine

class DrawCardAnimView final : public ViewBase {
public:
    static constexpr ResourceFile<DrawCardAnimView> RESOURCE_FILENAME{"ui_draw_dh"};
    static constexpr std::string_view kViewName = "city.pub.draw_card_anim";
    static constexpr int kSlots = 10;
    static constexpr double kSlotGap = 0.05;
    static constexpr int64_t kSelfRevealQuality = 4;
    static constexpr double kAgainInterval = 1;

    struct Slot {
        engine::Widget* node = nullptr;
        engine::Vec2 gridPosition;
        int index = 0;
        int64_t itemId = 0;  // 0: empty
        bool revealed = false;
        Ref<engine::Node> glow;
        Ref<engine::Node> figure;
        Ref<engine::Node> name;
        Ref<engine::SkeletonAnimation> background;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;
    // Until the last result came into view (or the screen settled without results).
    bool isOpening() const override { return opening_; }

    void playDrawCardAnim(const Value& result);
    void refreshDrawCardTimes();
    void playItemsAnim();
    void createDrawItem(Slot& slot, const Value& entry);
    void showGetCard(Slot& slot, int64_t itemId);
    void onDrawItem(Slot& slot);
    void checkAllCardTouched();

    const Slot& slot(int index) const { return slots_[index - 1]; }
    int64_t drawType() const { return drawType_; }
    int64_t times() const { return times_; }
    const std::map<int64_t, double>& souls() const { return souls_; }
    engine::SkeletonAnimation* mainAnimation() const { return mainAni_.get(); }

private:
    void initData(const Value& result);
    void initView();
    void drawAgain();
    // Among heroes and weapons: whether the item is one (item type Card or ShenBing).
    static bool isFigureItem(int64_t itemId);

    std::array<Slot, kSlots> slots_;
    engine::ImageView* imgBgContent_ = nullptr;
    engine::Node* nodeAgain_ = nullptr;
    engine::Node* nodeCenter_ = nullptr;
    engine::Button* btnAgain_ = nullptr;
    engine::Button* btnSure_ = nullptr;
    engine::Text* labAgain_ = nullptr;
    engine::Node* nodePay_ = nullptr;
    engine::Node* nodeCynIcon_ = nullptr;
    engine::Text* labCost_ = nullptr;
    engine::Text* labFree_ = nullptr;
    engine::Layout* panelTgdh_ = nullptr;
    engine::CheckBox* chkTgdh_ = nullptr;
    engine::Layout* panelNext_ = nullptr;

    Value drawCardId_;
    Value activityId_;
    Value extra_;
    std::map<int64_t, double> souls_;
    int64_t drawType_ = -1;
    int64_t times_ = 0;
    Value costItem_;
    Value costCount_;
    int maxItemCount_ = 0;
    Ref<engine::SkeletonAnimation> mainAni_;
    bool closed_ = false;
    bool opening_ = false;
};
