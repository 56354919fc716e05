#pragma once
// CardInfoPanel ("city.card.card_info.card_info_1"): the left side of the hero info hub: the
// current hero's name, qualification, combo types, stars, power, talents and large model, the
// previous and next buttons, and the right area that holds one right panel at a time. It hears
// the hub messages the right panels post and plays their effects on the left side.
//
// Model: the hero list never changes, only the index moves (wrapping). The right area holds at
// most one panel, named by its view name; a panel that can reset (CardRightPanel::canReset) is
// reset in place for another hero, any other is made anew. The blocker and the highlight both
// cover the hub: the blocker while an effect runs, the highlight until the panel that follows an
// effect closes (paging does nothing meanwhile).
//
// Star-up and quality-up: the effect skeletons appear 0.4 s after creation (or at once when an
// effect needs them sooner); the effect ends on its completion, or after its animation's length
// when the skeleton cannot report one. At the end the follow-up panel opens over the hub; when
// that panel is not built, the highlight goes at once, so the hub always takes touches again.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "uieasy/txt_easy.h"

namespace engine {
class Button;
class Label;
class Node;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class CardRightPanel;

class CardInfoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<CardInfoPanel> RESOURCE_FILENAME{"ui_card_info_1"};
    static constexpr std::string_view kViewName = "city.card.card_info.card_info_1";
    static constexpr double kSpineScale = 1.1;
    static constexpr int kHighlightZ = 4;
    static constexpr int kStarUpHighlightZ = 2;
    static constexpr double kEffectDelay = 0.4;
    static constexpr int64_t kDizzyWindow = 5;  // whole seconds
    static constexpr int64_t kDizzyTaps = 10;
    static constexpr double kDizzyTime = 5;
    static constexpr std::string_view kStarUpSuccessView =
        "city.card.card_detail_star_skin.card_up_success";
    static constexpr std::string_view kAdvanceView = "city.card.card_equip.card_advanc";

    void bindNodes() override;
    // Arguments: the hero list and the 1-based index, already checked by the hub.
    void onCreate(Args args) override;
    void onCleanup() override;

    // Redraws the left side for the current hero, then the right panel.
    void resetView();
    void resetHeroName();
    void resetStars();
    void resetCp();
    void resetTalent();
    void resetSpine(std::optional<int64_t> skinId = {});

    // Shows the right panel of the view; see the model. An empty name does nothing.
    void createRightView(std::string_view viewName);
    void resetRightView();
    ViewBase* getCurView() const;
    int64_t getCurrCardId() const;
    // -1 previous, +1 next; wraps, does nothing while the highlight shows. True when it moved.
    bool changeHeroPage(int step);

    void showBlocker(bool on);
    void showHighlight(bool on);
    void showCPChange(const Value& record);
    void showAttrChange(const Value& record);
    // The floating gains of the record's item: for a hero, its growths at its current star (with
    // `up`, what the next star adds); for equipment, its attributes above 0 in ORDER_ATTRS
    // order. Empty when a row is missing.
    std::vector<uieasy::AttrChange> getAttrConf(const Value& record) const;
    // The record, and a completion function (or nil) that runs when the effect ends.
    void starUpEventHandler(const Value& record, const Value& done);
    void qualityUpEventHandler(const Value& record, const Value& done);

    // --- The model ------------------------------------------------------------------------
    // The tap on the model (the name is the game's).
    void chanegHeroAnim();
    // Counts the tap; true when it made the hero dizzy (the tap ends there).
    bool playHeroDizzyAnim();
    // The model plays the animation once, then "stand"; the overlays play it too.
    void playHeroAnimThenStand(std::string_view anim);
    // The same for a tap animation: a model without it plays "attack" or "skill1" instead.
    // Returns the animation played.
    std::string playHeroAnimThenStand2(std::string_view anim);
    void playSpineEffect(std::string_view anim);
    // Whether some worn weapon of the player is worn by the hero.
    static bool heroWearsWeapon(int64_t heroId);

    // --- What tests read ------------------------------------------------------------------
    const std::vector<int64_t>& cardIdTB() const { return cardIdTB_; }
    int64_t currIndex() const { return currIndex_; }
    engine::Widget* rightArea() const { return rightArea_; }
    engine::Widget* blocker() const { return blocker_; }
    engine::Widget* highlight() const { return highlight_; }
    double currCp() const { return currCp_; }
    engine::Node* cpLabel() const;
    engine::SkeletonAnimation* currSpine() const { return currSpine_.get(); }
    engine::Widget* tapArea() const { return tapArea_; }
    engine::Widget* talents() const { return talents_; }
    engine::Widget* spineNode() const { return spineNode_; }
    int64_t tapCount() const { return touchCount_; }

private:
    void registerHubMessages();
    void levelUpEventHandler(const Value& record);
    void createEffectSpines();
    // Plays the effect on the named skeleton once; `then` runs when it ends (see the model).
    void playEffectOnce(std::string_view node, std::string_view anim,
                        std::function<void()> then = {});
    void hideEffects(std::initializer_list<std::string_view> nodes);
    // Opens the panel over the hub when it is built; false (and the highlight gone) otherwise.
    bool openOverHub(std::string_view view, std::vector<Value> args);
    void addStarEffect();
    // The start and the end shared by the star-up and the quality-up.
    void beginUpgradeEffect(int highlightZ);
    void endUpgradeEffect(const Value& done, std::initializer_list<std::string_view> effects);

    engine::Widget* nameStd_ = nullptr;
    engine::Widget* qualityStd_ = nullptr;
    engine::Widget* starsStd_ = nullptr;
    engine::Widget* comboStd_ = nullptr;
    engine::Widget* blockStd_ = nullptr;
    engine::Widget* blockAlt_ = nullptr;
    engine::Widget* nameAlt_ = nullptr;
    engine::Widget* qualityAlt_ = nullptr;
    engine::Widget* starsAlt_ = nullptr;
    engine::Widget* comboAlt_ = nullptr;
    engine::Widget* fight_ = nullptr;
    engine::Widget* spineNode_ = nullptr;
    engine::Widget* tapArea_ = nullptr;
    engine::Widget* talents_ = nullptr;
    engine::Widget* tipNode_ = nullptr;
    engine::Widget* highlight_ = nullptr;
    engine::Widget* blocker_ = nullptr;
    engine::Widget* rightArea_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;

    std::vector<int64_t> cardIdTB_;
    int64_t currIndex_ = 1;
    bool alternative_ = false;
    WeakRef<engine::Node> cpLabel_;
    Ref<engine::SkeletonAnimation> currSpine_;
    double currCp_ = 0;
    int64_t touchCount_ = 0;
    int64_t touchBegin_ = 0;
    bool effectsMade_ = false;
};
