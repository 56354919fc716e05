/*
 * Sums up what one hero's worn treasures give and offers wearing, unwearing and strengthening them
 * together. load takes the hero's treasures into worn_, and the draw methods work from that list,
 * so it must be refreshed before drawing after a change of equipment. One-click wear sends a
 * single request with a list of ids, whereas one-click unwear works through unwearQueue_. Both
 * finish through afterChange, which reloads the panel and tells the rest of the screen.
 */
#include "views/city/suit_gem/suit_info_panel.h"

#include <string>

#include "app/uieasy_link.h"
#include "base/log.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/suit_gem/suit_blocks.h"
#include "views/city/suit_gem/suit_request.h"

namespace {

const mvc::ViewRegistration<SuitInfoPanel> kRegistration{SuitInfoPanel::kViewName};

constexpr std::string_view kTag = "[Suit]";
constexpr double kOnePressPerSecond = 1;
constexpr double kEquipShift = 160;
}  // namespace

void SuitInfoPanel::bindNodes() {
    list_ = bind<engine::ListView>("li_attr");
    panelAttr_ = bind<engine::Widget>("li_attr.panel_attr");
    noAttr_ = bind<engine::Node>("li_attr.panel_attr.sm_no_attribute_temporary");
    rows_[0] = bind<engine::Node>("li_attr.panel_attr.node_row_1");
    rows_[1] = bind<engine::Node>("li_attr.panel_attr.node_row_2");
    // These nodes get no fields: onCreate fetches the titles by path, and suit::sectionAt finds
    // the section nodes under their panels.
    for (const char* path :
         {"li_attr.panel_suit.lab_title", "li_attr.panel_suit.sm_no_suit_attribute_temporary",
          "li_attr.panel_suit.node_suit_blocks", "li_attr.panel_gem.lab_title",
          "li_attr.panel_gem.sm_no_gem_attribute_temporary", "li_attr.panel_gem.node_gem_rows"})
        bind<engine::Node>(path);
    tplSuit_ = bind<engine::Node>("template_suit_attr");
    tplGem_ = bind<engine::Node>("template_gem_attr");
    btnUnload_ = bind<engine::Button>("btn_unload");
    btnStrengthen_ = bind<engine::Button>("btn_strengthen");
    btnEquip_ = bind<engine::Button>("btn_equip");
}

void SuitInfoPanel::onCreate(Args args) {
    // Taken on first initialisation, before drawButtons shifts the button; reading it again later
    // could take the shifted position as the base.
    if (onFirstInitFlag()) equipX_ = btnEquip_->getPositionX();
    tplSuit_->setVisible(false);
    tplGem_->setVisible(false);
    if (auto* t = dynamic_cast<engine::Text*>(getResourceNode("li_attr.panel_suit.lab_title")))
        t->setString(langtool::getStr(Value("treasure_suit_attribute")));
    if (auto* t = dynamic_cast<engine::Text*>(getResourceNode("li_attr.panel_gem.lab_title")))
        t->setString(langtool::getStr(Value("gem_attribute")));
    widgetex::onClick(
        *btnEquip_, [this](const widgetex::ClickPayload&) { oneClickWear(); }, kOnePressPerSecond);
    widgetex::onClick(
        *btnUnload_, [this](const widgetex::ClickPayload&) { oneClickUnwear(); },
        kOnePressPerSecond);
    widgetex::onClick(*btnStrengthen_, [this](const widgetex::ClickPayload&) {
        stackFromControl("btn_strengthen", "city.baowu.baowu_qh", {heroId_});
    });
    regMsg(suit::kRefreshEquip, [this](std::string_view, Args) { load(heroId_); });
    // A gem change leaves the number of worn treasures alone, and drawButtons depends on nothing
    // else, so the buttons are not redrawn.
    regMsg("gem_attributes_change", [this](std::string_view, Args) {
        drawAttributes();
        drawSuits();
        drawGems();
        list_->forceDoLayout();
    });
    resetView(args);
}

// Without a numeric hero id the panel keeps the hero and the treasures it had.
void SuitInfoPanel::resetView(Args args) {
    if (args.empty() || !args[0].isNumber()) {
        logf(LogLevel::Warn, kTag, "{}: a hero id expected", kViewName);
        return;
    }
    load(args[0]);
}

void SuitInfoPanel::load(const Value& heroId) {
    heroId_ = heroId;
    worn_ =
        suit::wornInPositionOrder(suit::indexByPosition(uieasy::treasureGetBWDataInCard(heroId_)));
    drawAttributes();
    drawSuits();
    drawGems();
    // Runs after the three draws because the suit and gem sections set their panel heights while
    // drawing, and the list has to stack the new sizes.
    list_->forceDoLayout();
    drawButtons();
}

// Fills a grid of two by two with the first attribute of each treasure, cell 2 * r + c taking the
// treasure at that index. With three worn, the second row shows index 2 on the left and hides its
// right cell.
void SuitInfoPanel::drawAttributes() {
    const auto n = static_cast<int64_t>(worn_.size());
    noAttr_->setVisible(n == 0);
    const int64_t rows = suit::attrRowCount(n);
    for (int64_t r = 0; r < 2; ++r) {
        engine::Node* row = rows_[r];
        row->setVisible(r < rows);
        for (int64_t c = 0; c < 2; ++c) {
            engine::Node* cell = row->getChildByName("node_attr_" + std::to_string(c + 1));
            if (!cell) continue;
            const size_t i = static_cast<size_t>(2 * r + c);
            std::optional<std::array<uieasy::TreasureAttrText, 2>> attrs;
            if (i < worn_.size()) attrs = uieasy::treasureGetAddtion(worn_[i].id, worn_[i].data);
            // Covers an index past the worn list as well as a treasure without a first attribute.
            // A cell hidden here shows again when fillAttrCell next writes it.
            if (!attrs || !(*attrs)[0]) {
                cell->setVisible(false);
                continue;
            }
            suit::fillAttrCell(cell, (*attrs)[0]->first, (*attrs)[0]->second);
        }
    }
}

void SuitInfoPanel::drawSuits() {
    suit::drawSuitSection(suit::sectionAt(*getResourceNode(), "li_attr.panel_suit",
                                          "sm_no_suit_attribute_temporary", "node_suit_blocks"),
                          *tplSuit_, worn_);
}

void SuitInfoPanel::drawGems() {
    std::vector<Value> gems;
    // Treasures with an empty socket add nothing; if no gem is left, drawGemSection shows its
    // empty text.
    for (const uieasy::TreasureEntry& e : worn_)
        if (Value gem = suit::firstGem(e.data); !gem.isNil()) gems.push_back(gem);
    suit::drawGemSection(suit::sectionAt(*getResourceNode(), "li_attr.panel_gem",
                                         "sm_no_gem_attribute_temporary", "node_gem_rows"),
                         *tplGem_, gems);
}

// Unload needs a full set, strengthen at least one treasure, and equip a free position. With
// nothing worn, strengthen is hidden and equip moves 160 from its base; the position is set from
// equipX_ each time, so shifts do not add up.
void SuitInfoPanel::drawButtons() {
    const auto n = static_cast<int64_t>(worn_.size());
    const bool full = n >= suit::kPositions;
    btnUnload_->setVisible(full);
    btnStrengthen_->setVisible(n >= 1);
    btnEquip_->setVisible(!full);
    btnEquip_->setPositionX(n == 0 ? equipX_ + kEquipShift : equipX_);
}

// Reloads before posting, so this panel already holds the new state when others react to the
// message.
void SuitInfoPanel::afterChange() {
    load(heroId_);
    postMsg(suit::kRefreshOneSign);
}

// Refuses to run during an unwear, whose queue was taken from the old set, and when no position is
// free.
void SuitInfoPanel::oneClickWear() {
    if (unwearRunning()) return;
    std::optional<uieasy::TreasureList> all = uieasy::treasureGetData();
    if (!all || static_cast<int64_t>(worn_.size()) >= suit::kPositions) return;
    const std::map<int64_t, Value> picks =
        suit::oneClickWearPicks(all->treasures, tsv::common("treasure"),
                                suit::indexByPosition(worn_), suit::heroLevel(heroId_));
    if (picks.empty()) {
        uieasy::showTip(langtool::getStr(Value("treasure_tip_no_equip")));
        return;
    }
    Value ids = makeTable();
    // The map runs by ascending position, so the ids go into the request in that order.
    for (const auto& [pos, id] : picks)
        ids.asTable().append(id);
    const Value fromCp = suit::playerCp();
    suit::send<SuitInfoPanel>(
        *this, "treasure/whileWear", {ids, heroId_}, [fromCp](SuitInfoPanel& p, const Value&) {
            // The hero id is read from the panel when the reply comes, not captured at the press
            // as fromCp is.
            p.postMsg(suit::kShowCp, makeMap({{"fromCp", fromCp}, {"id", p.heroId_}}));
            p.afterChange();
            p.postMsg(suit::kResetCenter);
        });
}

// Filling the queue is also what makes unwearRunning true, which blocks a second press and
// one-click wear until the queue is empty again.
void SuitInfoPanel::oneClickUnwear() {
    if (unwearRunning() || worn_.empty()) return;
    // Kept in a field because endUnwear is passed as a plain member function and cannot capture
    // it; one reading spans the whole run.
    unwearFromCp_ = suit::playerCp();
    // The ids are copied into the queue, since a refresh message during the run makes load replace
    // worn_.
    for (const uieasy::TreasureEntry& e : worn_)
        unwearQueue_.push_back(e.id);
    suit::unwearInTurn(*this, &SuitInfoPanel::unwearQueue_, &SuitInfoPanel::endUnwear);
}

void SuitInfoPanel::endUnwear() {
    afterChange();
    postMsg(suit::kShowCp, makeMap({{"fromCp", unwearFromCp_}, {"id", heroId_}}));
    postMsg(suit::kResetCenter);
}
