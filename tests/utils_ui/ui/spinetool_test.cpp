/*
 * Checks the helpers that play skeleton animations: starting one, queueing another, listening to
 * events, running a sequence and changing the skin. Each test builds a small skeleton in memory,
 * whose animations all last half a second, so the moments at which things happen can be worked out
 * by adding. Waits are chosen a little before or after those moments.
 */
#include "utils_ui/ui/spinetool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/sprite.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::AnimationEventType;
using engine::SkeletonAnimation;
using spinetool::Loop;
using spinetool::RemoveWhenDone;

class SpinetoolTest : public UiFixture {
public:
    // Animations of 0.5 s each; "idle_loop" says in its name that it loops.
    Ref<SkeletonAnimation> skeleton() {
        auto doc = jsonDecode(R"({"skins": ["01", "02"], "animations": {
            "attack": {"duration": 0.5, "events": [{"name": "hit", "time": 0.25}]},
            "hurt": {"duration": 0.5},
            "idle_loop": {"duration": 0.5},
            "win": {"duration": 0.5}}})");
        auto data = engine::SkeletonData::fromValue(*doc, "test");
        // An ASSERT cannot be used here, because it returns without a value and this function has
        // to return a skeleton.
        EXPECT_TRUE(data);
        auto s = SkeletonAnimation::createWithData(*data);
        scene().addChild(s);
        return s;
    }
};

TEST_F(SpinetoolTest, PlayLoopsWhenAskedOrWhenTheNameSaysSo) {
    // An animation loops if either the argument or its name asks for it, so the name wins over
    // Loop::No.
    const struct {
        const char* name;
        Loop loop;
        bool loops;
    } cases[] = {
        {"idle_loop", Loop::No, true}, {"attack", Loop::No, false}, {"attack", Loop::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.loop == Loop::Yes ? " loop" : ""));
        auto s = skeleton();
        // Another animation is already running, so play() has to replace it and not merely start
        // on an idle skeleton.
        s->setAnimation(0, "hurt", false);
        director().stepFrame(0.1);
        Ref<engine::TrackEntry> e = spinetool::play(s.get(), c.name, c.loop);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->getLoop(), c.loops);
        EXPECT_EQ(s->getCurrentAnimationName(), c.name);
    }
    auto s = skeleton();
    // An unknown animation, a null node and a node that is not a skeleton all give an empty
    // result.
    EXPECT_FALSE(spinetool::play(s.get(), "missing"));
    EXPECT_FALSE(spinetool::play(nullptr, "attack"));
    auto sprite = engine::Sprite::create();
    EXPECT_FALSE(spinetool::play(sprite.get(), "attack"));
    EXPECT_FALSE(spinetool::addAni(sprite.get(), "attack"));
}

TEST_F(SpinetoolTest, AddAniQueuesAfterTheCurrentAnimation) {
    auto s = skeleton();
    spinetool::play(s.get(), "attack");
    spinetool::addAni(s.get(), "idle_loop");
    EXPECT_EQ(s->getCurrentAnimationName(), "attack");
    // "attack" ends at 0.5, so at 0.6 the queued animation has taken over. It loops because of its
    // name, as no loop was asked for.
    wait(0.6);
    EXPECT_EQ(s->getCurrentAnimationName(), "idle_loop");
    EXPECT_TRUE(s->getCurrent()->getLoop());
}

TEST_F(SpinetoolTest, TheEventHandlerHearsEveryKindButDisposal) {
    auto s = skeleton();
    std::vector<std::string> log;
    // An entry joins the kind and the animation, and adds the event's name if there is one. The
    // event pointer is null for the other kinds, so it is tested before use.
    spinetool::setSpriteEventHandler(
        s.get(), [&](AnimationEventType t, engine::TrackEntry& e, const engine::SkeletonEvent* ev) {
            log.push_back(std::string(engine::animationEventName(t)) + " " + e.getAnimationName() +
                          (ev ? " " + ev->name : ""));
        });
    spinetool::play(s.get(), "attack");
    wait(0.5);
    spinetool::play(s.get(), "hurt");
    // "hit" lies at 0.25 and the animation completes at 0.5. Starting "hurt" then interrupts and
    // ends "attack" before its own start is reported. No disposal appears in the list.
    EXPECT_EQ(log, (std::vector<std::string>{"start attack", "event attack hit", "complete attack",
                                             "interrupt attack", "end attack", "start hurt"}));
    log.clear();
    // A null handler takes the old one off, so the next animation leaves the log empty.
    spinetool::setSpriteEventHandler(s.get(), nullptr);
    spinetool::play(s.get(), "win");
    wait(0.5);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpinetoolTest, PlayActionsRemovesTheNodeAfterTheLastAnimation) {
    // The removal time is half a second for each name. "attack" stands both first and last in one
    // row, so ending the sequence by name would remove the node after 0.5 instead of 1.5.
    const struct {
        std::vector<std::string> names;
        Loop loopLast;
        double removedAfter;  // seconds
    } cases[] = {
        {{"attack", "hurt", "win"}, Loop::No, 1.5},
        {{"attack", "hurt", "win"}, Loop::Yes, 1.5},    // after the first pass of the looping last
        {{"attack", "hurt", "attack"}, Loop::No, 1.5},  // the last is told by its place
        {{"win"}, Loop::No, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.back() + std::to_string(c.names.size()));
        auto s = skeleton();
        std::vector<int> counts;
        spinetool::playActions(*s, c.names, c.loopLast, RemoveWhenDone::Yes,
                               [&](SkeletonAnimation& n, engine::TrackEntry&, int count) {
                                   // The callback gets the skeleton that plays, along with a count
                                   // that ends at the number of names.
                                   EXPECT_EQ(&n, s.get());
                                   counts.push_back(count);
                               });
        EXPECT_EQ(s->getCurrentAnimationName(), c.names.front());
        // The node is checked 0.05 before and 0.05 after the expected moment, which fixes the time
        // of removal closely. The test's own reference keeps it alive afterwards.
        wait(c.removedAfter - 0.05);
        EXPECT_EQ(s->getParent(), &scene());
        wait(0.1);
        EXPECT_EQ(s->getParent(), nullptr);
        // One call for each name, also when the last one loops, since the node is gone after its
        // first pass.
        EXPECT_EQ(static_cast<size_t>(counts.size()), c.names.size());
        EXPECT_EQ(counts.back(), static_cast<int>(c.names.size()));
    }
}

TEST_F(SpinetoolTest, PlayActionsLoopsOnlyTheLastAndOnlyWhenAsked) {
    auto s = skeleton();
    spinetool::playActions(*s, {"attack", "idle_loop"}, Loop::No);
    wait(0.6);
    ASSERT_EQ(s->getCurrentAnimationName(), "idle_loop");
    // Named "_loop" but queued by playActions without loopLast: it plays once.
    EXPECT_FALSE(s->getCurrent()->getLoop());
    // A new sequence takes over from the one already played on the same skeleton.
    spinetool::playActions(*s, {"attack", "win"}, Loop::Yes);
    // "attack" ends after 0.5 and "win" then has time for several passes, so it is seen still
    // looping.
    wait(2);
    EXPECT_EQ(s->getParent(), &scene());  // not asked to remove
    EXPECT_EQ(s->getCurrentAnimationName(), "win");
    EXPECT_TRUE(s->getCurrent()->getLoop());
}

TEST_F(SpinetoolTest, SetWeaponSwitchesTheSkin) {
    auto s = skeleton();
    spinetool::setWeapon(*s, "02");
    EXPECT_EQ(s->getSkin(), "02");
    // "99" is not among the skeleton's skins, so the one set before stays.
    spinetool::setWeapon(*s, "99");
    EXPECT_EQ(s->getSkin(), "02");
}

}  // namespace
