/*
 * Shows the tricks in two sections of cells beside a board for the focused one, and announces the
 * equipped trick when it closes. onCreate splits the states, builds the cells of both sections and
 * sets the first focus; each cell tap leads through focus to drawBoard. A single position k runs
 * through the unlocked cells and on into the locked ones, and stateAt and cellAt both resolve it,
 * so sections_ and cells_ must keep the same order and lengths. equip and unload change equipped_,
 * which onClose reads for its message.
 */
#include "views/city/trick/trick_select_panel.h"

#include <fmt/format.h>

#include "app/game_ui.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"

namespace {

const mvc::ViewRegistration<TrickSelectPanel> kRegistration{TrickSelectPanel::kViewName};

constexpr std::string_view kDevCloseMessage = "trick_select_view_close";
constexpr std::string_view kSectionNames[] = {"list_sections.panel_unlocked",
                                              "list_sections.panel_locked"};
constexpr double kCellStarScale = 0.5;
constexpr double kBaseDescFont = 18;

}  // namespace

void TrickSelectPanel::bindNodes() {
    listSections_ = bind<engine::ListView>("list_sections");
    for (int s = 0; s < 2; ++s) {
        sectionPanels_[s] = bind<engine::Widget>(kSectionNames[s]);
        cellTemplates_[s] = bind<engine::Widget>(fmt::format("{}.panel_cell", kSectionNames[s]));
    }
    frameTemplate_ = bind<engine::Node>("img_select");
    panelBoard_ = bind<engine::Node>("panel_board");
    nodeBaseDesc_ = bind<engine::Node>("panel_board.node_base_desc");
    listStars_ = bind<engine::ListView>("panel_board.list_stars");
    starLineTemplate_ = bind<engine::Node>("panel_star_line");
    btnEquip_ = bind<engine::Button>("panel_board.btn_equip");
    btnUnload_ = bind<engine::Button>("panel_board.btn_unload");
}

void TrickSelectPanel::onCreate(Args args) {
    // The argument is read only on the first initialisation, so a rebuild keeps what the player
    // has chosen in the panel since.
    if (onFirstInitFlag()) equipped_ = trick::teamTrickOf(args.empty() ? Value() : args[0]);
    closed_ = false;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    frameTemplate_->setVisible(false);
    starLineTemplate_->setVisible(false);
    listSections_->setScrollBarEnabled(false);
    widgetex::onClick(*btnEquip_, [this](const widgetex::ClickPayload&) { equip(); });
    widgetex::onClick(*btnUnload_, [this](const widgetex::ClickPayload&) { unload(); });

    const std::optional<uieasy::TrickStates> states = uieasy::trickDataHandler();
    if (!states) {
        closeViewSoon(*this);
        return;
    }
    // A rebuilt layout holds none of the cells made before.
    sections_ = trick::selectSections(*states);
    // The Ref member keeps the clone alive while it has no parent, as happens each time the focus
    // moves.
    frame_ = frameTemplate_->clone();
    frame_->setName("img_select");
    frame_->setVisible(true);
    // sections_ must be set before this, because the locked section takes its offset from the
    // number of unlocked tricks.
    fillSection(0, sections_.unlocked);
    fillSection(1, sections_.locked);
    // Filling resized both section panels, so the list is laid out again before it jumps to its
    // top.
    listSections_->forceDoLayout();
    listSections_->jumpToTop();
    focus_.reset();
    if (const std::optional<size_t> first = trick::openingFocus(sections_, equipped_)) {
        focus(*first);
    } else {
        panelBoard_->setVisible(false);
    }
}

void TrickSelectPanel::fillSection(int section, const std::vector<uieasy::TrickState>& states) {
    engine::Widget* panel = sectionPanels_[section];
    engine::Widget* cellTemplate = cellTemplates_[section];
    cellTemplate->setVisible(false);
    cells_[section].clear();
    const engine::Size cellSize = cellTemplate->getContentSize();
    const double width = panel->getContentSize().width;
    // Rounds up to full rows: 5 tricks give (5 + 3) / 4 = 2 rows, and none give 0 rows and a
    // hidden panel of no height.
    const size_t rows = (states.size() + kCellsPerRow - 1) / kCellsPerRow;
    const double height = static_cast<double>(rows) * cellSize.height;
    panel->setContentSize({width, height});
    panel->setVisible(!states.empty());
    const double column = width / kCellsPerRow;
    // Locked cells count on after the unlocked ones: with 6 unlocked tricks, the second locked
    // cell has position 7.
    const size_t offset = section == 0 ? 0 : sections_.unlocked.size();
    for (size_t k = 0; k < states.size(); ++k) {
        Ref<engine::Widget> cell = refCast<engine::Widget>(cellTemplate->clone());
        cell->setName(fmt::format("cell_{}", states[k].id));
        cell->setVisible(true);
        cell->setAnchorPoint({0.5, 0.5});
        const size_t row = k / kCellsPerRow;
        // y grows upwards, so rows are measured down from the panel's height. With a width of 400,
        // cells 120 high and 2 rows, cell 5 is in row 1, column 1, and its centre is at x 150, y
        // 240 - 120 - 60 = 60.
        cell->setPosition(
            {column * static_cast<double>(k % kCellsPerRow) + column / 2,
             height - static_cast<double>(row) * cellSize.height - cellSize.height / 2});
        uieasy::TrickIconOptions options;
        options.name = true;
        options.star = uieasy::TrickStarOption{kCellStarScale, {0, 0}, {0, 0}};
        uieasy::trickRefreshIcon(
            cell.get(), {Value(states[k].id), Value(states[k].level), states[k].isActive}, options);
        cell->setTouchEnabled(true);
        // The listener captures the position by value, so it needs neither the loop variable nor a
        // pointer into the states.
        const size_t at = offset + k;
        uitool::addUITouchEventListenerEnded(
            cell.get(), [this, at](engine::Widget&) { focus(at); }, kPressScale);
        panel->addChild(cell);
        // Only a bare pointer is stored; the local Ref ends with this iteration, and the panel
        // holds the cell as its child.
        cells_[section].push_back(cell.get());
    }
}

const uieasy::TrickState* TrickSelectPanel::stateAt(size_t k) const {
    if (k < sections_.unlocked.size()) return &sections_.unlocked[k];
    // k is unsigned, but the check above has returned for each smaller value, so the subtraction
    // cannot wrap.
    k -= sections_.unlocked.size();
    return k < sections_.locked.size() ? &sections_.locked[k] : nullptr;
}

engine::Widget* TrickSelectPanel::cellAt(size_t k) const {
    if (k < cells_[0].size()) return cells_[0][k];
    k -= cells_[0].size();
    return k < cells_[1].size() ? cells_[1][k] : nullptr;
}

std::optional<int64_t> TrickSelectPanel::focusedId() const {
    const uieasy::TrickState* s = focus_ ? stateAt(*focus_) : nullptr;
    return s ? std::optional<int64_t>(s->id) : std::nullopt;
}

void TrickSelectPanel::focus(size_t k) {
    engine::Widget* cell = cellAt(k);
    // A position without both a cell and a state changes nothing, and the old focus stays.
    if (!cell || !stateAt(k) || !frame_) return;
    focus_ = k;
    // A node has one parent at a time, so the frame leaves the old cell before it joins the new
    // one. Tapping the focused cell again takes the same path.
    frame_->removeFromParent();
    const engine::Size size = cell->getContentSize();
    frame_->setPosition({size.width / 2, size.height / 2});
    // Behind the cell's own pictures, so only its border shows around them.
    frame_->setLocalZOrder(-1);
    cell->addChild(frame_);
    drawBoard();
}

void TrickSelectPanel::drawBoard() {
    const uieasy::TrickState* s = focus_ ? stateAt(*focus_) : nullptr;
    panelBoard_->setVisible(s != nullptr);
    if (!s) return;
    uieasy::TrickIconOptions icon;
    icon.name = true;
    icon.quality = true;
    icon.star = uieasy::TrickStarOption{};
    uieasy::trickRefreshIcon(panelBoard_, {Value(s->id), Value(s->level), s->isActive}, icon);
    nodeBaseDesc_->removeAllChildren();
    // The 0 is fixed, so this text does not follow the trick's own level, while the icon above is
    // given that level.
    uieasy::trickSetEffectDetail(nodeBaseDesc_, {Value(s->id), Value(0), false},
                                 {kBaseDescFont, ui::TEXT_COLOR[4]});
    uieasy::trickRefreshAddition(listStars_, starLineTemplate_, *s);
    // The lines are clones of the hidden template.
    for (size_t i = 0; i < listStars_->getItemCount(); ++i)
        listStars_->getItem(i)->setVisible(true);
    // Exactly one of the two buttons shows. With equipped_ at 0 no trick counts as worn, so it is
    // the equip button.
    const bool worn = equipped_ > 0 && s->id == equipped_;
    btnUnload_->setVisible(worn);
    btnEquip_->setVisible(!worn);
}

void TrickSelectPanel::equip() {
    const uieasy::TrickState* s = focus_ ? stateAt(*focus_) : nullptr;
    if (!s) return;
    // A locked trick can be focused and read, but equipping it only shows a tip; the panel stays
    // open and equipped_ is unchanged.
    if (!s->isActive) {
        uieasy::showTip(langtool::getStr(Value("trick_team_no_get")));
        return;
    }
    // Set before closing, because onClose announces whatever equipped_ holds at that moment.
    equipped_ = s->id;
    onClose();
}

void TrickSelectPanel::unload() {
    // Nothing is posted yet; the redraw swaps the buttons, and the change is announced when the
    // panel closes, unless another trick is equipped first.
    equipped_ = 0;
    drawBoard();
}

void TrickSelectPanel::onClose() {
    // A tap outside and the equip button may meet in one frame; the choice is announced once.
    if (closed_) return;
    // Set before the messages go out, so a listener that closes the panel in turn returns at the
    // check above.
    closed_ = true;
    const Value announced = equipped_ > 0 ? Value(equipped_) : Value();
    // No trick is told by a message without an argument, not by an id of 0, so listeners must
    // handle an empty argument list.
    if (announced.isNil()) {
        postMsg(kChangeMessage);
        if (developerAids()) postMsg(kDevCloseMessage);
    } else {
        postMsg(kChangeMessage, announced);
        if (developerAids()) postMsg(kDevCloseMessage, announced);
    }
    ViewBase::onClose();
}
