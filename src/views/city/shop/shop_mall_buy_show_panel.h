#pragma once
// ShopMallBuyShowPanel ("city.shop.shop_mall_buy_show"): a mall goods row whose goods are
// shown large, init(row). The bundle's icons select what the showcase area shows (a hero or
// skin figure, a weapon, a treasure, or the item icon); the goods item named by the row's
// detailId is selected first. Buying one closes it; closing after a purchase tells the mall.

#include <cstdint>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class ScrollView;
class Text;
}  // namespace engine

class ShopMallBuyShowPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ShopMallBuyShowPanel> RESOURCE_FILENAME{"ui_shop_mall_item_show"};
    static constexpr std::string_view kViewName = "city.shop.shop_mall_buy_show";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // Shows the goods pair at position i (from 1) in the showcase area.
    void select(size_t index);
    // The hero and skin that the showcase of an item shows; nothing for other items.
    struct Figure {
        Value hero;
        int64_t skin = 0;
    };
    static std::optional<Figure> heroFigure(const Value& itemId);

private:
    Ref<engine::Node> showcase(const Value& itemId);

    engine::Text* labName_ = nullptr;
    engine::ScrollView* scrollItems_ = nullptr;
    engine::Node* nodeShow_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Button* btnBuy_ = nullptr;
    engine::Text* labTip_ = nullptr;

    Value row_;
    bool change_ = false;
    std::vector<Ref<engine::Node>> icons_;
    engine::Node* marker_ = nullptr;
};
