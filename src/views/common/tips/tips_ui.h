#pragma once
// TipsUI: the item detail view ("common.tipsui"), stacked or created with (item id[, panel kind
// 1 to 3[, count[, explicit-kind flag]]]). It shows one of four panels: the hero card, the hero
// fragments, the weapon fragments, or a plain item with its attributes or description. Unlike
// the tips host it neither places its panel nor closes on a tap: its opener positions the panel
// (getTipsView), pops it in (doMyEnterAni) and closes the view (onClose). An id without an item
// row shows no panel.

#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ImageView;
class ListView;
class Text;
}  // namespace engine

class TipsUI final : public ViewBase {
public:
    static constexpr ResourceFile<TipsUI> RESOURCE_FILENAME{"ui_tips"};
    // The panel kinds of the explicit-kind flag.
    static constexpr int kCard = 1;
    static constexpr int kFragment = 2;
    static constexpr int kItem = 3;
    static constexpr double kRowGrowth = 25;
    static constexpr double kPanelWidth = 370;
    static constexpr double kListWidth = 308;
    static constexpr double kDescWidth = 334;
    static constexpr int kDescLineBytes = 54;
    static constexpr double kEnterGrow = 0.1;
    static constexpr double kEnterUp = 0.15;
    static constexpr double kEnterDown = 0.1;

    void bindNodes() override;
    void onCreate(Args args) override;

    // The panel shown; null when none is.
    engine::Node* getTipsView() const { return nowTip_; }
    // Pops the shown panel in behind a layer that blocks touches while it runs.
    void doMyEnterAni();

    // Fillers of the panels; panel kind kCard or kFragment for setCardInfo.
    void setCardInfo(engine::Node& panel, const Value& itemId, int kind);
    void setShenBingInfo(engine::Node& panel, const Value& itemId);
    void setItemInfo(const Value& itemId);
    // A visible copy of the attribute cell template reading the attribute and its value.
    Ref<engine::Node> createAttr(std::string_view attr, const Value& value) const;

    // The pedestal number of a weapon qualification (1 for one outside 14 to 17).
    static int pedestalOf(const Value& qualification);
    // The description's line count: its bytes over kDescLineBytes, rounded up.
    static int descLines(std::string_view text);

private:
    void showEquipAttrs(const Value& itemId);
    void showDesc(const Value& row);
    // Grows the item panel and one of its parts by `added`, moving "node_up" up as much.
    void growItemPanel(engine::Node& part, double partWidth, double added);

    double itemNum_ = 0;
    engine::Node* nowTip_ = nullptr;
    engine::Node* cardTips_ = nullptr;
    engine::Node* fragmentTips_ = nullptr;
    engine::Node* itemTips_ = nullptr;
    engine::Node* weaponTips_ = nullptr;
    engine::Node* nodeUp_ = nullptr;
    engine::Node* itemHead_ = nullptr;
    engine::Text* itemName_ = nullptr;
    engine::Text* have_ = nullptr;
    engine::Text* money_ = nullptr;
    engine::Node* coin_ = nullptr;
    engine::ListView* attrList_ = nullptr;
    engine::Text* itemDesc_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* cellTemplate_ = nullptr;
    // The layout's sizes, restored before the item panel grows (onCreate runs again on a rebuild).
    engine::Size itemTipsSize_;
    engine::Size listSize_;
    engine::Size descArea_;
    double nodeUpY_ = 0;
};
