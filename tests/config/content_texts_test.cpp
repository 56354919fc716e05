// Content check of the shipped text tables: the server's hero names and the common skill texts
// with the format arguments their readers fill in.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
