#pragma once
// The fixture of the node helpers: the presentation fixture with the process state of the node
// helpers and the libraries below reset (utils_ui/ui/process_state.h, which leaves the default
// tap-sound player), the 1920 x 1080 display geometry, and counts of the sounds played.

#include <algorithm>
#include <string>

#include "engine/audio_engine.h"
#include "presentation_fixture.h"
#include "settings/display.h"
#include "utils_ui/ui/process_state.h"
#include "utils_ui/ui/tap.h"

class UiFixture : public PresentationFixture {
public:
    void SetUp() override {
        PresentationFixture::SetUp();
        utils_ui::resetProcessState();
        gDisplay = computeDisplayGeometry({1920, 1080});
    }
    void TearDown() override {
        gDisplay = computeDisplayGeometry({1920, 1080});
        utils_ui::resetProcessState();
        PresentationFixture::TearDown();
    }

    // How often the effect of a ui::SOUND_NAME entry was played ("ui/button_click" ...).
    static int played(const std::string& soundFile) {
        const std::string call = "playEffect res/sound/" + soundFile + ".mp3";
        auto calls = engine::AudioEngine::instance().describeCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    static int clicks() { return played("ui/button_click"); }

    // Frames of 1/60 s for about that many seconds.
    void wait(double seconds) { director().runFrames(static_cast<int64_t>(seconds * 60 + 0.5)); }
};
