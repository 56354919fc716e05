/*
 * Decides from guildId alone: nil or a numeric 0 means no guild.
 */
#include "models/guild_helpers.h"

namespace uieasy {

bool amIInGuild(const Player& player) {
    Value id = player.get("guildId");
    if (id.isNil()) return false;
    return !(id.isNumber() && id.toNumber() == 0);
}

}  // namespace uieasy
