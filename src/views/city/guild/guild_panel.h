#pragma once
// What the guild's stacked panels share: their opening over the screen below (a tap beside the
// panel closes it, the shared dark layer, the standard entry animation) and, for the panels of
// the shared layout "ui_guild_hall_tips", showing only their own panel of it.

#include <functional>
#include <string>
#include <string_view>

#include "config/guild.h"
#include "mvc/view_base.h"

namespace guild_panel {

enum class EnterAnimation { Now, Later };
void open(ViewBase& panel, EnterAnimation animation = EnterAnimation::Now);
// Hides every top panel of the view's layout but the named one.
void showOnly(ViewBase& panel, std::string_view name);

// The guild icon of the id at the scale, in place of what the holder showed.
void showIcon(engine::Node& holder, const Value& iconId, double scale);

// The end of a donation or worship check: a bad row is logged (what names it), a refusal with a
// tip shows it, a closed feature stops (its tip is shown already); otherwise the cost is checked
// through the shortage prompt (a cost of 0 needs none) and the send runs.
void payThen(const config::GuildActionCheck& check, std::string_view what,
             std::function<void()> send);

}  // namespace guild_panel

namespace guild_panel {

// A yes/no message box with the content; yes runs `then` with the panel while it is still open.
void confirmThen(const std::string& content, const ViewBase& panel,
                 std::function<void(ViewBase&)> then);

}  // namespace guild_panel
