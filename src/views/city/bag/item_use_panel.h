#pragma once
// ItemUsePanel ("city.bag.bag_use"): how many of an item to use, with (item id, owned count,
// config). The owned count is re-read from the items model; of the config only `otherId` (a
// timed entry's key) is read. A chest that needs a key the player lacks closes at once with its
// tip, and a single gem ore is used at once without the dialog. Success posts the bag's refresh,
// closes and shows the awards (or, for gem ore, the ore screen with the new gems) 0.1 s later.

#include "views/city/bag/count_dialog.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class ItemUsePanel final : public bag::CountDialog {
public:
    static constexpr ResourceFile<ItemUsePanel> RESOURCE_FILENAME{"ui_item_use"};
    static constexpr std::string_view kViewName = "city.bag.bag_use";

    void bindNodes() override;
    void onCreate(Args args) override;
    void confirm();

private:
    engine::Text* labDesc_ = nullptr;
    Value timedKey_;
};
