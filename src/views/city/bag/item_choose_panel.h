#pragma once
// ItemChoosePanel ("city.bag.bag_chose_use"): a chest whose player picks one of its choices
// (`attribute1` pairs {item id, count}), with (item id, owned count); the owned count is re-read.
// The count is bounded by the chests and, for a chest that needs a key, the keys held; without a
// key it closes at once with its tip. The choices are drawn one per step of the cooperative
// task: up to five in one centred row, more in a grid of five per row. "btn_get" stays disabled
// until a choice is tapped.

#include <vector>

#include "base/ref.h"
#include "engine/task.h"
#include "views/city/bag/count_dialog.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class ItemChoosePanel final : public bag::CountDialog {
public:
    static constexpr ResourceFile<ItemChoosePanel> RESOURCE_FILENAME{"ui_chose_box"};
    static constexpr std::string_view kViewName = "city.bag.bag_chose_use";
    static constexpr int kPerRow = 5;

    void bindNodes() override;
    void onCreate(Args args) override;
    // Makes the choice of that index (from 0) the chosen item.
    void choose(size_t index);
    void confirm();

    const std::vector<Value>& choices() const { return choices_; }
    const Value& chosen() const { return chosen_; }

private:
    engine::Task drawChoices();

    engine::Button* btnSub_ = nullptr;
    engine::Button* btnAdd_ = nullptr;
    engine::Button* btnAddTen_ = nullptr;
    engine::Button* btnAddMax_ = nullptr;
    engine::Button* btnGet_ = nullptr;
    engine::Text* labCount_ = nullptr;
    engine::ScrollView* scItems_ = nullptr;
    engine::Widget* frameTemplate_ = nullptr;
    std::vector<Value> choices_;
    std::vector<Ref<engine::Widget>> cells_;
    Value chosen_;
    Ref<engine::Node> selection_;
};
