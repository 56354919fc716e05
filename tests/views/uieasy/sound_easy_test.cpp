/*
 * Checks music and sound playback by comparing the calls recorded by the audio engine. Two pieces
 * of global state steer the results: the switches in ui::DISPLAY_SETTINGS and the last music name
 * in GVARS, and both are reset around each test.
 */
#include "views/uieasy/sound_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def/ui_def.h"
#include "presentation_fixture.h"
#include "settings/gvars.h"

namespace {

using engine::AudioEngine;

// Names are relative and carry no extension: "music/main_scene" reaches the engine as
// "res/sound/music/main_scene.mp3".
constexpr std::string_view kCity = "music/main_scene";
constexpr std::string_view kPalace = "music/palace";

class UieasySound : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        GVARS = {};
        ui::reset();
    }
    void TearDown() override {
        GVARS = {};
        ui::reset();
        PresentationFixture::TearDown();
    }
    AudioEngine& audio() { return AudioEngine::instance(); }
};

TEST_F(UieasySound, TheSwitchesSetTheVolumes) {
    uieasy::openMusic(false);
    uieasy::openSound(false);
    uieasy::openMusic(true);
    uieasy::openSound(true);
    // Switching off sets a volume of 0 and stops nothing. Switching on restores 1 for music but
    // 0.7 for effects.
    EXPECT_EQ(audio().describeCalls(),
              (std::vector<std::string>{"setMusicVolume 0", "setEffectsVolume 0",
                                        "setMusicVolume 1", "setEffectsVolume 0.7"}));
}

TEST_F(UieasySound, TheRecordedMusicIsNotRestartedWhileItPlays) {
    uieasy::playMusic(kCity);
    uieasy::playMusic(kCity);
    EXPECT_EQ(GVARS.lastPalyMusic, kCity);

    // A reload keeps GVARS and the music that plays: the new client does not restart it.
    ui::reset();
    uieasy::playMusic(kCity);
    EXPECT_EQ(audio().describeCalls(),
              (std::vector<std::string>{"playMusic res/sound/music/main_scene.mp3 loop"}));

    // Once the music stopped, the same name plays again; another name replaces it.
    audio().stopMusic();
    // The recorded name still matches here, so the name alone cannot decide; whether music is
    // playing counts too, or this call would leave silence.
    uieasy::playMusic(kCity);
    uieasy::playMusic(kPalace);
    EXPECT_EQ(
        audio().describeCalls(),
        (std::vector<std::string>{"playMusic res/sound/music/main_scene.mp3 loop", "stopMusic",
                                  "playMusic res/sound/music/main_scene.mp3 loop",
                                  "playMusic res/sound/music/palace.mp3 loop"}));
    EXPECT_EQ(GVARS.lastPalyMusic, kPalace);
}

TEST_F(UieasySound, MusicAndSoundFollowTheirSwitchesAndNeedTheirFiles) {
    ui::DISPLAY_SETTINGS.musicOn = false;
    ui::DISPLAY_SETTINGS.soundOn = false;
    uieasy::playMusic(kCity);
    EXPECT_FALSE(uieasy::playSound("ui/button_click").has_value());
    EXPECT_TRUE(audio().getCalls().empty());
    // A refused request must leave the record empty, since no music was started under that name.
    EXPECT_EQ(GVARS.lastPalyMusic, "");

    // Turns both switches back on; otherwise the missing files below would be refused for the
    // wrong reason.
    ui::reset();
    uieasy::playMusic("music/no_such_music");
    EXPECT_FALSE(uieasy::playSound("ui/no_such_sound").has_value());
    EXPECT_TRUE(audio().getCalls().empty());
    EXPECT_EQ(GVARS.lastPalyMusic, "");

    std::optional<int> once = uieasy::playSound("ui/button_click");
    std::optional<int> looping = uieasy::playSound("ui/roulette", uieasy::Loop::Yes);
    ASSERT_TRUE(once && looping);
    // A single effect no longer counts as playing right after the call, while a looping one does,
    // which shows that the Loop argument reaches the engine.
    EXPECT_FALSE(audio().isEffectPlaying(*once));
    EXPECT_TRUE(audio().isEffectPlaying(*looping));
}

}  // namespace
