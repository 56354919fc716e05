/*
 * Shows the hero roster as a grid of owned and a grid of missing heroes in one scroll list, with
 * tabs, a filter and a team panel. resetView drives it: checkData compares the new roster with
 * process_, drops or clones cells and queues the clones in pendingFill_, then onChangePage sorts,
 * filters and lays them out. fillCells dresses the queued cells step by step, and afterFill adds
 * badges and the summon pulse. A cell shows only if passed_ holds its filter result as true and
 * hideOuterViewItems finds it inside the list's window.
 */
#include "views/city/card/card_view.h"

#include <algorithm>
#include <cmath>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/red_dot_cards.h"
#include "mvc/ui_module.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/star_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"

namespace {

const mvc::ViewRegistration<CardView> kRegistration{CardView::kViewName};

constexpr std::string_view kTag = "[CardView]";
constexpr std::string_view kHubView = "city.card.card_info.card_info";
constexpr std::string_view kHandbookView = "city.card.handbook";
constexpr std::string_view kFilterView = "city.card.card_filter";
constexpr std::string_view kRevealView = "city.pub.show_new_card_panel";
constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kTeamPanel = "common.team_setting";
constexpr std::string_view kFilterMessage = "card_reset_view_from_card_filter";
constexpr std::string_view kPortrait = "res/img/card_bag/card_bag_{}_{}.astc";
constexpr std::string_view kMask = "res/ui/Resources/3_lingsansucai_yq/card_mengban.astc";
constexpr std::string_view kBackground = "juese_yq/card_kuang_diban_{}.astc";
constexpr std::string_view kFrame = "juese_yq/card_kuang_{}.astc";
constexpr double kPressScale = 0.95;
constexpr Scheduler::Tag kPulseTag = 7401;
constexpr double kComingSoonLift = 125;

// The draw groups of a cell's parts, owned and otherwise.
struct CellTags {
    int background, portrait, plates, combo, level, redDot, overlay, labels;
};
// The pictures of owned cells use groups 1 to 6 and those of missing cells 8 to 11, so the two
// kinds of cell do not mix there. Groups 12 and 20 are common to both.
constexpr CellTags kOwnedTags{1, 2, 3, 4, 5, 6, 12, 20};
constexpr CellTags kMissingTags{8, 9, 10, 11, 10, 10, 12, 20};

// Positions 0 to 3 are handed to the roster filter; the negative one marks the tab that shows the
// team panel instead of the grids. bindNodes fills tabs_ in this order and tabPosition looks up by
// index, so the order here ties the two together.
const std::vector<std::pair<std::string_view, int64_t>> kTabs = {
    {"btn_all", 0}, {"btn_qf", 1}, {"btn_zj", 2}, {"btn_hw", 3}, {"btn_team", -1}};

// A part of a cell: its own child, else a child of its not-owned overlay.
engine::Node* part(const engine::Node& cell, std::string_view name) {
    if (engine::Node* n = nodetool::get(cell, name)) return n;
    engine::Node* overlay = nodetool::get(cell, "item_no");
    return overlay ? nodetool::get(*overlay, name) : nullptr;
}

// Null when the part is absent or is not a T, so callers test one pointer for both cases.
template <class T = engine::Widget>
T* child(engine::Node& node, std::string_view name) {
    return dynamic_cast<T*>(part(node, name));
}

// Reaches the part and its direct children as they are at the time of the call. Children added
// later, such as new stars or combo icons, stay untagged until tagCell runs again.
void setTag(engine::Node& cell, std::string_view name, int tag) {
    if (engine::Node* n = part(cell, name)) {
        n->setDrawTag(tag);
        for (const Ref<engine::Node>& c : n->getChildren())
            c->setDrawTag(tag);
    }
}

void tagCell(engine::Node& cell, const CellTags& t) {
    setTag(cell, "img_bg", t.background);
    setTag(cell, "img_icon", t.portrait);
    for (const char* n : {"img_frame", "img_name_bg", "img_level_bg", "node_star"})
        setTag(cell, n, t.plates);
    setTag(cell, "node_combo", t.combo);
    setTag(cell, "lab_level", t.level);
    setTag(cell, "img_red", t.redDot);
    setTag(cell, "lab_name", t.labels);
    for (const char* n : {"img_gray", "img_bar_bg", "sm_card_summon"})
        setTag(cell, n, t.overlay);
    for (const char* n : {"bar_sp", "lab_sp", "lab_no_name"})
        setTag(cell, n, t.labels);
}

std::string heroName(int64_t heroId) {
    const Value key = tsv::commonRow("card", Value(heroId)).get("cardName");
    return key.isNil() ? std::string() : langtool::getStr(key);
}

// The quality picks the picture: 3 turns "card_kuang_{}" into "card_kuang_3". A value without a
// number falls back to 1.
void loadFrame(engine::Widget* widget, std::string_view format, const Value& q) {
    CardView::loadFrameIfExists(widget, fmt::format(fmt::runtime(format), q.toInt(1)));
}

}  // namespace

// Keeps the picture the node already has when the frame is unknown, and ignores a null node or one
// that is not an image.
void CardView::loadFrameIfExists(engine::Node* node, const std::string& frame) {
    auto* image = dynamic_cast<engine::ImageView*>(node);
    if (image && engine::SpriteFrameCache::instance().hasSpriteFrame(frame))
        image->loadTexture(frame, engine::PictureSource::Frame);
}

// --- Creation -----------------------------------------------------------------------------------

void CardView::bindNodes() {
    list_ = bind<engine::ListView>("list_card");
    haveNode_ = bind<engine::Widget>("list_card.panel_have");
    noTitle_ = bind<engine::Widget>("list_card.panel_no_title");
    noNode_ = bind<engine::Widget>("list_card.panel_no");
    template_ = bind<engine::Widget>("img_item");
    overlay_ = bind<engine::Widget>("item_no");
    teamHost_ = bind<engine::Widget>("panel_team");
    btnEnd_ = bind<engine::Button>("btn_end");
    btnTujian_ = bind<engine::Button>("panel_top.btn_tujian");
    btnFilter_ = bind<engine::Button>("panel_top.btn_filter");
    // Binding again must not append a second set of tabs, since a tab's index has to match its
    // entry in kTabs.
    tabs_.clear();
    for (const auto& [name, position] : kTabs)
        tabs_.push_back(bind<engine::Widget>(std::string("node_ani_left.") + std::string(name)));
}

void CardView::onCreate(Args) {
    // A rebuild after a battle starts the pulse's schedule again.
    pulseStart_ = -1;
    addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        clearAllHeroCard();
        onClose();
    });
    // Only a nil filter is replaced by the default, so a filter the player has already chosen
    // survives another run of onCreate.
    if (filterConfig_.isNil()) filterConfig_ = card_roster::filterConfig(sources());
    // Clones copy this state: a new cell starts without its badge until checkRedDot decides. The
    // template and the overlay stay hidden themselves, and each clone is made visible where it is
    // created.
    if (engine::Widget* red = child(*template_, "img_red")) red->setVisible(false);
    template_->setVisible(false);
    overlay_->setVisible(false);
    widgetex::onClick(*btnTujian_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_tujian", kHandbookView);
    });
    widgetex::onClick(*btnFilter_, [this](const widgetex::ClickPayload&) {
        if (filterConfig_.isTable()) stackFromControl("btn_filter", kFilterView, {filterConfig_});
    });
    wireTabs();
    list_->setScrollBarEnabled(false);
    list_->setDrawGroups(engine::DrawGroups::On);
    WeakRef<ViewBase> self = weakSelf();
    // Moving the container is what brings cells into or out of the window, so other scroll events
    // are ignored. The weak reference lets the listener find out that the view is gone.
    list_->addEventListener([self](engine::ScrollView&, engine::ScrollEventType type) {
        if (type != engine::ScrollEventType::ContainerMoved) return;
        if (Ref<ViewBase> v = self.lock()) static_cast<CardView&>(*v).hideOuterViewItems();
    });
    // Created once and kept. When the team view is not built, teamPanel_ stays null and
    // onChangePage shows a tip in its place.
    if (!teamPanel_ && gGameUI && viewBuilt(kTeamPanel)) {
        teamPanel_ = gGameUI->createView(kTeamPanel, teamHost_);
        if (teamPanel_) teamPanel_->init({Value(int64_t{1})});
    }
    teamHost_->setVisible(false);
    // The filter view answers through this message. The roster has not changed, only what passes,
    // so the data step is skipped and the cells are just arranged anew.
    regMsg(kFilterMessage, [this](std::string_view, Args args) {
        if (args.empty() || !args[0].isTable()) return;
        filterConfig_ = args[0];
        resetView(SkipData::Yes);
    });
    regMsg("itemRefresh", [this](std::string_view, Args) { resetView(); });
    // resetView does nothing while another view is on top, so a change that arrived meanwhile is
    // caught up on when that view closes.
    regMsg("MsgViewClose", [this](std::string_view, Args) { resetView(); });
    regMsg("red_dot_update", [this](std::string_view, Args) { checkRedDot(); });
    resetView();
}

void CardView::wireTabs() {
    for (engine::Widget* tab : tabs_)
        widgetex::onClick(*tab, [this, tab](const widgetex::ClickPayload&) { onChangePage(tab); });
}

// --- The redraw ---------------------------------------------------------------------------------

bool CardView::isTopView() const {
    const ViewBase* top = gGameUI ? gGameUI->getStackTopView() : nullptr;
    return top && top->getViewName() == kViewName;
}

void CardView::resetView(SkipData skip) {
    // Read before anything else because arrangeGrid jumps the list to its top; the last line puts
    // the player back where they were. A percentage that is not finite becomes 0, the top.
    const double percent = list_->getScrolledPercentVertical();
    if (!isTopView()) return;
    if (skip == SkipData::No) checkData(card_roster::updateData(sources()));
    engine::Widget* tab = chosenTab();
    // Without a chosen tab, as on a first draw, the first entry of kTabs is taken, which has
    // position 0.
    onChangePage(tab ? tab : tabs_.front());
    list_->jumpToPercentVertical(std::isfinite(percent) ? percent : 0);
}

void CardView::checkData(card_roster::Entries next) {
    const card_roster::Sources s = sources();
    // A hero without the rows of a cell would be an empty, dead cell.
    for (auto it = next.begin(); it != next.end();) {
        if (card_roster::hasCell(s, it->first)) {
            ++it;
            continue;
        }
        // The set remembers the hero, so one that stays without rows is logged once and not at
        // each redraw.
        if (noCellLogged_.insert(it->first).second)
            logf(LogLevel::Info, kTag, "hero {} has no card or star-1 row: no cell", it->first);
        it = next.erase(it);
    }
    // The comparison needs the old process_ and the new roster side by side, so it has to come
    // before the move.
    const card_roster::Change change = card_roster::checkData(process_, next);
    process_ = std::move(next);
    for (int64_t id : change.removed) {
        // A removed hero leaves the fill queue as well as cells_ and passed_, so no later step
        // meets an id whose cell is gone.
        std::erase(pendingFill_, id);
        if (auto it = cells_.find(id); it != cells_.end()) {
            it->second->removeFromParent();
            cells_.erase(it);
        }
        passed_.erase(id);
    }
    std::vector<int64_t> queued;
    for (int64_t id : change.rebuilt) {
        // The old cell is detached while cells_ still points to it; the assignment below drops
        // that reference. A rebuilt hero gets a new clone instead of a repaint, so grey shaders,
        // opacities and moved labels of its former state do not carry over.
        if (auto it = cells_.find(id); it != cells_.end()) it->second->removeFromParent();
        Ref<engine::Widget> cell = refCast<engine::Widget>(template_->clone());
        cell->setVisible(true);
        cell->setUserField("_cardId", Value(id));
        cells_[id] = cell;
        queued.push_back(id);
    }
    owned_.clear();
    no_.clear();
    for (const auto& [id, entry] : process_) {
        // Relies on the comparison listing each hero new to process_ as rebuilt: the index
        // operator would make an empty reference for an id without a cell.
        Ref<engine::Widget> cell = cells_[id];
        engine::Widget* grid = entry.have ? haveNode_ : noNode_;
        // Only a cell whose hero changed between missing and owned, or a new clone, changes its
        // grid. The local reference keeps the cell alive between the removal and the addition.
        if (cell->getParent() != grid) {
            cell->removeFromParent();
            grid->addChild(cell);
        }
        (entry.have ? owned_ : no_).push_back(id);
    }
    // Cells still waiting from a task that a new one replaced are filled too.
    for (int64_t id : queued)
        if (std::find(pendingFill_.begin(), pendingFill_.end(), id) == pendingFill_.end())
            pendingFill_.push_back(id);
    // One step a frame: the first cell on the next frame, the others within that frame.
    asyncFor([this] { return fillCells(); },
             [this](double, AsyncLoad::Reason reason) {
                 // A fill ended by Break has not dressed its whole queue, so the closing work is
                 // left to the fill that follows it.
                 if (reason != AsyncLoad::Reason::Break) afterFill();
             },
             1, 1);
}

engine::Task CardView::fillCells() {
    while (!pendingFill_.empty()) {
        const int64_t id = pendingFill_.front();
        // The id leaves the queue before the pause, so a task stopped at the yield leaves behind
        // just the ids that still need filling.
        pendingFill_.erase(pendingFill_.begin());
        refreshHero(id);
        co_await asyncYeild();
    }
}

// Runs after the cells are dressed, because refreshHaveHero and refreshNoHero both hide the summon
// label. It is shown again here for owned entries marked full, and pulsing_ is rebuilt from them,
// which drops the labels of heroes summoned since.
void CardView::afterFill() {
    checkRedDot();
    hideOuterViewItems();
    pulsing_.clear();
    for (int64_t id : owned_) {
        const auto it = process_.find(id);
        if (it == process_.end() || !it->second.full) continue;
        auto* label = child(*cells_[id], "sm_card_summon");
        if (!label) continue;
        label->setVisible(true);
        label->setScale(1);
        label->setOpacity(255);
        pulsing_.emplace_back(label);
    }
    // The summon labels pulse for ever, on the view's own clock: out to 0.98 and transparent in
    // 0.8 s, then back. The first pulse starts one pulse later, once the screen's opening (its
    // touch cover, 0.4 s) is over, so that the opened screen first shows at rest.
    if (pulseStart_ < 0) {
        pulseStart_ = clocks::frameTime() + kPulseSeconds;
        viewSchedule(
            [this] {
                const double cycle = 2 * kPulseSeconds;
                // The lower bound of 0 holds the label at rest if the clock has not yet reached
                // the start.
                const double t = std::fmod(std::max(0.0, clocks::frameTime() - pulseStart_), cycle);
                // Rises from 0 to 1 in the first half of the cycle and falls back in the second.
                // With 0.8 s a half, both t = 0.4 and t = 1.2 give 0.5, hence scale 0.99 and
                // opacity 128.
                const double f = t < kPulseSeconds ? t / kPulseSeconds : 2 - t / kPulseSeconds;
                // The references are weak because a later checkData may drop the cell between two
                // frames; such a label is passed over.
                for (const WeakRef<engine::Node>& weak : pulsing_)
                    if (Ref<engine::Node> label = weak.lock()) {
                        label->setScale(1 - 0.02 * f);
                        label->setOpacity(static_cast<int>(std::lround(255 * (1 - f))));
                    }
            },
            0, kPulseSeconds, kPulseTag);
    }
    reportGuideReady();
}

// --- Tabs, order and filter ---------------------------------------------------------------------

engine::Widget* CardView::chosenTab() const {
    for (engine::Widget* tab : tabs_)
        if (!tab->isEnabled()) return tab;
    return nullptr;
}

int64_t CardView::tabPosition(engine::Widget* tab) const {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i] == tab) return kTabs[i].second;
    // An unknown widget counts as position 0.
    return 0;
}

void CardView::onChangePage(engine::Widget* tab) {
    std::vector<engine::Node*> buttons(tabs_.begin(), tabs_.end());
    uieasy::btnTheChosenOne(buttons, Value(std::string_view(tab->getName())));
    const int64_t position = tabPosition(tab);
    // The grids are neither sorted nor arranged under the team tab; that happens when a grid tab
    // is chosen next.
    if (position < 0) {
        list_->setVisible(false);
        teamHost_->setVisible(true);
        if (!teamPanel_) uieasy::showTip(langtool::getStr("to_be_continued"), uieasy::Dedup::Yes);
        return;
    }
    teamHost_->setVisible(false);
    list_->setVisible(true);
    // Sorting has to precede arrangeGrid, which takes the order of the vector as the order of
    // display. The sorted owned_ also sets the order in which hubList passes heroes on.
    card_roster::sortHaveItems(
        owned_, process_, tsv::common("card_handbook"),
        [](int64_t a, int64_t b) { return uieasy::sortOwnCard(Value(a), Value(b)); });
    arrangeGrid(owned_, haveNode_, position);
    card_roster::sortNoItems(no_, process_, CardView::starOneQualification);
    arrangeGrid(no_, noNode_, position);
    WeakRef<ViewBase> self = weakSelf();
    // The cull waits for a zero delay so that it measures cells after the layout requested by
    // arrangeGrid. Clearing skipCull_ first matters, since the call would otherwise spend itself
    // on resetting the flag.
    engine::performWithDelay(
        *this,
        [self] {
            if (Ref<ViewBase> v = self.lock()) {
                auto& view = static_cast<CardView&>(*v);
                view.skipCull_ = false;
                view.hideOuterViewItems();
            }
        },
        0);
}

// Lays out one grid and records in passed_ which heroes get through the tab and the filter. Heroes
// that fail keep their cell but are hidden and left out of the arrangement, so they leave no gaps.
void CardView::arrangeGrid(std::vector<int64_t>& heroes, engine::Widget* grid, int64_t position) {
    const card_roster::Sources s = sources();
    uieasy::Nodes kept;
    // The grid's children follow the display order.
    int z = 0;
    for (int64_t id : heroes) {
        const bool pass = card_roster::passesFilter(id, position, filterConfig_, s);
        cells_[id]->setLocalZOrder(z++);
        passed_[id] = pass;
        engine::Widget* cell = cells_[id].get();
        cell->setVisible(pass);
        if (pass) kept.push_back(cell);
    }
    uieasy::ScrollArrangeParams p;
    p.node = grid;
    p.items = kept;
    p.oneLine = kPerRow;
    p.gap = kCellGap;
    p.changeSize = true;
    p.bottomPadding = kBottomMargin;
    uieasy::arrangeItemsForScrollView(p);
    // An empty grid is flattened by hand, so that neither the height of an earlier arrangement nor
    // the bottom margin leaves a blank band.
    if (kept.empty()) grid->setContentSize({grid->getContentSize().width, 0});
    if (grid == noNode_) {
        // The heading of the missing heroes goes with their grid: hidden and of height 0 when none
        // passes, else back to its full height.
        noTitle_->setVisible(!kept.empty());
        noTitle_->setContentSize(
            {noTitle_->getContentSize().width, kept.empty() ? 0 : kNoTitleHeight});
    }
    list_->requestDoLayout();
    list_->jumpToTop();
    // Until the new layout is done, cell positions are out of date. The flag makes the next cull,
    // for instance from the scroll event of a jump, do nothing.
    skipCull_ = true;
}

std::vector<int64_t> CardView::hubList() const {
    std::vector<int64_t> out;
    // Asks passed_ and not the cell's visibility, because a hero scrolled out of the window is
    // hidden too but still belongs in the hub's list. Full entries are left out, as a tap on them
    // summons.
    for (int64_t id : owned_) {
        const auto it = process_.find(id);
        if (it != process_.end() && !it->second.full && cellPassed(id)) out.push_back(id);
    }
    return out;
}

engine::Widget* CardView::cellOf(int64_t heroId) const {
    const auto it = cells_.find(heroId);
    return it == cells_.end() ? nullptr : it->second.get();
}

bool CardView::cellPassed(int64_t heroId) const {
    const auto it = passed_.find(heroId);
    return it != passed_.end() && it->second;
}

// --- Cells --------------------------------------------------------------------------------------

void CardView::refreshHero(int64_t heroId) {
    const auto it = process_.find(heroId);
    engine::Widget* cell = cellOf(heroId);
    const Value q = CardView::starOneQualification(heroId);
    if (it == process_.end() || !cell || q.isNil()) return;
    const card_roster::Entry& e = it->second;
    const Value card = tsv::commonRow("card", Value(heroId));
    if (!card.isTable()) return;
    // Portrait of the owned skin, replaced only when the picture exists.
    if (auto* icon = child<engine::ImageView>(*cell, "img_icon")) {
        // Hero 12 with skin 0, also the value for no skin, gives "card_bag_12_0.astc". If that
        // picture is missing the template's own stays.
        const std::string path =
            fmt::format(fmt::runtime(kPortrait), heroId, static_cast<int64_t>(e.skin.value_or(0)));
        if (engine::ResourceManifest::instance().hasPicture(path)) icon->loadTexture(path);
    }
    double comboEnd = 0;
    if (engine::Node* combo = part(*cell, "node_combo")) {
        // Old icons go first, or a second fill would stack new ones on them. The returned offset
        // then places the level label: a combo node at x 20 with an offset of 56 puts it at 80.
        combo->removeAllChildren();
        comboEnd = uieasy::createHeroCombo(combo, card.get("comboType"), 1);
    }
    if (engine::Widget* level = child(*cell, "lab_level"))
        level->setPositionX(part(*cell, "node_combo")->getPositionX() + comboEnd + 4);
    loadFrame(child(*cell, "img_bg"), kBackground, q);
    loadFrame(child(*cell, "img_frame"), kFrame, q);
    if (auto* name = child<engine::Text>(*cell, "lab_name")) {
        name->enableOutline({0, 0, 0, 255}, 2);
        name->setString(heroName(heroId));
    }
    for (const char* n : {"node_star", "lab_level"})
        if (engine::Node* node = part(*cell, n)) node->setVisible(e.have);
    // Full is tested before have because a full entry may also count as owned. Its cell is first
    // dressed as a missing hero, and refreshFullSPHero then overrides parts of that, so the two
    // calls cannot be swapped.
    if (e.full) {
        refreshNoHero(*cell, heroId, e);
        refreshFullSPHero(*cell, heroId);
    } else if (e.have) {
        refreshHaveHero(*cell, heroId, e);
    } else {
        refreshNoHero(*cell, heroId, e);
    }
}

void CardView::refreshHaveHero(engine::Widget& cell, int64_t heroId, const card_roster::Entry& e) {
    // part falls back to the overlay's children, so with the overlay gone it finds only the cell's
    // own parts.
    if (engine::Node* overlay = nodetool::get(cell, "item_no")) overlay->removeFromParent();
    if (engine::Node* stars = part(cell, "node_star")) {
        stars->removeAllChildren();
        uieasy::StarRowParams p;
        p.node = stars;
        p.star = static_cast<int64_t>(e.star.value_or(1));
        p.set = uieasy::StarSet::CardBag;
        uieasy::createHeroStars(p);
    }
    for (const char* n : {"img_bg", "img_icon", "node_combo"})
        if (engine::Node* node = part(cell, n)) node->setOpacity(255);
    const Value key = tsv::commonRow("card", Value(heroId)).get("cardName");
    uieasy::setColorByQuality(part(cell, "lab_name"), key, Value(e.quality.value_or(1)));
    if (auto* level = child<engine::Text>(cell, "lab_level"))
        level->setString(
            langtool::formatStr("level_str", static_cast<int64_t>(e.level.value_or(1))));
    if (engine::Node* plate = part(cell, "img_level_bg")) plate->setVisible(true);
    if (engine::Node* summon = part(cell, "sm_card_summon")) summon->setVisible(false);
    // Comes after the stars and combo icons are created, since tags reach only children that exist
    // by then.
    tagCell(cell, kOwnedTags);
    uitool::addUITouchEventListenerEnded(
        &cell, [this, heroId](engine::Widget&) { tapOwned(heroId); }, kPressScale);
}

void CardView::refreshNoHero(engine::Widget& cell, int64_t heroId, const card_roster::Entry& e) {
    engine::Node* overlay = nodetool::get(cell, "item_no");
    // The overlay is cloned once per cell and reused if the cell is filled again.
    if (!overlay) {
        Ref<engine::Node> copy = overlay_->clone();
        copy->setVisible(true);
        copy->setPosition(cell.getContentSize().width / 2, cell.getContentSize().height / 2);
        cell.addChild(copy);
        overlay = copy.get();
    }
    // The overlay is spared from the grey so that its name, count and bar keep their colours.
    for (const Ref<engine::Node>& c : cell.getChildren())
        if (c.get() != overlay) gCache.setHSLGrayShader(*c);
    // Follows the grey loop, which reaches the portrait as well, so that the cut-out mask is the
    // last shader set on it.
    if (engine::Node* icon = part(cell, "img_icon")) gCache.setShaderCutOutCardBag(*icon, kMask);
    if (engine::Node* bg = part(cell, "img_bg")) bg->setOpacity(160);
    if (engine::Node* icon = part(cell, "img_icon")) icon->setOpacity(120);
    if (engine::Node* combo = part(cell, "node_combo")) combo->setOpacity(140);
    for (const char* n : {"img_level_bg", "sm_card_summon"})
        if (engine::Node* node = part(cell, n)) node->setVisible(false);
    if (auto* name = child<engine::Text>(*overlay, "lab_no_name"))
        name->setString(heroName(heroId));
    auto* progress = child<engine::Text>(*overlay, "lab_sp");
    auto* bar = child<engine::LoadingBar>(*overlay, "bar_sp");
    engine::Node* barBg = nodetool::get(*overlay, "img_bar_bg");
    if (e.status == 2) {
        if (progress) {
            progress->setString(langtool::getStr("to_be_continued"));
            // The lift is added to the present height, so it counts on a label still at its
            // original place: y 40 becomes 165.
            progress->setPositionY(progress->getPositionY() + kComingSoonLift);
        }
        if (bar) bar->setVisible(false);
        if (barBg) barBg->setVisible(false);
    } else {
        if (barBg) barBg->setVisible(true);
        const Value need = uieasy::getFragCountAccCardId(Value(heroId));
        const double held = e.ownSP.value_or(0);
        if (progress)
            progress->setString(
                fmt::format("{}/{}", numberToText(Value(held)), numberToText(need)));
        // Holding 15 of 50 fragments fills the bar to 30 percent; 80 of 50 stops at 100. A need
        // that is zero or not a number gives an empty bar instead of a division by it.
        if (bar)
            bar->setPercent(need.isNumber() && need.asNumber() > 0
                                ? std::min(100.0, held / need.asNumber() * 100)
                                : 0);
    }
    tagCell(cell, kMissingTags);
    uitool::addUITouchEventListenerEnded(
        &cell, [this, heroId](engine::Widget&) { tapMissing(heroId); }, kPressScale);
}

// Works on a cell that refreshNoHero has just dressed: the overlay with its bar stays, while the
// count and the overlay's name give way to lab_name. The summon label is left to afterFill.
void CardView::refreshFullSPHero(engine::Widget& cell, int64_t heroId) {
    for (const char* n : {"node_star", "lab_level", "img_level_bg"})
        if (engine::Node* node = part(cell, n)) node->setVisible(false);
    if (auto* name = child<engine::Text>(cell, "lab_name")) name->setString(heroName(heroId));
    for (const char* n : {"lab_sp", "lab_no_name"})
        if (engine::Node* node = part(cell, n)) node->setVisible(false);
    if (auto* bar = child<engine::LoadingBar>(cell, "bar_sp")) bar->setPercent(100);
    uitool::addUITouchEventListenerEnded(
        &cell, [this, heroId](engine::Widget&) { tapSummon(heroId); }, kPressScale);
}

// Hands the hub the whole list on display plus the tapped place, counted from 1: with heroes 7, 12
// and 30, a tap on 12 sends index 2. A hero outside that list is ignored.
void CardView::tapOwned(int64_t heroId) {
    const std::vector<int64_t> heroes = hubList();
    const auto at = std::find(heroes.begin(), heroes.end(), heroId);
    if (at == heroes.end()) return;
    Value list = makeTable();
    for (int64_t id : heroes)
        list.asTable().append(Value(id));
    const auto index = static_cast<int64_t>(at - heroes.begin()) + 1;
    stackFromControl(kCellName, kHubView, {list, Value(index)});
    postMsg("MsgGuideClick", Value(kCellName), Value(heroId));
}

void CardView::tapMissing(int64_t heroId) {
    const auto it = process_.find(heroId);
    // Without an item id a tap does nothing, whatever the status. Status 1 opens the ways to
    // obtain that item and status 2 only shows a tip.
    if (it == process_.end() || it->second.itemId.isNil()) return;
    if (it->second.status == 1) {
        stackFromControl(kCellName, kObtainView, {it->second.itemId});
    } else if (it->second.status == 2) {
        uieasy::showTip(langtool::getUIStr("sm_handbook_newhero"));
    }
}

// Asks the server to summon and shows the reveal once the reply is in. The cell is not touched
// here; it changes when a later resetView reads the new roster.
void CardView::tapSummon(int64_t heroId) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "heros/fusion",
        [this, heroId](const Value&) {
            if (viewBuilt(kRevealView)) {
                if (Ref<ViewBase> reveal = gGameUI ? gGameUI->stackUI(kRevealView, {Value(heroId)})
                                                   : Ref<ViewBase>()) {
                    Ref<engine::LayerColor> black = uieasy::addBlackLayer();
                    // As a child of the reveal with a negative order, the black layer is drawn
                    // behind the reveal's other content and goes away together with it.
                    black->setLocalZOrder(-2);
                    reveal->addChild(black);
                }
            }
            postMsg("MsgGuideClick", Value(kCellName), Value(heroId));
        },
        {Value(heroId)}, ReplyOwner(this));
}

// --- Badges, culling, the guide -----------------------------------------------------------------

void CardView::checkRedDot() {
    const auto* cards =
        gGameUI ? dynamic_cast<const RedDotCards*>(gGameUI->redDotManager()) : nullptr;
    // Without a red dot manager the info stays nil, and badgeShown then decides on an empty value
    // for each hero.
    const Value info = cards ? cards->getAllCardsRedDotInfo() : Value();
    for (int64_t id : owned_) {
        engine::Widget* cell = cellOf(id);
        engine::Node* red = cell ? part(*cell, "img_red") : nullptr;
        if (red) red->setVisible(card_roster::badgeShown(info.get(Value(id))));
    }
}

void CardView::hideOuterViewItems() {
    // The flag is good for one call: it suppresses this cull and clears itself, so the next one
    // works normally.
    if (skipCull_) {
        skipCull_ = false;
        return;
    }
    const engine::Vec2 bottom = list_->convertToWorldSpace({0, 0});
    const engine::Vec2 top = list_->convertToWorldSpace({0, list_->getContentSize().height});
    for (const auto& [id, cell] : cells_) {
        const double h = cell->getContentSize().height * cell->getScaleY();
        const double y = cell->convertToWorldSpaceAR({0, 0}).y;
        // A cell counts as inside as soon as part of it overlaps the window. With a window from 0
        // to 600 and a height of 200, a centre at 690 still shows and one at 700 does not. Half
        // the height on either side presumes a centred anchor.
        const bool inBand = y + h / 2 > bottom.y && y - h / 2 < top.y;
        cell->setVisible(inBand && cellPassed(id));
    }
}

// Scrolls only if the cell sticks out of the window, even partly, and returns its rectangle in
// world coordinates for the guide. A hero without a cell gives nothing.
std::optional<CardView::GuideFocus> CardView::setGuideCardInView(int64_t heroId) {
    engine::Widget* cell = cellOf(heroId);
    if (!cell) return std::nullopt;
    const double bandTop = list_->convertToWorldSpace({0, list_->getContentSize().height}).y;
    const double bandBottom = list_->convertToWorldSpace({0, 0}).y;
    const double h = cell->getContentSize().height * cell->getScaleY();
    const double y = cell->convertToWorldSpaceAR({0, 0}).y;
    if (y + h / 2 > bandTop || y - h / 2 < bandBottom) {
        const engine::Vec2 at = list_->getInnerContainerPosition();
        // Lines up the cell's top edge with the window's. With the window's top at 600 and a cell
        // of height 200 centred at -300, the container moves up by 800 and the centre lands at
        // 500.
        list_->setInnerContainerPosition({at.x, at.y + (bandTop - (y + h / 2))});
        // The cell may have been hidden while outside the window, so the cull has to run at once
        // and must not be skipped.
        skipCull_ = false;
        hideOuterViewItems();
    }
    // Measured again because the scroll above may have moved the cell; the earlier y would point
    // at its old place.
    const engine::Vec2 centre = cell->convertToWorldSpaceAR({0, 0});
    const double w = cell->getContentSize().width * cell->getScaleX();
    return GuideFocus{{centre.x - w / 2, centre.y - h / 2, w, h}, std::string(cell->getName())};
}

// Cells are detached before the map lets go of them. Emptying process_ with the rest makes the
// next checkData compare against nothing, so that it starts from an empty roster and not from
// entries whose cells are gone.
void CardView::clearAllHeroCard() {
    for (auto& [id, cell] : cells_)
        cell->removeFromParent();
    cells_.clear();
    pendingFill_.clear();
    passed_.clear();
    process_.clear();
    owned_.clear();
    no_.clear();
}
