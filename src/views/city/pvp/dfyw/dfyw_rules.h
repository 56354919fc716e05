#pragma once
// The peak arena screens' rules over their data: the player record's counters and rates, the
// round-robin matches left, the phase text and countdown, the attack teams kept on the device
// and the teams built from them or from the defence teams. Pure functions of the values given;
// a field of the wrong kind reads as 0 or empty.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/value.h"

namespace dfyw_rules {

inline constexpr int64_t kTeams = 3;
inline constexpr int64_t kHeroesPerTeam = 5;

// A finite number without a fraction.
bool isWhole(const Value& v);
// A record's entry by index, or by the text of the index (as reply keys may come).
Value indexed(const Value& record, int64_t index);

// A field that is a number, else 0.
double number(const Value& record, std::string_view field);
// Entry `entry` (1 or 2) of a two-entry list field, 0 when absent or no number.
double pairEntry(const Value& record, std::string_view field, int64_t entry);

// A rate: wins / matches cut down to two decimals and printed as a number ("0.66", "0.5");
// "0" without matches.
std::string rateText(double wins, double matches);

// The round-robin matches left: finalMatchMax less the met players other than the player, less
// the player; never below 0.
int64_t matchesLeft(const Value& record, const Value& playerId);

// The phase text key of a season status beside its countdown; empty for another status.
std::string phaseKey(const Value& status);

// The device key of the attack teams of a player in a season: "dfywteam_<player>_<season>";
// nothing when either id is no whole number.
std::optional<std::string> attackTeamsKey(const Value& playerId, const Value& seasonId);

// The stored attack teams when they have the shape the hero selection posts (teams 1 to 3, each
// a record with a `heros` list of whole numbers); nothing otherwise, so the defence teams serve.
std::optional<Value> storedAttackTeams(const Value& stored);

// The defence teams (`teams` of field 6 of record 52) by index 1 to 3, as records; empty when
// none. A team keyed by the text of its index counts too.
Value defenceTeam(const Value& peakTeams, int64_t index);
// Whether the player has a defence: field 6 present and not empty.
bool hasDefence(const Value& peakTeams);

// Teams as the match screen uses them: index 1 to 3 -> {heros: card id -> the owned hero's
// server array, plan: a copy}; heroes `ownedHero` gives nil for are dropped.
using OwnedHero = std::function<Value(const Value& cardId)>;
Value builtTeams(const Value& teams, const OwnedHero& ownedHero);

}  // namespace dfyw_rules
