/*
 * Walks the sorted rows one step at a time. A step either opens a popup and sets waiting_, or
 * schedules the next step for the following frame. While waiting_ is set the queue rests until a
 * message or the popup's disappearance clears it; closing_ stops every later step. State is set
 * before a popup is stacked, so a message sent during the opening already finds it in place.
 */
#include "views/city/popup/popup_view.h"

#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/log.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "mvc/view_registry.h"
#include "uieasy/screen_host.h"
#include "views/city/popup/popup_rules.h"

namespace {

const mvc::ViewRegistration<PopUpM> kRegistration{"city.popup.popup"};

constexpr std::string_view kTag = "[popup]";
constexpr std::string_view kPictureView = "city.popup.popup_ad";
constexpr std::string_view kWeatherConfig = "pvpWeather/getConfig";

Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

}  // namespace

void PopUpM::onCreate(Args) {
    // A rebuild after a battle runs this again: the order and the place in it stay, the touch
    // layer and the messages come back, and a popup still open goes on as before.
    const bool first = onFirstInitFlag();
    if (first) {
        table_ = tsv::data("popup");
        rows_ = popup::order(table_);
    }
    // Looked up by name, so a rebuild does not add a second layer.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    regMsg("msgOnNextPopUp", [this](std::string_view, Args) { onNext(); });
    regMsg("msgOnClosePopUp",
           [this](std::string_view, Args args) { onClosePopUp(argAt(args, 0)); });
    regMsg("MsgViewClose", [this](std::string_view, Args args) {
        const Value name = argAt(args, 1);
        onPopupGone(name.isString() ? name.asString() : std::string_view());
    });
    // With a popup still pending after a rebuild, a new step would open the next row on top of it.
    if (first || !waiting_) handleNextLater();
}

// The step runs from the scheduler, not from the caller: a long run of skipped rows does not nest
// calls, and a message handler returns before the next popup opens.
void PopUpM::handleNextLater() {
    engine::performWithDelay(
        *this, [this] { handleNext(); }, 0);
}

void PopUpM::handleNext() {
    if (closing_) return;
    // Another screen stacked over the queue (opened by name, a push) is never covered: the row
    // waits until the queue is the top again.
    if (gGameUI && gGameUI->getStackTopView() && gGameUI->getStackTopView() != this) {
        // index_ has not moved yet, so the same row is tried again on each frame until the queue
        // is on top.
        handleNextLater();
        return;
    }
    if (index_ >= rows_.size()) {
        closeQueue();
        return;
    }
    // Advanced before the gates are asked, so a refused row is not tried again. After the first
    // row index_ is 1.
    const int64_t id = rows_[index_++];
    Value row = table_.get(Value(id));
    // Rows may be keyed by number or by text; order turns both into numbers, so the text key is
    // tried second.
    if (row.isNil()) row = table_.get(std::to_string(id));
    const Value level = uieasy::hostPlayer().get("level");
    // A player without a known level counts as level 0, so a row with limitLv 1 is refused.
    const int64_t playerLevel = level.isNumber() ? static_cast<int64_t>(level.asNumber()) : 0;
    bool opened = false;
    if (!popup::inDateWindow(row, clocks::serverTime())) {
        logDebug(kTag, "row outside its dates: skipped");
    } else if (!popup::levelAllows(row, playerLevel)) {
        logDebug(kTag, "row above the player's level: skipped");
    } else {
        const Value type = row.get("typeId");
        const Value func = row.get("funcId");
        if (type.isNumber() && type.asNumber() == 1 && !func.isNil()) {
            if (mvc::findView(kPictureView)) {
                // For type 1 the funcId is the picture's name; a value that is not text is turned
                // into text first.
                openPopup(std::string(kPictureView),
                          {func.isString() ? func : Value(func.describe())});
                opened = true;
            }
        } else if (type.isNumber() && type.asNumber() == 2 && func.isIntegral()) {
            opened = openFeature(func.asInt());
        } else {
            logf(LogLevel::Warn, kTag, "row {}: unknown typeId or funcId: skipped", id);
        }
    }
    // An opened popup schedules nothing here, since its end brings the next step.
    if (!opened) handleNextLater();
}

bool PopUpM::openFeature(int64_t funcId) {
    const std::optional<popup::FeatureOpening> opening = popup::featureOpening(funcId);
    if (!opening) {
        logf(LogLevel::Warn, kTag, "unknown feature popup {}: skipped", funcId);
        return false;
    }
    // Asked before the view is looked up, so a feature with nothing to show is passed over without
    // a log line.
    if (!popup::featureShown(funcId)) return false;
    if (!mvc::findView(opening->view)) {
        logf(LogLevel::Info, kTag, "the popup {} is not built yet: skipped", opening->view);
        return false;
    }
    if (!opening->weatherConfig) {
        openPopup(opening->view, opening->args);
        return true;
    }
    if (!gGameNet) return false;
    dimOnce();
    waiting_ = true;
    // The request counts as waiting, so a rebuild starts no other row. With no name in current_,
    // the closing of some other view cannot be taken for this popup's end.
    current_.clear();
    gGameNet->doServerLogicWithErrorHandle(
        kWeatherConfig,
        [this, opening = *opening](const Value& reply) {
            // The reply's data becomes the first argument and the stored ones follow. The callback
            // owns a copy of the opening, because the local one is gone when the reply arrives.
            std::vector<Value> args{reply.get("data")};
            args.insert(args.end(), opening.args.begin(), opening.args.end());
            openPopup(opening.view, std::move(args));
        },
        [this](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            closeQueue();
            return true;
        },
        {}, ReplyOwner(this));
    return true;
}

void PopUpM::openPopup(const std::string& view, std::vector<Value> args) {
    if (!gGameUI) return;
    dimOnce();
    current_ = view;
    waiting_ = true;
    // A new number for each opening lets a delayed check tell this popup from an earlier one of
    // the same name.
    ++turn_;
    gGameUI->stackUI(view, std::move(args));
}

void PopUpM::dimOnce() {
    if (dimmed_ || !gGameUI) return;
    dimmed_ = true;
    gGameUI->showUniqueDarkBGLayer();
}

void PopUpM::onNext() {
    // Ignores a message when no popup is pending, so two messages for one popup advance the queue
    // once.
    if (!waiting_ || closing_) return;
    waiting_ = false;
    handleNextLater();
}

void PopUpM::onClosePopUp(const Value& continuation) {
    if (closing_) return;
    waiting_ = false;
    // The queue goes first, so that the continuation's screen opens over the city.
    Ref<ViewBase> keep(this);
    // The queue may be released by closing; keep holds it until the continuation has run.
    closeQueue();
    if (continuation.isFunction()) continuation.call({});
}

void PopUpM::onPopupGone(std::string_view viewName) {
    if (!waiting_ || closing_ || current_.empty() || viewName != current_) return;
    // A popup may post its message while it leaves; look again on the next frame.
    const int64_t turn = turn_;
    engine::performWithDelay(
        *this,
        [this, turn] {
            // If a popup opened in turn 3 has posted its message by now, waiting_ is false, or
            // turn_ is already 4 with the next popup up. In both cases the queue has moved on and
            // must not skip a row.
            if (!waiting_ || turn != turn_ || closing_) return;
            logf(LogLevel::Info, kTag, "{} closed without a message: next row", current_);
            onNext();
        },
        0);
}

void PopUpM::closeQueue() {
    if (closing_) return;
    // Set before onClose, so that messages raised by the closing itself find the queue already
    // ended.
    closing_ = true;
    onClose();
}
