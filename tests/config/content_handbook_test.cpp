// Content checks of the shipped collection (handbook) tables: the category pages, stages and
// levels as the game fixes them, and the sample's hero groups in their form.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/handbook.h"
#include "config/item_count.h"
#include "config/row_index.h"
#include "content_check.h"
#include "shipped_tables.h"

namespace {

using config::ItemCount;

// Holds the shipped collection tables to values written out in the tests, then checks that the
// tables agree with each other. The first two tests compare every listed row of the page, stage
// and level tables with a literal array or a formula. The third takes the hero pages from
// `tujian_config`, the groups from `tujian_card` and the number of stages from
// `tujian_card_level`, and joins them by id. The tests share no state and can run in any order,
// but a change to one table can fail the third test as well as its own.
class HandbookContent : public ShippedTables {};

// A nil cell becomes nullopt, which keeps a missing reward apart from a pair whose count is 0. The
// expected rows can then use `none` for cells that must stay empty.
std::optional<ItemCount> pairOf(const Value& row, const char* cell) {
    Value v = row.get(cell);
    if (v.isNil()) return std::nullopt;
    return config::firstItemCount(v);
}

TEST_F(HandbookContent, CategoryPagesAsGiven) {
    Value pages = table("tujian_config");
    using P = std::optional<ItemCount>;
    const P none;
    const struct {
        int64_t id, subType;
        const char* pageName;
        int64_t maxNumber, exp;
        P reward, subTypeReward, half, all;
    } rows[] = {
        {1, 1, "tujian_type_name_1_1", 19, 5, P{{10001, 1000}}, P{{4204, 5}}, P{{2143, 1}},
         P{{2033, 1}}},
        {1, 2, "tujian_type_name_1_2", 33, 10, P{{10001, 1500}}, P{{4204, 5}}, none, none},
        {1, 3, "tujian_type_name_1_3", 37, 15, P{{10001, 2000}}, P{{4204, 8}}, none, none},
        {1, 4, "tujian_type_name_1_4", 52, 20, P{{10001, 2500}}, P{{4204, 10}}, none, none},
        {1, 5, "tujian_type_name_1_5", 16, 25, P{{10001, 3000}}, P{{4204, 12}}, none, none},
        {2, 13, "tujian_type_name_2_1", 8, 10, P{{10009, 10}}, P{{10009, 2000}}, P{{2142, 1}},
         P{{2032, 1}}},
        {2, 14, "tujian_type_name_2_2", 8, 20, P{{10009, 20}}, P{{10009, 3000}}, none, none},
        {2, 15, "tujian_type_name_2_3", 8, 30, P{{10009, 30}}, P{{10009, 5000}}, none, none},
        {2, 16, "tujian_type_name_2_4", 12, 40, P{{10009, 40}}, P{{4365, 50}}, none, none},
        {2, 17, "tujian_type_name_2_5", 12, 50, P{{10009, 50}}, P{{4365, 100}}, none, none},
        {3, 14, "tujian_type_name_3_1", 2, 50, P{{657, 10}}, P{{973, 10}}, P{{2141, 1}},
         P{{2031, 1}}},
        {3, 15, "tujian_type_name_3_2", 2, 80, P{{657, 20}}, P{{973, 10}}, none, none},
        {3, 16, "tujian_type_name_3_3", 10, 100, P{{657, 30}}, P{{657, 300}}, none, none},
        {3, 17, "tujian_type_name_3_4", 17, 200, P{{657, 40}}, P{{657, 500}}, none, none},
        {4, 1, nullptr, 16, 100, P{{10002, 50}}, P{{10002, 1000}}, P{{2029, 1}}, P{{8382, 1}}},
        {5, 1, "tujian_card_fenlei_1", 17, 0, none, P{{972, 50}}, P{{2030, 1}}, P{{2034, 1}}},
        {5, 2, "tujian_card_fenlei_2", 10, 0, none, P{{972, 50}}, none, none},
    };
    // Stops the test on a wrong row count, before the loop asks for rows that may not be there. A
    // new page needs a new entry in the array above.
    ASSERT_EQ(pages.asTable().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& g = rows[i];
        // The table's keys start at 2, so the array's order is the table's order: index 0 is key 2
        // and the last index, 16, is key 18.
        const int64_t key = static_cast<int64_t>(i) + 2;
        SCOPED_TRACE(key);
        Value r = row("tujian_config", key);
        EXPECT_EQ(r.getInt("id"), g.id);
        EXPECT_EQ(r.getInt("subType"), g.subType);
        // Whether the cell is empty is checked by itself, since the page with id 4 must have no
        // name. The text is then compared just for the pages that have one.
        EXPECT_EQ(r.get("pageName").isNil(), g.pageName == nullptr);
        if (g.pageName) {
            EXPECT_EQ(r.getString("pageName"), g.pageName);
        }
        EXPECT_EQ(r.getInt("maxNumber"), g.maxNumber);
        EXPECT_EQ(r.getInt("exp"), g.exp);
        EXPECT_EQ(pairOf(r, "reward"), g.reward);
        EXPECT_EQ(pairOf(r, "subTypeReward"), g.subTypeReward);
        // These two rewards stand on the first row of each id alone. The other rows expect `none`,
        // so a reward repeated further down fails.
        EXPECT_EQ(pairOf(r, "type50reward"), g.half);
        EXPECT_EQ(pairOf(r, "type100reward"), g.all);
    }
}

TEST_F(HandbookContent, StagesAndLevelsAsGiven) {
    Value stages = table("tujian_card_level");
    const struct {
        int64_t exp, type, param;
        ItemCount reward;
    } given[] = {{10, 1, 1, {601, 50}}, {20, 2, 30, {631, 20}}, {30, 3, 5, {602, 50}},
                 {40, 1, 3, {602, 50}}, {50, 2, 40, {632, 20}}, {60, 3, 7, {603, 50}},
                 {70, 1, 5, {633, 20}}};
    // The loop bound 7 below is a literal that has to match this array, so a new stage means a new
    // entry here and a new bound there.
    ASSERT_EQ(stages.asTable().length(), std::size(given));
    for (int64_t s = 1; s <= 7; ++s) {
        SCOPED_TRACE(s);
        Value r = row("tujian_card_level", s);
        EXPECT_EQ(r.getInt("exp"), given[s - 1].exp);
        EXPECT_EQ(r.getInt("type"), given[s - 1].type);
        EXPECT_EQ(r.getInt("param"), given[s - 1].param);
        EXPECT_EQ(config::firstItemCount(r.get("reward")), given[s - 1].reward);
    }

    Value levels = table("tujian_level");
    ASSERT_EQ(levels.asTable().length(), 40u);
    for (int64_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        Value r = row("tujian_level", n);
        // One formula serves both cells: level 1 has 100, level 2 has 140 and level 40 has 100 +
        // 40 * 39 = 1660, and the reward is the same number of item 10002.
        const int64_t exp = 100 + 40 * (n - 1);
        EXPECT_EQ(r.getInt("exp"), exp);
        EXPECT_EQ(config::itemCounts(r.get("reward")), (std::vector<ItemCount>{{10002, exp}}));
    }
    // Level 40 is the top: no further level-up, and its row never shows.
    auto top = config::collectionLevelUp(levels, fixture::table(R"({"level": 40, "exp": 5000})"));
    EXPECT_TRUE(top.atTop);
    EXPECT_FALSE(top.claimable);
    // 1620 is 100 + 40 * 38, the exact exp of level 39, so this pins the boundary: reaching the
    // number is enough and no surplus is needed.
    auto last = config::collectionLevelUp(levels, fixture::table(R"({"level": 39, "exp": 1620})"));
    EXPECT_TRUE(last.claimable);
}

// Every hero page lists its groups 1..n, as many as its page completes with, and every group
// has the cells of all its stages.
TEST_F(HandbookContent, HeroGroupsFillTheirPages) {
    Value groups = table("tujian_card");
    auto f = content::checkKeyFields("tujian_card", groups, {"id", "groupId"});
    EXPECT_TRUE(f.empty()) << joinLines(f);

    // Nested by page and then by group, so `byPage.get(id)` below hands over all groups of one
    // page.
    Value byPage = config::indexRows(groups, {{"id"}, {"groupId"}});
    Value heroPages = config::rowsWith(table("tujian_config"), "id", Value(int64_t{5}));
    // The hero pages are indexed by position, so their subTypes run 1, 2, ...
    std::set<int64_t> subTypes;
    heroPages.asTable().forEachIndex(
        [&](int64_t, const Value& page) { subTypes.insert(page.getInt("subType")); });
    EXPECT_EQ(subTypes, (std::set<int64_t>{1, 2}));
    // Taken from the stage table and not written as 7, so adding a stage there makes every group's
    // `maxLevel` fail until the groups follow.
    const int64_t stages = config::consecutiveFromOne(table("tujian_card_level"));
    // Entry s is the whole `attr` cell of stage s, a list of {attribute id, value} pairs: stage 1
    // holds the single pair 4 with 6.
    const Value sharedStages =
        fixture::table("[[[4, 6]], [[5, 2.8]], [[6, 4]], [[7, 2]], [[8, 1.5]]]");
    size_t walked = 0;
    heroPages.asTable().forEachIndex([&](int64_t, const Value& page) {
        const int64_t id = page.getInt("subType");
        Value pageGroups = byPage.get(id);
        const auto shown = config::shownHeroGroups(pageGroups);
        // Together with the next line this ties three numbers: the groups shown, the page's
        // `maxNumber` and the rows in the table. A group that `shownHeroGroups` left out would
        // break the second equality.
        EXPECT_EQ(static_cast<int64_t>(shown.size()), page.getInt("maxNumber")) << id;
        EXPECT_EQ(shown.size(), pageGroups.asTable().size()) << id;
        for (const Value& g : shown) {
            ++walked;
            const int64_t group = g.getInt("groupId");
            SCOPED_TRACE("group " + std::to_string(id) + "_" + std::to_string(group));
            EXPECT_EQ(g.getString("groupName"),
                      "tujian_card_fenzu_" + std::to_string(id) + "_" + std::to_string(group));
            EXPECT_EQ(g.getInt("maxLevel"), stages);
            const size_t heroes = g.get("heroIds").asTable().length();
            EXPECT_GE(heroes, 2u);
            EXPECT_LE(heroes, 4u);
            for (int64_t s = 1; s <= g.getInt("maxLevel"); ++s) {
                Value pairs = g.get("attr" + std::to_string(s));
                // Inside a lambda this returns from the lambda only: the rest of this page's
                // groups go unchecked, while the next page is still walked.
                ASSERT_TRUE(pairs.isTable()) << s;
                // The first five stages are the same for every group. Later ones may differ, so
                // for them just the attribute ids are checked.
                if (s <= 5) {
                    EXPECT_TRUE(deepEquals(pairs, sharedStages.get(s))) << s;
                }
                // Attribute ids of hp, attack, magic attack, defence and magic defence.
                pairs.asTable().forEachIndex([&](int64_t, const Value& p) {
                    EXPECT_GE(p.getInt(1), 4);
                    EXPECT_LE(p.getInt(1), 8);
                });
            }
        }
    });
    // The walk reaches groups through their pages. A group whose `id` belongs to no hero page
    // would never be visited, and shows up here as a difference in the totals.
    EXPECT_EQ(walked, groups.asTable().size());
}

}  // namespace
