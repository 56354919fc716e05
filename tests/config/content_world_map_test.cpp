// Content check of the shipped world map tables: twelve maps on a 3 by 4 grid with the maps they
// activate, their cities on them, and enemies by type and level. No screen reads them; they load
// and keep the form their data has.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "content_check.h"
#include "shipped_tables.h"

namespace {

class WorldMapContent : public ShippedTables {};

// Takes a cell that holds either one id or a list of ids, so callers need not know which form a
// row uses. A nil cell gives an empty set, and repeated ids collapse into one. The set is sorted,
// which callers use to read the smallest and largest id.
std::set<int64_t> idsOf(const Value& cell) {
    std::set<int64_t> out;
    if (cell.isNumber()) out.insert(cell.toInt());
    if (const Table* t = cell.tablePtr())
        t->forEachIndex([&](int64_t, const Value& id) { out.insert(id.toInt()); });
    return out;
}

TEST_F(WorldMapContent, MapsOnTheGridWithTheMapsTheyActivate) {
    Value maps = table("world_map");
    ASSERT_EQ(maps.asTable().length(), 12u);
    // The maps form a chain with one side branch: 1 to 6 in order, then 6 opens both 7 and 8, and
    // 7 leads on through 11, 9 and 10 to 12. Maps 8 and 12 activate nothing. Each map from 2 to 12
    // is activated by exactly one other, so a changed entry can leave a map unreachable.
    const std::map<int64_t, std::set<int64_t>> activates = {
        {1, {2}},  {2, {3}},  {3, {4}},   {4, {5}},  {5, {6}}, {6, {7, 8}},
        {7, {11}}, {9, {10}}, {10, {12}}, {11, {9}}, {8, {}},  {12, {}}};
    const std::set<std::string> regions = {"tianyuan", "tianyuanwan", "chengmen", "tianyuanye",
                                           "youansenlin"};
    std::set<std::pair<int64_t, int64_t>> cells;
    std::map<std::string, int> regionMaps;
    for (int64_t m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        Value r = row("world_map", m);
        const std::string n = std::to_string(m);
        EXPECT_EQ(r.getString("a1"), "res/img/daditu/" + n + ".astc");
        // The pair is read by position from 1: x is the column, 0 to 2, and y the row, 0 to 3.
        const int64_t x = r.get("a2").getInt(1), y = r.get("a2").getInt(2);
        EXPECT_TRUE(x >= 0 && x <= 2 && y >= 0 && y <= 3) << x << "," << y;
        cells.insert({x, y});
        const auto a3 = idsOf(r.get("a3"));
        // The empty test has to come first, because begin and rbegin of an empty set must not be
        // dereferenced.
        EXPECT_TRUE(!a3.empty() && a3.size() <= 4 && *a3.begin() >= 1 && *a3.rbegin() <= 12);
        EXPECT_EQ(r.getInt("a4"), 10);
        EXPECT_TRUE(regions.contains(r.getString("a5"))) << r.getString("a5");
        ++regionMaps[r.getString("a5")];
        EXPECT_EQ(r.getString("a6"), "ani/eff_ui/ui_dt_sjdyun/actor");
        EXPECT_EQ(r.getString("a7"), "sjdt_map_name_" + n);
        // Map 8 has no pictures of its own and no cities.
        EXPECT_EQ(r.getString("a8"), m == 8 ? "" : "ccbResources/ui/datu/tz_sy_" + n + ".astc");
        EXPECT_EQ(r.getString("a9"), m == 8 ? "" : "ccbResources/ui/datu/tz_bt_" + n + ".astc");
        EXPECT_EQ(r.get("citys").isNil(), m == 8);
        // A map that activates nothing may have no activeMapId at all, since idsOf turns nil into
        // the empty set expected for 8 and 12.
        EXPECT_EQ(idsOf(r.get("activeMapId")), activates.at(m));
        const Value reward = r.get("reward");
        // An assertion rather than an expectation, as the four entries are read by position below.
        ASSERT_EQ(reward.asTable().length(), 4u);
        EXPECT_TRUE(deepEquals(reward.get(1), fixture::table("[10002, 100]")));
        EXPECT_TRUE(deepEquals(reward.get(2), fixture::table("[970, 1]")));
        EXPECT_TRUE(deepEquals(reward.get(3), fixture::table("[10001, 20000]")));
        const int64_t chest = reward.get(4).getInt(1);
        EXPECT_TRUE(chest == 4052 || chest == 4105 || chest == 4106) << chest;
        EXPECT_EQ(reward.get(4).getInt(2), 5);
    }
    // A repeated cell would collapse in the set, so twelve distinct pairs within the 3 by 4 range
    // fill the grid.
    EXPECT_EQ(cells.size(), 12u);  // every grid cell once
    for (const auto& [region, count] : regionMaps)
        EXPECT_TRUE(count == 2 || count == 3) << region;
}

TEST_F(WorldMapContent, EveryCityLiesOnTheMapThatListsIt) {
    Value cities = table("world_map_city");
    // City id to the map that lists it. emplace refuses a second entry for the same city, which is
    // how a city listed on two maps is found.
    std::map<int64_t, int64_t> listedBy;
    for (int64_t m = 1; m <= 12; ++m)
        for (int64_t c : idsOf(row("world_map", m).get("citys"))) {
            EXPECT_TRUE(listedBy.emplace(c, m).second) << "city " << c << " listed twice";
            // The link is checked from both ends: the map lists the city, and the city's mapId
            // names that map.
            EXPECT_EQ(row("world_map_city", c).getInt("mapId"), m) << "city " << c;
        }
    const int64_t count = static_cast<int64_t>(cities.asTable().length());
    // Every listed city was counted once, so equal sizes mean that no city is left off the maps.
    EXPECT_EQ(static_cast<int64_t>(listedBy.size()), count);
    const std::map<int64_t, std::string> village = {{1, "res/img/daditu/xinshoucun.astc"},
                                                    {2, "res/img/daditu/cheng_xiao_n.astc"},
                                                    {3, "res/img/daditu/cheng_n.astc"}};
    for (int64_t c = 1; c <= count; ++c) {
        SCOPED_TRACE(c);
        Value r = row("world_map_city", c);
        // Stops the test before village.at below, which would throw for an unknown kind.
        ASSERT_TRUE(village.contains(r.getInt("a1")));
        EXPECT_EQ(r.getString("a5"), village.at(r.getInt("a1")));
        EXPECT_EQ(r.getString("a8"), "ditu_cc_name_" + std::to_string(c));
        for (int64_t other : idsOf(r.get("a2"))) {
            EXPECT_NE(other, c);
            EXPECT_TRUE(row("world_map_city", other).isTable()) << other;
        }
    }
}

TEST_F(WorldMapContent, EnemiesByTypeAndLevel) {
    Value enemies = table("world_map_enemy");
    auto f = content::checkKeyFields("world_map_enemy", enemies, {"id", "enemyLevel"});
    EXPECT_TRUE(f.empty()) << joinLines(f);
    enemies.asTable().forEach([&](const Value& key, const Value& r) {
        SCOPED_TRACE(key.describe());
        EXPECT_GE(key.toInt(), 3);  // the designers' sheet rows
        const std::string type = std::to_string(r.getInt("id"));
        // Type 5 at level 12, for example, needs the name key shuaguai_name_5_12 and the type key
        // shuaguai_leixing_5.
        EXPECT_EQ(r.getString("a4"),
                  "shuaguai_name_" + type + "_" + std::to_string(r.getInt("enemyLevel")));
        EXPECT_EQ(r.getString("a5"), "shuaguai_leixing_" + type);
        // Each library: a count, then (item id, weight, count) whose weights sum to 100.
        r.get("randLib").asTable().forEachIndex([&](int64_t, const Value& lib) {
            int64_t weights = 0;
            lib.asTable().forEachIndex([&](int64_t at, const Value& e) {
                // Position 1 is the count, not an item, so the sum starts at position 2. Two items
                // with weights 40 and 60 would give the required 100.
                if (at > 1) weights += e.getInt(2);
            });
            EXPECT_EQ(weights, 100);
        });
    });
}

}  // namespace
