/*
 * Collects the chat messages of five channels from the host's model, orders them and composes the
 * text a line shows. getAllTypeChatData returns one map per channel, chatEntries flattens such a
 * map, newestChatEntries sorts the entries with chatSortData and keeps the end, and
 * chatDisplayText picks the text by channel and content type. The global chat set is the only
 * state kept between calls; it is updated in place and handed out itself, so a map returned
 * earlier changes with the next call.
 */
#include "uieasy/chat_easy.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/number.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "chat_easy";
constexpr std::string_view kMarker = "a";
// These number records in the host's data, not channels: the server chat is record 1 here but
// channel 3 in the results.
constexpr int64_t kPrivateChatModule = 43;
constexpr int64_t kServerChatModule = 1;
constexpr int64_t kGuildChatModule = 6;
constexpr int64_t kPushedNotices = 3;
constexpr int64_t kPushedGlobalChat = 4;
// Keys into a help call: task[7][4] holds the quality at 1 and the combo at 2.
constexpr int64_t kRoleRequirements = 7;
constexpr int64_t kHelpRequirement = 4;

Value& globalChatSet() {
    static Value set = makeTable();
    return set;
}

Value mapOrEmpty(const Value& v) {
    return v.isTable() ? v : makeTable();
}

// A key of the chat maps as it compares: numbers before texts.
bool keyLess(const Value& a, const Value& b) {
    // Numbers come first, then keys that are neither number nor text, then texts. Two keys of that
    // middle kind count as equal.
    if (a.isNumber() != b.isNumber()) return a.isNumber();
    if (a.isNumber()) return a.asNumber() < b.asNumber();
    if (a.isString() && b.isString()) return a.asString() < b.asString();
    return a.isString() < b.isString();
}

// Any value as text: a number as its digits, nil as "".
std::string asText(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return v.isNil() ? std::string() : v.describe();
}

// NaN is refused because it compares false with everything, which would break the strict weak
// order std::stable_sort requires.
bool isComplete(const Value& entry) {
    return entry.isTable() && entry.get("chatType").isNumber() && entry.get("time").isNumber() &&
           !std::isnan(entry.get("time").asNumber());
}

}  // namespace

ChatSources hostChatSources() {
    const ScreenHost& h = screenHost();
    ChatSources s;
    // Each host callback may be unset; its source is then nil and counts as empty.
    s.globalChat = h.account ? h.account("globalChat") : Value();
    const Value pushed = h.pushMessages ? h.pushMessages() : Value();
    s.pushedGlobal = pushed.get(Value(kPushedGlobalChat));
    s.notices = pushed.get(Value(kPushedNotices));
    s.serverChat = h.serverExInfo ? h.serverExInfo(kServerChatModule) : Value();
    s.guildChat = h.guildExInfo ? h.guildExInfo(kGuildChatModule) : Value();
    s.privateChat = hostModule(kPrivateChatModule);
    return s;
}

Value getAllTypeChatData(const ChatSources& sources) {
    ::Table& set = globalChatSet().asTable();
    // The keys seen in this call; whatever the set holds beyond them is dropped at the end.
    Ref<::Table> present = ::Table::make();
    auto take = [&](const Value& key, const Value& message) {
        if (key.isNil()) return;
        // The first record taken for a key stays, even when a source now offers another. With a
        // and b in the set and b and c in the sources, a goes, b keeps its old record and c is
        // added.
        if (!set.has(key)) set.set(key, message);
        present->set(key, Value(true));
    };
    // The account's map is read before the pushed list, so its record wins when a new key is in
    // both.
    if (const ::Table* account = sources.globalChat.tablePtr())
        account->forEach([&](const Value& key, const Value& message) { take(key, message); });
    if (const ::Table* pushed = sources.pushedGlobal.tablePtr())
        pushed->forEachIndex([&](int64_t, const Value& message) {
            if (message.isTable()) take(message.get("key"), message);
        });
    for (const Value& key : set.keys())
        if (!present->has(key)) set.set(key, Value());

    // Built anew on each call. A key names a place in the list, not a certain notice: when the
    // first one leaves, the next becomes "System_1".
    Ref<::Table> notices = ::Table::make();
    if (const ::Table* list = sources.notices.tablePtr())
        list->forEachIndex([&](int64_t i, const Value& notice) {
            notices->set(Value("System_" + std::to_string(i)), notice);
        });
    return makeMap({{Value(chat::Private), mapOrEmpty(sources.privateChat)},
                    {Value(chat::Guild), mapOrEmpty(sources.guildChat)},
                    {Value(chat::Server), mapOrEmpty(sources.serverChat)},
                    {Value(chat::Global), globalChatSet()},
                    {Value(chat::System), Value(notices)}});
}

Value getAllTypeChatData() {
    return getAllTypeChatData(hostChatSources());
}

void resetGlobalChatSet() {
    // Puts a new table in place instead of clearing the old one, so maps handed out before keep
    // their messages.
    globalChatSet() = makeTable();
}

std::vector<Value> chatEntries(int64_t channel, const Value& messages) {
    std::vector<Value> entries;
    // Anything but a table gives no entries. A message without `time` still gets one, which
    // chatSortData counts as incomplete.
    if (const ::Table* t = messages.tablePtr())
        t->forEach([&](const Value& key, const Value& message) {
            entries.push_back(makeMap({{"k", key},
                                       {"chatType", Value(channel)},
                                       {"time", message.get("time")},
                                       {"data", message}}));
        });
    return entries;
}

bool chatSortData(const Value& a, const Value& b) {
    const bool ca = isComplete(a);
    const bool cb = isComplete(b);
    // Two incomplete entries are equal, and an incomplete one goes before a complete one; the
    // number reads below need both complete.
    if (!ca || !cb) return !ca && cb;
    const double ta = a.get("time").asNumber();
    const double tb = b.get("time").asNumber();
    if (ta != tb) return ta < tb;
    const double chA = a.get("chatType").asNumber();
    const double chB = b.get("chatType").asNumber();
    // The higher channel goes first: at the same time a system message (100) precedes a private
    // one (1).
    if (chA != chB) return chA > chB;
    return keyLess(a.get("k"), b.get("k"));
}

std::vector<Value> newestChatEntries(std::vector<Value> entries, size_t n) {
    std::stable_sort(entries.begin(), entries.end(), chatSortData);
    // The newest entries stand at the end, so the surplus is cut from the front, incomplete ones
    // first. Of 5 entries with n = 3 the first 2 go; with n at or above the count all stay.
    if (entries.size() > n)
        entries.erase(entries.begin(),
                      entries.begin() + static_cast<ptrdiff_t>(entries.size() - n));
    return entries;
}

std::string chatMsgHandler(const Value& text, bool decode) {
    std::string s = asText(text);
    if (!decode) return s + std::string(kMarker);
    // Only one marker is removed, so a typed "ha" is sent as "haa" and comes back as "ha".
    // Decoding relies on the text having been encoded.
    if (s.ends_with(kMarker)) s.resize(s.size() - kMarker.size());
    return s;
}

std::string getRepalyContent(const Value& replay, const Value& senderId) {
    if (!replay.isTable() || !senderId.isNumber()) return "";
    const Value one = replay.get("playerData1");
    // The text is told from the sender's side, and playerData1 counts as the one who started the
    // duel.
    const bool started =
        one.get("playerId").isNumber() && one.get("playerId").asNumber() == senderId.asNumber();
    const bool firstWon = replay.get("serverData").get("win").toNumber() == 1;
    const Value opponent = started ? replay.get("playerData2") : one;
    // The sender won when both flags agree: he started and the first player won, or he did not
    // start and the first player lost. The latter selects "qiecuo_chat_text_win_passive".
    const std::string result = started == firstWon ? "win" : "failure";
    const std::string role = started ? "initiative" : "passive";
    const std::string who =
        getActualServerIDString(opponent.get("playerId")) + "-" + opponent.getString("name");
    return langtool::formatStr(Value("qiecuo_chat_text_" + result + "_" + role), who);
}

Value firstReplay(const Value& message) {
    const ::Table* replays = message.get("replays").tablePtr();
    if (!replays) return Value();
    Value first;
    // The walk cannot be stopped, so the nil test keeps the first value and passes over the rest.
    replays->forEach([&](const Value&, const Value& v) {
        if (first.isNil()) first = v;
    });
    return first;
}

std::string getGuildTansuoContent(const Value& message) {
    const Value requirement =
        message.get("task").get(Value(kRoleRequirements)).get(Value(kHelpRequirement));
    const double quality = requirement.get(Value(int64_t{1})).toNumber(0);
    const double combo = requirement.get(Value(int64_t{2})).toNumber(0);
    const double bigger = message.get("biggerQuality").toNumber(1);
    // Never below 1: a biggerQuality of 5 against quality 3 gives 2, while 2 against 4 gives 1.
    // Absent values count as 1 and 0 and also give 1.
    const double n = std::max(1.0, bigger - quality);
    return langtool::formatStr("jtts_help_chat_content", message.get("player").getString("name"),
                               langtool::getStr("shuxing") + numberToText(n),
                               langtool::getStr("combo") + numberToText(combo));
}

std::string chatDisplayText(int64_t channel, const Value& message) {
    const Value content = message.get("content");
    // Notices leave before contentType is looked at, so their content is shown unchanged.
    if (channel == chat::System) return asText(content);
    const Value kind = message.get("contentType");
    if (kind.isNumber()) {
        switch (kind.toInt()) {
            case chat::ContentCommon:
                return chatMsgHandler(content, true);
            case chat::ContentReplay:
                return getRepalyContent(firstReplay(message),
                                        message.get("player").get("playerId"));
            case chat::ContentGuildTansuo:
                return getGuildTansuoContent(message);
            // Unknown kinds fall through to the raw content below, where no marker is removed.
            default:
                break;
        }
    }
    return asText(content);
}

void addChatEasy(Table& table) {
    // Registers the form without arguments, which reads the host's current sources on each call.
    table.setFunction(kModule, "getAllTypeChatData", [](Args) { return getAllTypeChatData(); });
    // (a, b): whether chatEntry a goes before b.
    table.setFunction(kModule, "chatSortData",
                      [](Args a) { return Value(chatSortData(margs::at(a, 0), margs::at(a, 1))); });
    // (text, decode)
    table.setFunction(kModule, "chatMsgHandler", [](Args a) {
        return Value(chatMsgHandler(margs::at(a, 0), margs::at(a, 1).truthy()));
    });
    // (replay summary, sender's player id)
    table.setFunction(kModule, "getRepalyContent", [](Args a) {
        return Value(getRepalyContent(margs::at(a, 0), margs::at(a, 1)));
    });
    table.setFunction(kModule, "getGuildTansuoContent",
                      [](Args a) { return Value(getGuildTansuoContent(margs::at(a, 0))); });
}

}  // namespace uieasy
