#pragma once
// SuitGemSelectPanel ("city.suit_gem.suit_gem_select"): the player's gems, free and socketed,
// grouped by item quality for an empty gem socket of the suit screen, filtered by base attribute
// and, on request, to the gems no hero wears; a free gem is socketed, a worn one is taken from its
// hero first.

#include <vector>

#include "base/value.h"
#include "views/city/suit_gem/gem_rules.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace engine {
class Button;
class CheckBox;
class Node;
class ScrollView;
class Widget;
}  // namespace engine

class SuitGemSelectPanel final : public suit::SidePanel {
public:
    static constexpr ResourceFile<SuitGemSelectPanel> RESOURCE_FILENAME{"ui_tz_bs_xuanze"};
    static constexpr std::string_view kViewName = "city.suit_gem.suit_gem_select";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(Args args) override;

    struct Item {
        gem::Entry entry;
        engine::Widget* cell = nullptr;
    };
    // In laying-out order: by quality 6 down to 1, each group sorted.
    const std::vector<Item>& items() const { return items_; }
    const Value& chosen() const { return chosen_; }
    const Value& treasure() const { return treasureId_; }
    void pressFilter(engine::Widget* button);

private:
    void build();
    void layout();
    void showEmpty(bool empty, bool keepBox);
    void selectItem(size_t index);
    void equip();
    void exchange();
    void wear(const Value& gemId, const Value& fromCp, bool afterUnwear);

    engine::Widget* content_ = nullptr;
    engine::CheckBox* chkHide_ = nullptr;
    engine::Node* labHide_ = nullptr;
    engine::ScrollView* scItems_ = nullptr;
    engine::Widget* panelNothing_ = nullptr;
    engine::Button* btnEquip_ = nullptr;
    engine::Button* btnExchange_ = nullptr;
    engine::Node* nodeTip_ = nullptr;
    engine::Node* tplSelect_ = nullptr;
    engine::Node* tplTitle_ = nullptr;
    std::vector<engine::Widget*> filterButtons_;
    std::vector<engine::Node*> titles_;

    Value treasureId_;
    std::vector<Item> items_;
    int64_t filter_ = 0;
    Value chosen_;
    engine::Node* selection_ = nullptr;
};
