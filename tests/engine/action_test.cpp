#include "engine/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "director_fixture.h"
#include "engine/action_manager.h"

namespace {

using namespace engine;
namespace a = engine::actions;

class ProgressNode : public Node, public ProgressTarget {
public:
    double getPercentage() const override { return percent_; }
    void setPercentage(double p) override { percent_ = p; }

private:
    double percent_ = 0;
};

using Actions = DirectorFixture;

// What one property of a node reads after a number of 1/60 s frames of an action.
TEST_F(Actions, EachActionChangesItsPropertyOverTime) {
    struct Case {
        const char* name;
        std::function<Ref<Action>()> make;
        int frames;
        std::function<double(Node&)> read;
        double expected;
    };
    auto x = [](Node& n) { return n.getPositionX(); };
    auto y = [](Node& n) { return n.getPositionY(); };
    auto opacity = [](Node& n) { return double(n.getOpacity()); };
    const std::vector<Case> cases = {
        {"moveTo halfway",
         [] {
             return a::moveTo(1, {100, 50});
         },
         30, x, 55},
        {"moveTo lands exactly",
         [] {
             return a::moveTo(1, {0.3, 50});
         },
         60, x, 0.3},
        {"moveBy",
         [] {
             return a::moveBy(0.5, {-40, 0});
         },
         60, x, -30},
        {"jumpBy top of the arc",
         [] {
             return a::jumpBy(1, {100, 0}, 80, 1);
         },
         30, y, 90},
        {"jumpBy two jumps, between",
         [] {
             return a::jumpBy(1, {0, 0}, 80, 2);
         },
         30, y, 10},
        {"jumpBy lands",
         [] {
             return a::jumpBy(1, {100, 30}, 80, 3);
         },
         60, y, 40},
        {"fadeOut a quarter", [] { return a::fadeOut(1); }, 15, opacity, 191},
        {"fadeTo clamps above 255", [] { return a::fadeTo(0.5, 300); }, 30, opacity, 255},
        {"fadeTo clamps below 0", [] { return a::fadeTo(0.5, -5); }, 30, opacity, 0},
        {"scaleTo uniform", [] { return a::scaleTo(1, 3); }, 30,
         [](Node& n) { return n.getScaleX() * 10 + n.getScaleY(); }, 22},
        {"scaleTo per axis", [] { return a::scaleTo(1, 2, -1); }, 60,
         [](Node& n) { return n.getScaleX() * 10 + n.getScaleY(); }, 19},
        {"rotateTo has no wrap", [] { return a::rotateTo(1, 350); }, 30,
         [](Node& n) { return n.getRotation(); }, 185},
        {"rotateBy", [] { return a::rotateBy(2, -90); }, 60,
         [](Node& n) { return n.getRotation(); }, -25},
        {"tintTo",
         [] {
             return a::tintTo(1, {0, 100, 255});
         },
         15,
         [](Node& n) {
             Color3B c = n.getColor();
             return c.r * 1e6 + c.g * 1e3 + c.b;
         },
         191e6 + 216e3 + 255},
        {"place",
         [] {
             return a::place({7, 8});
         },
         1, y, 8},
        {"hide", [] { return a::hide(); }, 1, [](Node& n) { return double(n.isVisible()); }, 0},
        {"toggle twice in a sequence",
         [] {
             return a::sequence({a::toggleVisibility(), a::toggleVisibility()});
         },
         1, [](Node& n) { return double(n.isVisible()); }, 1},
        {"speed doubles",
         [] {
             return a::speed(a::moveBy(1, {60, 0}), 2);
         },
         15, x, 40},
        {"delay does nothing", [] { return a::delay(1); }, 30, x, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        n->setPosition(10, 10);
        n->setRotation(20);
        n->setColor({255, 255, 255});
        n->runAction(c.make());
        director().runFrames(c.frames);
        EXPECT_NEAR(c.read(*n), c.expected, 1e-9);
        n->removeFromParent();
    }
}

TEST_F(Actions, ProgressToDrivesAProgressNodeAndRefusesOthers) {
    auto bar = makeRef<ProgressNode>();
    scene().addChild(bar);
    bar->runAction(a::progressTo(1, 80));
    director().runFrames(30);
    EXPECT_NEAR(bar->getPercentage(), 40, 1e-9);
    director().runFrames(30);
    EXPECT_EQ(bar->getPercentage(), 80);

    auto plain = addNode();
    EXPECT_THROW(plain->runAction(a::progressTo(1, 50)), std::logic_error);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RemoveSelfAndShowInSequence) {
    auto n = addNode();
    n->setVisible(false);
    bool after = false;
    n->runAction(a::sequence({a::delay(0.5), a::show(), a::delay(0.5), a::removeSelf(),
                              a::call([&] { after = true; })}));
    director().runFrames(31);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getParent(), &scene());
    director().runFrames(30);
    EXPECT_EQ(n->getParent(), nullptr);
    // The call after the removal belongs to a node that is gone: it never runs.
    director().runFrames(5);
    EXPECT_FALSE(after);
}

TEST_F(Actions, ActionsOfOneNodeRunInTheOrderTheyWereScheduled) {
    std::vector<std::string> order;
    auto n = addNode();
    auto other = addNode();
    n->runAction(a::call([&] { order.push_back("n1"); }));
    other->runAction(a::call([&] { order.push_back("other"); }));
    n->runAction(a::call([&] { order.push_back("n2"); }));
    n->runAction(a::sequence({a::delay(0), a::call([&] { order.push_back("n3"); })}));
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"n1", "n2", "n3", "other"}));
}

TEST_F(Actions, AZeroDelayActionRunsInTheNextActionUpdate) {
    struct Case {
        const char* name;
        // Where the zero-delay action is scheduled from; returns nothing.
        std::function<void(Actions&, Node&, std::function<void()>)> schedule;
        int frameItRunsIn;  // counted from the frame after scheduling began
    };
    const std::vector<Case> cases = {
        {"between frames",
         [](Actions&, Node& n, std::function<void()> f) { performWithDelay(n, f, 0); }, 1},
        {"from an action callback",
         [](Actions&, Node& n, std::function<void()> f) {
             n.runAction(a::call([&n, f] { performWithDelay(n, f, 0); }));
         },
         2},
        {"from an update hook, before the action phase",
         [](Actions&, Node& n, std::function<void()> f) {
             n.scheduleUpdate([&n, f](double) {
                 n.unscheduleUpdate();
                 performWithDelay(n, f, 0);
             });
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        int ranIn = 0;
        c.schedule(*this, *n, [&] { ranIn = static_cast<int>(director().getTotalFrames()); });
        int64_t base = director().getTotalFrames();
        director().runFrames(3);
        EXPECT_EQ(ranIn - base, c.frameItRunsIn);
        n->removeFromParent();
    }
}

TEST_F(Actions, AnActionOnARemovedNodeNeverRuns) {
    std::vector<std::string> ran;
    auto first = addNode("first");
    auto second = addNode("second");
    // In one update, first's action removes second before second's turn.
    first->runAction(a::call([&] {
        ran.push_back("first");
        second->removeFromParent(Cleanup::No);
    }));
    second->runAction(a::call([&] { ran.push_back("second"); }));
    director().runFrames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    // Kept without cleanup, it waits and runs once the node is back on the scene.
    scene().addChild(second);
    director().runFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    // A delayed call bound to a node that is removed (and one that is destroyed) never fires.
    int fired = 0;
    auto removed = addNode();
    performWithDelay(
        *removed, [&] { ++fired; }, 0.1);
    removed->removeFromParent();
    {
        auto destroyed = addNode();
        performWithDelay(
            *destroyed, [&] { ++fired; }, 0.1);
        destroyed->removeFromParent(Cleanup::No);
    }
    director().runFrames(60);
    scene().addChild(removed);
    director().runFrames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(Actions, StopByTagLeavesOtherActionsRunning) {
    auto n = addNode();
    auto tagged = a::moveBy(1, {60, 0});
    tagged->setTag(7);
    auto alsoTagged = a::rotateBy(1, 60);
    alsoTagged->setTag(7);
    auto untagged = a::fadeOut(1);
    n->runAction(tagged);
    n->runAction(alsoTagged);
    n->runAction(untagged);
    director().runFrames(30);
    EXPECT_EQ(n->getActionByTag(7), tagged.get());
    n->stopActionsByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    double xAtStop = n->getPositionX();
    director().runFrames(30);
    EXPECT_EQ(n->getPositionX(), xAtStop);
    EXPECT_NEAR(n->getRotation(), 30, 1e-9);
    EXPECT_EQ(n->getOpacity(), 0);  // the untagged fade finished
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // stopAllActions from inside an action: the rest of the node's actions end at once.
    int calls = 0;
    n->runAction(a::call([&] {
        ++calls;
        n->stopAllActions();
    }));
    n->runAction(a::call([&] { ++calls; }));
    director().runFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, AThrowingCallbackIsReportedAndTheNextFrameRuns) {
    auto n = addNode();
    int before = 0, after = 0, later = 0;
    n->runAction(a::call([&] { ++before; }));
    n->runAction(a::sequence(
        {a::call([] { throw std::runtime_error("broken callback"); }), a::call([&] { ++later; })}));
    n->runAction(a::call([&] { ++after; }));
    auto mover = a::moveBy(1, {60, 0});
    n->runAction(mover);
    director().runFrames(1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "action: broken callback");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // The throwing action is dropped; the others go on frame after frame.
    director().runFrames(59);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(director().getTotalFrames(), 60);
}

TEST_F(Actions, SpawnRunsPartsTogetherAndMovesStack) {
    auto n = addNode();
    int calls = 0;
    n->runAction(a::spawn({a::moveBy(1, {100, 0}), a::jumpBy(0.5, {0, 0}, 40, 1),
                           a::call([&] { ++calls; }), a::fadeTo(0.25, 0)}));
    director().runFrames(15);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-9);
    EXPECT_NEAR(n->getPositionY(), 40, 1e-9);  // the top of the jump's arc
    EXPECT_EQ(n->getOpacity(), 0);
    director().runFrames(45);
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-9);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverCarriesTheSurplusIntoTheNextPass) {
    auto n = addNode();
    int calls = 0;
    n->runAction(
        a::repeatForever(a::sequence({a::moveBy(0.5, {10, 0}), a::call([&] { ++calls; })})));
    director().runFrames(30);  // one pass
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-9);
    // Frames of 0.2 s: the second pass ends 0.1 s into the third frame, which starts pass 3.
    director().runFrames(3, 0.2);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(n->getPositionX(), 22, 1e-9);
    director().runFrames(300);
    EXPECT_GT(calls, 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, AnEasingMayWrapAWholeSequence) {
    auto n = addNode();
    // Two one-second moves eased together by cubic in: at t the pair has covered 2 t^3 seconds.
    n->runAction(a::ease(a::sequence({a::moveBy(1, {100, 0}), a::moveBy(1, {0, 100})}),
                         Easing::of(EasingKind::CubicIn)));
    director().runFrames(60);  // t = 0.5: 0.25 s into the first move
    EXPECT_NEAR(n->getPositionX(), 25, 1e-9);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-9);
    director().runFrames(30);  // t = 0.75: 0.84375 s
    EXPECT_NEAR(n->getPositionX(), 84.375, 1e-9);
    director().runFrames(30);
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(n->getPositionY(), 100);

    // An elastic curve swings back and forth across the call: it still fires once.
    auto m = addNode();
    int calls = 0;
    m->runAction(a::ease(
        a::sequence({a::moveBy(1, {100, 0}), a::call([&] { ++calls; }), a::moveBy(0.01, {0, 0})}),
        Easing::elasticOut(0.3)));
    director().runFrames(70);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(m->getPositionX(), 100, 1e-9);
}

TEST_F(Actions, TheTimeScaleAndPauseReachActions) {
    auto n = addNode();
    n->runAction(a::moveBy(1, {60, 0}));
    director().setTimeScale(2);
    director().runFrames(15);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-9);
    director().pause();
    director().runFrames(15);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-9);
    director().resume();
    director().setTimeScale(0.5);
    director().runFrames(30);
    EXPECT_NEAR(n->getPositionX(), 45, 1e-9);

    // A paused node's actions wait; its siblings' go on.
    auto sibling = addNode();
    sibling->runAction(a::moveBy(1, {60, 0}));
    n->pause();
    director().runFrames(60);
    EXPECT_NEAR(n->getPositionX(), 45, 1e-9);
    EXPECT_NEAR(sibling->getPositionX(), 30, 1e-9);
    n->resume();
    director().runFrames(60);
    EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(Actions, FollowKeepsTheNodeInViewInsideTheBoundary) {
    director().setWinSize({1000, 500});
    auto world = addNode("world");
    auto hero = Node::create();
    world->addChild(hero);
    hero->setPosition(700, 300);
    world->runAction(a::follow(hero.get()));
    director().runFrames(1);
    EXPECT_EQ(world->getPosition(), Vec2(-200, -50));

    world->stopAllActions();
    world->runAction(a::follow(hero.get(), Rect(0, 0, 1200, 500)));
    hero->setPosition(1150, 100);
    director().runFrames(1);
    EXPECT_EQ(world->getPosition(), Vec2(-200, 0));  // the right and bottom edges hold
    hero->setPosition(100, 100);
    director().runFrames(1);
    EXPECT_EQ(world->getPosition(), Vec2(0, 0));

    // Done once the followed node is gone.
    hero->removeFromParent();
    hero.reset();
    director().runFrames(1);
    EXPECT_EQ(world->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RunningAnActionTwiceIsAProgrammingError) {
    auto n = addNode();
    auto m = addNode();
    auto move = a::moveBy(1, {10, 0});
    n->runAction(move);
    EXPECT_THROW(m->runAction(move), std::logic_error);
    // Once it has finished it may run again.
    director().runFrames(60);
    EXPECT_NO_THROW(m->runAction(move));
    director().runFrames(60);
    EXPECT_EQ(m->getPositionX(), 10);
}

TEST_F(Actions, ReleasingAFinishedActionMayDestroyTheNodesItHolds) {
    // b lives only in a's callback and has actions of its own; c's entry comes after both.
    auto b = Node::create();
    b->runAction(a::moveBy(1, {1, 0}));
    b->scheduleUpdate([](double) {});
    WeakRef<Node> weakB(b);
    auto holder = addNode("a");
    holder->runAction(a::call([keep = b] {}));
    auto c = addNode("c");
    c->runAction(a::moveBy(1, {60, 0}));
    b.reset();
    director().runFrames(30);
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(director().getActionManager().targetCount(), 1u);
    EXPECT_NEAR(c->getPositionX(), 30, 1e-9);
    c->stopAllActions();
    EXPECT_EQ(director().getActionManager().actionCount(), 0u);
}

TEST_F(Actions, ActionsAddedBeforeTheNodeEntersStartWithIt) {
    auto n = Node::create();
    n->runAction(a::moveBy(1, {60, 0}));
    director().runFrames(30);
    EXPECT_EQ(n->getPositionX(), 0);
    scene().addChild(n);
    director().runFrames(60);
    EXPECT_EQ(n->getPositionX(), 60);
}

}  // namespace
