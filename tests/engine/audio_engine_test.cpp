#include "engine/audio_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "presentation_fixture.h"

namespace {

using engine::AudioEngine;
using engine::Loop;

class Audio : public PresentationFixture {
public:
    AudioEngine& audio() { return AudioEngine::instance(); }
};

TEST_F(Audio, CallsAreRecordedInOrderWithTheirTimes) {
    audio().setMusicVolume(1);
    audio().playMusic("res/sound/music/main_scene.mp3");
    director().runFrames(30);
    int click = audio().playEffect("res/sound/ui/button_click.mp3");
    int loop = audio().playEffect("res/sound/ui/roulette.mp3", Loop::Yes);
    audio().setEffectsVolume(0.7);
    director().runFrames(30);
    audio().stopEffect(loop);
    audio().preloadEffect("res/sound/ui/reward.mp3");
    audio().unloadEffect("res/sound/ui/reward.mp3");
    audio().stopMusic();

    EXPECT_EQ(
        audio().describeCalls(),
        (std::vector<std::string>{
            "setMusicVolume 1", "playMusic res/sound/music/main_scene.mp3 loop",
            "playEffect res/sound/ui/button_click.mp3", "playEffect res/sound/ui/roulette.mp3 loop",
            "setEffectsVolume 0.7", "stopEffect 2", "preloadEffect res/sound/ui/reward.mp3",
            "unloadEffect res/sound/ui/reward.mp3", "stopMusic"}));
    const auto& calls = audio().getCalls();
    EXPECT_DOUBLE_EQ(calls[1].time, 0);
    EXPECT_NEAR(calls[2].time, 0.5, 1e-9);
    EXPECT_NEAR(calls[5].time, 1.0, 1e-9);
    EXPECT_EQ(click, 1);
    EXPECT_EQ(loop, 2);
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(Audio, AMissingFileIsRefusedAndChangesNothing) {
    ASSERT_TRUE(audio().playMusic("res/sound/music/main_scene.mp3"));
    EXPECT_FALSE(audio().playMusic("res/sound/music/none.mp3"));
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(audio().getMusicFile(), "res/sound/music/main_scene.mp3");
    EXPECT_EQ(audio().playEffect("res/sound/ui/none.mp3"), 0);
    EXPECT_FALSE(audio().preloadEffect("/etc/passwd"));
    EXPECT_FALSE(audio().isEffectPreloaded("/etc/passwd"));
    EXPECT_EQ(audio().describeCalls().back(), "preloadEffect /etc/passwd refused");
    EXPECT_EQ(audio().getCalls()[1].ok, false);
    EXPECT_FALSE(audio().preloadMusic("res/sound/music/none.mp3"));
    EXPECT_FALSE(audio().isMusicPreloaded("res/sound/music/none.mp3"));
    EXPECT_TRUE(audio().preloadMusic("res/sound/music/palace.mp3"));
    EXPECT_TRUE(audio().isMusicPreloaded("res/sound/music/palace.mp3"));
}

TEST_F(Audio, StateFollowsTheCalls) {
    audio().playMusic("res/sound/music/main_scene.mp3");
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    int id = audio().playEffect("res/sound/ui/roulette.mp3", Loop::Yes);
    EXPECT_TRUE(audio().isEffectPlaying(id));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(id));
    audio().setMusicVolume(3);
    audio().setEffectsVolume(-1);
    EXPECT_EQ(audio().getMusicVolume(), 1);
    EXPECT_EQ(audio().getEffectsVolume(), 0);
    audio().stopEffect(99);
    EXPECT_FALSE(audio().getCalls().back().ok);
}

}  // namespace
