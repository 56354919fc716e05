#pragma once
// SuitSelectPanel ("city.suit_gem.suit_select"): the player's treasures of one position for an
// empty slot of the suit screen's hero, filtered by quality and, on request, to the free ones; a
// free one is put on, one another hero wears is taken from that hero first.

#include <string>
#include <vector>

#include "base/value.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace engine {
class Button;
class CheckBox;
class Node;
class ScrollView;
class Widget;
}  // namespace engine

class SuitSelectPanel final : public suit::SidePanel {
public:
    static constexpr ResourceFile<SuitSelectPanel> RESOURCE_FILENAME{"ui_tz_xuanze"};
    static constexpr std::string_view kViewName = "city.suit_gem.suit_select";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(Args args) override;
    void onClose() override;

    struct Item {
        Value instanceId;
        Value treasureId;
        Value wearer;  // 0 when free
        int64_t quality = 0;
        engine::Widget* cell = nullptr;
    };
    const std::vector<Item>& items() const { return items_; }
    const Value& chosen() const { return chosen_; }
    int64_t filter() const { return filter_; }
    void pressQuality(engine::Widget* button);

private:
    void rebuild();
    void refilter();
    void applyEmptyState(size_t count, bool keepCheckbox = false);
    void selectItem(size_t index);
    enum class Step { Wear, AfterUnwear };
    void wear(const Value& fromCp, Step step);
    void relist();
    void exchange();

    engine::Widget* content_ = nullptr;
    engine::Widget* panelQuality_ = nullptr;
    engine::CheckBox* chkHide_ = nullptr;
    engine::Node* labHide_ = nullptr;
    engine::ScrollView* scItems_ = nullptr;
    engine::Widget* panelNothing_ = nullptr;
    engine::Button* btnEquip_ = nullptr;
    engine::Button* btnExchange_ = nullptr;
    engine::Node* tplSelect_ = nullptr;
    std::vector<engine::Widget*> qualityButtons_;
    engine::Widget* chosenButton_ = nullptr;

    Value heroId_;
    Value position_;
    std::vector<Item> items_;
    int64_t filter_ = 0;
    Value chosen_;  // instance id
    Value chosenTreasure_;
    Value chosenWearer_;
    engine::Node* selection_ = nullptr;
};
