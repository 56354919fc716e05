// The guild warehouse drawn in a real window on a virtual display of the test's own (Xvfb), over
// the city's player as a common member of a guild with a request waiting. The picture is kept
// under build/test/views_pictures/; the checks read the pixels of the selection frame and of the
// request marker.

#include <gtest/gtest.h>

#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_warehouse.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class WarehousePictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        const Value me = uieasy::myPlayerId();
        setPlayer({{"guildId", 5}, {"guildStoreCoin", 400}});
        merge(makeMap(
            {{"autoStore",
              makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})},
                       {"5",
                        makeMap({{"1", makeMap({{me.describe(), makeMap({{"job", 2}})}})},
                                 {"4",
                                  makeMap({{"store", makeMap({{"101", 5}, {"103", 2}, {"105", 8}})},
                                           {"apply",
                                            makeMap({{"k", makeMap({{"playerId", me},
                                                                    {"itemId", 103},
                                                                    {"num", 1}})}})}})}})}})}}));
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

TEST_F(WarehousePictures, TheSelectedIconIsFramedAndTheRequestedOneMarked) {
    ui_->stackUI(WareHouse::kViewName);
    advance(1);
    auto* w = dynamic_cast<WareHouse*>(ui_->getStackViewByName(WareHouse::kViewName));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->selected(), 105);
    const engine::ImageData shot = pictures_.shoot("city.guild.guild_warehouse");
    ASSERT_EQ(shot.width, 1280);
    const auto point = [&](int64_t item, const char* child, Vec2 offset) {
        return engine::touch::centreOf(*nodetool::get(*w->icon(item), child)) + offset;
    };
    // The frame's edge around the selected icon, where the other icons show the grid's backdrop.
    const Vec2 edge(0, 44);
    EXPECT_NE(test::WindowPictures::pixel(shot, point(105, "img_select", edge)),
              test::WindowPictures::pixel(shot, point(101, "img_select", edge)));
    // The marker on the requested item; the same corner of another icon has none.
    EXPECT_NE(test::WindowPictures::pixel(shot, point(103, "img_apply", {0, 0})),
              test::WindowPictures::pixel(shot, point(101, "img_apply", {0, 0})));
}

}  // namespace
