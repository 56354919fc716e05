/*
 * Lists the tricks by tab in a scrolling grid and opens the detail of a tapped one. Data runs one
 * way: resetView computes states_, chooseTab picks the type, fillPage copies that type's states
 * into page_ and draws them into cells_. Cells are pooled and matched to page_ by index, so a
 * cell's trick changes with the tab while its tap handler stays. Opening the detail hides the
 * layout, and the trick_reset_view message shows it again and rebuilds the data.
 */
#include "views/city/trick/trick_view.h"

#include <fmt/format.h>
#include <algorithm>

#include "app/uieasy_link.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/btn_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/trick/trick_rules.h"

namespace {

const mvc::ViewRegistration<TrickView> kRegistration{TrickView::kViewName};

constexpr double kRowGap = 16;
constexpr double kStarScale = 0.6;

}  // namespace

void TrickView::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    btnRules_ = bind<engine::Button>("btn_rules");
    for (int t = 1; t <= kTabs; ++t) {
        tabs_[t - 1] = bind<engine::Button>(fmt::format("panel_tabs.btn_tab_{}", t));
        tabBadges_[t - 1] = bind<engine::Node>(fmt::format("panel_tabs.btn_tab_{}.img_badge", t));
    }
    labCount_ = bind<engine::Node>("lab_count");
    scCells_ = bind<engine::ScrollView>("sc_cells");
    cellTemplate_ = bind<engine::Widget>("panel_cell");
}

void TrickView::onCreate(Args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    cellTemplate_->setVisible(false);
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    widgetex::onClick(*btnRules_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rules", kHelpView, {makeMap({{"startId", std::string(kHelpStart)}})});
    });
    for (int t = 1; t <= kTabs; ++t)
        widgetex::onClick(*tabs_[t - 1],
                          [this, t](const widgetex::ClickPayload&) { chooseTab(t); });
    scCells_->setScrollBarEnabled(false);
    // A rebuilt layout holds none of the cells made before.
    cells_.clear();
    // onCellTap hid the layout, so it is made visible here before the refill; without this the
    // list would stay hidden after the detail has closed.
    regMsg("trick_reset_view", [this](std::string_view, Args) {
        if (engine::Node* layout = getResourceNode()) layout->setVisible(true);
        resetView();
    });
    resetView();
}

void TrickView::resetView() {
    std::optional<uieasy::TrickStates> states = uieasy::trickDataHandler();
    // Without states the view closes soon and returns before touching states_ or the chosen tab.
    if (!states) {
        closeViewSoon(*this);
        return;
    }
    states_ = std::move(*states);
    int64_t unlocked = 0;
    for (const auto& [id, s] : states_)
        if (s.isActive) ++unlocked;
    labeltool::setString(
        *labCount_,
        fmt::format("{} {}/{}", langtool::getStr(Value("trick_number_of_unlocked_tricks")),
                    unlocked, states_.size()));
    // The page in view stays in view; the first build shows the first tab.
    chooseTab(tab_ == 0 ? 1 : tab_);
}

void TrickView::chooseTab(int type) {
    // Types count from 1 while the arrays count from 0, so this check also guards the tabs_[type -
    // 1] access below.
    if (type < 1 || type > kTabs) return;
    tab_ = type;
    std::vector<engine::Node*> buttons(tabs_.begin(), tabs_.end());
    uieasy::btnTheChosenOne(buttons, Value(tabs_[type - 1]->getName()));
    fillPage(type);
}

void TrickView::fillPage(int type) {
    // Badges of both tabs are worked out from all the states, so the tab not in view shows its own
    // badge too.
    for (int t = 1; t <= kTabs; ++t)
        tabBadges_[t - 1]->setVisible(trick::tabHasBadge(states_, t));
    // page_ holds copies in the order of states_, and its index is what ties a cell to its trick.
    page_.clear();
    for (const auto& [id, s] : states_)
        if (s.type == type) page_.push_back(s);
    const engine::Size cellSize = cellTemplate_->getContentSize();
    const double width = scCells_->getContentSize().width;
    // Rounds up to full rows: 7 tricks at 3 to a row give (7 + 2) / 3 = 3 rows.
    const size_t rows = (page_.size() + kCellsPerRow - 1) / kCellsPerRow;
    // The inner height is at least the visible height. Cells are placed down from this height, so
    // a short page still starts at the top edge instead of lower down.
    const double height = std::max(scCells_->getContentSize().height,
                                   static_cast<double>(rows) * (cellSize.height + kRowGap));
    scCells_->setInnerContainerSize({width, height});
    const double column = width / kCellsPerRow;
    // Runs over the longer of the two lists. With 4 tricks and 7 cells left from another tab,
    // cells 0 to 3 are refilled and 4 to 6 hidden; with 7 tricks and 4 cells, cellAt makes the
    // last three.
    for (size_t k = 0; k < std::max(page_.size(), cells_.size()); ++k) {
        if (k >= page_.size()) {
            cells_[k]->setVisible(false);
            continue;
        }
        engine::Widget* cell = cellAt(k);
        const size_t row = k / kCellsPerRow;
        cell->setPosition({column * static_cast<double>(k % kCellsPerRow) + column / 2,
                           height - static_cast<double>(row) * (cellSize.height + kRowGap) -
                               cellSize.height / 2});
        fillCell(*cell, page_[k]);
        cell->setVisible(true);
    }
    scCells_->jumpToTop();
}

engine::Widget* TrickView::cellAt(size_t k) {
    // A cell made earlier is reused whatever tab it was made for. A new one is appended, which
    // puts it at index k only because fillPage asks for the indexes in rising order without gaps.
    if (k < cells_.size()) return cells_[k];
    Ref<engine::Node> copy = cellTemplate_->clone();
    Ref<engine::Widget> cell(dynamic_cast<engine::Widget*>(copy.get()));
    cell->setName(fmt::format("cell_{}", k + 1));
    cell->setAnchorPoint({0.5, 0.5});
    cell->setTouchEnabled(true);
    // The handler captures the index and not a trick, so after a change of tab the same cell opens
    // the trick that page_ now holds there.
    uitool::addUITouchEventListenerEnded(
        cell.get(), [this, k](engine::Widget&) { onCellTap(k); }, kPressScale);
    scCells_->addChild(cell);
    cells_.push_back(cell.get());
    return cell.get();
}

void TrickView::fillCell(engine::Widget& cell, const uieasy::TrickState& state) {
    uieasy::TrickIconOptions options;
    options.name = true;
    uieasy::TrickStarOption stars;
    stars.scale = kStarScale;
    options.star = stars;
    uieasy::trickRefreshIcon(&cell, {Value(state.id), Value(state.level), state.isActive}, options);
    // The badge is set both ways on each fill, since a reused cell may still show the one of its
    // previous trick.
    if (engine::Node* badge = cell.getChildByName("img_badge"))
        badge->setVisible(trick::showsBadge(state));
}

void TrickView::onCellTap(size_t k) {
    if (k >= page_.size()) return;
    // Checked before the layout is hidden; otherwise a detail view that is not built would leave
    // the player with an empty screen.
    if (!viewBuilt(kDetailView, fmt::format("cell_{}", k + 1), MissingView::Tip)) return;
    if (engine::Node* layout = getResourceNode()) layout->setVisible(false);
    // The control name matches the one cellAt gave the cell, counted from 1: index 0 is cell_1.
    stackFromControl(fmt::format("cell_{}", k + 1), kDetailView, {trick::stateArg(page_[k])});
}

std::vector<engine::Widget*> TrickView::shownCells() const {
    std::vector<engine::Widget*> out;
    // Cells beyond the current page stay in the pool but are hidden, so visibility tells which
    // ones belong to it.
    for (engine::Widget* c : cells_)
        if (c->isVisible()) out.push_back(c);
    return out;
}
