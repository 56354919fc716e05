#pragma once
// PubDrawCardPanel ("city.pub.pub_draw_card", layout "ui_pub_draw_card"): the token draw's
// result, opened with (results, dragon souls, number of draws, token item id). The results are
// a list of reward groups, shown together in lines of five, each icon with its tip; anything
// else shows no results. `btn_sure` closes it and then posts "pub_draw_card_panel_close" with
// the dragon souls (0 when they are no number).

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class PubDrawCardPanel final : public ViewBase {
public:
    static constexpr ResourceFile<PubDrawCardPanel> RESOURCE_FILENAME{"ui_pub_draw_card"};
    static constexpr std::string_view kViewName = "city.pub.pub_draw_card";
    static constexpr int kPerLine = 5;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override;

    double souls() const { return souls_; }
    size_t shownCount() const { return shown_; }

private:
    double souls_ = 0;
    size_t shown_ = 0;
    bool closed_ = false;
    engine::Node* results_ = nullptr;
    engine::Text* labSouls_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Node* nodeToken_ = nullptr;
    engine::Button* btnSure_ = nullptr;
};
