#pragma once
// The UI kit's chat members (module chat_easy): the messages of the five channels as the models
// hold them, their order, the text marker of typed text and the display texts of the two kinds of
// message the server composes (a shared duel replay, a guild exploration help call).
//
// Model: the kit keeps no chat store of its own except the global chat set, one map key ->
// message that every getAllTypeChatData call renews from the account's `globalChat` and the
// global messages pushed since login. A message once taken into the set stays the same record
// until its key has left both sources, so screens can key their lines by it. Engine thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

namespace chat {
inline constexpr int64_t Private = 1;
inline constexpr int64_t Guild = 2;
inline constexpr int64_t Server = 3;
inline constexpr int64_t Global = 4;
inline constexpr int64_t System = 100;
// The channels in the order of equal times: system first, private last.
inline constexpr int64_t kChannels[] = {System, Global, Server, Guild, Private};

inline constexpr int64_t ContentCommon = 1;
inline constexpr int64_t ContentReplay = 2;
inline constexpr int64_t ContentGuildTansuo = 3;
}  // namespace chat

// What the messages are read from; a member of the wrong kind counts as empty.
struct ChatSources {
    Value globalChat;    // the account's map key -> message
    Value pushedGlobal;  // list of pushed global messages, each with its `key`
    Value serverChat;    // serverExInfo record 1
    Value guildChat;     // guildExInfo record 6
    Value privateChat;   // modules record 43
    Value notices;       // list of pushed notices {time, content}
};
// The sources as the screen host's model gives them.
ChatSources hostChatSources();

// Channel -> map key -> message for the five channels. The global map is the global chat set,
// renewed from the sources; system notices are keyed "System_" followed by their position, 1
// first.
Value getAllTypeChatData(const ChatSources& sources);
Value getAllTypeChatData();
// Empties the global chat set (a reload).
void resetGlobalChatSet();

// One chatEntry {k, chatType, time, data} per message of the channel's map.
std::vector<Value> chatEntries(int64_t channel, const Value& messages);
// Entries without a number `chatType` or `time` (or no record at all) go first, as equals; the
// rest by time, then channel descending, then key (numbers before texts). A strict weak order.
bool chatSortData(const Value& a, const Value& b);
// The entries stably sorted, the first (count - n) dropped.
std::vector<Value> newestChatEntries(std::vector<Value> entries, size_t n);

// Without decode the text followed by the marker "a"; with decode the text less one trailing
// "a" (a text without it stays whole). A number is turned into its text, nil into "".
std::string chatMsgHandler(const Value& text, bool decode);

// The plain display text of a replay message from its one replay summary and the sender's player
// id; "" when the summary is no record or the sender id is missing.
std::string getRepalyContent(const Value& replay, const Value& senderId);
// The first replay summary of a message's `replays`; nil when it is no record or empty.
Value firstReplay(const Value& message);
// The plain display text of a guild exploration help call.
std::string getGuildTansuoContent(const Value& message);
// The plain text a line shows for a message of that channel: the decoded content of common
// messages, the composed texts of replays and help calls, else the content as text.
std::string chatDisplayText(int64_t channel, const Value& message);

// The module's members in the table.
void addChatEasy(Table& table);

}  // namespace uieasy
