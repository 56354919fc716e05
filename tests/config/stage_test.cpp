#include "config/stage.h"

#include <gtest/gtest.h>

#include "config/row_index.h"
#include "shipped_tables.h"

namespace {

using config::ChestState;

class StageShipped : public ShippedTables {};

TEST_F(StageShipped, SingleEntryWaveIsOneUnit) {
    auto w = config::waveOf(row("instance", 10102).get("round1Monsters"));
    ASSERT_EQ(w.units.size(), 1u);
    EXPECT_TRUE(w.singleEntry);
    const auto& boss = w.units[0];
    EXPECT_EQ(boss.cardId, 1204);
    EXPECT_EQ(boss.star, 1);
    EXPECT_EQ(boss.quality, 2);
    EXPECT_EQ(boss.level, 5);
    EXPECT_TRUE(boss.boss);
    EXPECT_EQ(boss.placeNumber, 1);
    EXPECT_EQ(config::waveCount(row("instance", 10102)), 1);
    EXPECT_EQ(config::waveCount(row("instance", 10103)), 2);
    EXPECT_EQ(config::waveCount(row("instance", 10104)), 3);
}

TEST(Wave, FormsOfTheCell) {
    auto list = config::waveOf(makeList(
        {makeList({1201}), makeList({1202, 2, 3, 4, 1, 500}), makeList({1203, 1, 1, 1, 2})}));
    EXPECT_FALSE(list.singleEntry);
    ASSERT_EQ(list.units.size(), 3u);
    EXPECT_EQ(list.units[0].star, 1);  // defaults
    EXPECT_EQ(list.units[0].level, 1);
    EXPECT_FALSE(list.units[0].placed);
    EXPECT_TRUE(list.units[1].placed);  // x alone fixes the place, y 0
    EXPECT_EQ(list.units[1].x, 500);
    EXPECT_EQ(list.units[1].y, 0);
    EXPECT_EQ(list.units[2].placeNumber, 3);
    EXPECT_TRUE(list.units[2].boss);

    auto bare = config::waveOf(Value(1205));
    ASSERT_EQ(bare.units.size(), 1u);
    EXPECT_TRUE(bare.singleEntry);
    EXPECT_EQ(bare.units[0].cardId, 1205);
    EXPECT_TRUE(config::waveOf(Value("x")).units.empty());
    EXPECT_TRUE(config::waveOf(makeList({makeList({"x"})})).units.empty());
}

TEST(ChapterStars, ChestsOpenAtMultiplesOfTheBossCount) {
    auto stage = [](int64_t kind) { return makeMap({{"monsterShowType", kind}}); };
    // Kinds 1, 2, 1, 2, 2: three boss stages, nine stars.
    Value stages =
        makeMap({{1, stage(1)}, {2, stage(2)}, {3, stage(1)}, {4, stage(2)}, {5, stage(2)}});
    struct Case {
        const char* name;
        Value progress;
        Value claimed;
        bool fullClaimed;
        int64_t won;
        std::array<ChestState, 3> chests;
        ChestState full;
    };
    const ChestState C = ChestState::Closed, O = ChestState::Openable, X = ChestState::Claimed;
    const Case cases[] = {
        {"nothing won", makeTable(), makeTable(), false, 0, {C, C, C}, C},
        // Stars of the normal stage 1 do not count.
        {"normal stage stars ignored",
         makeMap({{1, 3}, {2, 2}}),
         makeTable(),
         false,
         2,
         {C, C, C},
         C},
        {"three stars open chest 1",
         makeMap({{2, 2}, {4, 1}}),
         makeTable(),
         false,
         3,
         {O, C, C},
         C},
        {"six stars, chest 1 claimed",
         makeMap({{2, 3}, {4, 3}, {5, 0}}),
         makeList({1}),
         false,
         6,
         {X, O, C},
         C},
        {"all nine", makeMap({{2, 3}, {4, 3}, {5, 3}}), makeList({1, 2}), false, 9, {X, X, O}, O},
        {"all claimed",
         makeMap({{2, 3}, {4, 3}, {5, 3}}),
         makeList({1, 2, 3}),
         true,
         9,
         {X, X, X},
         X},
        {"claimed kept as a set",
         makeMap({{2, 3}, {4, 3}}),
         makeMap({{2, true}}),
         false,
         6,
         {O, X, C},
         C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = config::chapterStars(stages, c.progress, c.claimed, c.fullClaimed);
        EXPECT_EQ(s.bossStages, 3);
        EXPECT_EQ(s.total, 9);
        EXPECT_EQ(s.thresholds, (std::array<int64_t, 3>{3, 6, 9}));
        EXPECT_EQ(s.won, c.won);
        EXPECT_EQ(s.chests, c.chests);
        EXPECT_EQ(s.full, c.full);
    }
    // A chapter without boss stages has no stars and no openable chest.
    auto none =
        config::chapterStars(makeMap({{1, stage(1)}}), makeMap({{1, 3}}), makeTable(), false);
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.chests[0], ChestState::Closed);
    EXPECT_EQ(none.full, ChestState::Closed);
}

TEST(ChapterOrder, CurrentAndPassedChapters) {
    // Chapter 1 has stages 10101 to 10103, chapter 2 stages 10201 and 10202 (needing level 8).
    Value instance = makeMap({{10101, makeMap({{"level", 1}})},
                              {10102, makeMap({{"level", 1}})},
                              {10103, makeMap({{"level", 1}})},
                              {10201, makeMap({{"level", 8}})},
                              {10202, makeMap({{"level", 8}})}});
    Value index = makeMap({{1, makeMap({{1, 10101}, {2, 10102}, {3, 10103}})},
                           {2, makeMap({{1, 10201}, {2, 10202}})}});
    struct Case {
        const char* name;
        Value progress;
        int64_t level;
        int64_t current;
        int64_t passed;
    };
    const Case cases[] = {
        {"fresh player", makeTable(), 1, 1, 0},
        {"chapter 1 under way", makeMap({{1, makeMap({{1, 3}, {2, 0}})}}), 5, 1, 0},
        {"chapter 1 done, level too low", makeMap({{1, makeMap({{1, 3}, {2, 0}, {3, 1}})}}), 7, 1,
         1},
        {"chapter 1 done, level 8", makeMap({{1, makeMap({{1, 3}, {2, 0}, {3, 1}})}}), 8, 2, 1},
        {"chapter 2 under way",
         makeMap({{1, makeMap({{1, 3}, {2, 0}, {3, 1}})}, {2, makeMap({{1, 2}})}}), 9, 2, 1},
        {"every chapter done",
         makeMap({{1, makeMap({{1, 3}, {2, 0}, {3, 1}})}, {2, makeMap({{1, 2}, {2, 3}})}}), 9, 2,
         2},
        {"a negative entry is no pass", makeMap({{1, makeMap({{1, 3}, {2, -1}, {3, 1}})}}), 9, 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config::currentChapter(index, instance, c.progress, c.level), c.current);
        EXPECT_EQ(config::passedChapterCount(index, c.progress), c.passed);
    }
}

TEST_F(StageShipped, ChapterRewardOffers) {
    Value normal = config::rowsWith(table("instance_chapter_reward"), "id", 1);
    struct Case {
        const char* name;
        Value rewarded;
        int64_t passed;
        int64_t chapter;
        bool claimable;
    };
    const Case cases[] = {
        {"two chapters passed", makeTable(), 2, 3, false},
        {"three chapters passed", makeTable(), 3, 3, true},
        {"first rewarded", makeList({3}), 5, 6, false},
        {"rewarded out of order", makeList({6, 3}), 12, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto offer = config::chapterRewardOffer(normal, c.rewarded, c.passed);
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->chapter, c.chapter);
        EXPECT_EQ(offer->claimable, c.claimable);
        EXPECT_EQ(offer->passed, c.passed);
    }
    EXPECT_EQ(config::chapterRewardOffer(normal, makeTable(), 0)->reward.getInt(1), 6);
    EXPECT_FALSE(config::chapterRewardOffer(normal, makeList({3, 6, 10, 16, 20}), 20));
    // Rows in any order are offered by their chapter.
    Value shuffled = makeList({makeMap({{"chapter", 6}, {"reward", makeList({7, 1})}}),
                               makeMap({{"chapter", 3}, {"reward", makeList({6, 1})}})});
    EXPECT_EQ(config::chapterRewardOffer(shuffled, makeTable(), 0)->chapter, 3);
}

TEST(PreviewDrops, FirstClearEntriesUntilTheStageHasStars) {
    Value row = makeMap(
        {{"firstDrops",
          makeList({makeList({10002, 20, 1}), makeList({101, 2, 0}), makeList({914, 1, 1})})},
         {"items",
          makeList({makeList({101, 1, 10}), makeList({914, 3, 20}), makeList({902, 1, 1})})}});
    auto ids = [](const std::vector<config::Drop>& drops) {
        std::vector<std::pair<int64_t, bool>> out;
        for (const auto& d : drops)
            out.emplace_back(d.id, d.firstClear);
        return out;
    };
    using V = std::vector<std::pair<int64_t, bool>>;
    EXPECT_EQ(ids(config::previewDrops(row, false)),
              (V{{10002, true}, {914, true}, {101, false}, {902, true}}));
    EXPECT_EQ(ids(config::previewDrops(row, true)), (V{{101, false}, {914, false}, {902, true}}));
    auto single = config::previewDrops(makeMap({{"items", makeList({10001, 10000, 30})}}), true);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].count, 10000);
}

}  // namespace
