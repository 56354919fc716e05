#pragma once
// The game server list as the login screens read it: the address check, the list file of the
// static file server, the coop list of a game server, the login notice, the choice of the
// current server and the order of the server page. Everything here reads outside input
// leniently: what fails a rule is dropped or takes its default, nothing throws.
//
// A server row is a list of slots (1-based): [2] display name, [3] address (host[:port], no
// scheme), [4] status code, [6] server id, [7] opening time text; [1] and [5] are not read. A
// row that is kept has a whole-number id and an address that passes isHostPort, and its status
// is a number: a status of another kind is replaced by kClosedStatus.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace serverlist {

inline constexpr int64_t kSlotName = 2;
inline constexpr int64_t kSlotAddress = 3;
inline constexpr int64_t kSlotStatus = 4;
inline constexpr int64_t kSlotId = 6;
inline constexpr int64_t kSlotOpenTime = 7;
// The status a row without a usable one counts as: closed.
inline constexpr int64_t kClosedStatus = 4;
// Servers per group of the server page.
inline constexpr size_t kGroupSize = 10;

// An address of a game server from outside (a row's [3], a list's `url`, an account's
// `userUrl`): a host of ASCII letters, digits, "-" and "." in non-empty labels (at most 63
// characters each, 253 in all), then optionally ":" and a port from 1 to 65535 in digits.
// Anything else (a scheme, a path, a query, user information, a space) is refused.
bool isHostPort(std::string_view address);

// The rows of a list value that the row rules keep, in order, each a copy with its status made
// a number; a value that is not a list gives none. Each dropped row is logged with its reason.
Value readServerRows(const Value& list);

// The list file of the static file server.
struct ListFile {
    enum class Kind {
        Rows,    // a list of rows (empty for a body that is not JSON, nor a list or a record)
        Url,     // a record whose `url` names the game server that gives the list
        BadUrl,  // a record whose `url` fails isHostPort
    };
    Kind kind = Kind::Rows;
    Value rows;       // Rows: the kept rows
    std::string url;  // Url: the address
};
ListFile readListFile(std::string_view body);

// The data of the reply to "coopServerList/getServerListData", after the network layer's numeric
// conversion.
struct CoopList {
    bool isDeveloper = false;  // `isDeveloper` when it is a boolean
    Value mergeIds;            // `merageServerIds` when it is a table, else an empty table
    Value rows;                // the kept rows of `serverListData` (none when it is no list)
    Value bulletin;            // `loginBulletin` when it is a table, else nil
};
CoopList readCoopList(const Value& data);

// The login notice file "memo.txt": its record, every key and every non-record value that reads
// as a number read as that number, at every depth; nothing for a body that is not a JSON record.
std::optional<Value> decodeMemo(std::string_view body);

// A row's fields, read leniently: the name "" when it is no text, the status kClosedStatus when
// it is no number, the id when it is a whole number.
std::string rowName(const Value& row);
int64_t rowStatus(const Value& row);
std::optional<int64_t> rowId(const Value& row);
std::string rowAddress(const Value& row);

// The choice of the current server at the end of the list step.
struct Remembered {
    std::optional<int64_t> id;  // the local "server_id", when it is a whole number
    std::string address;        // the local "server_ip"
};
struct ChoiceRules {
    bool ownSdk = false;        // the channel brings its own SDK (app::IS_3_CHANNEL)
    bool mergeServers = false;  // the channel follows the merge map (pordell)
    Value mergeIds;             // server id -> id of the server it was merged into
};
struct Choice {
    size_t row = 0;  // 1-based index into the rows
    // The value sent as the server id instead of the row's id (the merge channel): the
    // remembered id before mapping, else the row's id.
    std::optional<int64_t> extra;
};
// The remembered row (the first with the id, mapped through the merge map on the merge channel,
// and the address), else with an own SDK the first row of status 1 or 2, else the first row;
// nothing for no rows.
std::optional<Choice> chooseCurrentServer(const Value& rows, const Remembered& remembered,
                                          const ChoiceRules& rules);

// The rows the server page offers, in display order: every row to a developer, else those of a
// status other than 5, 7 and 8; sorted by ascending id (stable), or with ReverseOrder::Yes the
// list reversed as it came.
enum class ReverseOrder { No, Yes };
std::vector<Value> offeredRows(const Value& rows, bool developer, ReverseOrder reverse);

// The groups of the page: total / kGroupSize rounded up, and the 1-based first and last index
// of group g (1 to the count); the last group ends at the total.
size_t groupCount(size_t total);
std::pair<size_t, size_t> groupRange(size_t group, size_t total);

// The account's roles (the `recordPlayer` map, player id -> role record) by last login time
// (`timer`, 0 when it is no number), the most recent first, equal times by ascending player id.
// Entries whose key is no whole number are left out.
struct Role {
    int64_t playerId = 0;
    double timer = 0;
    Value record;
};
std::vector<Role> sortedRoles(const Value& recordPlayer);

// The server a player id carries: player id / 100000 rounded down.
int64_t serverOfPlayer(int64_t playerId);

}  // namespace serverlist
