/*
 * Checks how sprites are made from resource paths, and what is shown when a resource is missing.
 * The kind of node follows from the path's extension, and a mark stored on the node lets later
 * code tell the kinds apart. Other tests cover textures changed on existing nodes, loading in the
 * background, highlighting and its undoing, nine-slice sprites, and a registry of created nodes.
 * The registry is shared state, so the fixture resets it before each test.
 */
#include "utils_ui/ui/spritetool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def/ui_def.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::Color3B;
using engine::Sprite;

class SpritetoolTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        // Stops any recording that an earlier test left running, then starts from a fresh
        // registry. The base fixture is set up before either call.
        spritetool::endCache();
        spritetool::initCache();
    }
};

TEST_F(SpritetoolTest, CreateChoosesTheNodeByTheExtension) {
    enum class Is { Skeleton, Image, Placeholder, Particle, Empty };
    // The marks are 1 for an image, 2 for a skeleton and 3 for a particle system. A missing
    // skeleton is replaced by the default one and keeps mark 2, but a missing image becomes a
    // placeholder with no mark. In "res/a.b/c" the dot belongs to a folder, so the path has no
    // extension and gives an empty sprite, as an unknown extension does.
    const struct {
        std::string path;
        Is kind;
        int mark;  // 0: none
        std::string shows;
    } cases[] = {
        {"res/spine/hero/hero1/hero1.skel", Is::Skeleton, 2, "res/spine/hero/hero1/hero1.skel"},
        {"res/spine/hero/hero1/hero1.json", Is::Skeleton, 2, "res/spine/hero/hero1/hero1.json"},
        {"res/spine/hero/missing/missing.skel", Is::Skeleton, 2,
         "res/spine/common/default_spine/default_spine.skel"},
        {"common_yq/btn_blue.astc", Is::Image, 1, "common_yq/btn_blue.astc"},
        {"common_yq/missing.png", Is::Placeholder, 0, std::string(ui::TEXTURE_UNKNOWN_PATH)},
        {"res/particle/sample_sparkle.plist", Is::Particle, 3, "res/particle/sample_sparkle.plist"},
        {"res/spine/hero/hero1/hero1", Is::Empty, 0, ""},
        {"res/a.b/c", Is::Empty, 0, ""},
        {"res/a.txt", Is::Empty, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each row, so a message logged for one path cannot satisfy the check
        // for another.
        test::LogCapture log;
        Ref<engine::Node> n = spritetool::create(c.path);
        ASSERT_TRUE(n);
        // An unmarked node has no such field, and the default of 0 then matches the table.
        EXPECT_EQ(n->getUserField(kSpriteTypeField).toInt(0), c.mark);
        EXPECT_EQ(isNormalSprite(n.get()), c.mark == 1);
        EXPECT_EQ(isSpineSprite(n.get()), c.mark == 2);
        EXPECT_EQ(isPlistSprite(n.get()), c.mark == 3);
        EXPECT_EQ(n->inspectPicture().value_or(""), c.shows);
        // The comparison works both ways: the message must appear for the placeholder and must not
        // appear for the other kinds, including the replaced skeleton.
        EXPECT_EQ(log.contains("spritetool not find image, path " + c.path),
                  c.kind == Is::Placeholder);
        switch (c.kind) {
            case Is::Skeleton:
                EXPECT_TRUE(dynamic_cast<engine::SkeletonAnimation*>(n.get()));
                break;
            case Is::Particle:
                EXPECT_TRUE(dynamic_cast<engine::ParticleSystem*>(n.get()));
                break;
            // These three share one node class, so the mark and the picture checked above are what
            // separate them.
            case Is::Image:
            case Is::Placeholder:
            case Is::Empty:
                EXPECT_TRUE(dynamic_cast<Sprite*>(n.get()));
                break;
        }
    }
    EXPECT_FALSE(spritetool::create(""));
}

TEST_F(SpritetoolTest, AnImageNameMayBeALoadedFrame) {
    ASSERT_TRUE(
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("res/img/icon/icon.plist"));
    // This name is no path to a file but a frame of the sheet loaded above, so the sheet must be
    // loaded first. The mark is that of an ordinary image.
    auto n = spritetool::create("1001.astc");
    ASSERT_TRUE(isNormalSprite(n.get()));
    auto* s = dynamic_cast<Sprite*>(n.get());
    EXPECT_EQ(s->getPictureSource(), engine::PictureSource::Frame);
    EXPECT_EQ(s->getPictureName(), "1001.astc");
}

TEST_F(SpritetoolTest, TexturesFallBackToThePlaceholder) {
    // An existing path comes back unchanged, and a missing one is swapped for the placeholder's
    // path.
    EXPECT_EQ(spritetool::getResPath("common_yq/btn_blue.astc"), "common_yq/btn_blue.astc");
    EXPECT_EQ(spritetool::getResPath("common_yq/nope.astc"), ui::TEXTURE_UNKNOWN_PATH);

    // An image view takes its picture through loadTextureEx and a sprite through setTextureEx.
    // Both calls accept a general node and find out themselves whether it can show a picture.
    auto view = engine::ImageView::create();
    spritetool::loadTextureEx(view.get(), "common_yq/nope.astc");
    EXPECT_EQ(view->getPictureName(), ui::TEXTURE_UNKNOWN_PATH);
    auto sprite = Sprite::create();
    spritetool::setTextureEx(sprite.get(), "common_yq/btn_blue.astc");
    EXPECT_EQ(sprite->getPictureName(), "common_yq/btn_blue.astc");

    test::LogCapture log;
    auto text = engine::Text::create();
    // A text node can do neither, so each call logs a message and changes nothing else that is
    // checked. The null node must simply be survived.
    spritetool::loadTextureEx(text.get(), "common_yq/btn_blue.astc");
    spritetool::setTextureEx(text.get(), "common_yq/btn_blue.astc");
    spritetool::loadTextureEx(nullptr, "common_yq/btn_blue.astc");
    EXPECT_TRUE(log.contains("Node has not function: loadTexture!"));
    EXPECT_TRUE(log.contains("Node has not function: setTexture!"));
}

TEST_F(SpritetoolTest, ABackgroundLoadCompletesInTheNextFrame) {
    std::vector<std::string> done;
    // Both requests are made before any frame runs, and they must complete in the order they were
    // made.
    for (const char* picture : {"common_yq/btn_blue.astc", "common_yq/nope.astc"})
        spritetool::loadImage(picture, [&](const std::string& path) { done.push_back(path); });
    EXPECT_TRUE(done.empty());
    director().runFrames(1);
    // A missing picture completes too: the caller chooses its fallback.
    EXPECT_EQ(done, (std::vector<std::string>{"common_yq/btn_blue.astc", "common_yq/nope.astc"}));
    // A further frame must not call back again, so each request completes exactly once.
    director().runFrames(1);
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(SpritetoolTest, AtlasFramesFallBackToTheUnknownIcon) {
    // Frames are looked up by name among the loaded sheets, so this has to come before the table
    // is run.
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(
        "res/img/common_icon/common_icon.plist"));
    const struct {
        std::string frame;
        std::string shows;
    } cases[] = {
        {"common_icon/icon_gold.astc", "common_icon/icon_gold.astc"},
        {"common_icon/not_loaded.astc", std::string(ui::UNKNOWN_COMMON_ICON)},
        {"", std::string(ui::UNKNOWN_COMMON_ICON)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        auto sprite = Sprite::create();
        // The same helper serves sprites and image views, so each row is tried on both.
        spritetool::setAltasTexture(sprite.get(), c.frame);
        EXPECT_EQ(sprite->getPictureName(), c.shows);
        auto view = engine::ImageView::create();
        spritetool::setAltasTexture(view.get(), c.frame);
        EXPECT_EQ(view->getPictureName(), c.shows);
        // The fallback icon is a frame too, so the source is the same whether or not the frame was
        // found.
        EXPECT_EQ(view->getPictureSource(), engine::PictureSource::Frame);
    }
}

TEST_F(SpritetoolTest, AHighlightGoesBackToTheBlendAndColourBeforeIt) {
    // The first round has no stored blend and must return to the premultiplied default. The second
    // stores a blend beforehand and must return to that one.
    for (bool origin : {false, true}) {
        SCOPED_TRACE(origin ? "origin blend set" : "no origin blend");
        auto s = Sprite::create("common_yq/btn_blue.astc");
        s->setColor({200, 100, 50});
        if (origin) spritetool::setOriginBlendFunc(*s, BlendFunc::alphaNonPremultiplied());
        // A highlight adds the sprite to what lies behind it, with both factors at One, and sets a
        // colour that depends on the strength: 65, 66, 67 for 2 and 45, 46, 47 for 1.
        spritetool::setHighlight(*s, 2);
        EXPECT_EQ(s->getBlendFunc(), (BlendFunc{BlendFactor::One, BlendFactor::One}));
        EXPECT_EQ(s->getColor(), Color3B(65, 66, 67));
        spritetool::resetHighlight(*s);
        EXPECT_EQ(s->getBlendFunc(),
                  origin ? BlendFunc::alphaNonPremultiplied() : BlendFunc::alphaPremultiplied());
        // The colour from before the highlight has to be remembered when it is set, because the
        // highlight overwrites it.
        EXPECT_EQ(s->getColor(), Color3B(200, 100, 50));
        // A reset sprite can be highlighted again, with another strength.
        spritetool::setHighlight(*s, 1);
        EXPECT_EQ(s->getColor(), Color3B(45, 46, 47));
    }
    // Never highlighted: white.
    auto fresh = Sprite::create();
    fresh->setColor({1, 2, 3});
    spritetool::resetHighlight(*fresh);
    EXPECT_EQ(fresh->getColor(), Color3B::white());
}

TEST_F(SpritetoolTest, TheRegistryRecordsWhatIsCreatedWhileItIsOn) {
    // Three sprites are made before, during and after recording, so a registry that records too
    // early or too late would not hold exactly one.
    auto before = spritetool::create("common_yq/btn_blue.astc");
    spritetool::beginCache();
    EXPECT_TRUE(spritetool::canCache());
    auto during = spritetool::create("common_yq/btn_gray.astc");
    spritetool::endCache();
    auto after = spritetool::create("common_yq/btn_close.astc");
    auto nodes = spritetool::cachedNodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.begin()->second, during);
    // Recording also writes the path onto the node, and a sprite made earlier has no such field.
    EXPECT_EQ(during->getUserField("__path__").toString(), "common_yq/btn_gray.astc");
    EXPECT_TRUE(before->getUserField("__path__").isNil());
    // The registry does not keep nodes alive.
    during.reset();
    // The map returned earlier is emptied along with the test's own reference, so nothing in the
    // test still holds the node when the registry is asked again.
    nodes.clear();
    EXPECT_TRUE(spritetool::cachedNodes().empty());
}

TEST_F(SpritetoolTest, NineSliceSpritesTakeTheirSize) {
    // The rectangle gives the cap insets and the last argument the size to stretch to, so the
    // content size is 300 by 120 whatever the picture measures.
    auto s = spritetool::scale9Create("common_yq/panel_bg.astc", {10, 10, 20, 20}, {300, 120});
    EXPECT_TRUE(s->isScale9Enabled());
    EXPECT_EQ(s->getCapInsets(), engine::Rect(10, 10, 20, 20));
    EXPECT_EQ(s->getContentSize(), engine::Size(300, 120));
    // Confirms that the picture was found, since the insets and size alone do not show that.
    EXPECT_FALSE(s->isPlaceholder());
}

}  // namespace
