#pragma once
// The demo player: the login data and the city's replies that the demo's server script gives the
// demo account, built from the sample design tables so that what the city shows is consistent
// with them (docs/sample-content.md).

#include <cstdint>
#include <string>

#include "base/result.h"
#include "base/value.h"

namespace demo {

inline constexpr int64_t kPlayerId = 500001;
// 2026-01-01 00:00:00 UTC: the server's clock at login, on a whole minute.
inline constexpr int64_t kLoginTime = 1767225600;
// The stamina the demo player lacks of its level's maximum.
inline constexpr int64_t kStaminaUsed = 12;

// The data member of the "player/getLoginData" reply: a player of level 30 and VIP 5 wearing
// title 3, every roster hero at its third star (its top star when lower) but heroes 22 and 30,
// whose fragments it holds instead, the currencies, the
// first four story chapters passed with three stars and the first three function-open rewards
// claimed. tablesDir is the folder of the common design tables ("res/config/common").
[[nodiscard]] Result<Value> loginData(const std::string& tablesDir);

// A hero array as the server sends it, at the demo's quality and level and with the combat power
// the demo gives the hero.
Value heroAt(int64_t cardId, int64_t star);

// The replies of the hero screens' requests: the summon of hero 30.
Value heroReplies();

// The replies of the city's own requests, by request name: the notice list and the link reward.
Value cityReplies();

}  // namespace demo
