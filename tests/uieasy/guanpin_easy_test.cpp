// The kit's official rank helpers over the shipped tables: the constants with the training
// level read from the tables (and again after a reload), and the level icons and title images
// with the level clamped to the ladder.

#include "uieasy/guanpin_easy.h"

#include <gtest/gtest.h>

#include <string>

#include "config/tsv.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "kit_widgets.h"
#include "uieasy/include.h"
#include "uieasy/member_args.h"
#include "uieasy/table.h"

namespace {

class GuanpinKit : public KitWidgets {
protected:
    void TearDown() override {
        uieasy::resetGuanpinConfig();
        KitWidgets::TearDown();
    }
    static std::string spritePicture(const Ref<engine::Node>& n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n.get());
        return sprite ? sprite->getPictureName() : std::string("<not a sprite>");
    }
};

TEST_F(GuanpinKit, TheConstantsReadTheTrainingLevelFromTheTablesUntilAReload) {
    const uieasy::GPConfig& c = uieasy::getGPConfig();
    EXPECT_EQ(c.BuyChallengeID, 10126);
    EXPECT_EQ(c.ChallengeTimesID, 10125);
    EXPECT_EQ(c.JSInstanceId, 10091);
    EXPECT_EQ(c.TZInstanceId, 10092);
    EXPECT_EQ(c.MaxLevel, 15);
    EXPECT_EQ(c.OpenPYLevel, 2);  // `openOfficial` of the shipped row 132
    // Kept until the reset that a reload runs; without the row, 99999.
    tsv::common("function_on").set(132, Value());
    EXPECT_EQ(uieasy::getGPConfig().OpenPYLevel, 2);
    uieasy::resetGuanpinConfig();
    EXPECT_EQ(uieasy::getGPConfig().OpenPYLevel, 99999);
    tsv::common("function_on").set(132, makeMap({{"openOfficial", "7"}}));
    uieasy::resetGuanpinConfig();
    EXPECT_EQ(uieasy::getGPConfig().OpenPYLevel, 99999);
}

TEST_F(GuanpinKit, IconsAndTitlesClampTheLevelToTheLadder) {
    struct Case {
        Value level;
        int shown;
    };
    for (const Case& c : {Case{Value(6), 6}, Case{Value(20), 15}, Case{Value(-3), 0},
                          Case{Value(), 0}, Case{Value("6"), 0}, Case{Value(15), 15}}) {
        SCOPED_TRACE(c.level.describe());
        const std::string n = std::to_string(c.shown);
        EXPECT_EQ(spritePicture(uieasy::createGPLevelIcon(c.level)),
                  "guanpin_yq/" + n + "_alphatest.astc");
        EXPECT_EQ(spritePicture(uieasy::createGPLevelText(c.level)),
                  "guanpin_yq/guanpin_" + n + ".astc");
        Ref<engine::ImageView> image = engine::ImageView::create("guanpin_yq/1_alphatest.astc");
        EXPECT_EQ(uieasy::loadGPLevelIcon(image.get(), c.level), image.get());
        EXPECT_EQ(image->getPictureName(), "guanpin_yq/" + n + "_alphatest.astc");
        uieasy::loadGPLevelText(image.get(), c.level);
        EXPECT_EQ(image->getPictureName(), "guanpin_yq/guanpin_" + n + ".astc");
    }
    EXPECT_EQ(uieasy::loadGPLevelIcon(nullptr, Value(3)), nullptr);
    uieasy::loadGPLevelText(nullptr, Value(3));
}

TEST_F(GuanpinKit, TheTableMembersCallTheHelpers) {
    uieasy::load();
    const uieasy::Table& t = uieasy::table();
    EXPECT_EQ(t.get("getGPConfig").call({}).get("OpenPYLevel"), Value(2));
    const Value twenty(20);
    const Value sprite = t.get("createGPLevelText").call(Args(&twenty, 1));
    EXPECT_EQ(spritePicture(Ref<engine::Node>(uieasy::margs::node(sprite))),
              "guanpin_yq/guanpin_15.astc");
    const Value none[] = {Value(), Value(3)};
    EXPECT_TRUE(t.get("loadGPLevelIcon").call(Args(none, 2)).isNil());
    uieasy::table().clear();
}

}  // namespace
