// The garrison camp drawn in a real window on a virtual display of the test's own (Xvfb), over
// the city's player in a guild: the own tab with one lent hero beside the empty slots, and the
// hero chooser with a lent hero marked. The pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/touch_injection.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_camp.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

// The id is also spelled out as text in the garrison key "500012_19" below, so the two have to
// change together.
constexpr int64_t kMe = 500012;

// The array is positional, so its order and length matter. Only the card id varies; quality 3,
// level 20 and an idle play state (the last 0) are the same for each hero.
Value hero(int64_t cardId) {
    return makeList({cardId, 3, 0, 3, 20, "0", makeList({1, 0, 0, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 9000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

class GuildCampPictures : public test::CityFixture {
protected:
    // Player and guild record both carry guild id 5. The window opens last, once data and base
    // scene are in place.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        setPlayer({{"guildId", 5}});
        // Whole seconds, because the garrison's enterTimer below is counted back from this value.
        const double now = std::floor(timetool::getTime());
        // Hero 19 appears twice, among the player's heroes under "2" and in the garrison record
        // under "5", which makes it the lent one. Hero 10 appears only under "2" and stays free.
        merge(makeMap(
            {{"autoStore",
              makeMap(
                  {{"6", makeMap({{"guildId", 5}, {"name", "G"}})},
                   {"2", makeMap({{"19", hero(19)}, {"10", hero(10)}})},
                   {"5", makeMap({{"5", makeMap({{"500012_19",
                                                  makeMap({{"player", makeMap({{"playerId", kMe},
                                                                               {"name", "Ann"}})},
                                                           {"hero", hero(19)},
                                                           {"enterTimer", now - 4000},
                                                           {"rentTimes", 3},
                                                           {"silverShow", 900}})}})}})}})}}));
        ui_->switchUI("test.plain");
        pictures_.open();
    }
    // The window closes while the fixture is still up. The derived lookups are dropped last, so
    // none carry over into the next test.
    void TearDown() override {
        pictures_.close();
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    test::WindowPictures pictures_;
};

TEST_F(GuildCampPictures, TheOwnTabShowsTheLentHeroBesideTheEmptySlots) {
    ui_->stackUI(CampPanel::kViewName);
    advance(1);
    auto* camp = dynamic_cast<CampPanel*>(ui_->getStackViewByName(CampPanel::kViewName));
    ASSERT_NE(camp, nullptr);
    // With one garrison lent, three slots leave at least one empty slot to compare with.
    ASSERT_EQ(camp->slotCount(), 3u);
    const engine::ImageData shot = pictures_.shoot("city.guild.guild_camp");
    ASSERT_EQ(shot.width, 1280);
    // The lent hero's retrieve button stands where an empty slot shows nothing.
    const Vec2 retrieve = engine::touch::centreOf(
        *camp->getResourceNode("panel_camp.page_my.node_slots.slot1.btn_retrieve"));
    // Shifting by the distance between two slots lands on the same spot inside the neighbour. With
    // slots at x 100 and 400, for example, the point moves 300 to the right and keeps its y.
    const Vec2 emptyRow =
        retrieve + Vec2(camp->slot(1)->getPositionX() - camp->slot(0)->getPositionX(), 0);
    EXPECT_NE(test::WindowPictures::pixel(shot, retrieve),
              test::WindowPictures::pixel(shot, emptyRow));
}

TEST_F(GuildCampPictures, TheChooserMarksTheLentHero) {
    // The view takes one argument, a list of pairs whose first element is a garrison key. The card
    // id 19 after the underscore decides which cell is marked.
    ui_->stackUI(GuildSelectHeroView::kViewName,
                 {makeList({makeList({"500012_19", makeTable()})})});
    advance(1);
    auto* chooser =
        dynamic_cast<GuildSelectHeroView*>(ui_->getStackViewByName(GuildSelectHeroView::kViewName));
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->cell(19), nullptr);
    ASSERT_NE(chooser->cell(10), nullptr);
    const engine::ImageData shot = pictures_.shoot("city.guild.guild_select_hero");
    const Vec2 lent = engine::touch::centreOf(*chooser->cell(19));
    const Vec2 free = engine::touch::centreOf(*chooser->cell(10));
    EXPECT_NE(test::WindowPictures::pixel(shot, lent), test::WindowPictures::pixel(shot, free));
}

}  // namespace
