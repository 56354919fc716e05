#pragma once
// ItemSellPanel ("city.bag.bag_sell"): how many of an item to sell for silver, with (item id,
// owned count); the owned count given is the upper limit and the count may go down to 0, where
// the confirm only closes. The unit price and the total follow the count. Success posts the
// bag's refresh and closes.

#include "views/city/bag/count_dialog.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class ItemSellPanel final : public bag::CountDialog {
public:
    static constexpr ResourceFile<ItemSellPanel> RESOURCE_FILENAME{"ui_item_sell"};
    static constexpr std::string_view kViewName = "city.bag.bag_sell";

    void bindNodes() override;
    void onCreate(Args args) override;
    void confirm();

private:
    void onCountChanged() override;

    engine::Node* nodePrice_ = nullptr;
    engine::Node* nodeTotal_ = nullptr;
    double price_ = 0;
};
