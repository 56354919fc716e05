/*
 * Runs the preload and scene-switch coroutines by hand, one resume standing for one frame, and
 * checks what they load, drop and ask of the host, and in which order. The first fixture collects
 * the steps of a preload task; the second sets up sheets, textures and a host, then merges host
 * calls, log lines and yields into one trace. A fake battle view plays the battle, whose release
 * the way back to the city must wait for. The loops are bounded, so a task that keeps yielding
 * fails the test instead of hanging it.
 */
#include "uieasy/preload_easy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "presentation_fixture.h"
#include "uieasy/host.h"
#include "uieasy/table.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"
#include "utils_ui/cache/cache.h"

namespace {

using engine::AudioEngine;
using engine::TaskStep;

class UieasyPreload : public PresentationFixture {
protected:
    void TearDown() override {
        // The cache is global and may still hold sprites, so it is emptied before the base fixture
        // tears down.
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
        // A task still running after 50 resumes leaves a list without Returned at its end, so the
        // comparison of the steps fails.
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
    // The first yield comes before any preload and each later one after a single music: 0, 1, 2
    // and 3 calls for three files, then the return.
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
    // A plain sprite would also fill the group, so the type is checked too.
    EXPECT_NE(dynamic_cast<engine::SkeletonAnimation*>(held->front().get()), nullptr);
}

// Two tasks in one frame (the start-up preload and a way into the city): the second goes on
// only once the lookups, the cumulative tables and the calculator all exist.
TEST_F(UieasyPreload, TheBuildStepOfASecondTaskWaitsForTheFirst) {
    // Declared before the tasks and thus destroyed after them, so the lookups go when no task is
    // left that could use them.
    struct Reset {
        ~Reset() { easy::resetDerivedLookups(); }
    } reset;
    engine::Task first = uieasy::preloadCfgEasy(), second = uieasy::preloadCfgEasy();
    int frames = 0;
    for (; frames < 20 && !second.done(); ++frames) {
        first.resume();
        // Read between the two resumes: the second task runs later in the same frame, so it must
        // already see what the first has just built.
        const bool ready = alterConfigs && accConfigs && calcAttrHelper;
        EXPECT_EQ(second.resume() == TaskStep::Returned, ready) << "frame " << frames;
    }
    // The second task returns in frame 3, counted from 0, and the loop header still adds one.
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(first.resume(), TaskStep::Returned);
    // Built, the step does nothing.
    EXPECT_EQ(uieasy::preloadCfgEasy().resume(), TaskStep::Returned);
}

// Through the table a step member gives a step function: true while its task gives up the frame.
TEST_F(UieasyPreload, TheTableGivesTheStepsAsAFunction) {
    uieasy::Table t;
    uieasy::addPreloadEasy(t);
    const Value steps = t.call("preloadMusics");
    ASSERT_TRUE(steps.isFunction());
    std::vector<Value> answers;
    for (int i = 0; i < 6; ++i)
        answers.push_back(steps());
    // Four yields give true four times; the call that ends the task gives false, and so does a
    // call after the end.
    EXPECT_EQ(answers, (std::vector<Value>{Value(true), Value(true), Value(true), Value(true),
                                           Value(false), Value(false)}));
    EXPECT_EQ(AudioEngine::instance().getCalls().size(), 3u);
}

// A battle view that records its release and can be dropped while it releases.
class FakeBattleView final : public engine::Node, public uieasy::BattleRelease {
public:
    explicit FakeBattleView(std::vector<std::string>& trace) : trace_(trace) {}
    engine::Task onCleanResAsync() override {
        trace_.push_back("battle: pooled nodes and stages");
        // Each yield is a point at which the last reference to the view may go. What follows uses
        // a member, so the body must not be resumed after that.
        co_await engine::yieldFrame();
        trace_.push_back("battle: skeletons");
        co_await engine::yieldFrame();
        trace_.push_back("battle: sounds");
        co_await engine::yieldFrame();
    }
    void onClose() override {
        // Recorded first, since leaving the parent may release the last reference to this view.
        trace_.push_back("battle: onClose");
        removeFromParent();
    }

private:
    std::vector<std::string>& trace_;
};

// The scene switches against the engine's caches: every city and battle sheet in a manifest of
// the test's, a sheet of another screen of which one frame shows, the sheet the city put aside
// recorded, and a host that records what it is asked.
class UieasySceneSwitch : public PresentationFixture {
protected:
    // One frame of this sheet is held by shown_, so a sweep drops the other frame and keeps the
    // sheet.
    static constexpr const char* kOtherSheet = "res/ui/other.plist";
    // No sprite shows this sheet, so it survives a sweep only where the files recorded by the host
    // are honoured.
    static constexpr const char* kCitySheet = "res/ui/city_hub.plist";

    void SetUp() override {
        PresentationFixture::SetUp();
        previousLevel_ = debugLevel();
        // The steps log what they drop and load at the debug level.
        setDebugLevel(2);
        Ref<Table> sheets = Table::make();
        auto sheet = [&](const std::string& file, std::vector<std::string> frames) {
            Ref<Table> f = Table::make();
            for (size_t i = 0; i < frames.size(); ++i)
                f->set(frames[i], makeList({static_cast<int>(10 * i), 0, 10, 10}));
            // Cuts the six characters of ".plist", so that res/ui/other.plist gets the texture
            // res/ui/other.astc.
            const std::string base = file.substr(0, file.size() - 6);
            sheets->set(file, makeMap({{"texture", Value(base + ".astc")},
                                       {"size", makeList({64, 64})},
                                       {"frames", Value(std::move(f))}}));
        };
        for (std::string_view base : ui::PRELOAD_PLIST_FILES["city"])
            sheet(std::string(base) + ".plist", {std::string(base) + "/a.astc"});
        sheet(kOtherSheet, {"other/shown.astc", "other/unused.astc"});
        sheet(kCitySheet, {"city/hub.astc"});
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(
            makeMap({{"sheets", Value(std::move(sheets))},
                     {"pictures", makeMap({{"res/img/loose.astc", makeList({8, 8})}})}})));
        auto& frames = engine::SpriteFrameCache::instance();
        ASSERT_TRUE(frames.addSpriteFramesWithFile(kOtherSheet));
        ASSERT_TRUE(frames.addSpriteFramesWithFile(kCitySheet));
        ASSERT_TRUE(engine::TextureCache::instance().addImage("res/img/loose.astc"));
        shown_ = engine::Sprite::createWithSpriteFrameName("other/shown.astc");
        ASSERT_TRUE(shown_);

        uieasy::Host host;
        host.closeUIRoot = [this] { trace_.push_back("closeUIRoot"); };
        host.switchUI = [this](std::string_view name) {
            trace_.push_back("switchUI " + std::string(name));
        };
        host.cityPlistFiles = [] { return std::set<std::string>{kCitySheet}; };
        uieasy::setHost(host);
    }
    void TearDown() override {
        // The host's functions capture this fixture, so they are taken out first; the shown sprite
        // is released before the base fixture tears down.
        uieasy::setHost({});
        shown_.reset();
        setDebugLevel(previousLevel_);
        PresentationFixture::TearDown();
    }

    // Runs the task to its end (a watchdog bounds it): the host's calls and the kit's lines, with
    // "|" where the task gave up the frame.
    std::vector<std::string> run(engine::Task task, const std::function<void(int)>& atYield = {}) {
        // Host calls and log lines end up in the same vector, which lets a test check their order
        // against each other. Lines without the tag are left out.
        LogSink previous = setLogSink([this](LogLevel, std::string_view line) {
            constexpr std::string_view kTag = "[uieasy] ";
            if (line.substr(0, kTag.size()) == kTag) trace_.emplace_back(line.substr(kTag.size()));
        });
        int yields = 0;
        for (int i = 0; i < 100 && !task.done(); ++i) {
            if (task.resume() == engine::TaskStep::Yielded) {
                trace_.push_back("|");
                // The callback runs while the task is suspended and counts from 1, so a test can
                // change things between two given frames.
                if (atYield) atYield(++yields);
            }
        }
        setLogSink(previous);
        EXPECT_TRUE(task.done());
        // Leaves the trace empty, so a second run in the same test starts afresh.
        return std::exchange(trace_, {});
    }

    // What loading the scene's sheets adds to the trace, one per step.
    static std::vector<std::string> sheetLoads() {
        std::vector<std::string> out;
        for (std::string_view base : ui::PRELOAD_PLIST_FILES["city"]) {
            out.push_back(" preloadPlistFiles: " + std::string(base) + ".plist");
            out.push_back("|");
        }
        return out;
    }
    static std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    static bool loaded(std::string_view sheet) {
        return engine::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(sheet);
    }

    std::vector<std::string> trace_;
    Ref<engine::Sprite> shown_;
    int previousLevel_ = 0;
};

TEST_F(UieasySceneSwitch, ToTheCityAfterLoginKeepsOnlyWhatShowsAndTheCitySheets) {
    // Three frames are loaded at the start: shown, unused and hub. Two are dropped and one is
    // left. Of the three textures, the city's and the loose one go, and the other sheet's stays.
    EXPECT_EQ(
        run(uieasy::on2CityAsync("login.view")),
        join({{"|", "closeUIRoot", "|", "|", "removeUnusedSpriteFrames: 2 dropped, 11 sheets kept",
               "|", "removeUnusedTextures: 2 dropped", "|",
               "doCollectGarbage toCity: 1 textures, 1 sprite frames", "|"},
              sheetLoads(),
              {"switchUI city.view", "|"}}));
    EXPECT_TRUE(loaded(kOtherSheet));
    EXPECT_FALSE(loaded(kCitySheet));
    for (std::string_view base : ui::PRELOAD_PLIST_FILES["city"])
        EXPECT_TRUE(loaded(std::string(base) + ".plist")) << base;

    // From role creation the root is not closed; the city becomes the root all the same.
    std::vector<std::string> fromRoleCreation = run(uieasy::on2CityAsync("login.create_role"));
    EXPECT_EQ(std::count(fromRoleCreation.begin(), fromRoleCreation.end(), "closeUIRoot"), 0);
    EXPECT_EQ(fromRoleCreation.back(), "|");
    EXPECT_EQ(fromRoleCreation[fromRoleCreation.size() - 2], "switchUI city.view");
}

TEST_F(UieasySceneSwitch, ToABattleTheCitysRecordedSheetsStay) {
    // Here the recorded city sheet counts as in use. Compared with the way to the city, one sheet
    // more is kept (12, not 11), only the unused frame goes, and two textures and two frames
    // remain. No switchUI follows: the task ends with the sheet loads.
    EXPECT_EQ(
        run(uieasy::onClean2BattleAsync("city.view")),
        join({{"|", "closeUIRoot", "|", "|", "removeUnusedSpriteFrames: 1 dropped, 12 sheets kept",
               "|", "removeUnusedTextures: 1 dropped", "|",
               "doCollectGarbage CityClose: 2 textures, 2 sprite frames", "|"},
              sheetLoads()}));
    EXPECT_TRUE(loaded(kCitySheet));
    std::vector<std::string> notFromTheCity = run(uieasy::onClean2BattleAsync("login.view"));
    EXPECT_EQ(std::count(notFromTheCity.begin(), notFromTheCity.end(), "closeUIRoot"), 0);
}

TEST_F(UieasySceneSwitch, BackFromABattleTheBattleReleasesFirstThenTheCityReturns) {
    std::vector<std::string> battle;
    Ref<FakeBattleView> view = makeRef<FakeBattleView>(battle);
    scene().addChild(view);
    std::vector<std::string> seen;
    // Empties the battle's trace at each yield, so that the release steps are collected apart from
    // the switch's own trace.
    auto mergeBattle = [&](int) {
        for (std::string& b : battle)
            seen.push_back(std::move(b));
        battle.clear();
    };
    std::vector<std::string> trace =
        run(uieasy::onBattleCleanThen2CityAsync(WeakRef<engine::Node>(view), "battle.view"),
            mergeBattle);
    EXPECT_EQ(seen, (std::vector<std::string>{"battle: pooled nodes and stages",
                                              "battle: skeletons", "battle: sounds"}));
    // One yield and then three from the battle's release come before closeUIRoot, so nothing is
    // closed or swept until the battle has finished.
    EXPECT_EQ(trace, join({{"|", "|", "|", "|", "closeUIRoot", "|", "|",
                            "removeUnusedSpriteFrames: 1 dropped, 12 sheets kept", "|",
                            "removeUnusedTextures: 1 dropped", "|",
                            "doCollectGarbage BattleEnd: 2 textures, 2 sprite frames", "|"},
                           sheetLoads(),
                           {"switchUI city.view", "|"}}));

    // Over another root the battle view closes itself, and the root stays.
    trace = run(uieasy::onBattleCleanThen2CityAsync(WeakRef<engine::Node>(view), "city.view"));
    // No callback drains the battle's trace in this run, so it still ends with the view's last
    // entry.
    EXPECT_EQ(battle.back(), "battle: onClose");
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "closeUIRoot"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "switchUI city.view"), 0);
}

TEST_F(UieasySceneSwitch, ABattleViewThatGoesWhileItReleasesIsLeftAlone) {
    std::vector<std::string> battle;
    // The view is not added to the scene, so this is the only strong reference and the reset below
    // destroys it.
    Ref<FakeBattleView> view = makeRef<FakeBattleView>(battle);
    std::vector<std::string> trace =
        run(uieasy::onBattleCleanThen2CityAsync(WeakRef<engine::Node>(view), "city.view"),
            [&](int yields) {
                // Yield 1 comes before the release and yield 2 after its first step, so the view
                // goes with two steps still to run. Resuming its release would add the skeletons
                // line.
                if (yields == 2) view.reset();
            });
    EXPECT_EQ(battle, (std::vector<std::string>{"battle: pooled nodes and stages"}));
    EXPECT_EQ(std::count(trace.begin(), trace.end(),
                         "doCollectGarbage BattleEnd: 2 textures, 2 sprite frames"),
              1);
    EXPECT_EQ(trace.back(), "|");
}

}  // namespace
