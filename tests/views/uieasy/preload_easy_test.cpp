#include "views/uieasy/preload_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton_animation.h"
#include "presentation_fixture.h"
#include "utils/cache/cache.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"

namespace {

using engine::AudioEngine;
using engine::TaskStep;

class UieasyPreload : public PresentationFixture {
protected:
    void TearDown() override {
        gCache.clean();
        PresentationFixture::TearDown();
    }

    // Resumes the task to its end (a watchdog bounds it); the steps, and what was preloaded
    // when each step gave up the frame.
    struct Run {
        std::vector<TaskStep> steps;
        std::vector<size_t> callsAtYield;
    };
    static Run runToEnd(engine::Task task) {
        Run run;
        for (int i = 0; i < 50 && !task.done(); ++i) {
            run.steps.push_back(task.resume());
            if (run.steps.back() == TaskStep::Yielded)
                run.callsAtYield.push_back(AudioEngine::instance().getCalls().size());
        }
        return run;
    }
};

TEST_F(UieasyPreload, MusicsSkipTheTeamSetupMusicAndGiveUpTheFrameOncePerMusic) {
    Run run = runToEnd(uieasy::preloadMusics());
    EXPECT_EQ(run.steps,
              (std::vector<TaskStep>{TaskStep::Yielded, TaskStep::Yielded, TaskStep::Yielded,
                                     TaskStep::Yielded, TaskStep::Returned}));
    EXPECT_EQ(run.callsAtYield, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(AudioEngine::instance().describeCalls(),
              (std::vector<std::string>{"preloadMusic res/sound/music/main_scene.mp3",
                                        "preloadMusic res/sound/music/palace.mp3",
                                        "preloadMusic res/sound/music/world_map.mp3"}));
    EXPECT_FALSE(AudioEngine::instance().isMusicPreloaded("res/sound/music/embattle.mp3"));
}

TEST_F(UieasyPreload, LoadingSpinesAreHeldInTheLoadingGroup) {
    const std::string path = "res/spine/hero/hero_101/hero_101.skel";
    Run run = runToEnd(uieasy::preloadLoadingSpines());
    EXPECT_EQ(run.steps,
              (std::vector<TaskStep>{TaskStep::Yielded, TaskStep::Yielded, TaskStep::Returned}));
    const auto* held = gCache.heldSprites("loading", path);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->size(), 1u);
    EXPECT_NE(dynamic_cast<engine::SkeletonAnimation*>(held->front().get()), nullptr);
}

// Two tasks in one frame (the start-up preload and a way into the city): the second goes on
// only once the lookups, the cumulative tables and the calculator all exist.
TEST_F(UieasyPreload, TheBuildStepOfASecondTaskWaitsForTheFirst) {
    struct Reset {
        ~Reset() { easy::resetDerivedLookups(); }
    } reset;
    engine::Task first = uieasy::preloadCfgEasy(), second = uieasy::preloadCfgEasy();
    int frames = 0;
    for (; frames < 20 && !second.done(); ++frames) {
        first.resume();
        const bool ready = alterConfigs && accConfigs && calcAttrHelper;
        EXPECT_EQ(second.resume() == TaskStep::Returned, ready) << "frame " << frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(first.resume(), TaskStep::Returned);
    // Built, the step does nothing.
    EXPECT_EQ(uieasy::preloadCfgEasy().resume(), TaskStep::Returned);
}

}  // namespace
