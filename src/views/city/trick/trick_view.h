#pragma once
// TrickView ("city.trick.trick"): every trick of the design tables on two use-type tabs, three
// cells to a row (icon greyed while locked, name in its quality's colour, lit stars, badge), with
// the count of unlocked tricks; a cell opens the trick detail. It takes no arguments.
//
// Order of events: every build (the opening and each "trick_reset_view", which the detail posts
// when it closes) computes the states of all tricks and fills the tab that is chosen at that
// moment (the first tab on the first build). A table of one trick or none closes the list in the
// next frame. While the detail is open the list's own widgets stay hidden.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mvc/view_base.h"
#include "uieasy/trick_easy.h"

namespace engine {
class Button;
class ScrollView;
class Widget;
}  // namespace engine

class TrickView final : public ViewBase {
public:
    static constexpr ResourceFile<TrickView> RESOURCE_FILENAME{"ui_trick"};
    static constexpr std::string_view kViewName = "city.trick.trick";
    static constexpr std::string_view kDetailView = "city.trick.trick_detail";
    static constexpr std::string_view kHelpView = "common.help_view";
    static constexpr std::string_view kHelpStart = "400";
    static constexpr int kTabs = 2;
    static constexpr int kCellsPerRow = 3;
    static constexpr double kPressScale = 0.95;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    // Builds anew from the design rows and the player's record.
    void resetView();
    // Makes use type 1 or 2 the chosen tab and fills its page.
    void chooseTab(int type);

    // --- What tests read ------------------------------------------------------------------
    int chosenTab() const { return tab_; }
    // The shown cells of the page, in trick-id order.
    std::vector<engine::Widget*> shownCells() const;
    engine::Button* tabButton(int type) const { return tabs_[type - 1]; }
    engine::Node* tabBadge(int type) const { return tabBadges_[type - 1]; }

private:
    void fillPage(int type);
    void fillCell(engine::Widget& cell, const uieasy::TrickState& state);
    engine::Widget* cellAt(size_t k);
    void onCellTap(size_t k);

    engine::Button* btnClose_ = nullptr;
    engine::Button* btnRules_ = nullptr;
    std::array<engine::Button*, kTabs> tabs_{};
    std::array<engine::Node*, kTabs> tabBadges_{};
    engine::Node* labCount_ = nullptr;
    engine::ScrollView* scCells_ = nullptr;
    engine::Widget* cellTemplate_ = nullptr;

    uieasy::TrickStates states_;
    std::vector<uieasy::TrickState> page_;
    std::vector<engine::Widget*> cells_;
    int tab_ = 0;
};
