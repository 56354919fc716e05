/*
 * Draws the stored team presets as list rows and turns taps on them into messages, a stacked
 * selection screen or changes to the stored list. onCreate picks one of two state objects, and
 * buildRow asks it to wire the use and edit buttons. The stored list, presets_ and rows_ are
 * matched by position: row i shows preset i, counted from 1, and handlers look that position up
 * when tapped. A save or delete writes the stored list first, and the rows catch up in the next
 * resetView, whose coroutine spreads the work over steps.
 */
#include "views/common/team_setting.h"

#include <algorithm>
#include <cmath>

#include "app/game_ui.h"
#include "base/log.h"
#include "def/game_def.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/head_easy.h"
#include "uieasy/select_heros_easy.h"
#include "uieasy/trick_easy.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/common/select_heros/select_heros_data.h"

namespace {

const mvc::ViewRegistration<TeamSettingPanel> kRegistration{"common.team_setting"};

constexpr std::string_view kTag = "[TeamSettingPanel]";
constexpr std::string_view kSelectHeros = "common.select_heros.select_heros";
constexpr std::string_view kUsePreset = "use_pre_set_team";
constexpr std::string_view kEditPreset = "edit_pre_set_team";
constexpr std::string_view kOpenOrClose = "open_or_close_selected_heros_view";
constexpr std::string_view kSelectHerosClosed = "select_heros_view_close";
// The star row of a row's trick cell.
constexpr double kTrickStarScale = 0.5;

// The three values a preset's use and edit post: its heroes, its trick id (nil when the plan's
// first entry is no number) and its extra heroes, the backups after the others.
void postPreset(std::string_view message, const Value& preset) {
    // Splits the preset into two hero lists, since the message carries the backups as its own last
    // value.
    const select_heros_data::RestoreLists lists = select_heros_data::restoreLists(preset);
    const Value trick = preset.get("plan").get(1);
    message::postMessage(message, lists.heros, trick.isNumber() ? trick : Value(), lists.extra);
}

Value cardParams(std::optional<size_t> index) {
    Value params = makeMap({{"fromCard", true}});
    // Only an edit carries extraData, the preset's 1-based position; an add leaves the key out, so
    // the two can be told apart.
    if (index) params.set("extraData", Value(static_cast<int64_t>(*index)));
    return params;
}

void stackSelection(std::optional<size_t> index) {
    if (gGameUI)
        gGameUI->stackUI(kSelectHeros, {Value(TeamSettingPanel::kCardInstance), cardParams(index)});
}

// Null when the child is missing or is no widget, so callers test the result before wiring it.
engine::Widget* widgetChild(engine::Node& row, std::string_view name) {
    return dynamic_cast<engine::Widget*>(nodetool::get(row, name));
}

}  // namespace

// --- The states ---------------------------------------------------------------------------------

TeamSettingCommon::TeamSettingCommon(TeamSettingPanel& panel)
    : TeamSettingState(panel, Value(static_cast<int64_t>(TeamSettingPanel::Type::Common))) {}

void TeamSettingCommon::setRowButtons(engine::Widget& row) {
    engine::Widget* use = widgetChild(row, "btn_use");
    engine::Widget* edit = widgetChild(row, "btn_edit");
    // The handlers keep the row's pointer and not its index: deleting row 2 turns row 3 into row
    // 2, and an index stored here would then name the wrong preset.
    TeamSettingPanel* panel = &panel_;
    engine::Widget* self = &row;
    if (use) {
        use->setVisible(true);
        widgetex::onClick(*use, [panel, self](const widgetex::ClickPayload&) {
            postPreset(kUsePreset, panel->presetOf(*self));
        });
    }
    if (edit)
        widgetex::onClick(*edit, [panel, self](const widgetex::ClickPayload&) {
            // A row without a preset is left unmarked; otherwise a later save would take that row
            // out as the edited one.
            const Value preset = panel->presetOf(*self);
            if (preset.isNil()) return;
            // Marked before the message goes out, so the mark is already there when a listener
            // answers with saveToLoacl.
            panel->markEdited(*self);
            postPreset(kEditPreset, preset);
        });
}

void TeamSettingCommon::onAdd() {
    message::postMessage(kOpenOrClose, Value(static_cast<int64_t>(game::SELECT_HEROS["team"])));
}

TeamSettingCard::TeamSettingCard(TeamSettingPanel& panel)
    : TeamSettingState(panel, Value(static_cast<int64_t>(TeamSettingPanel::Type::Card))) {}

void TeamSettingCard::onEnter(Args) {
    TeamSettingPanel* panel = &panel_;
    // Only the card state listens for this, as its presets change while another screen lies on
    // top; the common state leaves the redraw after a save to its host.
    panel_.regMsg(kSelectHerosClosed, [panel](std::string_view, Args) { panel->resetView(); });
}

void TeamSettingCard::setRowButtons(engine::Widget& row) {
    if (engine::Widget* use = widgetChild(row, "btn_use")) use->setVisible(false);
    TeamSettingPanel* panel = &panel_;
    engine::Widget* self = &row;
    if (engine::Widget* edit = widgetChild(row, "btn_edit"))
        widgetex::onClick(*edit, [panel, self](const widgetex::ClickPayload&) {
            if (std::optional<size_t> index = panel->indexOf(*self)) stackSelection(index);
        });
}

void TeamSettingCard::onAdd() {
    stackSelection(std::nullopt);
}

// --- The panel ----------------------------------------------------------------------------------

void TeamSettingPanel::bindNodes() {
    list_ = bind<engine::ListView>("list_team");
    template_ = bind<engine::Widget>("list_team.template_team");
    panelBtn_ = bind<engine::Widget>("list_team.panel_btn");
    btnAdd_ = bind<engine::Widget>("btn_add");
    labCount_ = bind<engine::Text>("lab_count");
}

void TeamSettingPanel::onCreate(Args args) {
    // Only a whole number 1 selects Card; a missing argument, 0, 2 or a string all end as Common.
    const Value type = args.empty() ? Value() : args[0];
    type_ = type.isIntegral() && type.asInt() == static_cast<int64_t>(Type::Card) ? Type::Card
                                                                                  : Type::Common;
    // onCreate can run again on the same panel, and the template may leave the list only once. The
    // Ref is taken before removeItem, because the list's own hold on the template ends there.
    if (!rowModel_) {
        // The row template leaves the list; rows are its copies, inserted before the add panel.
        rowModel_ = Ref<engine::Widget>(template_);
        list_->removeItem(static_cast<size_t>(list_->getIndex(template_)));
    }
    for (const Ref<engine::Widget>& row : rows_)
        row->removeFromParent();
    rows_.clear();
    edited_ = {};
    // An empty table and not nil, since onAdd asks it for its length.
    presets_ = makeTable();
    if (type_ == Type::Card) {
        state_ = makeRef<TeamSettingCard>(*this);
    } else {
        state_ = makeRef<TeamSettingCommon>(*this);
    }
    // The state must exist before resetView below, as buildRow calls it for the buttons of new
    // rows.
    state_->onEnter({});
    list_->setScrollBarEnabled(false);
    widgetex::onClick(*btnAdd_, [this](const widgetex::ClickPayload&) { onAdd(); });
    updateCount();
    resetView();
}

std::string TeamSettingPanel::storeKey() const {
    return uieasy::accountKey(userdata::KEY.PRESUPPOSITION_TEAM);
}

std::optional<size_t> TeamSettingPanel::indexOf(const engine::Widget& row) const {
    // Compares addresses, not contents, so two rows with equal presets stay distinct. The third
    // row gives 3.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].get() == &row) return i + 1;
    return std::nullopt;
}

Value TeamSettingPanel::presetOf(const engine::Widget& row) const {
    std::optional<size_t> index = indexOf(row);
    return index ? presets_.get(static_cast<int64_t>(*index)) : Value();
}

std::optional<size_t> TeamSettingPanel::editedIndex() const {
    // The mark is weak: a row that was destroyed, or that lives on outside rows_, counts as no
    // edited row.
    Ref<engine::Widget> row = edited_.lock();
    return row ? indexOf(*row) : std::nullopt;
}

void TeamSettingPanel::markEdited(engine::Widget& row) {
    edited_ = WeakRef<engine::Widget>(&row);
}

void TeamSettingPanel::changeStateHandler() {
    // Without a mark the next save adds a new preset instead of replacing one.
    edited_ = {};
}

void TeamSettingPanel::updateCount() {
    // Counts rows, not stored presets, so it lags behind while a redraw is still building rows;
    // redraw calls it again at its end.
    labCount_->setString(langtool::formatStr("lab_add_team", static_cast<int64_t>(rows_.size()),
                                             static_cast<int64_t>(MaxTeam)));
}

void TeamSettingPanel::onAdd() {
    // Both counts are tested because they differ during a redraw: with 10 presets stored and 4
    // rows built, adding is already refused.
    if (presets_.asTable().length() >= MaxTeam || rows_.size() >= MaxTeam) return;
    state_->onAdd();
}

// --- Rows ---------------------------------------------------------------------------------------

Ref<engine::Widget> TeamSettingPanel::buildRow() {
    Ref<engine::Widget> row = refCast<engine::Widget>(rowModel_->clone());
    if (!row) return nullptr;
    row->setVisible(true);
    // A plain pointer, because a Ref held by a handler inside the row would keep the row alive.
    engine::Widget* self = row.get();
    if (engine::Widget* del = widgetChild(*row, "btn_delete"))
        widgetex::onClick(*del, [this, self](const widgetex::ClickPayload&) { deleteRow(*self); });
    state_->setRowButtons(*row);
    return row;
}

void TeamSettingPanel::fillRow(engine::Widget& row, const Value& preset) {
    if (engine::Node* heads = nodetool::get(row, "node_heros")) {
        // Rows are reused by later redraws, so the heads of the previous preset go first.
        heads->removeAllChildren();
        double x = 0;
        if (const ::Table* ids = preset.get("heros").tablePtr())
            ids->forEachIndex([&](int64_t, const Value& id) {
                Ref<engine::Widget> head =
                    uieasy::createOwnHeroHead(id, makeMap({{"star", true},
                                                           {"level", true},
                                                           {"starStep", true},
                                                           {"combo", true},
                                                           {"renderTag", kHeadRenderTag}}));
                if (!head) return;
                head->setPosition(x, 0);
                heads->addChild(head);
                // Heads run to the left from 0: with heads 100 wide the next ones stand at -112
                // and -224. A head that could not be made returns before this step and leaves no
                // gap.
                x -= head->getContentSize().width + kHeadGap;
            });
    }
    if (auto* name = dynamic_cast<engine::Text*>(nodetool::get(row, "lab_name"))) {
        const Value n = preset.get("name");
        name->setString(n.isString() ? std::string(n.asString()) : n.describe());
    }
    if (engine::Node* trick = nodetool::get(row, "node_team_trick")) {
        const Value id = preset.get("plan").get(1);
        if (!id.isNumber()) {
            trick->setVisible(false);
        } else {
            // Without a record for this trick the icon is drawn with 0 stars.
            std::optional<Value> record = uieasy::trickGetOneData(id);
            const Value stars = record && record->isTable() ? record->get(1) : Value(int64_t{0});
            uieasy::TrickIconOptions options;
            options.star = uieasy::TrickStarOption{kTrickStarScale};
            uieasy::trickRefreshIcon(trick, {id, stars, true}, options);
            trick->setVisible(true);
        }
    }
}

void TeamSettingPanel::deleteRow(engine::Widget& row) {
    std::optional<size_t> index = indexOf(row);
    if (!index) return;
    // The tapped button belongs to this row. The extra reference keeps the row alive until the
    // function ends, after the list and rows_ have let go of it.
    Ref<engine::Widget> keep(&row);
    if (editedIndex() == index) edited_ = {};
    list_->removeItem(static_cast<size_t>(list_->getIndex(&row)));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*index - 1));
    // Read afresh, and possibly shorter than the rows, hence the length test. For the third row,
    // rows_ loses element 2 and the table entry 3.
    Value stored = uieasy::readStoredTeamList(storeKey());
    if (stored.asTable().length() >= *index) stored.asTable().removeAt(*index);
    userdata::setLocalData(storeKey(), stored);
    presets_ = stored;
    updateCount();
    resetView();
}

void TeamSettingPanel::editOneTeamFromCard(const Value& index) {
    // Rejects 0, negatives and fractions before the cast to an unsigned index.
    if (type_ == Type::Card || !index.isIntegral() || index.asInt() < 1) return;
    const auto i = static_cast<size_t>(index.asInt());
    if (i > rows_.size() || presets_.get(index.asInt()).isNil()) return;
    engine::Widget& row = *rows_[i - 1];
    markEdited(row);
    postPreset(kEditPreset, presetOf(row));
}

void TeamSettingPanel::saveToLoacl(const Value& record) {
    const ::Table* heros = record.get("heros").tablePtr();
    if (!heros || heros->empty()) {
        logf(LogLevel::Info, kTag, "a preset without heroes is not kept");
        return;
    }
    Value stored = uieasy::readStoredTeamList(storeKey());
    // An edited preset moves to the end: editing B in A, B, C stores A, C, B. Its row goes too, so
    // the remaining rows still line up with the list, and the next redraw builds the last one. The
    // limit is tested only for a new preset, as an edit frees a place first.
    if (std::optional<size_t> edited = editedIndex()) {
        rows_[*edited - 1]->removeFromParent();
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*edited - 1));
        if (stored.asTable().length() >= *edited) stored.asTable().removeAt(*edited);
    } else if (stored.asTable().length() >= MaxTeam) {
        logf(LogLevel::Warn, kTag, "{} presets are kept already; the new one is not", MaxTeam);
        return;
    }
    edited_ = {};
    // A deep copy, so later changes to the caller's record do not reach the stored list.
    stored.asTable().append(record.deepCopy());
    userdata::setLocalData(storeKey(), stored);
    presets_ = stored;
}

// --- The redraw ---------------------------------------------------------------------------------

double TeamSettingPanel::offsetFromTop() const {
    // The container's y at the top of the list is view height minus inner height: 600 - 1000 =
    // -400. A y of -250 is therefore 150 below the top; a pull beyond the top counts as 0.
    const double top = list_->getContentSize().height - list_->getInnerContainerSize().height;
    const double offset = list_->getInnerContainerPosition().y - top;
    return std::isfinite(offset) ? std::max(0.0, offset) : 0;
}

void TeamSettingPanel::keepOffset(double offset) {
    list_->requestDoLayout();
    const double top = list_->getContentSize().height - list_->getInnerContainerSize().height;
    // With top -400 and offset 150, y is -250. If the content shrinks to 700, top is -100 and the
    // result 50 is cut to 0, the bottom. Content shorter than the view makes top positive;
    // std::min then keeps the lower bound from exceeding the upper one, which std::clamp requires.
    const double y = std::clamp(top + offset, std::min(top, 0.0), 0.0);
    list_->setInnerContainerPosition({list_->getInnerContainerPosition().x, y});
}

void TeamSettingPanel::resetView() {
    const std::string key = storeKey();
    // Must come before the read, so that presets_ holds the list as the check left it.
    uieasy::SHjudgeLocalData(key);
    presets_ = uieasy::readStoredTeamList(key);
    // Measured before any row is added or removed, since both change the inner height.
    const double offset = offsetFromTop();
    // One step a row, two steps a frame.
    const size_t steps = std::max(rows_.size(), static_cast<size_t>(presets_.asTable().length()));
    asyncFor([this, offset] { return redraw(offset); }, {}, static_cast<int>(steps) + 2);
}

engine::Task TeamSettingPanel::redraw(double offset) {
    const size_t presets = presets_.asTable().length();
    // With 3 rows and 5 presets, steps 1 to 3 refill and 4 and 5 build. With 5 rows and 3 presets,
    // step 4 removes rows 5 and 4 and ends the loop.
    for (size_t i = 1; i <= std::max(rows_.size(), presets); ++i) {
        const Value preset = presets_.get(static_cast<int64_t>(i));
        if (i > rows_.size()) {
            if (preset.isNil()) break;
            Ref<engine::Widget> row = buildRow();
            if (!row) break;
            // Before the push, rows_.size() is the 0-based place right after the last row, so the
            // add panel moves down and stays last.
            list_->insertCustomItem(row, rows_.size());
            rows_.push_back(row);
            fillRow(*row, preset);
        } else if (preset.isNil()) {
            // Every row past the list goes.
            while (rows_.size() >= i) {
                list_->removeItem(static_cast<size_t>(list_->getIndex(rows_.back().get())));
                rows_.pop_back();
            }
            break;
        } else {
            fillRow(*rows_[i - 1], preset);
        }
        // Repeated at each step, because a new row changes the inner height and would otherwise
        // shift what the player sees.
        keepOffset(offset);
        co_await asyncYeild();
    }
    updateCount();
    keepOffset(offset);
}
