// The guild scene and the technology screen drawn in a real window on a virtual display of the
// test's own (Xvfb), over the shipped content and the city's player in a guild. The pictures are
// kept under build/test/views_pictures/ to be looked at; the checks read a few pixels.

#include <gtest/gtest.h>

#include <string>

#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_technology_view.h"
#include "views/city/guild/guild_view.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

class GuildPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"guildId", 5}, {"guildCoin", 1000}});
        merge(makeMap(
            {{"autoStore",
              makeMap({{"6", makeMap({{"guildId", 5}, {"level", 3}, {"ctbt", 14000}})},
                       {"5", makeMap({{"1", makeMap({{"500012", makeMap({{"job", 0}})}})},
                                      {"11",
                                       makeMap({{"level", makeMap({{"1", 3}, {"2", 3}})},
                                                {"skillLevel",
                                                 makeMap({{"1", makeMap({{"2", 2}})}})}})}})}})}}));
        ui_->switchUI("test.plain");
        startServer();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    test::WindowPictures pictures_;
};

TEST_F(GuildPictures, TheSceneAndTheTechnologyScreen) {
    ui_->stackUI("city.guild.guild");
    advance(1.5);
    auto* scene = dynamic_cast<GuildView*>(ui_->getStackViewByName("city.guild.guild"));
    ASSERT_TRUE(scene);
    const engine::ImageData ground = pictures_.shoot("city.guild.guild");
    ASSERT_EQ(ground.width, 1280);
    // The hall button stands out from the ground beside it.
    const Vec2 hall = engine::touch::centreOf(*scene->getResourceNode()->getChildByPath("btn_yj"));
    EXPECT_NE(test::WindowPictures::pixel(ground, hall),
              test::WindowPictures::pixel(ground, {hall.x, hall.y + 200}));

    ui_->stackUI("city.guild.guild_technology");
    advance(1.5);
    auto* tech =
        dynamic_cast<GuildTechnologyView*>(ui_->getStackViewByName("city.guild.guild_technology"));
    ASSERT_TRUE(tech);
    const engine::ImageData page = pictures_.shoot("city.guild.guild_technology");
    // A skill node differs from the same place of the scene below.
    const Vec2 node = engine::touch::centreOf(*tech->skillNode(2));
    EXPECT_NE(test::WindowPictures::pixel(page, node), test::WindowPictures::pixel(ground, node));
}

}  // namespace
