/*
 * Checks how the debug level, the editor switch and the kind of build combine. Settings and level
 * are global state, so the fixture restores both after each test.
 */
#include "settings/build_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"

namespace {

#ifdef GAME_DEVELOPER_BUILD
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

class BuildSettingsTest : public ::testing::Test {
protected:
    // Taken before the test body changes the level, so TearDown can put back whatever the process
    // was using.
    void SetUp() override { oldLevel_ = debugLevel(); }
    void TearDown() override {
        gBuildSettings = {};
        setDebugLevel(oldLevel_);
    }

private:
    int oldLevel_ = 0;
};

TEST_F(BuildSettingsTest, DeveloperAidsNeedLevel2WithTheEditorAndADeveloperBuild) {
    struct Case {
        int debug;
        bool editor;
        bool editorEnabled;
        bool developerAids;
    };
    // In a build without developer support each row expects false twice. In a developer build the
    // editor switch works at any level, while the aids also need level 2: level 1 is not enough.
    const Case cases[] = {
        {0, false, false, false},
        {2, false, false, false},
        {0, true, kDeveloperBuild, false},
        {1, true, kDeveloperBuild, false},
        {2, true, kDeveloperBuild, kDeveloperBuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("DEBUG " + std::to_string(c.debug) + (c.editor ? " with" : " without") +
                     " EDITOR_ENABLE");
        setDEBUG(c.debug);
        gBuildSettings.EDITOR_ENABLE = c.editor;
        EXPECT_EQ(editorEnabled(), c.editorEnabled);
        EXPECT_EQ(developerAids(), c.developerAids);
    }
}

TEST_F(BuildSettingsTest, DebugIsTheLoggingLevelAndTheDesktopDeveloperBuildRaisesIt) {
    setDEBUG(0);
    EXPECT_TRUE(logEnabled(LogLevel::Info));
    EXPECT_FALSE(logEnabled(LogLevel::Debug));
    useDesktopSettings();
    // A release build keeps the level it has.
    const int expected = kDeveloperBuild ? 2 : 0;
    // DEBUG() and debugLevel() must agree, as both read the one level that setDEBUG changes.
    EXPECT_EQ(DEBUG(), expected);
    EXPECT_EQ(debugLevel(), expected);
    EXPECT_EQ(logEnabled(LogLevel::Debug), kDeveloperBuild);
    EXPECT_TRUE(gBuildSettings.SHOW_FPS);
}

}  // namespace
