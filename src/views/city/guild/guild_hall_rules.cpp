#include "views/city/guild/guild_hall_rules.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/format.h"
#include "base/utf8.h"
#include "uieasy/guild_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace guild_hall {

namespace {

// One past the common job, so a member without a job sorts behind the common members in the
// ascending job order.
constexpr int64_t kMissingJob = kJobCommon + 1;
// Used where larger comes first: a missing figure lands behind every real one, even 0.
constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();

// Takes records that are no tables as well, and cuts fractions off: 7.9 gives 7.
int64_t number(const Value& record, std::string_view key, int64_t missing) {
    const Value v = record.isTable() ? record.get(key) : Value();
    return v.isNumber() ? static_cast<int64_t>(v.asNumber()) : missing;
}

int64_t loginOf(const Member& m) {
    return loginSeconds(m.second.isTable() ? m.second.get("loginTime") : Value()).value_or(kLowest);
}

// Player ids as numbers when they are, else by their text; numbers first.
bool idLess(const Value& a, const Value& b) {
    if (a.isNumber() != b.isNumber()) return a.isNumber();
    if (a.isNumber()) return a.asNumber() < b.asNumber();
    return a.describe() < b.describe();
}

// Looks through the values of the list, not its keys. Ids match when equal as values or as
// numbers, and a nil id is never found.
bool contains(const Value& list, const Value& id) {
    bool found = false;
    if (list.isTable() && !id.isNil())
        list.asTable().forEach([&](const Value&, const Value& v) {
            if (v == id || (v.isNumber() && id.isNumber() && v.asNumber() == id.asNumber()))
                found = true;
        });
    return found;
}

int64_t entries(const Value& list) {
    return list.isTable() ? static_cast<int64_t>(list.asTable().size()) : 0;
}

std::string jobName(int64_t job) {
    return uieasy::getGuildJobName(Value(job)).value_or("");
}

}  // namespace

std::optional<int64_t> loginSeconds(const Value& loginTime) {
    if (!loginTime.isString()) return std::nullopt;
    const std::string_view t = loginTime.asString();
    // A 'd' stands for a digit and every other character for itself: "2024-01-05 08:30:00" fits,
    // while "2024-1-5 8:30:00" already fails on its length.
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (t.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < t.size(); ++i) {
        // The cast is needed because isdigit is undefined for negative values, which bytes of
        // non-ASCII text can be where char is signed.
        const bool digit = std::isdigit(static_cast<unsigned char>(t[i])) != 0;
        if (kShape[i] == 'd' ? !digit : t[i] != kShape[i]) return std::nullopt;
    }
    return timetool::getLocalTimestamp2ByStr(t);
}

// Job ascending, then higher level, then latest login, and the id last. A login time that cannot
// be read counts as the earliest.
void sortHallMembers(std::vector<Member>& members) {
    std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
        const int64_t ja = number(a.second, "job", kMissingJob);
        const int64_t jb = number(b.second, "job", kMissingJob);
        if (ja != jb) return ja < jb;
        const int64_t la = number(a.second, "level", 0), lb = number(b.second, "level", 0);
        if (la != lb) return la > lb;
        const int64_t ta = loginOf(a), tb = loginOf(b);
        if (ta != tb) return ta > tb;
        return idLess(a.first, b.first);
    });
}

void sortMemberList(std::vector<Member>& members, ListSort sort) {
    // Reduces the chosen sort to one number per member, so the comparison below stays the same for
    // all three choices.
    auto figure = [sort](const Member& m) {
        switch (sort) {
            case ListSort::Contribution:
                return number(m.second, "last7dayCtbt", kLowest);
            case ListSort::Technology:
                return number(m.second, "last7dayTechnologyCtbt", kLowest);
            case ListSort::LastLogin:
                // Leaves the switch for the login time below, which is already in seconds and
                // needs no field name.
                break;
        }
        return loginOf(m);
    };
    std::stable_sort(members.begin(), members.end(), [&](const Member& a, const Member& b) {
        const int64_t fa = figure(a), fb = figure(b);
        if (fa != fb) return fa > fb;
        const int64_t la = number(a.second, "level", 0), lb = number(b.second, "level", 0);
        if (la != lb) return la > lb;
        return idLess(a.first, b.first);
    });
}

// Returns the records oldest first, with a separator after the last record of a day. Records at
// Monday 10:00, Monday 12:00 and Tuesday 9:00, read on Wednesday, give two records, a separator
// with Monday 12:00, one record and a separator with Tuesday 9:00.
std::vector<LogEntry> buildLog(const Value& data, int64_t now, int* dropped) {
    std::vector<LogEntry> records;
    int left = 0;
    if (data.isTable())
        data.asTable().forEach([&](const Value&, const Value& v) {
            const Value timer = v.isTable() ? v.get("logTimer") : Value();
            // A record without a numeric time cannot be assigned to a day; it is counted for the
            // caller instead.
            if (!timer.isNumber()) {
                ++left;
                return;
            }
            records.push_back({false, static_cast<int64_t>(timer.asNumber()), v});
        });
    if (dropped) *dropped = left;
    // The separators below compare neighbours only, so the records must be in time order first.
    // Records of the same second keep the order in which the table gave them.
    std::stable_sort(records.begin(), records.end(),
                     [](const LogEntry& a, const LogEntry& b) { return a.time < b.time; });
    std::vector<LogEntry> log;
    for (size_t i = 0; i < records.size(); ++i) {
        // When the day comparison has no answer, the two count as the same day and no separator is
        // added.
        if (i > 0 && !timetool::isSameDay(records[i - 1].time, records[i].time).value_or(true))
            log.push_back({true, records[i - 1].time, Value()});
        log.push_back(records[i]);
    }
    // Closes the last day only when it is over; today's records end the list without a separator.
    if (!records.empty() && !timetool::isSameDay(records.back().time, now).value_or(true))
        log.push_back({true, records.back().time, Value()});
    return log;
}

LogText logText(const Value& record, std::string_view guildName) {
    const std::string player = record.getString("playerName");
    const std::string target = record.getString("targetPlayerName");
    // An unknown or missing type gives an empty result through the default case.
    switch (number(record, "type", 0)) {
        case 1:
            return {std::string(guildName), langtool::getStr("guild_log_guild_create")};
        case 2:
            return {player, langtool::getStr("guild_log_add_member")};
        case 3:
            // Types 3 and 4 share one text but differ in whose name stands before it: the target's
            // here, the player's in type 4.
            return {target, langtool::getStr("guild_log_leave_member")};
        case 4:
            return {player, langtool::getStr("guild_log_leave_member")};
        case 5: {
            const Value jobV = record.get("job"), oldV = record.get("oldJob");
            if (!jobV.isNumber() || !oldV.isNumber()) return {};
            const int64_t job = static_cast<int64_t>(jobV.asNumber());
            const int64_t old = static_cast<int64_t>(oldV.asNumber());
            // A smaller job number is the higher rank, so a drop in the number is an appointment
            // and names the new job. The other direction names the job that was lost, with its own
            // text for a former head.
            if (old > job)
                return {target, langtool::formatStr(Value("guild_log_job_appoint"), jobName(job))};
            if (old == job) return {};
            return {target, langtool::formatStr(Value(old == kJobHead ? "guild_log_job_step_down"
                                                                      : "guild_log_job_revoke"),
                                                jobName(old))};
        }
        default:
            return {};
    }
}

std::string logClock(int64_t time) {
    const std::tm at = clocks::deviceLocalTime(time);
    return fmt::format("{:02d}:{:02d}", at.tm_hour, at.tm_min);
}

std::string logDate(int64_t time) {
    const std::tm at = clocks::deviceLocalTime(time);
    // The tm fields count years from 1900 and months from 0: 124 and 0 become 2024-01.
    return fmt::format("{:04d}-{:02d}-{:02d}", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday);
}

std::vector<InfoButton> infoButtons(int64_t myJob, int64_t memberJob) {
    using B = InfoButton;
    std::vector<B> buttons{B::Chat, B::Worship, B::Follow};
    // This comes before the rank test, so the head's entry never gets the managing buttons,
    // whoever is looking.
    if (memberJob == kJobHead) {
        buttons.push_back(B::Impeach);
        return buttons;
    }
    // The head manages everyone who gets this far, a deputy only common members; two deputies
    // cannot manage each other.
    const bool manages = myJob == kJobHead || (myJob == kJobDeputy && memberJob == kJobCommon);
    if (manages) {
        buttons.push_back(B::Expel);
        buttons.push_back(B::HandOver);
        buttons.push_back(B::Deputy);
    }
    return buttons;
}

int64_t deputyCount(const Value& membersRecord) {
    int64_t n = 0;
    if (membersRecord.isTable())
        membersRecord.asTable().forEach([&](const Value&, const Value& m) {
            if (number(m, "job", kMissingJob) == kJobDeputy) ++n;
        });
    return n;
}

// Tests a running impeachment first, then the head's absence, then the cooldown; the first that
// applies is returned along with the hours for its tip. Nothing returned means the impeachment may
// start.
std::optional<Refusal> impeachRefusal(const Value& impeachModule, std::optional<int64_t> headLogin,
                                      double now, int64_t dieHours, int64_t coolingHours,
                                      bool cooledDown) {
    const Value end = impeachModule.isTable() ? impeachModule.get("endTimer") : Value();
    // An end time equal to now still counts as running, matching voteSecondsLeft, which then
    // returns 0.
    if (end.isNumber() && end.asNumber() >= now) return Refusal{"guild_is_impeaching", 0};
    // With dieHours 72 the head must have been away 259200 seconds; exactly that many is enough.
    // Without a known login this test is skipped.
    if (headLogin && now - static_cast<double>(*headLogin) < static_cast<double>(dieHours) * 3600)
        return Refusal{"guild_impeach_time_not_enough", dieHours};
    if (!cooledDown) return Refusal{"guild_wait_impeach_cd", coolingHours};
    return std::nullopt;
}

VoteState voteState(const Value& impeachModule, const Value& playerId) {
    VoteState s;
    if (!impeachModule.isTable()) return s;
    const Value support = impeachModule.get("support"), against = impeachModule.get("opposition");
    s.support = entries(support);
    s.opposition = entries(against);
    // The supporters are searched first, so an id in both lists counts as a vote for.
    if (contains(support, playerId))
        s.vote = Vote::For;
    else if (contains(against, playerId))
        s.vote = Vote::Against;
    return s;
}

std::optional<double> voteSecondsLeft(const Value& impeachModule, double now) {
    const Value end = impeachModule.isTable() ? impeachModule.get("endTimer") : Value();
    if (!end.isNumber()) return std::nullopt;
    const double left = end.asNumber() - now;
    // No value means there is no vote to count down, which differs from 0, the last moment of a
    // running one.
    if (left < 0) return std::nullopt;
    return left;
}

std::string noticeEditText(const Value& stored) {
    if (!stored.isString()) return "";
    const std::string_view text = stored.asString();
    const size_t n = utf8Count(text);
    // Counts characters rather than bytes, so the cut never splits a multi-byte one: "abc" gives
    // "ab". The test for 0 comes first because n is unsigned and n - 1 would wrap to a huge count.
    return n == 0 ? std::string() : std::string(utf8Prefix(text, n - 1));
}

std::string noticeCounter(std::string_view text) {
    // Counted in characters like the edit text, so a multi-byte character adds 1 to the number
    // shown.
    return formatText("(%s/%d)", static_cast<int64_t>(utf8Count(text)), kNoticeMax);
}

}  // namespace guild_hall
