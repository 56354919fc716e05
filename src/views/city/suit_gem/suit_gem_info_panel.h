#pragma once
// SuitGemInfoPanel ("city.suit_gem.suit_gem_info"): the suit screen's side panel of a socketed gem:
// its icon, name and lines, the way to the hero gem screen and taking the gem out.

#include <vector>

#include "base/value.h"
#include "uieasy/gem_easy.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace engine {
class Button;
class Node;
class Widget;
}  // namespace engine

class SuitGemInfoPanel final : public suit::SidePanel {
public:
    static constexpr ResourceFile<SuitGemInfoPanel> RESOURCE_FILENAME{"ui_tz_bs_shuxing"};
    static constexpr std::string_view kViewName = "city.suit_gem.suit_gem_info";

    void bindNodes() override;
    void onCreate(Args args) override;
    void resetView(Args args) override;

    const Value& gemId() const { return gemId_; }

private:
    void draw();
    void unload();

    engine::Widget* content_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Node* labName_ = nullptr;
    engine::Button* btnPeiyang_ = nullptr;
    engine::Button* btnUnload_ = nullptr;
    std::vector<uieasy::GemBaseLabels> base_;
    std::vector<uieasy::GemExtraLabels> extra_;

    Value heroId_;
    Value gemId_;
};
