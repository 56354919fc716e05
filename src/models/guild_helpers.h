#pragma once
// The guild questions that the client core asks of the player's data before the guild screens
// exist; the UI kit's guild helpers (uieasy/guild_easy.h) answer the rest.

#include "models/plain_models.h"

namespace uieasy {

// True when the player record's guildId is present and not 0.
bool amIInGuild(const Player& player);

}  // namespace uieasy
