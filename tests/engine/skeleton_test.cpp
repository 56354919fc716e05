/*
 * Plays skeleton animations on the director's frame clock and checks which callbacks fire, in what
 * order and on which frame. The fixture builds a small skeleton from JSON and hooks up listeners
 * that write to a shared log, each entry led by the frame number. Tests start or queue animations,
 * run a number of frames and compare the whole log, so an extra callback fails as surely as a
 * missing one. The expected frames rest on 60 frames to a second. The last tests cover loading:
 * the fallback for a missing file and the messages for bad descriptors.
 */
#include "engine/skeleton_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/placeholders.h"
#include "presentation_fixture.h"

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonData;
using engine::TrackEntry;

class SkeletonTest : public PresentationFixture {
public:
    // A skeleton with a 1 s animation that fires "hit" at 0.5 s, and a looping 0.5 s one.
    Ref<SkeletonAnimation> make() {
        // In frames at normal speed, attack lasts 60, stand 30 a pass and hurt 15. The "endani"
        // event lies exactly at the end of attack, which the loader accepts.
        auto doc = jsonDecode(R"({"skins": ["01", "02"], "bounds": [0, 0, 50, 80], "animations": {
            "attack": {"duration": 1.0, "events": [{"name": "hit", "time": 0.5},
                                                   {"name": "endani", "time": 1.0}]},
            "stand": {"duration": 0.5, "loop": true},
            "hurt": {"duration": 0.25}}})");
        auto data = SkeletonData::fromValue(*doc, "test");
        EXPECT_TRUE(data) << (data ? "" : data.error().message);
        auto s = SkeletonAnimation::createWithData(*data);
        s->setStartListener([this](TrackEntry& e) { log("start " + e.getAnimationName()); });
        s->setInterruptListener(
            [this](TrackEntry& e) { log("interrupt " + e.getAnimationName()); });
        s->setEndListener([this](TrackEntry& e) { log("end " + e.getAnimationName()); });
        s->setCompleteListener([this](TrackEntry& e) { log("complete " + e.getAnimationName()); });
        s->setEventListener(
            [this](TrackEntry&, const engine::SkeletonEvent& ev) { log("event " + ev.name); });
        // The scene holds a reference as well, so the node lives on and gets its updates when a
        // test drops its own.
        scene().addChild(s);
        return s;
    }
    void log(const std::string& what) {
        log_.push_back(std::to_string(director().getTotalFrames()) + " " + what);
    }
    std::vector<std::string> log_;
};

TEST_F(SkeletonTest, AOneSecondAnimationCompletesOnTheSixtiethFrame) {
    struct Case {
        const char* name;
        double nodeScale;
        double directorScale;
        int completeFrame;
        int eventFrame;
    };
    // The two scales multiply. At 2 and 2 time runs four times as fast, so 60 frames become 15,
    // and the event due at 30 / 4 = 7.5 fires on frame 8, the first frame to reach it.
    const Case cases[] = {
        {"real time", 1, 1, 60, 30},
        {"node time scale 0.5", 0.5, 1, 120, 60},
        {"battle speed 0.5", 1, 0.5, 120, 60},
        {"both at 2", 2, 2, 15, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting the director afresh puts the frame count back to 0, which the logged numbers
        // depend on. The new scene must be running before make() adds the skeleton to it.
        director().reset();
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
        log_.clear();
        director().setTimeScale(c.directorScale);
        auto s = make();
        s->setTimeScale(c.nodeScale);
        s->setAnimation(0, "attack", false);
        // Well past the slowest case, which ends at 120, so that a second completion or a stray
        // end would show up in the log.
        director().runFrames(200);
        // An event at the very end of an animation is reported before the completion on the same
        // frame.
        EXPECT_EQ(log_, (std::vector<std::string>{
                            "0 start attack", std::to_string(c.eventFrame) + " event hit",
                            std::to_string(c.completeFrame) + " event endani",
                            std::to_string(c.completeFrame) + " complete attack"}));
        // It holds its last pose: no end until something replaces it.
        EXPECT_EQ(s->getCurrentAnimationName(), "attack");
        EXPECT_TRUE(s->getCurrent()->isFinished());
    }
}

TEST_F(SkeletonTest, LoopsCompleteEveryPassAndReplacingEndsTheOldEntry) {
    auto s = make();
    s->setAnimation(0, "stand", true);
    director().runFrames(60);
    EXPECT_EQ(s->getCurrent()->getCompletedPasses(), 2);
    log_.clear();
    // The three callbacks run inside this call, without waiting for the next frame, so the log can
    // be checked straight away.
    auto e = s->setAnimation(0, "hurt", false);
    ASSERT_TRUE(e);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"60 interrupt stand", "60 end stand", "60 start hurt"}));
}

TEST_F(SkeletonTest, AMissingAnimationGivesAnEmptyEntryAndPlaysNothing) {
    auto s = make();
    s->setAnimation(0, "stand", true);
    log_.clear();
    // The failed request must leave the running animation alone: no interrupt, no end, and "stand"
    // still current.
    EXPECT_FALSE(s->setAnimation(0, "skill9", false));
    EXPECT_FALSE(s->addAnimation(0, "skill9", false));
    EXPECT_FALSE(s->hasAnimation("skill9"));
    EXPECT_TRUE(s->hasAnimation("stand"));
    EXPECT_EQ(s->getCurrentAnimationName(), "stand");
    // Ten frames are less than one 30-frame pass of "stand", so even its completion isn't due yet.
    director().runFrames(10);
    EXPECT_TRUE(log_.empty());
}

TEST_F(SkeletonTest, QueuedAnimationsFollowWhenThePassCompletes) {
    auto s = make();
    s->setAnimation(0, "hurt", false);  // 15 frames
    s->addAnimation(0, "stand", true);  // then loops
    s->addAnimation(0, "attack", false, 0.25);
    director().runFrames(60);
    // Moving on to a queued entry ends the old one without an interrupt, unlike setAnimation. The
    // looping "stand" starts at 15 and completes at 45; the delay of 0.25 s is 15 more frames, so
    // "attack" starts at 60.
    EXPECT_EQ(log_, (std::vector<std::string>{
                        "0 start hurt", "15 complete hurt", "15 end hurt", "15 start stand",
                        // stand completes its pass, then waits 0.25 s for attack.
                        "45 complete stand", "60 end stand", "60 start attack"}));
}

TEST_F(SkeletonTest, AListenerMayReplaceTheAnimationOrRemoveTheNode) {
    auto s = make();
    // This takes the place of the listener set in make(), so it has to write the log entry itself.
    s->setCompleteListener([&](TrackEntry& e) {
        log("complete " + e.getAnimationName());
        // The replacement happens while the old entry's own callback is still running. "attack"
        // then starts at frame 15, and its event comes 30 frames later, at 45.
        if (e.getAnimationName() == "hurt") s->setAnimation(0, "attack", false);
    });
    s->setAnimation(0, "hurt", false);
    director().runFrames(45);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"0 start hurt", "15 complete hurt", "15 interrupt hurt",
                                        "15 end hurt", "15 start attack", "45 event hit"}));

    SkeletonAnimation* raw = s.get();
    // The listener captures a raw pointer, because a counted reference held by the node's own
    // listener would keep the node alive for ever.
    s->setEventListener(
        [raw](TrackEntry&, const engine::SkeletonEvent&) { raw->removeFromParent(); });
    WeakRef<SkeletonAnimation> weak(s);
    // From here the scene holds the last reference. The "endani" event is due at frame 15 + 60 =
    // 75, which is 30 frames on; its listener then removes the node, so the node must survive
    // being dropped from inside its own callback.
    s.reset();
    director().runFrames(30);
    EXPECT_FALSE(weak);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SkeletonTest, PauseSkinsAndTintAreState) {
    auto s = make();
    s->setAnimation(0, "attack", false);
    s->pause();
    director().runFrames(90);
    EXPECT_EQ(s->getCurrent()->getTrackTime(), 0);
    s->resume();
    // The descriptor names no default skin, so the first in the list is used. A skin that isn't in
    // the list is refused and the current one stays.
    EXPECT_EQ(s->getSkin(), "01");
    EXPECT_TRUE(s->setSkin("02"));
    EXPECT_FALSE(s->setSkin("03"));
    EXPECT_EQ(s->getSkin(), "02");
    s->setTwoColorTint(true);
    s->setDarkColor(engine::Color3B(10, 20, 30));
    s->setColor(engine::Color3B(200, 100, 50));
    // The setup pose lasts until the next frame's update applies the running animation again.
    s->setToSetupPose();
    EXPECT_TRUE(s->isInSetupPose());
    director().runFrames(1);
    EXPECT_FALSE(s->isInSetupPose());
    EXPECT_EQ(s->getContentSize(), engine::Size(50, 80));
}

TEST_F(SkeletonTest, AMissingSkeletonFallsBackToTheDefault) {
    // A missing file still gives a usable node. It shows the default skeleton but remembers the
    // path that was asked for, so the two can be told apart.
    auto missing = SkeletonAnimation::createWithFile("res/spine/hero/none/none.skel");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isFallback());
    EXPECT_EQ(missing->getFile(), engine::placeholders().skeleton);
    EXPECT_EQ(missing->getRequestedFile(), "res/spine/hero/none/none.skel");

    auto hero = SkeletonAnimation::createWithFile("res/spine/hero/hero1/hero1.skel");
    ASSERT_TRUE(hero);
    EXPECT_FALSE(hero->isFallback());
    EXPECT_EQ(hero->getData().getName(), "hero1");
    ASSERT_TRUE(hero->getData().findAnimation("attack"));
    EXPECT_EQ(hero->getData().findAnimation("attack")->events.size(), 2u);
    EXPECT_TRUE(SkeletonAnimation::createWithFile("res/spine/hero/hero1/hero1.json"));
}

TEST_F(SkeletonTest, BadDescriptorsAreRefusedWithTheAnimationNamed) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages count events from 1, so the second entry of the list is "event 2". Here 0.2 after
    // 0.5 breaks the time order, and a time of 2 lies past the duration of 1.
    const Case cases[] = {
        {R"({"animations": {"a": {"duration": -1}}})",
         "skeleton x: animation a: duration must be a number, 0 or more"},
        {R"({"animations": {"a": {"duration": 1, "events": [{"name": "e", "time": 2}]}}})",
         "skeleton x: animation a, event 1: after the end of the animation"},
        {R"({"animations": {"a": {"duration": 1, "events": [{"name": "e", "time": 0.5},
                                                             {"name": "f", "time": 0.2}]}}})",
         "skeleton x: animation a, event 2: out of time order"},
        {R"({"animations": {"a": {"duration": 1, "loop": 1}}})",
         "skeleton x: animation a: loop must be true or false"},
        {R"({"skins": ["a"], "defaultSkin": "b", "animations": {}})",
         "skeleton x: defaultSkin is not one of the skins"},
        {R"({"animations": 3})", "skeleton x: animations must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = SkeletonData::fromValue(*jsonDecode(c.json), "x");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, c.message);
    }
}

}  // namespace
