/*
 * Checks the chain builder that turns a row of calls into engine actions. A chain collects steps
 * and nested groups, and done() joins them into one action, which is run at once when the chain
 * was started with a target. A parallel chain is different: its steps start without done(), and
 * calling done() on it is an error. Time is advanced frame by frame, and positions, opacity and
 * logs are read at chosen moments.
 */
#include "utils_ui/extends/transition.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "presentation_fixture.h"

namespace {

using engine::Vec2;
using transition::StopFirst;

class TransitionTest : public PresentationFixture {
public:
    // Turns seconds into frames at 60 per second. Adding 0.5 before the cut rounds to the nearest
    // frame, so 0.05 s gives 3 frames.
    void seconds(double s) { director().runFrames(static_cast<int64_t>(s * 60 + 0.5)); }
};

TEST_F(TransitionTest, StopFirstEndsWhatTheTargetWasRunning) {
    for (StopFirst stop : {StopFirst::Yes, StopFirst::No}) {
        SCOPED_TRACE(stop == StopFirst::Yes ? "stop first" : "keep running");
        auto n = addNode();
        // This move is already scheduled when the chain starts. Stopped first, it never gets a
        // frame and x stays 0; otherwise it runs beside the fade to 100.
        n->runAction(engine::actions::moveBy(1, {100, 0}));
        transition::executeSequence(n.get(), stop).fadeOut(1).done();
        seconds(1);
        EXPECT_EQ(n->getOpacity(), 0);
        EXPECT_DOUBLE_EQ(n->getPositionX(), stop == StopFirst::Yes ? 0 : 100);
    }
}

TEST_F(TransitionTest, ASequenceRunsItsStepsInOrderAndDoneGivesTheRunningAction) {
    auto n = addNode();
    std::vector<std::string> log;
    Ref<engine::Action> whole = transition::executeSequence(n.get())
                                    .delay(0.5)
                                    .func([&] { log.push_back("after delay"); })
                                    .moveBy(0.5, 60)
                                    .func([&] { log.push_back("after move"); })
                                    .done();
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->isScheduled());
    // The whole chain counts as one action on the node, however many steps it has.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    seconds(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"after delay"});
    // The callback fires as the delay ends, while the move after it has not yet covered any
    // distance.
    EXPECT_DOUBLE_EQ(n->getPositionX(), 0);
    seconds(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"after delay", "after move"}));
    EXPECT_DOUBLE_EQ(n->getPositionX(), 60);
    // Nothing to run gives nothing.
    EXPECT_EQ(transition::executeSequence(n.get()).done(), nullptr);
}

TEST_F(TransitionTest, AParallelFadeStartsWithTheFirstMoveOfAnEaseGroupAndTheSecondFollows) {
    auto n = addNode();
    // "In" with rate 1 is linear, so the moves' progress reads off directly.
    transition::executeParallel(n.get())
        .fadeTo(1, 0)
        .easeBegin("IN", 1)
        .moveBy(1, 100)
        .moveBy(1, 0, 50)
        .easeEnd();
    // The fade and the first move share the first second: halfway, the opacity is about 255 / 2
    // and x is 50. The second move waits for the first, so y is still 0 here and reaches 25 after
    // 1.5 s.
    seconds(0.5);
    EXPECT_NEAR(n->getOpacity(), 128, 1);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-6);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-6);
    seconds(0.5);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-6);
    seconds(0.5);
    EXPECT_NEAR(n->getPositionY(), 25, 1e-6);
    seconds(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_THROW(transition::executeParallel(n.get()).done(), std::logic_error);
}

TEST_F(TransitionTest, AnUnknownEasingLeavesTheStepsUneased) {
    auto n = addNode();
    // Without a curve there is no ease action to hand to the callback, so it must not be called.
    bool adjusted = false;
    transition::executeSequence(n.get())
        .easeBegin("NO_SUCH_CURVE")
        .moveBy(1, 100)
        .easeEnd([&](engine::EaseAction&) { adjusted = true; })
        .done();
    seconds(0.5);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-6);
    EXPECT_FALSE(adjusted);
    seconds(0.5);
    EXPECT_DOUBLE_EQ(n->getPositionX(), 100);
}

TEST_F(TransitionTest, TheEaseCallbackSetsTheBezierControlValues) {
    auto n = addNode();
    transition::executeSequence(n.get())
        .easeBegin("BezierAction")
        .moveBy(1, 100)
        .easeEnd([](engine::EaseAction& a) { a.setBezierParams(0, 0, 0, 0); })
        .done();
    seconds(0.5);
    // Control values of 0 hold the eased progress at 0.
    EXPECT_NEAR(n->getPositionX(), 0, 1e-9);
}

TEST_F(TransitionTest, FadeToTakesAWholeOpacityWithin0To255) {
    // Values outside the range are cut to its ends, and fractions are rounded to the nearest whole
    // number, not cut off.
    const struct {
        double opacity;
        int expected;
    } cases[] = {{300, 255}, {-5, 0}, {127.6, 128}, {127.4, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        auto n = addNode();
        // The start value differs from each expected result, so a fade that did nothing would
        // fail.
        n->setOpacity(60);
        transition::executeSequence(n.get()).fadeTo(0.5, c.opacity).done();
        seconds(0.5);
        EXPECT_EQ(n->getOpacity(), c.expected);
    }
}

TEST_F(TransitionTest, MissingValuesAreTheTargetsWhenTheStepIsAdded) {
    auto n = addNode();
    n->setPosition(10, 20);
    n->setScale(2, 3);
    n->setRotation(45);
    transition::Chain chain = transition::executeSpawn(n.get());
    // moveTo lacks y, scaleXTo lacks the y scale and rotateTo lacks the angle, so they take 20, 3
    // and 45 from the node at this moment. That is why the node returns to those values even
    // though it is changed before done().
    chain.moveTo(1, 100).scaleXTo(1, 4).rotateTo(1);
    // Changes after the steps were added do not move their targets.
    n->setPositionY(50);
    n->setScaleY(7);
    n->setRotation(0);
    chain.done();
    seconds(1);
    EXPECT_EQ(n->getPosition(), Vec2(100, 20));
    EXPECT_DOUBLE_EQ(n->getScaleX(), 4);
    EXPECT_DOUBLE_EQ(n->getScaleY(), 3);
    EXPECT_DOUBLE_EQ(n->getRotation(), 45);
}

TEST_F(TransitionTest, StepsWithoutATargetMustBeGivenEveryValue) {
    auto n = addNode();
    EXPECT_THROW(transition::spawnEx().moveTo(1, 5), std::logic_error);
    // A nested group does not fall back on the target of its outer chain, so a missing value is an
    // error there as well.
    EXPECT_THROW(transition::executeSequence(n.get()).sequenceBegin().scaleTo(1, std::nullopt),
                 std::logic_error);
    EXPECT_THROW(transition::executeSequence(nullptr), std::logic_error);
    // Groups must be balanced: closing one that was not opened throws, and so does done() while
    // one is still open.
    EXPECT_THROW(transition::executeSequence(n.get()).sequenceEnd(), std::logic_error);
    EXPECT_THROW(transition::executeSequence(n.get()).spawnBegin().moveBy(1, 1).done(),
                 std::logic_error);
    // With every value given a nested group needs no target.
    EXPECT_NO_THROW(
        transition::executeSequence(n.get()).sequenceBegin().moveTo(1, 5, 6).sequenceEnd());
}

TEST_F(TransitionTest, NestedGroupsAreOneStepOfTheirChain) {
    auto n = addNode();
    std::vector<std::string> log;
    transition::executeSequence(n.get())
        .spawnBegin()
        .moveBy(1, 100)
        .sequenceBegin()
        .delay(0.5)
        .func([&] { log.push_back("inner"); })
        .sequenceEnd()
        .spawnEnd()
        .func([&] { log.push_back("after the spawn"); })
        .done();
    // The spawn lasts as long as its longest part, the move of 1 s. The inner sequence ends at 0.5
    // s, and the step after the spawn has to wait for the move.
    seconds(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"inner"});
    EXPECT_NEAR(n->getPositionX(), 50, 1e-6);
    seconds(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "after the spawn"}));
    // spawnEx gives the combined action without running it.
    Ref<engine::Action> a = transition::spawnEx().moveBy(1, 10).fadeOut(1).done();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isScheduled());
    n->runAction(a);
    seconds(1);
    // The node stood at 100 after the first chain, and the second moves it by 10.
    EXPECT_DOUBLE_EQ(n->getPositionX(), 110);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(TransitionTest, RemoveAndVisibilitySteps) {
    auto n = addNode();
    transition::executeSequence(n.get()).hide().delay(0.1).toggle().delay(0.1).remove().done();
    // Checked in the middle of the delays: at 0.05 s the node has been hidden, and at 0.15 s it
    // has been toggled back while the second delay still runs.
    seconds(0.05);
    EXPECT_FALSE(n->isVisible());
    seconds(0.1);
    EXPECT_TRUE(n->isVisible());
    // The test's own reference keeps the node alive after its removal, so its parent can still be
    // asked for.
    EXPECT_TRUE(runUntil([&] { return n->getParent() == nullptr; }, 60));
}

}  // namespace
