#pragma once
// WeaponInfo ("city.weapon.weapon_info"): one weapon at a time, with its header (name, quality,
// figure, skill), main attributes and secondary lines, on two pages: the forge page (forge,
// then strengthen level by level) and the recast page (re-roll chosen secondary lines for item
// 657, then save or cancel the pending result). Arrows step through every weapon on offer.
// Arguments: the weapon id and the open mode (1 from the weapon list, 2 from a hero).
//
// Order of events: creation builds the cycle list, prepares the checkboxes, the hammer and the
// panel's effect, then resetView with the given weapon. Every reply that changes the weapon
// merges first and posts "itemRefresh", on which the screen reads the weapon again and
// redraws; the requests' own callbacks only play the hammer or redraw after a save. The line
// selections last while the same weapon is shown. Closing in hero mode redraws the stack
// parent when it is a RedrawnParent, then posts "shenbing_detail_view_close".

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/city/weapon/weapon_rules.h"

namespace engine {
class Button;
class CheckBox;
class Label;
class LoadingBar;
class Node;
class SkeletonAnimation;
class Text;
class Widget;
}  // namespace engine

class WeaponInfo final : public ViewBase {
public:
    static constexpr ResourceFile<WeaponInfo> RESOURCE_FILENAME{"ui_shenbing_item"};
    static constexpr std::string_view kViewName = "city.weapon.weapon_info";
    enum class OpenMode : int64_t { List = 1, Hero = 2 };
    enum class Page { DuanZao = 1, ChongZhu = 2 };
    static constexpr double kForgeLock = 2.0;
    static constexpr double kShakeDelay = 0.5;
    static constexpr double kLineStep = 45;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 4; }
    void onCreate(Args args) override;
    void onViewCleanup() override;
    void onClose() override;

    void initData(int64_t weaponId);
    void resetData(int64_t weaponId);
    // One step back (-1) or on (+1) in the cycle list.
    void changeShenbing(int delta);
    void changeCZOrDZ(Page page);
    Page getCurrRightBtn() const;
    void resetView(int64_t weaponId);
    void refreshSBInfo();
    void refreshSBSkill();
    void onCheckBox(int line, bool selected);
    void playHammerAni();
    void refreshRightView();
    void refreshAttrView();
    void refreshMainAttr();
    void refreshSecAttr();
    // (selected, visible) checkboxes.
    std::pair<int, int> getSelectedSecAttr() const;
    void refreshDZ();
    void refreshCZ();
    void refreshNeedCost();
    void refreshButtonState();
    int64_t powerCalculation() const;
    void saveOrCanelCZ(bool save);  // NOTE: the client's spelling.

    void onForge();
    void onRecast();

    // --- What tests read ------------------------------------------------------------------
    int64_t weaponId() const { return weaponId_; }
    int64_t level() const { return entry_.level; }
    OpenMode openMode() const { return openMode_; }
    const std::vector<int64_t>& cycle() const { return cycle_; }
    size_t cycleIndex() const { return cycleIndex_; }
    engine::SkeletonAnimation* figure() const;
    engine::CheckBox* checkBox(int line) const { return checkBoxes_[line - 1]; }
    bool glowShown() const;
    int64_t shownPower() const { return shownPower_; }

private:
    // What the screen reads of the data model (weapon_info_data.cpp): the weapons (record 20)
    // and the powers shown (record 9).
    static Value weaponRecord();
    static Value powerRecord();
    // Sets a text widget's text and colour.
    static void setLine(engine::Node* node, std::string_view text, ui::Color color);
    void redrawOnItemRefresh();
    void addMaterial(const weapon::Material& m, double& x);

    engine::Button* btnClose_ = nullptr;
    engine::Button* btnLeft_ = nullptr;
    engine::Button* btnRight_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnTest_ = nullptr;
    engine::Button* btnDZ_ = nullptr;
    engine::Button* btnCZ_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Widget* imgQuality_ = nullptr;
    engine::Node* nodeFigure_ = nullptr;
    engine::Node* nodeEffect_ = nullptr;
    engine::Widget* imgSkillFrame_ = nullptr;
    engine::Node* nodeSkillIcon_ = nullptr;
    engine::Node* nodeHammer_ = nullptr;
    std::array<engine::Widget*, weapon::kMaxMainAttr> mainLines_{};
    engine::Widget* panelSec_ = nullptr;
    std::array<engine::Widget*, weapon::kMaxSecAttr> secLines_{};
    std::array<engine::CheckBox*, weapon::kMaxSecAttr> checkBoxes_{};
    engine::Widget* panelDZ_ = nullptr;
    engine::Text* labTitle_ = nullptr;
    engine::Widget* imgMax_ = nullptr;
    engine::Node* nodePower_ = nullptr;
    engine::Widget* labCostCaption_ = nullptr;
    engine::Node* nodeMaterials_ = nullptr;
    engine::Widget* panelSilver_ = nullptr;
    engine::Text* labSilver_ = nullptr;
    engine::Button* btnStrengthen_ = nullptr;
    engine::Widget* panelCZ_ = nullptr;
    engine::Text* labExp_ = nullptr;
    engine::LoadingBar* barExp_ = nullptr;
    engine::Node* nodeWash_ = nullptr;
    engine::Text* labDesc_ = nullptr;
    engine::Text* labHint_ = nullptr;
    engine::Widget* labCzCaption_ = nullptr;
    engine::Node* nodeCzCost_ = nullptr;
    engine::Button* btnRecast_ = nullptr;
    engine::Button* btnSave_ = nullptr;
    engine::Button* btnCancel_ = nullptr;

    OpenMode openMode_ = OpenMode::List;
    std::vector<int64_t> cycle_;
    size_t cycleIndex_ = 0;
    std::optional<int64_t> shown_;
    int64_t weaponId_ = 0;
    Value row_;
    Value levelSums_;
    weapon::Entry entry_;
    std::optional<weapon::ShownSkill> skill_;
    bool weaponChanged_ = true;
    std::optional<Page> chosen_;
    weapon::SecondaryLines lines_{};
    int shownMain_ = 0;
    int shownSec_ = 0;
    int64_t shownPower_ = 0;
    Ref<engine::SkeletonAnimation> figure_;
    Ref<engine::SkeletonAnimation> background_;
    Ref<engine::SkeletonAnimation> hammer_;
    Ref<engine::Label> power_;
    Ref<engine::Node> glow_;
    engine::Vec2 figureHome_;
    std::optional<engine::Vec2> panelSecHome_;
};
