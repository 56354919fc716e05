#include "config/hero_advance.h"

#include <gtest/gtest.h>

#include <map>

#include "config/row_index.h"
#include "shipped_tables.h"

namespace {

using config::AdvanceRefusal;
using config::ItemCount;
using config::StarActionKind;

std::map<std::string, double> asMap(const Value& record) {
    std::map<std::string, double> out;
    if (const Table* t = record.tablePtr())
        t->forEach([&](const Value& k, const Value& v) {
            out[k.isString() ? k.toString() : k.describe()] = v.toNumber();
        });
    return out;
}

class AdvanceShipped : public ShippedTables {};

TEST_F(AdvanceShipped, StarSumsCarryEveryLowerStep) {
    Value sums = config::starAttrSums(table("card_star"), table("card_star_attr"));
    // Aptitude 14, class 1: star 2 before any step carries all five steps of star 1.
    EXPECT_EQ(asMap(sums.getPath({14, 1, 2, 0})),
              (std::map<std::string, double>{{"4", 20}, {"5", 5}, {"7", 18}, {"8", 9}}));
    EXPECT_TRUE(asMap(sums.getPath({14, 1, 1, 0})).empty());
    EXPECT_EQ(asMap(sums.getPath({14, 1, 1, 2})),
              (std::map<std::string, double>{{"4", 10}, {"5", 5}}));
    // Star 7 has no steps: only its step 0, holding all of stars 1 to 6.
    Value top = sums.getPath({14, 1, 7});
    ASSERT_TRUE(top.isTable());
    EXPECT_EQ(top.asTable().size(), 1u);
    EXPECT_TRUE(deepEquals(top.get(0), sums.getPath({14, 1, 6, 10})));
}

TEST(StarSums, BoundedByTheStarsOfTheAptitude) {
    auto step = [](int64_t apt, int64_t star, int64_t k, int64_t attr, int64_t num) {
        return makeMap({{"id", apt},
                        {"classes", 1},
                        {"star", star},
                        {"starStep", k},
                        {"maxStarStep", 2},
                        {"attrType", attr},
                        {"attrNum", num}});
    };
    Value starAttr = makeMap({{2, step(14, 1, 1, 4, 10)},
                              {3, step(14, 1, 2, 5, 3)},
                              {4, step(14, 2, 1, 4, 7)},
                              {5, step(14, 3, 1, 4, 100)},
                              {6, step(13, 1, 1, 4, 1)}});
    // Aptitude 14 has stars 1 and 2 only; aptitude 13 has none, so it runs over star 0 alone.
    Value cardStar =
        makeMap({{2, makeMap({{"id", 14}, {"star", 1}})}, {3, makeMap({{"id", 14}, {"star", 2}})}});
    Value sums = config::starAttrSums(cardStar, starAttr);
    EXPECT_EQ(sums.getPath({14, 1, 1, 2}).getInt(4), 10);
    EXPECT_EQ(sums.getPath({14, 1, 1, 2}).getInt(5), 3);
    EXPECT_EQ(sums.getPath({14, 1, 2, 2}).getInt(4), 17);  // a missing step adds nothing
    EXPECT_TRUE(sums.getPath({14, 1, 3}).isNil());
    EXPECT_EQ(sums.getPath({13, 1}).asTable().size(), 1u);
    EXPECT_TRUE(asMap(sums.getPath({13, 1, 0, 0})).empty());
}

TEST(StarSums, AStepZeroRowCountsFromStepZeroOn) {
    auto step = [](int64_t star, int64_t k, Value attr, int64_t num) {
        Value row = makeMap({{"id", 14},
                             {"classes", 2},
                             {"star", star},
                             {"starStep", k},
                             {"maxStarStep", 2},
                             {"attrNum", num}});
        row.set("attrType", attr);
        return row;
    };
    Value starAttr = makeMap({{2, step(1, 0, Value(int64_t{4}), 50)},
                              {3, step(1, 1, Value(int64_t{5}), 3)},
                              {4, step(1, 2, Value(), 1000)},
                              {5, step(2, 0, Value(int64_t{5}), 7)}});
    Value cardStar =
        makeMap({{2, makeMap({{"id", 14}, {"star", 1}})}, {3, makeMap({{"id", 14}, {"star", 2}})}});
    Value sums = config::starAttrSums(cardStar, starAttr);
    const struct {
        int64_t star, step;
        std::map<std::string, double> sum;
    } cases[] = {
        {1, 0, {{"4", 50}}},
        {1, 1, {{"4", 50}, {"5", 3}}},
        {1, 2, {{"4", 50}, {"5", 3}}},  // a step row without attrType adds nothing
        {2, 0, {{"4", 50}, {"5", 10}}},
        {2, 2, {{"4", 50}, {"5", 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.star) + " step " + std::to_string(c.step));
        EXPECT_EQ(asMap(sums.getPath({14, 2, c.star, c.step})), c.sum);
    }
}

TEST(EquipmentByQuality, WornPiecesNowLowerQualitiesInFull) {
    auto piece = [](const char* attr, int64_t v) { return makeMap({{attr, v}, {"hit", 0}}); };
    Value equip = makeMap({{201, piece("attack", 24)},
                           {202, piece("strength", 1)},
                           {203, piece("strength", 3)},
                           {204, piece("agility", 3)},
                           {205, piece("hp", 100)},
                           {206, piece("defence", 10)},
                           {211, piece("attack", 40)}});
    // A negative attribute of a piece adds nothing to the sums.
    equip.get(211).set("defence", -7);
    auto advRow = [](int64_t q, int64_t first) {
        Value r = makeMap({{"id", 9},
                           {"advanced", q},
                           {"strength", 10 * q},
                           {"agility", 0},
                           {"intelligence", -5}});
        for (int s = 1; s <= 6; ++s)
            r.set("equip_" + std::to_string(s), q == 1 ? first + s - 1 : 211);
        return r;
    };
    Value cardAdv = makeMap({{2, advRow(1, 201)}, {3, advRow(2, 0)}});
    Value sums = config::equipAttrSums(cardAdv, equip);

    // Quality 1 wearing slots 1 and 2: exactly those two pieces, no quality bonus yet.
    Value two = makeMap({{1, 0}, {2, 5}, {3, -1}, {4, -1}, {5, -1}, {6, -1}});
    EXPECT_EQ(asMap(config::equipmentAttrs(advRow(1, 201), two, equip, sums)),
              (std::map<std::string, double>{{"attack", 24}, {"strength", 1}}));
    // Quality 2 with nothing worn: all six quality-1 pieces and the quality-1 strength.
    Value none = makeMap({{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}});
    EXPECT_EQ(asMap(config::equipmentAttrs(advRow(2, 0), none, equip, sums)),
              (std::map<std::string, double>{{"attack", 24},
                                             {"strength", 1 + 3 + 10},
                                             {"agility", 3},
                                             {"hp", 100},
                                             {"defence", 10}}));
    // The sums at quality 2 hold both qualities; the walk stops at a missing quality.
    EXPECT_EQ(sums.getPath({9, 2}).getInt("attack"), 24 + 6 * 40);
    EXPECT_EQ(sums.getPath({9, 2}).getInt("strength"), 1 + 3 + 10 + 20);
    EXPECT_EQ(sums.getPath({9, 2}).getInt("defence"), 10);
    Value gap = makeMap({{2, advRow(1, 201)}, {3, [&] {
                                                   Value r = advRow(2, 0);
                                                   r.set("advanced", 3);
                                                   return r;
                                               }()}});
    EXPECT_TRUE(config::equipAttrSums(gap, equip).getPath({9, 3}).isNil());
}

TEST_F(AdvanceShipped, NextStarActionAlongStarOne) {
    Value steps =
        config::indexRows(table("card_star_attr"), {{"id"}, {"classes"}, {"star"}, {"starStep"}})
            .getPath({14, 1, 1});
    const int64_t fragment = 101;
    std::map<int64_t, int64_t> bag{{101, 6}, {601, 10}, {10001, 49999}};
    config::HeldCount held = [&](int64_t id) { return bag.count(id) ? bag[id] : 0; };
    struct Case {
        int64_t star;
        int64_t step;
        StarActionKind kind;
        std::vector<ItemCount> costs;
        bool affordable;
    };
    const Case cases[] = {
        {1, 0, StarActionKind::Step, {{101, 2}}, true},
        {1, 4, StarActionKind::Step, {{101, 6}}, true},
        {1, 5, StarActionKind::BreakThrough, {{601, 10}, {10001, 50000}}, false},
        {7, 0, StarActionKind::None, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.star) + "." + std::to_string(c.step));
        auto a = config::nextStarAction(c.star, c.step, steps, 7, fragment, held);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.costs, c.costs);
        EXPECT_EQ(a.affordable, c.affordable);
    }
    bag[10001] = 50000;
    EXPECT_TRUE(config::nextStarAction(1, 5, steps, 7, fragment, held).affordable);
}

TEST(AdvanceCheck, EveryCondition) {
    Value row = makeMap({{"id", 1}, {"advanced", 3}, {"needLv", 20}});
    Value next = makeMap({{"id", 1}, {"advanced", 4}, {"costItemId", 602}, {"costItemNum", 15}});
    Value worn = makeMap({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
    Value fiveWorn = makeMap({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, -1}});
    struct Case {
        const char* name;
        Value equips;
        int64_t level;
        int64_t maxQuality;
        int64_t stones;
        AdvanceRefusal expected;
    };
    const Case cases[] = {
        {"all met", worn, 20, 11, 15, AdvanceRefusal::None},
        {"a slot empty", fiveWorn, 20, 11, 15, AdvanceRefusal::SlotsNotWorn},
        {"level below needLv", worn, 19, 11, 15, AdvanceRefusal::LevelTooLow},
        {"at the top quality", worn, 20, 3, 15, AdvanceRefusal::AtTop},
        {"cost not held", worn, 20, 11, 14, AdvanceRefusal::CostNotCovered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config::HeldCount held = [&](int64_t id) { return id == 602 ? c.stones : 0; };
        auto r = config::advanceCheck(row, next, c.equips, c.level, c.maxQuality, held);
        EXPECT_EQ(r.refusal, c.expected);
        EXPECT_EQ(r.cost, (ItemCount{602, 15}));
    }
}

TEST(HeroExpPurchase, CappedAtTheTopPlayerLevel) {
    Value rows = makeTable();
    for (int lv = 1; lv <= 100; ++lv)
        rows.set(lv, makeMap({{"num", lv * 10}}));
    EXPECT_EQ(config::heroExpPerPurchase(rows, 30, 90), 300);
    EXPECT_EQ(config::heroExpPerPurchase(rows, 95, 90), 900);
    EXPECT_EQ(config::heroExpPerPurchase(rows, 95, std::nullopt), 800);
}

}  // namespace
