/*
 * Checks the tips for guilds and players, built directly with TipsGuild::create and
 * TipsPlayer::create from a type and a record. record() turns JSON into the data, text() and at()
 * read the built nodes by path, and golden() compares the whole node tree with a stored file. The
 * contribution tip reads its module record when it is created, so its test sets the record first
 * and then builds a new tip. Where a bad field should be reported, a LogCapture is set up before
 * the tip is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "golden_file.h"
#include "log_capture.h"
#include "uieasy/process_data_easy_lookups.h"
#include "views/common/item_widgets_fixture.h"
#include "views/common/tips/tips_guild.h"
#include "views/common/tips/tips_player.h"

namespace {

using engine::Node;

class GuildPlayerTips : public test::ItemWidgetsFixture {
public:
    static Value record(const char* json) {
        auto v = jsonDecode(json);
        EXPECT_TRUE(v) << json;
        // Broken JSON fails the test and carries on with an empty Value.
        return v ? *v : Value();
    }
    // The name must be in TIPS_TYPE, since the found entry is dereferenced at once.
    static Value type(std::string_view name) { return Value(*ui::TIPS_TYPE.find(name)); }
    static std::string text(const Node& tip, std::string_view path) {
        return at(tip, path).text.value_or("");
    }
    static void golden(const Node& tip, std::string_view name) {
        test::expectGolden("views/tips", name,
                           jsonEncode(engine::inspectTree(tip), JsonStyle::Pretty) + "\n");
    }
    // A server hero array: card id, star, star step, quality, level, exp, skills, equips, power.
    static std::string hero(int id, int cp) {
        // hero(1, 1200) gives [1, 3, 1, 4, 20, 0, [1, 1, 0, 0], {}, 1200]; only the id and the
        // power vary.
        return "[" + std::to_string(id) + ", 3, 1, 4, 20, 0, [1, 1, 0, 0], {}, " +
               std::to_string(cp) + "]";
    }
};

TEST_F(GuildPlayerTips, TheDeclarationsDisplayForm) {
    // A missing value, an empty text and "0" all count as no declaration. "Join us!a" loses its
    // last character, while HERO_NAME_1 comes out as a hero's name.
    const struct {
        Value stored;
        const char* shown;
    } cases[] = {
        {Value(), ""},
        {Value(""), ""},
        {Value("0"), ""},
        {Value("Join us!a"), "Join us!"},
        {Value("HERO_NAME_1"), "Ironwall Guard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.describe());
        EXPECT_EQ(uieasy::getGuildNotice(c.stored), c.shown);
    }
}

TEST_F(GuildPlayerTips, AGuildCardGrowsWithItsDeclaration) {
    const char* full = R"({"avatar": 1, "name": "Iron Wolves", "headName": "Asha", "level": 4,
                           "membersNum": 18, "maxMembersNum": 30, "outNotice": "Join us!a"})";
    Ref<TipsGuild> t = TipsGuild::create(type("guild"), record(full));
    EXPECT_EQ(text(*t, "panel_guild_desc.lab_name"), "Iron Wolves");
    EXPECT_EQ(text(*t, "panel_guild_desc.lab_jtz_name"), "Asha");
    EXPECT_EQ(text(*t, "panel_guild_desc.lab_guild_lv"), "4");
    EXPECT_EQ(text(*t, "panel_guild_desc.lab_count"), "18/30");
    EXPECT_EQ(text(*t, "panel_guild_desc.lab_desc"), "Join us!");
    EXPECT_EQ(at(*t, "panel_guild_desc.node_icon").childCount, 1u);
    EXPECT_TRUE(at(*t, "panel_guild_desc.sm_guild_declaration").visible);
    const double h = at(*t, "panel_guild_desc.lab_desc").contentSize.height + 15;
    // 300 is the base, h is the label's height plus 15, and 7 comes off at the end. A label 40
    // high gives 300 + 55 - 7 = 348; without a declaration 293 is left.
    EXPECT_DOUBLE_EQ(t->getContentSize().height, 300 + h - 7);
    // Each value 15 after its caption.
    const engine::NodeState caption = at(*t, "panel_guild_desc.sm_jtname");
    EXPECT_DOUBLE_EQ(at(*t, "panel_guild_desc.lab_name").position.x,
                     caption.position.x + caption.contentSize.width + 15);
    golden(*t, "guild");

    // The capture must exist before the tips are built, as the message about membersNum comes
    // while they are filled.
    test::LogCapture log;
    // Each entry is a JSON value with its own quotes: an empty text, the text 0, and null.
    for (const char* notice : {R"("")", R"("0")", "null"}) {
        SCOPED_TRACE(notice);
        const std::string json =
            std::string(R"({"name": "Quiet", "membersNum": "many", "outNotice": )") + notice + "}";
        Ref<TipsGuild> bare = TipsGuild::create(type("guild"), record(json.c_str()));
        EXPECT_FALSE(at(*bare, "panel_guild_desc.sm_guild_declaration").visible);
        EXPECT_FALSE(at(*bare, "panel_guild_desc.img_fgx_1").visible);
        EXPECT_DOUBLE_EQ(bare->getContentSize().height, 300 - 7);
        EXPECT_EQ(text(*bare, "panel_guild_desc.lab_count"), "");
        EXPECT_EQ(text(*bare, "panel_guild_desc.lab_jtz_name"), "");
        EXPECT_EQ(at(*bare, "panel_guild_desc.node_icon").childCount, 0u);
    }
    EXPECT_TRUE(log.contains("membersNum is not a number"));
}

TEST_F(GuildPlayerTips, TheContributionTipReadsTodaysRecordAgainstTheCap) {
    // Before the record of module 37 is set, both daily figures read 0 while the cap still shows
    // 300.
    Ref<TipsGuild> none = TipsGuild::create(type("guildCoin"), makeTable());
    EXPECT_EQ(text(*none, "panel_guild_coin.lab_donation1"), "300");
    EXPECT_EQ(text(*none, "panel_guild_coin.lab_donation2"), "0/300");
    EXPECT_EQ(text(*none, "panel_guild_coin.lab_donation3"),
              "Every stamina point spent gives 1 contribution.");
    EXPECT_EQ(text(*none, "panel_guild_coin.lab_donation4"), "0");
    modules_.set(37, makeMap({{"ctbtDaily", 120}, {"ctbtOtherDaily", 45}}));
    Ref<TipsGuild> some = TipsGuild::create(type("guildCoin"), makeTable());
    EXPECT_EQ(text(*some, "panel_guild_coin.lab_donation2"), "120/300");
    EXPECT_EQ(text(*some, "panel_guild_coin.lab_donation4"), "45");
    // Another type leaves the node empty.
    EXPECT_EQ(TipsGuild::create(type("hero"), makeTable())->uiWidget(), nullptr);
}

TEST_F(GuildPlayerTips, AnArenaCardSumsItsShownHeroesPower) {
    const std::string json = R"({"name": "Rival", "level": 30, "avatar": 1, "memo": "Hi!a",
                                 "cp": 999999, "heros": [)" +
                             hero(1, 1200) + "," + hero(2, 800) + R"(, [1, 2], "x"]})";
    test::LogCapture log;
    Ref<TipsPlayer> t = TipsPlayer::create(type("pvp"), record(json.c_str()));
    EXPECT_EQ(text(*t, "panel_pvp.lab_name"), "Rival");
    // The sum is 1200 + 800 from the two valid heroes. The record's own cp of 999999 is not used,
    // and the last two entries add nothing.
    EXPECT_EQ(text(*t, "panel_pvp.lab_cp"), "Power 2000");
    EXPECT_EQ(text(*t, "panel_pvp.lab_memo"), "Hi!");
    const engine::NodeState slot = at(*t, "panel_pvp.node_team.img_bg_2");
    EXPECT_EQ(at(*t, "panel_pvp.node_team.hero_2").position, slot.position);
    EXPECT_EQ(t->getChildByPath("panel_pvp.node_team.hero_3"), nullptr);
    // Numbering starts at 1, so hero 4 is the text "x"; entry 3, a list of two numbers, gets no
    // hero_3 node either.
    EXPECT_TRUE(log.contains("hero 4 is not a hero array of 14 slots"));
    golden(*t, "pvp");

    // A world boss record carries its team in lastFightHeros instead of heros.
    Ref<TipsPlayer> boss = TipsPlayer::create(
        type("worldBoss"),
        record((R"({"name": "Ally", "lastFightHeros": [)" + hero(3, 10) + "]}").c_str()));
    EXPECT_EQ(text(*boss, "panel_world_boss.lab_name"), "Ally");
    EXPECT_GT(at(*boss, "panel_world_boss.node_team.hero_1").localZOrder,
              at(*boss, "panel_world_boss.node_team.img_bg_1").localZOrder);
    // A friend's tip has no panel.
    EXPECT_EQ(TipsPlayer::create(type("friend"), makeTable())->uiWidget(), nullptr);
}

TEST_F(GuildPlayerTips, ATeamRowFillsTheMissingPlacesWithEmptyFrames) {
    const struct {
        const char* what;
        std::string heros;
        const char* plan;
        int heads;
    } cases[] = {
        {"three heroes", hero(1, 1) + "," + hero(2, 1) + "," + hero(3, 1), "null", 3},
        {"five heroes",
         hero(1, 1) + "," + hero(2, 1) + "," + hero(3, 1) + "," + hero(4, 1) + "," + hero(5, 1),
         "null", 5},
        {"no heroes", "", "null", 0},
        {"a plan that is not a pair", hero(1, 1), R"("strong")", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty heros text still gives valid JSON, a list without entries.
        const std::string json =
            "{\"heros\": [" + c.heros + "], \"plan\": " + std::string(c.plan) + "}";
        Ref<TipsPlayer> t = TipsPlayer::create(type("team"), record(json.c_str()));
        const Node* row = t->getChildByPath("panel_team.node_heros");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getChildrenCount(), 5u);
        double width = 0;
        for (const Ref<Node>& n : row->getChildren())
            width += n->getBoundingBox().size.width;
        // Five places, filled or empty, have four gaps between them. The size check below adds 20
        // and 10 around the row.
        width += 4 * TipsPlayer::kRowGap;
        for (int k = 1; k <= 5; ++k) {
            // With one hero the names are hero_1 and then empty_2 to empty_5.
            const std::string name = (k <= c.heads ? "hero_" : "empty_") + std::to_string(k);
            EXPECT_NE(row->getChildByName(name), nullptr) << name;
        }
        EXPECT_DOUBLE_EQ(t->getContentSize().width, 20 + width + 10);
        // Neither null nor the text "strong" is a pair, so no case in this table gets a plan icon.
        EXPECT_EQ(at(*t, "panel_team.panel_trick.node_icon").childCount, 0u);
    }
    const std::string withPlan = "{\"heros\": [" + hero(1, 1) + "], \"plan\": [2, 3]}";
    golden(*TipsPlayer::create(type("team"), record(withPlan.c_str())), "team_with_plan");
}

}  // namespace
