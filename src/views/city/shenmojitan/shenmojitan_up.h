#pragma once
// SMUpPanel ("city.shenmojitan.shenmojitan_up", layout "ui_jitan_up"): the god's board and skill
// after an activation or a breakthrough, over the altar captured and blurred. A tap closes it.
//
// Arguments: the altar's layout root (the backdrop), the god id, the god level, the skill row,
// the god's picture key and name colour. It closes at once without a god, a level or a skill row.

#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ImageView;
class Node;
class Text;
}  // namespace engine

class SMUpPanel final : public ViewBase {
public:
    static constexpr ResourceFile<SMUpPanel> RESOURCE_FILENAME{"ui_jitan_up"};
    static constexpr std::string_view kViewName = "city.shenmojitan.shenmojitan_up";
    static constexpr std::string_view kBoardRes = "jitan/jisi_shiban_%d.astc";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

private:
    engine::ImageView* board_ = nullptr;
    engine::Node* boardNode_ = nullptr;
    engine::Node* iconHolder_ = nullptr;
    engine::Text* labSkillName_ = nullptr;
    engine::Node* detailHolder_ = nullptr;
};
