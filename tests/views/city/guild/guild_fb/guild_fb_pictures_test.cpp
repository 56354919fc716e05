// The guild boss event's main screen and boss screen drawn in a real window on a virtual display
// of the test's own (Xvfb), over the shipped content and a guild at round 2. The pictures are
// kept under build/test/views_pictures/ to be looked at; the checks read a few pixels.

#include <gtest/gtest.h>

#include <string>

#include "uieasy/guild_fb_easy.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_fb/guild_fb_boss_view.h"
#include "views/city/guild/guild_fb/guild_fb_view.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

Value eventData() {
    Value tsv = makeTable();
    for (int64_t b = 1; b <= 5; ++b)
        tsv.set("1_" + std::to_string(b),
                makeList({1, b, 50000, 2, makeMap({{"10001", 5000}}), makeMap({{"10002", 100}}), 1,
                          130101, 1, 0, 0, "1902,1,1,60,2"}));
    return makeMap(
        {{"bossTsv", tsv},
         {"instanceConfig", makeList({1767139200, 1767484800, 1, 20, 5, 3, 1, 1, 1, 1, 3})},
         {"rank", 2}});
}

class GuildFBPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"guildId", 5}});
        const Value hp =
            makeMap({{"1", 0}, {"2", 32000}, {"3", 41000}, {"4", 45000}, {"5", 48000}});
        const Value max =
            makeMap({{"1", 50000}, {"2", 50000}, {"3", 50000}, {"4", 50000}, {"5", 50000}});
        merge(makeMap(
            {{"autoStore",
              makeMap(
                  {{"6", makeMap({{"guildId", 5}, {"level", 3}})},
                   {"5", makeMap({{"12", makeMap({{"roundId", 1},
                                                  {"configId", 1},
                                                  {"hp", hp},
                                                  {"hpMax", max}})}})},
                   {"3", makeMap({{"68", makeMap({{"times", 3}, {"costPveStamina", 40}})}})}})}}));
        uieasy::setGuildFBServerData(eventData());
        ui_->switchUI("test.plain");
        startServer();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        uieasy::resetGuildFBData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    test::WindowPictures pictures_;
};

TEST_F(GuildFBPictures, TheMainScreenAndTheBossScreen) {
    ui_->stackUI(GuildFBView::kViewName);
    advance(2);
    auto* main = dynamic_cast<GuildFBView*>(ui_->getStackViewByName(GuildFBView::kViewName));
    ASSERT_TRUE(main);
    const engine::ImageData page = pictures_.shoot(std::string(GuildFBView::kViewName));
    ASSERT_EQ(page.width, 1280);
    // The defeated mark of boss 1 stands out from the ground beside its slot.
    const Vec2 mark =
        engine::touch::centreOf(*main->getResourceNode("panel_bg.node_boss_1.img_fucked"));
    EXPECT_NE(test::WindowPictures::pixel(page, mark),
              test::WindowPictures::pixel(page, {mark.x, mark.y + 260}));

    ui_->stackUI(GuildFBBossView::kViewName, {Value(int64_t{1902}), Value(int64_t{2})});
    advance(1.5);
    auto* boss =
        dynamic_cast<GuildFBBossView*>(ui_->getStackViewByName(GuildFBBossView::kViewName));
    ASSERT_TRUE(boss);
    const engine::ImageData bossPage = pictures_.shoot(std::string(GuildFBBossView::kViewName));
    // The fight button differs from the same place of the main screen.
    const Vec2 fight = engine::touch::centreOf(*boss->getResourceNode("btn_fight"));
    EXPECT_NE(test::WindowPictures::pixel(bossPage, fight),
              test::WindowPictures::pixel(page, fight));
}

}  // namespace
