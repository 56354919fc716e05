// The recruitment screens' readings of data of every shape: prices, item lists, the counters'
// places, the wish anchor, the souls to burst and the standard guarantee. Data is read as the
// server's replies are merged, texts that read as numbers made numbers.

#include "views/city/pub/pub_rules.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace {

// Runs tables of small JSON texts through the `pub` functions that read prices, item lists,
// counter places, anchors, souls and guarantees, and compares the plain values they return. Each
// text first passes through this helper, which turns numeric texts into numbers and, on malformed
// JSON, fails the test and hands on nil. No view, server or account takes part, and the cases do
// not depend on one another.
Value json(std::string_view text) {
    auto v = jsonDecode(text, JsonNumbers::FromText);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

TEST(PubRules, APriceIsTheFirstPairOfNumbers) {
    // Only the first entry counts, and it must itself be a pair of numbers: [[969, 10], [970, 1]]
    // gives 10 of item 969. A flat [969, 10] or a lone [969] gives no item and count 0, never half
    // a price.
    const struct {
        const char* row;
        std::optional<int64_t> item;
        int64_t count;
    } cases[] = {
        {R"({"costItem": [[969, 10], [970, 1]]})", 969, 10},
        {R"({"costItem": [[969]]})", std::nullopt, 0},
        {R"({"costItem": [969, 10]})", std::nullopt, 0},
        {R"({"costItem": [["token", 10]]})", std::nullopt, 0},
        {R"({})", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const pub::PriceOf p = pub::priceOf(json(c.row));
        EXPECT_EQ(p.itemId, c.item);
        EXPECT_EQ(p.count, c.count);
    }
}

TEST(PubRules, ItemListsTakeNumbersAndNumericTextAndSkipTheRest) {
    // A bare value counts as a list of one. Fractions, booleans and words are dropped without
    // ending the read, so 24 is still found after "x". The quoted numbers are already numbers when
    // `itemIds` gets them, because the helper converts them.
    const struct {
        const char* list;
        std::vector<int64_t> ids;
    } cases[] = {
        {"[30, 24]", {30, 24}}, {R"(["30", "x", 24, 2.5, true])", {30, 24}},
        {"30", {30}},           {R"("7")", {7}},
        {R"("hero")", {}},      {"null", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        std::vector<int64_t> got;
        for (const Value& v : pub::itemIds(json(c.list)))
            got.push_back(v.asInt());
        EXPECT_EQ(got, c.ids);
    }
}

TEST(PubRules, TheCountersStandAtTwoPairsOrBothAtTheOrigin) {
    // The places are taken together or not at all: a valid first pair is discarded when the second
    // is short, so one counter never moves without the other.
    const struct {
        const char* textPos;
        engine::Vec2 first;
        engine::Vec2 second;
    } cases[] = {
        {"[[-110, -200], [-58, -277]]", {-110, -200}, {-58, -277}},
        {"[[-110, -200]]", {0, 0}, {0, 0}},
        {"[[-110, -200], [1]]", {0, 0}, {0, 0}},
        {R"([["a", 1], [2, 3]])", {0, 0}, {0, 0}},
        {"5", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textPos);
        const pub::CounterPlaces p = pub::counterPlaces(json(c.textPos));
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.second, c.second);
    }
}

TEST(PubRules, TheWishAnchorReadsZeroForValuesOfTheWrongKind) {
    // The maximum may be a plain 120 or the first element of [120, 5], and a negative one reads as
    // 0. Item and rounds do not depend on it: without any rows, item 30 is still reported.
    const struct {
        const char* rows;
        const char* progress;
        int64_t maximum, item, rounds;
    } cases[] = {
        {R"({"1": {"2": [120, 5]}})", R"({"anchorItemId": 30, "anchorRoundTimes": 30})", 120, 30,
         30},
        {R"({"1": {"2": 120}})", "{}", 120, 0, 0},
        {R"({"1": {"2": "many"}})", R"({"anchorItemId": "thirty", "anchorRoundTimes": [1]})", 0, 0,
         0},
        {"{}", R"({"anchorItemId": 30})", 0, 30, 0},
        {R"({"1": {"2": [-5]}})", "{}", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " " + c.progress);
        const pub::Anchor a = pub::anchorOf(json(c.rows), json(c.progress));
        EXPECT_EQ(a.maximum, c.maximum);
        EXPECT_EQ(a.itemId, c.item);
        EXPECT_EQ(a.rounds, c.rounds);
    }
}

TEST(PubRules, SoulsBurstAtMostAHundredIconsForNumericAmountsAboveZero) {
    // Only 10016 and 969 qualify. The others fail by a worded amount, a key that is no number, a
    // zero and a negative amount.
    const Value souls =
        json(R"({"10016": 1000, "969": 40, "970": "many", "x": 5, "971": 0, "972": -3})");
    const std::vector<pub::SoulBurst> bursts = pub::soulBursts(souls);
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0].itemId, 10016);
    EXPECT_EQ(bursts[0].amount, 1000);
    // The cap applies to the icons alone; the amount keeps its full 1000.
    EXPECT_EQ(bursts[0].icons, 100);
    EXPECT_EQ(bursts[1].itemId, 969);
    EXPECT_EQ(bursts[1].icons, 40);
    EXPECT_TRUE(pub::soulBursts(Value(5)).empty());
}

TEST(PubRules, TheStandardGuaranteeCountsTenDrawsTenTimes) {
    // A type's ten-draws are counted under the next number, so for type 3 the record 7 and 2 makes
    // 7 + 2 * 10 = 27 draws, and 50 - 27 = 23 are left. The count starts over at each full 50: 123
    // draws leave 23 in the current round and 27 to go, and exactly 50 give 50, not 0.
    const struct {
        const char* record;
        int64_t type, size, left;
    } cases[] = {
        {R"({"totalDrawTimes": {"3": 7, "4": 2}})", 3, 50, 23},
        {"{}", 3, 50, 50},
        {R"({"totalDrawTimes": {"3": 50}})", 3, 50, 50},
        {R"({"totalDrawTimes": {"5": 49}})", 5, 50, 1},
        {R"({"totalDrawTimes": {"3": 123}})", 3, 50, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(pub::standardGuarantee(c.size, c.type, json(c.record)), c.left);
    }
}

}  // namespace
