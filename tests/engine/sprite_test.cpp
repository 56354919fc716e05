/*
 * Checks where sprites get their picture and size from, and how long sprite frames and textures
 * stay cached. A small resource manifest is loaded before each test and supplies the sizes that
 * the tests expect. Loading a sheet puts its frames in a shared cache, sprites made from a frame
 * keep that frame in use, and frames in turn keep their sheet's texture. The last test covers
 * drawing state: blending, tint and nine-slice stretching.
 */
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/placeholders.h"
#include "presentation_fixture.h"

namespace {

using engine::PictureSource;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::TextureCache;

class SpriteTest : public PresentationFixture {
public:
    void SetUp() override {
        PresentationFixture::SetUp();
        // Pictures map to width and height, and frames to x, y, width and height within their
        // sheet. The tests ask for "a.png" although the manifest lists it under "res/". The second
        // picture is 8 x 8, the size expected of the placeholder sprite.
        auto doc = jsonDecode(R"({
            "pictures": {"res/a.png": [10, 20], "res/ui/Resources/3_lingsansucai_yq/weizhi_avatar.astc": [8, 8]},
            "sheets": {
              "one.plist": {"texture": "one.png", "size": [64, 64],
                            "frames": {"f1": [0, 0, 16, 16], "f2": [16, 0, 8, 8]}},
              "two.plist": {"texture": "two.png", "size": [64, 64], "frames": {"g1": [0, 0, 4, 4]}}}})");
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
    }
    SpriteFrameCache& frames() { return SpriteFrameCache::instance(); }
};

TEST_F(SpriteTest, ASpriteShowsAFileOrAFrameOrThePlaceholder) {
    auto a = Sprite::create("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getContentSize(), Size(10, 20));
    EXPECT_EQ(a->inspectPicture(), "a.png");
    // A plain create gives nothing for an unknown picture; createOrPlaceholder below is the call
    // that falls back.
    EXPECT_FALSE(Sprite::create("none.png"));

    EXPECT_FALSE(Sprite::createWithSpriteFrameName("f1"));  // its sheet is not loaded
    ASSERT_TRUE(frames().addSpriteFramesWithFile("one.plist"));
    auto f = Sprite::createWithSpriteFrameName("f1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getPictureSource(), PictureSource::Frame);
    // The size is that of the frame, not of the 64 x 64 sheet, while the texture is the whole
    // sheet's.
    EXPECT_EQ(f->getContentSize(), Size(16, 16));
    EXPECT_EQ(f->getTexture()->getName(), "one.png");

    auto p = Sprite::createOrPlaceholder("none.png");
    EXPECT_TRUE(p->isPlaceholder());
    EXPECT_EQ(p->getPictureName(), engine::placeholders().picture);
    EXPECT_EQ(p->getContentSize(), Size(8, 8));
    EXPECT_FALSE(frames().addSpriteFramesWithFile("none.plist"));
}

TEST_F(SpriteTest, PicturesExistAsFilesOrAsLoadedFrames) {
    EXPECT_TRUE(engine::pictureExists("a.png"));
    EXPECT_FALSE(engine::pictureExists("f1"));
    // A frame name counts as a picture once its sheet is loaded, so the same question has a
    // different answer after this call.
    frames().addSpriteFramesWithFile("one.plist");
    EXPECT_TRUE(engine::pictureExists("f1"));
    EXPECT_FALSE(engine::pictureExists(""));
}

TEST_F(SpriteTest, DroppingUnusedFramesKeepsFramesInUseAndTheKeptSheets) {
    frames().addSpriteFramesWithFile("one.plist");
    frames().addSpriteFramesWithFile("two.plist");
    auto shown = Sprite::createWithSpriteFrameName("f2");
    // Of the three frames, f2 is held by the sprite and g1 belongs to a sheet on the keep list,
    // which leaves f1. The sheet "one.plist" still counts as loaded because f2 remains.
    EXPECT_EQ(frames().removeUnusedSpriteFrames({"two.plist"}), 1u);  // f1
    EXPECT_FALSE(frames().hasSpriteFrame("f1"));
    EXPECT_TRUE(frames().hasSpriteFrame("f2"));
    EXPECT_TRUE(frames().hasSpriteFrame("g1"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("one.plist"));

    // Once the sprite is gone its frame goes too, and with it the sheet.
    shown.reset();
    // No keep list this time, so g1 goes along with f2. Frames have to be dropped before textures,
    // since a texture is unused only when no frame refers to it.
    EXPECT_EQ(frames().removeUnusedSpriteFrames(), 2u);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("one.plist"));
    EXPECT_EQ(frames().frameCount(), 0u);
    // The sheets' textures were held by their frames alone.
    EXPECT_EQ(TextureCache::instance().removeUnusedTextures(), 2u);
}

TEST_F(SpriteTest, BlendTintAndNineSliceAreState) {
    auto s = Sprite::create("a.png");
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::alphaPremultiplied());
    s->setBlendFunc(engine::BlendFunc::additive());
    s->setColor(engine::Color3B(65, 66, 67));
    s->setScale9Enabled(true);
    // The middle part spans x 2..8 and y 2..18 of the 10 x 20 picture, which leaves a border of 2
    // on all four sides.
    s->setCapInsets(engine::Rect(2, 2, 6, 16));
    s->setContentSize(Size(100, 40));
    // The copy is taken while nine-slice is on, so it has to carry the stretched size and the
    // insets too.
    auto copy = refCast<Sprite>(s->clone());
    EXPECT_EQ(copy->getBlendFunc(), engine::BlendFunc::additive());
    EXPECT_EQ(copy->getColor(), engine::Color3B(65, 66, 67));
    EXPECT_EQ(copy->getContentSize(), Size(100, 40));
    EXPECT_EQ(copy->getCapInsets(), engine::Rect(2, 2, 6, 16));
    // Without nine-slice the sprite gives up the size that was set and returns to the picture's
    // own.
    s->setScale9Enabled(false);
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
}

}  // namespace
