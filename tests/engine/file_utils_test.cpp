/*
 * Checks how relative file names are confined to fixed roots, and how reads and writes then find
 * their files. The first test calls confinePath alone; the others use real files in a case folder
 * with a package side and a writable side. SetUp points the shared FileUtils at both, while put()
 * writes straight to disk and can so place files outside the roots as well. The last test also
 * switches the content source, which is global and has to be switched back.
 */
#include "engine/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/file.h"
#include "case_folder.h"
#include "engine/content_files.h"
#include "engine/ui/layout_reader.h"
#include "log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

TEST(ConfinePath, RefusesAbsolutePathsAndParentStepsWithALoggedError) {
    struct Case {
        std::string path;
        bool ok;
    };
    // A step is refused when it is exactly "..": "a/..b/c" and "..hidden" are plain names, while
    // "res/.." is refused although it would not leave the root. The last case holds a zero byte,
    // so its length of 14 is given; without it the string would end at "res/a" and be accepted.
    const Case cases[] = {
        {"res/ui/Json/ui_login.json", true},
        {"./res/a.png", true},
        {"a//b", true},
        {"a/..b/c", true},
        {"..hidden", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret", false},
        {"res/../../secret", false},
        {"res/..", false},
        {std::string("res/a\0/../../b", 14), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("path: " + c.path);
        test::LogCapture log;
        auto r = engine::confinePath("/root/dir", c.path);
        EXPECT_EQ(r.ok(), c.ok);
        // A refusal logs one error and an accepted path none.
        EXPECT_EQ(log.count(LogLevel::Error, "refused path"), c.ok ? 0u : 1u);
        if (c.ok) {
            // The accepted path is appended as it stands, without tidying: "a//b" becomes
            // "/root/dir/a//b".
            EXPECT_EQ(*r, "/root/dir/" + c.path);
        }
    }
}

class FileUtilsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::caseFolder("files");
        fs::create_directories(root_ / "package/res");
        fs::create_directories(root_ / "writable/patch/res");
        // The instance is shared by the tests, so both roots are set anew for each of them.
        utils().setPackageRoot((root_ / "package").string());
        utils().setWritablePath((root_ / "writable").string());
    }
    static FileUtils& utils() { return FileUtils::instance(); }
    // Goes past FileUtils on purpose. Binary mode keeps the bytes exactly as given.
    void put(const fs::path& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    fs::path root_;
};

TEST_F(FileUtilsFixture, APatchFileShadowsThePackagedOne) {
    put("package/res/channel.plist", "packaged");
    put("package/res/only_packaged.txt", "p");
    put("writable/patch/res/channel.plist", "patched");

    // The patch folder leads the search paths, which is what lets its files win over packaged ones
    // of the same name.
    EXPECT_EQ(utils().searchPaths().front(), (root_ / "writable/patch/").string());
    EXPECT_EQ(*utils().readText("res/channel.plist"), "patched");
    EXPECT_EQ(*utils().readText("res/only_packaged.txt"), "p");
    EXPECT_EQ(*utils().fullPathFor("res/only_packaged.txt"),
              (root_ / "package/res/only_packaged.txt").string());
    EXPECT_FALSE(utils().exists("res/missing.txt"));
    EXPECT_FALSE(utils().readText("res/missing.txt").ok());
}

TEST_F(FileUtilsFixture, TextDropsAByteOrderMarkAndBytesKeepEverything) {
    const std::string raw = "\xEF\xBB\xBF{\"a\":1}\n\0\xFF";
    put("package/res/bom.json", std::string(raw.data(), raw.size()));
    // The byte order mark is three bytes long in UTF-8.
    EXPECT_EQ(*utils().readText("res/bom.json"), raw.substr(3));
    auto bytes = utils().readBytes("res/bom.json");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), raw);
}

TEST_F(FileUtilsFixture, DataBuiltNamesCannotLeaveTheirRoots) {
    put("package/secret.txt", "outside res");
    put("outside.txt", "outside writable");
    test::LogCapture log;
    // The target exists and lies inside the package, so false can only come from the refusal of
    // "..".
    EXPECT_FALSE(utils().exists("res/../secret.txt"));
    EXPECT_FALSE(utils().readText("../outside.txt").ok());
    EXPECT_FALSE(utils().readBytes((root_ / "outside.txt").string()).ok());
    EXPECT_FALSE(utils().writeFile("../outside.txt", "overwritten").ok());
    // One error for each of the four calls above; exists() logs too, although it returns a plain
    // false.
    EXPECT_EQ(log.count(LogLevel::Error, "refused path"), 4u);
    // Reads the file without FileUtils to show that the refused write did not touch it.
    EXPECT_EQ(*readWholeFile((root_ / "outside.txt").string()), "outside writable");
}

TEST_F(FileUtilsFixture, WritesGoUnderTheWritablePathAtomically) {
    // The folder replays/1 does not exist yet; the write has to make it.
    ASSERT_TRUE(utils().writeFile("replays/1/a.bin", "first").ok());
    ASSERT_TRUE(utils().writeFile("replays/1/a.bin", "second").ok());
    EXPECT_EQ(*readWholeFile((root_ / "writable/replays/1/a.bin").string()), "second");
    // Only the target remains: the temporary file was renamed over it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root_ / "writable/replays/1"))
        ++files;
    EXPECT_EQ(files, 1u);
    // A written patch file is found before the packaged one.
    put("package/res/a.txt", "packaged");
    ASSERT_TRUE(utils().writeFile("patch/res/a.txt", "downloaded").ok());
    EXPECT_EQ(*utils().readText("res/a.txt"), "downloaded");
}

TEST_F(FileUtilsFixture, ContentReadsGoThroughTheSearchPathsOnceSwitchedOver) {
    // The root's name tells which of two files with the same path was loaded.
    auto layout = [](const std::string& rootName) {
        return R"({"format": 1, "root": {"type": "Layout", "name": ")" + rootName + R"("}})";
    };
    put("package/res/ui/Json/ui_patched.json", layout("packaged"));
    put("writable/patch/res/ui/Json/ui_patched.json", layout("patched"));
    put("package/res/ui/Json/ui_plain.json", layout("plain"));

    engine::useFileUtilsForContent();
    auto patched = engine::loadLayout("ui_patched");
    auto plain = engine::loadLayout("ui_plain");
    bool missing = engine::content::exists("res/ui/Json/ui_missing.json");
    // This path leads to the existing ui_plain.json, so the expected false shows a refusal, not a
    // missing file.
    bool refused = engine::content::exists("res/../res/ui/Json/ui_plain.json");
    // Switched back before the assertions: a failing ASSERT returns at once and would leave the
    // source set for later tests.
    engine::content::setSource({});

    ASSERT_TRUE(patched.ok()) << patched.error().message;
    EXPECT_EQ(patched->getRoot()->getName(), "patched");
    ASSERT_TRUE(plain.ok()) << plain.error().message;
    EXPECT_EQ(plain->getRoot()->getName(), "plain");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(refused);
}

}  // namespace
