#pragma once
// The fields of the running client's account model, for code that also includes the server
// link: the link's enum Push and the data model's class Push cannot meet in one file.

#include <string>
#include <string_view>

#include "base/value.h"

// A member of the account model of gGameModel (playerId, reconnectSign, userUrl ...); nil when
// there is no model or no such member.
Value currentAccountField(std::string_view key);

// The game server address to log in to: the account's own userUrl when it has one, else the
// chosen server's (GAME_URL of app); empty when neither is known.
std::string accountGameHost();
