#pragma once
// SuitUpPanel ("city.suit_gem.suit_up"): the suit screen's panel of a treasure its hero wears,
// with three tabs: the detail (what the treasure gives, and taking it off), the strengthen page
// (one level at a time) and the star-up page, whose success opens the star-up result.

#include <string_view>

#include "base/value.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace engine {
class Button;
class Node;
class Text;
class Widget;
}  // namespace engine

class SuitUpPanel final : public suit::SidePanel {
public:
    static constexpr ResourceFile<SuitUpPanel> RESOURCE_FILENAME{"ui_tz_qianghua"};
    static constexpr std::string_view kViewName = "city.suit_gem.suit_up";
    static constexpr std::string_view kStarUpResult = "city.baowu.baowu_star_up";

    enum class Tab { Detail, Strengthen, StarUp };

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(Args args) override;

    Tab chosenTab() const { return tab_; }
    void chooseTab(Tab tab);
    void strengthen();
    void starUp();
    void takeOff();

private:
    bool load(const Value& heroId, const Value& instanceId);
    void drawBase();
    void drawDetail();
    void drawStrengthen();
    void drawStarUp();

    engine::Node* nodeIcon_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Widget* tabButtons_[3] = {};
    engine::Widget* pages_[3] = {};
    engine::Widget* suitInfo_ = nullptr;
    engine::Node* detailRow_ = nullptr;
    engine::Node* noInfo_ = nullptr;
    engine::Node* tplSuit_ = nullptr;
    engine::Node* tplGem_ = nullptr;
    engine::Button* btnUnload_ = nullptr;
    engine::Text* qhCurr_ = nullptr;
    engine::Text* qhNext_ = nullptr;
    engine::Text* qhAttrName_ = nullptr;
    engine::Text* qhCurrAdd_ = nullptr;
    engine::Text* qhNextAdd_ = nullptr;
    engine::Node* qhTip_ = nullptr;
    engine::Button* btnQh_ = nullptr;
    engine::Text* starDesc_ = nullptr;
    engine::Node* starImages_[5] = {};
    engine::Text* starTip_ = nullptr;
    engine::Node* starItem_ = nullptr;
    engine::Button* btnStarUp_ = nullptr;

    Value heroId_;
    Value instanceId_;
    Value entry_;
    Value treasureId_;
    Value row_;
    Value itemRow_;
    bool canStar_ = false;
    Tab tab_ = Tab::Detail;
};
