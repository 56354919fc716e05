#pragma once
// CardSkill ("city.card.card_skill"): the right panel of the hero info hub for the hero's four
// skills. A raise costs one skill point and silver; points come back over time, from item 914
// or bought.
//
// Model: a raise is applied at once (points, silver and the hero's level in the model, the
// panel's copy of the four levels) and queued with doServerLogic2 under the hero id, so raises
// of one hero within 1.2 s of the last go out as one "heros/skillLevelUp" with their sum per
// slot. The deltas applied for one queued request are kept beside it (Deltas, shared by the
// raises merged into it): a refusal undoes them all and redraws, so a refused raise leaves no
// spent points, silver or levels behind. The point timer runs on the panel's scheduler.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class Node;
class Widget;
}  // namespace engine

class CardSkill final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardSkill> RESOURCE_FILENAME{"ui_card_info_skill"};
    static constexpr std::string_view kViewName = "city.card.card_skill";
    static constexpr std::string_view kBagUseView = "city.bag.bag_use";
    static constexpr int64_t kSkillPointItem = 914;
    static constexpr int64_t kMaxPointsTimes = 10085;
    static constexpr int64_t kBuyPointsTimes = 10055;
    static constexpr int64_t kBuyPointsPrice = 2;
    static constexpr int kSlots = 4;

    // The slot's offset of HERO_MAX_SKILL_CLEVEL (0 when the list lacks it).
    static int64_t slotOffset(int slot);
    // The level needed before the slot at that level may rise, or nothing when the hero's level
    // allows it.
    static std::optional<int64_t> levelNeeded(int slot, int64_t skillLevel, int64_t heroLevel);
    // "%02d:%02d" of whole minutes and the seconds left.
    static std::string countdownText(int64_t seconds);

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void onUpSkill(int slot);
    void buySkillPoints();
    void showSkillDetail(int slot);
    void refreshSkillPoint();

    // --- What tests read ------------------------------------------------------------------
    int64_t heroId() const { return heroId_; }
    const std::array<int64_t, kSlots>& levels() const { return levels_; }
    int64_t secondsLeft() const { return secondsLeft_; }
    bool timerRunning() const { return timerRunning_; }
    double maxPoints() const { return maxPoints_; }

    // What the panel reads and writes of the data model (card_skill_data.cpp).
    struct Hero {
        int64_t level = 1;
        int64_t star = 1;
        int64_t skin = 0;
        std::array<int64_t, kSlots> skills{};
    };
    static std::optional<Hero> heroOf(int64_t heroId);
    static double playerNumber(std::string_view field);
    static double itemCount(int64_t itemId);
    static std::optional<double> pointTimerCd();
    static double serverNow();
    static double heroAttr(int64_t heroId, std::string_view attr);
    // Adds the deltas to the player's points and silver and to the hero's skill levels.
    static void applyDeltas(int64_t heroId, double points, double silver,
                            const std::array<int64_t, kSlots>& levels);

    // What one queued request applied locally.
    struct Deltas {
        int64_t heroId = 0;
        double points = 0;
        double silver = 0;
        std::array<int64_t, kSlots> levels{};
        double fromCp = 0;  // of the last raise merged in
    };

private:
    void redrawSlots();
    void redrawSlot(int slot);
    void startPointTimer();
    void stopPointTimer();
    void playSkillUpAttrAnim(int slot);
    void takeLevelsFromHero();
    Value skillRow(int slot) const;
    engine::Widget* slotNode(int slot) const { return slots_[static_cast<size_t>(slot - 1)]; }

    std::array<engine::Widget*, kSlots> slots_{};
    engine::Widget* pointLabel_ = nullptr;
    engine::Widget* buyGroup_ = nullptr;
    engine::Widget* countdown_ = nullptr;
    engine::Widget* pointGet_ = nullptr;
    engine::Button* btnAddPoint_ = nullptr;
    engine::Widget* upTip_ = nullptr;

    int64_t heroId_ = 0;
    Value skillIds_;
    std::array<int64_t, kSlots> levels_{};
    double maxPoints_ = 0;
    int64_t secondsLeft_ = 0;
    bool timerRunning_ = false;
};
