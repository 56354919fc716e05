#pragma once
// CardWeaponPanel ("city.card.card_weapon"): the right panel of the hero info hub that shows the
// divine weapon the hero wears, with its level, qualification, main attributes and secondary
// lines, takes it off ("weapon/unWear") and leads to the weapon screens.
//
// Model: the worn weapon is looked up on every redraw (the weapon record whose field 4 is the
// hero). The tab hears no message: the hub redraws it after the weapon screens change it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class Widget;
}  // namespace engine

class CardWeaponPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardWeaponPanel> RESOURCE_FILENAME{"ui_card_weapon"};
    static constexpr std::string_view kViewName = "city.card.card_weapon";
    static constexpr std::string_view kChooseView = "city.weapon.weapon_choose";
    static constexpr std::string_view kInfoView = "city.weapon.weapon_info";
    static constexpr double kSpineScale = 0.65;

    // How a secondary line shows: its value, locked until a level, or hidden.
    enum class LineShow { Value, Locked, Hidden };
    // Line i of a weapon row at that level, with whether the weapon has that line.
    static LineShow lineShow(const Value& weaponRow, int i, int64_t level, bool haveLine);
    // The skeleton of the weapon: its own when its picture exists, else "weapon_1".
    static std::string spineName(int64_t weaponId);

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void onEquip();
    void onRemove();

    // --- What tests read ------------------------------------------------------------------
    std::optional<int64_t> weaponId() const { return weaponId_; }

    // What the panel reads of the data model (card_weapon_data.cpp).
    // The weapon the hero wears and its record.
    static std::optional<std::pair<int64_t, Value>> wornWeapon(int64_t heroId);
    static bool anyWeapon();

private:
    void redraw();

    engine::Widget* panelNone_ = nullptr;
    engine::Widget* panelWeapon_ = nullptr;
    engine::Widget* spineNode_ = nullptr;
    engine::Widget* name_ = nullptr;
    engine::Widget* quality_ = nullptr;
    engine::Button* btnEquip_ = nullptr;
    engine::Button* btnCulture_ = nullptr;
    engine::Button* btnRemove_ = nullptr;

    int64_t heroId_ = 0;
    std::optional<int64_t> weaponId_;
};
