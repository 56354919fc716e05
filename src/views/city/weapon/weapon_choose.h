#pragma once
// WeaponChoose ("city.weapon.weapon_choose"): the popup over the hero information screen in which
// the player picks one owned weapon for a hero, puts it on, takes it off or opens the weapon
// screen to train it. Its argument is the hero's card id.
//
// Order of events: the list is built by the view's task, one quality group a step (highest grade
// first), two steps a frame; the first tile made is selected at once. A wear redraws the stack
// parent when it is the hero information screen, posts "card_info_show_cp", closes and plays the
// hero's voice line 0.3 s later; a take-off redraws only the buttons and the tile's wearer name.
// The weapon screen opened by train calls resetView when it closes.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "mvc/view_base.h"
#include "views/city/weapon/weapon_rules.h"
#include "views/common/redrawn_parent.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Widget;
}  // namespace engine

class WeaponChoose final : public ViewBase, public RedrawnParent {
public:
    static constexpr ResourceFile<WeaponChoose> RESOURCE_FILENAME{"ui_shenbing_xuanze"};
    static constexpr std::string_view kViewName = "city.weapon.weapon_choose";
    static constexpr std::string_view kInfoView = "city.weapon.weapon_info";
    static constexpr int kTilesPerRow = 5;
    static constexpr double kPressScale = 0.95;
    static constexpr double kIconScale = 0.95;
    static constexpr double kFigureScale = 0.58;
    static constexpr double kButtonGuard = 0.5;
    static constexpr double kVoiceDelay = 0.3;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    void initData();
    void initButtons();
    engine::Task initWeapons();
    void initWeaponInfo();
    void showSelectKuang(engine::Widget& tile);
    // Redraws the detail panel of the selected weapon.
    void resetView() override;

    void wear();
    void unWear();
    void train();

    // --- What tests read ------------------------------------------------------------------
    std::optional<int64_t> selected() const { return selected_; }
    const weapon::ChooseGroups& groups() const { return groups_; }
    engine::Widget* tileOf(int64_t weaponId) const;
    bool built() const { return built_; }

private:
    // The weapon record (record 20) of the data model (weapon_choose_data.cpp).
    static Value weaponRecord();
    void select(int64_t weaponId, engine::Widget& tile);
    void drawHolder(engine::Widget& tile, int64_t wearer);
    Ref<engine::Widget> makeTile(int64_t weaponId);

    engine::ListView* listWeapons_ = nullptr;
    engine::Widget* titleTemplate_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    engine::Widget* tileTemplate_ = nullptr;
    engine::Node* frameTemplate_ = nullptr;
    engine::Widget* panelDetail_ = nullptr;
    engine::Node* nodeFigure_ = nullptr;
    engine::Node* labName_ = nullptr;
    engine::ImageView* imgQuality_ = nullptr;
    std::array<engine::Node*, weapon::kMaxMainAttr> mains_{};
    std::array<engine::Node*, weapon::kMaxSecAttr> lines_{};
    engine::Button* btnWear_ = nullptr;
    engine::Button* btnUnWear_ = nullptr;
    engine::Button* btnTrain_ = nullptr;

    int64_t heroId_ = 0;
    weapon::ChooseGroups groups_;
    std::map<int64_t, engine::Widget*> tiles_;
    Ref<engine::Node> frame_;
    std::optional<int64_t> selected_;
    bool built_ = false;
};
