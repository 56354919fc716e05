#pragma once
// A player record that holds each generic currency of the map (currency id -> amount) under its
// field of the player model, as the kit reads currencies from it.

#include "base/value.h"
#include "def/game_def.h"

namespace test {

inline Value playerWithCurrencies(const Value& currencies) {
    Value player = makeTable();
    if (const Table* t = currencies.tablePtr())
        t->forEach([&](const Value& id, const Value& amount) {
            if (auto field = game::GENERIC_CURRENCY_TYPES.find(id.toInt()))
                player.set(Value(*field), amount);
        });
    return player;
}

}  // namespace test
