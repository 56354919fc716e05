#pragma once
// SelectHerosView ("common.select_heros.select_heros"): the hero grid every battle mode and every
// team setup goes through. It is stacked with (instance id, selectHerosParams), offers the
// player's heroes and the guild's garrison heroes as cells on pages (all, front, middle, rear,
// rented) beside the embedded preset list, bars the heroes the mode refuses, and holds the bar
// and fire button (BottomController), which saves and launches with the screen as the context.
//
// Model:
// - onCreate reads the arguments (an instance without a row or of an unknown dungeon type closes
//   at once through onClose), builds the candidate lists once (initData), makes the bar and the
//   preset list and starts the build of the grid: one task creates the hidden cells, a second
//   fills them one a step, then restores the starting team through the bar and draws the top
//   line. viewStatus is 1 once it has run; only then do selections play sounds and the guide
//   hear that the screen is ready. Cells already filled take taps while the rest is built.
// - A page only moves cells in and out of view; cells are never rebuilt for a page.
// - Every change of the choice goes through onSelectHero. The preset list's messages switch
//   between picking (State::Common) and preset editing (State::Team).
// - onClose runs func1, posts "select_heros_view_close" and removes the screen; onClose2 (the
//   launcher's, inside its loading task) posts, removes and then runs func2. Each runs once.
// Engine thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/common/select_heros/select_heros_screen.h"

class BottomController;
class TeamSettingPanel;

namespace engine {
class Button;
class Node;
class ScrollView;
class Text;
class Widget;
}  // namespace engine

class SelectHerosView final : public ViewBase, public SelectHerosScreen {
public:
    static constexpr ResourceFile<SelectHerosView> RESOURCE_FILENAME{"ui_select_heros"};

    // Page codes (refreshHerosList): all, the three card positions, rented; the presets page
    // has no cells.
    static constexpr int64_t kPageAll = 0;
    static constexpr int64_t kPagePresets = -1;
    // The grid's layout: three cells a row.
    static constexpr size_t kCellsPerRow = 3;
    static constexpr double kGapX = 6;
    static constexpr double kGapY = 10;
    static constexpr double kTopMargin = 12;
    static constexpr double kLeftMargin = 2;
    static constexpr double kExtraHeight = 10;
    static constexpr double kCellPressScale = 0.95;
    static constexpr double kHeadScale = 1.2;
    // The gap between the combo limit text and its combo images.
    static constexpr double kComboGap = 30;
    // The chaos trial offers heroes of this level and up.
    static constexpr int64_t kChaosMinLevel = 20;

    enum class Animate { No, Yes };

    SelectHerosView();
    ~SelectHerosView() override;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    // Back out: func1, "select_heros_view_close", removal; once.
    void onClose() override;
    // Close for a launch: "select_heros_view_close", removal, then func2; once.
    void onClose2();
    // The screen reports itself ready to the guide once its grid is built, not before.
    void onWaitNewbieGuideOpenFlag() override {}

    // --- SelectHerosScreen ------------------------------------------------------------------
    ViewBase& view() override { return *this; }
    const Value& instanceId() const override { return instanceId_; }
    const Value& params() const override { return params_; }
    int64_t dungeonType() const override { return INCType_; }
    State state() const override { return state_; }
    int teamIdx() const override { return teamIdx_; }
    BarNodes barNodes() override;
    engine::Node* cellOf(select_heros::Key key) override;
    void onSelectHero(engine::Node* cell, ByTouch byTouch) override;
    void refreshOneHero(engine::Node* cell, const CellMark& mark) override;
    size_t ownCandidateCount() const override { return dOwn_.size(); }
    bool hasRentedCandidates() const override { return !dGuildZJ_.empty(); }
    Value rentZJHeroId() const override;
    std::optional<Garrison> getExtraData(select_heros::Key key) const override;
    FightLaunchContext& launchContext() override { return launch_; }
    void removeForLaunch() override;

    // --- Pages, states and the top line -----------------------------------------------------
    void onChangePage(engine::Widget* pageButton);
    void refreshHerosList(int64_t page);
    void change2CommonState(engine::Widget* pageButton, Animate animate,
                            const std::optional<select_heros::KeyList>& heroKeys = std::nullopt,
                            const std::optional<Value>& plan = std::nullopt,
                            const std::optional<select_heros::KeyList>& extraKeys = std::nullopt);
    void change2TeamState(engine::Widget* pageButton, Animate animate,
                          const std::optional<select_heros::KeyList>& heroKeys = std::nullopt,
                          const std::optional<Value>& plan = std::nullopt,
                          const std::optional<select_heros::KeyList>& extraKeys = std::nullopt);
    void refreshTopTip();
    // The chosen page button (shown disabled), else the first.
    engine::Widget* getCurrPageBtn() const;
    // Peak arena: switch to team 1 to 3; clear all three.
    void onChangeTeam(int teamNumber);
    void onCleanTeams();

    // --- Newbie-guide hooks -----------------------------------------------------------------
    // Scrolls the grid to its top; the world rectangle of the hero's own cell.
    std::optional<engine::Rect> setGuideSelectInView(int64_t heroId);
    // The world rectangle of the index-th (from 1) cell of the current page.
    std::optional<engine::Rect> setGuideSelectInView2(size_t index) const;
    // (chosen >= min(need, the bar's getMaxSelect2), chosen): chosen counts the bar's heads.
    std::pair<bool, size_t> checkChosenNum(size_t need) const;
    bool checkCardChosen(int64_t heroId) const;
    std::set<int64_t> getChosenCardsHashTb() const;

    // --- Reading the screen -----------------------------------------------------------------
    int viewStatus() const { return viewStatus_; }
    // The cells of the current page, in shown order.
    const std::vector<engine::Widget*>& curItemList() const { return curItemList_; }
    BottomController& bottomController() { return *bottomController_; }
    TeamSettingPanel* teamView() const { return teamView_.get(); }
    // The limit of the weather arena and the tower; empty for none.
    const std::vector<int64_t>& limitCombo() const { return limitCombo_; }
    engine::Text* topTip() const { return labTopTip_; }
    engine::Widget* pageButton(int64_t page) const;
    engine::Widget* presetsButton() const { return btnYushe_; }
    engine::Widget* teamButton(int teamNumber) const;
    engine::Widget* cleanButton() const { return btnTeamClean_; }
    engine::Widget* endButton() const { return btnEnd_; }
    engine::Widget* teamEndButton() const { return btnTeamEnd_; }
    engine::Widget* fireButton() const { return btnFire_; }

private:
    struct OwnCandidate {
        int64_t heroId = 0;
        int64_t pos = 0;
    };
    struct RentedCandidate {
        Value garrisonId;
        int64_t heroId = 0;
        // 0 for the chaos trial's hero already rented, which is listed without an owner.
        int64_t ownerId = 0;
        Value record;
    };

    bool readArguments(Args args);
    void initData();
    void initOwn();
    void initRented();
    void initView();
    void registerMessages();
    void startBuild();
    engine::Task createCells();
    engine::Task fillCells();
    void onBuilt();
    Ref<engine::Widget> makeCell(select_heros::Key key, int64_t heroId, int64_t pos);
    void fillCell(engine::Widget& cell);
    void fillOwnCell(engine::Widget& cell, int64_t heroId);
    void fillRentedCell(engine::Widget& cell, const RentedCandidate& rented);
    void setBars(engine::Widget& cell, const Value& state);
    bool isComboLimited(int64_t heroId) const;
    // The mark of an unusable cell; empty for a usable one.
    std::string_view unusableMark(const engine::Node& cell) const;
    bool isChosenElsewhere(const engine::Node& cell) const;
    void playSelectionSounds(const Value& heroId, bool selected) const;
    void showPageButtons(bool commonState);
    void choosePageButton(engine::Widget* pageButton);
    void closeOnce(bool forLaunch);
    void releaseCells();
    std::vector<engine::Widget*> sortedCells(int64_t page) const;
    std::optional<engine::Rect> worldRectOf(const engine::Node* node) const;

    // The nodes of the layout.
    engine::Widget* btnEnd_ = nullptr;
    engine::Widget* btnTeamEnd_ = nullptr;
    engine::Widget* btnFire_ = nullptr;
    engine::Widget* btnAll_ = nullptr;
    engine::Widget* btnQianfen_ = nullptr;
    engine::Widget* btnZhongjun_ = nullptr;
    engine::Widget* btnHouwei_ = nullptr;
    engine::Widget* btnZhujun_ = nullptr;
    engine::Widget* btnYushe_ = nullptr;
    engine::Widget* btnTeam_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* btnTeamClean_ = nullptr;
    engine::Node* panelTeam_ = nullptr;
    engine::ScrollView* grid_ = nullptr;
    engine::Widget* templateHero_ = nullptr;
    engine::Widget* templateHeroGgzj_ = nullptr;
    engine::Widget* nodeContent_ = nullptr;
    engine::Text* labTopTip_ = nullptr;
    engine::Node* nodeCombo_ = nullptr;
    Ref<engine::Widget> cellModel_;

    // The arguments and the mode.
    Value instanceId_;
    Value params_;
    int64_t INCType_ = 0;
    std::vector<int64_t> limitCombo_;
    State state_ = State::Common;
    int teamIdx_ = 1;
    int viewStatus_ = 0;
    bool closed_ = false;

    // The candidate lists.
    std::vector<OwnCandidate> dOwn_;
    std::vector<RentedCandidate> dGuildZJ_;
    Value dGGZJ_;
    std::optional<std::pair<int64_t, Value>> rentZJ_;
    std::set<int64_t> dGuildFB_;
    std::map<int64_t, int64_t> dRentPerson_;

    // nodeHeros, in creation order beside the map.
    std::map<select_heros::Key, Ref<engine::Widget>> nodeHeros_;
    std::vector<select_heros::Key> cellOrder_;
    std::map<select_heros::Key, size_t> rentedIndex_;
    std::vector<engine::Widget*> curItemList_;
    engine::Widget* chosenPage_ = nullptr;

    FightLaunchContext launch_;
    std::unique_ptr<BottomController> bottomController_;
    Ref<TeamSettingPanel> teamView_;
};
