#pragma once
// The buy panel's side panels. ShopBuyJHPanel ("city.shop.shop_buy_jh"): the hero a goods
// stands for, init(cardId, shifted): its large figure, qualification, ability stars, combo
// types and positions, and a way to its handbook entry. ShopBuyHNEPanel
// ("city.shop.shop_buy_hero_need_equip"): a placeholder that shows its layout, init(nil,
// shifted). Both are made inside the buy panel and close with it.

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class Widget;
}  // namespace engine

class ShopBuyJHPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ShopBuyJHPanel> RESOURCE_FILENAME{"ui_shop_buy_jh"};
    static constexpr std::string_view kViewName = "city.shop.shop_buy_jh";

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    engine::Widget* panel_ = nullptr;
    engine::Button* btnHandbook_ = nullptr;
    engine::Node* nodeHero_ = nullptr;
    engine::ImageView* imgQualification_ = nullptr;
    engine::Node* survive_ = nullptr;
    engine::Node* damage_ = nullptr;
    engine::Node* assist_ = nullptr;
    engine::Node* heroType_ = nullptr;
    engine::Node* heroPos_ = nullptr;
};

class ShopBuyHNEPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ShopBuyHNEPanel> RESOURCE_FILENAME{"ui_shop_buy_need_equip"};
    static constexpr std::string_view kViewName = "city.shop.shop_buy_hero_need_equip";

    void bindNodes() override;
    void onCreate(Args args) override;

private:
    engine::Widget* panel_ = nullptr;
};
