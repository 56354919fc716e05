#pragma once
// CardEquipPanel ("city.card.card_equip.card_equip"): the right panel of the hero info hub for
// the hero's six equipment slots at its quality and the advance to the next quality.
//
// Model: every data reset reads the hero, the owned counts and the hero's quality row and keeps
// the six slot states (config::equipSlots) and a copy of the hero (the "old" hero of the
// advance popup). A slot press opens the item's sources, whose equip button wears that slot; the
// main button wears every slot it can at once or, with all six worn, advances. Requests are
// owned by the panel and every delayed effect holds the panel weakly, so nothing runs once the
// hub has replaced it. After an advance the slots stay disabled until the hub's popup closes and
// posts "refreshEquipUp".

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "config/hero_advance.h"
#include "mvc/view_base.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class CheckBox;
class Node;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class Card;

class CardEquipPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardEquipPanel> RESOURCE_FILENAME{"ui_card_info_equip"};
    static constexpr std::string_view kViewName = "city.card.card_equip.card_equip";
    static constexpr std::string_view kObtainWayView = "common.obtain_way.obtain_way";
    static constexpr int kSlots = 6;
    static constexpr int64_t kDefaultMaxQuality = 11;
    static constexpr double kWearEffectGap = 0.1;

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    // The main button: one-click equip, or the advance once all six are worn.
    void onMainButton();
    void oneClickEquip();
    void advance();
    // A slot pressed (1 to 6): the item's sources, with the equip button for this slot.
    void onSlotPressed(int slot);
    // The sources' equip button of the slot.
    void wearSlot(int slot);
    // The editor's test: the advance sequence without a request.
    void testAdvance();

    // The label key and the colours of a slot state; the worn state has no label.
    struct StateLook {
        std::string_view key;
        int textColor = 0;
        int outlineColor = 0;
    };
    static std::optional<StateLook> stateLook(config::EquipSlotState state);

    // What the panel reads of the data model (card_equip_data.cpp).
    static Ref<Card> heroOf(int64_t heroId);
    static double playerCp();

    // --- What tests read ------------------------------------------------------------------
    int64_t heroId() const { return heroId_; }
    const config::EquipSlots& slots() const { return slots_; }
    bool isAuto() const { return isAuto_; }
    engine::Widget* slotNode(int slot) const { return slotNodes_[static_cast<size_t>(slot - 1)]; }
    engine::SkeletonAnimation* advanceEffect() const { return advanceEffect_.get(); }
    const Ref<Card>& oldHero() const { return oldHero_; }

private:
    void resetData();
    void redraw();
    void redrawSlot(int slot);
    void redrawButton();
    void redrawCost();
    void setButtonText();
    void playWearEffect(int slot);
    void runAdvanceSequence(double fromCp);
    void setSlotsEnabled(bool on);
    Value nextRow() const;
    void afterDelay(double seconds, std::function<void(CardEquipPanel&)> then);

    std::array<engine::Widget*, kSlots> slotNodes_{};
    engine::Widget* levelLine_ = nullptr;
    engine::Button* btnEquip_ = nullptr;
    engine::Widget* btnEquipText_ = nullptr;
    engine::CheckBox* autoBox_ = nullptr;
    engine::Widget* autoCaption_ = nullptr;
    engine::Widget* costIcon_ = nullptr;
    engine::Widget* costCaption_ = nullptr;
    engine::SkeletonAnimation* background_ = nullptr;
    engine::Button* btnTest_ = nullptr;
    Ref<engine::SkeletonAnimation> advanceEffect_;
    WeakRef<engine::Node> glow_;

    int64_t heroId_ = 0;
    int64_t heroLevel_ = 1;
    int64_t quality_ = 1;
    config::EquipSlots slots_;
    bool isAuto_ = false;
    Ref<Card> oldHero_;
    Value oldQuality_;
};
