// The per-hero badge cache over the shipped tables and a host whose heroes, records and items a
// test sets: the level, star, skill, equipment and skin badges, the gates and the rebuild's
// budget.

#include "views/common/card_red_dot_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "uieasy/kit_widgets.h"
#include "uieasy/process_data_easy_lookups.h"

namespace {

constexpr int64_t kSilver = 10001;

// The host callback reads this fixture's members at call time, so a test changes the player by
// assigning `level_`, `skillPt_`, `cards_` or `items_` before it rebuilds a cache; nothing needs
// installing again.
class CardRedDotCacheTest : public KitWidgets {
protected:
    void SetUp() override {
        // The base runs first because the next line takes the host it installed. Only `player` is
        // replaced, and the other callbacks are kept.
        KitWidgets::SetUp();
        uieasy::ScreenHost screen = uieasy::screenHost();
        screen.player = [this] {
            Value p = test::playerWithCurrencies(currencies_);
            p.set("level", level_);
            p.set("heroExp", heroExp_);
            p.set("skillPt", skillPt_);
            return p;
        };
        uieasy::setScreenHost(std::move(screen));
        // This may follow the installation because the lambda reads `currencies_` on each call,
        // not when it is created.
        currencies_.set(kSilver, Value(1000000));
    }
    // A hero with the least progress: star 1 at step 0, quality 0, every skill slot at 0 and every
    // equipment slot at -1. Tests raise just the part they are about, so a badge can be traced to
    // that change.
    static Value hero(int64_t level, const Value& skills = makeList({0, 0, 0, 0})) {
        return makeMap({{"level", level},
                        {"star", 1},
                        {"starStep", 0},
                        {"quality", 0},
                        {"skills", skills},
                        {"equips", makeList({-1, -1, -1, -1, -1, -1})},
                        {"connections", makeTable()}});
    }
    // Turns a missing entry into nil, on which `get(...).truthy()` is false just as for an unset
    // flag. A test that must tell the two apart has to call `getCardRedDotInfo` itself.
    Value entry(CardRedDotCache& cache, int64_t heroId) {
        const std::optional<Value> e = cache.getCardRedDotInfo(Value(heroId));
        return e ? *e : Value();
    }

    // Four levels above the level 30 hero most tests use, which leaves room for one level but not
    // for five.
    int64_t level_ = 34;
    int64_t heroExp_ = 0;
    int64_t skillPt_ = 0;
};

TEST_F(CardRedDotCacheTest, LevelBadgesFollowTheExperienceHeldAndThePlayersLevel) {
    // With the hero at level 30, a player at 34 leaves four levels of room, so one potion lights
    // `up1` alone. At 35, 30 + 5 just fits and the same potion lights `up5` too.
    const struct {
        const char* name;
        int64_t playerLevel;
        int64_t potions;
        bool up1, up5;
    } cases[] = {
        {"no experience", 34, 0, false, false},
        {"one potion", 34, 1, true, false},
        {"five levels below", 35, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level_ = c.playerLevel;
        // `heroExp_` stays 0, so this item is the only source of experience in the cases.
        items_.set(901, Value(c.potions));
        cards_ = makeMap({{1, hero(30)}});
        // A cache keeps results between rebuilds, so each case builds its own; a shared one could
        // pass on the previous case's costs or flags.
        CardRedDotCache cache;
        cache.reset();
        ASSERT_TRUE(cache.upateAllCardsRedDot());
        EXPECT_EQ(entry(cache, 1).get("up1").truthy(), c.up1);
        EXPECT_EQ(entry(cache, 1).get("up5").truthy(), c.up5);
    }
    // No hero: the rebuild does not run.
    cards_ = makeTable();
    CardRedDotCache empty;
    empty.reset();
    EXPECT_FALSE(empty.upateAllCardsRedDot());
    EXPECT_FALSE(empty.getCardRedDotInfo(Value(1)));
    EXPECT_FALSE(empty.getCardCache(Value(1)));
}

TEST_F(CardRedDotCacheTest, SkillsCountOnlyUnlockedSlotsBelowTheirCapWithPoints) {
    // Taken from the lookup for slot 2 at hero level 30, the same slot and level the cases use. If
    // either changes there, it must change here, or "at the cap" no longer tests the cap.
    const int64_t cap = static_cast<int64_t>(uieasy::getSkillMaxLevel(Value(2), Value(30)));
    // The first case meets every condition and each later one breaks a single one, so a wrong
    // badge points at the condition that failed.
    const struct {
        const char* name;
        Value skills;
        int64_t points;
        int64_t playerLevel;
        bool badge;
    } cases[] = {
        {"a raisable skill", makeList({0, 5, 0, 0}), 10, 34, true},
        {"locked skills only", makeList({0, 0, 0, 0}), 10, 34, false},
        {"at the cap", makeList({0, cap, 0, 0}), 10, 34, false},
        {"no skill points", makeList({0, 5, 0, 0}), 0, 34, false},
        {"a short list", makeList({0}), 10, 34, false},
        {"hero skills closed", makeList({0, 5, 0, 0}), 10, 5, false},  // function 61 at 8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        skillPt_ = c.points;
        level_ = c.playerLevel;
        cards_ = makeMap({{1, hero(30, c.skills)}});
        CardRedDotCache cache;
        cache.reset();
        ASSERT_TRUE(cache.upateAllCardsRedDot());
        EXPECT_EQ(entry(cache, 1).get("skillLvUp").truthy(), c.badge);
    }
}

TEST_F(CardRedDotCacheTest, AnOwnedSkinIsOwnedInEveryHerosMap) {
    // Record 24 maps skin ids to ownership. Skin 501 is entered once, for no particular hero, and
    // must still show up as state 3 under both.
    modules_.set(24, makeMap({{501, 1}}));
    cards_ = makeMap({{1, hero(30)}, {2, hero(30)}});
    CardRedDotCache cache;
    cache.reset();
    ASSERT_TRUE(cache.upateAllCardsRedDot());
    for (int64_t heroId : {1, 2}) {
        SCOPED_TRACE(heroId);
        EXPECT_EQ(entry(cache, heroId).get("skin").get(501), Value(3));
    }
    EXPECT_EQ(entry(cache, 1).get("equip"), Value(false));  // below its advancement's level
}

// Hero 1's star rows: star 1 has five steps, the last one's final items are stones 601 x 10 and
// 50000 silver after an empty slot; HERO_MAX_STAR is 7.
TEST_F(CardRedDotCacheTest, TheLastStarStepCostsTheFinalItems) {
    Value h = hero(30);
    h.set("starStep", 5);
    cards_ = makeMap({{1, h}});
    CardRedDotCache cache;
    cache.reset();
    ASSERT_TRUE(cache.upateAllCardsRedDot());
    // The cost list keeps its empty first slot, so the stones stay at position 2 and the silver at
    // 3. Dropping the nil entry would shift both.
    const Value costs = cache.getCardCache(Value(1))->get("params");
    ASSERT_EQ(costs.asTable().length(), 3u);
    EXPECT_TRUE(costs.get(1).get("id").isNil());
    EXPECT_EQ(costs.get(2).get("id"), Value(601));
    EXPECT_EQ(costs.get(2).get("count"), Value(10));
    EXPECT_EQ(costs.get(3).get("id"), Value(kSilver));
    EXPECT_EQ(costs.get(3).get("count"), Value(50000));

    // Silver is a currency: held by the currency count, not the bag's.
    const std::pair<int64_t, bool> silverCases[] = {{1000000, true}, {49999, false}};
    for (const auto& [silver, enough] : silverCases) {
        SCOPED_TRACE(silver);
        currencies_.set(kSilver, Value(silver));
        // The bag is replaced by one holding the ten stones and no silver, so the result can come
        // only from `currencies_`. The second case is one short of the 50000 needed.
        items_ = makeMap({{601, 10}});
        CardRedDotCache fresh;
        fresh.reset();
        ASSERT_TRUE(fresh.upateAllCardsRedDot());
        EXPECT_EQ(fresh.getCardCache(Value(1))->get("activeSilverEnough"), Value(enough));
    }
}

TEST_F(CardRedDotCacheTest, AHeroAtTheTopStarKeepsThePreviousCosts) {
    Value h = hero(30);
    cards_ = makeMap({{1, h}});
    CardRedDotCache cache;
    cache.reset();
    ASSERT_TRUE(cache.upateAllCardsRedDot());
    const Value before = cache.getCardCache(Value(1))->get("params");
    // Stops the test if no costs were stored at first, since the comparison at the end would then
    // prove nothing.
    ASSERT_EQ(before.get(1).get("count"), Value(2));  // step 1's fragments
    // `cards_` holds this same table, so the change reaches the host without assigning `cards_`
    // again. The cache must also be the same one, because its earlier costs are what should
    // survive.
    h.set("star", 7);
    ASSERT_TRUE(cache.upateAllCardsRedDot());
    EXPECT_EQ(entry(cache, 1).get("upStar"), Value(false));
    EXPECT_EQ(cache.getCardCache(Value(1))->get("star"), Value(7));
    EXPECT_EQ(cache.getCardCache(Value(1))->get("params"), before);
}

// Hero 1's advancement 11 (the top quality) needs level 74; 10 needs 67.
TEST_F(CardRedDotCacheTest, SixFilledSlotsShowOnlyBelowTheTopQuality) {
    const struct {
        const char* name;
        int64_t quality;
        Value equips;
        bool badge;
    } cases[] = {
        {"six filled below the top", 10, makeList({1, 1, 1, 1, 1, 1}), true},
        {"six filled at the top", 11, makeList({1, 1, 1, 1, 1, 1}), false},
        {"a short list: its missing slots are empty", 10, makeList({1, 1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 80 is above both 67 and 74, so the level never blocks the badge and only quality
        // and slots decide.
        Value h = hero(80);
        h.set("quality", c.quality);
        h.set("equips", c.equips);
        cards_ = makeMap({{1, h}});
        CardRedDotCache cache;
        cache.reset();
        ASSERT_TRUE(cache.upateAllCardsRedDot());
        EXPECT_EQ(entry(cache, 1).get("equip"), Value(c.badge));
    }
}

TEST_F(CardRedDotCacheTest, TheShowAllCopySetsEveryFlagAndKeepsTheSkins) {
    // Holds one false flag, one true flag and leaves out the rest, so the copy has to add missing
    // flags as well as turn existing ones on.
    const Value entry =
        makeMap({{"up1", false}, {"equip", true}, {"skin", makeMap({{501, 0}, {0, 3}})}});
    const Value copy = CardRedDotCache::withEveryFlag(entry);
    for (const char* flag : {"up1", "up5", "upStar", "skillLvUp", "jibanUp", "equip"})
        EXPECT_EQ(copy.get(flag), Value(true)) << flag;
    EXPECT_EQ(copy.get("skin"), entry.get("skin"));
    EXPECT_EQ(entry.get("up1"), Value(false));  // a copy: the entry is unchanged
    // The switch is off in the shipped settings.
    EXPECT_FALSE(CardRedDotCache::showAllBadges());
}

TEST_F(CardRedDotCacheTest, ARebuildOverBudgetRunsAndTheNextBringsTheRestUpToDate) {
    double now = 0;
    bool slow = true;
    // The cache takes its clock as a callable. `now` and `slow` are captured by reference, so
    // clearing `slow` later also stops the clock of this cache, which is already built.
    CardRedDotCache cache([&] {
        if (slow) now += 2;  // every hero takes two seconds
        return now;
    });
    cache.reset();
    items_.set(901, Value(1));
    cards_ = makeMap({{1, hero(30)}, {2, hero(30)}, {3, hero(30)}});
    EXPECT_TRUE(cache.upateAllCardsRedDot());
    EXPECT_TRUE(entry(cache, 1).get("up1").truthy());
    // Hero 1 used up the budget, so hero 2 has no entry at all, although the rebuild returned
    // true.
    EXPECT_FALSE(cache.getCardRedDotInfo(Value(2)));
    // Nothing changed since: the heroes not reached still get the level rule of the first run.
    slow = false;
    // There is no `reset()` before this run: it has to finish the work left over from the first,
    // with the items and heroes unchanged.
    EXPECT_TRUE(cache.upateAllCardsRedDot());
    EXPECT_TRUE(entry(cache, 2).get("up1").truthy());
    EXPECT_TRUE(entry(cache, 3).get("up1").truthy());
}

}  // namespace
