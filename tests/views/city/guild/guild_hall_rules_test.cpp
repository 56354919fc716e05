// The rules of the guild hall, the member panels and the impeachment vote over small records.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "scoped_env.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "views/city/guild/guild_hall_rules.h"
#include "views/city/guild/guild_scene_rules.h"

namespace {

using guild_hall::InfoButton;
using guild_hall::ListSort;
using guild_hall::Member;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Works without a player, server or screen. Only the shipped config tables are loaded, because
// some of the rules return texts that are looked up there.
class GuildHallRules : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables come first, since loadConfig() builds on them. A failed load stops the set-up
        // with the loader's own message.
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        easy::loadConfig();
    }
    // The derived lookups go before the tables are cleared, so none of them outlives its source.
    void TearDown() override {
        easy::resetDerivedLookups();
        tsv::clear();
    }
    // Reduces a sorted list to its ids, which makes the expected orders short enough to read at a
    // glance.
    static std::vector<int64_t> ids(const std::vector<Member>& members) {
        std::vector<int64_t> out;
        for (const Member& m : members)
            out.push_back(m.first.toInt());
        return out;
    }
};

Member member(int64_t id, const Value& fields) {
    return {Value(id), fields};
}

TEST_F(GuildHallRules, LoginTimesReadOnlyAsDateTexts) {
    // The text is taken as local time, so the expectation goes through the same conversion and
    // holds in whatever zone the test runs.
    EXPECT_EQ(guild_hall::loginSeconds(Value("2026-01-01 00:00:01")),
              timetool::getLocalTimestamp2ByStr("2026-01-01 00:00:01"));
    // Each value misses the format in one way: no date at all, no clock, a T for the blank, a
    // letter in the month, a number, nil. Even a plausible timestamp is refused when it comes as a
    // number.
    for (const Value& bad : {Value("yesterday"), Value("2026-01-01"), Value("2026-01-01T00:00:01"),
                             Value("2026-0a-01 00:00:01"), Value(1767225600), Value()})
        EXPECT_FALSE(guild_hall::loginSeconds(bad)) << bad.describe();
}

// Missing fields sort to fixed places, so the order is a strict weak one and does not depend on
// where the entries started.
TEST_F(GuildHallRules, TheRosterSortsMissingFieldsToFixedPlaces) {
    const std::vector<Member> members = {
        member(7, makeMap({{"level", 50}})),  // no job: after the common members
        member(6, makeMap({{"job", 2}, {"level", 10}, {"loginTime", "soon"}})),
        member(5, makeMap({{"job", 2}, {"level", 10}, {"loginTime", "2026-01-02 00:00:00"}})),
        member(4, makeMap({{"job", 2}})),  // no level: 0
        member(3, makeMap({{"job", 1}, {"level", 10}})),
        member(2, makeMap({{"job", 1}, {"level", 10}})),  // equal to 3: by id
        member(1, makeMap({{"job", 0}, {"level", 1}})),
        member(8, makeMap({{"job", "deputy"}, {"level", 60}})),  // no number: no job
    };
    std::vector<Member> forward = members;
    guild_hall::sortHallMembers(forward);
    // Job comes first, then falling level, then login time, then id. Members 2 and 3 are equal up
    // to the id. Of the common members, 5 has a readable login and precedes 6, and 4 counts as
    // level 0. The two without a usable job close the list by level, 60 before 50.
    EXPECT_THAT(ids(forward), ElementsAre(1, 2, 3, 5, 6, 4, 8, 7));
    // The same members in reverse must give the same order; a tie left undecided would show up
    // here.
    std::vector<Member> backward(members.rbegin(), members.rend());
    guild_hall::sortHallMembers(backward);
    EXPECT_THAT(ids(backward), ElementsAreArray(ids(forward)));
}

TEST_F(GuildHallRules, TheMemberListSortsByItsTabThenLevel) {
    const std::vector<Member> members = {
        member(1, makeMap({{"level", 5},
                           {"loginTime", "2026-01-01 10:00:00"},
                           {"last7dayCtbt", 100},
                           {"last7dayTechnologyCtbt", 3}})),
        member(2, makeMap({{"level", 9}, {"loginTime", "2026-01-01 10:00:00"}})),
        member(3, makeMap({{"level", 1},
                           {"loginTime", "2026-01-03 10:00:00"},
                           {"last7dayCtbt", 100},
                           {"last7dayTechnologyCtbt", 8}})),
        member(4, makeMap({{"level", 9}, {"loginTime", "x"}, {"last7dayCtbt", 0}})),
    };
    struct Case {
        ListSort sort;
        std::vector<int64_t> order;
    };
    // Equal values fall back to level: 2 and 1 logged in at the same time, and level 9 goes before
    // 5. An unreadable login sorts last. A contribution of 0 still ranks above a missing one,
    // which is why 4 precedes 2 there, while 2 and 4 both lack the technology value and go by id.
    const Case cases[] = {
        {ListSort::LastLogin, {3, 2, 1, 4}},
        {ListSort::Contribution, {1, 3, 4, 2}},
        {ListSort::Technology, {3, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sort));
        std::vector<Member> sorted = members;
        guild_hall::sortMemberList(sorted, c.sort);
        EXPECT_THAT(ids(sorted), ElementsAreArray(c.order));
    }
}

// Under two device zones: records at 23:59 and at 00:01 of the next local day are parted by a
// date row of the earlier day; records of one day are not; the newest block gets its own row
// only when it is not of today.
TEST_F(GuildHallRules, TheLogPartsDaysByTheDeviceZone) {
    for (const char* zone : {"UTC", "UTC-8"}) {
        SCOPED_TRACE(zone);
        // In a TZ value the sign is reversed: "UTC-8" is eight hours ahead of UTC. Local midnight
        // therefore comes 8 * 3600 seconds earlier, at 1767196800.
        test::ScopedEnv tz("TZ", zone);
        const int64_t offset = std::string(zone) == "UTC" ? 0 : 8 * 3600;
        const int64_t midnight = 1767225600 - offset;  // 2026-01-01 00:00 in the zone
        const int64_t late = midnight - 60, early = midnight + 60, noon = midnight + 12 * 3600;
        const Value data = makeMap({{"a", makeMap({{"logTimer", early}, {"type", 4}})},
                                    {"b", makeMap({{"logTimer", late}, {"type", 2}})},
                                    {"c", makeMap({{"logTimer", noon}, {"type", 3}})},
                                    {"d", "no record"},
                                    {"e", makeMap({{"type", 2}})}});
        int dropped = 0;
        const std::vector<guild_hall::LogEntry> today =
            guild_hall::buildLog(data, noon + 60, &dropped);
        // Entry d is no record and e has no time. Both are skipped and counted.
        EXPECT_EQ(dropped, 2);
        // Three records and one date row, oldest first. The date row stands after the records of
        // its day and shows that day, 2025-12-31, so it parts 23:59 from 00:01.
        ASSERT_EQ(today.size(), 4u);
        EXPECT_EQ(today[0].time, late);
        EXPECT_TRUE(today[1].showDate);
        EXPECT_EQ(guild_hall::logDate(today[1].time), "2025-12-31");
        EXPECT_EQ(today[2].time, early);
        EXPECT_FALSE(today[2].showDate);
        EXPECT_EQ(today[3].time, noon);
        EXPECT_EQ(guild_hall::logClock(late), "23:59");
        EXPECT_EQ(guild_hall::logClock(early), "00:01");

        // The same records seen a day later: the newest block is no longer today's and gets a
        // closing date row as the fifth entry. The count of dropped entries is optional, and null
        // is accepted for it.
        const std::vector<guild_hall::LogEntry> later =
            guild_hall::buildLog(data, noon + 86400, nullptr);
        ASSERT_EQ(later.size(), 5u);
        EXPECT_TRUE(later.back().showDate);
        EXPECT_EQ(guild_hall::logDate(later.back().time), "2026-01-01");
    }
}

TEST_F(GuildHallRules, LogRowsReadTheirTypeAndJobs) {
    // Takes the old job first and the new one second, so the cases below read as a move from one
    // to the other.
    auto job = [](int64_t oldJob, int64_t newJob) {
        return makeMap(
            {{"type", 5}, {"targetPlayerName", "Brisa"}, {"job", newJob}, {"oldJob", oldJob}});
    };
    const std::string deputy = langtool::getStr("guild_job_name_deputy");
    const std::string head = langtool::getStr("guild_job_name_head");
    struct Case {
        const char* name;
        Value record;
        std::string shownName;
        std::string text;
    };
    // Whose name is shown depends on the type: the guild's for 1, playerName for 2,
    // targetPlayerName for 3 and 5. In a job change a lower number is the higher rank, so 2 to 1
    // is an appointment and names the new job, while 0 to 2 and 1 to 2 name the job that was lost.
    // Equal jobs and unknown types leave both texts empty.
    const Case cases[] = {
        {"founding", makeMap({{"type", 1}}), "Fifth Hand",
         langtool::getStr("guild_log_guild_create")},
        {"join", makeMap({{"type", 2}, {"playerName", "Emrys"}}), "Emrys",
         langtool::getStr("guild_log_add_member")},
        {"expelled", makeMap({{"type", 3}, {"targetPlayerName", "Dalia"}}), "Dalia",
         langtool::getStr("guild_log_leave_member")},
        {"appointed", job(2, 1), "Brisa",
         langtool::formatStr(Value("guild_log_job_appoint"), deputy)},
        {"head steps down", job(0, 2), "Brisa",
         langtool::formatStr(Value("guild_log_job_step_down"), head)},
        {"deputy revoked", job(1, 2), "Brisa",
         langtool::formatStr(Value("guild_log_job_revoke"), deputy)},
        {"equal jobs", job(1, 1), "", ""},
        {"unknown type", makeMap({{"type", 9}, {"playerName", "Emrys"}}), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const guild_hall::LogText text = guild_hall::logText(c.record, "Fifth Hand");
        EXPECT_EQ(text.name, c.shownName);
        EXPECT_EQ(text.text, c.text);
    }
}

TEST_F(GuildHallRules, TheInfoPanelOffersWhatTheTwoJobsAllow) {
    using B = InfoButton;
    struct Case {
        int64_t mine;
        int64_t theirs;
        std::vector<InfoButton> buttons;
    };
    // Chat, Worship and Follow are there for every pair. The head gets the three managing buttons
    // for anyone below, a deputy only for common members and not for another deputy. Impeach
    // appears only when someone else opens the head's panel.
    const Case cases[] = {
        {2, 2, {B::Chat, B::Worship, B::Follow}},
        {2, 1, {B::Chat, B::Worship, B::Follow}},
        {2, 0, {B::Chat, B::Worship, B::Follow, B::Impeach}},
        {1, 2, {B::Chat, B::Worship, B::Follow, B::Expel, B::HandOver, B::Deputy}},
        {1, 1, {B::Chat, B::Worship, B::Follow}},
        {1, 0, {B::Chat, B::Worship, B::Follow, B::Impeach}},
        {0, 2, {B::Chat, B::Worship, B::Follow, B::Expel, B::HandOver, B::Deputy}},
        {0, 1, {B::Chat, B::Worship, B::Follow, B::Expel, B::HandOver, B::Deputy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mine) + " opens " + std::to_string(c.theirs));
        EXPECT_THAT(guild_hall::infoButtons(c.mine, c.theirs), ElementsAreArray(c.buttons));
    }
    // Only records with job 1 are counted; the head and the entry that is no record are passed
    // over.
    EXPECT_EQ(guild_hall::deputyCount(makeMap({{"1", makeMap({{"job", 1}})},
                                               {"2", makeMap({{"job", 1}})},
                                               {"3", makeMap({{"job", 0}})},
                                               {"4", "none"}})),
              2);
}

TEST_F(GuildHallRules, ImpeachmentWaitsForTheHeadsAbsenceAndTheCoolDown) {
    const double now = 1767225600;
    // Turns an absence in hours into the time of the last login. 59.0 / 60 in the first case has
    // to be a floating-point division, as integers would give 0 minutes.
    const auto seen = [&](double hoursAgo) { return static_cast<int64_t>(now - hoursAgo * 3600); };
    struct Case {
        const char* name;
        Value record;
        std::optional<int64_t> login;
        bool cooled;
        std::string tip;  // empty: offered
        int64_t arg;
    };
    // The absence must reach 72 hours: 71:59 is refused and exactly 72:00 is enough. A login that
    // is not known does not stand in the way. A vote blocks a new one only while its endTimer lies
    // ahead, so one that ended a second ago does not.
    const Case cases[] = {
        {"absent 71:59", Value(), seen(71 + 59.0 / 60), true, "guild_impeach_time_not_enough", 72},
        {"absent 72:00", Value(), seen(72), true, "", 0},
        {"login unknown", Value(), std::nullopt, true, "", 0},
        {"running", makeMap({{"endTimer", now + 1}}), seen(100), true, "guild_is_impeaching", 0},
        {"ended", makeMap({{"endTimer", now - 1}}), seen(100), true, "", 0},
        {"cooling", Value(), seen(100), false, "guild_wait_impeach_cd", 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 72 is the absence required and the 36 the cool-down, both in hours. The refusal
        // hands back the one that applies as arg, to be filled into the tip.
        const std::optional<guild_hall::Refusal> r =
            guild_hall::impeachRefusal(c.record, c.login, now, 72, 36, c.cooled);
        // No refusal at all means the impeachment is offered, so an empty tip in the table is
        // checked as an absent value.
        if (c.tip.empty()) {
            EXPECT_FALSE(r);
        } else {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->tipKey, c.tip);
            EXPECT_EQ(r->arg, c.arg);
        }
    }
}

TEST_F(GuildHallRules, TheVoteReadsItsListsAndCountsDown) {
    const Value me(500012);
    struct Case {
        const char* name;
        Value record;
        guild_hall::Vote vote;
        int64_t support;
        int64_t opposition;
    };
    // The vote follows from which list holds the player's id, and the counts are the lengths of
    // the lists. A text or a number in place of a list counts as empty, even the text "500012",
    // which matches the player's id.
    const Case cases[] = {
        {"not voted", makeMap({{"support", makeList({1, 2})}, {"opposition", makeList({3})}}),
         guild_hall::Vote::None, 2, 1},
        {"for", makeMap({{"support", makeList({1, 500012})}}), guild_hall::Vote::For, 2, 0},
        {"against", makeMap({{"support", makeList({1})}, {"opposition", makeList({500012})}}),
         guild_hall::Vote::Against, 1, 1},
        {"lists that are none", makeMap({{"support", "500012"}, {"opposition", 4}}),
         guild_hall::Vote::None, 0, 0},
        {"no record", Value(), guild_hall::Vote::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const guild_hall::VoteState s = guild_hall::voteState(c.record, me);
        EXPECT_EQ(s.vote, c.vote);
        EXPECT_EQ(s.support, c.support);
        EXPECT_EQ(s.opposition, c.opposition);
    }
    // Ends one day and three hours after second 1000. From a full day upwards only whole days are
    // shown, so the three hours are dropped.
    const Value running = makeMap({{"endTimer", 1000 + 86400 + 3 * 3600}});
    const std::string day = langtool::getStr("tian");
    EXPECT_EQ(guild_scene::timeLeftText(*guild_hall::voteSecondsLeft(running, 1000), day),
              "1" + day);
    // One second less than a day switches to the clock form.
    EXPECT_EQ(guild_scene::timeLeftText(
                  *guild_hall::voteSecondsLeft(makeMap({{"endTimer", 1000 + 86399}}), 1000), day),
              "23:59:59");
    // A second past the end there is no time left to show, and the result is empty, not negative.
    // A missing record gives the same.
    EXPECT_FALSE(guild_hall::voteSecondsLeft(running, 1000 + 86400 + 3 * 3600 + 1));
    EXPECT_FALSE(guild_hall::voteSecondsLeft(Value(), 1000));
}

TEST_F(GuildHallRules, NoticesLoseTheirMarkerAndCountCharacters) {
    // A stored notice ends in a one-letter marker, which is cut off for editing. A notice of
    // nothing but the marker, and a nil one, both come out empty.
    EXPECT_EQ(guild_hall::noticeEditText(Value("Welcome.a")), "Welcome.");
    EXPECT_EQ(guild_hall::noticeEditText(Value("Grüße!a")), "Grüße!");
    EXPECT_EQ(guild_hall::noticeEditText(Value("a")), "");
    EXPECT_EQ(guild_hall::noticeEditText(Value()), "");
    EXPECT_EQ(guild_hall::noticeCounter(""), "(0/35)");
    // Characters are counted, not bytes: ü and ß take two bytes each in UTF-8, so this text has 7
    // bytes but counts as 5 of the 35.
    EXPECT_EQ(guild_hall::noticeCounter("Grüße"), "(5/35)");
}

}  // namespace
