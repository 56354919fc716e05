/*
 * Polls the guild records and turns differences into messages: onUpdate() builds fresh sums,
 * compares them with those kept in State and handles each changed sum on its own. init() has to
 * come first, since onUpdate() returns at once without a State, and reset() leads back to that
 * condition.
 */
#include "views/city/guild/guild_data_check.h"

#include <memory>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "uieasy/guild_easy.h"
#include "uieasy/screen_host.h"

namespace guild_data_check {

namespace {

constexpr std::string_view kTag = "[guild]";
constexpr int64_t kMembersRecord = 1;
constexpr int64_t kGiftAskRecord = 10;

struct State {
    Post post;
    Sums last;
};

// Null before init() and after reset(), which is what initialised() reports.
std::unique_ptr<State>& state() {
    static std::unique_ptr<State> s;
    return s;
}

// Without the host's callback the record is nil, and sums() then counts zero for it.
Value record(int64_t id) {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    return h.guildExInfo ? h.guildExInfo(id) : Value();
}

Sums now() {
    return sums(record(kMembersRecord), record(kGiftAskRecord));
}

double number(const Value& v) {
    return v.isNumber() ? v.toNumber() : 0;
}

}  // namespace

// Three member records with jobs 1, 3 and none give members 3 and jobs 4; two asks with fields 4
// and 5 of (2, 1) and (0, 5) give giftAsks 8.
Sums sums(const Value& members, const Value& giftAsks) {
    Sums s;
    if (const ::Table* t = members.tablePtr())
        t->forEach([&](const Value&, const Value& m) {
            if (!m.isTable()) return;
            ++s.members;
            s.jobs += number(m.get("job"));
        });
    if (const ::Table* t = giftAsks.tablePtr())
        t->forEach([&](const Value&, const Value& ask) {
            if (!ask.isTable()) return;
            s.giftAsks += number(ask.get(4)) + number(ask.get(5));
        });
    return s;
}

// A second call replaces the State and takes a new baseline, so changes since the last check go
// unreported.
void init(Post post) {
    state() = std::make_unique<State>(State{std::move(post), now()});
}

bool initialised() {
    return static_cast<bool>(state());
}

void onUpdate() {
    State* s = state().get();
    if (!s) return;
    const Sums n = now();
    const Post post = s->post;
    auto send = [&post](std::string_view message) {
        if (post) post(message);
    };
    if (n.giftAsks != s->last.giftAsks) {
        logInfo(kTag, formatText("guild gift ask change, pre[%s], now[%s]",
                                 numberToText(s->last.giftAsks), numberToText(n.giftAsks)));
        s->last.giftAsks = n.giftAsks;
        send("guild_gift_ask_count");
    }
    if (n.members != s->last.members) {
        logInfo(kTag,
                formatText("guild member change, pre[%s], now[%s]", s->last.members, n.members));
        s->last.members = n.members;
        // The callback carries its own copy of post, so it does not depend on the State still
        // existing when the refresh ends.
        uieasy::updateGuildData(
            [post] {
                if (post) post("guild_member_count_change");
            },
            false);
    }
    if (n.jobs != s->last.jobs) {
        logInfo(kTag, formatText("guild job change, pre[%s], now[%s]", numberToText(s->last.jobs),
                                 numberToText(n.jobs)));
        s->last.jobs = n.jobs;
        send("guild_member_job_change");
    }
}

void reset() {
    state().reset();
}

}  // namespace guild_data_check
