#pragma once
// BagBWPanel ("city.bag.bag_panel_baowu"): the bag's detail of a treasure instance, hosted in
// the bag's "panel_right_others": its description, wear level, attribute lines and its suit
// page (the four pieces, only the shown one in colour, and the two- and four-piece lines), and
// the routes to the recast screen, the fragment's sources and the suit effects. A selection
// without a treasure record keeps what it showed.

#include "base/value.h"
#include "views/city/bag/bag_side_panel.h"

namespace engine {
class Button;
class Node;
class Text;
class Widget;
}  // namespace engine

class BagBWPanel final : public bag::SidePanel {
public:
    static constexpr ResourceFile<BagBWPanel> RESOURCE_FILENAME{"ui_bag_panel_baowu"};
    static constexpr std::string_view kViewName = "city.bag.bag_panel_baowu";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(const Value& instanceId, const Value& itemRow) override;

    const Value& shownTreasure() const { return treasureId_; }

private:
    void refreshBWSuitEffect();

    engine::Button* btnFj_ = nullptr;
    engine::Button* btnDetail_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Widget* btnSuit_ = nullptr;
    engine::Widget* btnGemPage_ = nullptr;
    engine::Widget* gemPage_ = nullptr;
    engine::Node* nodeDesc_ = nullptr;
    engine::Text* labLevel_ = nullptr;
    engine::Widget* attrLines_[2] = {};
    engine::Node* nodeIcons_ = nullptr;
    engine::Node* suitLines_ = nullptr;

    Value instanceId_;
    Value treasureId_;
    Value fragmentId_;
};
