#pragma once
// The rankings' rules over their data: the menu of groups and lists, how each list is fetched
// and drawn, the reading of a ranking reply and the joining of the peak arena's final boards.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace rank_rules {

// When a list is requested: once per opening (then drawn from the cache) or on every visit.
enum class Fetch { FirstVisit, EveryVisit };
// What the line's icon and name show.
enum class Shows { Player, Guild };

struct RankList {
    int64_t number;  // game::RANK_TYPE
    int group;       // 1 to 7, the menu's order
    Fetch fetch;
    Shows shows;
    bool ownLine;
};

// The lists in menu order, each group's lists in order.
const std::vector<RankList>& menu();
const RankList* listOf(int64_t number);
inline constexpr int kGroups = 7;
// Whether a list is drawn by the power board.
bool powerList(int64_t number);

// A ranking reply's data read leniently: `list` a list of records (else empty), `my` with `rank`
// (-1 when it is no number) and `score` (0 when absent); nil `my` when the reply has none.
struct ReadList {
    std::vector<Value> lines;
    std::optional<int64_t> myRank;
    double myScore = 0;
};
ReadList readList(const Value& data);

// The peak arena's three final boards as one list (board 1 first, entries copied) with the
// player's standing: rank (board - 1) x 16 + position - 1 of the player's entry, -1 without it.
// Boards that are not lists count empty.
Value joinFinalBoards(const Value& boards, const Value& playerId);
inline constexpr int64_t kFinalBoardSize = 16;

// The guild instance player list's arg1: the instance's config id (0 when absent), "_" and the
// guild id (-1 when absent).
std::string guildInstanceArg(const Value& configId, const Value& guildId);

}  // namespace rank_rules
