#pragma once
// CardAdvancSkill ("city.card.card_equip.card_advanc"): the popup the hero info hub opens over
// itself after a quality advance: the hero's head, hit points and combat power before and after,
// and the skill a new colour tier unlocks. Its parts show one after another; once the last shows,
// a tap anywhere closes it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Widget;
}

class CardAdvancSkill final : public ViewBase {
public:
    static constexpr ResourceFile<CardAdvancSkill> RESOURCE_FILENAME{"ui_card_jinjie"};
    static constexpr std::string_view kViewName = "city.card.card_equip.card_advanc";
    static constexpr double kPartGap = 0.08;
    static constexpr double kHeadScale = 1.1;
    static constexpr double kSkillIconScale = 0.8;
    static constexpr double kSkillGap = 16;

    // The skill a quality advance unlocks: hero id x 1000 + the new tier x 100, when the tier
    // rises from below 4; none otherwise.
    static std::optional<int64_t> unlockedSkill(int64_t heroId, int64_t oldQuality,
                                                int64_t newQuality);

    void bindNodes() override;
    // Arguments: the hero id, the hero before the advance (a Card or a record of its fields;
    // anything else shows 0 on the old side) and a callback that runs on closing.
    void onCreate(Args args) override;
    void close();

    // --- What tests read ------------------------------------------------------------------
    const std::vector<engine::Widget*>& parts() const { return parts_; }
    bool closable() const { return closable_; }
    bool skillShown() const { return skillShown_; }

    // One side of the comparison, read from a Card or from a record of the same fields
    // (`quality`, `star`, `starStep`, `cp`, `hp`); unknown for anything else.
    struct Side {
        bool known = false;
        int64_t quality = 0;
        double hp = 0;
        double cp = 0;
        Value head;
    };
    static Side sideOf(const Value& hero);

private:
    void addHead(engine::Widget& slot, int64_t heroId, const Side& side);

    engine::Widget* touch_ = nullptr;
    engine::Widget* background_ = nullptr;
    engine::Widget* skill_ = nullptr;
    engine::Size backgroundSize_;  // as the layout has it, without the skill block
    std::vector<engine::Widget*> parts_;
    Value onClose_;
    bool closable_ = false;
    bool skillShown_ = false;
    bool closing_ = false;
};
