/*
 * Borrows nodes from the battle node pools, hands them back and checks what the pools keep, refuse
 * or let go. Reuse is told by comparing pointers: a get call that returns a node returned earlier
 * must yield the very same object. The tests hold their nodes in Ref handles, so a node can still
 * be inspected after the pools or its parent have dropped it. Skeletons can also come out of
 * gCache, which outlives a single test, so the fixture empties it on the way out.
 */
#include "views/battle/node_pools.h"

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "log_capture.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/spritetool.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using battleview::NodePools;

class NodePoolsTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        parent_ = addNode("parent");
    }
    void TearDown() override {
        gCache.clean();
        UiFixture::TearDown();
    }
    // Runs the pools' clean-up to its end; the frames it gave up.
    int clean() {
        engine::Task task = pools_.cleanAsync();
        int yields = 0;
        // A task that breaks leaves the loop just like one that returns, so the count alone does
        // not tell them apart.
        while (task.resume() == engine::TaskStep::Yielded)
            ++yields;
        return yields;
    }

    NodePools pools_;
    Ref<engine::Node> parent_;
};

constexpr const char* kSkel = "res/spine/common/nowifi/nowifi.skel";

TEST_F(NodePoolsTest, NodesGivenBackAreLentAgainLastInFirstOut) {
    Ref<engine::ImageView> a = pools_.getImage("res/map/sky.astc");
    Ref<engine::ImageView> b = pools_.getImage("res/map/hills.astc");
    parent_->addChild(a);
    // Gives the return something to stop: the five-second delay would otherwise still count as a
    // running action below.
    a->runAction(engine::actions::delay(5));
    pools_.delImage(a.get());
    pools_.delImage(b.get());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(pools_.idleImages(), 2u);
    // The name asked for does not steer the choice. b went back last, so it comes out first and
    // has its hills picture replaced by the sky.
    Ref<engine::ImageView> again = pools_.getImage("res/map/sky.astc");
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->inspectPicture(), "res/map/sky.astc");

    Ref<engine::Node> n = pools_.getNumberNode();
    pools_.delNumberNode(n.get());
    EXPECT_EQ(pools_.getNumberNode(), n);

    // One pool per skeleton path.
    Ref<engine::Node> s = pools_.getSpine(kSkel);
    ASSERT_NE(s, nullptr);
    s->setUserField("__path__", Value(kSkel));
    pools_.delSpine(kSkel, s.get());
    EXPECT_FALSE(s->hasUserField("__path__"));
    EXPECT_EQ(pools_.idleSpines(kSkel), 1u);
    // s lies idle at this point, so a pool that ignored the path would hand it out here.
    EXPECT_NE(pools_.getSpine("res/spine/common/item_glow/item_glow.skel"), s);
    EXPECT_EQ(pools_.getSpine(kSkel), s);
}

TEST_F(NodePoolsTest, APreloadedSkeletonIsLentBeforeOneIsMade) {
    Ref<engine::Node> preloaded = spritetool::create(kSkel);
    gCache.cacheBattleSprite(preloaded, kSkel);
    EXPECT_EQ(pools_.getSpine(kSkel), preloaded);
    // The cache held a single node for this path and the line above took it.
    EXPECT_NE(pools_.getSpine(kSkel), preloaded);
}

TEST_F(NodePoolsTest, MissingAndWrongKindNodesAreIgnoredOnReturn) {
    Ref<engine::Sprite> sprite = engine::Sprite::create();
    parent_->addChild(sprite);
    Ref<engine::ImageView> image = engine::ImageView::create();
    parent_->addChild(image);
    pools_.delImage(nullptr);
    pools_.delImage(sprite.get());
    pools_.delNumberNode(image.get());
    pools_.delSpine(kSkel, image.get());
    pools_.delSpine(kSkel, nullptr);
    EXPECT_EQ(sprite->getParent(), parent_.get());
    EXPECT_EQ(image->getParent(), parent_.get());
    EXPECT_EQ(pools_.idleImages() + pools_.idleNumberNodes() + pools_.idleSpines(kSkel), 0u);
    // An image widget the pools did not make is taken in.
    pools_.delImage(image.get());
    EXPECT_EQ(pools_.getImage("res/map/sky.astc"), image);
}

TEST_F(NodePoolsTest, AfterTheCleanUpANodeGivenBackIsReleasedNotPooled) {
    Ref<engine::ImageView> idle = pools_.getImage("res/map/sky.astc");
    Ref<engine::ImageView> lent = pools_.getImage("res/map/sky.astc");
    pools_.delImage(idle.get());
    parent_->addChild(lent);
    Ref<engine::Node> number = pools_.getNumberNode();
    parent_->addChild(number);
    Ref<engine::Node> spine = pools_.getSpine(kSkel);
    parent_->addChild(spine);
    // Lent nodes count as well: one idle image, one lent image, one number node and one skeleton
    // make 4.
    EXPECT_EQ(pools_.held(), 4u);
    // Taken after the return to the pool, so the test's own handle is in both counts and the
    // difference of 2 is what the pools held.
    const int refs = idle->refCount();

    EXPECT_EQ(clean(), 3);
    EXPECT_TRUE(pools_.gone());
    EXPECT_EQ(pools_.held(), 0u);
    // The pools let go of the idle node; the lent ones live on in their parent.
    EXPECT_EQ(idle->refCount(), refs - 2);
    EXPECT_EQ(lent->getParent(), parent_.get());

    pools_.delImage(lent.get());
    pools_.delNumberNode(number.get());
    // Capturing starts after the image and number returns, so the single warning belongs to the
    // skeleton.
    test::LogCapture log;
    pools_.delSpine(kSkel, spine.get());
    EXPECT_EQ(log.count(LogLevel::Warn, "[why??]"), 1u);
    for (engine::Node* n : {static_cast<engine::Node*>(lent.get()), number.get(), spine.get()})
        EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(pools_.idleImages() + pools_.idleNumberNodes() + pools_.idleSpines(kSkel), 0u);
    // A second clean-up does nothing.
    EXPECT_EQ(clean(), 0);
}

TEST_F(NodePoolsTest, ASkeletonGivenBackWithoutAPathIsLoggedAndReleased) {
    Ref<engine::Node> spine = pools_.getSpine(kSkel);
    parent_->addChild(spine);
    test::LogCapture log;
    pools_.delSpine("", spine.get());
    EXPECT_EQ(log.count(LogLevel::Warn, "delSpineToPool spr not in pool ref:"), 1u);
    EXPECT_EQ(spine->getParent(), nullptr);
    // The node went into no pool, yet it must leave the count of held nodes.
    EXPECT_EQ(pools_.held(), 0u);
    EXPECT_EQ(pools_.idleSpines(""), 0u);
}

}  // namespace
