// Content check of the shipped text tables: the server's hero names and the common skill texts
// with the format arguments their readers fill in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def/game_def.h"
#include "shipped_tables.h"

namespace {

size_t count(std::string_view text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class TextContent : public ShippedTables {};

TEST_F(TextContent, EveryHeroItemHasTheNameTheServerRefersTo) {
    const int64_t hero = *game::ITEM_TYPE.find("Card");
    size_t heroes = 0;
    table("item").asTable().forEach([&](const Value& id, const Value& r) {
        if (r.getInt("itemType") != hero) return;
        ++heroes;
        Value name = tsv::commonRow("trans_string", Value("HERO_NAME_" + id.describe()));
        EXPECT_TRUE(name.get("en").isString()) << id.describe();
    });
    EXPECT_GT(heroes, 0u);
}

TEST_F(TextContent, CommonSkillTextsTakeTheirArguments) {
    const struct {
        std::string key;
        size_t arguments;
        bool parts;  // split at "|" into a title and a condition
    } cases[] = {
        {"skill_common_desc_add_damage", 1, false}, {"skill_common_desc_lvup", 1, false},
        {"skill_common_desc_effect_lv", 3, false},  {"skill_common_desc_effect_hit", 0, false},
        {"skill_common_desc_awake_no", 0, false},   {"skill_common_desc_awake_yes", 0, false},
        {"skill_common_desc_mastery_no", 1, true},  {"skill_common_desc_mastery_yes", 0, true},
        {"skill_common_desc_combo_1", 0, false},    {"skill_common_desc_combo_2", 0, false},
        {"skill_common_desc_combo_3", 0, false},    {"skill_common_desc_combo_4", 0, false},
        {"skill_common_desc_combo_5", 0, false},    {"skill_common_desc_combo_6", 0, false},
        {"skill_common_desc_combo_7", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Value text = tsv::dataRow("card_string_map", Value(c.key)).get("en");
        ASSERT_TRUE(text.isString());
        EXPECT_EQ(count(text.asString(), "%s"), c.arguments);
        EXPECT_EQ(count(text.asString(), "|"), c.parts ? 1u : 0u);
    }
}

// Every text of every help page row is written: a help page's `explain` key formatted with 0 to
// `number`, a two-number key (the world boss rules) with 1, 1 (the titles) and 2, 1 to `number`
// (the rule lines); and the pages of a block follow each other: a gap would end the block early.
TEST_F(TextContent, EveryHelpPageHasItsTexts) {
    size_t pages = 0;
    tsv::data("help_page").asTable().forEach([&](const Value& id, const Value& row) {
        SCOPED_TRACE(id.describe());
        ++pages;
        const std::string explain = row.getString("explain");
        const size_t numbers = count(explain, "%s");
        ASSERT_TRUE(numbers == 1 || numbers == 2);
        std::vector<std::vector<int64_t>> args;
        if (numbers == 1)
            for (int64_t j = 0; j <= row.getInt("number"); ++j)
                args.push_back({j});
        else {
            args.push_back({1, 1});
            for (int64_t j = 1; j <= row.getInt("number"); ++j)
                args.push_back({2, j});
        }
        for (const std::vector<int64_t>& a : args) {
            std::string key = explain;
            for (int64_t n : a)
                key.replace(key.find("%s"), 2, std::to_string(n));
            EXPECT_TRUE(tsv::dataRow("string_map", Value(key)).get("en").isString()) << key;
        }
        const int64_t block = id.asInt() / 100 * 100;
        for (int64_t before = block; before < id.asInt(); ++before)
            EXPECT_TRUE(tsv::dataRow("help_page", Value(before)).isTable()) << before;
    });
    EXPECT_GT(pages, 0u);
}

}  // namespace
