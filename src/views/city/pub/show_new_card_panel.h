#pragma once
// ShowNewCardPanel ("city.pub.show_new_card_panel"): one hero or weapon the player has just
// gained, stacked with (itemId, onClosed): the item id of a hero (its hero id) or of a weapon
// (its `attribute2` the weapon id), and a callback run after the panel removed itself. The draw
// result screen opens it for each covered result, the hero roster after a summon.
//
// Timeline from the opening (t = 0, or 0.13 s later for a qualification above 15, whose figure
// first grows from 0.1 to 1.7): the figure plays its idle; at 0.8 s it settles (scale 1 for a
// hero, 0.5 for a weapon) and the banner plays; at 1.3 s the first text block widens in, at
// 1.6 s the other two slide in, at 1.9 s the qualification badge drops in; "btn_ok" shows
// transparent, fades in from 2.3 s and is usable at 2.8 s, when the duplicate note is set and
// "MsgGuideEvent"(13, "aniPlayEnd") is posted. Taps beside the panel do nothing.
//
// An item without a row, a hero without attribute rows or a figure that cannot be made shows
// what it has and makes "btn_ok" usable at once. Closing retakes the draw service's ownership
// snapshot (a second copy within one draw then reads as a duplicate), removes the panel, runs
// onClosed and posts "MsgGuideClick"("btn_ok").

#include <cstdint>

#include "base/value.h"
#include "engine/skeleton_animation.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Text;
}  // namespace engine

class ShowNewCardPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ShowNewCardPanel> RESOURCE_FILENAME{"ui_draw_dh_2"};
    static constexpr std::string_view kViewName = "city.pub.show_new_card_panel";
    static constexpr double kFigureScale = 1.7;
    static constexpr double kTinyScale = 0.1;
    static constexpr double kGrowSeconds = 0.13;
    static constexpr int64_t kGrowingQualification = 15;
    // From the start of the idle to a usable confirm button.
    static constexpr double kReadySeconds = 2.8;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;
    bool isOpening() const override { return !ready_; }

    bool isHero() const { return hero_; }
    int64_t qualification() const { return qualification_; }
    int64_t skillId() const { return skillId_; }
    bool isReady() const { return ready_; }
    engine::Node* figure() const { return figure_.get(); }

private:
    void showView();
    // Fills the texts; false when the panel cannot present the item (no row, no attributes).
    bool initData();
    void lotteryTipsAni();
    void startSequence();
    void becomeReady();
    void showExtraChangeCount();
    void setText(engine::Text* label, const Value& key, engine::Node* heading = nullptr,
                 engine::Node* line = nullptr);

    engine::Node* nodeDh_ = nullptr;
    engine::Node* imgGet_ = nullptr;
    engine::Node* block4_ = nullptr;
    engine::Node* block5_ = nullptr;
    engine::Node* block6_ = nullptr;
    engine::Vec2 block5Home_;
    engine::Vec2 block6Home_;
    engine::Node* imgLeftLine_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labJianjie_ = nullptr;
    engine::Text* smJianjie_ = nullptr;
    engine::Text* labDingwei_ = nullptr;
    engine::Text* smDingwei_ = nullptr;
    engine::Node* imgLocationLine_ = nullptr;
    engine::ImageView* imgCombo_ = nullptr;
    engine::Node* nodeZizhi_ = nullptr;
    engine::Text* labSkillName_ = nullptr;
    engine::Text* labSkillDesc_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Node* imgSkillLine_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Node* imgExtra_ = nullptr;
    engine::Text* labExtraCount_ = nullptr;

    int64_t itemId_ = 0;
    int64_t targetId_ = 0;  // the hero id or the weapon id
    bool hero_ = false;
    int64_t qualification_ = -1;
    int64_t skillId_ = 0;
    Value onClosed_;
    Ref<engine::Node> figure_;
    Ref<engine::SkeletonAnimation> background_;
    bool ready_ = false;
    bool closed_ = false;
};
