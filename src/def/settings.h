#pragma once
// The deployment settings: the signing salt, the schemes and address of the game server, the
// network time-outs and the channel settings table. They ship as "res/settings.json" and a
// deployment replaces the file; nothing of it lives in code (docs/channel-and-settings.md).
//
// Texts may hold "{port}", replaced by the game server's port: the port given by the caller (a
// command-line flag), else the environment variable GAME_SERVER_PORT, else the file's "port".

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/value.h"

namespace app {

inline constexpr std::string_view SETTINGS_FILE_NAME = "settings.json";
inline constexpr const char* PORT_ENV = "GAME_SERVER_PORT";

struct SettingsOverrides {
    std::optional<int> port;
    // The port from GAME_SERVER_PORT when it is set; an invalid value is an error.
    [[nodiscard]] static Result<SettingsOverrides> fromEnvironment();
};

struct Settings {
    // 32 hexadecimal characters (digits and upper-case A to F) shared with the game server.
    // A secret: never logged or shown.
    std::string signSalt;
    std::string httpScheme = "http";     // "http" or "https": posts to the game server
    std::string wsScheme = "ws";         // "ws" or "wss": the game server's WebSocket
    std::optional<std::string> gameUrl;  // host and port of the game server, joined by a colon
    int port = 0;                        // the port that replaced "{port}"; 0 when none was needed
    double netConnectTimeOut = 5;        // reply time-out in seconds
    double netConnectTimeOutLong = 10;   // starting reply time-out on long-connection channels
    double netConnectTimeOutAlways = 999;  // during login on long-connection and Windows builds
    // The password of the automatic accounts of the channels that make them: six digits. A
    // secret: never logged or shown; absent in the shipped file.
    std::optional<std::string> autoAccountPassword;
    // The Ed25519 public key (base64 of its 32 bytes) that every content patch's manifest must
    // be signed with; absent: every patch is refused.
    std::optional<std::string> patchPublicKey;
    // Channel id to {options = {key = value}, names = {xingMax, mingMax}}; option keys 1 to 9
    // are numbers, the others texts.
    Value channels;
};

// Reads and checks a settings text: unknown members, wrong kinds, a salt of another form, a
// scheme other than the two allowed and a "{port}" without a port are errors.
[[nodiscard]] Result<Settings> parseSettings(std::string_view json,
                                             const SettingsOverrides& overrides = {});
[[nodiscard]] Result<Settings> loadSettings(const std::string& path,
                                            const SettingsOverrides& overrides = {});

}  // namespace app
