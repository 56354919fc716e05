#pragma once
// The script of the loopback game server: reading and checking it, choosing the reply to a
// request and writing a reply as it stands in the script. docs/testserver.md describes the
// format.
//
// Values keep what JSON says, with one exception that Value cannot hold apart: an empty list
// and an empty record both read as an empty table. The script is therefore read with every
// empty list replaced by a marker text, which the structural readers here take as an empty list
// and encodeReply writes back as [].

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/value.h"

namespace testserver {

// Reads a script's text: JSON, every empty list kept as the marker; then checkScript.
[[nodiscard]] Result<Value> decodeScript(std::string_view text);
// Refuses a script that is not a record, a member of a wrong kind or an unknown member outside
// the replies, with one line naming the member ("limits.seconds is not a number").
[[nodiscard]] Result<void> checkScript(const Value& script);

// Whether the value is a list in the script's sense: a sequence, an empty table or the marker.
bool isScriptList(const Value& v);
// Whether the request's fields hold every field value of the record `when`: numbers alike
// whether written as numbers or as texts, records field by field, anything else equal in depth.
bool holdsFields(const Value& fields, const Value& when);

// The turn of each request name: 1 for its first request, counted across connections from the
// start or the last reset().
class Replies {
public:
    int64_t nextTurn(const std::string& name) { return ++used_[name]; }
    void reset() { used_.clear(); }

private:
    std::map<std::string, int64_t, std::less<>> used_;
};

// The reply of a script entry to a request with those fields at that turn of its name; nil when
// the entry has none for them. An entry is one reply or a list of replies. A list whose members
// carry `when` is a choice: the first member whose `when` the request holds (a member without
// one always does). Any other list is used in turn, the last member repeating.
Value chooseReply(const Value& entry, int64_t turn, const Value& fields);

// The reply record of a script entry: the request's tag when it has one, `code`, `message` and
// `data` (defaults 0, "" and {}), then every other member that is not one of the server's own
// (delay, text, silence, stall, push, close, status, body, when), as it stands.
Value replyRecord(const Value& entry, const Value& tag);
// JSON of a value taken from the script, with its empty lists written as [].
std::string encodeReply(const Value& v);
// A WebSocket reply: the entry's own text, with every "{requestTag}" replaced by the request's
// tag, or else the reply record.
std::string replyText(const Value& entry, const Value& tag);
// An HTTP reply body: the entry's `body` (a text as it is, any other value as JSON), or else the
// reply record.
std::string replyBody(const Value& entry);

}  // namespace testserver
