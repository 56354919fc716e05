/*
 * Checks how the resource manifest answers questions about pictures, sheet frames and other files,
 * and how it takes new data. The tests load JSON into the one shared instance and then query it,
 * directly or through contentAvailable. A refused load must leave the earlier data in place, and
 * the last test reads the shipped manifest instead of inline JSON.
 */
#include "engine/resource_manifest.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "presentation_fixture.h"

namespace {

using engine::ResourceManifest;
using engine::Size;

class Manifest : public PresentationFixture {
public:
    ResourceManifest& manifest() { return ResourceManifest::instance(); }
    // A failed assertion in here ends only this helper, and the calling test runs on with whatever
    // the manifest held before.
    void install(std::string_view json) {
        auto doc = jsonDecode(json);
        ASSERT_TRUE(doc) << doc.error().message;
        auto r = manifest().loadFromValue(*doc);
        ASSERT_TRUE(r) << r.error().message;
    }
};

TEST_F(Manifest, AnswersExistenceAndSizeForPicturesAndSheetFrames) {
    install(R"({
        "pictures": {"res/ui/Resources/common_yq/btn.astc": [220, 84], "res/img/a.png": [10, 20]},
        "sheets": {"res/img/icon/icon.plist": {"texture": "res/img/icon/icon.astc", "size": [64, 64],
                   "frames": {"1001.astc": [0, 32, 16, 16]}}},
        "files": ["res/sound/ui/button_click.mp3"]})");
    // By package path, and by the picture folders.
    EXPECT_EQ(manifest().pictureSize("res/img/a.png"), Size(10, 20));
    // A short name is also looked up below the picture folders: "img/a.png" is found under "res/",
    // and "common_yq/btn.astc" under "res/ui/Resources/". resolvePicture gives back the full
    // package path.
    EXPECT_EQ(manifest().pictureSize("img/a.png"), Size(10, 20));
    EXPECT_EQ(manifest().pictureSize("common_yq/btn.astc"), Size(220, 84));
    EXPECT_EQ(manifest().resolvePicture("common_yq/btn.astc"),
              "res/ui/Resources/common_yq/btn.astc");
    EXPECT_FALSE(manifest().hasPicture("common_yq/none.astc"));
    EXPECT_FALSE(manifest().hasPicture(""));

    auto frame = manifest().findFrame("1001.astc");
    ASSERT_TRUE(frame);
    // The result pairs the sheet with the frame, so a caller learns which plist the frame came
    // from as well as its rectangle.
    EXPECT_EQ(frame->first->file, "res/img/icon/icon.plist");
    EXPECT_EQ(frame->second.rect, engine::Rect(0, 32, 16, 16));
    EXPECT_FALSE(manifest().findFrame("1002.astc"));
    // A frame is not a picture file.
    EXPECT_FALSE(manifest().hasPicture("1001.astc"));

    EXPECT_TRUE(engine::contentAvailable("res/sound/ui/button_click.mp3"));
    // The JSON installed above does not list this file, so contentAvailable must look further than
    // the loaded manifest.
    EXPECT_TRUE(engine::contentAvailable("res/manifest.json"));  // shipped
    EXPECT_FALSE(engine::contentAvailable("res/sound/ui/none.mp3"));
    // A path that climbs out with ".." is refused, even though the same name without it is
    // available.
    EXPECT_FALSE(engine::contentAvailable("../res/manifest.json"));
}

TEST_F(Manifest, AnInvalidManifestIsRefusedAndTheOldOneStays) {
    // This picture marks the old data; the loop looks for it after each refused load.
    install(R"({"pictures": {"a.png": [1, 2]}})");
    struct Case {
        const char* json;
        const char* message;
    };
    // The messages name the entry at fault. A size with a missing number and one with a negative
    // number give the same text, and a frame needs all four numbers, so [0, 0] is refused.
    const Case cases[] = {
        {R"(3)", "manifest: not an object"},
        {R"({"pictures": {"b.png": [1]}})", "manifest: picture b.png needs [width, height]"},
        {R"({"pictures": {"b.png": [1, -2]}})", "manifest: picture b.png needs [width, height]"},
        {R"({"sheets": {"s.plist": {"size": [1, 1], "frames": {}}}})",
         "manifest: sheet s.plist needs a texture and its [width, height]"},
        {R"({"sheets": {"s.plist": {"texture": "s.png", "size": [1, 1], "frames": {"f": [0, 0]}}}})",
         "manifest: frame f of s.plist needs [x, y, w, h]"},
        {R"({"files": [1]})", "manifest: files holds a non-text entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = manifest().loadFromValue(*jsonDecode(c.json));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, c.message);
        // A load that cleared the old entries before checking the new ones would fail here.
        EXPECT_TRUE(manifest().hasPicture("a.png"));
    }
}

TEST_F(Manifest, TheShippedManifestHoldsThePlaceholdersAndEverySound) {
    ASSERT_TRUE(manifest().load());
    EXPECT_TRUE(manifest().hasPicture("3_lingsansucai_yq/weizhi_avatar.astc"));
    // This frame is found by a name with a folder in it, unlike the bare "1001.astc" above.
    EXPECT_TRUE(manifest().findFrame("common_icon/weizhi_avatar.astc"));
    for (const char* sound : {"res/sound/ui/button_click.mp3", "res/sound/ui/button_close.mp3",
                              "res/sound/music/main_scene.mp3", "res/sound/music/battle_6.mp3"}) {
        SCOPED_TRACE(sound);
        EXPECT_TRUE(manifest().hasFile(sound));
    }
}

}  // namespace
