#pragma once
// A fixture that starts the whole client through its entry sequence, on the shipped content and
// a writable folder of the test case's own, with the Director's virtual clock; and ends it, with
// the client's process state reset (lib::resetProcessState).

#include <gtest/gtest.h>

#include <string>

#include "app/game_app.h"
#include "app/game_main.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "base/error_hook.h"
#include "base/log.h"
#include "case_folder.h"
#include "engine/content_files.h"
#include "engine/key_value_store.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "utils_ui/ui/tap.h"
#include "utils_ui/ui/ui_fixture.h"

namespace test {

class GameAppFixture : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        debugLevel_ = debugLevel();
        settings_ = gBuildSettings;
        options_.packageRoot = std::string(GAME_RES_DIR) + "/..";
        options_.writablePath = caseFolder("app").string() + "/";
        // The shipped settings name the game server's port as "{port}"; nothing listens there.
        options_.overrides.port = 9;
    }
    void TearDown() override {
        releaseGame();
        lib::resetProcessState();
        engine::content::setSource({});
        gBuildSettings = settings_;
        setDebugLevel(debugLevel_);
        UiFixture::TearDown();
    }

    // The entry sequence; the error hook then records again, as the fixture's does.
    bool startClient() {
        const bool ok = gameMain(options_) == StartOutcome::Started;
        setErrorHook(
            [this](std::string_view message, std::string_view) { errors_.emplace_back(message); });
        return ok;
    }

    LaunchOptions options_;

private:
    int debugLevel_ = 0;
    BuildSettings settings_;
};

}  // namespace test
