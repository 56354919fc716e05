/*
 * Shows the heroes of a qualification tab as a scrolling grid of cloned cells. onCreate takes the
 * owned ids, labels the tabs and picks the first one; onChangePage then fetches that tab's ids
 * into shown_, empties the list and starts fillList, which clones the row and cell templates and
 * has fillCell dress each cell. cells_ keeps the built cells by hero id for cellOf, so it must be
 * emptied together with the list. A tap ends in tapCell, which decides by the hero's `isOpen`.
 */
#include "views/city/card/handbook_view.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/number.h"
#include "config/hero_card.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/card/card_view.h"
#include "views/city/card/handbook_data.h"

namespace {

const mvc::ViewRegistration<HandBookView> kRegistration{"city.card.handbook"};

constexpr std::string_view kPageView = "city.card.handbookitem";
constexpr double kPressScale = 0.98;
constexpr double kItemMargin = -6;
constexpr double kTopMargin = 9;
constexpr double kOutline = 2;
// The tabs: every hero, then the qualifications 17 down to 14.
const std::pair<std::string_view, int64_t> kTabs[] = {{"btn_allzizhi", 0},
                                                      {"btn_zizhi17", 17},
                                                      {"btn_zizhi16", 16},
                                                      {"btn_zizhi15", 15},
                                                      {"btn_zizhi14", 14}};

// Takes the first child of the button as its label. A button without children, or with another
// kind of node in front, gives null, and callers then leave the text alone.
engine::Text* tabLabel(engine::Widget& tab) {
    const auto& children = tab.getChildren();
    return children.empty() ? nullptr : dynamic_cast<engine::Text*>(children.front().get());
}

}  // namespace

void HandBookView::bindNodes() {
    list_ = bind<engine::ListView>("list_hero");
    row_ = bind<engine::Widget>("node_item");
    cell_ = bind<engine::Widget>("node_tujiang");
    title_ = bind<engine::Widget>("lab_title");
    // Filled in the order of kTabs, so index i means the same tab in both; tabQualification and
    // the labelling in onCreate rely on that.
    tabs_.clear();
    for (const auto& [name, q] : kTabs)
        tabs_.push_back(bind<engine::Widget>("panel_left." + std::string(name)));
}

void HandBookView::onCreate(Args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    // Row and cell serve only as templates. Clones take over the hidden state, which is why
    // fillList makes each one visible.
    row_->setVisible(false);
    cell_->setVisible(false);
    if (auto* title = dynamic_cast<engine::Text*>(title_)) {
        title->setString(langtool::getUIStr("sm_tujian"));
        title->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[24]));
        labelEffect::outline(*title, uieasy::parts::color4(ui::OUTLINE_COLOR[14]), kOutline);
    }
    owned_.clear();
    // Without a usable model the set stays empty, and every hero is shown as not owned.
    if (gGameModel && !gGameModel->isCleaned())
        gGameModel->cards().getAllCards().walk([&](const Value& id, const Value&) {
            owned_.insert(id.toInt());
            return true;
        });
    for (size_t i = 0; i < tabs_.size(); ++i) {
        engine::Widget* tab = tabs_[i];
        if (engine::Text* label = tabLabel(*tab))
            label->setString(i == 0 ? langtool::getUIStr("sm_allzizhi")
                                    : uieasy::getQualificationString(Value(kTabs[i].second)));
        widgetex::onClick(*tab, [this, tab](const widgetex::ClickPayload&) { onChangePage(tab); });
    }
    // onChangePage ignores the tab that is already chosen, so this must be null for the first fill
    // to happen.
    chosen_ = nullptr;
    onChangePage(tabs_.front());
}

// A button that is not among the tabs gives 0, the same as the tab of all heroes.
int64_t HandBookView::tabQualification(engine::Widget* tab) const {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i] == tab) return kTabs[i].second;
    return 0;
}

void HandBookView::onChangePage(engine::Widget* tab) {
    if (!tab || tab == chosen_) return;
    chosen_ = tab;
    for (engine::Widget* t : tabs_) {
        const bool chosen = t == tab;
        // Disabling the chosen tab keeps it from being tapped again, and the bright flag sets its
        // look apart; both are undone for the others.
        t->setEnabled(!chosen);
        t->setBright(!chosen);
        engine::Text* label = tabLabel(*t);
        if (!label) continue;
        label->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[chosen ? 14 : 25]));
        if (chosen) {
            labelEffect::outline(*label, uieasy::parts::color4(ui::OUTLINE_COLOR[14]), kOutline);
        } else {
            // The tab chosen before still carries its outline and would keep it without this.
            labeltool::delEffect(*label, {"outline"});
        }
    }
    // Copies the kept list, so fillList can go on reading shown_ across its yields even if the
    // cache is dropped.
    shown_ = handbook_data::cachedTabHeroes(tabQualification(tab), CardView::starOneQualification);
    list_->removeAllItems();
    cells_.clear();
    list_->setItemsMargin(kItemMargin);
    list_->setPadding(0, kTopMargin, 0, 0);
    list_->setScrollBarEnabled(false);
    list_->setDrawGroups(engine::DrawGroups::On);
    asyncFor([this] { return fillList(); }, {}, kTaskBudget);
}

// Builds the grid in the order of shown_. Twelve heroes make rows of 5, 5 and 2; index 7 falls in
// the second row at column 2, so its x is 100 + 199 x 2 = 498.
engine::Task HandBookView::fillList() {
    // Lives outside the loop because the cells after the first of a row are added to the same
    // clone.
    Ref<engine::Widget> row;
    for (size_t i = 0; i < shown_.size(); ++i) {
        if (i % kPerRow == 0) {
            co_await asyncYeild();
            row = refCast<engine::Widget>(row_->clone());
            row->setVisible(true);
            list_->pushBackCustomItem(row);
        }
        Ref<engine::Widget> cell = refCast<engine::Widget>(cell_->clone());
        cell->setVisible(true);
        const auto column = static_cast<double>(i % kPerRow);
        cell->setPosition(kFirstX + kColumnStep * column, row->getContentSize().height / 2);
        row->addChild(cell);
        fillCell(*cell, shown_[i]);
        cells_.emplace_back(shown_[i], cell);
        // The handler keeps the id rather than the index, since shown_ is replaced on a tab
        // change.
        const int64_t id = shown_[i];
        uitool::addUITouchEventListenerEnded(
            cell.get(), [this, id](engine::Widget&) { tapCell(id); }, kPressScale);
    }
}

void HandBookView::fillCell(engine::Widget& cell, int64_t heroId) {
    const Value card = tsv::commonRow("card", Value(heroId));
    const Value handbook = tsv::commonRow("card_handbook", Value(heroId));
    const std::vector<int64_t> combos = config::comboTypes(card);
    engine::Node* combo = nodetool::get(cell, "img_combo");
    // Only the first combo type gets an icon in the cell; a hero without one has the icon hidden.
    if (combos.empty()) {
        combo->setVisible(false);
    } else {
        CardView::loadFrameIfExists(combo, fmt::format("combo/{}.astc", combos.front()));
    }
    const Value icon = card.get("cardIcon");
    // Without an icon name the cell keeps the picture of the template.
    if (!icon.isNil())
        CardView::loadFrameIfExists(nodetool::get(cell, "img_avatar"),
                                    fmt::format("card_avatar/{}.astc", textOrNumberText(icon)));
    const Value key = card.get("cardName");
    if (auto* name = dynamic_cast<engine::Text*>(nodetool::get(cell, "lab_name")))
        name->setString(handbook_data::spacedName(key.isNil() ? "" : langtool::getStr(key)));
    nodetool::get(cell, "img_new")->setVisible(handbook.getInt("isNew") == 1);
    // The dark cover comes visible from the template. The set dates from the opening, so a hero
    // gained while the view is open stays dark until it is opened again.
    if (owned_.contains(heroId)) nodetool::get(cell, "img_dark")->setVisible(false);
}

// The pointer stays good only until the next tab change, which drops the cells.
engine::Widget* HandBookView::cellOf(int64_t heroId) const {
    for (const auto& [id, cell] : cells_)
        if (id == heroId) return cell.get();
    return nullptr;
}

// Any `isOpen` other than 1 or 2 makes the tap do nothing.
void HandBookView::tapCell(int64_t heroId) {
    const int64_t open = tsv::commonRow("card_handbook", Value(heroId)).getInt("isOpen");
    if (open == 1) {
        stackFromControl("node_tujiang", kPageView, {Value(heroId)});
    } else if (open == 2) {
        uieasy::showTip(langtool::getUIStr("sm_handbook_newhero"));
    }
}
