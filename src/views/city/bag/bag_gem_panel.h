#pragma once
// BagGemPanel ("city.bag.bag_panel_gem"): the bag's detail of a free gem, hosted in the bag's
// "panel_right_others": its base and extra lines and the lock button, which sends "gem/lock" or
// "gem/unLock" by the record's lock slot and after success posts "gem_lock_unlock" with the gem
// id. The lock state is always read from the record; a refused request changes nothing.

#include "base/value.h"
#include "views/city/bag/bag_side_panel.h"

namespace engine {
class Button;
class Node;
class Text;
class Widget;
}  // namespace engine

class BagGemPanel final : public bag::SidePanel {
public:
    static constexpr ResourceFile<BagGemPanel> RESOURCE_FILENAME{"ui_bag_panel_gem"};
    static constexpr std::string_view kViewName = "city.bag.bag_panel_gem";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(const Value& gemId, const Value& itemRow) override;
    void lockUnLockGem();

    const Value& shownGem() const { return gemId_; }

private:
    void showLock();

    engine::Button* btnLock_ = nullptr;
    engine::Node* smLock_ = nullptr;
    engine::Node* smUnlock_ = nullptr;
    engine::Widget* background_ = nullptr;
    engine::Node* nodeBase_ = nullptr;
    engine::Node* nodeXl_ = nullptr;
    Value gemId_;
};
