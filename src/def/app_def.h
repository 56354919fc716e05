#pragma once
// The table `app`: what the client knows about its build and the current login. The channel,
// language and zone come from the channel file, the per-channel options and the network
// time-outs from the deployment settings, and the login members are filled in by the login
// sequence.
//
// load() builds the whole table afresh, at start-up and on every reload, in this order: the
// channel settings `chan`; the constants and flags; the platform; the channel file (channel,
// language, sub-channel, zone); the channel's options; the login members; the zone's offset.
// Readers use the members directly (`app::CHANNEL`); the login sequence and the SDK bridge write
// the members the table names as theirs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/value.h"
#include "def/settings.h"

namespace app {

// The engine's target platforms. The desktop build reports Windows.
enum class Platform { Windows, Linux, Mac, Android, IPhone, IPad };
inline constexpr Platform DESKTOP_PLATFORM = Platform::Windows;
// The engine's platform name: "windows", "linux", "mac", "android" or "ios".
std::string_view platformName(Platform platform);

inline bool IS_DEVELOPER = false;  // set from the server list: developer accounts see more
inline bool IS_SHEN_HE = false;    // review mode, set by the login screen
inline int NET_RECONNECT_COUNT = 2;
inline double NET_CONNECT_TIME_OUT = 5;
inline double NET_CONNECT_TIME_OUT_LONG = 10;
inline double NET_CONNECT_TIME_OUT_ALWAYS = 999;
inline bool IS_IN_GAME = false;  // true once "player/beforeLogin" succeeded
inline bool MUSIC_ON = true;
inline bool IS_SDK_INIT_OK = false;
inline bool IS_JUMP_NEWBIE_SCENE = false;  // a new role may skip the opening story battle
inline bool NOT_SHOW_POPUP_PANEL = false;  // editor builds: the city skips its start-up popups
inline Value DEVICE_SUPER_PROPERTIES;      // the native SDK's device properties
inline std::string DEVICE_ID = "xx";       // replaced by the native SDK's device id
inline Value SDK_INFOS;                    // filled by the native side
inline Platform PLATFORM = DESKTOP_PLATFORM;
inline std::string PLATFORM_STR = "android";  // "ios" on iOS, else "android"
inline std::optional<std::string> CHANNEL;    // absent: a build without channel
inline std::string LANGUAGE;                  // text language ("cn", "tc", "en", "vn" ...)
inline std::optional<std::string> CHANNEL_CHILD;
inline Value SUB_CHANNEL;  // sent as subChannel
inline std::optional<std::string> TIMEZONE;
inline Value PACKAGE_ID;  // option 1; replaced by the native SDK's channel id
inline std::optional<std::string> STATIC_FILE_URL;       // option 2; a file path is appended
inline std::optional<std::string> UPDATE_URL;            // option 3
inline std::optional<std::string> SERVER_LIST_FILE_URL;  // option 4
inline bool IS_3_CHANNEL = false;                        // option 5: the channel's own SDK
inline std::string PACKAGENAME;                          // option 6, else empty
inline bool LOGIN_VIEW_SETTINGS = false;                 // option 7: own login hooks
inline bool IS_LOCAL_GOOGLE = false;                     // option 8
inline bool IS_LONG_NET_CONNECT = false;                 // option 9: longer reply time-outs
inline bool IS_NEED_OBB = false;                         // "obb"
inline bool IS_NEED_XIEYI_LOGIN = false;                 // "xieyi_login"
inline bool IS_NEED_XIEYI = false;                       // "xieyi"
inline Value CHANNEL_RECHARGE_ITEM_ID;                   // "recharge_item_id" of the sub-channel
inline bool LOGIN_BY_SELF = false;                       // "login_by_self"
inline Value RECHARGE_METHOD;                            // "recharge_method"
inline std::optional<std::string> ZZQR;                  // "zhuo_zuo_quan_ren"
// Login members.
inline std::optional<std::string> GAME_URL;  // host and port of the game server
inline Value SERVER_LIST;
inline Value SERVER_ID;  // sent as VXServerId
inline std::optional<std::string> SERVER_NAME;
inline Value MEMO;
inline std::optional<std::string> VERSION;  // client resource version
// The server's time zone offset in seconds east of UTC.
inline int64_t UNIVERSAL_TIMEDELTA = 28800;
// Members that other modules add at run time.
inline bool IN_NAME_FORCE_CHANGE = false;  // the server asks for a new role name
inline Value MerageServerIds;              // server id to the server it was merged into
inline Value PAY_SELF;

// The offset of a zone key of the channel file: "en" -18000, "vn" 25200, "ko" and "jp" 32400,
// "utc-8" -28800, any other key or none 28800.
int64_t zoneTimeDelta(std::optional<std::string_view> zone);

struct Sources {
    Settings settings;
    Value channelFile;  // the record of "res/channel.plist"
    Platform platform = DESKTOP_PLATFORM;
};

// Builds the table from its sources. A channel-file key of the wrong kind is an error and
// leaves the table as it was.
[[nodiscard]] Result<void> load(Sources sources);
// Reads <resRoot>/channel.plist and the settings file, then load().
[[nodiscard]] Result<void> loadFiles(const std::string& resRoot, const std::string& settingsPath,
                                     const SettingsOverrides& overrides,
                                     Platform platform = DESKTOP_PLATFORM);

// The deployment settings in force: the schemes, the game address, the time-outs.
const Settings& settings();
// The request-signing salt (32 hexadecimal characters). A secret: never log or show it.
const std::string& signSalt();
// The record of the channel file ("fbi", the package's review-mode number, is read from it).
const Value& channelFile();

}  // namespace app
