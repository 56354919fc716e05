#pragma once
// NetModel: what the server link needs of the player data model, given to GameNet as functions so
// that either side can be built and tested without the other.

#include <functional>
#include <string_view>

#include "base/value.h"

enum class Push { No, Yes };

struct NetModel {
    // Merges the data of one successful reply or push. It runs before the reply's success
    // callback; data is always a table, and the merge may take members out of it. The model sets
    // the server clock from data.time.
    std::function<void(const Value& data, Push push)> syncFromServer;
    // A member of the account model (playerId, accountId, accountSign); nil when absent.
    std::function<Value(std::string_view key)> account;
};
