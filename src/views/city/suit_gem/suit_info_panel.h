#pragma once
// SuitInfoPanel ("city.suit_gem.suit_info"): the suit screen's totals of one hero's worn
// treasures (the first attribute of each, the suit bonuses, the attributes of their gems) with
// one-click wear, one-click unwear and the route to one-click strengthen.

#include <vector>

#include "base/value.h"
#include "views/city/suit_gem/suit_rules.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace engine {
class Button;
class ListView;
class Node;
class Widget;
}  // namespace engine

class SuitInfoPanel final : public suit::SidePanel {
public:
    static constexpr ResourceFile<SuitInfoPanel> RESOURCE_FILENAME{"ui_tz_zongshuxing"};
    static constexpr std::string_view kViewName = suit::kInfoPanel;

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(Args args) override;

    bool unwearRunning() const { return !unwearQueue_.empty(); }

private:
    void load(const Value& heroId);
    void drawAttributes();
    void drawSuits();
    void drawGems();
    void drawButtons();
    void oneClickWear();
    void oneClickUnwear();
    void endUnwear();
    void afterChange();

    engine::ListView* list_ = nullptr;
    engine::Widget* panelAttr_ = nullptr;
    engine::Node* noAttr_ = nullptr;
    engine::Node* rows_[2] = {};
    engine::Node* tplSuit_ = nullptr;
    engine::Node* tplGem_ = nullptr;
    engine::Button* btnUnload_ = nullptr;
    engine::Button* btnStrengthen_ = nullptr;
    engine::Button* btnEquip_ = nullptr;
    double equipX_ = 0;

    Value heroId_;
    std::vector<uieasy::TreasureEntry> worn_;
    std::vector<Value> unwearQueue_;
    Value unwearFromCp_;
};
