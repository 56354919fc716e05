// The version check in a window on a virtual display: the client run as Android against a patch
// whose file stalls shows the update panel with its bar after the download box's OK.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "engine/sdl/picture_file.h"
#include "patch_sign.h"
#include "process_run.h"
#include "server_process.h"
#include "window_shot.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

// Prepares a signed patch, a server script, client settings and a drive script on disk, then runs
// a server and a client that meet through those files and the server's port. Everything the two
// processes read is written before they start, so a step moved below the launch would come too
// late. The verdict rests on the client's output, the picture taken by the drive, and a manifest
// that must be absent from the writable folder.
TEST(PatchWindow, AStalledFileShowsTheUpdatePanelWithItsBar) {
    const fs::path folder = test::caseFolder("integration");
    const fs::path root = folder / "patch_root";
    fs::create_directories(root / "static");
    fs::create_directories(root / "update");
    // Signing works on this copy, so the fixture folder stays as it is. The name 1.0.1 recurs in
    // the signature, the version list and the stalled path below, and these must change together.
    fs::copy(fs::path(GAME_FIXTURES_DIR) / "testserver/patch/1.0.1", root / "update/1.0.1",
             fs::copy_options::recursive);
    const patchsign::Key key = patchsign::makeKey();
    ASSERT_TRUE(patchsign::signFolder((root / "update/1.0.1").string(), key, "1.0.1", "1.0.0"));
    ASSERT_TRUE(writeFileAtomic((root / "static/serverlist.json").string(), "[]"));
    ASSERT_TRUE(writeFileAtomic((root / "static/cdn_zip_versions").string(),
                                R"({"versions": [["1.0.1", 0.5]]})"));
    const std::string script = (folder / "patch.json").string();
    // The path is relative to the static root handed to the server. One silent file is enough to
    // keep the update unfinished, so the panel is still up when the drive looks for it.
    ASSERT_TRUE(writeFileAtomic(script, R"({"limits": {"seconds": 60},
                    "get": {"update/1.0.1/res/patch_note.txt": {"silence": true}}})"));
    // The shipped settings with the run's public key.
    Result<std::string> shipped = readWholeFile(GAME_SOURCE_DIR "/res/settings.json");
    ASSERT_TRUE(shipped);
    Result<Value> settings = jsonDecode(*shipped);
    ASSERT_TRUE(settings);
    // The key is made for this run, so the client can match the signature only through this entry;
    // the other settings stay as shipped.
    settings->set("patchPublicKey", key.publicBase64);
    const std::string settingsFile = (folder / "settings.json").string();
    ASSERT_TRUE(writeFileAtomic(settingsFile, jsonEncode(*settings)));

    const std::string shotFile = (folder / "update.png").string();
    const std::string drive = (folder / "patch-drive.json").string();
    // The order matters: the tap starts the download, the 60 frames let the panel appear, and the
    // picture comes after the bar is found. The wait has to fit well inside the 400 frames given
    // to the client.
    ASSERT_TRUE(
        writeFileAtomic(drive, R"([{"tap": "common.message_box/btn_confirm"}, {"frames": 60},
        {"expect": "login.view/panel_updater/bar_update"}, {"shot": ")" +
                                   shotFile + R"("}])"));

    // The display comes first because its name goes into DISPLAY. The two variables cleared below
    // could steer SDL to another video driver.
    test::XvfbDisplay display{test::WindowShot::kWidth, test::WindowShot::kHeight};
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    // Started before the arguments are built, since they need its port.
    test::ServerProcess server{script, {"--static", root.string()}};
    const std::vector<std::string> args = {GAMECLIENT_PATH,
                                           "--root",
                                           GAME_SOURCE_DIR,
                                           "--writable",
                                           (folder / "writable/").string(),
                                           "--settings",
                                           settingsFile,
                                           "--port",
                                           std::to_string(server.port()),
                                           "--platform",
                                           "android",
                                           "--window",
                                           "--drive",
                                           drive,
                                           "--frames",
                                           "400"};
    test::ProcessRun run = test::runProcess(args, 100);
    SCOPED_TRACE("stdout:\n" + run.out.substr(0, 4000) + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
    // This matches the word anywhere in stdout, so ordinary client output must not contain it.
    EXPECT_EQ(run.out.find("step"), std::string::npos) << "a drive step failed";
    auto image = engine::sdl::readPictureFile(shotFile);
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, test::WindowShot::kWidth);
    // Nothing was installed while the file stalls.
    EXPECT_FALSE(fs::exists(folder / "writable/patch/project.manifest"));
}

}  // namespace
