#pragma once
// The client run of the battle tests: its arguments against a test server, and the client in a
// window on a virtual X display of its own against the demo's server, signed in along the login
// drive, then run with further arguments (a record to watch, a screen to open), its screenshot
// written after the frames.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_folder.h"
#include "colour_checks.h"
#include "demo_login.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/placeholder.h"
#include "process_run.h"
#include "server_process.h"
#include "window_shot.h"
#include "xvfb.h"

namespace test {

inline std::vector<std::string> clientArgs(const std::filesystem::path& folder, int port) {
    return {GAMECLIENT_PATH,
            "--root",
            GAME_SOURCE_DIR,
            "--writable",
            (folder / "writable/").string(),
            "--settings",
            GAME_SOURCE_DIR "/res/settings.json",
            "--port",
            std::to_string(port)};
}

// The demo's script, or a script of tests/fixtures/testserver/ that serves the demo's static
// folder (its server list and notice) for the login drive.
struct LoginScript {
    std::string file = GAME_BINARY_DIR "/tools/demo-script/demo.json";
    std::vector<std::string> args = {};
};

struct WindowBattle {
    ProcessRun run;
    std::optional<WindowShot> shot;
    std::string shotError;
};

inline WindowBattle runInWindow(const std::vector<std::string>& then, const std::string& shotName,
                                int frames, const LoginScript& login = {}, int seconds = 110) {
    XvfbDisplay display(WindowShot::kWidth, WindowShot::kHeight);
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    std::vector<std::string> serverArgs = {"--sign-salt-from",
                                           GAME_SOURCE_DIR "/res/settings.json"};
    serverArgs.insert(serverArgs.end(), login.args.begin(), login.args.end());
    ServerProcess server(login.file, serverArgs);
    const auto folder = caseFolder("integration");
    const std::string shotFile = (folder / shotName).string();
    std::vector<std::string> args = clientArgs(folder, server.port());
    setDemoPassword();
    for (const std::string& a : {std::string("--drive"), demoLoginDrive(), std::string("--window")})
        args.push_back(a);
    args.insert(args.end(), then.begin(), then.end());
    for (const std::string& a :
         {std::string("--screenshot"), shotFile, std::string("--frames"), std::to_string(frames)})
        args.push_back(a);
    WindowBattle out;
    out.run = runProcess(args, seconds);
    auto image = engine::sdl::readPictureFile(shotFile);
    if (image && image->width == WindowShot::kWidth && image->height == WindowShot::kHeight) {
        out.shot = WindowShot{std::move(*image)};
    } else {
        out.shotError = image ? "not the window's size" : image.error().message;
    }
    return out;
}

// The end of the output, for the trace of a failed check.
inline std::string outputEnd(const ProcessRun& run) {
    return "stdout (end):\n" + run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0) +
           "\nstderr:\n" + run.err;
}

inline bool showsPicture(const WindowShot& shot, double x, double y, std::string_view picture) {
    return nearColour(shot.at(engine::Vec2(x, y)), engine::sdl::placeholderColor(picture));
}

}  // namespace test
