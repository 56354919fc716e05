// Content checks of the shipped stage, star-chest, chapter-reward and trial tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "config/item_count.h"
#include "config/row_index.h"
#include "config/stage.h"
#include "config/tower.h"
#include "content_check.h"
#include "def/game_def.h"
#include "shipped_tables.h"

namespace {

// Compares the shipped stage, star-chest, chapter-reward, coin trial, race, chaos and tower tables
// with fixed numbers and with each other. The tests fetch rows by table name and key, then either
// expect exact values or collect a line of text per bad row and expect the list to be empty, so
// one run names the bad rows together. The fixture adds no state of its own; it only builds a
// nested lookup of stage ids, which the uniqueness and star-chest tests use to walk chapters. No
// test depends on the result of another.
class StageContent : public ShippedTables {
protected:
    // The derived lookup of stages: type -> chapter -> place -> instance id.
    Value stageIndex() {
        // The walk relies on table values being shared: node starts as idx and steps down, yet
        // what is set through node is found again in the returned idx.
        Value idx = makeTable();
        table("instance").asTable().forEach([&](const Value& id, const Value& r) {
            Value keys[] = {r.get("dungeonType"), Value(r.getInt("chapter")),
                            Value(r.getInt("idx"))};
            Value node = idx;
            for (int i = 0; i < 2; ++i) {
                // The two outer levels are created on first use. A row of type 1, chapter 2, place
                // 3 makes idx[1], then idx[1][2], and its id lands at idx[1][2][3].
                if (!node.get(keys[i]).isTable()) node.set(keys[i], makeTable());
                node = node.get(keys[i]);
            }
            // A second row with the same three keys silently replaces the first here, so
            // duplicates cannot be seen in this index and need a check on the raw rows.
            node.set(keys[2], id);
        });
        return idx;
    }
};

TEST_F(StageContent, EveryBattleModeHasAStageAndTheNamedIdsExist) {
    std::set<int64_t> modes;
    table("instance").asTable().forEach([&](const Value&, const Value& r) {
        modes.insert(r.getInt("dungeonType"));
    });
    std::set<int64_t> all{100, 101, 102, 103, 104, 105, 999};
    for (int64_t t = 0; t <= 13; ++t)
        all.insert(t);
    // Equality of the two sets works both ways: a mode without a stage fails, and so does a stage
    // whose mode is not listed. Adding a mode to the table means adding it here too.
    EXPECT_EQ(modes, all);
    const std::pair<int64_t, int64_t> named[] = {
        {1, 999},   {10085, 100}, {10086, 101}, {10090, 103}, {10091, 104}, {10092, 105},
        {10101, 1}, {80101, 8},   {90000, 9},   {120100, 12}, {120200, 12}, {120300, 12}};
    // The fallback of -1 is not among the expected types, so an absent dungeonType cell cannot
    // pass for a match.
    for (auto [id, type] : named)
        EXPECT_EQ(row("instance", id).getInt("dungeonType", -1), type) << id;
    for (int w = 1; w <= 7; ++w)
        EXPECT_EQ(row("instance", 90000 + w).getInt("idx"), w);
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(row("instance", 120000 + 100 * t).getString("useOtherCfg"),
                  "tower_" + std::to_string(t));
}

// Works in two steps: the raw rows are checked for duplicate keys and for ids that break the
// numbering, then the derived index is checked for gaps in chapters and places.
TEST_F(StageContent, ChapteredIdsAndPlacesAreUniqueAndConsecutive) {
    std::set<std::tuple<int64_t, int64_t, int64_t>> seen;
    std::vector<std::string> bad;
    table("instance").asTable().forEach([&](const Value& id, const Value& r) {
        auto key = std::make_tuple(r.getInt("dungeonType"), r.getInt("chapter"), r.getInt("idx"));
        // insert reports false in second when the key was already there, so the later row of a
        // pair is the one named.
        if (!seen.insert(key).second)
            bad.push_back(id.describe() + ": same type, chapter and place as another");
        // The id is type * 10000 + chapter * 100 + place, so type 8, chapter 1, place 3 must be
        // 80103. Rows without a chapter cell are exempt from this rule but not from the duplicate
        // check.
        if (!r.get("chapter").isNil() &&
            id.toInt() != std::get<0>(key) * 10000 + std::get<1>(key) * 100 + std::get<2>(key))
            bad.push_back(id.describe() + ": id does not follow type, chapter, place");
    });
    EXPECT_TRUE(bad.empty()) << joinLines(bad);

    Value idx = stageIndex();
    for (int type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        Value chapters = idx.get(type);
        // The run counted from 1 has to be as long as the table is large. With keys 1, 2 and 4 the
        // run would be 2 and the size 3, so a gap or a stray key fails.
        EXPECT_EQ(config::consecutiveFromOne(chapters),
                  static_cast<int64_t>(chapters.asTable().size()));
        chapters.asTable().forEach([&](const Value& ch, const Value& places) {
            SCOPED_TRACE(ch.describe());
            const int64_t n = config::consecutiveFromOne(places);
            EXPECT_EQ(n, static_cast<int64_t>(places.asTable().size()));
            // The index holds ids, so the first place is looked up again in the instance table.
            // Only that row's totalCount is compared with the number of places in the chapter.
            EXPECT_EQ(row("instance", places.get(1)).getInt("totalCount"), n);
        });
    }
    EXPECT_GE(idx.get(1).asTable().size(), 2u);
    EXPECT_GE(idx.get(2).asTable().size(), 1u);
    EXPECT_EQ(idx.get(4).asTable().size(), 7u);                     // a stage per weekday
    EXPECT_EQ(config::consecutiveFromOne(idx.getPath({6, 1})), 5);  // variants drawn at random
    EXPECT_EQ(config::consecutiveFromOne(idx.getPath({8, 1})), 15);
    for (int p = 1; p <= 15; ++p)
        EXPECT_EQ(idx.getPath({8, 1, p}).toInt() % 100, p);
}

TEST_F(StageContent, MonsterEntriesNameUnitsThatCanBeBuilt) {
    // Attribute rows are found by card id and then star, which lets the loop below ask for one
    // exact pair at a time.
    Value attrs = config::indexRows(table("card_attr"), {{"id"}, {"star"}});
    std::vector<std::string> bad;
    table("instance").asTable().forEach([&](const Value& id, const Value& r) {
        for (const char* cell : {"round1Monsters", "round2Monsters", "round3Monsters"}) {
            Value wave = r.get(cell);
            // An absent wave is allowed, since a stage may have fewer than three. A cell that is
            // present but yields no unit is reported.
            if (wave.isNil()) continue;
            auto w = config::waveOf(wave);
            if (w.units.empty()) bad.push_back(id.describe() + "." + cell + ": no unit");
            for (const auto& u : w.units) {
                // A unit needs both its card row and an attribute row for its very star; a known
                // card at a star without attributes is still reported.
                if (!row("card", u.cardId).isTable() ||
                    !attrs.getPath({u.cardId, u.star}).isTable())
                    bad.push_back(id.describe() + "." + cell + ": " + std::to_string(u.cardId) +
                                  " star " + std::to_string(u.star) + " cannot be built");
                if (u.quality < 1 || u.quality > 11) bad.push_back(id.describe() + ": quality");
            }
        }
        if (!tsv::dataRow("instance_info", id).isTable())
            bad.push_back(id.describe() + ": no instance_info row");
        // A second wave requires a first one, so a stage cannot begin with an empty opening round.
        if (!r.get("round2Monsters").isNil() && r.get("round1Monsters").isNil())
            bad.push_back(id.describe() + ": gap");
    });
    EXPECT_TRUE(bad.empty()) << joinLines(bad);
    // Every chaptered or trial mode can start a battle from its own waves.
    for (int64_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 999}) {
        bool any = false;
        table("instance").asTable().forEach([&](const Value&, const Value& r) {
            // One stage with a first wave is enough for the mode; the flag stays set once such a
            // row has been seen.
            any = any || (r.getInt("dungeonType") == type && !r.get("round1Monsters").isNil());
        });
        EXPECT_TRUE(any) << type;
    }
}

TEST_F(StageContent, LeadingNormalStages) {
    for (int64_t id = 10101; id <= 10104; ++id) {
        SCOPED_TRACE(id);
        Value r = row("instance", id);
        EXPECT_EQ(r.getInt("chapter"), 1);
        // The place is the last two digits of the id: 10103 gives 3. The loop covers four stages,
        // while totalCount says the chapter has five.
        EXPECT_EQ(r.getInt("idx"), id - 10100);
        EXPECT_EQ(r.getInt("totalCount"), 5);
        EXPECT_EQ(r.getInt("level"), 1);
        EXPECT_EQ(r.getInt("cost"), 6);
        EXPECT_GE(r.getInt("coin"), 347);
        EXPECT_LE(r.getInt("coin"), 389);
        EXPECT_GE(r.getInt("exp"), 350);
        EXPECT_LE(r.getInt("exp"), 425);
        EXPECT_GE(r.getNumber("damageC"), 0.3);
        EXPECT_LE(r.getNumber("damageC"), 0.7);
        EXPECT_GE(r.getNumber("hpC"), 0.35);
        EXPECT_LE(r.getNumber("hpC"), 1);
        EXPECT_GE(r.getInt("enemyMP"), 300);
        EXPECT_LE(r.getInt("enemyMP"), 700);
        EXPECT_TRUE(r.getInt("playerMP") == 0 || r.getInt("playerMP") == 200);
        EXPECT_EQ(r.get("items").asTable().length(), 2u);
        EXPECT_EQ(r.get("itemsLib").asTable().length(), 1u);
        EXPECT_EQ(r.get("itemsLib").get(1).asTable().length(),
                  3u);  // a leading number and two entries
        const size_t drops = r.get("firstDrops").asTable().length();
        EXPECT_TRUE(drops == 4 || drops == 5);
        // The third number of a drop entry is 1 for the first entry and must differ from 1 in the
        // ones after it, which the loop from 2 checks.
        EXPECT_EQ(r.get("firstDrops").get(1).getInt(3), 1);
        for (int k = 2; k <= static_cast<int>(drops); ++k)
            EXPECT_NE(r.get("firstDrops").get(k).getInt(3), 1);
    }
    EXPECT_EQ(row("instance", 10101).get("round1Monsters").asTable().length(), 3u);
}

TEST_F(StageContent, StarChestsOfEveryStoryChapter) {
    // The lookup path is stage type, chapter, box type, box id. Box type 1 holds the three star
    // chests and box type 2 the single full-star reward under box id 1.
    Value stars =
        config::indexRows(table("instance_star"), {{"id"}, {"chapter"}, {"boxType"}, {"boxId"}});
    Value idx = stageIndex();
    for (int type = 1; type <= 3; ++type)
        idx.get(type).asTable().forEach([&](const Value& ch, const Value&) {
            SCOPED_TRACE(std::to_string(type) + "/" + ch.describe());
            for (int b = 1; b <= 3; ++b) {
                Value reward = stars.getPath({type, ch, 1, b}).get("reward");
                // Inside a lambda this assertion leaves only the lambda, so a missing reward ends
                // the checks of one chapter and the walk goes on with the next.
                ASSERT_TRUE(reward.isTable());
                // A star chest gives a list of pairs, the full-star reward one pair.
                EXPECT_TRUE(tsv::fits(reward, tsv::CellKind::Pairs));
            }
            EXPECT_TRUE(
                tsv::fits(stars.getPath({type, ch, 2, 1}).get("reward"), tsv::CellKind::Pair));
        });
    using Counts = std::vector<config::ItemCount>;
    // The lists are compared as vectors, so the order of the items matters as well as their ids
    // and counts.
    EXPECT_EQ(config::itemCounts(stars.getPath({1, 1, 1, 1}).get("reward")),
              (Counts{{902, 5}, {10001, 5000}, {914, 5}}));
    EXPECT_EQ(config::itemCounts(stars.getPath({1, 1, 1, 2}).get("reward")),
              (Counts{{10001, 10000}, {10002, 35}, {914, 5}, {601, 30}}));
    EXPECT_EQ(config::itemCounts(stars.getPath({1, 1, 1, 3}).get("reward")),
              (Counts{{914, 10}, {10001, 10000}, {10002, 25}, {970, 1}}));
    const int64_t full[] = {101, 106, 107, 115};
    // full starts at index 0 and chapters at 1: chapter 3 reads full[2] and expects five of item
    // 107.
    for (int ch = 1; ch <= 4; ++ch)
        EXPECT_EQ(config::firstItemCount(stars.getPath({1, ch, 2, 1}).get("reward")),
                  (config::ItemCount{full[ch - 1], 5}));
    EXPECT_EQ(table("instance_star").asTable().get(1).isNil(), true);  // keys begin at 2
}

TEST_F(StageContent, ChapterRewardsAreTheFullTable) {
    // Each entry is the row's id, its chapter cell and the item given; the count is 1 throughout.
    const int64_t expected[15][3] = {{1, 3, 6},      {1, 6, 7},      {1, 10, 8},    {1, 16, 15},
                                     {1, 20, 17},    {2, 3, 22},     {2, 6, 21},    {2, 10, 20},
                                     {2, 16, 26},    {2, 20, 27},    {3, 3, 40013}, {3, 6, 40014},
                                     {3, 10, 40015}, {3, 16, 40016}, {3, 20, 40045}};
    EXPECT_EQ(table("instance_chapter_reward").asTable().size(), 15u);
    // Row keys start at 2, so key k belongs to entry k - 2: key 7 reads entry 5, which is {2, 3,
    // 22}. With the size fixed at 15, keys 2 to 16 leave room for no other row.
    for (int k = 2; k <= 16; ++k) {
        SCOPED_TRACE(k);
        Value r = row("instance_chapter_reward", k);
        EXPECT_EQ(r.getInt("id"), expected[k - 2][0]);
        EXPECT_EQ(r.getInt("chapter"), expected[k - 2][1]);
        EXPECT_EQ(config::itemCounts(r.get("reward")),
                  (std::vector<config::ItemCount>{{expected[k - 2][2], 1}}));
    }
}

TEST_F(StageContent, CoinTrialTablesFollowTheirRules) {
    EXPECT_EQ(table("damage_reward").asTable().size(), 103u);
    EXPECT_EQ(table("instance_silver_damage_gold").asTable().size(), 103u);
    for (int n = 1; n <= 103; ++n) {
        // Damage grows by 20000 a step. Step 30 is exactly 600000 and still gives 20, step 31 is
        // 620000 and gives 40.
        const int64_t hurt = 20000 * n, gold = hurt <= 600000 ? 20 : 40;
        EXPECT_EQ(row("damage_reward", n).getInt("hurt"), hurt) << n;
        EXPECT_EQ(row("damage_reward", n).getInt("reward"), gold) << n;
        // The same reward is stored twice under different keys: damage_reward goes by step number,
        // this table by the damage itself.
        EXPECT_EQ(row("instance_silver_damage_gold", hurt).getInt("gold"), gold) << n;
    }
    struct Bracket {
        int64_t low, maxDamage, base;
        double factor;
    };
    // Each low is one above the previous maxDamage, so no whole damage value falls between
    // brackets. Base plus factor times damage also agrees at the joins: at 50000, 20000 + 0.5 *
    // 50000 and 35000 + 0.2 * 50000 are both 45000. Changing one base or factor alone breaks that.
    const Bracket brackets[] = {
        {0, 50000, 20000, 0.5},           {50001, 500000, 35000, 0.2},
        {500001, 1000000, 85000, 0.1},    {1000001, 1400000, 135000, 0.05},
        {1400001, 5000000, 135000, 0.05}, {5000001, 50000000, 135000, 0.05}};
    EXPECT_EQ(table("instance_silver").asTable().size(), 6u);
    for (const Bracket& b : brackets) {
        Value r = row("instance_silver", b.low);
        EXPECT_EQ(r.getInt("maxDamage"), b.maxDamage) << b.low;
        EXPECT_EQ(r.getInt("rewardBase"), b.base) << b.low;
        EXPECT_DOUBLE_EQ(r.getNumber("rewardFactor"), b.factor) << b.low;
    }
}

// The race runs from the first start offset to the goal along one long map; its enemies stand
// on the course, and the marked table names two kinds of them, one per mark.
TEST_F(StageContent, RaceStagesLieOnTheCourseAndTwoOfTheirKindsAreMarked) {
    const double start = game::SAIPAO_SETTINGS.startOffPosTb[0].x;
    const double goal = game::SAIPAO_SETTINGS.targetPos.x;
    std::set<std::string> raceAnis;
    int races = 0;
    table("instance").asTable().forEach([&](const Value& id, const Value& r) {
        if (r.getInt("dungeonType") != 6) return;
        ++races;
        SCOPED_TRACE(id.describe());
        // The map must be wider than the goal's x, so that the goal lies on it.
        EXPECT_GT(tsv::dataRow("map_info", r.get("mapRes")).getNumber("mapWidth"), goal);
        const Value wave = r.get("round1Monsters");
        for (size_t i = 1; i <= wave.asTable().length(); ++i) {
            // Entries count from 1. Cell 1 of an entry is the card id and cell 6 the x position,
            // which must lie strictly between start and goal.
            const Value e = wave.get(static_cast<int64_t>(i));
            EXPECT_GT(e.getNumber(6), start) << i;
            EXPECT_LT(e.getNumber(6), goal) << i;
            // The animation names of all race enemies are gathered here for the comparison with
            // the marked kinds at the end.
            raceAnis.insert(std::string(row("card", e.get(1)).getString("cardAni")));
        }
    });
    EXPECT_EQ(races, 20);  // five stages for each of the four difficulties
    const Value marks = tsv::data("yjdx_mark");
    ASSERT_EQ(marks.asTable().length(), 2u);
    std::set<std::string> kinds, templates;
    for (int64_t i = 1; i <= 2; ++i) {
        kinds.insert(std::string(marks.get(i).getString("cardAni")));
        templates.insert(std::string(marks.get(i).getString("mark")));
    }
    EXPECT_EQ(templates, (std::set<std::string>{"img_dl", "img_lz"}));
    // The set drops repeats, so a size of 2 proves that the two marks name different kinds.
    EXPECT_EQ(kinds.size(), 2u);
    for (const std::string& k : kinds)
        EXPECT_TRUE(raceAnis.count(k)) << k << " stands in no race";
}

TEST_F(StageContent, ChaosPositionsAndBandits) {
    for (const char* name : {"chaos_1", "chaos_2"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(table(name).asTable().size(), 15u);
        for (int p = 1; p <= 15; ++p) {
            Value r = row(name, p);
            EXPECT_EQ(r.getInt("mountainBandit"), p >= 13 ? 1 : 0) << p;
            if (p >= 13) {
                // Positions 13 to 15 are the bandits. Their beforeInstance must come ahead of
                // closeInstance, and both stay within the 12 ordinary positions.
                EXPECT_LT(r.getInt("beforeInstance"), r.getInt("closeInstance")) << p;
                EXPECT_LE(r.getInt("closeInstance"), 12) << p;
            }
            EXPECT_EQ(r.getInt("playerLevel2"), 80);
            Value coef = r.get("coefficient50");
            // A tolerance is needed because 0.1 has no exact binary form and the difference of two
            // such cells may be off in its last digits.
            EXPECT_NEAR(coef.getNumber(2) - coef.getNumber(1), 0.1, 1e-9) << p;
        }
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(row(name, p).getInt("boxId"), 1);
    }
    using Counts = std::vector<config::ItemCount>;
    EXPECT_EQ(config::itemCounts(row("chaos_1", 1).get("reward")), (Counts{{10001, 10000}}));
    EXPECT_EQ(config::itemCounts(row("chaos_1", 3).get("reward")),
              (Counts{{10001, 10000}, {10006, 100}, {631, 25}}));
    EXPECT_EQ(row("chaos_1", 3).get("playerLevel1Lib").get(1).getInt(1), 2);
    EXPECT_DOUBLE_EQ(row("chaos_1", 2).get("coefficient30").getNumber(1), 0.4);
    EXPECT_EQ(config::itemCounts(row("chaos_2", 3).get("reward")),
              (Counts{{10001, 10000}, {10006, 100}, {632, 25}}));
    EXPECT_EQ(row("chaos_2", 4).getInt("boxId"), 2);
    EXPECT_EQ(config::itemCounts(row("chaos_2", 4).get("reward")), (Counts{{10001, 12500}}));
    EXPECT_EQ(row("chaos_2", 4).get("playerLevel3Lib").get(1).asTable().length(), 7u);
    EXPECT_DOUBLE_EQ(row("chaos_2", 4).get("coefficient100").getNumber(1), 0.55);
}

// The three towers: ten floors each, one wave of buildable enemies led by the boss, the floor
// modifiers and rewards in their forms; tower 3 admits four combination types, floor 3 of tower 2
// two.
TEST_F(StageContent, TowerFloors) {
    Value attrs = config::indexRows(table("card_attr"), {{"id"}, {"star"}});
    for (int64_t tower = 1; tower <= 3; ++tower) {
        const std::string name = config::towerTable(tower);
        SCOPED_TRACE(name);
        Value floors = table(name.c_str());
        EXPECT_EQ(floors.asTable().length(), 10u);
        std::vector<std::string> bad;
        int64_t milestones = 0;
        floors.asTable().forEachIndex([&](int64_t f, const Value& r) {
            const std::string at = name + "[" + std::to_string(f) + "]";
            config::Wave w = config::waveOf(r.get("enemy"));
            // The emptiness test must stand before front(), which is undefined on an empty vector.
            if (w.singleEntry || w.units.empty() || !w.units.front().boss)
                bad.push_back(at + ": no wave led by its boss");
            for (const auto& u : w.units) {
                if (!row("card", u.cardId).isTable() ||
                    !attrs.getPath({u.cardId, u.star}).isTable())
                    bad.push_back(at + ": " + std::to_string(u.cardId) + " cannot be built");
            }
            // The rule runs one way: magic immunity requires buff 992, while floors without that
            // immunity may carry any enemyBuff.
            if (config::floorImmunity(r) == config::FloorImmunity::Magic &&
                r.getInt("enemyBuff") != 992)
                bad.push_back(at + ": magic immunity without its buff 992");
            // An empty table serves as a hero without any combination type. If the floor refuses
            // it, the floor is limited; that must hold for all of tower 3 and for floor 3 of tower
            // 2 alone.
            const bool comboLimited = !config::heroMayJoinFloor(r, makeTable());
            if (comboLimited != (tower == 3 || (tower == 2 && f == 3)))
                bad.push_back(at + ": heroType");
            milestones += !r.get("lineReward").isNil();
        });
        EXPECT_TRUE(bad.empty()) << joinLines(bad);
        EXPECT_GE(milestones, 1);
    }
    // The guards of the first floors, as the towers are described.
    auto guard = [&](int64_t tower) {
        // The lambda returns the unit by value, so it is copied out before the temporary wave that
        // holds it is destroyed.
        return config::waveOf(row(config::towerTable(tower).c_str(), 1).get("enemy")).units.front();
    };
    EXPECT_EQ(guard(1).level, 2);
    EXPECT_EQ(guard(2).quality, 4);
    EXPECT_EQ(guard(3).star, 4);
    EXPECT_EQ(guard(3).quality, 7);
    // Card 7 and card 3 show both answers on the same floor, so a check that let everyone in or
    // kept everyone out would fail.
    EXPECT_TRUE(config::heroMayJoinFloor(row("tower_3", 1), row("card", 7)));
    EXPECT_FALSE(config::heroMayJoinFloor(row("tower_3", 1), row("card", 3)));
}

}  // namespace
