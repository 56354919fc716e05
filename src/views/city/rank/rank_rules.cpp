/*
 * Keeps the fixed menu of lists and the functions that turn server replies into values the
 * rankings screen can draw. The only state is the menu table, which is built once and then only
 * read. An ordinary reply goes straight to readList, while the peak arena's final boards pass
 * through joinFinalBoards first, which gives them the same `list` and `my` shape.
 */
#include "views/city/rank/rank_rules.h"

#include <algorithm>

#include "base/number.h"
#include "def/game_def.h"

namespace rank_rules {

// Built on the first call and kept for the program's life, so pointers from listOf stay valid. Row
// order matters: within a group, the first shown list is the one opened by default.
const std::vector<RankList>& menu() {
    using game::RANK_TYPE;
    static const std::vector<RankList> lists = {
        {RANK_TYPE["PersonCP"], 1, Fetch::EveryVisit, Shows::Player, false},
        {RANK_TYPE["PersonCPAll"], 1, Fetch::EveryVisit, Shows::Player, false},
        {RANK_TYPE["GuildGX"], 2, Fetch::FirstVisit, Shows::Guild, false},
        {RANK_TYPE["GuildCP"], 2, Fetch::FirstVisit, Shows::Guild, false},
        {RANK_TYPE["PVP"], 3, Fetch::FirstVisit, Shows::Player, true},
        {RANK_TYPE["FYYWWorld"], 4, Fetch::FirstVisit, Shows::Player, false},
        {RANK_TYPE["FYYWLocal"], 4, Fetch::FirstVisit, Shows::Player, false},
        {RANK_TYPE["DFJJ"], 5, Fetch::FirstVisit, Shows::Player, true},
        {RANK_TYPE["WBPerson"], 6, Fetch::FirstVisit, Shows::Player, true},
        {RANK_TYPE["WBGuild"], 6, Fetch::FirstVisit, Shows::Guild, false},
        {RANK_TYPE["GuildInstanceGuild"], 7, Fetch::FirstVisit, Shows::Guild, true},
        {RANK_TYPE["GuildInstancePerson"], 7, Fetch::EveryVisit, Shows::Player, true},
    };
    return lists;
}

const RankList* listOf(int64_t number) {
    for (const RankList& list : menu())
        if (list.number == number) return &list;
    return nullptr;
}

bool powerList(int64_t number) {
    return number == game::RANK_TYPE["PersonCP"] || number == game::RANK_TYPE["PersonCPAll"];
}

ReadList readList(const Value& data) {
    ReadList out;
    const Value list = data.get("list");
    if (const Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& entry) {
            // A bad entry becomes an empty table instead of being dropped, so the entries after it
            // keep their places.
            out.lines.push_back(entry.isTable() ? entry : makeTable());
        });
    const Value my = data.get("my");
    if (my.isTable()) {
        const Value rank = my.get("rank");
        out.myRank = rank.isNumber() ? static_cast<int64_t>(rank.asNumber()) : -1;
        out.myScore = my.get("score").toNumber(0);
    }
    return out;
}

Value joinFinalBoards(const Value& boards, const Value& playerId) {
    Value list = makeTable();
    int64_t rank = -1;
    double score = 0;
    int64_t at = 0;
    const Table* all = boards.tablePtr();
    for (int64_t board = 1; all && board <= 3; ++board) {
        const Table* entries = all->get(Value(board)).tablePtr();
        if (!entries) continue;
        const int64_t count = static_cast<int64_t>(entries->length());
        for (int64_t position = 1; position <= count; ++position) {
            const Value entry = entries->get(Value(position));
            const Value copy = entry.isTable() ? entry.deepCopy() : makeTable();
            list.set(++at, copy);
            // The first match wins. A nil player id is ruled out first, as it could match an entry
            // without a playerId. Position 3 on board 2 gives 16 + 3 - 1 = 18, a rank counted from
            // 0.
            if (rank == -1 && !playerId.isNil() && copy.get("playerId") == playerId) {
                rank = (board - 1) * kFinalBoardSize + position - 1;
                score = copy.get("score").toNumber(0);
            }
        }
    }
    return makeMap({{"list", list}, {"my", makeMap({{"rank", rank}, {"score", score}})}});
}

// With both ids missing the result is "0_-1"; config 12 and guild 345 give "12_345".
std::string guildInstanceArg(const Value& configId, const Value& guildId) {
    const std::string config = configId.isNil() ? "0" : textOrNumberText(configId);
    const std::string guild = guildId.isNil() ? "-1" : textOrNumberText(guildId);
    return config + "_" + guild;
}

}  // namespace rank_rules
