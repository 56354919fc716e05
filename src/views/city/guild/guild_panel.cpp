/*
 * Holds the steps the guild's panels share: opening, picking one panel of a common layout, drawing
 * the guild icon, and two gates in front of an action, one on its cost and one on a yes/no answer.
 * Both gates take the action as a callback that may run later or not at all, so follow-up work
 * belongs inside it.
 */
#include "views/city/guild/guild_panel.h"

#include "base/log.h"
#include "engine/node.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/guild_easy.h"
#include "utils/langtool.h"

namespace guild_panel {

void open(ViewBase& panel, EnterAnimation animation) {
    panel.addSwallowTouchLayer();
    panel.showDarkBackGroundLayer_(true, 1);
    // With Later the caller has to start the entry animation itself.
    if (animation == EnterAnimation::Now) panel.doEnterAni();
}

void showOnly(ViewBase& panel, std::string_view name) {
    engine::Node* root = panel.getResourceNode();
    if (!root) return;
    // Children without the "panel_" prefix keep their visibility; a name that matches none leaves
    // the prefixed ones all hidden.
    for (const Ref<engine::Node>& child : root->getChildren())
        if (child->getName().starts_with("panel_")) child->setVisible(child->getName() == name);
}

void showIcon(engine::Node& holder, const Value& iconId, double scale) {
    holder.removeAllChildren();
    uieasy::GuildIconOptions options;
    options.iconScale = scale;
    if (Ref<engine::Node> icon = uieasy::crateGuildIcon(iconId, options)) holder.addChild(icon);
}

void payThen(const config::GuildActionCheck& check, std::string_view what,
             std::function<void()> send) {
    using config::GuildActionRefusal;
    // Has to come first, because the code below reads check.cost without testing it again.
    if (check.refusal == GuildActionRefusal::BadRow || !check.cost) {
        logf(LogLevel::Warn, "[Guild]", "{} has no whole cost pair: nothing done", what);
        return;
    }
    if (!check.tipKey.empty()) {
        uieasy::showTip(langtool::getStr(check.tipKey));
        return;
    }
    if (check.refusal == GuildActionRefusal::FeatureClosed) return;
    // A count of 0 sends within this call; a count of 50 goes to the currency check, which decides
    // whether send runs.
    if (check.cost->count <= 0) {
        send();
        return;
    }
    uieasy::checkCurrencyEnoughAndCall(Value(check.cost->id), Value(check.cost->count),
                                       std::move(send));
}

}  // namespace guild_panel

namespace guild_panel {

void confirmThen(const std::string& content, const ViewBase& panel,
                 std::function<void(ViewBase&)> then) {
    // The box may outlive the panel, so the callback holds a weak reference and a late yes does
    // nothing.
    const WeakRef<ViewBase> weak = panel.weakSelf();
    uieasy::showMessageBox(makeMap({{"content", content},
                                    {"yesText", "sm_confirm"},
                                    {"noText", "sm_cancel"},
                                    {"yesCb", Value::function([weak, then](Args) {
                                         if (Ref<ViewBase> self = weak.lock()) then(*self);
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

}  // namespace guild_panel
