/*
 * Builds one panel per configured meal window, up to three, by cloning a hidden template, and lets
 * the player claim each window's stamina. Rows come from the activity's configuration and the
 * claimed set from its progress record; both are read together when the page is made and on
 * resetShow. setBtnState turns a row, the claimed flag and the current time into a state, draws it
 * and stores it in the window's entry. A tap acts on that stored state, either claiming at once or
 * checking gold first, and the reply redraws that one window as claimed.
 */
#include "views/activity/activity126.h"

#include <set>
#include <string>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

const mvc::ViewRegistration<Activity126> kRegistration{Activity126::kViewName};

constexpr std::string_view kTag = "[activity]";
// The window's index fills the gap, so window 2 loads "fl_126_2.astc".
constexpr std::string_view kPicture = "ui/Resources/activity_yq/fuli/fl_126/fl_126_%s.astc";

// Computed from the current date on each call, so the result moves on with the day. Text that is
// missing or doesn't parse gives nothing.
std::optional<int64_t> todayAt(const Value& text) {
    if (!text.isString()) return std::nullopt;
    const std::optional<timetool::HourMinSec> t = timetool::getHourMinSec(text.asString());
    if (!t) return std::nullopt;
    return timetool::getTodayLocalTimestamp(t->hour, t->min, t->sec);
}

// "11:30:00" becomes "11:30"; shorter text is kept whole and a cell that is no text gives an empty
// string.
std::string firstFive(const Value& cell) {
    const std::string text = cell.isString() ? std::string(cell.asString()) : std::string();
    return text.substr(0, std::min<size_t>(5, text.size()));
}

// Null both when the path leads nowhere and when the node there is of another type, so callers
// test the result before use.
template <class T = engine::Node>
T* part(engine::Node& panel, std::string_view path) {
    return dynamic_cast<T*>(panel.getChildByPath(path));
}

using nodetool::setShown;

// The marker of window i among n shown: "pos_<arrangement>_<i>", arrangement 1, 2 or 3.
std::string markerName(size_t rows, int64_t index) {
    // With 2 rows, window 2 stands at "pos_2_2"; with 5 rows the arrangement is held at 3, as no
    // more than three windows are shown.
    const size_t arrangement = std::min<size_t>(rows, Activity126::kMaxWindows);
    return "pos_" + std::to_string(arrangement) + "_" + std::to_string(index);
}

}  // namespace

namespace activity126 {

// Both ends must parse; one bad time drops the whole window.
std::optional<Window> todayWindow(const Value& row) {
    const std::optional<int64_t> start = todayAt(row.get(1));
    const std::optional<int64_t> end = todayAt(row.get(2));
    if (!start || !end) return std::nullopt;
    return Window{*start, *end};
}

// The claimed flag is tested first, so a claimed row stays Claimed even with malformed times. For
// 11:30 to 13:30, 11:30:00 is Claimable and 13:30:00 is already MakeUp.
WindowState windowState(const Value& row, bool claimed, double now) {
    if (claimed) return WindowState::Claimed;
    const std::optional<Window> w = todayWindow(row);
    if (!w) return WindowState::NotYet;
    if (now < static_cast<double>(w->start)) return WindowState::NotYet;
    if (now < static_cast<double>(w->end)) return WindowState::Claimable;
    return WindowState::MakeUp;
}

std::optional<double> makeUpPrice(const Value& row) {
    return uieasy::activity_rows::field(row, 3);
}

std::string timeText(const Value& row) {
    return firstFive(row.get(1)) + "-" + firstFive(row.get(2));
}

}  // namespace activity126

void Activity126::bindNodes() {
    panelPos_ = bind<engine::Widget>("panel_pos");
    panelTemp_ = bind<engine::Widget>("panel_temp");
}

void Activity126::readRecords() {
    itemInfoTb_ = uieasy::activityRows(activityId());
    serverData_ = uieasy::activityProgress(activityId());
}

void Activity126::onCreate(Args args) {
    takePageArgs(args);
    readRecords();
    panelTemp_->setVisible(false);
    // Clones from an earlier onCreate leave the tree before the list that finds them is cleared;
    // otherwise they would stay under the new ones.
    for (const Shown& w : windows_)
        if (w.panel) w.panel->removeFromParent();
    windows_.clear();

    const size_t rows = static_cast<size_t>(uieasy::activity_rows::rowCount(itemInfoTb_));
    const std::set<double> claimed =
        uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
    for (int64_t i = 1; i <= kMaxWindows && i <= static_cast<int64_t>(rows); ++i) {
        const Value row = itemInfoTb_.get(i);
        Ref<engine::Widget> panel = refCast<engine::Widget>(panelTemp_->clone());
        if (!panel) continue;
        panel->setVisible(true);
        panel->setName("panel" + std::to_string(i));
        // Without a marker the clone is still added and works, but stands where the template
        // stands.
        if (engine::Node* marker = panelPos_->getChildByName(markerName(rows, i)))
            panel->setPosition(marker->getPosition());
        else
            logf(LogLevel::Warn, kTag, "ui_activity_fl_126: no marker {}", markerName(rows, i));
        panelPos_->addChild(panel);
        // The entry must exist before setBtnState runs, since that finds it by panel pointer to
        // store the state. In the other order the state would stay NotYet and taps would do
        // nothing.
        windows_.push_back({i, row, panel});

        if (auto* desc = part<engine::Text>(*panel, "node_desc.lab_desc")) {
            // The amount is the second value of field 5's first pair, plus the guild bonus: 50
            // with a bonus of 10 shows 60.
            const Value pair = checkTable2Data(row.get(5)).data.get(1);
            const double count = numberOf(pair.get(2)).value_or(0);
            desc->setString(numberToText(count + uieasy::getGuildLunchTLAdd()));
        }
        if (auto* time = part<engine::Text>(*panel, "node_desc.lab_time"))
            time->setString(activity126::timeText(row));
        if (!activity126::todayWindow(row))
            logf(LogLevel::Warn, kTag, "activity {}: window {} has no HH:MM:SS times, kept waiting",
                 activityId().describe(), i);
        setBtnState(*panel, row, claimed.contains(static_cast<double>(i)));
        // The handler keeps the index, not a pointer into windows_, because later push_back calls
        // may move the entries.
        if (auto* button = part<engine::Button>(*panel, "btn_lingqu"))
            widgetex::onClick(*button, [this, i](const widgetex::ClickPayload&) { tap(i); });
        spritetool::loadTextureEx(panel->getChildByName("img_tu"), formatText(kPicture, i));
    }
}

// The pointer holds only until windows_ is next changed, so callers use it at once and don't keep
// it.
Activity126::Shown* Activity126::shown(int64_t index) {
    for (Shown& w : windows_)
        if (w.index == index) return &w;
    return nullptr;
}

void Activity126::setBtnState(engine::Widget& panel, const Value& row, bool claimed) {
    using activity126::WindowState;
    setShown(panel, "img_tu", !claimed);
    setShown(panel, "img_tu_ybj", claimed);
    auto* button = part<engine::Button>(panel, "btn_lingqu");
    const WindowState state = activity126::windowState(row, claimed, timetool::getTime());
    // The stored state is what tap later goes by, so look and behaviour change together.
    for (Shown& w : windows_)
        if (w.panel.get() == &panel) w.state = state;
    if (claimed) {
        if (button) {
            button->setEnabled(false);
            button->setVisible(false);
        }
        setShown(panel, "node_desc", false);
        return;
    }
    setShown(panel, "node_desc", true);
    setShown(panel, "node_desc.img_time_bg", state == WindowState::NotYet);
    if (!button) return;
    // Undoes the disabling done for a claimed window, as the same panel can become claimable again
    // after resetShow.
    button->setEnabled(true);
    button->setVisible(state == WindowState::Claimable || state == WindowState::MakeUp);
    if (auto* label = part<engine::Text>(*button, "sm_receive")) {
        label->setVisible(state == WindowState::Claimable);
        label->setString(langtool::getStr(Value("btn_can_receive")));
    }
    setShown(*button, "node_buling", state == WindowState::MakeUp);
    if (auto* price = part<engine::Text>(*button, "node_buling.lab_buling"))
        price->setString(langtool::formatStr(
            Value("activity126_buling"), numberToText(activity126::makeUpPrice(row).value_or(0))));
}

// Goes by the state last drawn, not by the clock at the moment of the tap. NotYet and Claimed fall
// through without a request.
void Activity126::tap(int64_t index) {
    using activity126::WindowState;
    Shown* w = shown(index);
    if (!w) return;
    if (w->state == WindowState::Claimable) {
        getReward(index);
    } else if (w->state == WindowState::MakeUp) {
        const double gold = activity126::makeUpPrice(w->row).value_or(activity126::kNoPriceGold);
        // The gold check may call back after the page is gone, so the weak reference is tested
        // before `this` is used.
        WeakRef<ViewBase> weak = weakSelf();
        uieasy::checkGoldEnoughAndCall(Value(gold), [weak, this, index] {
            if (weak.get()) getReward(index);
        });
    }
}

// The reply marks the window claimed directly, without reading the progress record again. The
// window is looked up anew because the list may have changed while the request ran.
void Activity126::getReward(int64_t index) {
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::getActivityReward(activityId(), Value(index), [weak, this, index](const Value&) {
        if (!weak.get()) return;
        if (Shown* w = shown(index)) setBtnState(*w->panel, w->row, true);
    });
}

// Redraws the existing panels only: it adds or removes none, and the amount and time labels keep
// the text from onCreate.
void Activity126::resetShow() {
    readRecords();
    const std::set<double> claimed =
        uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
    for (Shown& w : windows_) {
        // The stored row is replaced too, since tap takes the make-up price from it.
        w.row = itemInfoTb_.get(w.index);
        setBtnState(*w.panel, w.row, claimed.contains(static_cast<double>(w.index)));
    }
}

engine::Widget* Activity126::windowPanel(int64_t index) const {
    for (const Shown& w : windows_)
        if (w.index == index) return w.panel.get();
    return nullptr;
}

// An index that isn't shown also gives NotYet; windowPanel tells the two cases apart.
activity126::WindowState Activity126::state(int64_t index) const {
    for (const Shown& w : windows_)
        if (w.index == index) return w.state;
    return activity126::WindowState::NotYet;
}
