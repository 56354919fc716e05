/*
 * Runs the guild store: a grid of stored items, a dialog to take items out or ask for them, a list
 * to answer such requests, a donation screen and a journal. WareHouse reads the guild record and
 * hands entries to its dialogs as plain lists. When the server has answered, a dialog posts
 * kApplyChange or kDonateChange, and WareHouse reads the record again on either. In the onCreate
 * methods, the block under onFirstInitFlag hooks up handlers once, while the code outside it runs
 * at each opening. The extract and donation screens share CountControl, which repeats held buttons
 * only while onViewUpdate feeds it time.
 */
#include "views/city/guild/guild_warehouse.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/game_model.h"
#include "models/items.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "views/common/host_request.h"
#include "views/common/red_dot_manager.h"

namespace {

// These static objects register the views under their names at program start, so stackFromControl
// can open them by name.
const mvc::ViewRegistration<WareHouse> kWareHouse{WareHouse::kViewName};
const mvc::ViewRegistration<ExtractItem> kExtract{ExtractItem::kViewName};
const mvc::ViewRegistration<WareHouseApply> kApply{WareHouseApply::kViewName};
const mvc::ViewRegistration<WareHouseDonation> kDonation{WareHouseDonation::kViewName};
const mvc::ViewRegistration<WareHouseJournal> kJournalView{WareHouseJournal::kViewName};

// The currency that putCoins draws and that confirm names when the player has too little.
constexpr int64_t kCoin = uieasy::guild::WareHouseId;
constexpr int64_t kHelpPage = 800;
constexpr int kStoreColumns = 8;
constexpr int kDonateColumns = 5;
constexpr double kIconScale = 0.9;
constexpr int64_t kJournalType = 1;
constexpr double kCoinScale = 0.8;
constexpr double kRowName = 28;

// Gives an empty value when the host has no guildExInfo hook, so readers must cope with a record
// that is no table.
Value record() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    return h.guildExInfo ? h.guildExInfo(guild_warehouse::kRecord) : Value();
}

// Gives an empty table, not nil, when the game model is absent or already cleaned, so the donation
// code then simply finds nothing to donate.
Value heldItems() {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel->items().getItems() : makeTable();
}

// Reads the player on every call instead of keeping a copy, so the checks in confirm see the
// balance at the moment of the tap.
double coins() {
    return uieasy::hostPlayer().getNumber("guildStoreCoin", 0);
}

// An answer that is no number, such as nil for a counter not yet stored, counts as 0 used.
double used(int64_t timesId) {
    const Value v = uieasy::getModelModulesData(Value(int64_t{40}), Value(timesId), Value(1));
    return v.isNumber() ? v.toNumber() : 0;
}

std::string usedOfAllowance(int64_t timesId) {
    return formatText("%s/%s", used(timesId), uieasy::getFunctionTimesData(Value(timesId)));
}

Value itemRow(int64_t itemId) {
    return tsv::commonRow("item", Value(itemId));
}

std::string itemName(int64_t itemId) {
    return langtool::getStr(itemRow(itemId).get("itemName"));
}

// The item widget centred in the node, in place of the one before.
void putItem(engine::Node& node, int64_t itemId, int64_t count, double scale = 1) {
    node.removeAllChildren();
    // If no widget could be made, the node stays empty, since the old one is already gone.
    if (Ref<engine::Node> icon = uieasy::createItem(Value(itemId), Value(count))) {
        // The icon must not take touches itself, because the click handler sits on the cell panel
        // around it.
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) w->setTouchEnabled(false);
        icon->setScale(scale);
        node.addChild(icon);
    }
}

// Clears the node first, so it can be called on each count change without stacking amounts on top
// of each other.
void putCoins(engine::Node& node, double amount) {
    node.removeAllChildren();
    if (Ref<engine::Node> c = uieasy::createCYNCommonUI(
            Value(kCoin), Value(amount),
            makeMap({{"node", uieasy::margs::handle(Ref<engine::Node>(&node))},
                     {"scale", kCoinScale}})))
        node.addChild(c);
}

// False when there is no game UI, when its manager is of another type or when the type has no red
// dot id; only then is the manager asked.
bool badge(std::string_view type) {
    auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
    const std::optional<int64_t> id = game::RED_DOT_TYPE.find(type);
    return manager && id && manager->isShowRedDot(Value(*id));
}

// The scrolled distance from the top of a vertical scroll view.
double scrolledFromTop(engine::ScrollView& sv) {
    // At the top the inner container stands at view minus inner height, at the bottom at 0. With a
    // view of 400 and an inner height of 1000, the top is y = -600, and y = -450 means 150
    // scrolled.
    const double view = sv.getContentSize().height;
    const double inner = sv.getInnerContainerSize().height;
    return sv.getInnerContainerPosition().y - (view - inner);
}

// Reverses scrolledFromTop for the current inner height. The clamp matters when the content
// shrank: with a view of 400, an inner height of 700 and 500 scrolled, -300 + 500 = 200 is cut to
// 0, the bottom. The inner height must not be less than the view, or the bounds of the clamp would
// swap.
void scrollFromTop(engine::ScrollView& sv, double scrolled) {
    const double view = sv.getContentSize().height;
    const double inner = sv.getInnerContainerSize().height;
    const double lowest = view - inner;
    sv.setInnerContainerPosition({0, std::clamp(lowest + scrolled, lowest, 0.0)});
}

// Icons of that size in rows of `columns` from the top left of the scroll view.
void layoutGrid(engine::ScrollView& sv, const std::vector<engine::Widget*>& icons, int columns) {
    const double width = sv.getContentSize().width;
    const double cell = width / columns;
    // Rounds up to whole rows: 17 icons in 8 columns give (17 + 7) / 8 = 3 rows, and no icons give
    // 0.
    const size_t rows = (icons.size() + static_cast<size_t>(columns) - 1) / columns;
    // Never lower than the view, so a few icons still start at the top and scrollFromTop gets
    // valid bounds.
    const double height = std::max(sv.getContentSize().height, cell * static_cast<double>(rows));
    sv.setInnerContainerSize({width, height});
    for (size_t i = 0; i < icons.size(); ++i) {
        const size_t row = i / static_cast<size_t>(columns);
        const size_t col = i % static_cast<size_t>(columns);
        const engine::Size size = icons[i]->getContentSize();
        // Y grows upwards, so rows are counted down from the height, and half the spare room
        // centres the icon in its cell. With 100-point cells, height 400 and a 90 by 90 icon,
        // index 9 in 8 columns is row 1, column 1: x = 100 + 5 = 105 and y = 400 - 200 + 5 = 205.
        icons[i]->setPosition(
            cell * static_cast<double>(col) + (cell - size.width) / 2,
            height - cell * static_cast<double>(row + 1) + (cell - size.height) / 2);
    }
}

// Gives null when the node found is not a T, so callers test the result and leave that part of the
// row undrawn.
template <class T>
T* child(engine::Node& parent, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(parent, name));
}

}  // namespace

namespace guild_warehouse {

// Packs an entry as item id, count and state in that order. entryOf reads the same positions, so
// the two must change together.
Value entryValue(const Entry& e) {
    return makeList({e.itemId, e.count, static_cast<int64_t>(e.state)});
}

// A value that is no table gives a default Entry, and missing or unreadable numbers become 0. Only
// state 1 reads as Ing; any other number reads as No.
Entry entryOf(const Value& v) {
    Entry e;
    if (!v.isTable()) return e;
    e.itemId = v.get(1).toInt(0);
    e.count = v.get(2).toInt(0);
    e.state = v.get(3).toInt(0) == 1 ? ApplyType::Ing : ApplyType::No;
    return e;
}

// The listeners keep a pointer to this control, so it must live as long as the buttons can fire.
// Call it once per set of buttons; the screens do so in their first-init block.
void CountControl::hook(engine::Button& minus, engine::Button& plus, engine::Button& max,
                        std::function<void()> changed) {
    changed_ = std::move(changed);
    hold(minus, -1);
    hold(plus, 1);
    widgetex::onClick(max, [this](const widgetex::ClickPayload&) {
        counter_.toMaximum();
        if (changed_) changed_();
    });
}

// Both buttons share one repeat_ and one delta_, so the button pressed last decides the direction.
// Began only starts the timing; the count changes in advance while held, or in tapStep on release.
void CountControl::hold(engine::Button& button, int64_t delta) {
    button.addTouchEventListener([this, delta](engine::Widget&, engine::TouchEventType type) {
        switch (type) {
            case engine::TouchEventType::Began:
                delta_ = delta;
                repeat_.press();
                break;
            case engine::TouchEventType::Ended:
            case engine::TouchEventType::Canceled:
                // With two fingers, pressing minus and then plus leaves delta_ at 1, so letting go
                // of minus neither steps nor stops the repeat of plus. The test on delta_ must
                // come first, because release() would end the press. A cancelled touch is handled
                // like a lifted one.
                if (delta_ == delta && repeat_.release() > 0) tapStep(delta);
                break;
            case engine::TouchEventType::Moved:
                break;
        }
    });
}

// Reports a change after each tap without testing whether the count moved, unlike advance.
void CountControl::tapStep(int64_t delta) {
    if (delta > 0)
        counter_.plus();
    else
        counter_.minus();
    if (changed_) changed_();
}

// Called once a frame. Several steps can fall due in one frame, but changed_ runs at most once, as
// it rebuilds widgets. With 3 steps due and 2 left to the bound, two are taken, the third fails
// and ends the loop, and one change is reported.
void CountControl::advance(double dt) {
    const int steps = repeat_.advance(dt);
    bool moved = false;
    for (int i = 0; i < steps; ++i) {
        if (!counter_.heldStep(delta_)) break;  // at a bound
        moved = true;
    }
    if (moved && changed_) changed_();
}

}  // namespace guild_warehouse

// ---- WareHouse -------------------------------------------------------------------------------

void WareHouse::bindNodes() {
    // The later code uses these pointers without a null test, so each path has to match the
    // layout. panel_item is not shown itself; refresh clones it for each store item.
    btnClose_ = bind<engine::Button>("panel_main.btn_close");
    btnRule_ = bind<engine::Button>("panel_main.btn_rule");
    svItems_ = bind<engine::ScrollView>("panel_main.sv_items");
    labTimes_ = bind<engine::Text>("panel_main.lab_extract_times");
    labPromote_ = bind<engine::Text>("panel_main.lab_promote");
    nodeCoin_ = bind<engine::Node>("panel_main.node_coin");
    btnDonate_ = bind<engine::Button>("panel_main.btn_donate");
    btnExtract_ = bind<engine::Button>("panel_main.btn_extract");
    labExtract_ = bind<engine::Text>("panel_main.btn_extract.lab_extract");
    btnApply_ = bind<engine::Button>("panel_main.btn_apply");
    btnJournal_ = bind<engine::Button>("panel_main.btn_journal");
    itemTemplate_ = bind<engine::Widget>("panel_item");
}

void WareHouse::onCreate(Args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        itemTemplate_->setVisible(false);
        widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { onClose(); });
        widgetex::onClick(*btnRule_, [this](const widgetex::ClickPayload&) {
            stackFromControl("btn_rule", "common.help_view", {makeMap({{"startId", kHelpPage}})});
        });
        widgetex::onClick(*btnDonate_, [this](const widgetex::ClickPayload&) { tapDonate(); });
        widgetex::onClick(*btnExtract_, [this](const widgetex::ClickPayload&) { tapExtract(); });
        widgetex::onClick(*btnApply_, [this](const widgetex::ClickPayload&) { tapApprove(); });
        widgetex::onClick(*btnJournal_, [this](const widgetex::ClickPayload&) {
            stackFromControl("btn_journal", WareHouseJournal::kViewName);
        });
        // ExtractItem and WareHouseApply post the first message and WareHouseDonation the second.
        // Each redraw reads the whole record again, so the messages need no arguments.
        const auto redraw = [this](std::string_view, Args) { refresh(); };
        regMsg(guild_warehouse::kApplyChange, redraw);
        regMsg(guild_warehouse::kDonateChange, redraw);
        regMsg("currencyRefresh", redraw);
        regMsg("red_dot_update", [this](std::string_view, Args) { drawBadge(); });
    }
    // The panels and cells_ must go together: if the map were kept, refresh would reuse panels
    // that no longer hang in the scroll view.
    svItems_->getInnerContainer()->removeAllChildren();
    cells_.clear();
    selected_ = 0;
    refresh();
    // Has to follow refresh, because select ignores an id that has no cell yet.
    if (!entries_.empty()) select(entries_.front().itemId);
}

// Brings the grid in line with the guild record without rebuilding it. Cells are matched by item
// id: known ones are kept, new ones cloned and the rest removed, so the selection and the scroll
// position outlast a redraw.
void WareHouse::refresh() {
    const Value me = uieasy::myPlayerId();
    right_ = uieasy::isOwnGuildCKRight(me);
    guild_warehouse::Store store =
        guild_warehouse::storeEntries(record(), me, uieasy::isGuildLeader(me));
    entries_ = std::move(store.entries);
    pending_ = store.pending;

    std::map<int64_t, Cell> kept;
    for (const guild_warehouse::Entry& e : entries_) {
        auto old = cells_.find(e.itemId);
        Cell cell;
        if (old != cells_.end()) {
            cell = std::move(old->second);
            // Each cell still in use leaves the old map, so what remains after the loop belongs to
            // items that are gone.
            cells_.erase(old);
            // Compared before the new entry is stored, so the item widget is rebuilt only when the
            // id, count or state differs.
            const bool changed = !(cell.entry == e);
            cell.entry = e;
            if (changed) drawCell(cell);
        } else {
            cell.panel = nodetool::cloneShown(*itemTemplate_);
            cell.panel->setName(formatText("item_%s", e.itemId));
            cell.entry = e;
            // The handler keeps a copy of the id, since e points into entries_, which the next
            // refresh replaces.
            const int64_t id = e.itemId;
            widgetex::onClick(*cell.panel,
                              [this, id](const widgetex::ClickPayload&) { select(id); });
            svItems_->getInnerContainer()->addChild(cell.panel);
            drawCell(cell);
        }
        kept.emplace(e.itemId, std::move(cell));
    }
    // Items that left the store.
    for (auto& [id, cell] : cells_)
        cell.panel->removeFromParent();
    cells_ = std::move(kept);
    // 0 stands for no selection. If the chosen item left the store, no other takes its place, and
    // tapExtract shows a hint instead of acting on an item the player did not pick.
    if (!cells_.contains(selected_)) selected_ = 0;
    // Must come after the new cells are in cells_, because layoutCells looks up every entry with
    // at(), which throws on a missing id.
    layoutCells();
    for (auto& [id, cell] : cells_)
        if (auto* frame = child<engine::Widget>(*cell.panel, "img_select"))
            frame->setVisible(id == selected_);

    // Only members with the right can answer requests. The other button serves both groups: it
    // takes items out for those with the right and files a request for the rest.
    btnApply_->setVisible(right_);
    labExtract_->setString(right_ ? langtool::getUIStr(Value("sm_guild_btn_extract"))
                                  : langtool::getStr(Value("ui_guild_btn_apply")));
    drawCounters();
    drawBadge();
}

// Draws from cell.entry alone, so the entry must be set first. The marker shows on items whose
// state is Ing.
void WareHouse::drawCell(Cell& cell) {
    if (auto* node = child<engine::Node>(*cell.panel, "node_item"))
        putItem(*node, cell.entry.itemId, cell.entry.count, kIconScale);
    if (auto* marker = child<engine::Widget>(*cell.panel, "img_apply"))
        marker->setVisible(cell.entry.state == guild_warehouse::ApplyType::Ing);
}

// Icons follow the order of entries_, not the id order of the map. The scrolled distance is read
// before the grid changes the inner height and put back after, so a redraw does not jump to the
// top.
void WareHouse::layoutCells() {
    const double scrolled = scrolledFromTop(*svItems_);
    std::vector<engine::Widget*> icons;
    for (const guild_warehouse::Entry& e : entries_)
        icons.push_back(cells_.at(e.itemId).panel.get());
    layoutGrid(*svItems_, icons, kStoreColumns);
    scrollFromTop(*svItems_, scrolled);
}

void WareHouse::drawCounters() {
    using guild_warehouse::kExtractTimes;
    labTimes_->setString(usedOfAllowance(kExtractTimes));
    const double nextVip = uieasy::getNextAddFunctionTimesNeedVip(Value(kExtractTimes));
    // At the top VIP level no promotion is left to show.
    labPromote_->setVisible(nextVip > 0);
    if (nextVip > 0)
        labPromote_->setString(
            langtool::getStr(Value("ui_guild_promote1")) + " " +
            langtool::formatStr("ui_guild_promote2", nextVip) + " " +
            langtool::formatStr("ui_guild_promote3", uieasy::getFunctionTimesData(
                                                         Value(kExtractTimes), Value(nextVip))));
    putCoins(*nodeCoin_, coins());
}

// Does nothing without the right, as the button is hidden then. It relies on right_ from the last
// refresh.
void WareHouse::drawBadge() {
    if (right_) uieasy::addRedDot(btnApply_, std::nullopt, badge("guildWareHouse"));
}

// Null when the item has no cell in the store.
engine::Widget* WareHouse::icon(int64_t itemId) const {
    auto it = cells_.find(itemId);
    return it == cells_.end() ? nullptr : it->second.panel.get();
}

// An unknown id leaves the selection as it was. All frames are set again, so exactly one cell, if
// its template has a frame, stays marked.
void WareHouse::select(int64_t itemId) {
    if (!cells_.contains(itemId)) return;
    selected_ = itemId;
    for (auto& [id, cell] : cells_)
        if (auto* frame = child<engine::Widget>(*cell.panel, "img_select"))
            frame->setVisible(id == itemId);
}

// Tests the same donatable list that the donation screen shows, so that screen is not opened with
// nothing in it.
void WareHouse::tapDonate() {
    if (guild_warehouse::donatable(heldItems()).empty()) {
        uieasy::showTip(langtool::getStr(Value("ui_guild_donation_not")));
        return;
    }
    stackFromControl("btn_donate", WareHouseDonation::kViewName);
}

// Checks the selection first, then the pending request, and opens the dialog only when both allow
// it. The dialog gets a copy of the entry, so a later refresh does not change it while open.
void WareHouse::tapExtract() {
    auto it = cells_.find(selected_);
    if (it == cells_.end()) {
        uieasy::showTip(
            langtool::getStr(Value(right_ ? "ui_guild_cangku_not1" : "ui_guild_cangku_not2")));
        return;
    }
    // One request at a time, for any item.
    if (pending_) {
        uieasy::showTip(langtool::getStr(Value("ui_guild_apply2")));
        return;
    }
    stackFromControl("btn_extract", ExtractItem::kViewName,
                     {guild_warehouse::entryValue(it->second.entry)});
}

void WareHouse::tapApprove() {
    if (!right_) return;
    Value list = makeTable();
    // The list counts from 1, like the lists of entryValue. It carries the stock of every item,
    // which WareHouseApply shows beside each request.
    int64_t i = 0;
    for (const guild_warehouse::Entry& e : entries_)
        list.set(++i, guild_warehouse::entryValue(e));
    stackFromControl("btn_apply", WareHouseApply::kViewName, {list});
}

// ---- ExtractItem -----------------------------------------------------------------------------

void ExtractItem::bindNodes() {
    labTitle_ = bind<engine::Text>("panel_box.lab_title");
    nodeItem_ = bind<engine::Node>("panel_box.node_item");
    labName_ = bind<engine::Text>("panel_box.lab_name");
    labOwn_ = bind<engine::Text>("panel_box.lab_own");
    labDay_ = bind<engine::Text>("panel_box.lab_day");
    labGoods_ = bind<engine::Text>("panel_box.lab_goods");
    btnJian_ = bind<engine::Button>("panel_box.btn_jian");
    btnJia_ = bind<engine::Button>("panel_box.btn_jia");
    btnMax_ = bind<engine::Button>("panel_box.btn_max");
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    nodePrice_ = bind<engine::Node>("panel_box.node_price");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
    btnOk_ = bind<engine::Button>("panel_box.btn_ok");
    labOk_ = bind<engine::Text>("panel_box.btn_ok.lab_ok");
}

void ExtractItem::onCreate(Args args) {
    // Read at every opening, outside the first-init block, because the dialog may be opened again
    // for another item.
    entry_ = guild_warehouse::entryOf(args.empty() ? Value() : args[0]);
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        count_.hook(*btnJian_, *btnJia_, *btnMax_, [this] { showCount(); });
        widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { onClose(); });
        widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { confirm(); });
    }
    const Value row = tsv::commonRow("guild_store", Value(entry_.itemId));
    if (!row.isTable()) {
        // An item without a price cannot be taken out.
        closeViewSoon(*this);
        return;
    }
    buyCost_ = row.getNumber("buyCost", 0);
    right_ = uieasy::isOwnGuildCKRight(uieasy::myPlayerId());
    using guild_warehouse::kExtractTimes;
    // Bounded by the player's coins, the allowance left and the amount in store. The allowance is
    // counted in coins, not items, as the comparison in confirm shows.
    const int64_t maximum =
        guild_warehouse::extractionMaximum(coins(), uieasy::getLastTimeById(Value(kExtractTimes)),
                                           buyCost_, static_cast<double>(entry_.count));
    // Must come before showCount, which reads the counter for both the number and the price.
    count_.reset(maximum);
    labTitle_->setString(right_ ? langtool::getUIStr(Value("sm_item_extract_title"))
                                : langtool::getStr(Value("ui_guild_title_apply")));
    labOk_->setString(right_ ? langtool::getUIStr(Value("sm_item_extract_ok"))
                             : langtool::getStr(Value("ui_guild_btn_apply")));
    putItem(*nodeItem_, entry_.itemId, entry_.count);
    labName_->setString(itemName(entry_.itemId));
    labOwn_->setString(
        langtool::formatStr("ui_item_own_count", uieasy::hostItemCount(Value(entry_.itemId))));
    labDay_->setString(langtool::getStr(Value("ui_item_use_day")) + " " +
                       usedOfAllowance(kExtractTimes));
    labGoods_->setString(langtool::formatStr("ui_item_extract_goods", maximum));
    showCount();
}

// Without this call a held plus or minus button would not repeat.
void ExtractItem::onViewUpdate(double dt) {
    count_.advance(dt);
}

// Unit price times chosen count: 20 a piece and a count of 3 give 60. The label and the checks in
// confirm both use it, so the price shown is the price tested.
int64_t ExtractItem::price() const {
    return static_cast<int64_t>(buyCost_) * count_.counter().count();
}

void ExtractItem::showCount() {
    labCount_->setString(std::to_string(count_.counter().count()));
    putCoins(*nodePrice_, static_cast<double>(price()));
}

// Coins and allowance are tested again here because either may have changed since onCreate worked
// out the maximum. At 20 a piece, 3 items cost 60 and are refused with 50 left of either.
void ExtractItem::confirm() {
    const int64_t n = count_.counter().count();
    // A maximum of 0 leaves nothing to send, so the tap has no effect.
    if (n <= 0) return;
    const double cost = static_cast<double>(price());
    if (coins() < cost) {
        uieasy::isCurrencyEnough(Value(kCoin), Value(cost));
        return;
    }
    if (uieasy::getLastTimeById(Value(guild_warehouse::kExtractTimes)) < cost) {
        uieasy::showTip(langtool::getStr(Value("ui_item_integral_not_enough")));
        return;
    }
    // Works from a weak reference, so a waiting request does not keep the dialog alive. The
    // message goes out before the dialog closes and makes WareHouse redraw.
    views::sendFromScreen<ExtractItem>(
        weakSelf(), guild_warehouse::kExchange, {Value(entry_.itemId), Value(n)},
        [](ExtractItem& dialog, const Value&) {
            // With the right the items are taken out at once; without it the same request only
            // files an application, hence the other text.
            uieasy::showTip(langtool::getStr(
                Value(dialog.right_ ? "ui_guild_extract_success" : "ui_guild_apply3")));
            dialog.postMsg(guild_warehouse::kApplyChange);
            dialog.onClose();
        });
}

// ---- WareHouseApply --------------------------------------------------------------------------

void WareHouseApply::bindNodes() {
    listApply_ = bind<engine::ListView>("panel_box.list_apply");
    labEmpty_ = bind<engine::Text>("panel_box.lab_empty");
    rowTemplate_ = bind<engine::Widget>("panel_apply_item");
}

void WareHouseApply::onCreate(Args args) {
    // Emptied first so that stock from an earlier opening does not linger. Entries without a
    // positive item id are skipped.
    inStore_.clear();
    if (!args.empty())
        if (const ::Table* t = args[0].tablePtr())
            t->forEach([this](const Value&, const Value& v) {
                const guild_warehouse::Entry e = guild_warehouse::entryOf(v);
                if (e.itemId > 0) inStore_[e.itemId] = e.count;
            });
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        rowTemplate_->setVisible(false);
    }
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots =
            std::vector<CurrencySlot>{CurrencySlot{1}, CurrencySlot{2}, CurrencySlot{3}};
        bar->noAniEnter(show);
    }
    rebuild();
}

// Reads the requests from the guild record and makes every row anew; it runs at opening and after
// each answer. The stock numbers come from inStore_ as handed over at opening.
void WareHouseApply::rebuild() {
    // Must be read before the rows are removed, as the inner height changes with them.
    const double scrolled = scrolledFromTop(*listApply_);
    listApply_->removeAllItems();
    keys_.clear();
    std::vector<std::pair<Value, Value>> requests;
    if (const ::Table* t = record().get("apply").tablePtr())
        t->forEach([&](const Value& key, const Value& r) {
            if (r.isTable()) requests.emplace_back(key, r);
        });
    // Sorts by the text of the keys, not by their numeric value, so rows keep the same order
    // between rebuilds however the table lists them.
    std::sort(requests.begin(), requests.end(),
              [](const auto& a, const auto& b) { return a.first.describe() < b.first.describe(); });
    for (const auto& [key, r] : requests) {
        keys_.push_back(key);
        Ref<engine::Widget> row = nodetool::cloneShown(*rowTemplate_);
        row->setName("apply_" + key.describe());
        const int64_t itemId = r.getInt("itemId", 0);
        if (auto* head = child<engine::Node>(*row, "node_head"))
            if (Ref<engine::Widget> h = uieasy::createPlayerHead(
                    makeMap({{"avatar", r.get("avatar")}, {"level", r.get("level")}})))
                head->addChild(h);
        // A player's name shows as typed.
        if (auto* name = child<engine::Text>(*row, "lab_name"))
            name->setString(r.get("name").isString() ? std::string(r.get("name").asString()) : "");
        if (auto* number = child<engine::Text>(*row, "lab_number"))
            number->setString(langtool::formatStr("ui_guild_apply_number", r.getInt("num", 0)));
        if (auto* goods = child<engine::Text>(*row, "lab_goods")) {
            // An item that is not among the entries handed over shows a stock of 0.
            auto in = inStore_.find(itemId);
            goods->setString(
                langtool::formatStr("ui_guild_apply_goods", in == inStore_.end() ? 0 : in->second));
        }
        if (auto* node = child<engine::Node>(*row, "node_item")) putItem(*node, itemId, 0, 0.8);
        if (auto* name = child<engine::Text>(*row, "lab_item_name"))
            name->setString(itemName(itemId));
        // The handlers hold copies of the key, since the requests vector ends with this method.
        if (auto* refuse = child<engine::Button>(*row, "btn_refuse"))
            widgetex::onClick(*refuse,
                              [this, key](const widgetex::ClickPayload&) { answer(key, false); });
        if (auto* agree = child<engine::Button>(*row, "btn_agree"))
            widgetex::onClick(*agree,
                              [this, key](const widgetex::ClickPayload&) { answer(key, true); });
        listApply_->pushBackCustomItem(row);
    }
    labEmpty_->setString(keys_.empty() ? langtool::getStr(Value("ui_guild_apply_none")) : "");
    // The list must be laid out first, because scrollFromTop reads the new inner height. After the
    // last row is answered away, the clamp brings the list back within its bounds.
    listApply_->forceDoLayout();
    scrollFromTop(*listApply_, scrolled);
}

// Sends the key under which the request stands in the record, with 1 for agree and 0 for refuse.
// On the reply the list is rebuilt and WareHouse told to redraw.
void WareHouseApply::answer(const Value& applyKey, bool agree) {
    views::sendFromScreen<WareHouseApply>(weakSelf(), guild_warehouse::kApprove,
                                          {applyKey, Value(int64_t{agree ? 1 : 0})},
                                          [](WareHouseApply& list, const Value&) {
                                              list.rebuild();
                                              list.postMsg(guild_warehouse::kApplyChange);
                                          });
}

// ---- WareHouseDonation -----------------------------------------------------------------------

void WareHouseDonation::bindNodes() {
    svItems_ = bind<engine::ScrollView>("panel_box.sv_items");
    panelRight_ = bind<engine::Widget>("panel_box.panel_right");
    labTimes_ = bind<engine::Text>("panel_box.panel_right.lab_donate_times");
    nodeItem_ = bind<engine::Node>("panel_box.panel_right.node_item");
    labName_ = bind<engine::Text>("panel_box.panel_right.lab_name");
    labOwn_ = bind<engine::Text>("panel_box.panel_right.lab_own");
    labDesc_ = bind<engine::Text>("panel_box.panel_right.lab_desc");
    labUnitPrice_ = bind<engine::Text>("panel_box.panel_right.lab_unit_price");
    btnJian_ = bind<engine::Button>("panel_box.panel_right.btn_jian");
    btnJia_ = bind<engine::Button>("panel_box.panel_right.btn_jia");
    btnMax_ = bind<engine::Button>("panel_box.panel_right.btn_max");
    labCount_ = bind<engine::Text>("panel_box.panel_right.lab_count");
    labCountMax_ = bind<engine::Text>("panel_box.panel_right.lab_count_max");
    nodeGet_ = bind<engine::Node>("panel_box.panel_right.node_get");
    btnDonate_ = bind<engine::Button>("panel_box.panel_right.btn_donate");
    itemTemplate_ = bind<engine::Widget>("panel_item");
}

void WareHouseDonation::onCreate(Args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        itemTemplate_->setVisible(false);
        count_.hook(*btnJian_, *btnJia_, *btnMax_, [this] { showCount(); });
        widgetex::onClick(*btnDonate_, [this](const widgetex::ClickPayload&) { donate(); });
    }
    // Panels and map are emptied together, so readItems does not reuse panels that were taken out
    // of the scroll view.
    svItems_->getInnerContainer()->removeAllChildren();
    icons_.clear();
    selected_ = 0;
    readItems();
    if (!items_.empty()) select(items_.front().itemId);
    drawRight();
}

void WareHouseDonation::onViewUpdate(double dt) {
    count_.advance(dt);
}

// Matches panels by item id as WareHouse::refresh does, but redraws each item widget every time,
// as counts change with a donation. It can move the selection without updating the right side, so
// drawRight has to follow.
void WareHouseDonation::readItems() {
    items_ = guild_warehouse::donatable(heldItems());
    std::map<int64_t, Ref<engine::Widget>> kept;
    for (const guild_warehouse::Owned& o : items_) {
        Ref<engine::Widget> panel;
        if (auto old = icons_.find(o.itemId); old != icons_.end()) {
            // The copied reference keeps the panel alive when its map entry is erased on the next
            // line.
            panel = old->second;
            icons_.erase(old);
        } else {
            panel = nodetool::cloneShown(*itemTemplate_);
            panel->setName(formatText("item_%s", o.itemId));
            const int64_t id = o.itemId;
            widgetex::onClick(*panel, [this, id](const widgetex::ClickPayload&) {
                select(id);
                drawRight();
            });
            svItems_->getInnerContainer()->addChild(panel);
        }
        if (auto* node = child<engine::Node>(*panel, "node_item"))
            putItem(*node, o.itemId, o.count, kIconScale);
        kept.emplace(o.itemId, panel);
    }
    // Items no longer held.
    for (auto& [id, panel] : icons_)
        panel->removeFromParent();
    icons_ = std::move(kept);
    // Unlike the store grid, this screen falls back to the first item left when the chosen one is
    // gone. select needs the new icons_, so this follows the swap. With no items left, selected_
    // stays 0 and drawRight hides the panel.
    if (!icons_.contains(selected_)) {
        selected_ = 0;
        if (!items_.empty()) select(items_.front().itemId);
    }
    layoutIcons();
}

// Needs a panel in icons_ for each of items_, since at() throws otherwise; readItems therefore
// calls it last.
void WareHouseDonation::layoutIcons() {
    std::vector<engine::Widget*> icons;
    for (const guild_warehouse::Owned& o : items_)
        icons.push_back(icons_.at(o.itemId).get());
    layoutGrid(*svItems_, icons, kDonateColumns);
}

engine::Widget* WareHouseDonation::icon(int64_t itemId) const {
    auto it = icons_.find(itemId);
    return it == icons_.end() ? nullptr : it->second.get();
}

// Changes only the selection and the frames. The caller must run drawRight to show the item and
// reset the count.
void WareHouseDonation::select(int64_t itemId) {
    if (!icons_.contains(itemId)) return;
    selected_ = itemId;
    for (auto& [id, panel] : icons_)
        if (auto* frame = child<engine::Widget>(*panel, "img_select"))
            frame->setVisible(id == itemId);
}

// Coins earned for one piece of the selected item, or 0 if its price row has no such number.
double WareHouseDonation::donateGet() const {
    return tsv::commonRow("guild_store", Value(selected_)).getNumber("donateGet", 0);
}

void WareHouseDonation::drawRight() {
    // Once the last item is donated there is nothing to show on the right.
    panelRight_->setVisible(selected_ != 0);
    if (selected_ == 0) return;
    using guild_warehouse::kDonateTimes;
    const Value row = itemRow(selected_);
    const auto owned = std::find_if(items_.begin(), items_.end(),
                                    [this](const auto& o) { return o.itemId == selected_; });
    // Falls back to 0 if the selected item is not in items_, which also leaves nothing to donate.
    const int64_t held = owned == items_.end() ? 0 : owned->count;
    labTimes_->setString(usedOfAllowance(kDonateTimes));
    putItem(*nodeItem_, selected_, held);
    const std::string name = itemName(selected_);
    labName_->setString(name);
    labName_->setTextColor(uieasy::parts::color4(
        uieasy::itemQualityColor(uieasy::NameColors::Bright, row.getInt("itemQuality", 0))));
    // The number of fragments for the card that attribute1 names; the description shows 0 when no
    // number is found.
    const Value needed = uieasy::getFragCountAccCardId(row.get("attribute1"));
    labDesc_->setString(langtool::formatStr("card_frag_desc",
                                            needed.isNumber() ? needed.toNumber() : 0, name, name));
    labOwn_->setString(langtool::formatStr("ui_item_own_count", held));
    labUnitPrice_->setString(langtool::formatStr("ui_guild_unit_price", donateGet()));
    // Each redraw starts the count anew for the selected item, limited by the allowance left, the
    // coins per piece and the amount held.
    count_.reset(guild_warehouse::donationMaximum(uieasy::getLastTimeById(Value(kDonateTimes)),
                                                  donateGet(), static_cast<double>(held)));
    showCount();
}

// Shows the count, the count against its maximum, and the coins to be earned: 3 of 10 pieces at 15
// each read as 3/10 and 45 coins.
void WareHouseDonation::showCount() {
    const guild_warehouse::Counter& c = count_.counter();
    labCount_->setString(std::to_string(c.count()));
    labCountMax_->setString(formatText("%s/%s", c.count(), c.maximum()));
    putCoins(*nodeGet_, donateGet() * static_cast<double>(c.count()));
}

void WareHouseDonation::donate() {
    const guild_warehouse::Counter& c = count_.counter();
    const double earned = donateGet() * static_cast<double>(c.count());
    // No selection, a maximum of 0 and too little allowance share one tip. The allowance is
    // counted in coins earned: 4 pieces at 15 earn 60 and are refused with 50 left.
    if (selected_ == 0 || c.maximum() <= 0 ||
        uieasy::getLastTimeById(Value(guild_warehouse::kDonateTimes)) < earned) {
        uieasy::showTip(langtool::getStr(Value("ui_guild_donation_max")));
        return;
    }
    // The id, count and gain are copied for the reply, because the player may pick another item or
    // count before it arrives and the tip must name what was donated.
    const int64_t id = selected_;
    const int64_t n = c.count();
    views::sendFromScreen<WareHouseDonation>(
        weakSelf(), guild_warehouse::kDonate, {Value(id), Value(n)},
        [id, n, earned](WareHouseDonation& screen, const Value&) {
            uieasy::showTip(langtool::formatStr("ui_guild_juanzeng_get", itemName(id), n, earned));
            screen.postMsg(guild_warehouse::kDonateChange);
            // readItems comes before drawRight, since it settles which item is selected and how
            // many are held.
            screen.readItems();
            screen.drawRight();
        });
}

// ---- WareHouseJournal ------------------------------------------------------------------------

void WareHouseJournal::bindNodes() {
    listLog_ = bind<engine::ListView>("panel_box.list_log");
    dateTemplate_ = bind<engine::Widget>("panel_date");
    logTemplate_ = bind<engine::Widget>("panel_log");
}

void WareHouseJournal::onCreate(Args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        dateTemplate_->setVisible(false);
        logTemplate_->setVisible(false);
    }
    // Empties the list at once, so a reopened journal does not show old rows while the request is
    // under way. The reply fills it through the same method.
    show(Value());
    views::sendFromScreen<WareHouseJournal>(
        weakSelf(), guild_warehouse::kJournal, {Value(kJournalType)},
        [](WareHouseJournal& journal, const Value& reply) { journal.show(reply.get("data")); });
}

// Replaces the whole journal. A nil value, as passed by onCreate, is handed to the same functions
// as real data.
void WareHouseJournal::show(const Value& data) {
    listLog_->removeAllItems();
    entries_ = guild_warehouse::journalEntries(data);
    // Rows refer to entries_ by index, so both must be renewed together and entries_ must not be
    // reordered afterwards.
    rows_ = guild_warehouse::journalRows(entries_);
    int n = 0;
    for (const guild_warehouse::JournalRow& r : rows_) {
        // Date and log rows share one counter, so the names follow the position in the list:
        // date_1, log_2, log_3, date_4.
        ++n;
        if (r.isDate) {
            Ref<engine::Widget> row = nodetool::cloneShown(*dateTemplate_);
            row->setName(formatText("date_%s", n));
            if (auto* lab = child<engine::Text>(*row, "lab_date")) lab->setString(r.date);
            listLog_->pushBackCustomItem(row);
            continue;
        }
        const guild_warehouse::JournalEntry& e = entries_[r.entry];
        Ref<engine::Widget> row = nodetool::cloneShown(*logTemplate_);
        row->setName(formatText("log_%s", n));
        if (auto* lab = child<engine::Text>(*row, "lab_time"))
            lab->setString(guild_warehouse::journalClock(e.logTimer));
        if (auto* node = child<engine::Node>(*row, "node_text")) {
            Ref<engine::RichText> text =
                richtext::createByStr(guild_warehouse::journalMarkup(e), kRowName);
            text->setName("rich_log");
            // Anchored at the middle of its left edge, so the text starts at the node and stays
            // centred on it in height, however long it is.
            text->setAnchorPoint({0, 0.5});
            node->addChild(text);
        }
        listLog_->pushBackCustomItem(row);
    }
    listLog_->forceDoLayout();
}
