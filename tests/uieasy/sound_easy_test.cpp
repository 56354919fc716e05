/*
 * Drives the music, effect and hero voice calls and compares the text log of the audio engine with
 * the expected calls, in order. The engine, GVARS and the display settings are shared state, so
 * the fixtures reset the settings around a test. The voice tests add a movable clock and a timer
 * node: a request is made first, and the line reaches the engine when pass() steps the frames.
 */
#include "uieasy/sound_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "def/ui_def.h"
#include "engine/resource_manifest.h"
#include "presentation_fixture.h"
#include "settings/gvars.h"
#include "store_fixture.h"
#include "uieasy/host.h"
#include "utils/foo/time.h"

namespace {

using engine::AudioEngine;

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
    uieasy::setMusicVolume(0.4);
    // Volumes are held within 0 to 1: 3 reaches the engine as 1, and the -1 below as 0. Switching
    // on restores 1 for music but 0.7 for effects.
    uieasy::setMusicVolume(3);
    uieasy::setSoundVolume(-1);
    EXPECT_EQ(
        audio().describeCalls(),
        (std::vector<std::string>{"setMusicVolume 0", "setEffectsVolume 0", "setMusicVolume 1",
                                  "setEffectsVolume 0.7", "setMusicVolume 0.4", "setMusicVolume 1",
                                  "setEffectsVolume 0"}));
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
    // The music was stopped on the engine directly, so GVARS still names kCity. The name alone
    // therefore can't decide whether to start; what the engine is playing counts too.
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
    // With the switch off, the name isn't recorded either. A recorded name would claim music that
    // was never started.
    ui::DISPLAY_SETTINGS.musicOn = false;
    ui::DISPLAY_SETTINGS.soundOn = false;
    uieasy::playMusic(kCity);
    EXPECT_FALSE(uieasy::playSound("ui/button_click").has_value());
    EXPECT_TRUE(audio().getCalls().empty());
    EXPECT_EQ(GVARS.lastPalyMusic, "");

    // This turns both switches on again, so the silence that follows comes from the missing files
    // and not from the settings.
    ui::reset();
    uieasy::playMusic("music/no_such_music");
    EXPECT_FALSE(uieasy::playSound("ui/no_such_sound").has_value());
    EXPECT_TRUE(audio().getCalls().empty());
    EXPECT_EQ(GVARS.lastPalyMusic, "");

    std::optional<int> once = uieasy::playSound("ui/button_click");
    std::optional<int> looping = uieasy::playSound("ui/roulette", uieasy::Loop::Yes);
    // Stops the test before the dereferences below if either effect failed to start.
    ASSERT_TRUE(once && looping);
    EXPECT_FALSE(audio().isEffectPlaying(*once));
    EXPECT_TRUE(audio().isEffectPlaying(*looping));
}

// Heroes with voice lines and their files, a timer node on the scene and a server clock that
// the test moves.
class UieasyVoice : public UieasySound {
protected:
    void SetUp() override {
        UieasySound::SetUp();
        auto manifest = jsonDecode(R"({"files": ["res/sound/voice/v1_get.mp3",
            "res/sound/voice/v2_get.mp3", "res/sound/voice/v1_up.mp3", "res/sound/ui/button_click.mp3",
            "res/sound/hero1_ready.mp3"]})");
        ASSERT_TRUE(manifest);
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*manifest));
        // The clock reads device_ through this fixture, so TearDown must replace the source before
        // the object is gone.
        clocks::setDeviceTimeSource([this] { return device_; });
        timetool::load();
        // Ties server time to the starting device time; from then on, moving device_ moves both.
        timetool::syncServerTime(device_);
        timers_ = addNode("baseLayer");
        uieasy::Host host;
        host.timerNode = [this]() -> engine::Node* { return timers_.get(); };
        uieasy::setHost(host);
    }
    void TearDown() override {
        uieasy::setHost({});
        // Voice records outlive a test, and device_ starts from the same value in the next one. A
        // record left behind would look recent there and could hold back a line.
        uieasy::clearVoiceRecords();
        clocks::setDeviceTimeSource({});
        clocks::setServerTimeSource({});
        UieasySound::TearDown();
    }
    // Moves the device (and so the server) clock and runs the frames of that time.
    void pass(double seconds) {
        device_ += seconds;
        // Runs 20 frames per second, and the 0.5 rounds to the nearest count: pass(0.15) gives 3
        // frames. The clock has already jumped the full time before the first of them, so timer
        // callbacks see the end time.
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i)
            director().stepFrame(0.05);
    }
    // Empties the log after reading it, so a check sees just the calls made since the previous
    // one.
    std::vector<std::string> calls() {
        std::vector<std::string> out = audio().describeCalls();
        audio().clearCalls();
        return out;
    }

    double device_ = 1767225600;
    Ref<engine::Node> timers_;
    // The gaps matter: hero 2 has neither an "updateVoice" nor a "cardAni", and hero 3 doesn't
    // exist. The silent cases rely on them.
    fixture::ScopedStore store_{
        {{"card", R"({"1": {"cardAni": "hero1"}, "2": {}})"}},
        {{"card_voice", R"({"1": {"getVoice": "v1_get", "updateVoice": "v1_up"},
                                                    "2": {"getVoice": "v2_get"}})"}}};
};

TEST_F(UieasyVoice, ALineWaitsItsDelayAndIsNotRepeatedWithinThreeSeconds) {
    using uieasy::StopAll;
    using uieasy::WaitPlayDone;
    // No delay is passed, so the default applies: still silent after 0.15 seconds, played by 0.25.
    uieasy::playCardSound(1, "getVoice");
    pass(0.15);
    EXPECT_TRUE(calls().empty());
    pass(0.1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect res/sound/voice/v1_get.mp3"}));

    // Two seconds on, the same hero and kind wait; another hero or kind does not.
    pass(1.75);
    // This request is dropped, not postponed: the later checks show no extra "v1_get" for it.
    uieasy::playCardSound(1, "getVoice", 0, StopAll::No, WaitPlayDone::Yes);
    uieasy::playCardSound(2, "getVoice", 0, StopAll::No, WaitPlayDone::Yes);
    uieasy::playCardSound(1, "updateVoice", 0, StopAll::No, WaitPlayDone::Yes);
    pass(0.25);
    EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect res/sound/voice/v2_get.mp3",
                                                 "playEffect res/sound/voice/v1_up.mp3"}));
    // Three seconds after the first line, it may play again; without the wait it always may.
    pass(0.75);
    // Now 3 seconds have passed since the first request but just 2.75 since its line was played,
    // so the gap is counted from the request. The refused attempt at 2 seconds didn't restart it.
    uieasy::playCardSound(1, "getVoice", 0, StopAll::No, WaitPlayDone::Yes);
    // Hero 2 spoke about a second ago, yet the line plays, because WaitPlayDone isn't given.
    uieasy::playCardSound(2, "getVoice", 0);
    pass(0.05);
    EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect res/sound/voice/v1_get.mp3",
                                                 "playEffect res/sound/voice/v2_get.mp3"}));
    // Lines a hero lacks are silent.
    uieasy::playCardSound(2, "updateVoice");
    uieasy::playCardSound(3, "getVoice");
    pass(0.5);
    EXPECT_TRUE(calls().empty());
}

TEST_F(UieasyVoice, StopAllStopsEveryRecordedLineOfTheKindFirst) {
    using uieasy::StopAll;
    uieasy::playCardSound(1, "getVoice", 0);
    uieasy::playCardSound(2, "getVoice", 0);
    uieasy::playCardSound(1, "updateVoice", 0);
    pass(0.05);
    ASSERT_EQ(calls().size(), 3u);
    // Stopping happens inside the call, while the new line waits for a frame even with a delay of
    // 0. Effects 1 and 2 are the two "getVoice" lines; effect 3 is an "updateVoice" and keeps
    // playing.
    uieasy::playCardSound(1, "getVoice", 0, StopAll::Yes);
    EXPECT_EQ(calls(), (std::vector<std::string>{"stopEffect 1", "stopEffect 2"}));
    pass(0.05);
    EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect res/sound/voice/v1_get.mp3"}));
    // The records were emptied: only the new line is stopped next time.
    uieasy::playCardSound(2, "getVoice", 0, StopAll::Yes);
    EXPECT_EQ(calls(), (std::vector<std::string>{"stopEffect 4"}));

    // With the sound off nothing plays, so nothing is recorded to stop.
    ui::DISPLAY_SETTINGS.soundOn = false;
    // The line requested before the switch went off is still pending here. The switch is looked at
    // when the line falls due, so it stays silent and leaves no record.
    pass(0.05);
    uieasy::playCardSound(1, "getVoice", 0, StopAll::Yes);
    pass(0.05);
    EXPECT_TRUE(calls().empty());
}

TEST_F(UieasyVoice, ClickAndSelectionSounds) {
    uieasy::playClickSoud();
    uieasy::playSelectHeroSound(1);
    uieasy::playSelectHeroSound(2);
    // Hero 2 has no "cardAni" to build a file name from, and nil names no hero; both are skipped.
    // These sounds need no frame to start.
    uieasy::playSelectHeroSound(Value());
    EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect res/sound/ui/button_click.mp3",
                                                 "playEffect res/sound/hero1_ready.mp3"}));
}

}  // namespace
