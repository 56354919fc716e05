/*
 * Runs the bag screen: it copies the player's sources, sorts them into tab sections with the bag
 * rules, and keeps one cached icon cell per entry under the entry's key text. Opening a tab cuts
 * its sections into rows, fills the list from a task that yields after each row, then restores
 * scroll and selection. A selection fills either the common panel or a hosted treasure or gem
 * panel, and its buttons lead to dialogs, tips or server requests. Replies post a refresh message,
 * which collects again, rebuilds the icons of changed entries and reopens the same tab. The sorted
 * data, entry index, snapshot and cell cache must agree, so they are renewed in that order before
 * a page is built.
 */
#include "views/city/bag/bag_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/time_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/treasure_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/bag/bag_actions.h"
#include "views/city/bag/bag_side_panel.h"
#include "views/common/host_request.h"

using bag::BagEntry;

namespace {

// Static initialisation constructs this object, and that ties BagView to kViewName; no other code
// here refers to it.
const mvc::ViewRegistration<BagView> kRegistration{BagView::kViewName};

constexpr std::string_view kFirstTab = "btn_xiaohao";
// The two panel names are passed to createView and also compared with currOtherName_ to tell which
// kind of panel is hosted.
constexpr std::string_view kTreasurePanel = "city.bag.bag_panel_baowu";
constexpr std::string_view kGemPanel = "city.bag.bag_panel_gem";
// Six cells of kCellSize make a full row 840 wide.
constexpr int kIconsPerRow = 6;
constexpr int kTaskBudget = 100;
constexpr double kCellSize = 140;
constexpr double kTitleHeight = 50;
constexpr double kSpacerHeight = 16;
constexpr double kPressScale = 0.95;
// Passed where the close button passes kClickInterval, so the tabs have their own click interval.
constexpr double kTabThrottle = 0.7;
constexpr double kDetailScale = 1.2;
constexpr double kFade = 0.2;
constexpr double kDescWidth = 560;
constexpr double kDescMinWidth = 600;
constexpr double kDescMinHeight = 105;
constexpr double kDescFont = 26;

// One text form for numeric ids and prefixed keys lets a single string map hold both. The prefix
// keeps them apart: gem 12 is "g12", while the stacked item 12 is "12".
std::string keyName(const Value& key) {
    return textOrNumberText(key);
}

std::string tipText(const std::string& key, const std::vector<Value>& args) {
    return formatText(langtool::getStr(Value(key)), Args(args.data(), args.size()));
}

engine::Color3B color3(ui::Color c) {
    return {c.r, c.g, c.b};
}

void setTextColor(engine::Text* label, ui::Color c) {
    if (label) label->setTextColor(uieasy::parts::color4(c));
}

}  // namespace

// Must run before onCreate, which dereferences several of these nodes without a check.
void BagView::bindNodes() {
    // The tab names double as node names, and tabButtons_ follows the order of kTabs; onCreate
    // relies on that shared index to give each button its tab.
    for (size_t i = 0; i < std::size(bag::kTabs); ++i)
        tabButtons_[i] = bind<engine::Widget>("node_ani_left." + std::string(bag::kTabs[i]));
    btnEnd_ = bind<engine::Button>("btn_end");
    btnSellAll_ = bind<engine::Button>("btn_sell_all");
    list_ = bind<engine::ListView>("li_content");
    panelNothing_ = bind<engine::Widget>("panel_list.panel_nothing");
    panelRight_ = bind<engine::Widget>("panel_right");
    panelCommon_ = bind<engine::Widget>("panel_right.panel_common");
    btnLeft_ = bind<engine::Button>("panel_right.panel_common.btn_left");
    btnRight_ = bind<engine::Button>("panel_right.panel_common.btn_right");
    labLeft_ = bind<engine::Text>("panel_right.panel_common.btn_left.lab_left");
    labRight_ = bind<engine::Text>("panel_right.panel_common.btn_right.lab_right");
    panelOthers_ = bind<engine::Widget>("panel_right.panel_right_others");
    nodeIcon_ = bind<engine::Node>("panel_right.node_icon");
    labName_ = bind<engine::Text>("panel_right.lab_name");
    labCount_ = bind<engine::Text>("panel_right.panel_common.lab_count");
    panelTip_ = bind<engine::Widget>("panel_right.panel_common.panel_tip");
    labTip_ = bind<engine::Text>("panel_right.panel_common.panel_tip.lab_tip");
    descBg_ = bind<engine::Widget>("panel_right.panel_common.img_desc_bg");
    nodeDesc_ = bind<engine::Node>("panel_right.panel_common.img_desc_bg.node_desc");
    nodeEquipAttrs_ = bind<engine::Node>("panel_right.panel_common.img_desc_bg.node_equip_attrs");
}

// The data steps depend on their order: collect fills the sources and entries, the snapshot
// becomes the baseline for refresh, the icons are made from the entries, and only then can a page
// place them.
void BagView::onCreate(Args) {
    // The name check keeps a second swallow layer from being added when one is already there.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    for (size_t i = 0; i < std::size(bag::kTabs); ++i) {
        // Copied into the handler by value, because the loop's string is gone by the time a tab is
        // clicked.
        const std::string tab(bag::kTabs[i]);
        widgetex::onClick(
            *tabButtons_[i], [this, tab](const widgetex::ClickPayload&) { onChangePage(tab); },
            kTabThrottle);
    }
    btnSellAll_->setVisible(developerAids());
    if (developerAids())
        widgetex::onClick(*btnSellAll_, [this](const widgetex::ClickPayload&) { sellAll(); });
    // Both handlers read buttons_ at the moment of the click, so a new selection changes what they
    // do without binding them again.
    widgetex::onClick(*btnLeft_,
                      [this](const widgetex::ClickPayload&) { onButton(buttons_.left); });
    widgetex::onClick(*btnRight_,
                      [this](const widgetex::ClickPayload&) { onButton(buttons_.right); });
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    uieasy::loadAllIconPlist();
    collect();
    itemMap_ = bag::snapshot(sources_);
    for (const auto& [key, entry] : entries_)
        createItemNode(entry);
    // With no current tab, the first onChangePage counts as a change of tab and carries over
    // neither scroll nor selection.
    curPageTag_.clear();
    onChangePage(kFirstTab);
    regMsg(bag::kRefreshMessage, [this](std::string_view, Args) { refresh(); });
    regMsg("gem_attributes_change", [this](std::string_view, Args) { refresh(); });
    // The message's first argument is the gem id; without one there is nothing to update.
    regMsg("gem_lock_unlock", [this](std::string_view, Args a) {
        if (!a.empty()) onGemLockChanged(a[0]);
    });
}

// Replaces the sources, the sorted sections and the flat key index together. It leaves the cells
// and the list alone, so a caller must bring those in line afterwards. Items that no section takes
// do not get into entries_.
void BagView::collect() {
    sources_ = bag::currentSources();
    sorted_ = bag::sortItemsData(sources_);
    entries_.clear();
    for (const auto& [tab, sections] : sorted_)
        for (const auto& [index, list] : sections)
            for (const BagEntry& e : list)
                entries_[keyName(e.key)] = e;
}

// Builds the cell for one entry and caches it under the key text, replacing any cell already
// there. The cell gets no parent here; buildPage places it in a row.
void BagView::createItemNode(const BagEntry& entry) {
    Ref<engine::Node> icon;
    uieasy::ItemIconParams params;
    const Value row = tsv::commonRow("item", entry.itemId);
    if (entry.instanceId.isNil()) {
        // A stacked entry's key is its item id, so it also finds the count. The other entries have
        // text keys, whose first letter tells the kinds apart.
        icon = uieasy::createItem(entry.itemId, sources_.items.get(entry.key));
    } else if (entry.key.asString().front() == 'r') {
        // A timed chest shows the openings left; any other timed entry no count.
        icon = bag::isTimedChest(row) ? uieasy::createItem(entry.itemId, entry.instanceId)
                                      : uieasy::createItem(entry.itemId);
    } else {
        params.showHero = true;
        icon = uieasy::createItem(entry.itemId, entry.instanceId, Value(0), params);
    }
    // Without an icon no cell is cached. The entry stays in entries_ and the sorted data, and
    // buildPage passes over its key.
    if (!icon) return;
    Ref<engine::Widget> cell = engine::Widget::create();
    cell->setName("item_" + keyName(entry.key));
    cell->setContentSize({kCellSize, kCellSize});
    // The corner anchor lets buildPage place cells by their left edge, at x = 0, 140, 280 and so
    // on.
    cell->setAnchorPoint({0, 0});
    cell->setTouchEnabled(true);
    icon->setName("node_item");
    nodeex::alignCenter(*icon, *cell);
    cell->addChild(icon);
    // The handler needs its own copy of the key: the cell outlives the entry reference, since
    // collect clears entries_ on each refresh.
    const Value key = entry.key;
    uitool::addUITouchEventListenerEnded(
        cell.get(), [this, key](engine::Widget&) { onItemClick(key); }, kPressScale);
    // The reference held here keeps the cell alive while it is in no row, which is what allows
    // tabs to reuse it.
    itemNodeTb_[keyName(entry.key)] = cell;
    ++iconsMade_;
}

// Serves tab clicks and refresh alike. A new tab starts at the top with its first entry; reopening
// the current tab keeps the scroll offset and the selection. The rows are then built by a task, so
// the page is not complete when this returns.
void BagView::onChangePage(std::string_view tab) {
    // A feature that is not open ends the call before any state changes, so the page on show stays
    // as it was. Feature 0 skips the check.
    if (const int64_t feature = bag::tabFeature(tab);
        feature && !uieasy::functionOn(Value(feature), uieasy::ShowTip::Yes).open)
        return;
    const bool sameTab = tab == curPageTag_;
    // -1 stands for no stored offset; finishPage then leaves the list at its top.
    double scroll = -1;
    if (sameTab && !list_->getItems().empty()) {
        // Measures where the content's top edge lies, not the raw position, so the offset survives
        // a change in content height. In a view 800 high, content of 2000 scrolled down by 300
        // stands at y = -900, and the stored value is 1100.
        const double top =
            list_->getInnerContainerPosition().y + list_->getInnerContainerSize().height;
        if (std::isfinite(top)) scroll = top;
    }
    // Held aside because the selection is applied only in finishPage, after the rows exist.
    if (!sameTab)
        pendingSelection_ = Value();
    else
        pendingSelection_ = curSeltedItemId_;
    curPageTag_ = std::string(tab);
    std::vector<engine::Node*> buttons(std::begin(tabButtons_), std::end(tabButtons_));
    uieasy::btnTheChosenOne(buttons, Value(curPageTag_));
    // The cells stay cached; only the rows holding them go.
    for (auto& [key, cell] : itemNodeTb_)
        if (cell->getParent()) cell->removeFromParent();
    // The cells were detached first, so each is without a parent when buildPage adds it to a new
    // row.
    list_->removeAllItems();
    // titles and rowsPerSection run in parallel, one element per shown section, while rows is one
    // flat list across the sections.
    std::vector<std::vector<Value>> rows;
    std::vector<std::string> titles;
    std::vector<size_t> rowsPerSection;
    auto it = sorted_.find(curPageTag_);
    if (it != sorted_.end())
        for (const bag::Section& s : bag::sections()) {
            if (s.tab != curPageTag_) continue;
            auto found = it->second.find(s.index);
            if (found == it->second.end() || found->second.empty()) continue;
            titles.push_back(bag::sectionTitle(s));
            size_t n = 0;
            // Steps through the section six keys at a time: 13 entries give i = 0, 6 and 12, so n
            // ends at 3 and the last row holds one key.
            for (size_t i = 0; i < found->second.size(); i += kIconsPerRow, ++n) {
                std::vector<Value> row;
                for (size_t j = i; j < std::min(found->second.size(), i + kIconsPerRow); ++j)
                    row.push_back(found->second[j].key);
                rows.push_back(std::move(row));
            }
            rowsPerSection.push_back(n);
        }
    // An empty tab starts no task. The nil key clears the selection and hides the right panel.
    if (rows.empty()) {
        panelNothing_->setVisible(true);
        onItemClick(Value());
        return;
    }
    panelNothing_->setVisible(false);
    asyncFor(
        [this, rows = std::move(rows), titles = std::move(titles),
         counts = std::move(rowsPerSection)]() mutable {
            // The vectors move into the coroutine's by-value parameters, which live in its frame
            // across suspensions; references to this function's locals would dangle after the
            // first yield.
            return buildPage(std::move(rows), std::move(titles), std::move(counts));
        },
        [this, scroll](double, AsyncLoad::Reason reason) {
            // On Break the finishing step is skipped, so neither the stored scroll nor a selection
            // is applied for that build.
            if (reason != AsyncLoad::Reason::Break) finishPage(scroll);
        },
        kTaskBudget, 2);
}

// Fills the list section by section and yields after each row, so a large bag is spread over
// several steps. The cell cache may change between steps, which is why each cell is looked up when
// its row is built and no iterator is kept over a yield.
engine::Task BagView::buildPage(std::vector<std::vector<Value>> rows,
                                std::vector<std::string> titles,
                                std::vector<size_t> rowsPerSection) {
    const double width = list_->getContentSize().width;
    // Runs on across sections and is not reset: with rowsPerSection {2, 3} the first section takes
    // rows 0 and 1, the second rows 2 to 4.
    size_t row = 0;
    for (size_t s = 0; s < titles.size(); ++s) {
        // Spacers stand only between sections, so the first title begins at the top edge.
        if (s > 0) {
            Ref<engine::Widget> spacer = engine::Widget::create();
            spacer->setName("panel_spacer");
            spacer->setContentSize({width, kSpacerHeight});
            list_->pushBackCustomItem(spacer);
        }
        Ref<engine::Widget> title = engine::Widget::create();
        title->setName("panel_title");
        title->setContentSize({width, kTitleHeight});
        Ref<engine::Text> text = labeltool::newText(titles[s], 30);
        text->setName("lab_title");
        text->setAnchorPoint({0, 0.5});
        text->setPosition({10, kTitleHeight / 2});
        text->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[13]));
        title->addChild(text);
        list_->pushBackCustomItem(title);
        for (size_t n = 0; n < rowsPerSection[s]; ++n, ++row) {
            Ref<engine::Widget> line = engine::Widget::create();
            line->setName("panel_row");
            line->setContentSize({width, kCellSize});
            double x = 0;
            for (const Value& key : rows[row]) {
                auto cell = itemNodeTb_.find(keyName(key));
                // A key without a cell takes no space, since x moves on only after a cell is
                // placed.
                if (cell == itemNodeTb_.end()) continue;
                cell->second->setPosition({x, 0});
                // A cell is reused with whatever scale it last had, and a press works with
                // kPressScale; this brings it back to full size.
                cell->second->setScale(1);
                line->addChild(cell->second);
                x += kCellSize;
            }
            list_->pushBackCustomItem(line);
            co_await asyncYeild();
        }
    }
}

// Runs once the rows are in place: it restores the scroll, then picks the entry to select.
void BagView::finishPage(double scroll) {
    // The layout is done first because the container height and top position read below depend on
    // it.
    list_->forceDoLayout();
    list_->jumpToTop();
    if (scroll >= 0) {
        engine::Vec2 at = list_->getInnerContainerPosition();
        // At the top of the list the container's y is at its lowest, so this is the lower bound
        // for the restored position.
        const double lowest = at.y;
        // Turns the stored top edge back into a position for the new height. With 1100 stored and
        // content now 1860 high in a view of 800, y becomes -760, which is 300 below the top at
        // -1060. The max keeps the upper bound from falling below the lower one, as std::clamp
        // requires.
        at.y = std::clamp(scroll - list_->getInnerContainerSize().height, lowest,
                          std::max(lowest, 0.0));
        list_->setInnerContainerPosition(at);
    }
    const std::vector<Value> keys = tabKeys();
    // The first entry is the default; the pending key replaces it only if the tab still lists it.
    // An empty tab gives nil, which onItemClick treats as no selection.
    Value select = keys.empty() ? Value() : keys.front();
    if (!pendingSelection_.isNil())
        for (const Value& k : keys)
            if (keyName(k) == keyName(pendingSelection_)) select = k;
    pendingSelection_ = Value();
    onItemClick(select);
}

// Walks the sections in table order, the same order onChangePage uses for its rows, so the first
// key belongs to the first icon position of the page.
std::vector<Value> BagView::tabKeys() const {
    std::vector<Value> out;
    auto it = sorted_.find(curPageTag_);
    if (it == sorted_.end()) return out;
    for (const bag::Section& s : bag::sections()) {
        if (s.tab != curPageTag_) continue;
        auto found = it->second.find(s.index);
        if (found == it->second.end()) continue;
        for (const BagEntry& e : found->second)
            out.push_back(e.key);
    }
    return out;
}

// Returns a borrowed pointer, or null when no cell is cached. It must not be kept over a refresh,
// which may drop the cell.
engine::Widget* BagView::iconOf(const Value& key) const {
    auto it = itemNodeTb_.find(keyName(key));
    return it == itemNodeTb_.end() ? nullptr : it->second.get();
}

// The single entry point for a selection, from a touch, a finished page or an empty tab. A nil or
// unlisted key clears everything on the right at once, without a fade.
void BagView::onItemClick(const Value& key) {
    if (key.isNil() || !entries_.contains(keyName(key))) {
        if (detailIcon_) detailIcon_->removeFromParent();
        detailIcon_.reset();
        curSeltedItemId_ = Value();
        panelRight_->setVisible(false);
        panelNothing_->setVisible(true);
        return;
    }
    panelRight_->setVisible(true);
    const bag::ItemConfig config = bag::getItemConfig(key, sources_);
    const Value previous = curSeltedItemId_;
    // Set before showRightPanel, which reads this member to choose the buttons. The earlier key is
    // saved first for the comparison below.
    curSeltedItemId_ = key;
    const Value row = tsv::commonRow("item", config.itemId);
    showRightPanel(config, row);
    const bool instance = !config.otherId.isNil();
    const bool gear = config.type == "Treasure" || config.type == "Gem";
    // Selecting the same stacked or timed entry again, as happens after a refresh, keeps its icon
    // and avoids a new fade. Treasures and gems go on and get a new icon.
    if (!gear && !previous.isNil() && keyName(previous) == keyName(key) && detailIcon_) return;
    if (detailIcon_) {
        // The old icon stays on nodeIcon_ until its fade ends and it removes itself. The rename
        // keeps the name node_detail_icon for the icon that follows.
        Ref<engine::Node> old = detailIcon_;
        old->setName("node_detail_icon_out");
        old->runAction(engine::actions::sequence(
            {engine::actions::fadeOut(kFade), engine::actions::removeSelf()}));
    }
    // Only gear and timed chests pass their instance value to the icon; other timed entries are
    // drawn from the item id alone.
    const bool withInstance = gear || (instance && bag::isTimedChest(row));
    detailIcon_ = withInstance ? uieasy::createItem(config.itemId, config.otherId)
                               : uieasy::createItem(config.itemId);
    // A failed icon leaves detailIcon_ empty, so selecting the same entry again tries once more.
    if (!detailIcon_) return;
    detailIcon_->setName("node_detail_icon");
    detailIcon_->setScale(kDetailScale);
    detailIcon_->setOpacity(0);
    // The opacity has to cascade, or the icon's child nodes would not fade together with it.
    detailIcon_->setCascadeOpacity(engine::Cascade::On);
    nodeIcon_->addChild(detailIcon_);
    detailIcon_->runAction(engine::actions::fadeIn(kFade));
}

// Fills the name and decides which panel is shown. It needs curSeltedItemId_ to be set already,
// and it stores buttons_ for the click handlers.
void BagView::showRightPanel(const bag::ItemConfig& config, const Value& row) {
    const Value quality = row.get("itemQuality");
    labName_->setString(langtool::getStr(row.get("itemName")));
    // A missing or unknown quality looks up -1 or finds no colour, and falls back to the colour of
    // entry 0.
    setTextColor(
        labName_,
        ui::ITEM_QUALITY_COLOR_DARK.find(quality.toInt(-1)).value_or(ui::ITEM_QUALITY_COLOR[0]));
    const Value timed = config.type == "Recharge" ? sources_.timed.get(config.otherId) : Value();
    buttons_ = bag::buttonsFor(curSeltedItemId_, row, timed);
    if (buttons_.panel == bag::Panel::Common) {
        panelCommon_->setVisible(true);
        // The hosted panel is only hidden, so going back to the same kind of item reuses it.
        if (currOtherView_) currOtherView_->setVisible(false);
        refreshPanelCommon(config, row);
        setButtons(buttons_);
        return;
    }
    panelCommon_->setVisible(false);
    if (buttons_.panel == bag::Panel::Treasure) {
        const Value treasure = sources_.treasures.get(config.otherId);
        const Value trow = tsv::commonRow("treasure", treasure.get(2));
        // A treasure's name takes its colour from the qualification in the treasure table,
        // replacing the item quality colour set above.
        setTextColor(labName_, ui::TREASURE_QUALITY_COLOR.find(trow.getInt("qualification", -1))
                                   .value_or(ui::TEXT_COLOR[1]));
        showOtherPanel(kTreasurePanel, config.otherId, row);
    } else {
        // When the gem lookup gives nothing, the name and colour from the item row stay.
        if (std::optional<uieasy::GemUIRes> res =
                uieasy::getGemUIRes(config.otherId, uieasy::NameColors::Dark)) {
            labName_->setString(res->name);
            setTextColor(labName_, res->color);
        }
        showOtherPanel(kGemPanel, config.otherId, row);
    }
}

// Holds at most one hosted panel. Another kind closes the old one first; the same kind is reused
// and only filled again.
void BagView::showOtherPanel(std::string_view view, const Value& instanceId, const Value& row) {
    if (currOtherView_ && currOtherName_ != view) {
        currOtherView_->onClose();
        currOtherView_.reset();
    }
    if (!currOtherView_) {
        if (!gGameUI) return;
        currOtherView_ = gGameUI->createView(view, panelOthers_);
        if (!currOtherView_) return;
        // Recorded only after the view was created, so the name always belongs to the panel held.
        currOtherName_ = std::string(view);
        // init runs once per panel, while resetView below runs for each selection, the first
        // included.
        currOtherView_->init({instanceId, row});
    }
    currOtherView_->setVisible(true);
    if (auto* panel = dynamic_cast<bag::SidePanel*>(currOtherView_.get()))
        panel->resetView(instanceId, row);
}

void BagView::refreshPanelCommon(const bag::ItemConfig& config, const Value& row) {
    // An instance stands for a single piece, so its count is 1; a stacked item reads its count
    // from the sources.
    const bool timedEntry = !config.otherId.isNil();
    const double owned = timedEntry ? 1 : sources_.items.get(config.itemId).toNumber(0);
    labCount_->setString(langtool::formatStr(Value("has_count"), numberToText(owned)));
    const int64_t type = row.getInt("itemType", -1);
    if (type == 21) {
        // The icon names the treasure; sample icons are paths, so the fragment's treasure stands
        // in.
        const std::optional<double> named = numberOrNumericText(row.get("itemIcon"));
        const Value trow =
            tsv::commonRow("treasure", named ? Value(*named) : row.get("attribute1"));
        // Without a matching colour the name keeps the one showRightPanel gave it.
        if (auto c = ui::TREASURE_QUALITY_COLOR.find(trow.getInt("qualification", -1)))
            setTextColor(labName_, *c);
    }
    // The timed chest's day line.
    panelTip_->setVisible(false);
    if (timedEntry && bag::isTimedChest(row)) {
        const Value record = sources_.timed.get(config.otherId);
        std::string line;
        if (!bag::openedToday(record, timetool::getTodayString())) {
            line = langtool::getStr(Value("time_box_can_open"));
        } else {
            // With 9000 seconds left the wait is 2 hours and uses the first text; with 2700 left
            // it is 45 minutes and uses the second.
            const bag::Wait w = bag::waitUntil(timetool::getNextDayStamp() -
                                               static_cast<int64_t>(timetool::getTime()));
            line = langtool::formatStr(
                Value(w.hours ? "time_box_count_down_1" : "time_box_count_down_2"), w.amount);
        }
        labTip_->setString(line);
        panelTip_->setVisible(true);
    }
    // The description.
    nodeDesc_->removeAllChildren();
    // Both hosts are emptied because the panel is reused; otherwise the previous item's text and
    // attributes would stay underneath.
    nodeEquipAttrs_->removeAllChildren();
    std::string desc = langtool::getStr(row.get("itemDesc"));
    if (type == 2) {
        const Value hero = row.get("attribute1");
        const std::string name = langtool::getStr(tsv::commonRow("card", hero).get("cardName"));
        // The name is passed twice because the format takes three arguments after its key.
        desc = langtool::formatStr(Value("card_frag_desc"),
                                   numberToText(uieasy::getFragCountAccCardId(hero).toNumber(-1)),
                                   name, name);
    } else if (type == 27) {
        // The same id is looked up in two tables: item for the name and equip for the number of
        // fragments needed.
        const Value piece = row.get("attribute3");
        desc = langtool::formatStr(
            Value("shop_equip_frag_detail"),
            langtool::getStr(tsv::commonRow("item", piece).get("itemName")), numberToText(owned),
            numberToText(tsv::commonRow("equip", piece).getNumber("fusionFragmentNum", 0)));
    } else if (type == 21) {
        const Value treasureId = row.get("attribute1");
        const Value titem = tsv::commonRow("item", treasureId);
        // If the treasure has no item row, the fragment's own description stays in use.
        if (titem.isTable()) {
            const Value trow = tsv::commonRow("treasure", treasureId);
            desc = langtool::formatStr(
                Value("shop_treasure_frag_detail"), langtool::getStr(titem.get("itemName")),
                uieasy::rgbToHex(color3(ui::TEXT_COLOR[22])), numberToText(owned),
                numberToText(trow.getNumber("composeFragmentNum", -1)));
        }
    }
    double top = 0;
    if (type == 26 && uieasy::type26IsEquipment(config.itemId).value_or(false)) {
        // A template for one attribute line: createEquipAttrs receives it with its two labels,
        // which carry the names lab_name and lab_value.
        Ref<engine::Node> line = engine::Node::create();
        for (const char* name : {"lab_name", "lab_value"}) {
            Ref<engine::Text> t = labeltool::newText("", kDescFont);
            t->setName(name);
            t->setAnchorPoint({0, 1});
            t->setPositionX(std::string_view(name) == "lab_name" ? 0 : 140);
            line->addChild(t);
        }
        uieasy::EquipAttrsOptions options;
        options.gap = {kDescWidth / 2, 36};
        // The result is negated here and subtracted again below. A result of -72 makes top 72 and
        // puts the description 72 under the attribute node; with no result both start at the same
        // height.
        top = -uieasy::createEquipAttrs(config.itemId, line.get(), nodeEquipAttrs_, options)
                   .value_or(0);
    }
    nodeDesc_->setPositionY(nodeEquipAttrs_->getPositionY() - top);
    richtext::RichBlock block =
        richtext::createWithWidth(desc, kDescFont, kDescWidth, color3(ui::TEXT_COLOR[13]));
    double height = block.size.height;
    if (block.widget) {
        block.widget->setName("rich_desc");
        block.widget->setAnchorPoint({0, 1});
        nodeDesc_->addChild(block.widget);
    }
    descBg_->setContentSize(
        {std::max(kDescMinWidth, descBg_->getContentSize().width),
         std::max(kDescMinHeight, std::min(height + 40, descBg_->getContentSize().height))});
}

void BagView::setButtons(const bag::Buttons& b) {
    btnLeft_->setVisible(b.left != bag::Button::None);
    btnRight_->setVisible(b.right != bag::Button::None);
    labLeft_->setString(langtool::getStr(Value(bag::buttonLabel(b.left))));
    labRight_->setString(langtool::getStr(Value(bag::buttonLabel(b.right))));
    // The right button alone stands in the middle.
    const double middle = panelCommon_->getContentSize().width / 2;
    // In a panel 640 wide the middle is 320, so a pair stands at 170 and 470, and a lone right
    // button at 320.
    const double left = middle - 150, right = middle + 150;
    btnRight_->setPositionX(b.left == bag::Button::None ? middle : right);
    btnLeft_->setPositionX(left);
}

void BagView::onButton(bag::Button button) {
    switch (button) {
        case bag::Button::Sell:
            return onItemSell();
        case bag::Button::Use:
            return onItemUse();
        case bag::Button::Details:
            return onItemInfo();
        case bag::Button::Synth:
            return onItemHC();
        case bag::Button::None:
            return;
    }
}

// Passes the count from bag::ownedCount and not the one in sources_, which dates from the last
// collect.
void BagView::onItemSell() {
    if (curSeltedItemId_.isNil()) return;
    const bag::ItemConfig config = bag::getItemConfig(curSeltedItemId_, sources_);
    stackFromControl("btn_left", "city.bag.bag_sell",
                     {config.itemId, Value(bag::ownedCount(config.itemId))});
}

void BagView::onItemInfo() {
    if (curSeltedItemId_.isNil()) return;
    const bag::ItemConfig config = bag::getItemConfig(curSeltedItemId_, sources_);
    const Value row = tsv::commonRow("item", config.itemId);
    const int64_t type = row.getInt("itemType", -1);
    // These two types show their description as a tip and do not open the obtain view.
    if (type == 5 || type == 28) {
        uieasy::showTip(langtool::getStr(row.get("itemDesc")));
        return;
    }
    stackFromControl("btn_xiangqing", "common.obtain_way.obtain_way",
                     {config.itemId, makeMap({{"fromBag", true}})});
}

// Treasure fragments, type 21, are joined directly by a request; other types open the synth
// dialog, where a count is chosen.
void BagView::onItemHC() {
    if (curSeltedItemId_.isNil()) return;
    const bag::ItemConfig config = bag::getItemConfig(curSeltedItemId_, sources_);
    const Value row = tsv::commonRow("item", config.itemId);
    if (row.getInt("itemType", -1) != 21) {
        stackFromControl("btn_hecheng", "city.bag.bag_synth",
                         {config.itemId, Value(bag::ownedCount(config.itemId))});
        return;
    }
    // No answer from the check counts as not enough parts, so nothing is sent.
    if (!uieasy::treasureCanPartBeSynthesized(config.itemId, row).value_or(false)) {
        uieasy::showTip(langtool::getStr(Value("treasure_part_not_enough")));
        return;
    }
    const Value treasureId = row.get("attribute1");
    // The reply comes later, so the request gets a weak reference to the screen, and the treasure
    // id is captured by value.
    views::sendFromScreen<BagView>(
        weakSelf(), "treasure/fusion", {treasureId}, [treasureId](BagView& view, const Value&) {
            uieasy::showAwards(makeMap({{treasureId, 1}}), Value(),
                               Value("text_yq/bt_hechengchenggong.astc"));
            // Goes to the handler registered in onCreate, which collects and rebuilds the page.
            view.postMsg(bag::kRefreshMessage);
        });
}

// Gathers the state, lets bag::decideUse choose the first step, and carries that step out. The
// rules stay in decideUse; a new kind of step needs a case here.
void BagView::onItemUse() {
    if (curSeltedItemId_.isNil()) return;
    const Value key = curSeltedItemId_;
    const bag::ItemConfig config = bag::getItemConfig(key, sources_);
    // A numeric key is a stacked item with a count; a text key is one entry and counts as 1.
    const double owned = key.isNumber() ? sources_.items.get(key).toNumber(0) : 1;
    const bag::UseState state = bag::useStateFor(key, config, owned);
    const bag::UseStep step = bag::decideUse(state);
    using K = bag::UseStep::Kind;
    switch (step.kind) {
        case K::Tip:
            uieasy::showTip(tipText(step.tipKey, step.tipArgs));
            return;
        case K::ChooseDialog:
            stackFromControl("btn_shiyong", "city.bag.bag_chose_use",
                             {config.itemId, Value(owned)});
            return;
        case K::UseDialog: {
            Value cfg = makeMap({{"itemId", config.itemId}});
            // The dialog can tell a timed entry from a stacked item by otherId, so it is set only
            // when there is one.
            if (!config.otherId.isNil()) cfg.set("otherId", config.otherId);
            stackFromControl("btn_shiyong", "city.bag.bag_use", {config.itemId, Value(owned), cfg});
            return;
        }
        case K::SendUse:
            bag::sendUse(config.itemId, config.otherId, Value());
            return;
        case K::SendFrame:
        case K::SendTitle: {
            const bool frame = step.kind == K::SendFrame;
            // attribute5 above 0 marks a frame or title with a time limit; it decides which tip
            // follows the reply.
            const bool limited = state.itemRow.getNumber("attribute5", 0) > 0;
            const Value id = step.id;
            const uieasy::ScreenHost& host = uieasy::screenHost();
            if (!host.doServerLogic) return;
            // The callback captures only plain values and not the view, so it still works if the
            // bag is closed before the reply arrives.
            host.doServerLogic(
                frame ? "avatarFrame/activeItemAvatarFrame" : "playerTitle/activeItemTitle",
                {id, config.itemId}, [frame, limited, id](const Value&) {
                    const std::string prefix = frame ? "head_frame_" : "title_";
                    if (limited) {
                        // Read inside the callback, so it sees the record as it stands after the
                        // reply. The tip shows the end time minus the current time: 5000 against
                        // 1400 gives 3600 seconds.
                        const Value until = bag::playerRecord(frame ? 35 : 71).get(id);
                        if (until.isNumber())
                            uieasy::showTip(langtool::formatStr(
                                Value(prefix + "limit_is_active_to_use"),
                                uieasy::getDayOrTimeAccStamp(
                                    Value(until.asNumber() - timetool::getTime()),
                                    uieasy::WithUnit::Yes)
                                    .describe()));
                    } else {
                        uieasy::showTip(langtool::getStr(Value(prefix + "is_active_to_use")));
                    }
                    bag::postRefresh();
                });
            return;
        }
    }
}

// Replaces only the icons whose entries changed, then reopens the current tab. The comparison
// needs the old snapshot, so itemMap_ is overwritten after the loop.
void BagView::refresh() {
    collect();
    const Value now = bag::snapshot(sources_);
    for (const Value& key : bag::changedKeys(itemMap_, now)) {
        auto entry = entries_.find(keyName(key));
        // A changed key may have no entry, for example an item that no section takes; there is no
        // icon to make for it.
        if (entry == entries_.end()) continue;
        if (auto old = itemNodeTb_.find(keyName(key)); old != itemNodeTb_.end()) {
            // Detached from its row before the cache lets go of it, because the row would
            // otherwise go on holding the outdated cell.
            if (old->second->getParent()) old->second->removeFromParent();
            itemNodeTb_.erase(old);
        }
        createItemNode(entry->second);
    }
    itemMap_ = now;
    // Icons of entries no longer listed go.
    for (auto it = itemNodeTb_.begin(); it != itemNodeTb_.end();) {
        if (entries_.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second->getParent()) it->second->removeFromParent();
        // erase returns the next element; the erased iterator may not be advanced.
        it = itemNodeTb_.erase(it);
    }
    // A selection whose entry is gone falls back to the tab's first entry.
    if (!curSeltedItemId_.isNil() && !entries_.contains(keyName(curSeltedItemId_)))
        curSeltedItemId_ = Value();
    // onChangePage takes a string view and assigns curPageTag_, so a view of that member would
    // lose its text halfway through; the copy avoids this.
    const std::string tab = curPageTag_;
    onChangePage(tab);
}

// Updates a lock change in place, without rebuilding the page: the bag's copy of the record, the
// mark in the list and the mark on the detail icon. A gem the bag does not list is ignored.
void BagView::onGemLockChanged(const Value& gemId) {
    const std::string key = "g" + keyName(gemId);
    if (!entries_.contains(key)) return;
    std::optional<Value> gem = uieasy::gemGetOneData(gemId);
    if (!gem) return;
    // Field 8 of the gem record is 1 for a locked gem; any other value shows no mark.
    const bool locked = gem->getInt(8) == 1;
    // A deep copy keeps later changes to the fetched record out of the bag's sources.
    sources_.gems.set(gemId, gem->deepCopy());
    const std::string sign(ui::IconName["ImgGemLockSign"]);
    if (engine::Widget* cell = iconOf(Value(key)))
        if (engine::Node* mark = cell->getChildByPath("node_item." + sign))
            mark->setVisible(locked);
    // The detail icon is the item node itself, so the mark is its direct child; in the list the
    // path first goes through node_item.
    if (detailIcon_ && keyName(curSeltedItemId_) == key)
        if (engine::Node* mark = detailIcon_->getChildByName(sign)) mark->setVisible(locked);
}

void BagView::sellAll() {
    // The same condition that shows the button is tested again here, so a call by another route
    // does nothing.
    if (!developerAids()) return;
    Value items = makeTable();
    // Only stacked items with a numeric id and a count above 0 are sent. Treasures, gems and timed
    // entries are kept in other tables and are not touched.
    sources_.items.asTable().forEach([&](const Value& id, const Value& count) {
        if (id.isNumber() && count.isNumber() && count.asNumber() > 0) items.set(id, count);
    });
    views::sendFromScreen<BagView>(
        weakSelf(), "items/sell", {items},
        [](BagView& view, const Value&) { view.postMsg(bag::kRefreshMessage); });
}

// The hosted panel gets its own onClose before the bag's; the reset makes sure it is not called a
// second time.
void BagView::onClose() {
    if (currOtherView_) currOtherView_->onClose();
    currOtherView_.reset();
    ViewBase::onClose();
}

// Drops the references the view holds: first the rows, then the cached cells, which would
// otherwise keep their nodes alive, then the detail icon and the hosted panel.
void BagView::onViewCleanup() {
    list_->removeAllItems();
    itemNodeTb_.clear();
    detailIcon_.reset();
    currOtherView_.reset();
}
