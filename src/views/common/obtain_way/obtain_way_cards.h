#pragma once
// The side cards of the item-source panel, children of the panel (not stacked):
// ObtainWayItem ("common.obtain_way.obtain_way_item"), an equipment piece with its level,
// attributes or description and one action (equip it on the hero's slot, or ask the panel for
// the sources view); ItemSynthsisPanel ("common.obtain_way.obtain_way_skin"), the hero in a skin
// with its description, grade and the activate button. Both take (item id, params).

#include <cstdint>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
class Widget;
}  // namespace engine

namespace obtain_way {

enum class CardButton { Equip, SynthWay, ObtainWay };

// The ingredients of an equip row: `fusionCostItem1` when `fusionFragmentNum` is above 0, else
// each of `fusionCostItem1` to `fusionCostItem4` above 0.
std::vector<int64_t> equipIngredients(const Value& equipRow);

// The equipment card's button: equip for a slot-opened piece the player owns, else make it when
// it has a recipe, else find it; items that are not equipment, and equipment without an equip
// row, find it.
CardButton chooseCardButton(const Value& itemRow, const Value& equipRow, const Value& params,
                            double owned);

// The equip row of the item id, else of its `attribute3`; nil without one.
Value equipRowOf(const Value& itemId);

}  // namespace obtain_way

class ObtainWayItem final : public ViewBase {
public:
    static constexpr ResourceFile<ObtainWayItem> RESOURCE_FILENAME{"ui_obtain_way_item"};
    static constexpr std::string_view kViewName = "common.obtain_way.obtain_way_item";

    void bindNodes() override;
    void onCreate(Args args) override;

    engine::Size getBgSize() const;
    void chooseButton();
    void tapEquip();
    void tapSources();

private:
    engine::Node* imgBg_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Node* smHave_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Text* labNeedLevel_ = nullptr;
    engine::Text* labDetail_ = nullptr;
    engine::Node* nodeAttr_ = nullptr;
    engine::Widget* imgDetailBg_ = nullptr;
    engine::Widget* templateAttr_ = nullptr;
    engine::Button* btnEquip_ = nullptr;
    engine::Button* btnSynthWay_ = nullptr;
    engine::Button* btnObtainWay_ = nullptr;
    Value itemId_;
    Value params_;
    bool sourcesAsked_ = false;
};

class ItemSynthsisPanel final : public ViewBase {
public:
    static constexpr ResourceFile<ItemSynthsisPanel> RESOURCE_FILENAME{"ui_obtain_way_skin"};
    static constexpr std::string_view kViewName = "common.obtain_way.obtain_way_skin";
    static constexpr double kGradeMargin = 77;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override;

    engine::Size getBgSize() const;
    void refreshActive();
    void tapActive();

private:
    engine::Node* imgBg_ = nullptr;
    engine::Node* nodeSpine_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Text* labQuality_ = nullptr;
    engine::Widget* imgQualityBg_ = nullptr;
    engine::Button* btnActive_ = nullptr;
    Value itemId_;
    Value params_;
    Value skinRow_;
};
