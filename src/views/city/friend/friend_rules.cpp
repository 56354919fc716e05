/*
 * Turns the reply data of the follows screen into sorted entries, row kinds and finished texts,
 * and does the arithmetic of handled notices and the share cooldown. News data goes through
 * newsEntries first, which writes the `id` that newsId, pruneHandled and largestId later read.
 * newsKind then tells whether noticeText or duelText fits an entry. Nothing is kept between calls:
 * the host id, server id, channel and the cooldown's time come in as arguments.
 */
#include "views/city/friend/friend_rules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "base/format.h"
#include "uieasy/time_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace follows {
namespace {

// A double counts when it has no fraction: 12.0 gives 12, 12.5 gives nothing.
std::optional<int64_t> wholeOf(const Value& v) {
    if (v.isIntegral()) return v.asInt();
    if (v.isNumber() && std::floor(v.toNumber()) == v.toNumber()) return v.toInt();
    return std::nullopt;
}

// Ids compare as numbers, so an integer and a double of equal value match. An id that is no
// number, on either side, never makes a host.
bool isHost(const Value& player, const Value& hostId) {
    const Value id = player.isTable() ? player.get("playerId") : Value();
    return id.isNumber() && hostId.isNumber() && id.toNumber() == hostId.toNumber();
}

// A text from data filled with these arguments; a placeholder past the last shows nothing.
std::string fill(std::string_view text, std::initializer_list<Value> args) {
    const std::vector<Value> held(args);
    return formatText(text, Args(held.data(), held.size()), MissingArg::Empty);
}

}  // namespace

std::vector<Value> listEntries(const Value& data) {
    std::vector<Value> out;
    const Value list = data.isTable() ? data.get("list") : Value();
    if (const ::Table* t = list.tablePtr())
        t->forEach([&](const Value&, const Value& entry) { out.push_back(entry); });
    return out;
}

std::vector<Value> newsEntries(const Value& data) {
    std::vector<Value> out;
    if (const ::Table* t = data.tablePtr())
        t->forEach([&](const Value& key, const Value& entry) {
            if (!entry.isTable()) return;
            entry.set("id", key);
            out.push_back(entry);
        });
    // Keys 7, "x" and 12 come out as 12, 7, "x". Two entries without a whole id compare as equal,
    // and the stable sort then keeps them in the reply's order.
    std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) {
        const std::optional<int64_t> x = newsId(a);
        const std::optional<int64_t> y = newsId(b);
        if (x && y) return *x > *y;
        return x.has_value() && !y.has_value();
    });
    return out;
}

std::optional<int64_t> newsId(const Value& entry) {
    return entry.isTable() ? wholeOf(entry.get("id")) : std::nullopt;
}

NewsKind newsKind(const Value& entry) {
    const Value server = entry.isTable() ? entry.get("serverData") : Value();
    if (!server.isTable()) return NewsKind::Hidden;
    const Value pk = server.get("pk");
    // A missing `pk` must not read as false, or the entry would pass for a follow notice.
    if (!pk.isBool()) return NewsKind::Hidden;
    return pk.asBool() ? NewsKind::Duel : NewsKind::FollowNotice;
}

Value otherPlayer(const Value& entry, const Value& hostId) {
    const Value first = entry.get("playerData1");
    // When neither player is the host, playerData1 is the answer.
    return isHost(first, hostId) ? entry.get("playerData2") : first;
}

Duel duelOf(const Value& entry, const Value& hostId) {
    Duel duel;
    duel.attacked = isHost(entry.get("playerData1"), hostId);
    duel.opponent = duel.attacked ? entry.get("playerData2") : entry.get("playerData1");
    const Value server = entry.get("serverData");
    const double win = server.isTable() ? server.getNumber("win", 0) : 0;
    // `win` is told from the side of playerData1: 1 means that player won. With 0 the host has
    // lost as playerData1 but won as playerData2. An absent `win` reads as 0.
    duel.won = duel.attacked ? win == 1 : win == 0;
    return duel;
}

bool sameServer(const Value& playerId, const Value& serverId) {
    const Value server = uieasy::getActualServerID(playerId);
    return server.isNumber() && serverId.toNumber(-1) == server.toNumber();
}

std::string newsName(const Value& player, const Value& serverId) {
    const Value id = player.isTable() ? player.get("playerId") : Value();
    const std::string name = player.isTable() ? player.getString("name") : std::string();
    if (sameServer(id, serverId)) return name;
    return uieasy::getActualServerIDString(id) + "-" + name;
}

std::string noticeText(const Value& entry, const Value& hostId, const Value& serverId) {
    const Value other = otherPlayer(entry, hostId);
    const Value id = other.isTable() ? other.get("playerId") : Value();
    if (sameServer(id, serverId))
        return fill(langtool::getStr("local_server_someone_focus_u"),
                    {Value(other.getString("name"))});
    return fill(langtool::getStr("other_server_someone_focus_u"),
                {Value(newsName(other, serverId))});
}

std::string duelText(const Value& entry, const Value& hostId, const Value& serverId,
                     const std::optional<std::string>& channel) {
    const Duel duel = duelOf(entry, hostId);
    const Value name(newsName(duel.opponent, serverId));
    const Value result(langtool::getStr(duel.won ? "victory" : "failure"));
    const Value you(langtool::getStr("you"));
    const std::string text = langtool::getStr("width_someone_fight");
    // The order of the arguments says who attacked: a host who challenged gives you, name, result,
    // and a challenged host gives name, you, result. An absent channel does not equal "strelo".
    if (channel == "strelo") return fill(text, {name, result});
    if (duel.attacked) return fill(text, {you, name, result});
    return fill(text, {name, you, result});
}

std::string loginAgo(const Value& loginTime) {
    if (!loginTime.isString() || loginTime.asString().empty()) return kUnknownTime;
    const std::optional<int64_t> at = timetool::getLocalTimestamp2ByStr(loginTime.asString());
    if (!at) return kUnknownTime;
    return uieasy::getTimeAgoStr(Value(*at));
}

std::string timeAgo(const Value& time) {
    if (!time.isNumber()) return kUnknownTime;
    return uieasy::getTimeAgoStr(time);
}

std::set<int64_t> readHandled(const Value& stored) {
    std::set<int64_t> handled;
    if (const ::Table* t = stored.tablePtr())
        t->forEach([&](const Value& key, const Value&) {
            // The key alone carries the id; the stored value is ignored, and handledRecord writes
            // 1 merely to have one.
            if (std::optional<int64_t> id = wholeOf(key)) handled.insert(*id);
        });
    return handled;
}

Value handledRecord(const std::set<int64_t>& handled) {
    Value record = makeTable();
    for (int64_t id : handled)
        record.set(Value(id), Value(int64_t{1}));
    return record;
}

void pruneHandled(std::set<int64_t>& handled, const std::vector<Value>& entries) {
    std::optional<int64_t> smallest;
    for (const Value& e : entries)
        if (std::optional<int64_t> id = newsId(e))
            smallest = smallest ? std::min(*smallest, *id) : *id;
    if (!smallest) return;
    // With entries 12, 9 and 15 and handled ids 3, 9 and 20, the smallest is 9, so 3 goes while 9
    // and 20 stay. An id below the smallest matches no entry of this list.
    handled.erase(handled.begin(), handled.lower_bound(*smallest));
}

int64_t largestId(const std::vector<Value>& entries) {
    int64_t largest = 0;
    bool any = false;
    for (const Value& e : entries)
        if (std::optional<int64_t> id = newsId(e)) {
            // `any` lets the first id replace the starting 0 whatever its sign, so ids -5 and -2
            // give -2.
            largest = any ? std::max(largest, *id) : *id;
            any = true;
        }
    return largest;
}

bool shareCoolingDown(const Value& storedTime, double now) {
    if (!storedTime.isNumber()) return false;
    // The bound is exclusive: a share stored at 1000 still blocks at 1599 and no longer at 1600. A
    // stored time later than `now` gives a negative difference and blocks too.
    return now - storedTime.toNumber() < kShareCooldown;
}

}  // namespace follows
