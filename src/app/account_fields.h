#pragma once
// The fields of the running client's account model, for code that also includes the server
// link: the link's enum Push and the data model's class Push cannot meet in one file.

#include <string_view>

#include "base/value.h"

// A member of the account model of gGameModel (playerId, reconnectSign, userUrl ...); nil when
// there is no model or no such member.
Value currentAccountField(std::string_view key);
