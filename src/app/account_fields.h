#pragma once
// The fields of the running client's account model, for code that also includes the server
// link: the link's enum Push and the data model's class Push cannot meet in one file.

#include <string>
#include <string_view>

#include "base/value.h"

// A member of the account model of gGameModel (playerId, reconnectSign, userUrl ...); nil when
// there is no model or no such member.
Value currentAccountField(std::string_view key);

// Merges the record into the account model at once (modelSync "account", with the model's
// after-merge step); nothing without a model.
void syncAccountFields(const Value& record);

// The game server address to log in to: the account's own userUrl when it is a text that
// passes the host check, else the chosen server's (GAME_URL of app); empty when neither is
// known. A userUrl that fails the check is ignored (logged).
std::string accountGameHost();
