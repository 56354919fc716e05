// Content checks of the shipped hero, gear, official rank and altar tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/json.h"
#include "config/hero_card.h"
#include "config/item_count.h"
#include "config/records.h"
#include "config/row_index.h"
#include "def/game_def.h"
#include "shipped_tables.h"

namespace {

// Checks the shipped hero, gem, rank, equipment and altar tables in two ways: against numbers
// written out in the tests, and against rules that tie rows of different tables together. Flat
// tables are first nested with `config::indexRows`, so that a test can ask for a row by id and
// level, star or step. Tests that sweep whole tables for broken rules often collect messages in a
// `bad` list and report them in one assertion at the end, so one run shows every broken row. The
// tests keep no shared state; `heroes()` reads the handbook afresh on each call.
class HeroContent : public ShippedTables {
protected:
    // The heroes of the sample: cards below 1000 that are in the game.
    std::vector<int64_t> heroes() {
        std::vector<int64_t> out;
        table("card_handbook").asTable().forEach([&](const Value& id, const Value& hb) {
            if (id.toInt() < 1000 && hb.getInt("isOpen") >= 1) out.push_back(id.toInt());
        });
        return out;
    }
};

TEST_F(HeroContent, SampleHeroesSpanAptitudesRowsSkinsAndStars) {
    auto ids = heroes();
    // A range and not a fixed number, so heroes can be added to or taken from the sample as long
    // as it still covers the sets asserted below.
    EXPECT_GE(ids.size(), 6u);
    EXPECT_LE(ids.size(), 20u);
    Value attrs = config::indexRows(table("card_attr"), {{"id"}, {"star"}});
    std::set<int64_t> aptitudes, rows;
    int64_t topStar = 0;
    for (int64_t h : ids) {
        // The star 1 row is enough, because the next test requires one `qualification` across all
        // stars of a card.
        aptitudes.insert(attrs.getPath({h, 1}).getInt("qualification"));
        rows.insert(row("card", h).getInt("pos"));
        // The number of star rows stands for the highest star. That holds because the next test
        // requires the stars to run 1..n without a gap.
        topStar = std::max<int64_t>(topStar, static_cast<int64_t>(attrs.get(h).asTable().size()));
    }
    EXPECT_EQ(aptitudes, (std::set<int64_t>{14, 15, 16, 17}));
    EXPECT_EQ(rows, (std::set<int64_t>{1, 2, 3}));
    EXPECT_EQ(topStar, 7);
    bool skin = false;
    table("card_skin").asTable().forEach([&](const Value&, const Value& r) {
        skin = skin || r.getInt("skinId") > 0;
    });
    EXPECT_TRUE(skin);
}

TEST_F(HeroContent, EveryCardHasItsStarsQualitiesAndTalents) {
    Value attrs = config::indexRows(table("card_attr"), {{"id"}, {"star"}});
    Value adv = config::indexRows(table("card_adv"), {{"id"}, {"advanced"}});
    // Messages are gathered here and asserted on once after the sweep, so a bad card doesn't hide
    // the ones after it.
    std::vector<std::string> bad;
    auto fail = [&](int64_t id, const std::string& what) {
        bad.push_back(std::to_string(id) + ": " + what);
    };
    table("card").asTable().forEach([&](const Value& key, const Value& card) {
        const int64_t id = key.toInt();
        Value hb = row("card_handbook", id);
        if (id < 1000 && !hb.isTable()) fail(id, "hero without a handbook row");
        // Leaves before the star checks, since such a figure need not have star rows. Cards from
        // 1000 up don't take this exit and still have their stars and qualification checked.
        if (id < 1000 && hb.getInt("isOpen") == 0)
            return;  // a figure other tables show, not a unit
        Value stars = attrs.get(id);
        const int64_t n = config::consecutiveFromOne(stars);
        // The unbroken run from 1 must cover all rows: stars 1, 2 and 4 give a run of 2 against 3
        // rows and fail. A card with no stars fails too.
        if (n == 0 || static_cast<size_t>(n) != stars.asTable().size()) fail(id, "stars not 1..n");
        std::set<int64_t> q;
        stars.asTable().forEach(
            [&](const Value&, const Value& r) { q.insert(r.getInt("qualification")); });
        // The size is tested first, so `*q.begin()` is never read from an empty set.
        if (q.size() != 1 || *q.begin() < 14 || *q.begin() > 17)
            fail(id, "qualification not one of 14..17");
        // Everything below concerns heroes only: their handbook animation, qualities, equipment,
        // talents and skills.
        if (id >= 1000) return;
        if (hb.getString("cardAni") != card.getString("cardAni"))
            fail(id, "handbook animation differs");
        if (config::consecutiveFromOne(adv.get(id)) != 11) fail(id, "qualities not 1..11");
        adv.get(id).asTable().forEach([&](const Value&, const Value& r) {
            // Each quality row names six pieces, `equip_1` to `equip_6`, and each must exist in
            // `equip`.
            for (int s = 1; s <= 6; ++s)
                if (!row("equip", r.get("equip_" + std::to_string(s))).isTable())
                    fail(id, "equipment piece missing");
        });
        for (const auto& t : config::talentStates(card, table("card_masteries"), 7))
            if (row("card_masteries", t.id).getInt("heroId") != id)
                fail(id, "talent of another hero");
        // The loop above sees only the talents that `talentStates` returns. Comparing the count
        // with the `talents` cell catches one that was left out.
        if (config::talentStates(card, table("card_masteries"), 7).size() !=
            card.get("talents").asTable().size())
            fail(id, "talent without a row");
        if (config::skillsForSkin(card, 0).size() != 5) fail(id, "not five skill slots");
    });
    EXPECT_TRUE(bad.empty()) << joinLines(bad);
}

TEST_F(HeroContent, BondsAndSkinsNameExistingHeroes) {
    std::vector<std::string> bad;
    table("card_connection").asTable().forEach([&](const Value& key, const Value& b) {
        const int64_t hero = b.getInt("heroId");
        // The owner is encoded in the key: 1203 / 100 = 12, so row 1203 must belong to hero 12.
        if (key.toInt() / 100 != hero || !row("card", hero).isTable())
            bad.push_back(key.describe() + ": owner");
        // The partner cells are read as hero ids for `connectType` 1 alone. Either one may be nil,
        // but a filled one must name a card.
        if (b.getInt("connectType") == 1)
            for (const char* son : {"connectSon1", "connectSon2"})
                if (!b.get(son).isNil() && !row("card", b.get(son)).isTable())
                    bad.push_back(key.describe() + ": partner");
        if (b.getInt("activeStar") < 1 || b.getInt("activeStar") > 7)
            bad.push_back(key.describe() + ": activeStar");
    });
    // Both containers are filled in the sweep and compared after it, so a skin row may come before
    // its hero's own look.
    std::map<int64_t, int> ownLooks;
    std::set<int64_t> skins;
    table("card_skin").asTable().forEach([&](const Value& key, const Value& s) {
        const int64_t hero = s.getInt("id"), id = s.getInt("skinId");
        if (!row("card", hero).isTable()) bad.push_back(key.describe() + ": hero");
        // `skinId` 0 is the hero's own look. It is counted and left out of the id rule below,
        // which it couldn't meet.
        if (id == 0) {
            ++ownLooks[hero];
            return;
        }
        skins.insert(id);
        // A skin id is 8000 + 10 * hero + a digit from 1 to 9: 8011 belongs to hero 1 and 8123 to
        // hero 12, while 8010 is refused for its last digit.
        if ((id - 8000) / 10 != hero || id % 10 == 0)
            bad.push_back(key.describe() + ": skin id rule");
        if (s.getInt("quality") < 1 || s.getInt("quality") > 6)
            bad.push_back(key.describe() + ": quality");
    });
    // Works back from the skin id to the hero. For a hero without an own look, `operator[]`
    // inserts a 0, which is reported like a duplicate would be.
    for (int64_t s : skins)
        if (ownLooks[(s - 8000) / 10] != 1)
            bad.push_back(std::to_string(s) + ": hero without one own look");
    // Composition costs: 24 skins, two of them cheaper.
    EXPECT_EQ(table("card_skin_item").asTable().size(), 24u);
    table("card_skin_item").asTable().forEach([&](const Value& key, const Value& r) {
        const int64_t id = key.toInt();
        const bool cheap = id == 8011 || id == 8041;
        auto cost = config::itemCounts(r.get("cost"));
        // The check runs one way: each cost row needs a skin row, but a skin without a cost row
        // passes.
        if (!skins.count(id)) bad.push_back(key.describe() + ": no skin row");
        // The length comes first, so `cost[0]` and `cost[1]` are read only when both exist. For
        // the second item just the count is fixed, 30 or 80, not its id.
        if (cost.size() != 2 || cost[0] != config::ItemCount{10001, cheap ? 50000 : 100000} ||
            cost[1].count != (cheap ? 30 : 80) || r.getInt("needLevel") != 1)
            bad.push_back(key.describe() + ": cost");
    });
    EXPECT_TRUE(bad.empty()) << joinLines(bad);
}

TEST_F(HeroContent, TitlesAndFrames) {
    table("card_title").asTable().forEach([&](const Value& key, const Value& t) {
        SCOPED_TRACE(key.describe());
        EXPECT_GE(t.getInt("enableWay"), 1);
        EXPECT_LE(t.getInt("enableWay"), 3);
        // Titles 1 to 9 must carry no attributes. Later ones may or may not, so nothing is asked
        // of them here.
        if (key.toInt() <= 9) {
            EXPECT_TRUE(t.get("titleAttrs").isNil());
        }
        // The meaning of `condition` depends on `enableWay`: for way 1 it is a key of the rank
        // table, so removing a rank can orphan a title.
        if (t.getInt("enableWay") == 1) {
            EXPECT_TRUE(row("guanpin", t.get("condition")).isTable());
        }
    });
    // Frame 1 is the exception: it has way 1 with no condition, and every other frame's key starts
    // at 2002 or above.
    Value first = row("card_avatar_box", 1);
    EXPECT_EQ(first.getInt("enableWay"), 1);
    EXPECT_TRUE(first.get("condition").isNil());
    table("card_avatar_box").asTable().forEach([&](const Value& key, const Value& f) {
        SCOPED_TRACE(key.describe());
        if (key.toInt() != 1) {
            EXPECT_GE(key.toInt(), 2002);
        }
        // With way 3 the condition must include the frame's own key; with way 2 it is a plain
        // number.
        if (f.getInt("enableWay") == 3) {
            EXPECT_TRUE(records::containsId(f.get("condition"), key.toInt()));
        }
        if (f.getInt("enableWay") == 2) {
            EXPECT_TRUE(f.get("condition").isNumber());
        }
    });
}

// Rows given in full: prices, gems, ranks, star fragments, purchased experience.
TEST_F(HeroContent, FixedRowsAreTranscribed) {
    const int64_t bondPrices[] = {10000, 50000, 100000, 200000, 300000, 400000, 500000};
    EXPECT_EQ(table("card_connection_price").asTable().size(), 7u);
    for (int64_t lv = 1; lv <= 7; ++lv)
        EXPECT_EQ(config::firstItemCount(row("card_connection_price", lv).get("cost")),
                  (config::ItemCount{10001, bondPrices[lv - 1]}));

    const int64_t washNum[] = {1, 1, 2, 4, 6};
    const int64_t lockFirst[] = {1, 1, 2, 4, 6};
    EXPECT_EQ(table("gem").asTable().size(), 5u);
    // The quality serves as key and index: quality 2 is gem 70012 and reads entry 0 of the arrays,
    // quality 6 is gem 70016 and reads entry 4.
    for (int q = 2; q <= 6; ++q) {
        SCOPED_TRACE(q);
        Value g = row("gem", 70010 + q);
        EXPECT_EQ(g.getInt("gemQuality"), q);
        EXPECT_EQ(g.getInt("maxLevel"), 10);
        EXPECT_EQ(g.getInt("washCostId"), 991);
        EXPECT_EQ(g.getInt("washCostNum"), washNum[q - 2]);
        // The lock cost grows in equal steps, one multiple of the first per position: quality 5
        // has 4, 8, 12 and 16.
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(g.get("lockAddCost").getInt(k), lockFirst[q - 2] * k);
        // Says both things at once: quality 6 must have the cell and the lower qualities must not.
        EXPECT_EQ(g.get("baseAttrOther").isNil(), q != 6);
        EXPECT_EQ(g.get("otherAttr3").asTable().length(), 12u);
    }

    // Rows are qualities 2 to 6 and columns are levels 2 to 10, because level 1 has no exp.
    // Quality 4 at level 3 is `gemExp[2][1]`, 55.
    const int64_t gemExp[5][9] = {{20, 25, 30, 35, 40, 45, 50, 55, 60},
                                  {30, 40, 50, 60, 70, 80, 90, 100, 110},
                                  {40, 55, 70, 90, 110, 130, 155, 180, 205},
                                  {60, 82, 105, 135, 165, 195, 232, 270, 307},
                                  {90, 123, 160, 220, 280, 340, 440, 560, 700}};
    Value levels = config::indexRows(table("gem_levelup"), {{"id"}, {"level", 1}});
    EXPECT_EQ(table("gem_levelup").asTable().size(), 50u);
    for (int q = 2; q <= 6; ++q) {
        EXPECT_TRUE(levels.getPath({q, 1}).get("exp").isNil());
        for (int lv = 2; lv <= 10; ++lv)
            EXPECT_EQ(levels.getPath({q, lv}).getInt("exp"), gemExp[q - 2][lv - 2])
                << q << "/" << lv;
    }

    // The first five numbers of a row are the chances of qualities 2 to 6 and add up to 100, which
    // an edit has to keep. The sixth is `washExp`.
    const int64_t wash[5][6] = {{98, 2, 0, 0, 0, -1},
                                {0, 98, 2, 0, 0, 300},
                                {0, 88, 10, 2, 0, 600},
                                {0, 0, 93, 5, 2, 1200},
                                {0, 0, 88, 10, 2, 2400}};
    for (int n = 1; n <= 5; ++n) {
        Value r = row("gem_wash_gailv", n);
        for (int q = 2; q <= 6; ++q)
            EXPECT_EQ(r.getInt("quality" + std::to_string(q)), wash[n - 1][q - 2]) << n;
        // The default of -1 tells an absent cell from a 0, since the first row is expected to have
        // no `washExp`.
        EXPECT_EQ(r.getInt("washExp", -1), wash[n - 1][5]) << n;
    }

    struct Rank {
        int64_t needLevel, needRenown, costRenown, keepRenown, playerNum, quality, item1, item2,
            item3;
    };
    // In each row `keepRenown` is `needRenown` less `costRenown`, as in 600 - 120 = 480, and from
    // the fifth rank on the cost is a fifth of the need. `playerNum` is above 0 for the last four
    // ranks alone.
    const Rank ranks[] = {
        {5, 0, 0, 0, 0, 1, 10, 10, 1},
        {9, 150, 0, 150, 0, 1, 20, 15, 3},
        {13, 220, 0, 220, 0, 1, 30, 20, 5},
        {17, 340, 0, 340, 0, 1, 40, 25, 7},
        {21, 600, 120, 480, 0, 1, 50, 30, 10},
        {25, 1200, 240, 960, 0, 2, 60, 35, 15},
        {29, 2000, 400, 1600, 0, 2, 70, 40, 20},
        {33, 3200, 640, 2560, 0, 2, 80, 45, 25},
        {38, 5000, 1000, 4000, 0, 3, 90, 50, 30},
        {43, 8500, 1700, 6800, 0, 3, 100, 55, 35},
        {48, 15500, 3100, 12400, 0, 3, 110, 60, 40},
        {53, 30000, 6000, 24000, 30, 4, 120, 65, 45},
        {58, 50000, 10000, 40000, 10, 4, 130, 70, 50},
        {63, 100000, 20000, 80000, 5, 4, 140, 75, 55},
        {70, 5000000, 1000000, 4000000, 1, 5, 150, 80, 60},
    };
    EXPECT_EQ(table("guanpin").asTable().size(), 15u);
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        const Rank& k = ranks[i - 1];
        Value r = row("guanpin", i);
        EXPECT_EQ(r.getString("levelName"), "guanpin_name" + std::to_string(i));
        EXPECT_EQ(r.getInt("needLevel"), k.needLevel);
        EXPECT_EQ(r.getInt("needRenown"), k.needRenown);
        EXPECT_EQ(r.getInt("costRenown"), k.costRenown);
        EXPECT_EQ(r.getInt("keepRenown"), k.keepRenown);
        EXPECT_EQ(r.getInt("playerNum"), k.playerNum);
        EXPECT_EQ(r.getInt("quality"), k.quality);
        EXPECT_EQ(r.getInt("itemNum1"), k.item1);
        EXPECT_EQ(r.getInt("itemNum2"), k.item2);
        EXPECT_EQ(r.getInt("itemNum3"), k.item3);
        EXPECT_EQ(r.getInt("itemId1"), 10015);
        EXPECT_EQ(r.getInt("itemId2"), 10002);
        EXPECT_EQ(r.getInt("itemId3"), 925);
    }
    Value free = row("guanpin_worship", 1), paid = row("guanpin_worship", 2);
    EXPECT_EQ(free.getString("describe"), "ui_military_free");
    // The free worship still has a cost cell, a pair with count 0, so code that reads the cost
    // needs no special case for it.
    EXPECT_EQ(config::firstItemCount(free.get("cost")), (config::ItemCount{10001, 0}));
    EXPECT_EQ(config::itemCounts(free.get("reward")),
              (std::vector<config::ItemCount>{{910, 1}, {925, 10}}));
    EXPECT_EQ(paid.getString("describe"), "ui_military_chaogong_desc_1");
    EXPECT_EQ(config::firstItemCount(paid.get("cost")), (config::ItemCount{10001, 66666}));
    EXPECT_EQ(config::itemCounts(paid.get("reward")),
              (std::vector<config::ItemCount>{{911, 2}, {925, 30}}));

    const int64_t composite[4][7] = {{10, 30, 80, 180, 380, 680, 1180},
                                     {20, 40, 90, 190, 390, 690, 1190},
                                     {30, 50, 100, 200, 400, 700, 1200},
                                     {40, 60, 110, 210, 410, 710, 1210}};
    // At star 1 a split gives the full composite number; from star 2 on it gives half, as in 30
    // and 15, or 1210 and 605. Changing one of the two arrays normally means changing the other.
    const int64_t split[4][7] = {{10, 15, 40, 90, 190, 340, 590},
                                 {20, 20, 45, 95, 195, 345, 595},
                                 {30, 25, 50, 100, 200, 350, 600},
                                 {40, 30, 55, 105, 205, 355, 605}};
    Value stars = config::indexRows(table("card_star"), {{"id"}, {"star"}});
    EXPECT_EQ(table("card_star").asTable().size(), 28u);
    for (int a = 14; a <= 17; ++a)
        for (int s = 1; s <= 7; ++s) {
            EXPECT_EQ(stars.getPath({a, s}).getInt("composite"), composite[a - 14][s - 1])
                << a << "/" << s;
            EXPECT_EQ(stars.getPath({a, s}).getInt("split"), split[a - 14][s - 1]) << a << "/" << s;
        }

    EXPECT_EQ(table("buy_hero_exp").asTable().size(), 100u);
    // Three ranges: a rise of 100 a level from 3300 at level 1 to 7100 at level 39, then 9000 at
    // level 40 alone, then a flat 10900.
    for (int lv = 1; lv <= 100; ++lv)
        EXPECT_EQ(row("buy_hero_exp", lv).getInt("num"), lv < 40    ? 3300 + 100 * (lv - 1)
                                                         : lv == 40 ? 9000
                                                                    : 10900)
            << lv;

    EXPECT_EQ(table("card_shuxing").asTable().size(), 200u);
    EXPECT_DOUBLE_EQ(row("card_shuxing", 1).getNumber("mul"), 5);
    // Holds the previous row's value. The multiplier may stay level or fall from 5 but never rise,
    // and it must be exactly 1 from row 130 on.
    double last = 5;
    for (int n = 2; n <= 200; ++n) {
        double mul = row("card_shuxing", n).getNumber("mul");
        EXPECT_LE(mul, last) << n;
        if (n >= 130) {
            EXPECT_DOUBLE_EQ(mul, 1) << n;
        }
        last = mul;
    }

    Value buy = table("god_buy_spar");
    EXPECT_EQ(buy.asTable().size(), 7u);
    // Tier 1 needs level 30 and costs 200, tier 7 needs level 60 and costs 206; every tier gives
    // 10 of item 10019.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(buy.get(i).getInt("needLevel"), 25 + 5 * i);
        EXPECT_EQ(config::firstItemCount(buy.get(i).get("cost")),
                  (config::ItemCount{10002, 199 + i}));
        EXPECT_EQ(config::firstItemCount(buy.get(i).get("reward")), (config::ItemCount{10019, 10}));
    }
}

TEST_F(HeroContent, TellingRowsOfEquipmentPowerAndStarSteps) {
    struct Piece {
        int64_t id;
        std::map<std::string, double> attrs;
    };
    const Piece pieces[] = {{201, {{"attack", 24}}},
                            {202, {{"strength", 1}, {"agility", 1}, {"intelligence", 1}}},
                            {203, {{"strength", 3}}},
                            {204, {{"agility", 3}}}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.id);
        Value r = row("equip", p.id);
        std::map<std::string, double> above;
        r.asTable().forEach([&](const Value& k, const Value& v) {
            const std::string name = k.toString();
            // `rfind(name, 0) != 0` drops names that begin with "fusion". Whatever else is
            // positive goes into the map, and since whole maps are compared, an unexpected
            // attribute fails just as a missing one does.
            if (name != "canequipLevel" && name.rfind("fusion", 0) != 0 && v.toNumber() > 0)
                above[name] = v.toNumber();
        });
        EXPECT_EQ(above, p.attrs);
        EXPECT_EQ(r.getInt("canequipLevel"), 1);
        EXPECT_EQ(r.getInt("fusionFragmentNum") + r.getInt("fusionCostItem1") +
                      r.getInt("fusionCostItem4"),
                  0);
    }

    // Category 4 keys {a, b}: {1, 0..5} from 10 by 20, {2, 0..6} from 520 by 25, {3, 0..7} from
    // 1270 by 30, {4, 0..} from 2280 by 30.
    std::map<std::pair<int64_t, int64_t>, int64_t> cat4;
    int cat3 = 0;
    table("battle_power").asTable().forEach([&](const Value&, const Value& r) {
        // The two numbers in `formulaId` become the map key, so the rows can stand in any order in
        // the table.
        if (r.getInt("id") == 4)
            cat4[{r.get("formulaId").getInt(1), r.get("formulaId").getInt(2)}] = r.getInt("power");
        if (r.getInt("id") == 3 && r.getInt("power") == 0) ++cat3;
        if (r.getInt("id") == 1) {
            EXPECT_EQ(r.getInt("power"), 1);
        }
        if (r.getInt("id") == 2) {
            EXPECT_EQ(r.getInt("power"), 30);
        }
    });
    EXPECT_EQ(cat3, 7);
    // A missing row makes `operator[]` return 0. As the lowest expected power is 10, it appears as
    // a mismatch and can't slip through.
    for (int b = 0; b <= 5; ++b)
        EXPECT_EQ((cat4[{1, b}]), 10 + 20 * b);
    for (int b = 0; b <= 6; ++b)
        EXPECT_EQ((cat4[{2, b}]), 520 + 25 * b);
    for (int b = 0; b <= 7; ++b)
        EXPECT_EQ((cat4[{3, b}]), 1270 + 30 * b);
    EXPECT_EQ((cat4[{4, 0}]), 2280);
    EXPECT_EQ((cat4[{4, 1}]), 2310);

    // Star steps: every (aptitude, class, star) has steps 1..maxStarStep, the break-through on the
    // last.
    Value steps =
        config::indexRows(table("card_star_attr"), {{"id"}, {"classes"}, {"star"}, {"starStep"}});
    for (int a = 14; a <= 17; ++a)
        for (int c = 1; c <= 3; ++c) {
            Value byStar = steps.getPath({a, c});
            ASSERT_TRUE(byStar.isTable()) << a << "/" << c;
            byStar.asTable().forEach([&](const Value& star, const Value& rows) {
                SCOPED_TRACE(std::to_string(a) + "/" + std::to_string(c) + "/" + star.describe());
                // Step 1 gives the reference for its star. The run from 1 and the row count must
                // both equal it, so a gap or a step beyond the maximum fails.
                const int64_t max = rows.get(1).getInt("maxStarStep");
                EXPECT_EQ(config::consecutiveFromOne(rows), max);
                EXPECT_EQ(static_cast<int64_t>(rows.asTable().size()), max);
                rows.asTable().forEach([&](const Value& k, const Value& r) {
                    EXPECT_EQ(r.getInt("maxStarStep"), max);
                    // The third cost item must appear on the last step and nowhere else: with a
                    // maximum of 6, steps 1 to 5 leave it nil and step 6 fills it.
                    EXPECT_EQ(r.get("finalCostItemId3").isNil(), k.toInt() != max);
                });
            });
        }
    Value star1 = steps.getPath({14, 1, 1});
    const int64_t attrs[] = {5, 4, 8, 7, 4}, nums[] = {5, 10, 9, 18, 10};
    // Star 1 of aptitude 14, class 1 has five steps, whose fragment cost is k + 1 and so goes from
    // 2 to 6.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(star1.get(k).getInt("attrType"), attrs[k - 1]);
        EXPECT_EQ(star1.get(k).getInt("attrNum"), nums[k - 1]);
        EXPECT_EQ(star1.get(k).getInt("costFragmentNum"), k + 1);
    }
    EXPECT_EQ(star1.get(5).getInt("finalCostItemId2"), 601);
    EXPECT_EQ(star1.get(5).getInt("finalCostItemNum2"), 10);
    EXPECT_EQ(star1.get(5).getInt("finalCostItemId3"), 10001);
    EXPECT_EQ(star1.get(5).getInt("finalCostItemNum3"), 50000);
    Value star2 = steps.getPath({14, 1, 2});
    // From star 1 to star 2 the maximum goes from 5 steps to 6 and both final costs double, 10 to
    // 20 and 50000 to 100000. Star 3 has 7 steps.
    EXPECT_EQ(star2.get(1).getInt("maxStarStep"), 6);
    EXPECT_EQ(star2.get(6).getInt("finalCostItemNum2"), 20);
    EXPECT_EQ(star2.get(6).getInt("finalCostItemNum3"), 100000);
    EXPECT_EQ(steps.getPath({14, 1, 3, 1}).getInt("maxStarStep"), 7);
}

TEST_F(HeroContent, AltarGodsCountFromLevelZero) {
    Value gods = config::indexRows(table("god"), {{"id"}, {"level"}});
    for (int g = 1; g <= 2; ++g) {
        SCOPED_TRACE(g);
        Value levels = gods.get(g);
        ASSERT_TRUE(levels.get(0).isTable());
        EXPECT_EQ(config::firstItemCount(levels.get(0).get("activeCost")),
                  (config::ItemCount{10019, 1}));
        EXPECT_TRUE(row("card", levels.get(0).get("showId")).isTable());
        // Level 0 is counted in the size, so the highest level is size - 1 and the strict bound is
        // right. Level 0 itself holds the activation cost and is checked above.
        for (int lv = 1; lv < static_cast<int>(levels.asTable().size()); ++lv)
            EXPECT_EQ(levels.get(lv).get("attr1").getInt(2), 5 * lv);
    }
    Value skills = config::indexRows(table("god_skill"), {{"id"}, {"level"}});
    EXPECT_DOUBLE_EQ(skills.getPath({1, 2}).getNumber("a3"), 33.6);
    EXPECT_EQ(skills.getPath({1, 1}).getString("a4"), "ui_altar_skill_name_1");
}

// The altar reads `jisi` and `jisi_skill`; `god` and `god_skill` carry the same rows under short
// names. Every god runs from level 0 without a gap, each attribute's cap grows by 5 a god level
// and has attribute rows up to it.
TEST_F(HeroContent, AltarTablesAreOneSetOfRowsUnderTwoNames) {
    Value gods = config::indexRows(table("jisi"), {{"id"}, {"level"}});
    Value attrs = config::indexRows(table("jisi_skill"), {{"id"}, {"level"}});
    Value shortGods = config::indexRows(table("god"), {{"id"}, {"level"}});
    Value shortAttrs = config::indexRows(table("god_skill"), {{"id"}, {"level"}});
    // Equal row counts close the comparison: the loops below find a partner for each long-named
    // row, so no extra row can remain under the short names.
    EXPECT_EQ(table("jisi").asTable().size(), table("god").asTable().size());
    EXPECT_EQ(table("jisi_skill").asTable().size(), table("god_skill").asTable().size());
    gods.asTable().forEach([&](const Value& god, const Value& levels) {
        const int64_t top = static_cast<int64_t>(levels.asTable().size()) - 1;
        for (int64_t lv = 0; lv <= top; ++lv) {
            SCOPED_TRACE("god " + god.describe() + " level " + std::to_string(lv));
            // `same` is the row with the same god and level under the short names. The columns are
            // named differently there, and the checks below spell out which belong together. Cells
            // that hold lists are compared by content with `deepEquals`.
            Value r = levels.get(lv), same = shortGods.getPath({god, lv});
            // Returns from the lambda, so a gap ends the checks for this god while the next god is
            // still walked.
            ASSERT_TRUE(r.isTable());
            EXPECT_EQ(r.get("modelId"), same.get("showId"));
            EXPECT_TRUE(deepEquals(r.get("blessId"), same.get("safeComboType")));
            EXPECT_TRUE(row("card", r.get("modelId")).isTable());
            // Level 0 has an activation cost in place of a skill, and the skill and attribute
            // checks below apply from level 1 on.
            if (lv == 0) {
                EXPECT_TRUE(deepEquals(r.get("activeId"), same.get("activeCost")));
                EXPECT_EQ(config::firstItemCount(r.get("activeId")), (config::ItemCount{10019, 1}));
                continue;
            }
            EXPECT_EQ(r.get("skillId"), same.get("sk"));
            EXPECT_TRUE(tsv::commonRow("jisi_s_skill", r.get("skillId")).isTable());
            for (int i = 1; i <= 5; ++i) {
                const std::string cell = "attr" + std::to_string(i);
                Value attr = r.get(cell);
                EXPECT_TRUE(deepEquals(attr, same.get(cell))) << cell;
                EXPECT_EQ(attr.getInt(2), 5 * lv) << cell;
                const int64_t id = attr.getInt(1);
                // `attr` holds {attribute id, cap}. With a top level of 9 the cap ends at 45, and
                // the attribute must have exactly 45 rows, so adding a god level means adding 5
                // rows to each of its attributes.
                EXPECT_EQ(static_cast<int64_t>(attrs.get(id).asTable().size()), 5 * top) << cell;
            }
        }
    });
    attrs.asTable().forEach([&](const Value& id, const Value& levels) {
        levels.asTable().forEach([&](const Value& lv, const Value& r) {
            SCOPED_TRACE("attribute " + id.describe() + " level " + lv.describe());
            Value same = shortAttrs.getPath({id, lv});
            EXPECT_EQ(r.get("attrId"), same.get("a1"));
            EXPECT_EQ(r.get("valueType"), same.get("a2"));
            EXPECT_EQ(r.get("upValue"), same.get("a3"));
            EXPECT_EQ(r.get("attrName"), same.get("a4"));
            EXPECT_EQ(r.get("attrDesc"), same.get("a5"));
            EXPECT_EQ(r.get("attrIcon"), same.get("a6"));
            // The long-named table splits the cost over two columns, item id and count, where the
            // short-named one keeps a single pair.
            EXPECT_EQ(config::firstItemCount(same.get("cost")),
                      (config::ItemCount{r.getInt("materialId1"), r.getInt("materialCount1")}));
            // The attribute must also be known to the game's own definitions, so a new `attrId` in
            // the table needs an entry there.
            EXPECT_TRUE(game::ATTR_NUM.find(r.getInt("attrId")).has_value());
        });
    });

    // The rows the altar's texts quote: gods 1 and 2 bless combo types 1, 2 and 3, 4; attribute
    // 1 raises magic defence by 16.8 a level, its total at each level; god skills 1 to 5 are
    // worth 10 % a god level.
    EXPECT_EQ(jsonEncode(gods.getPath({1, 1, "blessId"})), "[1,2]");
    EXPECT_EQ(jsonEncode(gods.getPath({2, 0, "blessId"})), "[3,4]");
    EXPECT_EQ(gods.getPath({1, 9, "attr5"}).getInt(2), 45);
    for (int64_t lv = 1; lv <= 9; ++lv) {
        EXPECT_EQ(attrs.getPath({1, lv}).getInt("attrId"), 8);
        // `upValue` is the total at a level and not the gain from the one before, so level 3 holds
        // 16.8 * 3 = 50.4. The tolerance absorbs the rounding of the product.
        EXPECT_NEAR(attrs.getPath({1, lv}).getNumber("upValue"), 16.8 * lv, 1e-9);
    }
    EXPECT_DOUBLE_EQ(attrs.getPath({1, 3}).getNumber("upValue"), 50.4);
    for (int64_t n = 1; n <= 5; ++n) {
        Value skill = tsv::commonRow("jisi_s_skill", Value(n));
        EXPECT_DOUBLE_EQ(skill.getNumber("upValue"), 0.1);
        EXPECT_EQ(skill.getInt("valueType"), 2);
    }
    // The purchase tiers, and the designers' notes under "ID" that readers skip.
    Value buy = table("jisi_buy");
    const int64_t prices[] = {200, 300, 400, 520, 680, 900, 1200};
    for (int64_t n = 1; n <= 7; ++n) {
        EXPECT_EQ(buy.get(n).getInt("amount"), prices[n - 1]);
        EXPECT_EQ(buy.get(n).getInt("requiredLevel"), 25 + 5 * n);
        EXPECT_EQ(buy.get(n).getInt("requiredId"), 10019);
    }
    // Seven tiers and the "ID" row make 8. That row's `amount` is text, so code that walks all
    // rows of this table has to pass over it.
    EXPECT_EQ(buy.asTable().size(), 8u);
    EXPECT_TRUE(buy.get("ID").get("amount").isString());
}

}  // namespace
