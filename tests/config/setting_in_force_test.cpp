/*
 * Checks which value of a setting applies on a channel: the channel's own cell if the row has one,
 * otherwise val, and nothing if both are absent. The first tests use rows written inline, and the
 * shipped test makes the same choice over the whole config table and looks the settings up by
 * name. Results are compared as JSON text, which keeps 0, false and null apart.
 */
#include "config/setting_in_force.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "store_fixture.h"

namespace {

TEST(SettingInForce, ChannelCellByPresenceElseVal) {
    struct Case {
        const char* row;
        const char* channel;
        const char* expected;  // JSON of the value in force; "null" for absent
    };
    // An empty channel and one the row doesn't know both fall back to val. No other column stands
    // in for it: a row with client_use but no val gives null.
    const Case cases[] = {
        {R"({"val": 6, "ulv": 12, "ulvhw": 24})", "", "6"},
        {R"({"val": 6, "ulv": 12, "ulvhw": 24})", "ulvhw", "24"},
        {R"({"val": 6, "ulv": 12})", "pordell", "6"},
        // A channel cell holding 0 (or false) is in force, whatever val says.
        {R"({"val": 5, "kev": 0})", "kev", "0"},
        {R"({"val": 1, "kev": false})", "kev", "false"},
        {R"({"client_use": 1, "ulv": "popup_yq/carevip"})", "ulv", R"("popup_yq/carevip")"},
        {R"({"client_use": 1, "ulv": "popup_yq/carevip"})", "", "null"},
        {R"({"client_use": 1, "ulv": "popup_yq/carevip"})", "pelun", "null"},
        {R"({"val": [[10002, 100]]})", "ulv", "[[10002,100]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " on '" + c.channel + "'");
        Value row = jsonDecode(c.row).value();
        EXPECT_EQ(jsonEncode(config::valueInForce(row, c.channel)), c.expected);
    }
    EXPECT_TRUE(config::valueInForce(Value(), "ulv").isNil());
}

TEST(SettingInForce, ListIsTheRowsOwn) {
    Value row = jsonDecode(R"({"val": [2, 4, 6]})").value();
    EXPECT_EQ(config::valueInForce(row, ""), row.get("val"));
}

class SettingInForceShipped : public fixture::ShippedPack {};

TEST_F(SettingInForceShipped, EveryChannelSeesItsCells) {
    Value table = tsv::common("config");
    struct Case {
        const char* channel;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"", "CREATE_PLAYER_NAME_LENGTH", "6"},
        {"ulv", "CREATE_PLAYER_NAME_LENGTH", "12"},
        {"ulvhw", "CREATE_PLAYER_NAME_LENGTH", "24"},
        {"pordell", "GUILD_CREATE_COST", "5000"},
        {"kev", "GUILD_CREATE_COST", "300"},
        {"", "OPEN_CP_GLOBAL_RANK", "0"},
        {"ulv", "OPEN_CP_GLOBAL_RANK", "1"},
        {"faltrin", "RMB_TO_TWD_RATIO", "5"},
        {"", "OPEN_MEINV_VIP_KEFU", "-1"},
        {"ulv", "OPEN_MEINV_VIP_KEFU", "12"},
        {"ulv", "MEINV_VIP_KEFU_PNG", R"("popup_yq/carevip")"},
        {"", "MEINV_VIP_KEFU_PNG", "null"},
        {"pordell", "MEINV_VIP_KEFU_PNG", "null"},
        {"", "HERO_BOSS_BATTLE_SCALE", "1.1"},
        {"", "PLAYER_TITLE_WIDTH_CHAT", "[90,0.58]"},
        {"", "IOS_FBI_SWITCH", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on '" + c.channel + "'");
        // The rows are resolved for one channel at a time into a table keyed by setting name, so a
        // setting with no value there reads as nil and encodes as null.
        Value settings = config::settingsInForce(table, c.channel);
        EXPECT_EQ(jsonEncode(settings.get(c.name)), c.expected);
    }
    // Without a channel the one setting that has no val is absent; on its channel it is there.
    EXPECT_EQ(config::settingsInForce(table, "").asTable().size(), 113u);
    EXPECT_EQ(config::settingsInForce(table, "ulv").asTable().size(), 114u);
}

}  // namespace
