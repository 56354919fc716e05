/*
 * Shows a hero's five trained attributes against their caps and sends the requests that train them
 * and keep the result. bindNodes() fills the widget pointers, onCreate() takes row_ and wires the
 * clicks, and resetView() sets heroId_ and draws. The choices live in way_ and times_: chooseWay()
 * and chooseTimes() change them, while showRadio(), refreshCosts() and train() read them. Neither
 * train() nor save() alters the shown values itself; the reply handler calls redraw(), which reads
 * the data model again and picks the visible buttons from the pending result.
 */
#include "views/city/card/card_peiyang/card_peiyang.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_detail_star_skin/card_star_up.h"

namespace {

const mvc::ViewRegistration<CardPYPanel> kRegistration{CardPYPanel::kViewName};

constexpr std::string_view kTag = "[CardPYPanel]";
constexpr double kOutline = 2;
constexpr double kCostFont = 30;
constexpr double kCurrencyScale = 0.5;
constexpr double kPillScale = 0.6;
constexpr double kCostGap = 130;

// `color` and `outline` are indexes into the ui tables, not colours. A null node or one that is
// not a Text is ignored, and an outline of 0 leaves the label's outline as it is.
void styleText(engine::Node* node, std::string_view text, int color, int outline) {
    auto* t = dynamic_cast<engine::Text*>(node);
    if (!t) return;
    t->setString(text);
    t->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[color]));
    if (outline > 0)
        labelEffect::outline(*t, uieasy::parts::color4(ui::OUTLINE_COLOR[outline]), kOutline);
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// The cast checks no range. Both callers stay within 1 to 3: refreshCosts() passes an array index
// plus 1, train() passes way_, which chooseWay() keeps in bounds.
config::TrainingWay wayOf(int way) {
    return static_cast<config::TrainingWay>(way);
}

}  // namespace

// --- Rules --------------------------------------------------------------------------------------

std::optional<std::array<int64_t, 5>> CardPYPanel::pendingChanges(const Value& entry) {
    // An empty table means the same as no entry. Five zero changes therefore still count as a
    // pending result, as long as the entry holds some key.
    if (!entry.isTable() || entry.asTable().empty()) return std::nullopt;
    std::array<int64_t, 5> changes{};
    // The entry is keyed from 0, so {0: 12, 2: -3} becomes {12, 0, -3, 0, 0}.
    for (size_t k = 0; k < changes.size(); ++k) {
        const Value v = entry.get(Value(static_cast<int64_t>(k)));
        changes[k] = v.isNumber() ? v.toInt() : 0;
    }
    return changes;
}

bool CardPYPanel::retrainOffered(const std::array<int64_t, 5>& changes) {
    // {5, -1, 0, 0, 0} offers another training; {5, 0, 0, 0, 0} does not, since a zero is no loss.
    return std::any_of(changes.begin(), changes.end(), [](int64_t c) { return c < 0; });
}

// --- Creation -----------------------------------------------------------------------------------

void CardPYPanel::bindNodes() {
    // Node names count from 1, the arrays from 0. The leaves are bound without keeping their
    // pointers, because redraw() finds them by name inside the row.
    for (size_t i = 0; i < rows_.size(); ++i) {
        const std::string row = fmt::format("node_attr_{}", i + 1);
        rows_[i] = bind<engine::Widget>(row);
        for (const char* leaf : {"lab_value", "lab_change", "img_up", "img_down"})
            bind<engine::Widget>(row + "." + leaf);
        bind<engine::LoadingBar>(row + ".bar_value");
    }
    for (size_t i = 0; i < ways_.size(); ++i) {
        const std::string way = fmt::format("node_way_{}", i + 1);
        ways_[i] = bind<engine::CheckBox>(way + ".cb_way");
        wayCosts_[i] = bind<engine::Widget>(way + ".node_cost");
    }
    // These names carry the times value and not an index: cb_times_1, cb_times_5 and cb_times_10.
    // A change to kTimes needs matching nodes in the layout.
    for (size_t i = 0; i < timesBoxes_.size(); ++i)
        timesBoxes_[i] = bind<engine::CheckBox>(fmt::format("cb_times_{}", kTimes[i]));
    pills_ = bind<engine::Widget>("node_pill.lab_pill");
    btnTrain_ = bind<engine::Button>("btn_train");
    btnRetrain_ = bind<engine::Button>("btn_retrain");
    btnSave_ = bind<engine::Button>("btn_save");
}

void CardPYPanel::onCreate(Args args) {
    // Has to come before refreshCosts() and resetView(): the first prices the ways from row_, and
    // the second closes the panel when row_ is not a table.
    row_ = tsv::commonRow("peiyang", Value(officialLevel()));
    for (size_t i = 0; i < ways_.size(); ++i)
        ways_[i]->addEventListener([this, i](engine::CheckBox&, engine::CheckBoxEventType) {
            chooseWay(static_cast<int>(i) + 1);
        });
    for (size_t i = 0; i < timesBoxes_.size(); ++i)
        timesBoxes_[i]->addEventListener(
            [this, i](engine::CheckBox&, engine::CheckBoxEventType) { chooseTimes(kTimes[i]); });
    // Training and training again are one action with the current way and times, so a repeat goes
    // through the same cost check as the first.
    for (engine::Button* b : {btnTrain_, btnRetrain_})
        widgetex::onClick(*b, [this](const widgetex::ClickPayload&) { train(); });
    widgetex::onClick(*btnSave_, [this](const widgetex::ClickPayload&) { save(); });
    showRadio();
    refreshCosts();
    resetView(args.empty() ? 0 : args[0].toInt(), true);
}

// An id of 0 keeps the current hero and turns the call into a plain redraw. `force` has no effect,
// as the panel redraws either way.
void CardPYPanel::resetView(int64_t heroId, bool force) {
    (void)force;
    if (heroId != 0) heroId_ = heroId;
    redraw();
}

// --- Choices ------------------------------------------------------------------------------------

void CardPYPanel::showRadio() {
    // Every box is set from the stored choice, so whatever state a click left in a box is
    // overwritten and one box per group stays ticked.
    for (size_t i = 0; i < ways_.size(); ++i)
        ways_[i]->setSelected(static_cast<int>(i) + 1 == way_);
    for (size_t i = 0; i < timesBoxes_.size(); ++i)
        timesBoxes_[i]->setSelected(kTimes[i] == times_);
}

// An out-of-range way is ignored. The costs need no refresh here, since the price of each way is
// on screen already and depends on times_ alone.
void CardPYPanel::chooseWay(int way) {
    if (way >= 1 && way <= static_cast<int>(ways_.size())) way_ = way;
    showRadio();
}

bool CardPYPanel::chooseTimes(int64_t times) {
    // The test runs before times_ changes, so a refusal only has to redraw the boxes. At VIP 5
    // with times_ at 5, a tap on ten puts the tick back on five.
    if (times == 10 && vipLevel() < kTenTimesVip) {
        showRadio();
        // The message box may still be open when the panel is gone, so its callback holds the
        // panel weakly and opens the recharge view only while the panel exists.
        WeakRef<ViewBase> self = weakSelf();
        uieasy::showMessageBox(makeMap(
            {{"content",
              langtool::formatStr(Value("tip_vip_level_bigger_equal_open_10_times"), kTenTimesVip)},
             {"yesText", "tip_see_vip"},
             {"noText", "sm_cancel"},
             {"yesCb", Value::function([self](Args) -> Value {
                  if (self.lock()) stackFromControl("cb_times_10", kRechargeView);
                  return Value();
              })}}));
        return false;
    }
    times_ = times;
    showRadio();
    refreshCosts();
    return true;
}

// --- Redraw -------------------------------------------------------------------------------------

void CardPYPanel::refreshCosts() {
    for (size_t i = 0; i < wayCosts_.size(); ++i) {
        engine::Widget* holder = wayCosts_[i];
        // The slots are rebuilt from nothing on each call; without this, a change of times would
        // draw the new costs over the old ones.
        holder->removeAllChildren();
        double x = 0;
        for (const config::ItemCount& pair :
             config::trainingCost(row_, wayOf(static_cast<int>(i) + 1), times_)) {
            // Skipped before x advances, so a zero cost leaves no hole: counts 0, 5 and 200 put
            // two slots at x 0 and 130.
            if (pair.count <= 0) continue;
            Ref<engine::Node> slot = engine::Node::create();
            slot->setName(fmt::format("node_cost_{}", pair.id));
            slot->setPosition({x, 0});
            holder->addChild(slot);
            // The gap is taken before the kind of item is known, so an id that is neither the pill
            // nor a generic currency still occupies an empty slot.
            x += kCostGap;
            if (pair.id == kPill) {
                if (Ref<engine::Node> icon = uieasy::createItem(
                        Value(kPill), Value(0), Value(ui::ITEM_SHOW_TYPE["small"]))) {
                    icon->setScale(kPillScale);
                    slot->addChild(icon);
                }
                // The number is a label of its own and is added even when createItem() returned no
                // icon.
                Ref<engine::Text> label = labeltool::newText(std::to_string(pair.count), kCostFont);
                label->setName("lab_count");
                label->setPosition({40, 0});
                labelEffect::color(*label, uieasy::parts::color4(ui::TEXT_COLOR[9]));
                slot->addChild(label);
            } else if (game::GENERIC_CURRENCY_TYPES.find(pair.id)) {
                if (Ref<engine::Node> widget = uieasy::createCYNCommonUI(
                        Value(pair.id), Value(pair.count),
                        makeMap({{"node", uieasy::margs::handle(slot)},
                                 {"fontSize", kCostFont},
                                 {"scale", kCurrencyScale},
                                 {"color", uieasy::parts::colorList(ui::TEXT_COLOR[9])}})))
                    slot->addChild(widget);
            }
        }
    }
}

void CardPYPanel::redraw() {
    // The caps come from the current rank and the hero's current values, so a redraw after a reply
    // needs nothing passed in.
    const config::TrainingCaps caps =
        config::trainingCaps(tsv::common("peiyang"), officialLevel(), heroTrans(heroId_));
    // Leaves before any row is touched, so the code below can rely on an open training and a real
    // cost row.
    if (!caps.open || !row_.isTable()) {
        logf(LogLevel::Info, kTag, "no training row for official rank {}: the tab stays empty",
             officialLevel());
        closeRightPanelSoon(*this);
        return;
    }
    const std::optional<std::array<int64_t, 5>> pending = pendingChanges(pendingEntry(heroId_));
    for (size_t i = 0; i < rows_.size(); ++i) {
        engine::Widget& row = *rows_[i];
        const config::TrainedLine& line = caps.lines[i];
        const std::string value = line.atCap ? fmt::format("{}/{}(MAX)", line.value, line.cap)
                                             : fmt::format("{}/{}", line.value, line.cap);
        styleText(nodetool::get(row, "lab_value"), value, 14, 7);
        // The first test covers a cap of 0, which would divide by zero, and a value above the cap,
        // which would pass 100. A value of 30 with a cap of 120 gives 25.
        if (auto* bar = dynamic_cast<engine::LoadingBar*>(nodetool::get(row, "bar_value")))
            bar->setPercent(line.cap <= line.value || line.cap <= 0
                                ? 100
                                : 100.0 * static_cast<double>(line.value) /
                                      static_cast<double>(line.cap));
        engine::Node* change = nodetool::get(row, "lab_change");
        engine::Node* up = nodetool::get(row, "img_up");
        engine::Node* down = nodetool::get(row, "img_down");
        // A change of 0 shows the label without an arrow; with nothing pending, all three nodes
        // are hidden.
        show(change, pending.has_value());
        show(up, pending && (*pending)[i] > 0);
        show(down, pending && (*pending)[i] < 0);
        // The change label keeps its old text here, which does no harm because it was just hidden.
        if (!pending) continue;
        // Only a gain needs its sign added, as std::to_string() writes the minus itself.
        const int64_t c = (*pending)[i];
        if (c > 0)
            styleText(change, fmt::format("+{}", c), 11, 2);
        else if (c < 0)
            styleText(change, std::to_string(c), 12, 5);
        else
            styleText(change, "0", 24, 11);
    }
    styleText(pills_, std::to_string(pillsHeld()), 9, 0);
    // Train and save exclude each other. Pending {5, -1, 0, 0, 0} shows save and retrain, pending
    // {5, 0, 0, 0, 0} shows save alone, and no pending result shows train if the caps offer it.
    btnTrain_->setVisible(!pending && caps.offered);
    btnSave_->setVisible(pending.has_value());
    btnRetrain_->setVisible(pending && retrainOffered(*pending));
}

// --- Requests -----------------------------------------------------------------------------------

void CardPYPanel::train() {
    Value costs = makeTable();
    for (const config::ItemCount& pair : config::trainingCost(row_, wayOf(way_), times_))
        costs.asTable().append(makeList({pair.id, pair.count}));
    // Checked before anything is sent, so a player who cannot pay causes no request.
    if (!uieasy::whetherSomeOwnCountMoreThanNeed1(costs, uieasy::ShowAccess::Yes)) return;
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "heros/culture", [this](const Value&) { redraw(); },
        {Value(heroId_), Value(way_), Value(times_)}, ReplyOwner(this));
}

void CardPYPanel::save() {
    if (!gGameNet) return;
    // Read before sending, because the message after the reply needs the power from before the
    // save to show the difference.
    const double fromCp = CardStarUpPanel::playerCp();
    gGameNet->doServerLogic(
        "heros/cultureEnd",
        [this, fromCp](const Value&) {
            postMsg("card_info_show_cp", makeMap({{"fromCp", fromCp}, {"id", heroId_}}));
            redraw();
        },
        {Value(heroId_), Value(1)}, ReplyOwner(this));
}
