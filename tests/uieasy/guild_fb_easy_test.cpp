/*
 * Checks the guild boss event: how server data is turned into stored tables, how rounds and boss
 * hp are read back, and when the entry sends a request, opens the view or shows a tip. The fixture
 * replaces the host's guild lookups, pins the clocks and publishes an open event, so a test
 * changes only what it is about. Data goes in through setGuildFBServerData or through the reply to
 * goInfoGuildFBView, and both end in the one store that the getters read. That store outlives a
 * test, so it is reset before and after each.
 */
#include "uieasy/guild_fb_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "screen_host_fake.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace {

// Both clocks are pinned to this second, so an end time 60 above or below it is plainly ahead or
// past.
constexpr double kNow = 1'800'000'000;
constexpr const char* kMain = "city.guild.guild_fb.guild_fb";

// A boss row of the wire form: round and boss id in elements 1 and 2, the monster text last.
Value bossArray(int64_t round, int64_t boss, const char* monsters = "1902,3,2,60,2|7,1,1,50") {
    // Twelve elements make a full record. The hp goes in as text on purpose, because the parser
    // must turn it into a number.
    return makeList({round, boss, "50000", 2, makeMap({{"10001", 5}}), makeMap({{"10002", 1}}),
                     "r7", 130101, 1.5, 100, 0, monsters});
}

// Builds two bosses a round under "round_boss" keys: rounds(3) holds "1_1" to "3_2", six rows
// without a gap.
Value rounds(int64_t count) {
    Value tsv = makeTable();
    for (int64_t r = 1; r <= count; ++r)
        for (int64_t b = 1; b <= 2; ++b)
            tsv.set(std::to_string(r) + "_" + std::to_string(b), bossArray(r, b));
    return tsv;
}

class GuildFBKit : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        // Works on a copy taken after the base set-up and puts it back, so the other host
        // callbacks keep their values. The lambdas read the members at call time, so a later
        // change to guildInfo_ is seen.
        uieasy::ScreenHost h = uieasy::screenHost();
        h.guildInfo = [this] { return guildInfo_; };
        h.guildExInfo = [this](int64_t id) { return guildEx_.get(Value(id)); };
        uieasy::setScreenHost(std::move(h));
        uieasy::resetGuildFBData();
        clocks::setDeviceTimeSource([] { return kNow; });
        timetool::load();
        timetool::syncServerTime(kNow);
        // The level cases turn on this 3: a least level of 3 lets the guild in, 4 does not.
        guildInfo_ = makeMap({{"guildId", 5}, {"level", 3}});
        openEvent();
    }
    void TearDown() override {
        // The store and the clock sources are not owned by the fixture, so they would carry over
        // into the next test if left set.
        uieasy::resetGuildFBData();
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
        KitScreens::TearDown();
    }
    // The state is filed under 11 twice, once as the outer key and once inside the map. The
    // default is a running event that ends 60 seconds after kNow.
    void openEvent(const Value& state = makeMap({{"status", 1}, {"endTimer", kNow + 60}})) {
        serverEx_.set(11, makeMap({{11, state}}));
    }

    Value guildInfo_ = makeTable();
    Value guildEx_ = makeTable();
};

TEST_F(GuildFBKit, TheBossKeyNamesTheRoundAndBossWhateverTheElementsSay) {
    // Only "3_2" splits into two numbers. Its record claims round 9 and boss 9, so finding it
    // under 3 and then 2 proves that the key decides the place.
    uieasy::setGuildFBServerData(makeMap(
        {{"bossTsv",
          makeMap({{"3_2", bossArray(9, 9)}, {"x_1", bossArray(1, 1)}, {"4", bossArray(4, 1)}})}}));
    const Value tsv = uieasy::getGuildFBData().get("bossTsv");
    const Value boss = tsv.get(Value(3)).get(Value(2));
    ASSERT_TRUE(boss.isTable());
    // Keys that do not split into two numbers are skipped.
    EXPECT_EQ(tsv.asTable().size(), 1u);
    // The record's own round element is not corrected to match the key.
    EXPECT_EQ(boss.getInt("round"), 9);
    EXPECT_EQ(boss.getNumber("hp"), 50000);            // a number sent as a text
    EXPECT_EQ(boss.getString("rewardTableId"), "r7");  // kept as sent
    EXPECT_EQ(boss.getNumber("damageC"), 1.5);
    EXPECT_EQ(boss.getInt("instanceId"), 130101);
    EXPECT_EQ(jsonEncode(boss.get("allMemberReward")), R"({"10001":5})");
    EXPECT_EQ(boss.get("round1Monsters").asTable().length(), 2u);
    // bossInfo comes from the first monster, "1902,3,2,60,2": card, star and level are its first,
    // second and fourth numbers.
    const Value info = boss.get("bossInfo");
    EXPECT_EQ(info.getInt("cardId"), 1902);
    EXPECT_EQ(info.getInt("star"), 3);
    EXPECT_EQ(info.getInt("level"), 60);
    EXPECT_TRUE(info.getBool("isBoss"));
    EXPECT_EQ(uieasy::guildFBBossHeroId(boss), 1902);
}

TEST_F(GuildFBKit, MonsterListsAndShortRecords) {
    // One monster still makes a list of one, the boss.
    Value one = uieasy::parseGuildBossRecord(bossArray(1, 1, "1902,1,1,40,2"));
    ASSERT_EQ(one.get("round1Monsters").asTable().length(), 1u);
    // Lists count from 1 here, so this is the first number of the first monster.
    EXPECT_EQ(one.get("round1Monsters").get(int64_t{1}).getInt(int64_t{1}), 1902);
    EXPECT_EQ(one.get("bossInfo").getInt("level"), 40);
    // A record that is no list of 12 leaves the fields it lacks absent.
    Value shortRecord = uieasy::parseGuildBossRecord(makeList({2, 3, 100}));
    // The third element is the hp, so a list of three still fills it.
    EXPECT_EQ(shortRecord.getInt("hp"), 100);
    EXPECT_TRUE(shortRecord.get("instanceId").isNil());
    EXPECT_TRUE(shortRecord.get("bossInfo").isNil());
    EXPECT_TRUE(uieasy::parseGuildBossRecord(Value("nope")).get("round").isNil());
}

TEST_F(GuildFBKit, ConfigurationAndRewardRows) {
    // The configuration is read by position: the third element is the least guild level, the fifth
    // the challenge limit, the eleventh the last reward round.
    uieasy::setGuildFBServerData(
        makeMap({{"instanceConfig", makeList({10, 20, 4, 20, 5, 3, 1, 1, 1, 9, 2})},
                 {"rewardTsv", makeList({makeList({4, 10, makeMap({{"1", 2}})}), Value("bad"),
                                         makeList({1, 1, makeMap({{"3", 4}})})})},
                 {"rank", 0},
                 {"other", "kept"}}));
    const Value data = uieasy::getGuildFBData();
    const Value config = data.get("instanceConfig");
    EXPECT_EQ(config.getInt("minGuildLevel"), 4);
    EXPECT_EQ(config.getInt("maxChallengeTimes"), 5);
    EXPECT_EQ(config.getInt("maxRewardRound"), 2);
    // The row that is no list is dropped, and the others keep the order sent; they are not sorted
    // by min.
    EXPECT_EQ(jsonEncode(data.get("rewardTsv")),
              R"([{"min":4,"max":10,"reward":{"1":2}},{"min":1,"max":1,"reward":{"3":4}}])");
    // A reward table that was not sent reads as an empty one, so callers can walk it without a nil
    // check.
    EXPECT_EQ(data.get("globalRewardTsv").asTable().size(), 0u);
    EXPECT_EQ(data.getString("other"), "kept");
    // The default of -1 tells a stored 0 from a missing rank.
    EXPECT_EQ(data.getInt("rank", -1), 0);

    // No boss table gives an empty one; no configuration leaves every field absent.
    uieasy::setGuildFBServerData(makeMap({{"instanceConfig", Value("x")}}));
    EXPECT_EQ(uieasy::getGuildFBData().get("bossTsv").asTable().size(), 0u);
    EXPECT_EQ(uieasy::getGuildFBData().get("instanceConfig").asTable().size(), 0u);
    EXPECT_EQ(uieasy::guildFBRoundBosses(1).asTable().size(), 0u);
}

TEST_F(GuildFBKit, AGuildPastTheLastRoundMeetsTheLastRoundsBosses) {
    uieasy::setGuildFBServerData(makeMap({{"bossTsv", rounds(3)}}));
    EXPECT_EQ(uieasy::guildFBRoundCount(), 3);
    // With three rounds, 7 is cut down to 3, while 0 stays 0: only the upper end is limited.
    struct Case {
        int64_t round, lookup;
    } cases[] = {{1, 1}, {3, 3}, {7, 3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        EXPECT_EQ(uieasy::guildFBLookupRound(c.round), c.lookup);
    }
    // Round 7 is looked up as round 3, so the row found is "3_2" and its round reads 3.
    EXPECT_EQ(uieasy::guildFBBoss(7, 2).getInt("round"), 3);
    EXPECT_TRUE(uieasy::guildFBBoss(7, 3).isNil());
    // A gap ends the run of rounds.
    Value gap = rounds(2);
    // Rounds 1, 2 and 4 exist now. Counting goes up from 1 and stops at the missing 3, so the
    // answer is 2, not 3 or 4.
    gap.set("4_1", bossArray(4, 1));
    uieasy::setGuildFBServerData(makeMap({{"bossTsv", gap}}));
    EXPECT_EQ(uieasy::guildFBRoundCount(), 2);
}

TEST_F(GuildFBKit, BossHpReadsZeroWhenMissing) {
    const Value state =
        makeMap({{"hp", makeMap({{1, 30}, {2, "x"}})}, {"hpMax", makeMap({{1, 90}})}});
    EXPECT_EQ(uieasy::guildFBBossHp(state, 1), 30);
    // An hp that is no number counts as 0, the same as a boss without an entry.
    EXPECT_EQ(uieasy::guildFBBossHp(state, 2), 0);
    EXPECT_EQ(uieasy::guildFBBossHp(state, 3), 0);
    EXPECT_EQ(uieasy::guildFBBossHpMax(state, 1), 90);
    EXPECT_EQ(uieasy::guildFBBossHpMax(makeTable(), 1), 0);
}

TEST_F(GuildFBKit, TheEntryChecksTheEventBeforeItSends) {
    // An endTimer of 0 means no end, and then the status alone decides. A status of 1 does not
    // help once the end has passed.
    struct Case {
        const char* name;
        Value state;
        bool open;
    } cases[] = {
        {"running", makeMap({{"status", 1}, {"endTimer", kNow + 60}}), true},
        {"ended", makeMap({{"status", 1}, {"endTimer", kNow - 60}}), false},
        {"no end, status 1", makeMap({{"status", 1}, {"endTimer", 0}}), true},
        {"no end, status 2", makeMap({{"status", 2}, {"endTimer", 0}}), false},
        {"no status", makeMap({{"endTimer", kNow + 60}}), false},
        {"no state", Value(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks compare whole lists, so what an earlier case sent or showed has to go first.
        requests_.clear();
        views_.clear();
        openEvent(c.state);
        uieasy::goInfoGuildFBView();
        if (c.open) {
            EXPECT_EQ(requestNames(), std::vector<std::string>{"guildInstance/clientEnter"});
            EXPECT_TRUE(tips().empty());
        } else {
            // A closed event is refused on the spot: the player gets the tip and the server is not
            // asked.
            EXPECT_TRUE(requestNames().empty());
            EXPECT_EQ(tips(), std::vector<std::string>{langtool::getStr("guild_is_not_open_tip")});
        }
    }
}

TEST_F(GuildFBKit, TheEntryStoresTheReplyAndChecksTheGuildLevel) {
    struct Case {
        const char* name;
        Value config;
        bool opens;
    } cases[] = {
        {"level reached", makeList({1, 2, 3}), true},
        {"level above the guild's", makeList({1, 2, 4}), false},
        {"no least level", makeList({1, 2}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        stack_.clear();
        // Emptied for each case, so the round count of 1 below can only come from this case's
        // reply.
        uieasy::resetGuildFBData();
        uieasy::goInfoGuildFBView();
        reply(makeMap({{"bossTsv", rounds(1)}, {"instanceConfig", c.config}}));
        // The reply is kept either way.
        EXPECT_EQ(uieasy::guildFBRoundCount(), 1);
        if (c.opens) {
            EXPECT_EQ(stack_, std::vector<std::string>{kMain});
            EXPECT_TRUE(tips().empty());
        } else {
            // The tip names the level needed, 4, not the guild's own 3.
            EXPECT_TRUE(stack_.empty());
            EXPECT_EQ(tips(), std::vector<std::string>{
                                  langtool::formatStr(Value("guild_fb_level_not_enough"), 4)});
        }
    }
}

TEST_F(GuildFBKit, AReplyWithoutDataOpensNothingAndSaysNothing) {
    uieasy::goInfoGuildFBView();
    ASSERT_EQ(requests_.size(), 1u);
    // The request is moved out and removed before its callback runs, so the callback cannot
    // disturb the entry being used.
    Request r = std::move(requests_.front());
    requests_.pop_front();
    // The call succeeds but carries only a code. Nothing may be stored then, so the store stays
    // nil as SetUp left it.
    r.onSuccess(makeMap({{"code", 0}}));
    EXPECT_TRUE(stack_.empty());
    EXPECT_TRUE(tips().empty());
    EXPECT_TRUE(uieasy::getGuildFBData().isNil());
}

}  // namespace
