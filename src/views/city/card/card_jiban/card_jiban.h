#pragma once
// CardJiBanPanel ("city.card.card_jiban.card_jiban"): the right panel of the hero info hub that
// lists the hero's bonds with their partners, the condition of the next step and its price, and
// levels a bond up after a confirmation ("heros/connectLevelUp").
//
// Model: one list item per bond of the hero, in ascending bond id, drawn from the bond state of
// the UI kit. A hero without bonds leaves the tab empty. Every currency change redraws the list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class ListView;
class Widget;
}  // namespace engine

class CardJiBanPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardJiBanPanel> RESOURCE_FILENAME{"ui_card_info_jiban"};
    static constexpr std::string_view kViewName = "city.card.card_jiban.card_jiban";
    static constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
    static constexpr double kItemGap = 15;
    static constexpr double kIconScale = 0.77;
    static constexpr double kPressedScale = 0.75;

    // The fragment item of a hero: `attribute1` of the hero's own item row; nil without one.
    static Value heroFragment(int64_t heroId);

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void levelUp(int64_t bondId);

    // --- What tests read ------------------------------------------------------------------
    int64_t heroId() const { return heroId_; }
    // The list item of the bond, or null.
    engine::Widget* itemOf(int64_t bondId) const;

private:
    void refreshList();
    void refreshItem(engine::Widget& item, int64_t bondId);
    void sendLevelUp(int64_t bondId);

    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;

    int64_t heroId_ = 0;
    std::vector<std::pair<int64_t, engine::Widget*>> items_;
};
