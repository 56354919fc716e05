/*
 * Checks the scene tree: entering and leaving the running scene, child order and lookup,
 * ownership, cascading opacity and colour, coordinate transforms, actions across removal,
 * protected children and cloning. Cases about enter and exit use NodeTree, whose Recorder nodes
 * write a line into a shared log, so the exact order of calls can be compared. The others use
 * DirectorFixture directly and read the nodes after a change. Nodes are held by counted
 * references, so a case that detaches a node and still needs it keeps a Ref of its own. Actions
 * advance only when the case runs frames.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "director_fixture.h"
#include "engine/actions.h"
#include "engine/draw_node.h"
#include "engine/layer.h"

namespace {

using engine::Cascade;
using engine::Cleanup;
using engine::Color3B;
using engine::Node;
using engine::NodeEvent;
using engine::Size;
using engine::Vec2;

// Records enter and exit of named nodes into a shared log.
class Recorder : public Node {
public:
    // The log is borrowed and not owned: it must outlive any call to onEnter() or onExit() on this
    // node.
    Recorder(std::string name, std::vector<std::string>* log) : log_(log) {
        setName(std::move(name));
    }
    // These two hooks run after the line is logged, so a case can change the tree in the middle of
    // a walk and still see in which order the nodes were reached.
    std::function<void(Recorder&)> onEnterDo;
    std::function<void(Recorder&)> onExitDo;

protected:
    void onEnter() override {
        // A node must already count as running when it enters and must no longer do so when it
        // exits. If either is wrong, the added words make the comparison with the expected list
        // fail.
        log_->push_back("enter " + getName() + (isRunning() ? "" : " (not running)"));
        if (onEnterDo) onEnterDo(*this);
    }
    void onExit() override {
        log_->push_back("exit " + getName() + (isRunning() ? " (still running)" : ""));
        if (onExitDo) onExitDo(*this);
    }

private:
    std::vector<std::string>* log_;
};

// Adds the shared log and the builders of recording nodes to the director fixture.
class NodeTree : public DirectorFixture {
public:
    Ref<Recorder> make(const char* name) { return makeRef<Recorder>(name, &log_); }
    // a with children b (with child c) and d.
    Ref<Recorder> makeTree() {
        // The tree is put together off the scene, so building it logs nothing. Entry visits it as
        // a, b, c, d, with the whole subtree of b before its sibling d.
        auto a = make("a"), b = make("b"), c = make("c"), d = make("d");
        b->addChild(c);
        a->addChild(b);
        a->addChild(d);
        return a;
    }
    std::vector<std::string> log_;
};

TEST_F(NodeTree, EnterTopDownExitBottomUp) {
    struct Case {
        const char* name;
        std::function<void(NodeTree&)> run;
        std::vector<std::string> expected;
    };
    // Each row works on a fresh scene. A row clears the log itself once its setup is done, so that
    // the expected list holds just the lines of the change it is about. Exits come in the exact
    // reverse of the entries: d, c, b, a.
    const std::vector<Case> cases = {
        {"add to the running scene",
         [](NodeTree& t) { t.scene().addChild(t.makeTree()); },
         {"enter a", "enter b", "enter c", "enter d"}},
        {"remove from the running scene",
         [](NodeTree& t) {
             auto a = t.makeTree();
             t.scene().addChild(a);
             t.log_.clear();
             a->removeFromParent();
         },
         {"exit d", "exit c", "exit b", "exit a"}},
        {"re-parent inside the running scene",
         [](NodeTree& t) {
             auto a = t.makeTree();
             auto other = t.make("x");
             t.scene().addChild(a);
             t.scene().addChild(other);
             // The parent's reference goes with the removal, so this one keeps b alive until it
             // has its new parent.
             Ref<Node> b(a->getChildByName("b"));
             t.log_.clear();
             b->removeFromParent(Cleanup::No);
             other->addChild(b);
         },
         {"exit c", "exit b", "enter b", "enter c"}},
        {"a tree built off the scene enters when attached",
         [](NodeTree& t) {
             auto a = t.makeTree();
             auto top = t.make("top");
             top->addChild(a);
             // A marker in the log: if building the tree had notified anyone, those lines would
             // stand before it.
             t.log_.push_back("attached");
             t.scene().addChild(top);
         },
         {"attached", "enter top", "enter a", "enter b", "enter c", "enter d"}},
        {"removing off the scene notifies nothing",
         [](NodeTree& t) {
             auto a = t.makeTree();
             // The tree was never in a running scene, so there is no exit to report.
             a->getChildByName("b")->removeFromParent();
         },
         {}},
        {"replacing the scene",
         [](NodeTree& t) {
             t.scene().addChild(t.makeTree());
             t.log_.clear();
             // The old scene's nodes must exit within this call, as no frame runs before the log
             // is compared.
             t.director().replaceScene(engine::Scene::create());
         },
         {"exit d", "exit c", "exit b", "exit a"}},
        {"every entry calls onEnter again",
         [](NodeTree& t) {
             auto c = t.make("c");
             t.scene().addChild(c);
             c->removeFromParent(Cleanup::No);
             t.scene().addChild(c);
         },
         {"enter c", "exit c", "enter c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The director is shared by the rows, so each starts from a reset one. The log is cleared
        // after that, so that lines written while the old tree is taken down do not count.
        director().reset();
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
        log_.clear();
        c.run(*this);
        EXPECT_EQ(log_, c.expected);
    }
}

TEST_F(NodeTree, HandlersMayChangeTheTreeWhileItIsWalked) {
    auto a = make("a"), b = make("b"), c = make("c");
    a->addChild(b);
    a->addChild(c);
    // b's entry removes its later sibling c before c enters, and adds a new child n to a.
    b->onEnterDo = [&](Recorder&) {
        // c has not entered yet, so it must log neither an enter nor an exit. The new child n
        // joins a parent that is already running and must enter exactly once, even though the walk
        // over the children of a is still going on.
        c->removeFromParent();
        a->addChild(make("n"));
    };
    scene().addChild(a);
    EXPECT_EQ(log_, (std::vector<std::string>{"enter a", "enter b", "enter n"}));
    EXPECT_FALSE(c->isRunning());

    // A node that removes itself while exiting, and one that removes itself while entering.
    log_.clear();
    b->onExitDo = [](Recorder& self) { self.removeFromParent(); };
    WeakRef<Node> weakB(b);
    // From here on the tree alone keeps b alive. Its exit hook removes it from a, which drops that
    // last reference while its own method is running, so the walk has to hold the node until the
    // method returns.
    b.reset();
    a->removeFromParent();
    // b logs a single exit although it removes itself during the walk, and n, which was added
    // later, exits before it.
    EXPECT_EQ(log_, (std::vector<std::string>{"exit n", "exit b", "exit a"}));
    EXPECT_TRUE(weakB.expired());

    log_.clear();
    auto self = make("self");
    // The removal comes while addChild() is still running, so the exit follows the enter at once
    // and addChild() must cope with a child that is already gone. The local reference keeps the
    // node for the checks below.
    self->onEnterDo = [](Recorder& r) { r.removeFromParent(); };
    scene().addChild(self);
    EXPECT_EQ(log_, (std::vector<std::string>{"enter self", "exit self"}));
    EXPECT_EQ(self->getParent(), nullptr);
    EXPECT_FALSE(self->isRunning());
}

TEST_F(NodeTree, AThrowingEnterHandlerIsReportedAndTheWalkGoesOn) {
    auto a = makeTree();
    // The handler runs besides the node's own onEnter(), so "enter b" is still logged and only the
    // handler's part fails. The exception must not leave addChild(), nor keep c and d from
    // entering.
    a->getChildByName("b")->setEventHandler([](Node&, NodeEvent e) {
        if (e == NodeEvent::Enter) throw std::runtime_error("bad enter");
    });
    scene().addChild(a);
    EXPECT_EQ(log_, (std::vector<std::string>{"enter a", "enter b", "enter c", "enter d"}));
    // The fixture collects reported errors here. The text in front of the message names the
    // callback that threw.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "onEnter: bad enter");
    EXPECT_TRUE(a->getChildByPath("b.c")->isRunning());
}

TEST_F(DirectorFixture, ChildrenKeepZOrderThenArrival) {
    auto parent = addNode("p");
    auto add = [&](const char* name, int z) {
        auto n = Node::create();
        parent->addChild(n, z, std::string(name));
        return n;
    };
    add("a", 0);
    add("b", -1);
    auto c = add("c", 1);
    add("d", 0);
    auto names = [&] {
        std::string s;
        for (const auto& n : parent->getChildren())
            s += n->getName();
        return s;
    };
    // Sorted by z-order this is b (-1), then a and d (both 0, in order of arrival), then c (1).
    EXPECT_EQ(names(), "badc");
    // A node that changes z-order goes last among its new equals.
    c->setLocalZOrder(0);
    // c now shares z-order 0 with a and d and goes behind them, which is where it already stood.
    // Setting a to the value it already has must not move it behind its equals.
    EXPECT_EQ(names(), "badc");
    parent->getChildByName("a")->setLocalZOrder(0);
    EXPECT_EQ(names(), "badc");
    parent->getChildByName("b")->setLocalZOrder(0);
    // b moves from -1 to 0 and goes last among its equals, which gives a, d, c, b.
    EXPECT_EQ(names(), "adcb");
}

TEST_F(DirectorFixture, LookupByNameTagAndPath) {
    auto root = addNode("root");
    auto panel = Node::create();
    root->addChild(panel, 0, std::string("panel_down"));
    auto label = Node::create();
    panel->addChild(label, 0, std::string("lab_max_gold"));
    auto tagged = Node::create();
    panel->addChild(tagged, 0, 3);
    auto deep = Node::create();
    tagged->addChild(deep, 0, std::string("icon"));
    auto twin = Node::create();
    panel->addChild(twin, 0, std::string("lab_max_gold"));

    struct Case {
        const char* path;
        Node* expected;
    };
    // A step between dots matches a name, or a tag when it is a number, as in "panel_down.3".
    // Empty steps are skipped, so extra dots do no harm, but a path with no step left finds
    // nothing. Of two children with the same name the first one wins.
    const Case cases[] = {
        {"panel_down.lab_max_gold", label.get()},
        {"panel_down", panel.get()},
        {"panel_down.3", tagged.get()},
        {"panel_down.3.icon", deep.get()},
        {"..panel_down..lab_max_gold.", label.get()},
        {"panel_down.missing", nullptr},
        {"panel_down.4", nullptr},
        {"", nullptr},
        {"...", nullptr},
        {"lab_max_gold", nullptr},  // only direct steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root->getChildByPath(c.path), c.expected);
    }
    EXPECT_EQ(panel->getChildByTag(3), tagged.get());
    EXPECT_EQ(panel->getChildByTag(Node::kNoTag), nullptr);         // untagged nodes are not found
    EXPECT_EQ(panel->getChildByName("lab_max_gold"), label.get());  // the first in order
}

TEST_F(DirectorFixture, AddingAnAttachedNodeOrAnAncestorIsAProgrammingError) {
    auto a = addNode("a");
    auto b = Node::create();
    a->addChild(b);
    auto other = Node::create();
    // b still belongs to a. It has to be detached first, because a node has one parent and is
    // never moved silently.
    EXPECT_THROW(other->addChild(b), std::logic_error);
    // Adding a node under its own descendant, or under itself, would close a ring of parents that
    // no walk could leave.
    EXPECT_THROW(b->addChild(a), std::logic_error);
    EXPECT_THROW(b->addChild(b), std::logic_error);
    EXPECT_THROW(other->addChild(Ref<Node>()), std::logic_error);
    // A scene is a root and cannot become a child.
    EXPECT_THROW(other->addChild(scene_), std::logic_error);
    // The refused calls must leave the tree as it was, with b still under a.
    EXPECT_EQ(b->getParent(), a.get());
}

TEST_F(DirectorFixture, ANodeOffTheTreeLivesWhileHeld) {
    auto parent = addNode("parent");
    auto pooled = Node::create();
    WeakRef<Node> weak(pooled);
    parent->addChild(pooled);
    Ref<Node> pool = pooled;  // a pool's extra reference
    pooled.reset();
    // The parent gives up its reference, and the one held by pool keeps the node alive with no
    // parent.
    parent->removeChild(pool.get());
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak->getParent(), nullptr);
    parent->addChild(pool);  // reused
    EXPECT_TRUE(pool->isRunning());

    // Without a holder the node goes, and every weak reference reads empty.
    pool->removeFromParent();
    // The removal above has already dropped the parent's reference, so this is the last one and
    // the node is destroyed.
    pool.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak.lock());

    // Children held elsewhere outlive a destroyed parent as roots.
    auto doomed = Node::create();
    auto kept = Node::create();
    doomed->addChild(kept);
    // Destroying the parent has to clear the child's pointer to it, or getParent() below would
    // return the address of a node that is gone.
    doomed.reset();
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST_F(DirectorFixture, CascadeOfOpacityAndColour) {
    struct Case {
        const char* name;
        Cascade rootCascade;
        Cascade midCascade;
        int rootOpacity, midOpacity, leafOpacity;
        int expectMid, expectLeaf;
    };
    // The flag belongs to the parent and decides whether its displayed opacity is multiplied into
    // its children. With the root at 128 and mid at 200, mid shows 128 * 200 / 255 = 100. If mid
    // cascades too, a leaf at 255 also shows 100. With only mid cascading, a leaf at 100 shows 100
    // * 200 / 255 = 78.
    const Case opacity[] = {
        {"no cascade", Cascade::Off, Cascade::Off, 128, 200, 255, 200, 255},
        {"root cascades", Cascade::On, Cascade::Off, 128, 200, 255, 100, 255},
        {"both cascade", Cascade::On, Cascade::On, 128, 200, 255, 100, 100},
        {"only mid cascades", Cascade::Off, Cascade::On, 128, 200, 100, 200, 78},
        {"zero at the top hides all", Cascade::On, Cascade::On, 0, 255, 255, 0, 0},
    };
    auto root = addNode("root"), mid = Node::create(), leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    // The rows reuse the same three nodes, so each row sets both flags and all three opacities and
    // nothing is left over from the row before. It also shows that a change on the root reaches
    // nodes that were attached long ago.
    for (const Case& c : opacity) {
        SCOPED_TRACE(c.name);
        root->setCascadeOpacity(c.rootCascade);
        mid->setCascadeOpacity(c.midCascade);
        root->setOpacity(c.rootOpacity);
        mid->setOpacity(c.midOpacity);
        leaf->setOpacity(c.leafOpacity);
        EXPECT_EQ(mid->getDisplayedOpacity(), c.expectMid);
        EXPECT_EQ(leaf->getDisplayedOpacity(), c.expectLeaf);
        EXPECT_EQ(leaf->getOpacity(), c.leafOpacity);  // its own value is kept
    }

    struct ColourCase {
        const char* name;
        Cascade rootCascade;
        Cascade midCascade;
        Color3B root, mid, leaf;
        Color3B expectLeaf;
    };
    // Colours multiply channel by channel. In the chain the leaf's 200 becomes 200 * 255 / 255 =
    // 200, 200 * 128 / 255 = 100 and 200 * 0 = 0. In the broken chain the black root darkens mid,
    // but mid passes nothing on and the leaf keeps its colour.
    const ColourCase colours[] = {
        {"no cascade",
         Cascade::Off,
         Cascade::Off,
         {255, 0, 0},
         {0, 255, 0},
         {10, 20, 30},
         {10, 20, 30}},
        {"chain",
         Cascade::On,
         Cascade::On,
         {255, 128, 0},
         {255, 255, 255},
         {200, 200, 200},
         {200, 100, 0}},
        {"broken chain",
         Cascade::On,
         Cascade::Off,
         {0, 0, 0},
         {255, 255, 255},
         {50, 60, 70},
         {50, 60, 70}},
    };
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.name);
        root->setCascadeColor(c.rootCascade);
        mid->setCascadeColor(c.midCascade);
        root->setColor(c.root);
        mid->setColor(c.mid);
        leaf->setColor(c.leaf);
        EXPECT_EQ(leaf->getDisplayedColor(), c.expectLeaf);
    }
    // Out-of-range opacities clamp instead of wrapping.
    leaf->setOpacity(300);
    EXPECT_EQ(leaf->getOpacity(), 255);
    leaf->setOpacity(-5);
    EXPECT_EQ(leaf->getOpacity(), 0);
}

TEST_F(DirectorFixture, WorldAndNodeSpaceWithRotationScaleAndMirroring) {
    struct Case {
        const char* name;
        Vec2 parentPos;
        double parentRotation;
        Vec2 parentScale;
        Vec2 childPos;
        Vec2 childAnchor;
        Size childSize;
        double childRotation;
        Vec2 childScale;
        Vec2 local;     // a point in the child's space
        Vec2 expected;  // where it lands in the world
    };
    // A point is taken relative to the anchor, scaled, rotated clockwise, then moved by the
    // position, first for the child and then for the parent. In "rotation about the anchor" the
    // anchor is (10, 10), so (20, 10) becomes (10, 0), turns to (0, -10) and lands at (50, 40). In
    // "rotated and mirrored parent" the mirror comes first: (10, 0) becomes (-10, 0) and then
    // turns to (0, 10). The other order would give (0, -10).
    const Case cases[] = {
        {"plain offsets",
         {100, 50},
         0,
         {1, 1},
         {10, 20},
         {0, 0},
         {0, 0},
         0,
         {1, 1},
         {1, 2},
         {111, 72}},
        {"anchor shifts the content",
         {0, 0},
         0,
         {1, 1},
         {10, 10},
         {0.5, 0.5},
         {100, 40},
         0,
         {1, 1},
         {0, 0},
         {-40, -10}},
        {"90 degrees clockwise turns +x to -y",
         {0, 0},
         90,
         {1, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         0,
         {1, 1},
         {10, 0},
         {0, -10}},
        {"rotation about the anchor",
         {0, 0},
         0,
         {1, 1},
         {50, 50},
         {0.5, 0.5},
         {20, 20},
         90,
         {1, 1},
         {20, 10},
         {50, 40}},
        {"parent scale", {0, 0}, 0, {2, 3}, {5, 5}, {0, 0}, {0, 0}, 0, {1, 1}, {1, 1}, {12, 18}},
        {"mirrored on x",
         {100, 0},
         0,
         {-1, 1},
         {10, 0},
         {0, 0},
         {0, 0},
         0,
         {1, 1},
         {5, 7},
         {85, 7}},
        {"mirrored child with anchor",
         {0, 0},
         0,
         {1, 1},
         {50, 0},
         {0.5, 0},
         {20, 10},
         0,
         {-1, 1},
         {0, 0},
         {60, 0}},
        {"rotated and mirrored parent",
         {0, 0},
         90,
         {-1, 1},
         {10, 0},
         {0, 0},
         {0, 0},
         0,
         {1, 1},
         {0, 0},
         {0, 10}},
        {"180 degrees and scale 2",
         {10, 10},
         180,
         {2, 2},
         {1, 0},
         {0, 0},
         {0, 0},
         0,
         {1, 1},
         {0, 1},
         {8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = addNode("p");
        parent->setPosition(c.parentPos);
        parent->setRotation(c.parentRotation);
        parent->setScale(c.parentScale.x, c.parentScale.y);
        auto child = Node::create();
        parent->addChild(child);
        child->setPosition(c.childPos);
        child->setAnchorPoint(c.childAnchor);
        child->setContentSize(c.childSize);
        child->setRotation(c.childRotation);
        child->setScale(c.childScale.x, c.childScale.y);

        Vec2 world = child->convertToWorldSpace(c.local);
        // Compared with a tolerance, because the sine and cosine of 90 or 180 degrees are not
        // exact in floating point.
        EXPECT_NEAR(world.x, c.expected.x, 1e-9);
        EXPECT_NEAR(world.y, c.expected.y, 1e-9);
        // Going back must undo the whole chain, so this also checks the inverse for mirrored and
        // rotated nodes.
        Vec2 back = child->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-9);
        EXPECT_NEAR(back.y, c.local.y, 1e-9);
        // The AR forms measure from the anchor.
        Vec2 ar = child->convertToNodeSpaceAR(world);
        // The anchor offset in points is taken off the local point. For "anchor shifts the
        // content" that is 0 - 0.5 * 100 = -50 on x and 0 - 0.5 * 40 = -20 on y.
        EXPECT_NEAR(ar.x, c.local.x - c.childAnchor.x * c.childSize.width, 1e-9);
        EXPECT_NEAR(ar.y, c.local.y - c.childAnchor.y * c.childSize.height, 1e-9);
        // Takes the row's nodes out of the scene, so that the parents of earlier rows do not pile
        // up in it.
        parent->removeFromParent();
    }
}

TEST_F(DirectorFixture, BoundingBoxIsTheContentInTheParentsSpace) {
    auto n = addNode();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5, 0.5});
    n->setPosition(200, 100);
    // The position is that of the anchor, here the centre, so the corner is (200 - 50, 100 - 25).
    EXPECT_EQ(n->getBoundingBox(), engine::Rect(150, 75, 100, 50));
    n->setRotation(90);
    // A quarter turn about the centre swaps width and height: 50 by 100 around (200, 100) starts
    // at (175, 50).
    EXPECT_EQ(n->getBoundingBox(), engine::Rect(175, 50, 50, 100));
    n->setRotation(0);
    n->setScale(-2, 1);  // mirrored: the box is still positive-sized
    // The doubled width of 200 around x = 200 starts at 100. The minus sign must not give a
    // negative width.
    EXPECT_EQ(n->getBoundingBox(), engine::Rect(100, 75, 200, 50));
}

TEST_F(DirectorFixture, UserFieldsIdentityAndDrawState) {
    auto n = addNode();
    EXPECT_TRUE(n->getUserField("onceCallDone_").isNil());
    n->setUserField("onceCallDone_", true);
    n->setUserField("originUIPos", makeList({Value(10), Value(20)}));
    EXPECT_TRUE(n->getUserField("onceCallDone_").asBool());
    EXPECT_EQ(n->getUserField("originUIPos").asTable().length(), 2);
    std::vector<std::string> keys;
    for (const auto& [k, v] : n->getUserFields())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"onceCallDone_", "originUIPos"}));
    // Storing an empty Value removes the field, so the key is gone and does not stay behind with
    // nothing in it.
    n->setUserField("onceCallDone_", Value());
    EXPECT_FALSE(n->hasUserField("onceCallDone_"));

    auto other = Node::create();
    EXPECT_NE(n->getIdentity(), other->getIdentity());
    // Kept as a copy, to show that the identity does not follow the name.
    std::string id = n->getIdentity();
    n->setName("renamed");
    EXPECT_EQ(n->getIdentity(), id);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(id.rfind("Node#", 0), 0u);

    n->setShaderName("gray");
    n->setShaderParam("u_strength", 0.5);
    n->setDrawTag(7);
    EXPECT_EQ(n->getShaderName(), "gray");
    EXPECT_EQ(n->getShaderParam("u_strength").asNumber(), 0.5);
    // Clearing the shader drops its name and its parameters together, but the draw tag does not
    // belong to it and stays.
    n->clearShader();
    EXPECT_EQ(n->getShaderName(), "");
    EXPECT_TRUE(n->getShaderParams().empty());
    EXPECT_EQ(n->getDrawTag(), 7);
}

TEST_F(DirectorFixture, CleanupDecidesWhetherActionsSurviveARemoval) {
    auto a = addNode("a");
    auto b = addNode("b");
    auto mover = Node::create();
    a->addChild(mover);
    // The move covers 60 in one second, so the 30 reached after 30 frames means that a frame is a
    // sixtieth of a second.
    mover->runAction(engine::actions::moveBy(1, {60, 0}));
    director().runFrames(30);
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-9);

    // Re-parented without cleanup: paused while off the scene, then goes on.
    mover->removeFromParent(Cleanup::No);
    // Had the action run on while the node was detached, these ten frames would have brought it to
    // 40.
    director().runFrames(10);
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-9);
    b->addChild(mover);
    director().runFrames(30);
    EXPECT_NEAR(mover->getPositionX(), 60, 1e-9);

    // With cleanup, the action and update hook of the subtree are gone.
    auto child = Node::create();
    mover->addChild(child);
    child->runAction(engine::actions::moveBy(1, {60, 0}));
    int updates = 0;
    child->scheduleUpdate([&](double) { ++updates; });
    // A removal without an argument cleans up, and that reaches down the subtree: the action and
    // the update hook checked here belong to the child, not to the node being removed.
    mover->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isUpdateScheduled());
    // Putting the node back shows that the work was dropped and not merely paused: ten more frames
    // move nothing and call no hook.
    b->addChild(mover);
    director().runFrames(10);
    EXPECT_EQ(child->getPositionX(), 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(DirectorFixture, LayersAndDrawNode) {
    // The size has to be set before the layer is made, because a layer created without a size
    // takes that of the window.
    director().setWinSize({1280, 720});
    auto layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1280, 720));
    auto dim = engine::LayerColor::create({0, 0, 0, 230});
    layer->addChild(dim);
    layer->setCascadeOpacity(Cascade::On);
    layer->setOpacity(128);
    // The layer's opacity is multiplied into the alpha of the fill: 230 * 128 / 255 = 115. The
    // colour channels stay as they were.
    EXPECT_EQ(dim->getFill(), engine::Color4B(0, 0, 0, 115));
    // A size given at creation is used in place of the window's.
    EXPECT_EQ(engine::LayerColor::create({1, 15, 33, 255}, {100, 50})->getContentSize(),
              Size(100, 50));

    auto outline = engine::DrawNode::create();
    outline->drawRect({0, 0}, {1920, 1080}, {255, 0, 0, 255});
    outline->drawLine({0, 0}, {10, 10}, {0, 255, 0, 255}, 2);
    ASSERT_EQ(outline->getPrimitives().size(), 2u);
    // A rectangle is stored as one shape with its four corners in order, so point 2 is the corner
    // opposite the first. Its fill has alpha 0, which leaves the outline alone.
    EXPECT_EQ(outline->getPrimitives()[0].points.size(), 4u);
    EXPECT_EQ(outline->getPrimitives()[0].points[2], Vec2(1920, 1080));
    EXPECT_EQ(outline->getPrimitives()[0].fill.a, 0);
    EXPECT_EQ(outline->getPrimitives()[1].width, 2);
    outline->clear();
    EXPECT_TRUE(outline->getPrimitives().empty());
}

TEST_F(NodeTree, ProtectedChildrenLiveWithTheNodeButStayOutOfTheChildApi) {
    auto a = makeTree();
    auto part = make("part");
    part->setTag(9);
    // A protected child has its parent, enters and exits with it and runs its actions, but the
    // count and the lookups below leave it out.
    a->addProtectedChild(part, -1);
    scene().addChild(a);
    EXPECT_TRUE(part->isRunning());
    EXPECT_TRUE(part->isProtectedChild());
    EXPECT_EQ(part->getParent(), a.get());
    // Just b and d are counted.
    EXPECT_EQ(a->getChildrenCount(), 2u);
    EXPECT_EQ(a->getChildByName("part"), nullptr);
    // The tag 9 would match the part, so this shows that a path does not reach protected children
    // either.
    EXPECT_EQ(a->getChildByPath("9"), nullptr);
    // The parts enter before the children and exit after them.
    EXPECT_EQ(log_,
              (std::vector<std::string>{"enter a", "enter part", "enter b", "enter c", "enter d"}));

    part->runAction(engine::actions::moveBy(0.5, Vec2(10, 0)));
    director().runFrames(30);
    // Half a second is 30 frames, so the move is complete and the whole distance of 10 is covered.
    EXPECT_EQ(part->getPositionX(), 10);

    a->removeChild(part.get());  // not a child: nothing
    // Takes away b with its child c, and d, but must leave the part in place.
    a->removeAllChildren();
    EXPECT_EQ(part->getParent(), a.get());
    // The children just removed have logged their exits; they are cleared so that only the removal
    // of a itself is compared.
    log_.clear();
    scene().removeChild(a.get());
    EXPECT_EQ(log_, (std::vector<std::string>{"exit part", "exit a"}));
    // Ordinary removal ignored the part, so it takes the matching method to detach it and clear
    // its protected mark.
    a->removeProtectedChild(part.get());
    EXPECT_EQ(part->getParent(), nullptr);
    EXPECT_FALSE(part->isProtectedChild());
}

TEST_F(NodeTree, ACloneCopiesTheSubtreeButNotWhatCodeHungOnIt) {
    auto a = Node::create();
    a->setName("a");
    a->setTag(3);
    a->setPosition(10, 20);
    a->setScale(2, 3);
    a->setOpacity(100);
    a->setColor(Color3B(1, 2, 3));
    a->setVisible(false);
    a->setDrawTag(5);
    // A user field is set here and an action is started below, so that the original has something
    // which the clone must not take over.
    a->setUserField("mark", true);
    auto child = Node::create();
    child->setName("child");
    a->addChild(child, 4);
    scene().addChild(a);
    a->runAction(engine::actions::moveBy(1, Vec2(100, 0)));

    Ref<Node> copy = a->clone();
    EXPECT_EQ(copy->getName(), "a");
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_EQ(copy->getPosition(), Vec2(10, 20));
    EXPECT_EQ(copy->getScaleY(), 3);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getColor(), Color3B(1, 2, 3));
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getDrawTag(), 5);
    // The original stands in the scene, but the copy comes back as a detached root for the caller
    // to place.
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_FALSE(copy->hasUserField("mark"));
    EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
    Node* copiedChild = copy->getChildByName("child");
    ASSERT_TRUE(copiedChild);
    // The child has to be a node of its own. Renaming the copied one below and finding the
    // original's name unchanged confirms that the two share nothing.
    EXPECT_NE(copiedChild, child.get());
    EXPECT_EQ(copiedChild->getLocalZOrder(), 4);
    copiedChild->setName("renamed");
    EXPECT_EQ(child->getName(), "child");
}

}  // namespace
