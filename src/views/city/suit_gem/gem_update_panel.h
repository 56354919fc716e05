#pragma once
// GemUpdatePanel ("city.suit_gem.gem_update"): one gem fed with others. The free unlocked gems
// slide out as food; each mark adds what that gem gives to the experience shown and to the
// projected level, up to the gem's top level; the upgrade sends the marked gems.

#include <map>
#include <string>
#include <vector>

#include "base/value.h"
#include "uieasy/gem_easy.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace engine {
class Button;
class LoadingBar;
class Node;
class ScrollView;
class Widget;
}  // namespace engine

class GemUpdatePanel final : public suit::SidePanel {
public:
    static constexpr ResourceFile<GemUpdatePanel> RESOURCE_FILENAME{"ui_gem_update"};
    static constexpr std::string_view kViewName = "city.suit_gem.gem_update";
    static constexpr double kSlideSeconds = 0.13;

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(Args args) override;

    const Value& gemId() const { return gemId_; }
    // The food gems in list order, their icons and marks.
    const std::vector<Value>& foodOrder() const { return foodOrder_; }
    engine::Node* foodIcon(const Value& gemId) const;
    bool marked(const Value& gemId) const;
    bool atMax() const { return atMax_; }
    bool foodShown() const { return foodShown_; }
    void toggleFood(const Value& gemId);
    void showFood(bool shown);

private:
    void drawGem();
    void rebuildFood();
    void drawExp();
    void upgrade();

    engine::Node* nodeIcon_ = nullptr;
    engine::Node* labName_ = nullptr;
    engine::Node* labLevel_ = nullptr;
    engine::Node* labExp_ = nullptr;
    engine::LoadingBar* barExp_ = nullptr;
    engine::Button* btnShowUp_ = nullptr;
    engine::Button* btnUp_ = nullptr;
    engine::Widget* panelFood_ = nullptr;
    engine::ScrollView* scFood_ = nullptr;
    engine::Node* labNoFood_ = nullptr;
    engine::Widget* btnClose_ = nullptr;
    std::vector<uieasy::GemBaseLabels> base_;
    std::vector<uieasy::GemExtraLabels> extra_;

    Value heroId_;
    Value gemId_;
    std::map<std::string, Ref<engine::Node>> icons_;
    std::vector<Value> foodOrder_;
    std::map<std::string, int> marks_;
    bool atMax_ = false;
    bool foodShown_ = false;
    double foodX_ = 0;
};
