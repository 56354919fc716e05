// Content of the weapon, trick and treasure tables: the wash bands and wash levels as the game
// fixes them, weapons whose strengthening rows cover every level they can reach, tricks with a row
// per star and parts with a row per level, treasures with their bands, stars, suits and master
// steps, and the key fields of the tables that derived lookups re-key.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/item_count.h"
#include "config/treasure.h"
#include "content_check.h"
#include "def/game_def.h"
#include "shipped_tables.h"

namespace {

// The bands of one attribute in one wash table, by quality.
std::map<int64_t, std::pair<double, double>> bands(const Value& table, int64_t attr) {
    // Keyed by quality, so a second row with the same attribute and quality would replace the
    // first instead of adding an entry. Callers compare the map's size or its whole content, which
    // also exposes missing qualities.
    std::map<int64_t, std::pair<double, double>> out;
    table.asTable().forEach([&](const Value&, const Value& r) {
        if (r.getInt("attrId") == attr)
            out[r.getInt("quality")] = {r.getNumber("min"), r.getNumber("max")};
    });
    return out;
}

class GearContent : public ShippedTables {};

TEST_F(GearContent, CritBandsOfWashTableOne) {
    // Compares the doubles exactly, which works because both sides come from short decimals such
    // as 3.21. The next test computes its bounds and needs a tolerance.
    EXPECT_EQ(
        bands(table("weapon_wash_1"), 9),
        (std::map<int64_t, std::pair<double, double>>{
            {2, {1.6, 3.2}}, {3, {3.21, 4.8}}, {4, {4.81, 6.4}}, {5, {6.41, 8}}, {6, {10, 10}}}));
}

// Per attribute and table a step s and a top T: quality 2 from s to 2s, 3 to 5 from
// (q - 1) s plus one unit of the last decimal place to q s, 6 exactly T.
TEST_F(GearContent, WashBandsFollowTheirStepAndTop) {
    // One entry covers attributes that share their numbers. The arrays s and top are indexed by
    // table, so 1.6, 1 and 0.8 belong to weapon_wash_1, 2 and 3. The entries name 17 attributes,
    // which at five qualities give the 85 rows expected below.
    const struct {
        std::vector<int64_t> attrs;
        int decimals, weight;
        double s[3], top[3];
    } rules[] = {
        {{9, 50, 18, 52, 53, 54, 55, 17}, 2, 5, {1.6, 1, 0.8}, {10, 8, 5}},
        {{49}, 2, 4, {1.6, 1, 0.8}, {10, 8, 5}},
        {{4}, 0, 10, {400, 300, 200}, {2500, 2000, 1500}},
        {{5}, 0, 10, {140, 110, 80}, {850, 700, 550}},
        {{6}, 0, 10, {170, 140, 110}, {1000, 850, 700}},
        {{7}, 0, 10, {90, 70, 50}, {550, 450, 350}},
        {{8}, 0, 10, {80, 50, 20}, {550, 400, 250}},
        {{1, 2, 3}, 1, 2, {12.8, 9.6, 6.4}, {80, 64, 48}},
    };
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "weapon_wash_" + std::to_string(n);
        Value wash = table(name.c_str());
        SCOPED_TRACE(name);
        EXPECT_EQ(wash.asTable().size(), 85u);
        int64_t weights = 0;
        wash.asTable().forEach([&](const Value& key, const Value& r) {
            EXPECT_TRUE(key.asInt() >= 3 && key.asInt() <= 87) << key.describe();
            EXPECT_EQ(r.getInt("id"), r.getInt("attrId")) << key.describe();
            // An attribute repeats its probability on its five quality rows, so one quality is
            // enough for the sum. By the rules above that is 8 × 5 + 4 + 5 × 10 + 3 × 2 = 100.
            if (r.getInt("quality") == 2) weights += r.getInt("probability");
        });
        EXPECT_EQ(weights, 100);
        for (const auto& rule : rules) {
            // The unit is the smallest step at the attribute's precision: 0.01 for two decimals,
            // 0.1 for one, 1 for none.
            const double s = rule.s[n - 1], unit = std::pow(10.0, -rule.decimals);
            // Products such as 3 * 1.6 can differ from the parsed table value in the last bits, so
            // the computed bounds are compared within 1e-9.
            auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
            for (int64_t attr : rule.attrs) {
                SCOPED_TRACE("attribute " + std::to_string(attr));
                auto b = bands(wash, attr);
                ASSERT_EQ(b.size(), 5u);
                for (int64_t q = 2; q <= 5; ++q) {
                    // For attribute 1 in table 1, s is 12.8 and the unit 0.1, so quality 3 must
                    // run from 2 × 12.8 + 0.1 = 25.7 to 3 × 12.8 = 38.4. The added unit keeps
                    // neighbouring bands from sharing a value. Quality 2 starts at s itself.
                    EXPECT_TRUE(near(b[q].first, q == 2 ? s : (q - 1) * s + unit)) << q;
                    EXPECT_TRUE(near(b[q].second, q * s)) << q;
                }
                // Quality 6 is a single value, so both ends must equal the top. No arithmetic is
                // involved, hence the exact comparison.
                EXPECT_EQ(b[6], std::make_pair(rule.top[n - 1], rule.top[n - 1]));
                wash.asTable().forEach([&](const Value&, const Value& r) {
                    if (r.getInt("attrId") != attr) return;
                    EXPECT_EQ(r.getInt("tail"), rule.decimals);
                    EXPECT_EQ(r.getInt("probability"), rule.weight);
                });
            }
        }
    }
}

TEST_F(GearContent, WashTablesFourAndFiveAndTheWashLevels) {
    Value four = table("weapon_wash_4");
    // Once the two tables are shown to be equal, checking the rows of table 4 covers table 5 as
    // well.
    EXPECT_TRUE(deepEquals(four, table("weapon_wash_5")));
    // Five wash ids at five qualities give 25 rows, stored under the keys 2 to 26.
    EXPECT_EQ(four.asTable().size(), 25u);
    // Wash ids 1 to 5 stand for attributes 5 to 9.
    const std::map<int64_t, std::pair<int64_t, int64_t>> ids = {
        {1, {5, 10}}, {2, {6, 69}}, {3, {7, 1}}, {4, {8, 10}}, {5, {9, 10}}};
    four.asTable().forEach([&](const Value& key, const Value& r) {
        SCOPED_TRACE(key.describe());
        EXPECT_TRUE(key.asInt() >= 2 && key.asInt() <= 26);
        // The at call throws on an id outside 1 to 5, so an unknown id fails the test instead of
        // being compared with zeros.
        const auto [attr, weight] = ids.at(r.getInt("id"));
        EXPECT_EQ(r.getInt("attrId"), attr);
        EXPECT_EQ(r.getInt("probability"), weight);
        EXPECT_TRUE(r.get("tail").isNil());
        const int64_t q = r.getInt("quality");
        // Wash ids 2 and 3 are the exception at quality 6: they range from 7.1 to 9, while the
        // other three are fixed at 10.
        const bool wide = r.getInt("id") == 2 || r.getInt("id") == 3;
        // Below quality 6 the bands are two wide and start 0.1 above the previous end: quality 2
        // gives 0.1 to 2, quality 3 gives 2.1 to 4 and quality 5 gives 6.1 to 8.
        const double lo = q == 6 ? (wide ? 7.1 : 10) : 2 * (q - 2) + 0.1;
        const double hi = q == 6 ? (wide ? 9 : 10) : 2 * (q - 1);
        EXPECT_NEAR(r.getNumber("min"), lo, 1e-9);
        EXPECT_NEAR(r.getNumber("max"), hi, 1e-9);
    });

    // A line holds levelUpExp followed by the probabilities of qualities 2 to 6, which add up to
    // 100. Level 2, for example, has 93 + 5 + 2.
    const int64_t levels[6][6] = {{100, 98, 2, 0, 0, 0},  {260, 93, 5, 2, 0, 0},
                                  {720, 0, 98, 2, 0, 0},  {720, 0, 93, 5, 2, 0},
                                  {1800, 0, 0, 98, 2, 0}, {3600, 0, 0, 93, 5, 2}};
    Value washLevels = table("weapon_wash_level");
    ASSERT_EQ(washLevels.asTable().length(), 6u);
    EXPECT_EQ(washLevels.asTable().size(), 6u);
    for (int64_t lv = 1; lv <= 6; ++lv) {
        SCOPED_TRACE("wash level " + std::to_string(lv));
        Value r = washLevels.get(lv);
        EXPECT_EQ(r.getString("desc"), "ui_weapon_wash_lv_" + std::to_string(lv));
        EXPECT_EQ(r.getInt("levelUpExp"), levels[lv - 1][0]);
        for (int q = 2; q <= 6; ++q)
            EXPECT_EQ(r.getInt("type" + std::to_string(q) + "Probability"), levels[lv - 1][q - 1]);
    }
}

TEST_F(GearContent, WeaponsReachEveryLevelThroughTheirStrengtheningRows) {
    Value weapons = table("weapon");
    Value strengthen = table("weapon_strengthen");
    // A multiset keeps repeats, so two rows of one weapon that overlap at a level show up as a
    // difference from the expected levels, just as a gap does.
    std::map<int64_t, std::multiset<int64_t>> covered;
    strengthen.asTable().forEach([&](const Value& key, const Value& r) {
        EXPECT_GE(key.asInt(), 3);
        // Spreads a row over the levels it spans. A row whose levelMin and levelMax are both 0
        // adds the single level 0.
        for (int64_t l = r.getInt("levelMin"); l <= r.getInt("levelMax"); ++l)
            covered[r.getInt("id")].insert(l);
    });
    weapons.asTable().forEachIndex([&](int64_t id, const Value& w) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        const int64_t grade = w.getInt("weaponQualification"), top = w.getInt("maxLevel");
        EXPECT_TRUE(grade >= 14 && grade <= 17);
        EXPECT_TRUE(w.getInt("attrTableId") >= 1 && w.getInt("attrTableId") <= 3);
        int64_t lines = 0;
        for (int i = 1; i <= 5; ++i)
            lines += w.getInt("attrOpenLevel" + std::to_string(i)) <= top ? 1 : 0;
        // The attrNum cell must equal the number of the five attribute lines that open at or below
        // the weapon's top level. A line opening above the top can't be reached and doesn't count.
        EXPECT_EQ(w.getInt("attrNum"), lines);
        for (int i = 1; i <= 3; ++i) {
            Value attr = w.get("baseAttrId" + std::to_string(i));
            EXPECT_TRUE(attr.isNil() || game::ATTR_NUM.find(attr.toInt()).has_value()) << i;
        }
        Value hero = w.get("connectHeroId");
        EXPECT_TRUE(hero.isNil() || row("card", hero).isTable());
        // The weapon as an item and its fragments name each other.
        Value item = row("item", w.get("weaponItemId"));
        Value chips = row("item", w.get("weaponFragmentId"));
        EXPECT_EQ(item.getInt("itemType"), *game::ITEM_TYPE.find("ShenBing"));
        EXPECT_EQ(item.getInt("attribute2"), id);
        EXPECT_EQ(item.get("attribute1"), w.get("weaponFragmentId"));
        // Item quality is the weapon's grade shifted by 11, so grades 14 to 17 become qualities 3
        // to 6.
        EXPECT_EQ(item.getInt("itemQuality"), grade - 11);
        EXPECT_EQ(chips.getInt("itemType"), *game::ITEM_TYPE.find("ShenBingFragments"));
        EXPECT_EQ(chips.getInt("attribute1"), id);
        // A visible weapon has one row for each level from 0 to its top; a hidden one may have
        // none.
        if (w.getInt("hide") == 1) return;
        // One entry per level, 0 included: a top level of 80 would expect 81 entries.
        std::multiset<int64_t> expected;
        for (int64_t l = 0; l <= top; ++l)
            expected.insert(l);
        // Indexing covered adds an empty entry for a weapon without rows, which then fails the
        // comparison. Hidden weapons have returned by this point, and the check of weapon 5 after
        // the loop relies on that: its count would be 1 if this line had run for it.
        EXPECT_EQ(covered[id], expected);
    });
    EXPECT_TRUE(covered.count(5) == 0 && weapons.get(5).getInt("hide") == 1);

    // Weapon 1's first rows as the game ships them: the forge, then levels 1 to 8.
    std::map<int64_t, Value> first;
    // Keyed by levelMax, so first[l] is the row whose span ends at level l; first[0] is the forge.
    strengthen.asTable().forEach([&](const Value&, const Value& r) {
        if (r.getInt("id") == 1) first[r.getInt("levelMax")] = r;
    });
    for (int64_t l = 0; l <= 8; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        const Value& r = first[l];
        EXPECT_EQ(r.getInt("silver"), l == 0 ? 5000 : 1500);
        EXPECT_EQ(r.getInt("chipNum"), l == 0 ? 10 : 5);
        EXPECT_EQ(r.getInt("itemId1"), 651);
        EXPECT_EQ(r.getInt("itemNum1"), l == 0 ? 10 : 5);
        EXPECT_EQ(r.getInt("itemId2"), 652);
        EXPECT_EQ(r.getInt("itemNum2"), l == 0 ? 10 : 5);
        EXPECT_EQ(r.getInt("itemId3"), 658);
        // The third item grows with the level while the first two stay at 5: level 1 takes 5,
        // level 3 takes 15 and level 8 takes 40. The forge at level 0 has its own amount of 100.
        EXPECT_EQ(r.getInt("itemNum3"), l == 0 ? 100 : 5 * l);
        EXPECT_EQ(r.getInt("attrUpNum1"), l == 0 ? 0 : 73);
    }
}

TEST_F(GearContent, TricksHaveARowPerStarAndPartsARowPerLevel) {
    Value tricks = table("trick"), parts = table("trick_part");
    // Regroups the flat rows by id and then by star or level. The maps are ordered, so begin and
    // rbegin below give the lowest and highest id or star.
    std::map<int64_t, std::map<int64_t, Value>> byTrick, byPart;
    tricks.asTable().forEach(
        [&](const Value&, const Value& r) { byTrick[r.getInt("id")][r.getInt("star")] = r; });
    parts.asTable().forEach(
        [&](const Value&, const Value& r) { byPart[r.getInt("id")][r.getInt("level")] = r; });
    // Ids run 1, 2, ... and the screens need two at least.
    ASSERT_GE(byTrick.size(), 2u);
    // With distinct ids counted from 1, the highest equals their number unless one is left out:
    // ids 1, 2 and 4 would give 4 against a size of 3.
    EXPECT_EQ(byTrick.rbegin()->first, static_cast<int64_t>(byTrick.size()));
    const int64_t maxStar = tsv::commonRow("config", Value("TRICK_MAX_STAR")).getInt("val");
    std::set<int64_t> partsNamed;
    for (auto& [id, stars] : byTrick) {
        SCOPED_TRACE("trick " + std::to_string(id));
        // Star 0 is the row before any star is gained, hence one row more than the top star.
        ASSERT_EQ(static_cast<int64_t>(stars.size()), maxStar + 1);
        EXPECT_EQ(stars.begin()->first, 0);
        for (auto& [star, r] : stars) {
            // The level cap rises by three per star: 3 at star 0, 6 at star 1, 9 at star 2.
            EXPECT_EQ(r.getInt("maxLevel"), 3 + 3 * star);
            // The activation cost belongs to star 0 and must be absent on higher stars.
            EXPECT_EQ(r.get("activeCost").isNil(), star != 0);
        }
        // The cap at the highest star is the highest level a part of this trick can reach, so it
        // decides how many part rows must exist.
        const int64_t cap = stars.rbegin()->second.getInt("maxLevel");
        // Parts are read from the star 0 row through partId1, partId2 and so on, ending at the
        // first absent cell. A part placed after a gap in the numbering would not be visited here.
        for (int i = 1; !stars[0].get("partId" + std::to_string(i)).isNil(); ++i) {
            const int64_t part = stars[0].getInt("partId" + std::to_string(i));
            partsNamed.insert(part);
            SCOPED_TRACE("part " + std::to_string(part));
            // An unknown part id creates an empty group here and fails the size check, which ends
            // the test before the group's level 0 row is used. Levels start at 0, so a cap of 18
            // needs 19 rows.
            ASSERT_EQ(static_cast<int64_t>(byPart[part].size()), cap + 1);
            for (auto& [level, r] : byPart[part]) {
                // Level 0 is the starting state and costs nothing; higher levels must carry a
                // cost.
                EXPECT_EQ(r.get("cost").isNil(), level == 0);
                EXPECT_EQ(r.getInt("attrId"), byPart[part][0].getInt("attrId"));
                EXPECT_TRUE(game::ATTR_NUM.find(r.getInt("attrId")).has_value());
            }
        }
    }
    // The named parts were found in the table above, so equal counts mean that no part is left
    // without a trick.
    EXPECT_EQ(partsNamed.size(), byPart.size());
}

// Treasures: four pieces per suit, one per position; strengthening bands of ten levels from 1 to
// the top without a gap; star rows 0 to the top star for the treasures that rise in star; suit
// rows whose bonus ids name an attribute or the suit skill; the master steps as the game ships
// them.
TEST_F(GearContent, TreasuresSuitsBandsStarsAndMaster) {
    Value treasures = table("treasure");
    auto named = [](const Value& attr) {
        return attr.isNil() || game::ATTR_NUM.find(attr.toInt()).has_value();
    };
    // Holds the levelMax of a treasure's strengthening bands. Inside this test the name hides the
    // function bands defined at the top.
    std::map<int64_t, std::set<int64_t>> bands;
    table("treasure_strengthen").asTable().forEach([&](const Value& key, const Value& r) {
        SCOPED_TRACE(key.describe());
        EXPECT_EQ(r.getInt("levelMax") % 10, 0);
        // Together with the check before it, this fixes the spans to 1 to 10, 11 to 20 and so on.
        EXPECT_EQ(r.getInt("levelMin"), r.getInt("levelMax") - 9);
        bands[r.getInt("id")].insert(r.getInt("levelMax"));
    });
    std::map<int64_t, std::map<int64_t, Value>> stars, suits;
    table("treasure_star").asTable().forEach([&](const Value&, const Value& r) {
        stars[r.getInt("id")][r.getInt("star")] = r;
    });
    table("treasure_suit").asTable().forEach([&](const Value&, const Value& r) {
        suits[r.getInt("id")][r.getInt("star")] = r;
    });
    const int64_t maxStar = tsv::commonRow("config", Value("TREASURE_MAX_STAR")).getInt("val");
    treasures.asTable().forEach([&](const Value& id, const Value& t) {
        SCOPED_TRACE("treasure " + id.describe());
        EXPECT_TRUE(t.getInt("position") >= 1 && t.getInt("position") <= 4);
        EXPECT_TRUE(t.getInt("qualification") >= 13 && t.getInt("qualification") <= 17);
        EXPECT_TRUE(named(t.get("attr1")) && named(t.get("attr2")));
        EXPECT_EQ(row("item", id).getInt("itemQuality"), t.getInt("qualification") - 11);
        const std::set<int64_t>& mine = bands[id.toInt()];
        // Needed before rbegin is dereferenced below, as a treasure without bands has an empty set
        // here. The assertion leaves the callback, so the remaining treasures are still checked.
        ASSERT_FALSE(mine.empty());
        // The tops are distinct multiples of ten, so their number equals the highest divided by
        // ten just when none is left out: a top of 80 needs 8 bands.
        EXPECT_EQ(static_cast<int64_t>(mine.size()), *mine.rbegin() / 10);
        auto own = stars.find(id.toInt());
        // A treasure without star rows doesn't rise in star, and the remaining checks don't apply
        // to it.
        if (own == stars.end()) return;
        ASSERT_EQ(static_cast<int64_t>(own->second.size()), maxStar + 1);
        for (auto& [star, r] : own->second) {
            EXPECT_EQ(r.get("cost").isNil(), star == 0) << star;
            if (star > 0) {
                // The level needed must grow strictly from star to star. The map is walked upwards
                // from star 0, so the row before is already there.
                EXPECT_GT(r.getInt("needLevel"), own->second[star - 1].getInt("needLevel"));
                // The first item of a star's cost must be the fragment the treasure itself is
                // composed from. A cost that yields no item falls back to a default ItemCount,
                // whose id is then compared.
                EXPECT_EQ(config::firstItemCount(r.get("cost")).value_or(config::ItemCount{}).id,
                          t.getInt("composeFragmentId"));
            }
        }
        EXPECT_EQ(own->second[0].getInt("upValue"), 0);
    });
    for (auto& [suit, byStar] : suits) {
        SCOPED_TRACE("suit " + std::to_string(suit));
        // Guards the lookup of star 0 below, which would otherwise insert an empty row while
        // looking for the pieces.
        ASSERT_TRUE(byStar.count(0));
        Value pieces = byStar[0].get("allSuitId");
        ASSERT_EQ(pieces.asTable().length(), 4u);
        for (int64_t pos = 1; pos <= 4; ++pos) {
            // The list order carries meaning: entry 1 must be the piece for position 1, and so on
            // to 4. The piece must also name this suit in return.
            Value piece = row("treasure", pieces.get(pos));
            EXPECT_EQ(piece.getInt("suitId"), suit);
            EXPECT_EQ(piece.getInt("position"), pos);
        }
        for (auto& [star, r] : byStar) {
            for (const char* cell : {"suit2Id", "suit4Id"}) {
                Value bonus = r.get(cell);
                // A bonus id is either one that treasureSuitGrantsSkill accepts or an attribute id
                // below 100 known to ATTR_NUM.
                EXPECT_TRUE(config::treasureSuitGrantsSkill(bonus) ||
                            (bonus.toInt() < 100 && named(bonus)))
                    << star << " " << cell;
            }
        }
    }

    // The rows the game fixes: treasure 40001, the star rows of 40013 and the master steps.
    Value first = row("treasure", 40001);
    EXPECT_EQ(first.getInt("attr1"), 50);
    EXPECT_DOUBLE_EQ(first.getNumber("attr1BaseVlaue"), 0.8);
    const double upValues[] = {3, 9, 18, 27, 36};
    for (int64_t s = 1; s <= 5; ++s) {
        // The level needed runs from 100 at star 1 to 140 at star 5.
        EXPECT_EQ(stars[40013][s].getInt("needLevel"), 90 + 10 * s);
        EXPECT_DOUBLE_EQ(stars[40013][s].getNumber("upValue"), upValues[s - 1]);
    }
    Value master = table("treasure_strengthen_master");
    ASSERT_EQ(master.asTable().length(), 16u);
    EXPECT_EQ(master.asTable().size(), 16u);
    for (int64_t k = 1; k <= 16; ++k) {
        SCOPED_TRACE("master row " + std::to_string(k));
        Value r = master.get(k);
        // Attribute values follow from the row number: row 1 is level 10 with 160 and 1.0, row 16
        // is level 160 with 1660 and 8.5.
        EXPECT_EQ(r.getInt("level"), 10 * k);
        EXPECT_EQ(r.getInt("attr1"), 4);
        EXPECT_DOUBLE_EQ(r.getNumber("attr1Value"), 60 + 100 * k);
        EXPECT_EQ(r.getInt("attr2"), 55);
        EXPECT_DOUBLE_EQ(r.getNumber("attr2Value"), 0.5 + 0.5 * k);
    }
}

// Derived lookups re-key these tables by their fields: every row has them and no two rows share
// them.
TEST_F(GearContent, KeyFieldsOfReKeyedTablesNameOneRowEach) {
    // The finished key is the combination of the listed fields. Several rows may share an id as
    // long as the second field tells them apart; if two rows agreed in both, one would hide the
    // other in a re-keyed lookup.
    auto check = [](const char* name, const Value& rows,
                    std::initializer_list<const char*> fields) {
        auto f = content::checkKeyFields(name, rows, fields);
        EXPECT_TRUE(f.empty()) << joinLines(f);
    };
    check("task", table("task"), {"type", "typeId"});
    check("weapon_strengthen", table("weapon_strengthen"), {"id", "levelMax"});
    for (const char* wash : {"weapon_wash_1", "weapon_wash_2", "weapon_wash_3"})
        check(wash, table(wash), {"id", "quality"});
    check("treasure_star", table("treasure_star"), {"id", "star"});
    check("treasure_strengthen", table("treasure_strengthen"), {"id", "levelMax"});
    check("treasure_suit", table("treasure_suit"), {"id", "star"});
    check("trick", table("trick"), {"id", "star"});
    check("trick_part", table("trick_part"), {"id", "level"});
    check("tujian_card", table("tujian_card"), {"id", "groupId"});
    check("draw_card_detal", tsv::data("draw_card_detal"), {"id", "groupId"});
}

}  // namespace
