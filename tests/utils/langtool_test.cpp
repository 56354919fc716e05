/*
 * Checks how a text key becomes a text in the current language. The fixture installs a small store
 * with separate tables for general, layout and server-sent texts, and the lookups read it together
 * with the global app::LANGUAGE at the moment of the call. A failed lookup generally hands back
 * the key, so the tests recognise a miss by getting their own key again. The final test leaves the
 * fixture aside and loads the shipped configuration.
 */
#include "utils/langtool.h"

#include <gtest/gtest.h>

#include "config/tsv.h"
#include "def/app_def.h"
#include "def/game_def.h"

namespace {

class LangtoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before each fixture test because some of them switch the language, and the setting
        // outlives the test.
        app::LANGUAGE = "en";
        // Rows map a language to its text. "both" also stands in the card table with another text,
        // so the result shows which table was asked first.
        Value stringMap = makeMap({
            {"both", makeMap({{"en", "from string_map"}})},
            {"card_only_en", makeMap({{"cn", "only cn here"}})},
            {"cn_only", makeMap({{"cn", "cn"}})},
            {"empty", makeMap({{"en", ""}})},
            {1001, makeMap({{"en", "row 1001"}})},
            {"greet", makeMap({{"en", "Hello %s, you have %d mails"}})},
        });
        Value cardMap = makeMap({
            {"both", makeMap({{"en", "from card_string_map"}})},
            {"card_only_en", makeMap({{"en", "from card_string_map"}})},
            {"cn_only", makeMap({{"cn", "cn too"}})},
        });
        // The names differ in prefix on purpose: layoutText picks its treatment from the node's
        // name.
        Value uiMap = makeMap({
            {"sm_title", makeMap({{"en", "Title"}})},
            {"input_name", makeMap({{"en", "Enter a name"}})},
            {"sm_input_both", makeMap({{"en", "Both"}})},
        });
        Value trans = makeMap({
            {"pushed_key", makeMap({{"en", "Pushed"}})},
            {"HERO_NAME_1", makeMap({{"cn", "hero one (cn)"}, {"tc", "hero one (tc)"}})},
        });
        // The server-sent texts sit under "common" and the other three tables under "data", so a
        // lookup in the wrong branch finds no row.
        tsv::setStore(makeMap({
            {"common", makeMap({{"trans_string", trans}})},
            {"data", makeMap({{"string_map", stringMap},
                              {"card_string_map", cardMap},
                              {"ui_string_map", uiMap}})},
        }));
    }
    void TearDown() override { tsv::clear(); }
};

TEST_F(LangtoolFixture, GetStrFallsBackFromStringMapToCardStringMapToTheKey) {
    // Three outcomes must stay apart: a text that is present but empty is returned as "", a
    // missing text returns the key, and a nil key returns "". A row without the current language
    // counts as missing, which is why "card_only_en" moves on to the second table.
    const struct {
        Value key;
        const char* expected;
    } cases[] = {
        {"both", "from string_map"},
        {"card_only_en", "from card_string_map"},  // the first row lacks the language
        {"cn_only", "cn_only"},                    // no fallback to another language
        {"nowhere", "nowhere"},
        {"empty", ""},  // an empty text is a text
        {1001, "row 1001"},
        {"1001", "row 1001"},  // numeric row keys are numbers in the store
        {2002, "2002"},
        {Value(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.describe());
        EXPECT_EQ(langtool::getStr(c.key), c.expected);
    }
    // With "cn" the first table has the text itself, so the second is not needed.
    app::LANGUAGE = "cn";
    EXPECT_EQ(langtool::getStr("card_only_en"), "only cn here");
}

TEST_F(LangtoolFixture, UiAndServerTablesAreSeparate) {
    EXPECT_EQ(langtool::getUIStr("sm_title"), "Title");
    // The key has rows in both general tables, yet the layout lookup does not reach them and
    // returns the key.
    EXPECT_EQ(langtool::getUIStr("both"), "both");
    EXPECT_EQ(langtool::getUIStr(Value()), "");
    const struct {
        Value key;
        const char* expected;
    } pushed[] = {
        {"pushed_key", "Pushed"},
        {"HERO_NAME_1", "HERO_NAME_1"},  // the row lacks the build's language
        {"HERO_NAME_2", "HERO_NAME_2"},  // no row
        {"sm_title", "sm_title"},        // only the layout table has it
        {"both", "both"},
        {Value(), ""},
    };
    for (const auto& c : pushed) {
        SCOPED_TRACE(c.key.describe());
        EXPECT_EQ(langtool::getServerPushStr(c.key), c.expected);
    }
    // The same row that missed under "en" now answers, so the earlier miss was not remembered.
    app::LANGUAGE = "tc";
    EXPECT_EQ(langtool::getServerPushStr("HERO_NAME_1"), "hero one (tc)");
    tsv::clear();
    EXPECT_EQ(langtool::getStr("both"), "both") << "absent tables have no rows";
}

TEST_F(LangtoolFixture, FormatStrFillsTheTextsPlaceholders) {
    // Arguments fill the placeholders from left to right, and numbers may go where the text has
    // %d.
    EXPECT_EQ(langtool::formatStr("greet", "Ann", 3), "Hello Ann, you have 3 mails");
    // Too few arguments is not an error: the unfilled placeholder stays visible in the text.
    EXPECT_EQ(langtool::formatStr("greet", "Ann"), "Hello Ann, you have %d mails");
}

TEST_F(LangtoolFixture, LayoutNodesAreTranslatedByName) {
    using langtool::LayoutText;
    using langtool::Placeholder;
    // A name with "sm_" in it yields a text, falling back to the name itself. A name starting with
    // "input_" yields placeholder text when the node has such a field, and an empty one if the key
    // is unknown. "sm_input_both" fits both and is treated as a text. Other nodes give no result.
    const struct {
        const char* name;
        Placeholder field;
        std::optional<LayoutText> expected;
    } cases[] = {
        {"sm_title", Placeholder::No, LayoutText{LayoutText::Kind::Text, "Title"}},
        {"lab_sm_missing", Placeholder::No, LayoutText{LayoutText::Kind::Text, "lab_sm_missing"}},
        {"input_name", Placeholder::Yes, LayoutText{LayoutText::Kind::Placeholder, "Enter a name"}},
        {"input_unknown", Placeholder::Yes, LayoutText{LayoutText::Kind::Placeholder, ""}},
        {"input_name", Placeholder::No, std::nullopt},
        {"sm_input_both", Placeholder::Yes, LayoutText{LayoutText::Kind::Text, "Both"}},
        {"img_bg", Placeholder::No, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(langtool::layoutText(c.name, c.field), c.expected);
    }
}

TEST(LangtoolShipped, SkillTextsAndAttributesHaveEnglishTexts) {
    // The lookups below need the loaded store, so a failed load ends the test here.
    ASSERT_TRUE(tsv::load(GAME_RES_DIR "/config").ok());
    app::LANGUAGE = "en";
    // Skill texts live in card_string_map alone and reach getStr through the fallback.
    EXPECT_TRUE(tsv::dataRow("string_map", "skill_common_desc_lvup").isNil());
    // The expected text is read from the row itself, so rewording the configuration does not break
    // this check.
    EXPECT_EQ(langtool::getStr("skill_common_desc_lvup"),
              tsv::dataRow("card_string_map", "skill_common_desc_lvup").getString("en"));
    // Getting the key back would mean a miss, so inequality shows that a text was found.
    EXPECT_NE(langtool::getServerPushStr("HERO_NAME_1"), "HERO_NAME_1");
    // The same reasoning applies here: an attribute without a text would come back as its own
    // name.
    for (const auto& [name, rule] : game::ATTRS) {
        EXPECT_NE(langtool::getStr(Value(name)), name) << name << " has no English text";
    }
    // No fixture stands behind this test, so it empties the store itself for the tests that
    // follow.
    tsv::clear();
}

}  // namespace
