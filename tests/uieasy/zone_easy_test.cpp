/*
 * Checks the dungeon rules: how far the player has come, which chapters are open, the star chests,
 * chapter milestones, daily fights, and what a level shows and asks before a fight. The config
 * tables are filled with small sets of rows before the config is loaded, while progress, claims
 * and daily counts are written into module tables by the tests. The rules read both, so a test
 * changes a table and asks again. In a chapter's progress list an entry is a pass when it is a
 * number from 0 up; 0 is a pass without stars.
 */
#include "uieasy/zone_easy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/tsv.h"
#include "screen_host_fake.h"
#include "store_fixture.h"
#include "uieasy/host.h"
#include "utils/easy/config.h"

namespace {

using uieasy::ChestState;

// Normal: chapter 1 of two ordinary levels and a boss; chapter 2 of four bosses from level 20;
// chapter 3 without bosses. Elite: one boss level. Nightmare: five chapters of one level each.
constexpr const char* kInstances = R"({
 "101": {"dungeonType": 1, "chapter": 1, "idx": 1, "level": 1, "monsterShowType": 1},
 "102": {"dungeonType": 1, "chapter": 1, "idx": 2, "level": 1, "monsterShowType": 1},
 "103": {"dungeonType": 1, "chapter": 1, "idx": 3, "level": 2, "monsterShowType": 2},
 "201": {"dungeonType": 1, "chapter": 2, "idx": 1, "level": 20, "monsterShowType": 2},
 "202": {"dungeonType": 1, "chapter": 2, "idx": 2, "level": 20, "monsterShowType": 2},
 "203": {"dungeonType": 1, "chapter": 2, "idx": 3, "level": 20, "monsterShowType": 2},
 "204": {"dungeonType": 1, "chapter": 2, "idx": 4, "level": 20, "monsterShowType": 2},
 "301": {"dungeonType": 1, "chapter": 3, "idx": 1, "level": 20, "monsterShowType": 1},
 "302": {"dungeonType": 1, "chapter": 3, "idx": 2, "level": 20, "monsterShowType": 1},
 "1101": {"dungeonType": 2, "chapter": 1, "idx": 1, "level": 1, "monsterShowType": 2},
 "3101": {"dungeonType": 3, "chapter": 1, "idx": 1, "level": 1, "monsterShowType": 2},
 "3201": {"dungeonType": 3, "chapter": 2, "idx": 1, "level": 1, "monsterShowType": 2},
 "3301": {"dungeonType": 3, "chapter": 3, "idx": 1, "level": 1, "monsterShowType": 2},
 "3401": {"dungeonType": 3, "chapter": 4, "idx": 1, "level": 1, "monsterShowType": 2},
 "3501": {"dungeonType": 3, "chapter": 5, "idx": 1, "level": 1, "monsterShowType": 2}
})";
// The field id is the dungeon type, here 3. The rows stand in the order 10, 3, 6, so following the
// row keys would wrongly offer chapter 10 first.
constexpr const char* kChapterRewards = R"({
 "1": {"id": 3, "chapter": 10, "reward": [10002, 30]},
 "2": {"id": 3, "chapter": 3, "reward": [10002, 10]},
 "3": {"id": 3, "chapter": 6, "reward": [10002, 20]}
})";
// The only full star chest, for chapter 2 of type 1; the other chapters have no row.
constexpr const char* kStars = R"({
 "1": {"id": 1, "chapter": 2, "boxType": 2, "boxId": 1, "reward": [10002, 99]}
})";
// The limits at VIP level 0: row 10072 allows 3 fights a day, row 10078 allows 2 resets.
constexpr const char* kTimes = R"({
 "10072": {"timesVip0": 3}, "10078": {"timesVip0": 2}
})";

class DungeonRules : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        replace("instance", kInstances);
        replace("instance_chapter_reward", kChapterRewards);
        replace("instance_star", kStars);
        // Unlike the three tables above, this one is not cleared: the two rows are set by key and
        // the others stay.
        Value times = tsv::common("function_times");
        fixture::table(kTimes).asTable().forEach(
            [&](const Value& k, const Value& row) { times.set(k, row); });
        // Comes after the rows are in place, so that what it derives is built from the fixture's
        // rows.
        easy::loadConfig();
        player_.set("level", 1);
        player_.set("vip", 0);
        uieasy::Host host;
        // Hands out the fixture's own table, so values written by the rules can be read back from
        // gvars_.
        host.gvars = [this] { return gvars_; };
        uieasy::setHost(std::move(host));
    }
    void TearDown() override {
        // The host's function holds a pointer to this fixture, so it has to go before the fixture
        // does.
        uieasy::setHost({});
        easy::resetDerivedLookups();
        KitScreens::TearDown();
    }
    // dungeonModule[type] = chapters, each a list of stars by level index.
    void progress(int64_t type, const Value& chapters) {
        Value dungeon = modules_.get(11);
        // The assignment inside the call keeps a handle on the table just stored, so the set below
        // reaches the module.
        if (!dungeon.isTable()) modules_.set(11, dungeon = makeTable());
        dungeon.set(type, chapters);
    }
    // Tests that write claims through this call progress() first, which creates the table when it
    // is missing.
    Value dungeon() { return modules_.get(11); }
    // The shipped table's rows give way to the fixture's.
    static void replace(const char* name, const char* json) {
        ::Table& t = tsv::common(name).asTable();
        // Emptied in place, so readers that hold this same table see the new rows.
        t.clear();
        fixture::table(json).asTable().forEach(
            [&](const Value& k, const Value& row) { t.set(k, row); });
    }

    Value gvars_ = makeTable();
};

TEST_F(DungeonRules, ANewPlayerStartsAtTheFirstLevel) {
    EXPECT_EQ(uieasy::getDungeonTypeMaxChapter(1), 1);
    EXPECT_EQ(uieasy::getDungeonTypePassChapter(1), 0);
    EXPECT_EQ(uieasy::currentLevel(1, 1), 1);
    EXPECT_EQ(uieasy::chapterPassedCount(1, 1), 0);
    // The strip holds the open chapters and, once the last of them is passed, the next one as
    // locked. Here chapter 1 is not passed, so it stands alone.
    ASSERT_EQ(uieasy::stripChapters(1).size(), 1u);
    EXPECT_FALSE(uieasy::stripChapters(1)[0].locked);
    uieasy::updateStoryFrontier();
    EXPECT_EQ(gvars_.get("openChapter"), Value(1));
    EXPECT_EQ(gvars_.get("openChapterPassIdx"), Value(0));
    // A nil type and the unknown type 7 give no result, which differs from the 0 of a known type
    // with nothing passed.
    EXPECT_FALSE(uieasy::getDungeonTypeMaxChapter(Value()));
    EXPECT_FALSE(uieasy::getDungeonTypePassChapter(7));
}

TEST_F(DungeonRules, APassedChapterWaitsForTheLevelOfTheNext) {
    // All three levels are passed; the first two are ordinary levels, entered with 0 stars.
    progress(1, makeList({makeList({0, 0, 2})}));
    // Empty because no level of the chapter is left to pass.
    EXPECT_EQ(uieasy::currentLevel(1, 1), std::nullopt);
    EXPECT_EQ(uieasy::getDungeonTypeMaxChapter(1), 1);  // chapter 2 needs level 20
    EXPECT_EQ(uieasy::getDungeonTypePassChapter(1), 1);
    const auto strip = uieasy::stripChapters(1);
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_TRUE(strip[1].locked);
    EXPECT_EQ(strip[1].needLevel, 20);
    EXPECT_EQ(uieasy::storyFrontier().chapter, 1);
    // The frontier stays on the finished chapter with all 3 levels counted, since the next chapter
    // is closed to a player of level 1.
    EXPECT_EQ(uieasy::storyFrontier().passed, 3);

    player_.set("level", 20);
    EXPECT_EQ(uieasy::getDungeonTypeMaxChapter(1), 2);
    EXPECT_FALSE(uieasy::stripChapters(1)[1].locked);
    uieasy::updateStoryFrontier();  // moves on to the next chapter with 0 passed
    EXPECT_EQ(gvars_.get("openChapter"), Value(2));
    EXPECT_EQ(gvars_.get("openChapterPassIdx"), Value(0));
}

TEST_F(DungeonRules, EnteringNeedsThePlayersLevel) {
    EXPECT_TRUE(uieasy::checkEnterLevel(101));
    EXPECT_TRUE(tips().empty());
    EXPECT_FALSE(uieasy::checkEnterLevel(201));
    ASSERT_EQ(tips().size(), 1u);
    // The tip names the level that is needed, 20 for level 201.
    EXPECT_NE(tips()[0].find("20"), std::string::npos);
}

TEST_F(DungeonRules, StarsAndCommonChests) {
    struct Case {
        const char* name;
        Value stars;  // chapter 2
        Value claimed;
        int64_t won;
        // The states of chests 1 to 3, in that order.
        std::array<ChestState, 3> states;
    };
    const auto C = ChestState::Closed, R = ChestState::Ready, K = ChestState::Claimed;
    // Four bosses with 3 stars each make 12, and the chests need a third each: 4, 8 and 12. Five
    // stars thus open the first chest only. The text "x" adds nothing, so 3 + 3 = 6 also stops at
    // the first.
    const std::vector<Case> cases = {
        {"none", makeList({}), Value(), 0, {C, C, C}},
        {"five stars", makeList({3, 2}), Value(), 5, {R, C, C}},
        {"eight", makeList({3, 3, 2}), Value(), 8, {R, R, C}},
        {"all", makeList({3, 3, 3, 3}), Value(), 12, {R, R, R}},
        {"claimed stays claimed", makeList({3, 3, 3, 3}), makeList({1}), 12, {K, R, R}},
        {"a non-number is not passed", makeList({3, "x", 3}), Value(), 6, {R, C, C}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress(1, makeList({makeList({0, 0, 3}), c.stars}));
        // Claims lie under type, then chapter, as a list of chest numbers. The nil is set as well,
        // so that no claim of an earlier case remains.
        dungeon().set("rewardLine",
                      c.claimed.isNil() ? Value() : makeMap({{1, makeMap({{2, c.claimed}})}}));
        const uieasy::ChapterStars s = uieasy::chapterStars(1, 2);
        EXPECT_EQ(s.total, 12);
        EXPECT_EQ(s.won, c.won);
        EXPECT_EQ(uieasy::commonChestStates(1, 2), c.states);
    }
    const uieasy::ChapterStars s = uieasy::chapterStars(1, 2);
    EXPECT_EQ(uieasy::commonChestNeed(s, 1), 4);
    EXPECT_EQ(uieasy::commonChestNeed(s, 2), 8);
    EXPECT_EQ(uieasy::commonChestNeed(s, 3), 12);
}

TEST_F(DungeonRules, TheFullStarChest) {
    // 11 of 12 stars: one short keeps this chest closed.
    progress(1, makeList({makeList({0, 0, 3}), makeList({3, 3, 3, 2})}));
    EXPECT_EQ(uieasy::fullStarChestState(1, 2), ChestState::Closed);
    progress(1, makeList({makeList({0, 0, 3}), makeList({3, 3, 3, 3})}));
    EXPECT_EQ(uieasy::fullStarChestState(1, 2), ChestState::Ready);
    // Claims of the full star chest lie under the key "full", beside the chapters and not inside
    // them, so they do not mix with those of the common chests.
    dungeon().set("rewardLine", makeMap({{1, makeMap({{"full", makeMap({{2, makeList({1})}})}})}}));
    EXPECT_EQ(uieasy::fullStarChestState(1, 2), ChestState::Claimed);
    EXPECT_EQ(uieasy::chestRow(1, 2, uieasy::BoxType::Full, 1).get("reward").get(2), Value(99));
    EXPECT_TRUE(uieasy::chestRow(1, 1, uieasy::BoxType::Full, 1).isNil());
}

TEST_F(DungeonRules, AChapterWithoutBossesHasNoStarsAndClosedChests) {
    progress(1, makeList({makeList({0, 0, 3}), makeList({3, 3, 3, 3}), makeList({0, 0})}));
    const uieasy::ChapterStars s = uieasy::chapterStars(1, 3);
    EXPECT_EQ(s.total, 0);
    EXPECT_EQ(s.won, 0);
    const auto C = ChestState::Closed;
    // A third of 0 stars is 0, which a plain comparison would call reached, so a chapter without
    // stars must keep its chests closed.
    EXPECT_EQ(uieasy::commonChestStates(1, 3), (std::array<ChestState, 3>{C, C, C}));
    EXPECT_EQ(uieasy::fullStarChestState(1, 3), C);
}

TEST_F(DungeonRules, BadProgressEntries) {
    progress(1, makeList({"not a list"}));
    EXPECT_EQ(uieasy::chapterPassedCount(1, 1), 0);
    EXPECT_EQ(uieasy::currentLevel(1, 1), 1);
    EXPECT_EQ(uieasy::getDungeonTypePassChapter(1), 0);
    Value gaps = makeTable();
    // Levels 1 and 3 have entries and level 2 has none. The count is 2, but the current level is
    // the first gap and not the count plus one, which would be 3.
    gaps.set(1, Value(0));
    gaps.set(3, Value(2));
    progress(1, makeList({gaps}));
    EXPECT_EQ(uieasy::chapterPassedCount(1, 1), 2);
    EXPECT_EQ(uieasy::currentLevel(1, 1), 2);
    EXPECT_FALSE(uieasy::chapterFullyPassed(1, 1));
    progress(1, makeList({makeList({0, -1, 1})}));
    EXPECT_EQ(uieasy::levelStars(1, 1, 2), std::nullopt);
    EXPECT_EQ(uieasy::levelStars(1, 1, 3), 1);
    // A negative entry is no pass: the chapter is not passed.
    EXPECT_EQ(uieasy::getDungeonTypePassChapter(1), 0);
    EXPECT_EQ(uieasy::getDungeonTypeMaxChapter(1), 1);
}

TEST_F(DungeonRules, MilestonesAreClaimedInChapterOrder) {
    // Five chapters passed, chapter 3 claimed: next 6, one short.
    progress(3,
             makeList({makeList({1}), makeList({1}), makeList({1}), makeList({1}), makeList({1})}));
    // Claims are kept per dungeon type as a list of chapter numbers, not of row keys.
    dungeon().set("rewardLineChapterReward", makeMap({{3, makeList({3})}}));
    uieasy::Milestone m = uieasy::nextMilestone(3);
    EXPECT_FALSE(m.allClaimed);
    EXPECT_EQ(m.row.get("chapter"), Value(6));
    EXPECT_FALSE(m.claimable);
    EXPECT_EQ(m.chaptersShort, 1);

    dungeon().set("rewardLineChapterReward", makeMap({{3, makeList({})}}));
    m = uieasy::nextMilestone(3);
    // With nothing claimed the lowest chapter is due, and 5 passed chapters cover the 3 it asks
    // for.
    EXPECT_EQ(m.row.get("chapter"), Value(3));
    EXPECT_TRUE(m.claimable);

    // Claimed out of order: the lowest chapter not claimed comes next.
    dungeon().set("rewardLineChapterReward", makeMap({{3, makeList({6, 3})}}));
    m = uieasy::nextMilestone(3);
    EXPECT_EQ(m.row.get("chapter"), Value(10));
    EXPECT_FALSE(m.claimable);
    // Chapter 10 less the 5 passed chapters leaves 5.
    EXPECT_EQ(m.chaptersShort, 5);

    dungeon().set("rewardLineChapterReward", makeMap({{3, makeList({3, 6, 10})}}));
    EXPECT_TRUE(uieasy::nextMilestone(3).allClaimed);
    // A type without milestone rows counts as all claimed.
    EXPECT_TRUE(uieasy::nextMilestone(1).allClaimed);  // no rows
}

TEST_F(DungeonRules, DailyFightsAndResets) {
    EXPECT_EQ(uieasy::fightsLeft(1, 101), std::nullopt);  // normal levels have no limit
    EXPECT_EQ(uieasy::resetState(1, 101), std::nullopt);
    EXPECT_EQ(uieasy::fightsLeft(2, 1101), 3);
    // The daily counts lie under the function id, then 4, then the level id. All 3 fights of level
    // 1101 are used and 1 reset is bought.
    modules_.set(40, makeMap({{10072, makeMap({{4, makeMap({{1101, 3}})}})},
                              {10078, makeMap({{4, makeMap({{1101, 1}})}})}}));
    EXPECT_EQ(uieasy::fightsLeft(2, 1101), 0);
    std::optional<uieasy::ResetState> r = uieasy::resetState(2, 1101);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->bought, 1);
    EXPECT_EQ(r->allowed, 2);
    EXPECT_TRUE(r->canBuy);
    EXPECT_FALSE(r->price);  // the server's prices have not come
    // The cost list goes by purchase number. One reset is bought, so the next is the second and
    // costs 50.
    serverTsv_.set(
        "price",
        makeMap(
            {{5, makeMap({{"cost", makeList({makeList({10002, 20}), makeList({10002, 50})})}})}}));
    r = uieasy::resetState(2, 1101);
    ASSERT_TRUE(r->price);
    EXPECT_EQ(r->price->amount, 50);
    // Now 2 of the 2 allowed resets are bought, so no further one is offered even though its price
    // table is there.
    modules_.get(40).get(10078).get(4).set(1101, Value(2));
    EXPECT_FALSE(uieasy::resetState(2, 1101)->canBuy);
}

TEST_F(DungeonRules, StoryKeysAndTheBossCard) {
    // The key is the trigger's number followed by the arguments, with 0 for each one not given.
    EXPECT_EQ(uieasy::storyKey(uieasy::StoryTrigger::dungeonChosen, 1, 3), "4.1.3.0");
    EXPECT_EQ(uieasy::storyKey(uieasy::StoryTrigger::newChapter2, 2), "8.2.0.0");
    EXPECT_EQ(uieasy::ZoneConfig::GetBossCardId(1301), 1101);
    // An id without a card of its own comes back unchanged.
    EXPECT_EQ(uieasy::ZoneConfig::GetBossCardId(1200), 1200);
    EXPECT_STREQ(uieasy::getZoneConfig().dungeonBgRes(2), "fuben_yq/fb_jingying.astc");
}

TEST_F(DungeonRules, TheLastWaveOrdinaryFirstAndCapped) {
    // Slot 1 is the id and slot 5 the kind: 1 is an ordinary monster, 2 a boss.
    auto m = [](int64_t id, int64_t kind) { return makeList({id, 1, 1, 1, kind}); };
    // Round 2 is the last wave, so monster 1 of round 1 does not appear. The text "bad" is
    // skipped. The five ordinary monsters 2 to 6 go first and fill the list, which leaves no room
    // for 9, although it was listed first, nor for 7.
    const Value row = makeMap({{"round1Monsters", makeList({m(1, 1)})},
                               {"round2Monsters", makeList({m(9, 2), m(2, 1), m(3, 1), "bad",
                                                            m(4, 1), m(5, 1), m(6, 1), m(7, 3)})}});
    std::vector<int64_t> ids;
    for (const Value& e : uieasy::lastWaveEnemies(row))
        ids.push_back(e.getInt(1));
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 3, 4, 5, 6}));  // the boss falls off the end
    ids.clear();
    for (const Value& e : uieasy::lastWaveEnemies(makeMap({{"round1Monsters", m(8, 2)}})))
        ids.push_back(e.getInt(1));
    EXPECT_EQ(ids, (std::vector<int64_t>{8}));  // one entry standing alone
    EXPECT_TRUE(uieasy::lastWaveEnemies(Value()).empty());
}

TEST_F(DungeonRules, FirstClearDropsComeFirstUntilTheFirstClear) {
    // Of the first drops, 502 has 0 in slot 3 and is not shown, while the same 0 in "items" hides
    // nothing. Item 501 is in both lists and is shown once.
    const Value row =
        makeMap({{"firstDrops", makeList({makeList({501, 1, 1}), makeList({502, 5, 0})})},
                 {"items", makeList({makeList({501, 2, 0}), makeList({503, 3, 0})})}});
    auto ids = [](const std::vector<Value>& list) {
        std::vector<int64_t> out;
        for (const Value& e : list)
            out.push_back(e.getInt(1));
        return out;
    };
    EXPECT_EQ(ids(uieasy::levelRewards(row, 0)), (std::vector<int64_t>{501, 503}));
    EXPECT_EQ(ids(uieasy::levelRewards(row, 2)), (std::vector<int64_t>{501, 503}));
    // After the first clear the entry for 501 comes from "items" with amount 2, not from the first
    // drops with amount 1.
    EXPECT_EQ(uieasy::levelRewards(row, 2)[0].getInt(2), 2);  // the ordinary entry
    // One entry standing alone is taken as a list of one, and "items" that is a text adds nothing.
    const Value single = makeMap({{"firstDrops", makeList({601, 1, 1})}, {"items", "x"}});
    EXPECT_EQ(ids(uieasy::levelRewards(single, 0)), (std::vector<int64_t>{601}));
}

TEST_F(DungeonRules, ChecksBeforeAFightInOrder) {
    const Value row = makeMap({{"level", 10}, {"cost", 6}});
    using uieasy::FightCheck;
    // The first check that fails is the one reported: level, then stamina, then fights. The first
    // case fails all three and gives LevelLow; the second fails the last two and gives StaminaLow.
    // Meeting a need exactly is enough, as level 10 and stamina 6 show.
    struct Case {
        int64_t level, stamina, usedFights;
        FightCheck expected;
    };
    for (const Case& c :
         {Case{5, 0, 3, FightCheck::LevelLow}, Case{10, 5, 3, FightCheck::StaminaLow},
          Case{10, 6, 3, FightCheck::NoFightsLeft}, Case{10, 6, 2, FightCheck::Ok}}) {
        player_.set("level", c.level);
        player_.set("pveStamina", c.stamina);
        modules_.set(40, makeMap({{10072, makeMap({{4, makeMap({{1101, c.usedFights}})}})}}));
        EXPECT_EQ(uieasy::fightCheck(row, 2, 1101), c.expected) << c.level << " " << c.stamina;
        // Normal levels have no daily limit, so this result must not come up for them whatever the
        // counts say.
        EXPECT_NE(uieasy::fightCheck(row, 1, 101), FightCheck::NoFightsLeft);
    }
}

}  // namespace
