#pragma once
// The selection key of the hero selection: one integer per cell of the hero grid and per chosen
// hero, owner player id × 100000 + position × 1000 + hero id. The position is the `pos` of the
// hero's card row (1 front, 2 middle, 3 rear), or 10 for a rented garrison hero; own heroes have
// owner 0. Hero ids are below 1000 and positions below 100. The key is 64 bits wide: a player id
// × 100000 does not fit 32.

#include <cstdint>
#include <vector>

#include "base/value.h"

namespace select_heros {

using Key = int64_t;
// Keys in the order they were chosen (or listed), each once.
using KeyList = std::vector<Key>;

struct KeyParts {
    int64_t heroId = 0;
    int64_t pos = 0;
    int64_t ownerId = 0;
};

// The position code of a rented garrison hero.
inline constexpr int64_t kRentedPos = 10;

Key getKey(int64_t heroId, int64_t pos, int64_t ownerId = 0);
KeyParts separateKey(Key key);

// The keys of own heroes (owner 0, the card row's `pos`) of a list of hero ids, in its order,
// each once; ids that are no whole number or have no card row (or no `pos`) are left out.
KeyList changeHerosKey(const Value& heroIds);

// Whether the list holds the key.
bool hasKey(const KeyList& keys, Key key);

}  // namespace select_heros
