#pragma once
// The rules of the follows screen without nodes: the entries its four requests give, the kind and
// texts of a news row, the handled follow notices and the replay share's cooldown.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/value.h"

namespace follows {

inline constexpr int64_t kFollowLimit = 30;
inline constexpr double kShareCooldown = 600;
inline constexpr const char* kUnknownTime = "???";

// The values of the reply data's `list`, in the reply's order whatever its keys; none when `list`
// is neither list nor record.
std::vector<Value> listEntries(const Value& data);

// Every member of the reply data whose value is a record, its key set as the entry's `id`: whole
// ids first, largest first, then any other key in the reply's order.
std::vector<Value> newsEntries(const Value& data);
// The entry's id when it is a whole number.
std::optional<int64_t> newsId(const Value& entry);

enum class NewsKind { FollowNotice, Duel, Hidden };
// By `pk` of `serverData`: false a follow notice, true a friendly duel, anything else (or no
// `serverData` record) hidden.
NewsKind newsKind(const Value& entry);

// The player of the pair that is not the host: playerData2 when playerData1 is the host.
Value otherPlayer(const Value& entry, const Value& hostId);

struct Duel {
    Value opponent;
    bool attacked = false;  // the host challenged the opponent
    bool won = false;
};
Duel duelOf(const Value& entry, const Value& hostId);

// Whether the player id carries the server of `serverId`.
bool sameServer(const Value& playerId, const Value& serverId);
// The name as shown in news rows: the server tag and "-" before it for another server.
std::string newsName(const Value& player, const Value& serverId);

// "local_server_someone_focus_u" with the name, or "other_server_someone_focus_u" with the tag
// and name joined by "-" for a player of another server.
std::string noticeText(const Value& entry, const Value& hostId, const Value& serverId);
// "width_someone_fight" filled with who attacked whom and the result word; the channel "strelo"
// fills it with the name and the result word only.
std::string duelText(const Value& entry, const Value& hostId, const Value& serverId,
                     const std::optional<std::string>& channel);

// How long ago the server-zone text "YYYY-MM-DD hh:mm:ss" was, "???" for an absent, empty or
// malformed text.
std::string loginAgo(const Value& loginTime);
// How long ago the Unix time was, "???" when it is absent or empty.
std::string timeAgo(const Value& time);

// The handled notices of the store (a map news id -> 1); a stored value of another kind counts
// empty.
std::set<int64_t> readHandled(const Value& stored);
Value handledRecord(const std::set<int64_t>& handled);
// Drops every handled id below the smallest whole id of the entries; an empty list drops none.
void pruneHandled(std::set<int64_t>& handled, const std::vector<Value>& entries);
// The largest whole id of the entries, 0 for none.
int64_t largestId(const std::vector<Value>& entries);

// Whether a share now, at server time `now`, falls within the cooldown of the stored share time
// (a stored value that is no number counts absent).
bool shareCoolingDown(const Value& storedTime, double now);

}  // namespace follows
