#pragma once
// The demo's guild gifts: guild record 10 with three asks (Aldren's for hero 1, Corvin's for hero
// 22, the player's own for hero 30), record 65 with Aldren's ask given to already, the gift log
// (type 4) of three gifts on three days, one without a receiver; the replies of "guildGive/give"
// to Corvin's ask and "guildGive/askFor" of hero 30's fragments, each other one refused (code 5),
// and gift-drive.json.

#include "base/value.h"

namespace demo {

void addGuildGiftLogin(const Value& loginData);
void addGuildGiftReplies(const Value& actions);

// From the city: the guild scene, NPC 5 into the gifts, the ask of hero 30's fragments, the gift
// to Corvin's ask confirmed, the log opened and closed.
Value guildGiftDrive();

}  // namespace demo
