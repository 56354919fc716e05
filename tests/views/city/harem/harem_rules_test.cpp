// The companion screens' rules: the atlas's bonus, level and fragment texts, the gift screen's
// favour row, the gift scan and the chest contents, over the shipped tables and small stores.

#include "views/city/harem/harem_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/json.h"
#include "def/app_def.h"
#include "store_fixture.h"
#include "utils/langtool.h"

namespace {

// Calls the harem_rules functions directly and compares the texts, percentages and lists they
// return, with no screen open. Tests on HaremRulesShipped read the tables of the ShippedPack
// fixture; the plain tests pass hand-made values or put small JSON tables in place through a
// ScopedStore. Where a rule has several outcomes, a local Case table lists input and expected
// result, and SCOPED_TRACE marks the row that failed.
class HaremRulesShipped : public fixture::ShippedPack {};

TEST_F(HaremRulesShipped, BonusTextsRoundDownAndShowZeroWithoutAPlusAtTotalZero) {
    struct Case {
        int64_t total;
        // The two lists differ only at total 0, where the atlas shows a bare 0 and the popup +0.
        // Total 999 gives +0 in both, so the bare 0 depends on the total being 0, not on the bonus
        // being 0.
        std::array<std::string, 5> atlas, popup;
    };
    // Scaling the +56 of total 10 down to total 3 gives 16.8, and the row expects +16: the
    // fraction is dropped, not rounded.
    const std::vector<Case> cases = {
        {10, {"+120", "+56", "+79", "+37", "+31"}, {"+120", "+56", "+79", "+37", "+31"}},
        {3, {"+36", "+16", "+23", "+11", "+9"}, {"+36", "+16", "+23", "+11", "+9"}},
        {0, {"0", "0", "0", "0", "0"}, {"+0", "+0", "+0", "+0", "+0"}},
        // Beyond the table: no row gives +0.
        {999, {"+0", "+0", "+0", "+0", "+0"}, {"+0", "+0", "+0", "+0", "+0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(harem_rules::bonusTexts(c.total), c.atlas);
        EXPECT_EQ(harem_rules::bonusTextsSigned(c.total), c.popup);
    }
}

TEST(HaremRules, FragmentsAgainstTheNeed) {
    struct Case {
        int64_t owned;
        Value need;
        double percent;
        std::string text;
    };
    // The bar stops at 100 although 120 of 80 would be 150 per cent, while the text keeps the real
    // count.
    const std::vector<Case> cases = {
        {120, Value(80), 100, "120/80"},
        {20, Value(80), 25, "20/80"},
        {0, Value(80), 0, "0/80"},
        // A need of 0, unknown (-1) or missing shows an empty bar, not a division by zero.
        {7, Value(0), 0, "7/0"},
        {7, Value(-1), 0, "7/0"},
        {7, Value(), 0, "7/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const harem_rules::Fragments f = harem_rules::fragments(c.owned, c.need);
        EXPECT_DOUBLE_EQ(f.percent, c.percent);
        EXPECT_EQ(f.text, c.text);
    }
}

TEST(HaremRules, ALevelThatIsNoNumberIsUnknown) {
    EXPECT_EQ(harem_rules::levelText(makeMap({{"gfLevel", 4}})), "4");
    EXPECT_EQ(harem_rules::levelText(makeMap({{"gfLevel", "x"}})), "???");
    EXPECT_EQ(harem_rules::levelText(makeTable()), "???");
    // Only hero 3 counts: an entry is active when it is a table, even an empty one, while the
    // number 4 and the string are not.
    EXPECT_EQ(harem_rules::activeCount(makeMap({{"3", makeTable()}, {"10", 4}, {"13", "a"}})), 1);
}

TEST_F(HaremRulesShipped, TheFavourRowAtEveryStage) {
    struct Case {
        const char* name;
        Value entry;
        std::string text;
        double percent;
        std::string probability;
    };
    // 67 of 200 is 33.5 per cent and the bar expects 33, so the share is cut to a whole number.
    // Both level 3 rows give 3%, since the probability does not move with the favour gathered.
    const std::vector<Case> cases = {
        {"level 3", makeMap({{"gfLevel", 3}, {"gf", 150}}), "150/200", 75, "3%"},
        {"level 3, a third", makeMap({{"gfLevel", 3}, {"gf", 67}}), "67/200", 33, "3%"},
        {"the top level", makeMap({{"gfLevel", 10}, {"gf", 0}}),
         langtool::getStr(Value("max_height")), 100, "1%"},
        // Level 0 has no row: no need, a full bar.
        {"no entry", makeTable(), "0/0", 100, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harem_rules::FavourBar bar = harem_rules::favourBar(10, c.entry);
        EXPECT_EQ(bar.text, c.text);
        EXPECT_DOUBLE_EQ(bar.percent, c.percent);
        EXPECT_EQ(bar.probability, c.probability);
    }
}

TEST_F(HaremRulesShipped, TheShippedGiftsRunFrom951To960ByQuality) {
    const std::vector<int64_t> gifts = harem_rules::giftItemIds();
    ASSERT_EQ(gifts.size(), 10u);
    // Quality comes before id in the order, which is why 959 stands before 955 and 960 before 957.
    EXPECT_EQ(gifts, (std::vector<int64_t>{951, 952, 953, 954, 959, 955, 956, 960, 957, 958}));
}

TEST(HaremRules, TheGiftScanStopsAtTheFirstIdThatIsNoGift) {
    // 953 has another item type, so the scan ends there and never reaches 954, although that is a
    // gift. Of the two found, 952 comes first because its quality 2 is below the 3 of 951.
    fixture::ScopedStore store({{"item", R"({
        "951": {"itemType": 14, "itemQuality": 3},
        "952": {"itemType": 14, "itemQuality": 2},
        "953": {"itemType": 9, "itemQuality": 2},
        "954": {"itemType": 14, "itemQuality": 2}
    })"}});
    EXPECT_EQ(harem_rules::giftItemIds(), (std::vector<int64_t>{952, 951}));
}

TEST(HaremRules, AGiftsFavourTextIsItsKeysTextOrTheValueAsItStands) {
    fixture::ScopedStore store(
        {{"item", R"({
        "951": {"itemType": 14, "attribute1": "harem_gift_value_951"},
        "952": {"itemType": 14, "attribute1": "plain words"},
        "953": {"itemType": 14, "attribute1": 30},
        "954": {"itemType": 14}
    })"}},
        {{"string_map", R"({"harem_gift_value_951": {"en": "Favour +10"}})"}});
    // The language is a global shared with other tests, so it is put back right after the one
    // lookup that needs English. EXPECT does not leave the test on a mismatch, so the restore
    // still runs.
    const std::string language = app::LANGUAGE;
    app::LANGUAGE = "en";
    EXPECT_EQ(harem_rules::giftValueText(951), "Favour +10");
    app::LANGUAGE = language;
    EXPECT_EQ(harem_rules::giftValueText(952), "plain words");
    EXPECT_EQ(harem_rules::giftValueText(953), "30");
    EXPECT_EQ(harem_rules::giftValueText(954), "");
}

TEST(HaremRules, ChestContentsAreAListOfPairsOrNothing) {
    // The index picks the column: 1 reads rewardMood1, a list holding one pair, and 2 reads
    // rewardMood2, a bare number that yields nothing.
    const Value row = *jsonDecode(R"({"rewardMood1": [[10001, 5000]], "rewardMood2": 3})");
    ASSERT_TRUE(harem_rules::chestContents(row, 1).has_value());
    EXPECT_FALSE(harem_rules::chestContents(row, 2).has_value());
    // Here the list holds two numbers instead of a pair, so being a list is not enough.
    const Value broken = *jsonDecode(R"({"rewardMood1": [10001, 5000]})");
    EXPECT_FALSE(harem_rules::chestContents(broken, 1).has_value());
}

}  // namespace
