/*
 * Checks how the app's namespace-level settings are filled from two inputs: parsed settings, which
 * hold the salt and the options per channel, and the channel file's map with chan, chan_child, lan
 * and zone. A test calls app::load or app::loadFiles, then reads the members that call wrote, and
 * the chan:: lookups answer from the same loaded options. The members are shared by the whole
 * process, so each test has to load its own state before it checks anything. A load that succeeds
 * replaces what the previous one left, while a refused one keeps the old channel.
 */
#include "def/app_def.h"

#include <gtest/gtest.h>

#include "def/channel_def.h"

namespace {

// 32 characters, the same length that the shipped salt is checked for in the first test.
constexpr const char* kSalt = "0123456789ABCDEF0123456789ABCDEF";

// The argument is spliced in as raw JSON, so it must be a complete object; "{}" means no channel
// has options.
app::Settings settingsOf(const std::string& channels) {
    auto s = app::parseSettings(std::string("{\"signSalt\": \"") + kSalt +
                                "\", \"channels\": " + channels + "}");
    // ASSERT_TRUE cannot be used here because it returns void from the enclosing function. The
    // failure is recorded with EXPECT_TRUE instead, and the next line avoids dereferencing a
    // result that holds an error.
    EXPECT_TRUE(s.ok()) << s.error().message;
    return s.ok() ? *s : app::Settings{};
}

TEST(AppDef, ShippedFilesGiveEveryMember) {
    // ASSERT ends the test on a failed load, since the members below would otherwise show
    // leftovers. The port given here comes back in the addresses checked further down.
    ASSERT_TRUE(app::loadFiles(GAME_RES_DIR, GAME_RES_DIR "/settings.json", {.port = 4567}).ok());

    EXPECT_FALSE(app::IS_DEVELOPER);
    EXPECT_FALSE(app::IS_SHEN_HE);
    EXPECT_EQ(app::NET_RECONNECT_COUNT, 2);
    EXPECT_EQ(app::NET_CONNECT_TIME_OUT, 5);
    EXPECT_EQ(app::NET_CONNECT_TIME_OUT_LONG, 10);
    EXPECT_EQ(app::NET_CONNECT_TIME_OUT_ALWAYS, 999);
    EXPECT_FALSE(app::IS_IN_GAME);
    EXPECT_TRUE(app::MUSIC_ON);
    EXPECT_FALSE(app::IS_SDK_INIT_OK);
    EXPECT_FALSE(app::IS_JUMP_NEWBIE_SCENE);
    EXPECT_TRUE(app::DEVICE_SUPER_PROPERTIES.isNil());
    // The value in force until something assigns a device id; a reload brings it back.
    EXPECT_EQ(app::DEVICE_ID, "xx");
    ASSERT_TRUE(app::SDK_INFOS.isTable());
    EXPECT_TRUE(app::SDK_INFOS.asTable().empty());
    EXPECT_EQ(app::PLATFORM, app::Platform::Windows);
    // The text is coarser than the enum: Windows and Android both give "android", while IPad gives
    // "ios". Windows applies here because the call names no platform.
    EXPECT_EQ(app::PLATFORM_STR, "android");
    EXPECT_EQ(app::CHANNEL, "test_channel");
    EXPECT_EQ(app::LANGUAGE, "en");
    EXPECT_FALSE(app::CHANNEL_CHILD.has_value()) << "an empty chan_child is no sub-channel";
    EXPECT_TRUE(app::SUB_CHANNEL.isNil());
    EXPECT_EQ(app::TIMEZONE, "cn");
    // Compared as a Value because the option may be a text, as here, or a number, such as 7001 in
    // the options test.
    EXPECT_EQ(app::PACKAGE_ID, Value("test_package"));
    EXPECT_EQ(app::STATIC_FILE_URL, "http://127.0.0.1:4567/static/");
    EXPECT_EQ(app::UPDATE_URL, "http://127.0.0.1:4567/update/");
    EXPECT_EQ(app::SERVER_LIST_FILE_URL, "serverlist.json");
    EXPECT_FALSE(app::IS_3_CHANNEL) << "the null channel";
    EXPECT_EQ(app::PACKAGENAME, "") << "option 6 absent";
    EXPECT_FALSE(app::LOGIN_VIEW_SETTINGS);
    EXPECT_FALSE(app::IS_LOCAL_GOOGLE);
    EXPECT_FALSE(app::IS_LONG_NET_CONNECT);
    EXPECT_FALSE(app::IS_NEED_OBB);
    EXPECT_FALSE(app::IS_NEED_XIEYI_LOGIN);
    EXPECT_FALSE(app::IS_NEED_XIEYI);
    EXPECT_TRUE(app::CHANNEL_RECHARGE_ITEM_ID.isNil());
    EXPECT_FALSE(app::LOGIN_BY_SELF);
    EXPECT_TRUE(app::RECHARGE_METHOD.isNil());
    EXPECT_FALSE(app::ZZQR.has_value());
    // Host and port without a scheme; the scheme is held apart in the settings as wsScheme.
    EXPECT_EQ(app::GAME_URL, "127.0.0.1:4567");
    EXPECT_TRUE(app::SERVER_LIST.isNil());
    EXPECT_TRUE(app::SERVER_ID.isNil());
    EXPECT_FALSE(app::SERVER_NAME.has_value());
    EXPECT_TRUE(app::MEMO.isNil());
    EXPECT_FALSE(app::VERSION.has_value());
    // In seconds: 8 x 3600 = 28800, the offset for the zone "cn".
    EXPECT_EQ(app::UNIVERSAL_TIMEDELTA, 28800);

    EXPECT_EQ(app::signSalt().size(), 32u);
    EXPECT_EQ(app::settings().wsScheme, "ws");
    EXPECT_EQ(app::channelFile().get("fbi"), Value(0));
    auto names = chan::getChannelNameInfo("test_channel");
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->xingMax, 100);
    EXPECT_EQ(names->mingMax, 100);
    // A channel without an entry gives an empty optional, so callers have to test the result
    // before they dereference it.
    EXPECT_FALSE(chan::getChannelNameInfo("ulv").has_value());
}

TEST(AppDef, ZoneKeySelectsTheServersOffset) {
    // Offsets are seconds east of UTC: -18000 is 5 hours behind and 32400 is 9 hours ahead. Keys
    // match by exact case, so "en" gives -18000 but "EN" gives 28800, the same as a nil zone.
    const struct {
        Value zone;
        int64_t offset;
    } cases[] = {
        {"en", -18000}, {"vn", 25200}, {"ko", 32400},    {"jp", 32400},    {"utc-8", -28800},
        {"cn", 28800},  {"EN", 28800}, {"utc+8", 28800}, {Value(), 28800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone.describe());
        Value file = makeMap({{"chan", "test_channel"}, {"lan", "en"}});
        file.set("zone", c.zone);
        ASSERT_TRUE(app::load({settingsOf("{}"), file}).ok());
        EXPECT_EQ(app::UNIVERSAL_TIMEDELTA, c.offset);
        // The zone's text is kept even when it selects no offset of its own: "EN" leaves TIMEZONE
        // set, and only a nil zone leaves it empty.
        EXPECT_EQ(app::TIMEZONE.has_value(), !c.zone.isNil());
    }
}

TEST(AppDef, SubChannelAndItsOptions) {
    // The parent channel has a recharge_item_id of its own, so a lookup that wrongly fell back to
    // it would show "main_only" in the cases below.
    const std::string channels = R"({
        "main": {"options": {"recharge_item_id": "main_only"}},
        "plain": {"options": {"recharge_item_id": "p1"}},
        "off": {"options": {"use_child_channel": 0}},
        "renamed": {"options": {"use_child_channel": "other"}}})";
    // CHANNEL_CHILD keeps the text of the channel file, while SUB_CHANNEL is the name whose
    // options are read. A use_child_channel of 0 switches the sub-channel off, and a text replaces
    // its name: "renamed" becomes "other", which has no options, so the item id is nil. A child
    // missing from the table still counts under its own name.
    const struct {
        Value child;
        std::optional<std::string> channelChild;
        Value subChannel;
        Value rechargeItemId;
    } cases[] = {
        {Value(), std::nullopt, Value(), Value()}, {"", std::nullopt, Value(), Value()},
        {"plain", "plain", "plain", "p1"},         {"off", "off", Value(), Value()},
        {"renamed", "renamed", "other", Value()},  {"unknown", "unknown", "unknown", Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child.describe());
        Value file = makeMap({{"chan", "main"}});
        file.set("chan_child", c.child);
        ASSERT_TRUE(app::load({settingsOf(channels), file}).ok());
        EXPECT_EQ(app::CHANNEL_CHILD, c.channelChild);
        EXPECT_EQ(app::SUB_CHANNEL, c.subChannel);
        EXPECT_EQ(app::CHANNEL_RECHARGE_ITEM_ID, c.rechargeItemId)
            << "asked of the sub-channel, not the channel";
    }
}

TEST(AppDef, ChannelOptionsFillTheirMembers) {
    // Option keys are JSON texts even when they look like numbers. Every flag is true here because
    // false is what an absent option gives, and would prove nothing.
    const std::string channels = R"({"kev": {"options": {
        "1": 7001, "2": "https://static.example/", "3": "https://update.example/",
        "4": "list.json", "5": true, "6": "pkg.name", "7": true, "8": true, "9": true,
        "obb": true, "xieyi_login": true, "xieyi": true, "login_by_self": true,
        "recharge_method": 2, "zhuo_zuo_quan_ren": "rights"}}})";
    ASSERT_TRUE(app::load({settingsOf(channels), makeMap({{"chan", "kev"}})}).ok());
    EXPECT_EQ(app::PACKAGE_ID, Value(7001));
    EXPECT_EQ(app::STATIC_FILE_URL, "https://static.example/");
    EXPECT_EQ(app::UPDATE_URL, "https://update.example/");
    EXPECT_EQ(app::SERVER_LIST_FILE_URL, "list.json");
    EXPECT_EQ(app::PACKAGENAME, "pkg.name");
    // The braces copy the flags at this moment, so the list must be built after the load.
    for (bool flag : {app::IS_3_CHANNEL, app::LOGIN_VIEW_SETTINGS, app::IS_LOCAL_GOOGLE,
                      app::IS_LONG_NET_CONNECT, app::IS_NEED_OBB, app::IS_NEED_XIEYI_LOGIN,
                      app::IS_NEED_XIEYI, app::LOGIN_BY_SELF}) {
        EXPECT_TRUE(flag);
    }
    EXPECT_EQ(app::RECHARGE_METHOD, Value(2));
    EXPECT_EQ(app::ZZQR, "rights");
    // Asked with the integer 9 although the table's key is the text "9"; the lookup has to bridge
    // the two.
    EXPECT_EQ(chan::getChannelInfo("kev", 9), Value(true));
    EXPECT_TRUE(chan::getChannelInfo("kev", "vosk_pay_way").isNil());
    // A channel missing from the table gives nil, just as a missing option does, so the result
    // does not tell the two apart.
    EXPECT_TRUE(chan::getChannelInfo("ulv", 1).isNil());

    // A build without channel asks for nothing, even of a table that has options.
    ASSERT_TRUE(app::load({settingsOf(channels), makeMap({{"lan", "en"}})}).ok());
    // The load before this one filled these members from "kev", so the checks also show that old
    // values are cleared and not merely left unset.
    EXPECT_FALSE(app::CHANNEL.has_value());
    EXPECT_TRUE(app::PACKAGE_ID.isNil());
    EXPECT_FALSE(app::STATIC_FILE_URL.has_value());
    EXPECT_FALSE(app::IS_3_CHANNEL);
}

TEST(AppDef, ReloadStartsTheLoginMembersOver) {
    ASSERT_TRUE(app::load({settingsOf("{}"), makeMap({{"chan", "c"}})}).ok());
    // Each assignment differs from the value a load gives, so a member that the second load forgot
    // to reset would fail below.
    app::IS_IN_GAME = true;
    app::SERVER_ID = 3;
    app::GAME_URL = "10.0.0.1:9000";
    app::IS_SHEN_HE = true;
    app::DEVICE_ID = "device";
    app::SDK_INFOS.set("a", 1);
    app::IN_NAME_FORCE_CHANGE = true;
    ASSERT_TRUE(app::load({settingsOf("{}"), makeMap({{"chan", "c"}})}).ok());
    EXPECT_FALSE(app::IS_IN_GAME);
    EXPECT_TRUE(app::SERVER_ID.isNil());
    // Empty rather than an address, because settingsOf supplies only the salt and the channels.
    EXPECT_FALSE(app::GAME_URL.has_value());
    EXPECT_FALSE(app::IS_SHEN_HE);
    EXPECT_EQ(app::DEVICE_ID, "xx");
    EXPECT_TRUE(app::SDK_INFOS.asTable().empty());
    EXPECT_FALSE(app::IN_NAME_FORCE_CHANGE);
}

TEST(AppDef, PlatformAndBadChannelFiles) {
    ASSERT_TRUE(app::load({settingsOf("{}"), makeMap({{"chan", "c"}}), app::Platform::IPad}).ok());
    EXPECT_EQ(app::PLATFORM_STR, "ios");
    ASSERT_TRUE(
        app::load({settingsOf("{}"), makeMap({{"chan", "c"}}), app::Platform::Android}).ok());
    EXPECT_EQ(app::PLATFORM_STR, "android");

    // A channel id that is not a text leaves the table as it was.
    auto r = app::load({settingsOf("{}"), makeMap({{"chan", 5}})});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("chan"), std::string::npos);
    // "c" comes from the Android load above: the refused load did not overwrite the channel.
    EXPECT_EQ(app::CHANNEL, "c");
    // A nil channel file is refused too; it is not taken as a build without a channel, which needs
    // a map that lacks chan.
    EXPECT_FALSE(app::load({settingsOf("{}"), Value()}).ok());

    // Without a port the shipped settings cannot fill their addresses.
    unsetenv(app::PORT_ENV);
    // The options are empty and the variable was just removed, so neither source offers a port.
    // The removal lasts for the rest of the process, so a later test that needs a port must pass
    // one itself, as the first test does.
    auto noPort = app::loadFiles(GAME_RES_DIR, GAME_RES_DIR "/settings.json", {});
    ASSERT_FALSE(noPort.ok());
    // The message names the variable, so whoever starts the program learns what to set.
    EXPECT_NE(noPort.error().message.find(app::PORT_ENV), std::string::npos);
}

}  // namespace
