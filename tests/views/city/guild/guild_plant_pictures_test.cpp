// The guild farm drawn in a real window on a virtual display of the test's own (Xvfb), over the
// city's player in a guild whose technology opens two lands. The pictures are kept under
// build/test/views_pictures/; the checks read the pixels of a growing land and a hidden one.

#include <gtest/gtest.h>

#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_plant.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class GuildPlantPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        setPlayer({{"guildId", 5}, {"guildCoin", 1000}});
        merge(makeMap(
            {{"autoStore",
              makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})},
                       {"5", makeMap({{"11",
                                       makeMap({{"level", makeMap({{"1", 3}})},
                                                {"skillLevel",
                                                 makeMap({{"1", makeMap({{"2", 2}})}})}})}})}})}}));
        ui_->switchUI("test.plain");
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    test::WindowPictures pictures_;
};

TEST_F(GuildPlantPictures, AGrowingLandAndAFreeOneWithTheLockedOnesHidden) {
    const int64_t now = static_cast<int64_t>(timetool::getTime());
    merge(makeMap(
        {{"autoStore",
          makeMap({{"3", makeMap({{"62", makeMap({{"1", makeList({0, now - 60, 0})}})}})}})}}));
    ui_->stackUI(GuildPlant::kViewName);
    advance(1);
    auto* farm = dynamic_cast<GuildPlant*>(ui_->getStackViewByName(GuildPlant::kViewName));
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->landState(1).state, 2);
    ASSERT_EQ(farm->landState(3).state, 0);
    const engine::ImageData shot = pictures_.shoot("city.guild.guild_plant");
    ASSERT_EQ(shot.width, 1280);
    // The growing land's picture differs from the free land's, and a hidden land shows the
    // backdrop.
    const Vec2 growing =
        engine::touch::centreOf(*farm->getResourceNode("panel_lands.land1.img_land"));
    const Vec2 free = engine::touch::centreOf(*farm->getResourceNode("panel_lands.land2.img_land"));
    EXPECT_NE(test::WindowPictures::pixel(shot, growing + Vec2(-100, 40)),
              test::WindowPictures::pixel(shot, free + Vec2(-100, 40)));
    const Vec2 hidden =
        engine::touch::centreOf(*farm->getResourceNode("panel_lands.land3.img_land"));
    EXPECT_NE(test::WindowPictures::pixel(shot, hidden + Vec2(-100, 40)),
              test::WindowPictures::pixel(shot, free + Vec2(-100, 40)));
}

}  // namespace
