#pragma once
// The guild questions that the client core asks of the player's data before the guild screens
// exist; the UI kit's guild helpers answer with these.

#include "models/plain_models.h"

namespace uieasy {

// True when the player record's guildId is present and not 0.
bool amIInGuild(const Player& player);
// The extra stamina maximum that the player's guild technology grants; 0 outside a guild.
// FIXME: the technology record comes with the guild screens; until then a member gets 0 too.
double getGuildAddStamina(const Player& player);

}  // namespace uieasy
