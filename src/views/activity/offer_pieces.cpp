/*
 * Shared building blocks for the offer screens: optional arguments, a reward icon row, tab
 * highlighting and the closing sequence. centredRewardRow takes its pairs from rewardPairs, so
 * malformed reward entries are dropped before any icon is made. closeOffer removes the screen
 * first, then either runs the continuation itself or hands control to the pop-up chain by message.
 * The helpers keep no state of their own.
 */
#include "views/activity/offer_pieces.h"

#include <utility>

#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "models/game_model.h"
#include "models/server_ex_info.h"
#include "uieasy/item_easy.h"
#include "utils/message.h"
#include "views/activity/offer_rules.h"

namespace offers {

namespace {

constexpr double kRowGap = 5;
constexpr int64_t kPlainColour = 1;
constexpr int64_t kChosenColour = 6;

void styleLabel(engine::Node& tab, std::string_view name, bool chosen) {
    auto* label = dynamic_cast<engine::Text*>(tab.getChildByName(name));
    if (!label) return;
    const ui::Color c = ui::TEXT_COLOR[chosen ? kChosenColour : kPlainColour];
    label->setTextColor({c.r, c.g, c.b, 255});
}

}  // namespace

Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// The returned pointers do not own the icons. A later call with the same holder removes these
// icons, so drop old pointers before calling again.
std::vector<engine::Node*> centredRewardRow(engine::Node& holder, const Value& rewards) {
    holder.removeAllChildren();
    std::vector<engine::Node*> icons;
    uieasy::ItemIconParams params;
    params.light1 = true;
    for (const auto& [id, count] : rewardPairs(rewards))
        if (Ref<engine::Node> icon = activity::tipItemIcon(id, count, params)) {
            holder.addChild(icon);
            icons.push_back(icon.get());
        }
    // front() below needs at least one icon.
    if (icons.empty()) return icons;
    // Three icons with a first width of 95 give w = 100 and stand at -100, 0 and 100.
    const double w = icons.front()->getContentSize().width + kRowGap;
    const double n = static_cast<double>(icons.size());
    for (size_t k = 0; k < icons.size(); ++k)
        icons[k]->setPosition({-w * (n - 1) / 2 + static_cast<double>(k) * w, 0});
    return icons;
}

void chooseTab(const std::vector<engine::Button*>& tabs, size_t chosen,
               const std::vector<std::string_view>& labels) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool on = i == chosen;
        // The chosen tab is disabled so it cannot be pressed again. An index past the end leaves
        // all tabs enabled and plain.
        tabs[i]->setEnabled(!on);
        tabs[i]->setBright(!on);
        for (std::string_view name : labels)
            styleLabel(*tabs[i], name, on);
    }
}

void closeOffer(ViewBase& view, bool isPopUP, activity::ChainExit exit,
                std::function<void()> continuation) {
    // Keeps the view alive through its own closing.
    Ref<ViewBase> keep(&view);
    // The qualified name skips virtual dispatch, so a screen's onClose override can call
    // closeOffer without recursing.
    view.ViewBase::onClose();
    if (!isPopUP) {
        if (exit == activity::ChainExit::Leave && continuation) continuation();
        return;
    }
    if (exit == activity::ChainExit::Next) {
        message::postMessage("msgOnNextPopUp");
        return;
    }
    // An empty continuation is sent as nil, so the receiver gets no callable that would throw when
    // run.
    message::postMessage(
        "msgOnClosePopUp",
        continuation ? Value::function([continuation](Args) { continuation(); }) : Value());
}

void markActivityListChanged() {
    if (gGameModel) gGameModel->serverExInfo().setActivityRefresh(true);
}

}  // namespace offers
