/*
 * Checks how a hero grows: attribute sums over star steps and equipment qualities, the next star
 * action, the conditions for an advance, and the state of the six equipment slots. The sums are
 * built once from whole tables and then read by path, while the action and slot functions work on
 * single rows and ask callbacks for the stock. equipSlots produces the slot states that
 * oneClickSlots then turns into a list of slots to send. Shipped tables serve where real figures
 * matter; hand-made rows isolate gaps, missing columns and limits.
 */
#include "config/hero_advance.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "config/row_index.h"
#include "shipped_tables.h"

namespace {

using config::AdvanceRefusal;
using config::ItemCount;
using config::StarActionKind;

// Flattens a record so that a whole sum can be compared at once, which also catches attributes
// that should not be there. Number keys become text, so attribute 4 is looked up as "4". A value
// that is no table gives an empty map.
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
    // The path into the sums is aptitude, class, star, step.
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
    // Step 0 of a star equals the last step of the star below, here step 10 of star 6.
    EXPECT_TRUE(deepEquals(top.get(0), sums.getPath({14, 1, 6, 10})));
}

// The stars listed in card_star set how far the sums run, not the attribute rows. Star 3 has a row
// worth 100 here, yet no entry, because card_star ends at star 2 for this aptitude.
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
    // Star 1 gives 10 of attribute 4 at step 1 and 3 of attribute 5 at step 2. Star 2 adds 7 at
    // its step 1, which makes 10 + 7 = 17.
    EXPECT_EQ(sums.getPath({14, 1, 1, 2}).getInt(4), 10);
    EXPECT_EQ(sums.getPath({14, 1, 1, 2}).getInt(5), 3);
    EXPECT_EQ(sums.getPath({14, 1, 2, 2}).getInt(4), 17);  // a missing step adds nothing
    EXPECT_TRUE(sums.getPath({14, 1, 3}).isNil());
    EXPECT_EQ(sums.getPath({13, 1}).asTable().size(), 1u);
    EXPECT_TRUE(asMap(sums.getPath({13, 1, 0, 0})).empty());
}

// A row for step 0 belongs to its own star: it counts as soon as the star is reached, on top of
// what the lower stars carry over. For attribute 5 at star 2 that is 3 from star 1 plus 7 from the
// step 0 row, so 10 before any step is taken.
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
    // The zero hit must not show up in the results: the exact map comparisons below would fail on
    // an extra "hit" entry.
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
    // Quality 1 wears six different pieces, numbered on from first; other qualities ignore first
    // and name piece 211 in all six slots. The zero agility and the negative intelligence are
    // there to show that only positive bonuses of a quality enter the sums.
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
    // Qualities 1 and 3 without a 2: the sums are built upwards from quality to quality, so
    // quality 3 gets no entry at all rather than a partial one.
    Value gap = makeMap({{2, advRow(1, 201)}, {3, [&] {
                                                   Value r = advRow(2, 0);
                                                   r.set("advanced", 3);
                                                   return r;
                                               }()}});
    EXPECT_TRUE(config::equipAttrSums(gap, equip).getPath({9, 3}).isNil());
}

// Within a star the next action is a step paid in fragments; once the steps of the star are done
// it is a break-through with costs of its own, and at the top star there is nothing left to do.
TEST_F(AdvanceShipped, NextStarActionAlongStarOne) {
    Value steps =
        config::indexRows(table("card_star_attr"), {{"id"}, {"classes"}, {"star"}, {"starStep"}})
            .getPath({14, 1, 1});
    const int64_t fragment = 101;
    std::map<int64_t, int64_t> bag{{101, 6}, {601, 10}, {10001, 49999}};
    // Captures the bag by reference, so the change to the bag after the loop is seen through the
    // same callback.
    config::HeldCount held = [&](int64_t id) { return bag.count(id) ? bag[id] : 0; };
    struct Case {
        int64_t star;
        int64_t step;
        StarActionKind kind;
        std::vector<ItemCount> costs;
        bool affordable;
    };
    // The bag holds exactly 6 fragments, enough for the step after step 4. The break-through is
    // one short, 49999 of 50000, and a single uncovered cost makes the whole action unaffordable.
    // With no action, affordable is false as well.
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

// Each refusal case changes one input of the "all met" case, so the refusal can only come from
// that input. The limits are inclusive: level 20 meets a needLv of 20, and 15 stones cover a cost
// of 15.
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
        // The cost comes from the row of the next quality and is filled in even when the advance
        // is refused, so it can be shown either way.
        EXPECT_EQ(r.cost, (ItemCount{602, 15}));
    }
}

// The row is picked by the player level, but not above the cap: level 95 with a cap of 90 reads
// row 90 and gives 900. With no cap passed, a cap of 80 applies, hence 800.
TEST(HeroExpPurchase, CappedAtTheTopPlayerLevel) {
    Value rows = makeTable();
    for (int lv = 1; lv <= 100; ++lv)
        rows.set(lv, makeMap({{"num", lv * 10}}));
    EXPECT_EQ(config::heroExpPerPurchase(rows, 30, 90), 300);
    EXPECT_EQ(config::heroExpPerPurchase(rows, 95, 90), 900);
    EXPECT_EQ(config::heroExpPerPurchase(rows, 95, std::nullopt), 800);
}

// A quality row of a small fixture: slots 1 and 2 name one item, slot 6 names none.
Value slotRow() {
    return makeMap({{"id", 1},
                    {"advanced", 3},
                    {"needLv", 20},
                    {"equip_1", 221},
                    {"equip_2", 221},
                    {"equip_3", 223},
                    {"equip_4", 224},
                    {"equip_5", 225},
                    {"needLv_1", 14},
                    {"needLv_2", 14},
                    {"needLv_3", 14},
                    {"needLv_4", 16},
                    {"needLv_5", 16},
                    {"needLv_6", 16}});
}

// The level an item asks for itself, apart from the needLv columns of the slot. 223 asks 18 where
// its slot asks 14, so the two limits can be told apart; 225 has a row without canequipLevel and
// asks no level.
Value slotEquipRows() {
    return makeMap({{221, makeMap({{"canequipLevel", 14}})},
                    {223, makeMap({{"canequipLevel", 18}})},
                    {224, makeMap({{"canequipLevel", 14}})},
                    {225, makeMap({})}});
}

// A worn slot stays Worn whatever the stock. For an empty slot an owned item leads to CanEquip or
// LevelTooLow, an item that is not owned may be CanSynth, and what remains is Missing.
TEST(EquipSlots, EachSlotStateFromTheSlotTheStockAndTheLevel) {
    using config::EquipSlotState;
    const Value equips = makeList({-1, -1, -1, -1, 0, -1});
    const Value row = slotRow();
    // Two of 223 are held, so the state of slot 3 depends on the level alone.
    config::HeldCount held = [](int64_t id) -> int64_t {
        return id == 221 ? 1 : id == 223 ? 2 : 0;
    };
    config::CanSynth synth = [](int64_t id) { return id == 224; };
    struct Case {
        int64_t level;
        std::array<EquipSlotState, 6> states;
    };
    // The level does not touch CanSynth: slot 4 keeps that state at level 13, although 224 asks 14
    // and the slot asks 16. At 13 the item 221 is out of reach as it asks 14, and at 18 item 223
    // is just within reach.
    const Case cases[] = {
        // Level 15: slot 3's item asks 18 of its own (state 3); slot 4 is made, 5 worn, 6 empty.
        {15,
         {EquipSlotState::CanEquip, EquipSlotState::CanEquip, EquipSlotState::LevelTooLow,
          EquipSlotState::CanSynth, EquipSlotState::Worn, EquipSlotState::Missing}},
        {13,
         {EquipSlotState::LevelTooLow, EquipSlotState::LevelTooLow, EquipSlotState::LevelTooLow,
          EquipSlotState::CanSynth, EquipSlotState::Worn, EquipSlotState::Missing}},
        {18,
         {EquipSlotState::CanEquip, EquipSlotState::CanEquip, EquipSlotState::CanEquip,
          EquipSlotState::CanSynth, EquipSlotState::Worn, EquipSlotState::Missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const config::EquipSlots slots =
            config::equipSlots(row, equips, c.level, 3, 11, slotEquipRows(), held, synth);
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(slots.slots[i].state, c.states[i]);
        }
        // The owned number is the full stock and is not split between slots; sharing the copies
        // out is left to oneClickSlots.
        EXPECT_EQ(slots.slots[0].owned, 1) << "both slots of 221 see the one copy";
        EXPECT_EQ(slots.slots[1].owned, 1);
        EXPECT_FALSE(slots.slots[5].itemId);
        EXPECT_FALSE(slots.allWorn());
        EXPECT_EQ(slots.needLevel, 20);
    }
    // Slot values that are no numbers, or a list too short, count as empty.
    const config::EquipSlots odd =
        config::equipSlots(row, makeList({"0", 0}), 18, 3, 11, slotEquipRows(), held, synth);
    EXPECT_EQ(odd.slots[0].state, EquipSlotState::CanEquip);
    EXPECT_EQ(odd.slots[1].state, EquipSlotState::Worn);
    EXPECT_EQ(odd.slots[4].state, EquipSlotState::Missing);
}

// atTop needs both the top quality and the level of the row. The quality is taken from the
// argument: slotRow says advanced 3, yet passing 11 counts as the top. Without a row the needed
// level is 999, which level 60 does not reach.
TEST(EquipSlots, TheTopQualityNeedsTheLevelAsWell) {
    const Value worn = makeList({0, 0, 0, 0, 0, 0});
    config::HeldCount none = [](int64_t) -> int64_t { return 0; };
    const struct {
        const char* name;
        Value row;
        int64_t level;
        int64_t quality;
        int64_t needLevel;
        bool reached;
        bool top;
    } cases[] = {
        {"quality 11 below its needLv", slotRow(), 19, 11, 20, false, false},
        {"quality 11 at its needLv", slotRow(), 20, 11, 20, true, true},
        {"below the top", slotRow(), 60, 10, 20, true, false},
        {"no row", Value(), 60, 11, 999, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const config::EquipSlots s =
            config::equipSlots(c.row, worn, c.level, c.quality, 11, makeTable(), none, {});
        EXPECT_EQ(s.needLevel, c.needLevel);
        EXPECT_EQ(s.levelReached, c.reached);
        EXPECT_EQ(s.atTop, c.top);
        EXPECT_TRUE(s.allWorn());
    }
    // No row: the advance asks level 999 too.
    EXPECT_EQ(config::advanceCheck(Value(), Value(), worn, 60, 11, none).refusal,
              AdvanceRefusal::LevelTooLow);
}

// The list sent holds slot indexes counted from 0, in rising order. Copies are handed out from the
// first slot on, so with a single 221 slot index 0 takes it and index 1 goes without.
TEST(EquipSlots, OneClickSharesTheCopiesAndTakesSynthesisOnlyWhenAsked) {
    const Value row = slotRow();
    const Value empty = makeList({-1, -1, -1, -1, -1, -1});
    config::CanSynth synth = [](int64_t id) { return id == 224 || id == 225; };
    const struct {
        const char* name;
        int64_t copies;  // of 221
        bool autoSynth;
        int64_t level;
        std::vector<int64_t> sent;
    } cases[] = {
        {"one copy for two slots", 1, false, 18, {0}},
        {"two copies", 2, false, 18, {0, 1}},
        {"auto adds the synthesisable", 1, true, 18, {0, 3, 4}},
        // 225 has no equip row: it asks no level.
        {"auto below an item's own level", 1, true, 13, {4}},
        {"nothing to send", 0, false, 18, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config::HeldCount held = [&](int64_t id) -> int64_t { return id == 221 ? c.copies : 0; };
        const config::EquipSlots slots =
            config::equipSlots(row, empty, c.level, 3, 11, slotEquipRows(), held, synth);
        EXPECT_EQ(config::oneClickSlots(slots, c.autoSynth, c.level, slotEquipRows(), held),
                  c.sent);
    }
}

// The gain of 600 is cut into six parts of 100 by slot position, not by the number of pieces worn.
// So three worn slots end at 900 and not at 1200.
TEST(EquipSlots, WornSlotsCountTheGainInSixths) {
    struct Step {
        double delay, from, to;
        size_t sent;
    };
    const struct {
        const char* name;
        std::vector<bool> worn;
        std::vector<Step> steps;
    } cases[] = {
        {"three worn",
         {true, true, true},
         {{0.5, 600, 700, 0}, {1.0, 700, 800, 1}, {1.5, 800, 900, 2}}},
        {"the second not worn", {true, false, true}, {{0.5, 600, 700, 0}, {1.0, 700, 900, 2}}},
        {"six worn",
         std::vector<bool>(6, true),
         {{0.5, 600, 700, 0},
          {1.0, 700, 800, 1},
          {1.5, 800, 900, 2},
          {2.0, 900, 1000, 3},
          {2.5, 1000, 1100, 4},
          {3.0, 1100, 1200, 5}}},
        {"none worn", {false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = config::wearPowerSteps(600, 1200, c.worn);
        // Must stop the test on a mismatch, since the loop indexes the expected steps by the
        // length of the result.
        ASSERT_EQ(steps.size(), c.steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(steps[i].delay, c.steps[i].delay);
            EXPECT_DOUBLE_EQ(steps[i].fromCp, c.steps[i].from);
            EXPECT_DOUBLE_EQ(steps[i].toCp, c.steps[i].to);
            EXPECT_EQ(steps[i].sentIndex, c.steps[i].sent);
        }
    }
}

}  // namespace
