// The rules of joining, founding and the settings over the shipped tables and small records.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/tsv.h"
#include "def/app_def.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/wordtool.h"
#include "views/city/guild/guild_join_rules.h"

namespace {

// The tests call the rule functions of guild_join directly, with no screen and no server: most run
// a table of cases through one function and compare the result with the row's expectation. The
// fixture loads the shipped tables first and sets the language to English, since limits, waits and
// texts come from there, and teardown undoes both. Time is passed in as this fixed moment in
// seconds, so the waits come out the same on each run.
constexpr double kNow = 1767225600;

class GuildJoinRules : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        easy::loadConfig();
        wordtool::clear();
        // Saved before it is overwritten, because tests below switch the language themselves and
        // TearDown has to put back what stood here before.
        language_ = app::LANGUAGE;
        app::LANGUAGE = "en";
    }
    void TearDown() override {
        app::LANGUAGE = language_;
        wordtool::clear();
        easy::resetDerivedLookups();
        tsv::clear();
    }
    // Verify, members and capacity are Values and not integers, so that a case can pass a string
    // or an empty Value where a number belongs.
    static Value entry(const Value& verify, const Value& members, const Value& capacity,
                       int64_t minLevel = 1) {
        return makeMap({{"guildId", 5},
                        {"verify", verify},
                        {"membersNum", members},
                        {"maxMembersNum", capacity},
                        {"minLevel", minLevel}});
    }

    std::string language_;
};

TEST_F(GuildJoinRules, TheApplyButtonTakesTheFirstRefusal) {
    struct Case {
        const char* name;
        Value entry;
        const char* key;
        bool enabled;
        const char* members;
    };
    // The refusals have an order: an entry both closed and full (2, 20, 20) gets the label of the
    // closed guild, not that of the full one. A verify that is no number gets the same label as 1
    // and stays enabled. An unreadable count or capacity keeps the label of its verify value but
    // disables the button and shows "?".
    const Case cases[] = {
        {"any with room", entry(0, 5, 20), "ui_guild_join_immediately", true, "5/20"},
        {"apply with room", entry(1, 5, 20), "ui_guild_immediately", true, "5/20"},
        {"closed with room and level", entry(2, 5, 20), "ui_guild_condition3", false, "5/20"},
        {"closed and full", entry(2, 20, 20), "ui_guild_condition3", false, "20/20"},
        {"any but full", entry(0, 20, 20), "ui_guild_num_enough", false, "20/20"},
        {"room, level too high", entry(0, 5, 20, 40), "ui_guild_level_not_enough", false, "5/20"},
        {"the player's own level", entry(0, 5, 20, 30), "ui_guild_join_immediately", true, "5/20"},
        {"verify no number", entry("x", 5, 20), "ui_guild_immediately", true, "5/20"},
        {"members no number", entry(0, "many", 20), "ui_guild_join_immediately", false, "?"},
        {"capacity absent", entry(0, 5, Value()), "ui_guild_join_immediately", false, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's level is 30 in each case. The level bound is inclusive: a minLevel of 30
        // lets the player in and 40 refuses.
        const guild_join::RowButton b = guild_join::rowButton(c.entry, 30);
        EXPECT_EQ(b.labelKey, c.key);
        EXPECT_EQ(b.enabled, c.enabled);
        EXPECT_EQ(b.members, c.members);
    }
}

TEST_F(GuildJoinRules, WaitsBeforeApplying) {
    const guild_join::WaitSettings settings = guild_join::waitSettings();
    // The settings are in minutes and the waits in seconds. These values are asserted first
    // because the cases are worked out from them: 60 is 3600 s, 180 is 10800 s and 30 is 1800 s.
    ASSERT_EQ(settings.exitCool, 60);
    ASSERT_EQ(settings.exitOldCool, 180);
    ASSERT_EQ(settings.applyTime, 30);
    // Of the wait, 1200 s have passed: the old guild leaves 10800 - 1200 = 9600 s, another guild
    // 3600 - 1200 = 2400 s.
    const Value leftTwentyMinutesAgo = makeMap({{"oldGuildId", 5}, {"exitTimer", kNow - 1200}});
    struct Case {
        const char* name;
        int64_t guild;
        Value personal;
        std::optional<guild_join::Wait> wait;
    };
    // A leaving time 3601 s back is one second past the 3600 s for another guild. An application
    // wait is looked up by guild id in applyList; its time left is endTimer minus now, here 600,
    // while coolDown is the full 1800 of the settings. Where both waits hold, the leaving wait is
    // returned even though the other would also refuse.
    const Case cases[] = {
        {"the guild left", 5, leftTwentyMinutesAgo,
         guild_join::Wait{"ui_guild_wait1", 10800, 9600}},
        {"another guild", 6, leftTwentyMinutesAgo, guild_join::Wait{"ui_guild_wait2", 3600, 2400}},
        {"left long ago", 6, makeMap({{"oldGuildId", 5}, {"exitTimer", kNow - 3601}}),
         std::nullopt},
        {"leaving time 0", 5, makeMap({{"oldGuildId", 5}, {"exitTimer", 0}}), std::nullopt},
        {"leaving time absent", 5, makeMap({{"oldGuildId", 5}}), std::nullopt},
        {"no old guild", 5, makeMap({{"oldGuildId", 0}, {"exitTimer", kNow}}), std::nullopt},
        {"applied, 10 minutes to wait", 7,
         makeMap({{"applyList", makeMap({{"7", makeMap({{"endTimer", kNow + 600}})}})}}),
         guild_join::Wait{"ui_guild_wait3", 1800, 600}},
        {"application wait passed 1 s ago", 7,
         makeMap({{"applyList", makeMap({{"7", makeMap({{"endTimer", kNow - 1}})}})}}),
         std::nullopt},
        {"application wait of another guild", 8,
         makeMap({{"applyList", makeMap({{"7", makeMap({{"endTimer", kNow + 600}})}})}}),
         std::nullopt},
        {"end time no number", 7,
         makeMap({{"applyList", makeMap({{"7", makeMap({{"endTimer", "soon"}})}})}}), std::nullopt},
        {"the leaving wait comes first", 5,
         makeMap({{"oldGuildId", 5},
                  {"exitTimer", kNow - 1200},
                  {"applyList", makeMap({{"5", makeMap({{"endTimer", kNow + 600}})}})}}),
         guild_join::Wait{"ui_guild_wait1", 10800, 9600}},
        {"no record", 5, Value(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<guild_join::Wait> w =
            guild_join::applyWait(c.guild, c.personal, kNow, settings);
        // Fatal, because the lines below read through both optionals; past this point they are
        // either both set or both empty.
        ASSERT_EQ(w.has_value(), c.wait.has_value());
        if (!w) continue;
        EXPECT_EQ(w->tipKey, c.wait->tipKey);
        EXPECT_EQ(w->coolDown, c.wait->coolDown);
        EXPECT_EQ(w->left, c.wait->left);
    }
}

TEST_F(GuildJoinRules, WaitTextsCarryTheDurationAndTheTimeLeft) {
    // 10800 s are three full hours, so the minutes part is left out; the 2400 s below leave out
    // the hours part in turn.
    EXPECT_EQ(guild_join::durationText(10800),
              langtool::formatStr(Value("ui_guild_join_time1"), 3));
    EXPECT_EQ(guild_join::durationText(2400),
              langtool::formatStr(Value("ui_guild_join_time2"), 40));
    // The day part only: a day and 90 minutes.
    EXPECT_EQ(guild_join::durationText(86400 + 5400),
              langtool::formatStr(Value("ui_guild_join_time1"), 1) +
                  langtool::formatStr(Value("ui_guild_join_time2"), 30));
    // Less than one minute gives an empty text, not a zero.
    EXPECT_EQ(guild_join::durationText(59), "");

    // 9600 s are 2 * 3600 + 40 * 60, hence "02:40:00" for the time left, next to the three hours
    // of the whole wait.
    const guild_join::Wait wait{"ui_guild_wait1", 10800, 9600};
    EXPECT_EQ(
        guild_join::waitText(wait),
        langtool::formatStr(Value("ui_guild_wait1"), guild_join::durationText(10800), "02:40:00"));
    app::LANGUAGE = "vn";
    // In this language the text takes the time left as its only argument; the duration of the
    // whole wait is not passed.
    EXPECT_EQ(guild_join::waitText(wait), langtool::formatStr(Value("ui_guild_wait1"), "02:40:00"));
    // Hours are not wrapped at a day.
    EXPECT_EQ(guild_join::waitText({"ui_guild_wait3", 1800, 90000}),
              langtool::formatStr(Value("ui_guild_wait3"), "25:00:00"));
}

TEST_F(GuildJoinRules, GuildNames) {
    // The cases sit right at this limit, so a changed table value stops the test here and not in a
    // puzzling row.
    ASSERT_EQ(guild_join::longestName(), 6u);
    enum class Tip { None, Blank, Count, Word };
    struct Case {
        const char* language;
        const char* name;
        Tip tip;
        // Read for Tip::Word only. A null pointer there means the plain tip with no quoted name
        // after it, as for the name with a space.
        const char* masked;  // the name in a forbidden-word tip
    };
    // Length is counted in characters, not bytes: six Chinese characters pass and seven do not.
    // The lower bound is two, and blank names get a tip of their own. Some rules hang on the
    // language: a space is refused in "en" but not in "cn", and "12345" the other way round. The
    // mask need not be as long as what it hides: five digits become two stars.
    const Case cases[] = {
        {"en", "A", Tip::Count, ""},
        {"en", "Abcdefg", Tip::Count, ""},
        {"en", "Abcdef", Tip::None, ""},
        {"en", "Ab", Tip::None, ""},
        {"cn", "一二三四五六", Tip::None, ""},
        {"cn", "一二三四五六七", Tip::Count, ""},
        {"en", "", Tip::Blank, ""},
        {"en", "   ", Tip::Blank, ""},
        {"en", "Ab cd", Tip::Word, nullptr},
        {"cn", "Ab cd", Tip::None, ""},
        {"en", "cheats", Tip::Word, "*****s"},
        {"cn", "外挂好人", Tip::Word, "**好人"},
        {"cn", "12345", Tip::Word, "**"},
        {"en", "12345", Tip::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " \"" + c.name + "\"");
        // Set before the expected tip is built, so that the tip and nameRefusal are both worked
        // out in the case's language.
        app::LANGUAGE = c.language;
        std::optional<std::string> tip;
        switch (c.tip) {
            case Tip::None:
                break;
            case Tip::Blank:
                tip = langtool::getStr("pvp_change_memo_tip_1");
                break;
            case Tip::Count:
                tip = langtool::getStr("guild_name_count_tip");
                break;
            case Tip::Word:
                tip = langtool::getStr("name_with_sensitive_word");
                if (c.masked) *tip += std::string(" “") + c.masked + "”。";
                break;
        }
        // An empty optional on both sides means that the name is accepted.
        EXPECT_EQ(guild_join::nameRefusal(c.name), tip);
    }
}

TEST_F(GuildJoinRules, SettingStepsWrapAround) {
    struct Case {
        int64_t value, step, high, expected;
    };
    const Case cases[] = {
        {1, -1, 3, 3}, {3, 1, 3, 1}, {2, 1, 3, 3}, {2, -1, 3, 1}, {90, 1, 90, 1}, {1, -1, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " by " + std::to_string(c.step));
        // The low end is 1 throughout. One step up from 3 with a high of 3 gives 1, and one step
        // down from 1 with a high of 90 gives 90.
        EXPECT_EQ(guild_join::wrapStep(c.value, c.step, 1, c.high), c.expected);
    }
}

}  // namespace
