// The login screen's version check and content patching against the loopback test server: the
// version list and its failures, review mode, the application version, the patch plan and its
// box, two patches in a row through the engine's patch downloader, the refused manifests and
// files, an aborted patch, the reloads and the shown progress.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/uieasy_link.h"
#include "base/file.h"
#include "base/json.h"
#include "config/tsv.h"
#include "engine/file_utils.h"
#include "engine/patch_downloader.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "login_fixture.h"
#include "mvc/view_registry.h"
#include "node_text.h"
#include "patch_sign.h"
#include "utils/langtool.h"
#include "utils_ui/ui/widget.h"

namespace {

namespace fs = std::filesystem;
using State = LoginView::State;
using test::kWatchdogFrames;

// The root view the tests switch to when the login screen has to go, so that login_ can be reset
// with another view in its place.
constexpr std::string_view kPlainRoot = "test.patch_plain";
// Has the form in which the test server records a request, and is compared with the entries of
// server_.requests as a whole line.
constexpr const char* kListGet = "GET /static/cdn_zip_versions";
// Differs from the packaged text of the same row, so reading it back after the reload shows that
// the table came from the patch folder.
constexpr const char* kPatchedCheckText = "Checking for patched updates...";
// One size is a number and the other a string, and both must count in the total: 0.5 + 12 gives
// the 12.5MB of the download box. The new_app equals the application's own version, so the patches
// are offered and no new package is asked for.
constexpr const char* kTwoPatches =
    R"({"fbi": 0, "new_app": "1.0.0", "versions": [["1.0.1", 0.5], ["1.0.2", "12"]]})";

// An unreadable file gives a marker instead of a failure, so a comparison reports "<missing>" next
// to the text it expected.
std::string readText(const fs::path& path) {
    Result<std::string> text = readWholeFile(path.string());
    return text ? *text : std::string("<missing>");
}

// Joins the login screen to two folders: the signed version folders that the loopback server hands
// out, and the patch folder into which the client installs. A test scripts the server with
// serve(), starts the screen, answers its boxes by their text, then judges by the request log, the
// patch folder and the counters ends_ and reloads_.
class PatchUpdate : public test::LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        installScreenHost();
        // The registry may still hold the entry from an earlier test of the same process, so the
        // view is registered just when it is not found.
        if (!mvc::findView(kPlainRoot)) {
            mvc::registerView(mvc::ViewEntry{std::string(kPlainRoot), "ui_test_plain", false, [] {
                                                 return Ref<ViewBase>(makeRef<test::PlainView>());
                                             }});
        }
        // Android, because on Windows the version list is not fetched at all and no patch would be
        // offered.
        loadApp(key_.publicBase64, app::Platform::Android, makeTable());
        LoginView::Hooks hooks;
        // Counts the calls, so a test can check that the application was told to end while the
        // test process runs on.
        hooks.endApplication = [this] { ++ends_; };
        // Takes the low end of each range, which makes the shown progress repeatable. A test that
        // needs other draws sets its own hooks.
        hooks.updateDraw = [](int64_t lo, int64_t) { return lo; };
        hooks.patchTimeout = 2;
        LoginView::setHooks(std::move(hooks));
        root_ = folder_ / "static_root";
        patch_ = fs::path(engine::FileUtils::instance().patchPath());
        // The folder name has to match the default base "update/" of serve(), since UPDATE_URL is
        // built from that.
        copyVersions(root_ / "update");
    }

    // Tests call this again after SetUp to replace the key, the platform or the channel table. A
    // key of nullopt stands for a deployment without one, and the "fbi" of channelFile is the
    // package's side of the review check. A failed ASSERT leaves this helper but not its caller,
    // and the globals below then keep their old values.
    void loadApp(std::optional<std::string> key, app::Platform platform, Value channelFile) {
        app::Settings settings;
        settings.signSalt = test::kTestSalt;
        settings.patchPublicKey = std::move(key);
        ASSERT_TRUE(app::load(app::Sources{settings, std::move(channelFile), platform}));
        app::LANGUAGE = "en";
        app::SERVER_ID = 5;
        app::SERVER_LIST_FILE_URL = "serverlist.json";
    }

    // The fixture's version folders under `to`, 1.0.2 with the patched row of the string table,
    // each signed with the run's key.
    void copyVersions(const fs::path& to) {
        const fs::path from = fs::path(GAME_FIXTURES_DIR) / "testserver" / "patch";
        fs::create_directories(to);
        for (const char* version : {"1.0.1", "1.0.2"})
            fs::copy(from / version, to / version, fs::copy_options::recursive);
        // Starts from the whole packaged table and replaces one row, because the patch ships the
        // table as a complete file and the other texts must still be found after the reload.
        Result<Value> table =
            jsonDecode(readText(fs::path(GAME_RES_DIR) / "config/data/string_map.json"));
        ASSERT_TRUE(table);
        // The row has an English text alone, which is enough because loadApp sets the language to
        // "en".
        table->set("check_update", makeMap({{"en", kPatchedCheckText}}));
        const fs::path patched = to / "1.0.2/res/config/data/string_map.json";
        fs::create_directories(patched.parent_path());
        ASSERT_TRUE(writeFileAtomic(patched.string(), jsonEncode(*table, JsonStyle::Pretty)));
        // Signing comes last: the table written above must be in the folder by then, as a file
        // that changes after signing no longer matches and is refused.
        for (const char* version : {"1.0.1", "1.0.2"})
            ASSERT_TRUE(patchsign::signFolder((to / version).string(), key_, version, "1.0.0"));
    }

    // Serves the list and points UPDATE_URL at `base` under the static root.
    void serve(const std::string& list, Value get = Value(), std::string base = "update/") {
        // `get` replaces the answers for single paths. A map is given for each request of its
        // path, while a list is used up in turn, so a 500 followed by a body means one failure and
        // then success. Without a table the static files are served as they are.
        Value script = makeTable();
        if (get.isTable()) script.set("get", get);
        startServer(script, {{"cdn_zip_versions", list}});
        // Set after startServer, so that host_ is the address of the server just started. A test
        // that wants another UPDATE_URL has to change it after serve().
        app::UPDATE_URL = "http://" + host_ + "/" + base;
    }

    // Back to a plain root and a stopped server, for the next row of a table.
    void restart() {
        // The screen is replaced before login_ lets go of it, and both layers are emptied because
        // lastBox() would otherwise find a box of the previous row. The request log is cleared so
        // that counts start at 0. The counters ends_ and reloads_, the app globals and the patch
        // folder are left alone, so a row that depends on them resets them itself.
        ui_->switchUI(kPlainRoot);
        login_.reset();
        ui_->messageLayer().removeAllChildren();
        ui_->topLayer().removeAllChildren();
        server_.stop();
        server_.requests.clear();
        test::pumpFrames(2);
    }

    // The usual way in, through beginShow(). Tests that enter at a later step call showLogin() and
    // then that step themselves. Do not use the returned reference after restart() or
    // login_.reset().
    LoginView& startCheck() {
        LoginView& login = showLogin();
        login.beginShow();
        return login;
    }

    // The last message box on the message layer, else the last panel of the top layer.
    ViewBase* lastBox() const {
        // Message boxes win over top layer panels, and within a layer the newest child wins.
        // Children that are no views are skipped.
        for (engine::Layer* layer : {&ui_->messageLayer(), &ui_->topLayer()}) {
            const auto& children = layer->getChildren();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if (auto* view = dynamic_cast<ViewBase*>(it->get())) return view;
        }
        return nullptr;
    }
    // A missing box or node gives a marker in angle brackets, so waitBox() can poll before the box
    // exists and a failed wait says what was missing.
    std::string boxText(std::string_view node = "node_desc") const {
        ViewBase* box = lastBox();
        if (!box) return "<no box>";
        engine::Node* n = test::findNamed(*box->getResourceNode(), node);
        return n ? test::nodeText(n) : "<no " + std::string(node) + ">";
    }
    // Matches the whole text of the box and nothing else, so a box still on screen with the same
    // text would satisfy it at once. Where a step repeats, wait for the different box in between,
    // as the list fetch test does.
    bool waitBox(const std::string& text) {
        const bool seen = test::pumpUntil([&] { return boxText() == text; }, kWatchdogFrames * 3);
        if (!seen) ADD_FAILURE() << "the box shows " << boxText() << ", not " << text;
        return seen;
    }
    // Fails on a button that is missing or hidden instead of tapping into nothing. The frames
    // after the tap let its effect arrive, which is why tests can check ends_ on the very next
    // line. A failed ASSERT returns from here but does not stop the calling test.
    void tapBox(std::string_view button) {
        ViewBase* box = lastBox();
        ASSERT_NE(box, nullptr);
        engine::Node* node = test::findNamed(*box->getResourceNode(), button);
        ASSERT_NE(node, nullptr) << button;
        ASSERT_TRUE(node->isVisible()) << button;
        test::pumpFrames(30);
        tapNode(node);
        test::pumpFrames(3);
    }
    // Expected texts come from the string table in use, so a reworded row does not break the
    // tests.
    std::string str(const char* key) const { return langtool::getStr(Value(key)); }

    // Counts exact lines, so a request for project.manifest.sig is not counted as one for
    // project.manifest.
    size_t requests(const std::string& line) const {
        return static_cast<size_t>(
            std::count(server_.requests.begin(), server_.requests.end(), line));
    }
    // Counts by prefix. A result of 0 for "GET /update/" shows that neither a manifest nor a file
    // of any patch was asked for.
    size_t requestsUnder(const std::string& prefix) const {
        return static_cast<size_t>(
            std::count_if(server_.requests.begin(), server_.requests.end(),
                          [&](const std::string& r) { return r.starts_with(prefix); }));
    }
    // Reads the version from the manifest on disk and not from app::VERSION, so it tells what was
    // really installed. "none" means there is no readable manifest, "bad" one that does not parse.
    std::string installedVersion() const {
        Result<std::string> text = readWholeFile((patch_ / "project.manifest").string());
        if (!text) return "none";
        Result<engine::PatchManifest> m = engine::readPatchManifest(*text);
        return m ? m->version : "bad";
    }
    // Every file under the patch folder, relative to it.
    std::vector<std::string> patchFiles() const {
        // A missing patch folder sets ec and gives an empty list, not an exception. Files left in
        // staging would be listed too, so an empty list also rules those out. Empty directories do
        // not show.
        std::vector<std::string> out;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(patch_, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->is_regular_file())
                out.push_back(fs::relative(it->path(), patch_).generic_string());
        // Directory iteration has no fixed order, and ElementsAre compares by position.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string needDownloadText(const char* size) const {
        return langtool::formatStr(Value("need_download"), std::string(size));
    }

    // Made anew for each test, before SetUp runs, since SetUp both hands its public half to the
    // app and signs the version folders with it.
    patchsign::Key key_ = patchsign::makeKey();
    fs::path root_;
    // The folder the client installs into, as opposed to root_, which the server reads from. Tests
    // write here directly to pretend that a version is already installed.
    fs::path patch_;
};

// --- The version list --------------------------------------------------------------------------

TEST_F(PatchUpdate, OnWindowsTheListIsNotFetchedAndTheStepEndsAtOnce) {
    loadApp(key_.publicBase64, app::Platform::Windows, makeTable());
    serve(kTwoPatches);
    LoginView& login = startCheck();
    ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::UpdateOK; }, kWatchdogFrames));
    // Runs on after the step has ended, so a fetch that started late would still show in the
    // count.
    test::pumpFrames(30);
    EXPECT_EQ(requests(kListGet), 0u);
    EXPECT_EQ(app::VERSION, "1.0.0");
    EXPECT_EQ(login.getChildByName("lab_update_check"), nullptr);
}

// Each 404 shows net_not_found. After the first three, its OK leads to a second box whose OK
// fetches again; after the fourth it leads to update_fail.
TEST_F(PatchUpdate, TheListIsFetchedAtMostFourTimesThenUpdateFailEndsTheApplication) {
    serve(kTwoPatches,
          makeMap({{"static/cdn_zip_versions", makeMap({{"status", 404}, {"body", "gone"}})}}));
    LoginView& login = startCheck();
    for (int fetch = 1; fetch <= 4; ++fetch) {
        SCOPED_TRACE(fetch);
        ASSERT_TRUE(waitBox(str("net_not_found")));
        EXPECT_EQ(requests(kListGet), static_cast<size_t>(fetch));
        tapBox("btn_confirm");
        if (fetch < 4) {
            ASSERT_TRUE(waitBox(str("check_update_net_state")));
            // The tries left read 2, 1 and 0 after the first, second and third fetch. With 0 left
            // the OK still starts the fourth fetch, the last one.
            EXPECT_EQ(login.checkUpdateTimes(), 3 - fetch);
            tapBox("btn_confirm");
        }
    }
    ASSERT_TRUE(waitBox(str("update_fail")));
    // The box alone must not end the application; its OK does.
    EXPECT_EQ(ends_, 0);
    tapBox("btn_confirm");
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(requests(kListGet), 4u);
    EXPECT_EQ(login.state(), State::InitOK);
}

TEST_F(PatchUpdate, AListThatDoesNotDecodeMeansNoPatches) {
    serve("not json");
    LoginView& login = startCheck();
    ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::UpdateOK; }, kWatchdogFrames));
    EXPECT_EQ(requestsUnder("GET /update/"), 0u);
    // The channel table is empty here, so both sides of the fbi check count 0, and 0 is not below
    // 0. With a package fbi of 2 an empty record does turn review mode on, as the next test shows.
    EXPECT_FALSE(app::IS_SHEN_HE);
}

TEST_F(PatchUpdate, AnFbiBelowThePackagesSetsReviewModeWithoutAPatch) {
    struct Case {
        const char* list;
        Value packageFbi;
        bool review;
    };
    // Review mode is expected exactly where the list's fbi is below the package's: 1 against 2, 0
    // against 2, and "x" counted as 0 against 1. Equal values, as 2 against 2, leave it off. The
    // first and third rows also list a patch, which must not be fetched in review mode.
    const Case cases[] = {
        {R"({"fbi": 1, "versions": [["1.0.1", 1]]})", Value(2), true},
        // An empty record: the list's fbi counts 0.
        {"[]", Value(2), true},
        {R"({"fbi": "x", "versions": [["1.0.1", 1]]})", Value(1), true},
        {R"({"fbi": 2, "versions": []})", Value(2), false},
        {R"({"fbi": 3, "versions": []})", Value(2), false},
        // The package's fbi that is no number counts 0.
        {R"({"versions": []})", Value("two"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        restart();
        loadApp(key_.publicBase64, app::Platform::Android, makeMap({{"fbi", c.packageFbi}}));
        // A global that restart() does not touch; a true from the row before would hide a row that
        // fails to set it.
        app::IS_SHEN_HE = false;
        serve(c.list);
        LoginView& login = startCheck();
        ASSERT_TRUE(
            test::pumpUntil([&] { return login.state() == State::UpdateOK; }, kWatchdogFrames));
        EXPECT_EQ(app::IS_SHEN_HE, c.review);
        EXPECT_EQ(requestsUnder("GET /update/"), 0u);
    }
}

// With the review skin on this channel the check ends in a reload or in the end of the
// application, and does not go on to UpdateOK.
TEST_F(PatchUpdate, OnChannelUlvTheReviewSkinDeletesItsFirstPackOrReloads) {
    struct Case {
        bool unzipped;
        const char* answer;
        int reloads, deeper, ends;
    };
    // A pack that is not unzipped leads to the plain reload. Otherwise the native side is asked to
    // delete it: "ok" gives the deeper reload, while "fail" or an answer without a result gives
    // the restart box, whose OK ends the application.
    const Case cases[] = {
        {false, "", 1, 0, 0},
        {true, R"({"result": "ok"})", 0, 1, 0},
        {true, R"({"result": "fail"})", 0, 0, 1},
        {true, R"({})", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        restart();
        reloads_ = 0;
        ends_ = 0;
        int deeper = 0;
        loadApp(key_.publicBase64, app::Platform::Android, makeMap({{"fbi", 2}}));
        app::CHANNEL = "ulv";
        auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
        bridge->script("deleteFirstRes", c.answer);
        engine::setNativeBridge(std::move(bridge));
        // These hooks replace the set from SetUp as a whole, so endApplication has to be given
        // again for ends_ to count.
        LoginView::Hooks hooks;
        hooks.endApplication = [this] { ++ends_; };
        hooks.easySkin = [] { return true; };
        hooks.checkFisrtResIsUnzip = [&] { return c.unzipped; };
        hooks.reloadGameDeeper = [&] { ++deeper; };
        LoginView::setHooks(std::move(hooks));
        serve(R"({"fbi": 1})");
        LoginView& login = showLogin();
        login.checkVersionUpdate();
        // Waits for whichever of the three outcomes comes first. The result is not asserted,
        // because the counters below tell which one it was.
        test::pumpUntil(
            [&] { return reloads_ + deeper > 0 || boxText() == str("game_error_restart_game"); },
            kWatchdogFrames);
        if (c.ends) tapBox("btn_confirm");
        EXPECT_EQ(reloads_, c.reloads);
        EXPECT_EQ(deeper, c.deeper);
        EXPECT_EQ(ends_, c.ends);
        EXPECT_TRUE(app::IS_SHEN_HE);
        EXPECT_NE(login.state(), State::UpdateOK);
    }
}

TEST_F(PatchUpdate, TheApplicationVersionAgainstNewApp) {
    struct Case {
        const char* newApp;
        bool endsWithBox;
        bool patches;
    };
    // The application is 1.0.0. A new_app of 1.1.0 is above it, so the box asks for a new package
    // and its OK ends the application. With 0.9 the step finishes without offering the listed
    // patch, and with the equal 1.0.0 the patch is offered.
    const Case cases[] = {{"1.1.0", true, false}, {"0.9", false, false}, {"1.0.0", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newApp);
        restart();
        serve(std::string(R"({"new_app": ")") + c.newApp + R"(", "versions": [["1.0.1", 2.5]]})");
        LoginView& login = startCheck();
        if (c.endsWithBox) {
            ASSERT_TRUE(waitBox(str("new_app_version")));
            tapBox("btn_confirm");
            EXPECT_EQ(ends_, 1);
            // restart() keeps the counter, so it is cleared for the rows that follow.
            ends_ = 0;
            continue;
        }
        if (c.patches) {
            ASSERT_TRUE(waitBox(needDownloadText("2.5MB")));
            continue;
        }
        ASSERT_TRUE(
            test::pumpUntil([&] { return login.state() == State::UpdateOK; }, kWatchdogFrames));
    }
}

// --- The patches -------------------------------------------------------------------------------

// Two patches in a row, each re-reading the installed manifest; the run downloaded, so the client
// reloads; the reloaded client reads the patched table and shows the version reached.
TEST_F(PatchUpdate, TwoPatchesInARowThenAReloadIntoThePatchedContent) {
    serve(kTwoPatches);
    LoginView& login = startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("12.5MB")));
    EXPECT_EQ(boxText("sm_confirm"), "Download");
    // The player gets no way to decline: the button may be absent or hidden, and either will do.
    EXPECT_FALSE(test::findNamed(*lastBox(), "btn_cancel") &&
                 test::findNamed(*lastBox(), "btn_cancel")->isVisible());
    EXPECT_EQ(login.totalNeedUpdateCount(), 2);
    tapBox("btn_confirm");
    EXPECT_TRUE(loginNode("panel_updater")->isVisible());
    ASSERT_TRUE(test::pumpUntil([&] { return reloads_ > 0; }, kWatchdogFrames * 3));
    // One reload for the whole run, not one for each patch.
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(login.curUpdateProgress(), 2);
    EXPECT_EQ(installedVersion(), "1.0.2");
    // The second patch must have replaced the file of the same name that the first one brought.
    EXPECT_EQ(readText(patch_ / "res/patch_note.txt"), "second patch\n");
    EXPECT_EQ(requests("GET /update/1.0.1/project.manifest"), 1u);
    EXPECT_EQ(requests("GET /update/1.0.2/project.manifest"), 1u);
    EXPECT_EQ(app::VERSION, "1.0.2");
    // The exact list also shows that no signature file and no staging folder stay behind.
    EXPECT_THAT(patchFiles(),
                ::testing::ElementsAre("project.manifest", "res/config/data/string_map.json",
                                       "res/patch_note.txt"));

    // The reload: the design tables read the patched row, and the new screen is up to date.
    ASSERT_TRUE(tsv::load(std::string(GAME_RES_DIR) + "/config", 0,
                          engine::FileUtils::instance().patchPath() + "res/config"));
    EXPECT_EQ(str("check_update"), kPatchedCheckText);
    // The first screen left 1.0.2 here. Clearing it makes the new screen work out the version
    // again instead of showing the old value.
    app::VERSION.reset();
    ui_->switchUI(kPlainRoot);
    login_.reset();
    LoginView& again = startCheck();
    ASSERT_TRUE(
        test::pumpUntil([&] { return again.state() == State::UpdateOK; }, kWatchdogFrames * 2));
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_version"))->getString(), "Ver 1.0.2");
    // The server still offers the same two patches. An unchanged count shows that the client does
    // not install them again and fall into a loop of reloads.
    EXPECT_EQ(reloads_, 1);
}

TEST_F(PatchUpdate, AnEntryMarkedReloadGameReloadsRightAfterItsPatch) {
    serve(R"({"versions": [["1.0.1", 1, "reloadGame"], ["1.0.2", 1]]})");
    startCheck();
    // The box still adds up both entries, 1 + 1, although the run will stop after the first.
    ASSERT_TRUE(waitBox(needDownloadText("2MB")));
    tapBox("btn_confirm");
    ASSERT_TRUE(test::pumpUntil([&] { return reloads_ > 0; }, kWatchdogFrames * 2));
    // Leaves time for the second patch to start, so that the 0 requests below mean something.
    test::pumpFrames(30);
    EXPECT_EQ(installedVersion(), "1.0.1");
    EXPECT_EQ(requests("GET /update/1.0.2/project.manifest"), 0u);
}

// A patch whose downloader finds the installed version already there: nothing is downloaded and
// the step ends without a reload.
TEST_F(PatchUpdate, APatchAlreadyInstalledEndsTheStepWithoutAReload) {
    fs::create_directories(patch_);
    ASSERT_TRUE(writeFileAtomic((patch_ / "project.manifest").string(),
                                readText(root_ / "update/1.0.1/project.manifest")));
    serve(R"({"versions": []})");
    LoginView& login = showLogin();
    // Called directly, because the served list is empty and the normal check would plan no patch
    // at all.
    login.startUpdate("1.0.1");
    ASSERT_TRUE(test::pumpUntil([&] { return login.state() == State::UpdateOK; }, kWatchdogFrames));
    // The remote manifest is still fetched once, as its version is what the installed one is
    // compared with. The file it lists is not.
    EXPECT_EQ(requests("GET /update/1.0.1/project.manifest"), 1u);
    EXPECT_EQ(requests("GET /update/1.0.1/res/patch_note.txt"), 0u);
    EXPECT_EQ(reloads_, 0);
    EXPECT_EQ(app::VERSION, "1.0.1");
}

// The remote manifest holds another version than its entry: a failed manifest download.
TEST_F(PatchUpdate, ARemoteManifestOfAnotherVersionIsAFailedDownload) {
    fs::create_directories(patch_);
    ASSERT_TRUE(writeFileAtomic((patch_ / "project.manifest").string(),
                                R"({"version": "1.0.1", "appVersion": "1.0.0", "assets": {}})"));
    // The manifest under 1.0.2 claims to be 1.0.1 and carries a good signature from the run's key,
    // so the version is what makes it fail. The signed text and the served body must be the same
    // byte for byte, or the signature would be refused first.
    serve(
        R"({"versions": [["1.0.2", 1]]})",
        makeMap(
            {{"update/1.0.2/project.manifest",
              makeMap({{"body", R"({"version": "1.0.1", "appVersion": "1.0.0"})"}})},
             {"update/1.0.2/project.manifest.sig",
              makeMap({{"body", patchsign::sign(
                                    key_, R"({"version": "1.0.1", "appVersion": "1.0.0"})")}})}}));
    LoginView& login = startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    ASSERT_TRUE(waitBox(str("update_fail")));
    EXPECT_EQ(installedVersion(), "1.0.1");
    EXPECT_EQ(reloads_, 0);
    EXPECT_NE(login.state(), State::UpdateOK);
}

TEST_F(PatchUpdate, AFailedFileFetchedAgainSucceeds) {
    // Read from the signed folder, so the second answer matches what the manifest says of the
    // file.
    const std::string note = readText(root_ / "update/1.0.1/res/patch_note.txt");
    serve(R"({"versions": [["1.0.1", 1]]})",
          makeMap({{"update/1.0.1/res/patch_note.txt",
                    makeList({makeMap({{"status", 500}, {"body", "busy"}}),
                              makeMap({{"body", note}})})}}));
    startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    ASSERT_TRUE(test::pumpUntil([&] { return reloads_ > 0; }, kWatchdogFrames * 2));
    // One request for the 500 and one for the retry, which happens without a box or a tap.
    EXPECT_EQ(requests("GET /update/1.0.1/res/patch_note.txt"), 2u);
    EXPECT_EQ(installedVersion(), "1.0.1");
    EXPECT_EQ(readText(patch_ / "res/patch_note.txt"), note);
}

// A patch folder of its own under bad/<name>/1.0.1/, spoilt as the case says.
enum class Spoil {
    DotDot,
    Absolute,
    Unsigned,
    OtherKey,
    ChangedAfterSigning,
    Mismatch,
    Short,
    Missing
};

// `name` serves as a folder, as part of the URL and as the test's suffix. GoogleTest allows
// letters, digits and underscores there, hence "other_key".
struct SpoilCase {
    const char* name;
    Spoil spoil;
    // Chooses the expected number of file requests: 0 for a refused manifest, else the first try
    // plus the retries.
    bool manifestRefused;
};

class PatchRefusals : public PatchUpdate, public ::testing::WithParamInterface<SpoilCase> {
protected:
    // Changes the folder in place, so it must be given a copy and not the shared update/1.0.1.
    void spoil(const fs::path& folder, Spoil how) {
        const fs::path manifest = folder / "project.manifest";
        const fs::path sig = folder / "project.manifest.sig";
        const fs::path note = folder / "res/patch_note.txt";
        // Signs the changed text with the right key, so that the path inside the manifest, not the
        // signature, is what gets it refused.
        const auto resign = [&](const std::string& text) {
            ASSERT_TRUE(writeFileAtomic(manifest.string(), text));
            ASSERT_TRUE(writeFileAtomic(sig.string(), patchsign::sign(key_, text)));
        };
        std::string text = readText(manifest);
        switch (how) {
            case Spoil::DotDot:
            case Spoil::Absolute: {
                const std::string path = how == Spoil::DotDot ? "../x" : "/abs";
                // Relies on the manifest listing this path. If it did not, replace() would throw
                // for a position past the end and the test would fail instead of passing with an
                // unspoilt manifest.
                const size_t at = text.find("res/patch_note.txt");
                text.replace(at, std::string("res/patch_note.txt").size(), path);
                resign(text);
                break;
            }
            case Spoil::Unsigned:
                fs::remove(sig);
                break;
            case Spoil::OtherKey:
                // A well-formed signature over the right text, but from a key made on the spot
                // that the client does not know.
                ASSERT_TRUE(
                    writeFileAtomic(sig.string(), patchsign::sign(patchsign::makeKey(), text)));
                break;
            case Spoil::ChangedAfterSigning:
                // A trailing space leaves the JSON and its meaning unchanged, so this case holds
                // the signature to the exact bytes.
                ASSERT_TRUE(writeFileAtomic(manifest.string(), text + " "));
                break;
            case Spoil::Mismatch:
                // As long as "first patch\n", so the size cannot give it away and the content has
                // to be compared.
                ASSERT_TRUE(writeFileAtomic(note.string(), "FIRST patch\n"));
                break;
            case Spoil::Short:
                // Cut to 5 characters, the case where the size is already wrong.
                ASSERT_TRUE(writeFileAtomic(note.string(), "first"));
                break;
            case Spoil::Missing:
                fs::remove(note);
                break;
        }
    }
};

TEST_P(PatchRefusals, NothingUnverifiedIsInstalledAndThePlayerIsAsked) {
    const SpoilCase& c = GetParam();
    const fs::path folder = root_ / "bad" / c.name / "1.0.1";
    // The recursive copy creates the 1.0.1 folder itself but not the folders above it.
    fs::create_directories(folder.parent_path());
    fs::copy(root_ / "update/1.0.1", folder, fs::copy_options::recursive);
    spoil(folder, c.spoil);
    serve(R"({"versions": [["1.0.1", 1]]})", Value(), "bad/" + std::string(c.name) + "/");
    startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    ASSERT_TRUE(waitBox(str("update_fail")));
    const std::string file = "GET /bad/" + std::string(c.name) + "/1.0.1/res/patch_note.txt";
    // A refused manifest fetches no file; a failed file is fetched once and again three times.
    EXPECT_EQ(requests(file), c.manifestRefused ? 0u : 1u + Updater::kFileRetries);
    // Covers the staging folder as well, so a refused patch leaves nothing on disk at all.
    EXPECT_THAT(patchFiles(), ::testing::IsEmpty());
    EXPECT_EQ(installedVersion(), "none");
    // Cancel ends the application; nothing was installed on the way.
    tapBox("btn_cancel");
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(reloads_, 0);
}

INSTANTIATE_TEST_SUITE_P(Spoilt, PatchRefusals,
                         ::testing::Values(SpoilCase{"dotdot", Spoil::DotDot, true},
                                           SpoilCase{"absolute", Spoil::Absolute, true},
                                           SpoilCase{"unsigned", Spoil::Unsigned, true},
                                           SpoilCase{"other_key", Spoil::OtherKey, true},
                                           SpoilCase{"changed", Spoil::ChangedAfterSigning, true},
                                           SpoilCase{"mismatch", Spoil::Mismatch, false},
                                           SpoilCase{"short", Spoil::Short, false},
                                           SpoilCase{"missing", Spoil::Missing, false}),
                         [](const ::testing::TestParamInfo<SpoilCase>& info) {
                             // Gives each case a readable suffix such as "dotdot" in place of its
                             // index.
                             return std::string(info.param.name);
                         });

TEST_F(PatchUpdate, OKOnUpdateFailTriesTheFilesAgain) {
    const std::string note = readText(root_ / "update/1.0.1/res/patch_note.txt");
    Value turns = makeList({});
    // Four failures use up the first try and its three retries, which brings up update_fail. The
    // fifth answer waits for the round that the player's OK starts. List positions count from 1.
    for (int i = 0; i < 4; ++i)
        turns.set(i + 1, makeMap({{"status", 503}, {"body", "busy"}}));
    turns.set(5, makeMap({{"body", note}}));
    serve(R"({"versions": [["1.0.1", 1]]})", makeMap({{"update/1.0.1/res/patch_note.txt", turns}}));
    startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    ASSERT_TRUE(waitBox(str("update_fail")));
    tapBox("btn_confirm");
    ASSERT_TRUE(test::pumpUntil([&] { return reloads_ > 0; }, kWatchdogFrames * 2));
    // Four requests from the first round and one from the second.
    EXPECT_EQ(requests("GET /update/1.0.1/res/patch_note.txt"), 5u);
    EXPECT_EQ(installedVersion(), "1.0.1");
}

TEST_F(PatchUpdate, ADeploymentWithoutAKeyRefusesEveryPatch) {
    loadApp(std::nullopt, app::Platform::Android, makeTable());
    serve(R"({"versions": [["1.0.1", 1]]})");
    startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    ASSERT_TRUE(waitBox(str("update_fail")));
    // Without a key nothing could be verified, so not even the manifest is asked for. The list
    // itself is still read and the box still shown.
    EXPECT_EQ(requestsUnder("GET /update/"), 0u);
    tapBox("btn_cancel");
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(installedVersion(), "none");
}

TEST_F(PatchUpdate, WithoutAnUpdateAddressTheApplicationEnds) {
    serve(R"({"versions": [["1.0.1", 1]]})");
    // Has to follow serve(), which sets the address. The version list does not come through
    // UPDATE_URL, so the download box still appears and the address is first missed after its OK.
    app::UPDATE_URL = "";
    startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    ASSERT_TRUE(waitBox(str("not_valid_update_url")));
    tapBox("btn_confirm");
    EXPECT_EQ(ends_, 1);
}

// A patch cut off while its file downloads leaves the installed version whole; its staging is
// discarded by the next check.
TEST_F(PatchUpdate, AnAbortedPatchLeavesThePreviousVersionWhole) {
    // Installs 1.0.1 by hand, file and manifest together, as the state that must survive.
    fs::create_directories(patch_ / "res");
    ASSERT_TRUE(writeFileAtomic((patch_ / "res/patch_note.txt").string(), "first patch\n"));
    const std::string installed = readText(root_ / "update/1.0.1/project.manifest");
    ASSERT_TRUE(writeFileAtomic((patch_ / "project.manifest").string(), installed));
    // The note of 1.0.2 gets no answer, which holds the patch in the middle of its downloads for
    // as long as the test needs.
    serve(R"({"versions": [["1.0.2", 1]]})",
          makeMap({{"update/1.0.2/res/patch_note.txt", makeMap({{"silence", true}})}}));
    LoginView& login = startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    // Once this request is logged the patch is under way with one file still open, the moment at
    // which to cut it off.
    ASSERT_TRUE(test::pumpUntil(
        [&] { return requests("GET /update/1.0.2/res/patch_note.txt") == 1; }, kWatchdogFrames));
    // Finished files gather under .staging and the version's name, not in res, which is why an
    // abort cannot mix two versions.
    EXPECT_TRUE(fs::exists(patch_ / ".staging/1.0.2/res/config/data/string_map.json"));
    // The screen goes while the file is under way.
    (void)login;
    ui_->switchUI(kPlainRoot);
    login_.reset();
    test::pumpFrames(30);
    EXPECT_EQ(installedVersion(), "1.0.1");
    EXPECT_EQ(readText(patch_ / "res/patch_note.txt"), "first patch\n");
    // The staged table had already arrived, yet must not have reached the installed folder.
    EXPECT_FALSE(fs::exists(patch_ / "res/config/data/string_map.json"));

    // A downloader of its own stands in for the next start of the client, with the same patch
    // folder and the same target version.
    engine::PatchDownloader::Options options;
    options.localManifest = std::string(kLocalProjectManifest);
    options.storage = "patch/";
    options.remoteBase = "http://" + host_ + "/update/1.0.2/";
    options.expectedVersion = "1.0.2";
    options.publicKey = key_.publicBase64;
    Ref<engine::PatchDownloader> next = engine::PatchDownloader::create(options);
    Ref<engine::Node> host = makeRef<engine::Node>();
    next->setEventListener(*host, [](const engine::PatchEvent&) {});
    next->checkUpdate();
    // No frames run after checkUpdate(), so the old staging has to be gone by the time that call
    // returns.
    EXPECT_FALSE(fs::exists(patch_ / ".staging"));
}

TEST_F(PatchUpdate, UnderAStalledFileTheUpdatePanelShowsItsBar) {
    serve(R"({"versions": [["1.0.1", 1]]})",
          makeMap({{"update/1.0.1/res/patch_note.txt", makeMap({{"silence", true}})}}));
    LoginView& login = startCheck();
    ASSERT_TRUE(waitBox(needDownloadText("1MB")));
    tapBox("btn_confirm");
    test::pumpFrames(60);
    EXPECT_TRUE(loginNode("panel_updater")->isVisible());
    EXPECT_TRUE(loginNode("bar_update")->isVisible());
    // The file never arrives, yet the bar has moved: the shown value runs ahead of the real
    // progress, but not past half.
    EXPECT_GT(login.lastPer(), 0);
    EXPECT_LE(login.lastPer(), 50);
    EXPECT_EQ(installedVersion(), "none");
}

// --- The shown progress ------------------------------------------------------------------------

TEST_F(PatchUpdate, TheShownProgressRunsAheadToHalfMovesOnAfterEachPatchAndFillsAtTheEnd) {
    // The generator gives the smallest draw, then the largest, in turn.
    bool high = false;
    LoginView::Hooks hooks;
    // Flips before it answers, so the first draw is hi, the second lo, and so on. Both ends of the
    // ranges get used, and the limits below must hold for either.
    hooks.updateDraw = [&](int64_t lo, int64_t hi) {
        high = !high;
        return high ? hi : lo;
    };
    LoginView::setHooks(std::move(hooks));
    LoginView& login = showLogin();
    auto* bar = dynamic_cast<engine::LoadingBar*>(loginNode("bar_update"));
    ASSERT_NE(bar, nullptr);
    // No server is needed: the test plays the updater's part and reports the progress by hand,
    // after this call has set up the ticks.
    login.setUpdateSchedule();
    login.onUpdateProgress(0);
    // While the first of two patches downloads: at most 50.
    double seen = 0;
    for (int frame = 0; frame < 300; ++frame) {
        test::pumpFrames(1);
        seen = std::max(seen, login.lastPer());
        ASSERT_LE(login.lastPer(), 50);
    }
    // The limit is checked in each frame above; this adds that the bar really reaches it and does
    // not stop short.
    EXPECT_EQ(seen, 50);
    EXPECT_EQ(bar->getPercent(), 50);
    login.onUpdateProgress(50);
    // The target jumps ahead of the reported 50 again, into a range that covers both ends of the
    // draw.
    EXPECT_GE(login.curPer(), 58);
    EXPECT_LE(login.curPer(), 62);
    test::pumpFrames(120);
    // With no further report the shown value catches up with the target and waits there.
    EXPECT_EQ(login.lastPer(), login.curPer());
    login.onUpdateProgress(100);
    EXPECT_TRUE(login.isUpdateOver());
    // Once over, 10 per tick (0.1 s) up to 100, then the ticks stop.
    std::vector<double> steps;
    double last = login.lastPer();
    // The frame limit turns ticks that do not stop into a failure below instead of an endless
    // loop.
    for (int frame = 0; frame < 120 && login.updateTicking(); ++frame) {
        test::pumpFrames(1);
        // Several frames pass between two ticks, so just the changes are kept.
        if (login.lastPer() != last) steps.push_back(login.lastPer() - last);
        last = login.lastPer();
    }
    EXPECT_FALSE(login.updateTicking());
    // The real progress of 100 lets the bar's value run past it; the label shows 100.
    EXPECT_GE(login.lastPer(), 100);
    // The last step is left out of the comparison. Writing i + 1 < size() instead of i < size() -
    // 1 also keeps an empty list from wrapping round to a huge count.
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        EXPECT_EQ(steps[i], 10);
    EXPECT_EQ(dynamic_cast<engine::Text*>(loginNode("lab_progress"))->getString(),
              langtool::formatStr(Value("data_downloading"), int64_t{100}));
}

}  // namespace
