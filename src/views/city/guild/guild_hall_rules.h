#pragma once
// The rules of the guild hall, the member list, the member info panel and the impeachment vote
// without nodes: the member orders, the log with its date rows and texts, the info panel's
// buttons by the two jobs, the impeachment checks, the vote's state and the notice texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"

namespace guild_hall {

using Member = std::pair<Value, Value>;  // {player id, member display record}

inline constexpr int64_t kJobHead = 0;
inline constexpr int64_t kJobDeputy = 1;
inline constexpr int64_t kJobCommon = 2;
inline constexpr int64_t kNoticeMax = 35;

// Unix seconds of a "YYYY-MM-DD hh:mm:ss" login text (server zone); nothing for anything else.
std::optional<int64_t> loginSeconds(const Value& loginTime);

// The hall's roster: job ascending (a missing job after Common), level descending (missing 0),
// last login descending (missing or malformed the oldest), then player id; a stable sort.
void sortHallMembers(std::vector<Member>& members);

// The member list's three sorts: 1 last login, 2 7-day contribution, 3 7-day technology
// contribution, each descending (missing the lowest), ties by level descending, then player id.
enum class ListSort { LastLogin = 1, Contribution = 2, Technology = 3 };
void sortMemberList(std::vector<Member>& members, ListSort sort);

// One row of the log: a record, or a date row carrying a time whose date it shows.
struct LogEntry {
    bool showDate = false;
    int64_t time = 0;
    Value record;
};
// The log of a reply's data (a record of records): the records with a whole `logTimer`,
// ascending by it (the reply's order among equals), a date row carrying the older time between
// neighbours of different device-zone days, and one carrying the newest record's time after it
// when that record is not of the day of `now`. `dropped` counts the values left out.
std::vector<LogEntry> buildLog(const Value& data, int64_t now, int* dropped = nullptr);

// The name and text of a record row (guildName for a founding); both empty for an unknown type
// or equal jobs.
struct LogText {
    std::string name;
    std::string text;
};
LogText logText(const Value& record, std::string_view guildName);
// A record row's "%H:%M" and a date row's "%Y-%m-%d", in the device zone.
std::string logClock(int64_t time);
std::string logDate(int64_t time);

// The info panel's buttons by the player's and the member's job.
enum class InfoButton { Chat, Worship, Follow, Impeach, Expel, HandOver, Deputy };
std::vector<InfoButton> infoButtons(int64_t myJob, int64_t memberJob);
// The deputies of guild record 1 (members whose job is Deputy).
int64_t deputyCount(const Value& membersRecord);

// A refusal: the tip key and the number it is formatted with (0 for none).
struct Refusal {
    std::string tipKey;
    int64_t arg = 0;
};
// Starting an impeachment of a head last seen at headLogin (nothing: unknown, counted as long
// ago): a running one, a head seen less than dieHours ago, or the player's own cool-down.
std::optional<Refusal> impeachRefusal(const Value& impeachModule, std::optional<int64_t> headLogin,
                                      double now, int64_t dieHours, int64_t coolingHours,
                                      bool cooledDown);

// The player's vote and the counts; lists that are no tables count empty.
enum class Vote { None, For, Against };
struct VoteState {
    Vote vote = Vote::None;
    int64_t support = 0;
    int64_t opposition = 0;
};
VoteState voteState(const Value& impeachModule, const Value& playerId);
// The seconds left of a running vote; nothing when the record or its end is gone or has passed.
std::optional<double> voteSecondsLeft(const Value& impeachModule, double now);

// The editor's text of a stored notice: less its last character, "" for none.
std::string noticeEditText(const Value& stored);
// The counter "(n/35)".
std::string noticeCounter(std::string_view text);

}  // namespace guild_hall
