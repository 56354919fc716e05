#pragma once
// TrickSelectPanel ("city.trick.trick_select"): the popup in which the player picks the one trick
// a hero team carries, or takes it off. Its argument is the id of the team's trick, or nothing.
//
// Order of events: the states of every trick are computed once at opening and split into the
// unlocked and the locked section; the focus starts on the equipped trick's cell, else on the
// first. Equip closes with the tapped trick; unload keeps the panel open with no trick. Every
// close, whatever closed it, posts "trick_equip_change" with the equipped id, or with nothing
// once it is 0; the hero selection hears it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "uieasy/trick_easy.h"
#include "views/city/trick/trick_rules.h"

namespace engine {
class Button;
class ListView;
class Widget;
}  // namespace engine

class TrickSelectPanel final : public ViewBase {
public:
    static constexpr ResourceFile<TrickSelectPanel> RESOURCE_FILENAME{"ui_trick_select"};
    static constexpr std::string_view kViewName = "city.trick.trick_select";
    static constexpr std::string_view kChangeMessage = "trick_equip_change";
    static constexpr int kCellsPerRow = 4;
    static constexpr double kPressScale = 0.95;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    // Moves the focus onto cell k (unlocked cells first, then locked) and redraws the board.
    void focus(size_t k);
    void equip();
    void unload();

    // --- What tests read ------------------------------------------------------------------
    int64_t equippedId() const { return equipped_; }
    std::optional<int64_t> focusedId() const;
    const trick::SelectSections& sections() const { return sections_; }
    // The cells of a section in their order.
    const std::vector<engine::Widget*>& unlockedCells() const { return cells_[0]; }
    const std::vector<engine::Widget*>& lockedCells() const { return cells_[1]; }

private:
    const uieasy::TrickState* stateAt(size_t k) const;
    engine::Widget* cellAt(size_t k) const;
    void fillSection(int section, const std::vector<uieasy::TrickState>& states);
    void drawBoard();

    engine::ListView* listSections_ = nullptr;
    std::array<engine::Widget*, 2> sectionPanels_{};
    std::array<engine::Widget*, 2> cellTemplates_{};
    engine::Node* frameTemplate_ = nullptr;
    engine::Node* panelBoard_ = nullptr;
    engine::Node* nodeBaseDesc_ = nullptr;
    engine::ListView* listStars_ = nullptr;
    engine::Node* starLineTemplate_ = nullptr;
    engine::Button* btnEquip_ = nullptr;
    engine::Button* btnUnload_ = nullptr;

    trick::SelectSections sections_;
    std::array<std::vector<engine::Widget*>, 2> cells_;
    Ref<engine::Node> frame_;
    std::optional<size_t> focus_;
    int64_t equipped_ = 0;
    bool closed_ = false;
};
