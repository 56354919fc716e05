/*
 * Builds small node trees in the running scene, injects touches through engine::touch, and
 * compares what the listeners wrote into one shared log with the expected sequence. Most boxes
 * overlap at the origin, so tree order, z order, swallowing and fixed priority decide who gets a
 * touch. A listener claims a touch by returning true from its began handler, and the later phases
 * go to the claimers. Because the log keeps growing within a test, it is cleared wherever a later
 * check needs a fresh start.
 */
#include "engine/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director_fixture.h"
#include "engine/touch_injection.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Swallow;
using engine::Touch;
using engine::TouchListener;
using engine::Vec2;

class TouchTest : public DirectorFixture {
public:
    engine::TouchDispatcher& dispatcher() { return director().getTouchDispatcher(); }

    // A 100 x 100 node at the origin of its parent with a listener that logs its name.
    Ref<Node> box(const std::string& name, Node& parent, int z = 0, Swallow s = Swallow::Yes) {
        auto n = Node::create();
        // The name has to be set before listen() runs, because listen() copies it into the
        // handlers; a later setName() would not show in the log.
        n->setName(name);
        n->setContentSize(Size(100, 100));
        parent.addChild(n, z);
        listen(*n, s);
        return n;
    }
    Ref<TouchListener> listen(Node& n, Swallow s = Swallow::Yes) {
        auto l = TouchListener::create();
        l->setSwallowTouches(s);
        // Captured by value below, so the handlers neither keep the node alive nor refer to it
        // after it is gone.
        std::string name = n.getName();
        l->onTouchBegan = [this, name](Touch&) {
            // Returning true claims the touch; without it the moved, ended and cancelled handlers
            // below would not be called.
            log_.push_back("began " + name);
            return true;
        };
        l->onTouchMoved = [this, name](Touch&) { log_.push_back("moved " + name); };
        l->onTouchEnded = [this, name](Touch&) { log_.push_back("ended " + name); };
        l->onTouchCancelled = [this, name](Touch&) { log_.push_back("cancelled " + name); };
        dispatcher().addListener(l, n);
        return l;
    }
    std::vector<std::string> log_;
};

TEST_F(TouchTest, ATapReachesTheTopMostAcceptingListeners) {
    struct Case {
        const char* name;
        std::function<void(Node& bottom, Node& top, Node& topParent)> arrange;
        Vec2 at;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the top-most swallowing listener alone", nullptr, {50, 50}, {"began top", "ended top"}},
        {"a top that does not swallow lets it through",
         [this](Node&, Node& top, Node&) {
             // box() already gave top a swallowing listener. Left in place, it would still keep
             // the touch from bottom, so it is removed before the other one is added.
             dispatcher().removeListenersFor(&top);
             listen(top, Swallow::No);
         },
         {50, 50},
         {"began top", "began bottom", "ended top", "ended bottom"}},
        {"a hidden parent blocks the top",
         [](Node&, Node&, Node& p) { p.setVisible(false); },
         {50, 50},
         {"began bottom", "ended bottom"}},
        {"a hidden node takes nothing",
         [](Node&, Node& top, Node&) { top.setVisible(false); },
         {50, 50},
         {"began bottom", "ended bottom"}},
        {"outside the top",
         [](Node&, Node& top, Node&) { top.setPosition(200, 0); },
         {50, 50},
         {"began bottom", "ended bottom"}},
        {"outside both", nullptr, {150, 150}, {}},
        {"a child below z 0 still lies above an earlier sibling of its parent",
         [](Node&, Node& top, Node&) { top.setLocalZOrder(-1); },
         {50, 50},
         {"began top", "ended top"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // Both the listeners and the nodes of the previous case go, so each case starts from the
        // same tree and can rearrange it freely.
        dispatcher().clear();
        scene().removeAllChildren();
        // bottom and holder are siblings at z 0, so holder, added later, lies above. A z order of
        // -1 on top ranks it only among the children of holder, which is why it still comes before
        // bottom.
        auto bottom = box("bottom", scene());
        auto holder = Node::create();
        holder->setContentSize(Size(100, 100));
        scene().addChild(holder);
        auto top = box("top", *holder);
        // A case with nullptr has an empty function here and runs on the default arrangement.
        if (c.arrange) c.arrange(*bottom, *top, *holder);
        engine::touch::tap(c.at);
        EXPECT_EQ(log_, c.log);
    }
}

// The offer list is the order a touch would take, asked without calling any listener; the claims
// are the nodes that took a touch that is down.
TEST_F(TouchTest, OffersAndClaimsFollowTheDispatch) {
    auto bottom = box("bottom", scene(), 0, Swallow::No);
    auto middle = box("middle", scene(), 1, Swallow::No);
    auto hidden = box("hidden", scene(), 2);
    hidden->setVisible(false);
    auto aside = box("aside", scene(), 3);
    aside->setPosition(300, 0);
    // This listener has no began handler: it can be offered a touch but does not claim one.
    auto fixed = TouchListener::create();
    dispatcher().addListenerWithFixedPriority(fixed, 5);

    std::vector<std::string> offered;
    // A listener with fixed priority has no node, hence the null check. hidden is invisible and
    // aside starts at x = 300, so neither is offered the point (50, 50) in spite of their higher
    // z.
    for (const auto& o : dispatcher().offersAt(Vec2(50, 50)))
        offered.push_back(o.node ? o.node->getName() : "fixed");
    EXPECT_EQ(offered, (std::vector<std::string>{"middle", "bottom", "fixed"}));
    EXPECT_TRUE(log_.empty());

    EXPECT_TRUE(dispatcher().claimsOf(0).empty());
    engine::touch::began(Vec2(50, 50));
    std::vector<std::string> claimed;
    for (const Ref<Node>& n : dispatcher().claimsOf(0))
        claimed.push_back(n ? n->getName() : "fixed");
    // fixed is missing here although it was offered the touch, since only listeners that accepted
    // it count as claimers.
    EXPECT_EQ(claimed, (std::vector<std::string>{"middle", "bottom"}));
    engine::touch::ended(Vec2(50, 50));
    EXPECT_TRUE(dispatcher().claimsOf(0).empty());
}

TEST_F(TouchTest, LayerOrderDecidesOverOrderOfArrival) {
    auto message = Node::create();
    auto view = Node::create();
    // message arrives first but has the higher z. If arrival decided, the box under view would
    // win, and as both boxes swallow, the log would then name that one alone.
    scene().addChild(message, 1024);
    scene().addChild(view, 1);
    box("in message layer", *message);
    box("in view layer", *view);
    engine::touch::tap(Vec2(10, 10));
    EXPECT_EQ(log_, (std::vector<std::string>{"began in message layer", "ended in message layer"}));
}

TEST_F(TouchTest, MovesAndTheEndGoToTheClaimersOnly) {
    auto a = box("a", scene(), 0, Swallow::No);
    auto b = box("b", scene(), 1, Swallow::No);
    engine::touch::began(Vec2(50, 50));
    // Away from both: the claimers still follow the touch.
    engine::touch::moved(Vec2(500, 500));
    engine::touch::ended(Vec2(500, 500));
    // Within each phase the claimers are called in the order in which they took the touch: b at z
    // 1, then a at z 0.
    EXPECT_EQ(log_, (std::vector<std::string>{"began b", "began a", "moved b", "moved a", "ended b",
                                              "ended a"}));
    EXPECT_FALSE(dispatcher().isTouchActive(0));
    // Without a touch down, moves reach nobody.
    log_.clear();
    engine::touch::moved(Vec2(50, 50));
    EXPECT_TRUE(log_.empty());
}

TEST_F(TouchTest, AHandlerMayRemoveItsNodeAndListenersDieWithTheirNodes) {
    auto n = Node::create();
    n->setContentSize(Size(100, 100));
    scene().addChild(n);
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch&) {
        // Leaving the tree and dropping the test's own reference inside the handler lets the node
        // die while its touch is still being dispatched.
        n->removeFromParent();
        n.reset();
        return true;
    };
    bool ended = false;
    l->onTouchEnded = [&](Touch&) { ended = true; };
    dispatcher().addListener(l, *n);
    engine::touch::tap(Vec2(50, 50));
    // The handler returned true, yet no end arrives: the registration went with the node, even
    // though l itself is still held here.
    EXPECT_FALSE(ended);
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(TouchTest, FixedPrioritiesComeBeforeOrAfterTheSceneGraph) {
    box("node", scene(), 0, Swallow::No);
    auto make = [&](const std::string& name, int priority) {
        auto l = TouchListener::create();
        l->onTouchBegan = [this, name](Touch&) {
            log_.push_back(name);
            // Returning false leaves the touch unclaimed and lets it travel on, so these names
            // appear once, with no later phase.
            return false;
        };
        dispatcher().addListenerWithFixedPriority(l, priority);
        return l;
    };
    auto late = make("after", 5);
    auto early = make("before", -5);
    engine::touch::tap(Vec2(10, 10));
    // Negative priorities run before the scene graph and positive ones after it: -5, then the
    // node, then 5. The node does not swallow, otherwise "after" would not be reached.
    EXPECT_EQ(log_, (std::vector<std::string>{"before", "began node", "after", "ended node"}));
    EXPECT_THROW(dispatcher().addListenerWithFixedPriority(TouchListener::create(), 0),
                 std::logic_error);
    // late is already registered with priority 5, and adding the same listener a second time is
    // refused.
    EXPECT_THROW(dispatcher().addListener(late, scene()), std::logic_error);
}

TEST_F(TouchTest, NodesOutsideTheRunningSceneTakeNothing) {
    auto orphan = Node::create();
    orphan->setName("orphan");
    orphan->setContentSize(Size(100, 100));
    // The listener is registered while the node has no parent. It stays registered, so attaching
    // the node later is enough to make it receive touches.
    listen(*orphan);
    engine::touch::tap(Vec2(10, 10));
    EXPECT_TRUE(log_.empty());
    scene().addChild(orphan);
    engine::touch::tap(Vec2(10, 10));
    EXPECT_EQ(log_, (std::vector<std::string>{"began orphan", "ended orphan"}));
}

TEST_F(TouchTest, InjectionFindsNodesByPath) {
    auto panel = Node::create();
    panel->setName("panel");
    panel->setPosition(300, 300);
    scene().addChild(panel);
    box("btn", *panel);
    // btn is 100 x 100 at the origin of panel, so its centre is 300 + 50 = 350 on both axes.
    EXPECT_EQ(engine::touch::centreOf("panel.btn"), Vec2(350, 350));
    EXPECT_TRUE(engine::touch::tap("panel.btn"));
    EXPECT_FALSE(engine::touch::tap("panel.none"));
    EXPECT_TRUE(engine::touch::began("panel.btn"));
    // The path only has to lead to a node. The cancel reaches btn, which claimed the touch,
    // although panel is the node named.
    EXPECT_TRUE(engine::touch::cancelled("panel"));
    EXPECT_EQ(log_,
              (std::vector<std::string>{"began btn", "ended btn", "began btn", "cancelled btn"}));
}

}  // namespace
