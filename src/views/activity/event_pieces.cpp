/*
 * Puts activity data on the screen as item icons, chest figures and countdown texts, and fixes the
 * order of steps when a popup closes. ScoreChest keeps the last state it was given, so a repeated
 * setState does not restart the loop. TimeText keeps the end, the key and a weak holder between
 * ticks, and each tick builds its text anew from them. closeInChain looks at the view stack before
 * it removes the popup, because the message it posts depends on that answer.
 */
#include "views/activity/event_pieces.h"

#include <cmath>
#include <utility>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/box_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spinetool.h"

namespace activity {

namespace {

constexpr std::string_view kChestPath = "res/spine/common/chest/chest%s.skel";
constexpr std::string_view kOpenAnimation = "baoxiang_3";
constexpr std::string_view kChainView = "city.popup.popup";
constexpr std::string_view kTimeTextName = "time_text";

std::string_view stateAnimation(draw_event::ChestState state) {
    switch (state) {
        case draw_event::ChestState::Locked:
            return "baoxiang_1";
        case draw_event::ChestState::Claimable:
            return "baoxiang_2";
        case draw_event::ChestState::Claimed:
            return "baoxiang_4";
    }
    // A value that matches no case falls back to the Locked loop.
    return "baoxiang_1";
}

}  // namespace

Ref<engine::Node> tipItemIcon(const Value& itemId, const Value& count,
                              const uieasy::ItemIconParams& params) {
    Ref<engine::Node> icon = uieasy::createItem(itemId, count, Value(0), params);
    // A null icon fails this cast as well, so null passes through to the caller.
    if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
        widgetex::onClick2(*w, [itemId, count, w](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                 makeMap({{"itemId", itemId}, {"count", count}}), w);
        });
    }
    return icon;
}

void ScoreChest::create(engine::Node& holder, const Value& look) {
    const std::optional<double> n = numberOrNumericText(look);
    const Value lookNumber = n ? Value(static_cast<int64_t>(*n)) : Value(int64_t{1});
    figure_ = engine::SkeletonAnimation::createWithFile(formatText(kChestPath, lookNumber));
    // Forgetting the old state lets the next setState through even if it repeats it; otherwise the
    // new figure would stay hidden.
    state_.reset();
    if (!figure_) return;
    figure_->setName("chest");
    figure_->setVisible(false);
    holder.addChild(figure_);
}

void ScoreChest::setState(draw_event::ChestState state) {
    if (state_ == state) return;
    state_ = state;
    if (!figure_) return;
    spinetool::play(figure_.get(), stateAnimation(state), spinetool::Loop::Yes);
    figure_->setVisible(true);
}

void ScoreChest::open(ViewBase& view, const Value& rewards) {
    // Set before the animation starts, so that a following setState(Claimed) returns early and
    // does not cut the opening short with its loop.
    state_ = draw_event::ChestState::Claimed;
    uieasy::playSound(ui::SOUND_NAME["open_chest"]);
    if (figure_) {
        figure_->setVisible(true);
        spinetool::play(figure_.get(), kOpenAnimation);
    }
    const ::Table* t = rewards.tablePtr();
    if (!t || t->size() == 0) return;
    engine::performWithDelay(
        view, [rewards] { uieasy::showAwards(rewards); }, kChestRewardDelay);
}

void previewChest(const Value& rewardMap) {
    uieasy::showAwards(rewardMap, Value(false), Value(""));
}

std::string timeLeftText(std::string_view key, double secondsLeft) {
    // The fraction is cut first, then the clamp stops an ended event at zero: 90061.8 s becomes
    // 90061, shown as 1 day and 01:01:01.
    const timetool::Duration d = timetool::formatSeconds(std::max(0.0, std::floor(secondsLeft)));
    const std::string clock = formatText("%02d:%02d:%02d", d.hour, d.min, d.sec);
    return langtool::formatStr(Value(key), d.day, clock);
}

void TimeText::start(ViewBase& view, engine::Node* holder, engine::Text* forever,
                     const Value& endTime, std::string key, std::optional<Scheduler::Tag> tag) {
    key_ = std::move(key);
    holder_ = WeakRef<engine::Node>(holder);
    end_ = endTime.isNumber() ? std::optional<double>(endTime.asNumber()) : std::nullopt;
    if (!end_) {
        if (forever) forever->setString(langtool::getStr(Value("date_forever")));
        return;
    }
    if (forever) forever->setString("");
    refresh();
    // The callback holds a bare `this`, so the TimeText has to live as long as the schedule, for
    // example as a member of the view.
    view.viewSchedule([this] { refresh(); }, 1, 1, tag);
}

void TimeText::refresh() {
    engine::Node* holder = holder_.get();
    if (!holder || !end_) return;
    // The old text is found by its name and removed first, or the texts would pile up in the
    // holder.
    if (engine::Node* old = holder->getChildByName(kTimeTextName)) old->removeFromParent();
    const ui::Color c = ui::TEXT_COLOR[colour_];
    Ref<engine::RichText> text = richtext::createByStr(
        timeLeftText(key_, *end_ - timetool::getTime()), size_, engine::Color3B{c.r, c.g, c.b});
    if (!text) return;
    text->setName(std::string(kTimeTextName));
    text->setAnchorPoint({0, 0.5});
    text->setPosition({0, 0});
    holder->addChild(text);
}

bool popupChainOpen() {
    return gGameUI && gGameUI->getStackViewByName(kChainView);
}

void closeInChain(ViewBase& popup, ChainExit exit, std::function<void()> continuation) {
    const bool inChain = popupChainOpen();
    Ref<ViewBase> keep(&popup);
    // The qualified call skips the popup's own onClose override, so an override may itself call
    // closeInChain without recursing. `keep` holds the popup alive until the end.
    popup.ViewBase::onClose();
    if (!inChain) {
        if (exit == ChainExit::Leave && continuation) continuation();
        return;
    }
    // With Next the continuation is dropped, inside the chain and outside it.
    if (exit == ChainExit::Next) {
        message::postMessage("msgOnNextPopUp");
        return;
    }
    message::postMessage(
        "msgOnClosePopUp",
        continuation ? Value::function([continuation](Args) { continuation(); }) : Value());
}

}  // namespace activity
