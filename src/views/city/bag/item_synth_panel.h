#pragma once
// ItemSynthPanel ("city.bag.bag_synth"): how many products to make of item fragments, with (item
// id, owned count); the owned count is re-read. The upper limit is the whole syntheses the
// fragments allow (`attribute1` each) and the count starts there. Success closes, posts the
// bag's refresh and shows the reward.

#include "views/city/bag/count_dialog.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class ItemSynthPanel final : public bag::CountDialog {
public:
    static constexpr ResourceFile<ItemSynthPanel> RESOURCE_FILENAME{"ui_item_hecheng"};
    static constexpr std::string_view kViewName = "city.bag.bag_synth";

    void bindNodes() override;
    void onCreate(Args args) override;
    void confirm();

private:
    engine::Button* btnSub_ = nullptr;
    engine::Button* btnAdd_ = nullptr;
    engine::Button* btnSynth_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::Node* nodeFrag_ = nullptr;
    engine::Node* nodeProduct_ = nullptr;
};
