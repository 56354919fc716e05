/*
 * Rebuilds the client's global state from a settings record and a channel record. loadFiles reads
 * both from disk and hands them to load, which checks the channel record before it changes
 * anything, then stores the sources and resets the globals step by step. Order matters inside
 * load: the channel table must be installed before options are looked up, and the channel,
 * sub-channel and zone must be set before the values derived from them. The accessors return
 * references to the stored sources, so a later load changes what they show.
 */
#include "def/app_def.h"

#include "def/channel_def.h"
#include "def/channel_file.h"

namespace app {

namespace {

Settings gSettings;
Value gChannelFile;

// A value of another kind counts as absent, while an empty text stays present.
std::optional<std::string> optionalText(const Value& v) {
    if (!v.isString()) return std::nullopt;
    return std::string(v.asString());
}

}  // namespace

std::string_view platformName(Platform platform) {
    switch (platform) {
        case Platform::Windows:
            return "windows";
        case Platform::Linux:
            return "linux";
        case Platform::Mac:
            return "mac";
        case Platform::Android:
            return "android";
        case Platform::IPhone:
        case Platform::IPad:
            return "ios";
    }
    // Reached only by a value outside the enumerators.
    return "windows";
}

// An absent zone equals none of the keys and so gets 28800, which is 8 x 3600 seconds.
int64_t zoneTimeDelta(std::optional<std::string_view> zone) {
    if (zone == "en") return -18000;
    if (zone == "vn") return 25200;
    if (zone == "ko" || zone == "jp") return 32400;
    if (zone == "utc-8") return -28800;
    return 28800;
}

Result<void> load(Sources sources) {
    const Value& file = sources.channelFile;
    if (!file.isTable()) return Error{"the channel file is not a record"};
    // A missing key passes; a number, say, is refused here, before the first global is written.
    for (const char* key : {"chan", "lan", "chan_child", "zone"}) {
        Value v = file.get(key);
        if (!v.isNil() && !v.isString()) {
            return Error{std::string("channel file: \"") + key + "\" must be a text"};
        }
    }

    // sources.settings is moved from here on, so later steps read gSettings; file still refers to
    // the untouched channel record.
    gSettings = std::move(sources.settings);
    gChannelFile = file;
    chan::load(gSettings.channels);

    IS_DEVELOPER = false;
    IS_SHEN_HE = false;
    NET_RECONNECT_COUNT = 2;
    NET_CONNECT_TIME_OUT = gSettings.netConnectTimeOut;
    NET_CONNECT_TIME_OUT_LONG = gSettings.netConnectTimeOutLong;
    NET_CONNECT_TIME_OUT_ALWAYS = gSettings.netConnectTimeOutAlways;
    IS_IN_GAME = false;
    MUSIC_ON = true;
    IS_SDK_INIT_OK = false;
    IS_JUMP_NEWBIE_SCENE = false;
    DEVICE_SUPER_PROPERTIES = Value();
    DEVICE_ID = "xx";
    SDK_INFOS = makeTable();

    PLATFORM = sources.platform;
    // A desktop build reports windows but gets android here.
    PLATFORM_STR = platformName(PLATFORM) == "ios" ? "ios" : "android";

    CHANNEL = optionalText(file.get("chan"));
    LANGUAGE = file.getString("lan");

    CHANNEL_CHILD.reset();
    SUB_CHANNEL = Value();
    std::optional<std::string> child = optionalText(file.get("chan_child"));
    if (child && !child->empty()) {
        CHANNEL_CHILD = child;
        SUB_CHANNEL = Value(*child);
        // Three outcomes: 0 leaves the sub-channel nil, a missing option keeps the child's own
        // name, and another value replaces it, so child "a" with option 7 gives 7.
        Value use = chan::getChannelInfo(*child, "use_child_channel");
        if (use == Value(0)) {
            SUB_CHANNEL = Value();
        } else if (!use.isNil()) {
            SUB_CHANNEL = use;
        }
    }

    TIMEZONE = optionalText(file.get("zone"));

    // A build without channel asks for nothing: every option is absent.
    const std::string channel = CHANNEL.value_or(std::string());
    auto option = [&](const Value& key) {
        return CHANNEL ? chan::getChannelInfo(channel, key) : Value();
    };
    PACKAGE_ID = option(1);
    STATIC_FILE_URL = optionalText(option(2));
    UPDATE_URL = optionalText(option(3));
    SERVER_LIST_FILE_URL = optionalText(option(4));
    IS_3_CHANNEL = option(5).truthy();
    PACKAGENAME = option(6).toString();
    LOGIN_VIEW_SETTINGS = option(7).truthy();
    IS_LOCAL_GOOGLE = option(8).truthy();
    IS_LONG_NET_CONNECT = option(9).truthy();
    IS_NEED_OBB = option("obb").truthy();
    IS_NEED_XIEYI_LOGIN = option("xieyi_login").truthy();
    IS_NEED_XIEYI = option("xieyi").truthy();
    // Looked up under the child's own name, even where SUB_CHANNEL was replaced or cleared above.
    CHANNEL_RECHARGE_ITEM_ID =
        CHANNEL_CHILD ? chan::getChannelInfo(*CHANNEL_CHILD, "recharge_item_id") : Value();
    LOGIN_BY_SELF = option("login_by_self").truthy();
    RECHARGE_METHOD = option("recharge_method");
    ZZQR = optionalText(option("zhuo_zuo_quan_ren"));

    // The deployment may name the game server; the login sequence replaces it from the server
    // list.
    GAME_URL = gSettings.gameUrl;
    SERVER_LIST = Value();
    SERVER_ID = Value();
    SERVER_NAME.reset();
    MEMO = Value();
    VERSION.reset();
    IN_NAME_FORCE_CHANGE = false;
    MerageServerIds = Value();
    PAY_SELF = Value();

    UNIVERSAL_TIMEDELTA = zoneTimeDelta(TIMEZONE);
    return {};
}

Result<void> loadFiles(const std::string& resRoot, const std::string& settingsPath,
                       const SettingsOverrides& overrides, Platform platform) {
    // A failure in either read returns before load, so the globals stay as they were.
    Result<Settings> settings = loadSettings(settingsPath, overrides);
    if (!settings) return settings.error();
    Result<Value> file = readChannelFile(resRoot + "/" + std::string(CHANNEL_FILE_NAME));
    if (!file) return file.error();
    return load(Sources{std::move(*settings), std::move(*file), platform});
}

const Settings& settings() {
    return gSettings;
}

const std::string& signSalt() {
    return gSettings.signSalt;
}

const Value& channelFile() {
    return gChannelFile;
}

}  // namespace app
