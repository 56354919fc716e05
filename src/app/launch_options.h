#pragma once
// LaunchOptions: what the program tells the client when it starts: where the package and the
// writable folder are, which settings file to read and the screen it runs on. Kept by the entry
// sequence and used again by every reload.

#include <optional>
#include <string>

#include "def/app_def.h"
#include "def/settings.h"
#include "engine/geometry.h"

struct LaunchOptions {
    // The folder that holds the packaged "res/".
    std::string packageRoot = ".";
    // The folder the client may write to (the key-value store, patches); created on first write.
    std::string writablePath = "writable/";
    // The folder of the package's generated pictures (tools/art); empty: none, every picture
    // without a file draws its placeholder.
    std::string artFolder;
    // The deployment settings; empty: <packageRoot>/res/settings.json.
    std::string settingsPath;
    app::SettingsOverrides overrides;
    // DEBUG for the run (0 to 2) in place of the build's: 2 in a developer build, else 0.
    std::optional<int> debugLevel;
    // The screen in pixels; headless, the size the client lays itself out for.
    engine::Size frameSize{1920, 1080};
    // The desktop build reports Windows; a test may start the client as another platform.
    app::Platform platform = app::DESKTOP_PLATFORM;

    std::string settingsFile() const {
        return settingsPath.empty() ? packageRoot + "/res/" + std::string(app::SETTINGS_FILE_NAME)
                                    : settingsPath;
    }
    bool isDesktop() const { return platform == app::DESKTOP_PLATFORM; }
};
