#pragma once
// CardPYPanel ("city.card.card_peiyang.card_peiyang"): the right panel of the hero info hub that
// trains five attributes of a hero within the caps of the player's official rank. A training
// ("heros/culture") leaves a pending result of five changes, which is saved
// ("heros/cultureEnd") or, while some change is negative, replaced by training again.
//
// Model: the rank's `peiyang` row is taken once at creation; the way and the times are radio
// groups (common and 1 at first). Every redraw reads the hero's trained values and its pending
// result live.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "config/training.h"
#include "mvc/view_base.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class CheckBox;
class Widget;
}  // namespace engine

class CardPYPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardPYPanel> RESOURCE_FILENAME{"ui_card_info_peiyang"};
    static constexpr std::string_view kViewName = "city.card.card_peiyang.card_peiyang";
    static constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
    static constexpr int64_t kPill = 925;
    static constexpr int64_t kTenTimesVip = 6;
    static constexpr std::array<int64_t, 3> kTimes = {1, 5, 10};

    // The five pending changes of a hero's entry (keys 0 to 4; a change that is not a number
    // counts 0); none when nothing is pending.
    static std::optional<std::array<int64_t, 5>> pendingChanges(const Value& entry);
    // Whether re-training is offered: some change is negative.
    static bool retrainOffered(const std::array<int64_t, 5>& changes);

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void chooseWay(int way);
    // False when the choice was undone (ten below VIP 6).
    bool chooseTimes(int64_t times);
    void train();
    void save();

    // --- What tests read ------------------------------------------------------------------
    int way() const { return way_; }
    int64_t times() const { return times_; }

    // What the panel reads of the data model (card_peiyang_data.cpp).
    static int64_t officialLevel();
    static Value heroTrans(int64_t heroId);
    static Value pendingEntry(int64_t heroId);
    static int64_t vipLevel();
    static int64_t pillsHeld();

private:
    void redraw();
    void refreshCosts();
    void showRadio();

    std::array<engine::Widget*, 5> rows_{};
    std::array<engine::CheckBox*, 3> ways_{};
    std::array<engine::Widget*, 3> wayCosts_{};
    std::array<engine::CheckBox*, 3> timesBoxes_{};
    engine::Widget* pills_ = nullptr;
    engine::Button* btnTrain_ = nullptr;
    engine::Button* btnRetrain_ = nullptr;
    engine::Button* btnSave_ = nullptr;

    int64_t heroId_ = 0;
    Value row_;
    int way_ = 1;
    int64_t times_ = 1;
};
