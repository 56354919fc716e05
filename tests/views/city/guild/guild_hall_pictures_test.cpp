// The guild hall's four pages drawn in a real window on a virtual display of the test's own
// (Xvfb), over the shipped content and the city's player at the head of a guild. The pictures
// are kept under build/test/views_pictures/ to be looked at; the checks read a few pixels.

#include <gtest/gtest.h>

#include <string>

#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_hall_view.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using Page = GuildHallView::Page;

// Sets up a guild whose data is complete before the first picture is taken: the guild record and
// the members' jobs come from the player's store, the names, levels and log from the loopback
// server.
class GuildHallPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        setPlayer({{"guildId", 5}});
        // Branch 6 holds the guild itself and 5/1 its members by player id. The player, 500012,
        // has job 0 and is the head; the other member has job 2.
        merge(makeMap(
            {{"autoStore",
              makeMap({{"6", makeMap({{"guildId", 5},
                                      {"name", "Fifth Hand"},
                                      {"level", 3},
                                      {"ctbt", 14000},
                                      {"inNotice", "Welcome.a"}})},
                       {"5", makeMap({{"1", makeMap({{"500012", makeMap({{"job", 0}})},
                                                     {"500013", makeMap({{"job", 2}})}})}})}})}}));
        ui_->switchUI("test.plain");
        // Display data is keyed by the same player ids as the jobs above, so that the two can be
        // joined for each member.
        Value shows = makeMap({{"500012", makeMap({{"name", "Me"}, {"level", 30}})},
                               {"500013", makeMap({{"name", "Other"}, {"level", 40}})}});
        Value log = makeMap(
            {{"1", makeMap({{"logTimer", 1767225600}, {"type", 2}, {"playerName", "Other"}})}});
        // The server must know its replies before updateGuildData sends for them, and settle()
        // then waits until the traffic is done. Only after that is the window opened for pictures.
        startServer(
            makeMap({{"guild/getGuildClientMembersShowData",
                      makeMap({{"code", 0}, {"data", makeMap({{"membersShow", shows}})}})},
                     {"guildFunctionLog/getFunctionLog", makeMap({{"code", 0}, {"data", log}})}}));
        uieasy::updateGuildData({}, false);
        ASSERT_TRUE(settle());
        pictures_.open();
    }
    // Undoes the set-up from the inside out: the window closes while the fixture still stands, and
    // the derived lookups are reset last.
    void TearDown() override {
        pictures_.close();
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    test::WindowPictures pictures_;
};

TEST_F(GuildHallPictures, TheFourPages) {
    ui_->stackUI("city.guild.guild_hall");
    advance(1.5);
    auto* hall = dynamic_cast<GuildHallView*>(ui_->getStackViewByName("city.guild.guild_hall"));
    ASSERT_TRUE(hall);
    // The centre of the main panel anchors the sampled area, so the check follows the panel if it
    // moves.
    const engine::Vec2 middle =
        engine::touch::centreOf(*hall->getResourceNode()->getChildByPath("panel_main"));
    engine::ImageData first;
    for (const auto& [page, name] :
         {std::pair{Page::Detail, "members"}, std::pair{Page::MoBai, "worship"},
          std::pair{Page::Log, "log"}, std::pair{Page::Management, "management"}}) {
        SCOPED_TRACE(name);
        hall->choosePage(page);
        ASSERT_TRUE(settle());
        advance(0.3);
        const engine::ImageData shot =
            pictures_.shoot(std::string("city.guild.guild_hall.") + name);
        ASSERT_EQ(shot.width, 1280);
        if (page == Page::Detail) {
            // The members page is the reference for the other three, so it has to stay first in
            // the list.
            first = shot;
            continue;
        }
        // Each page draws something else beside the guild panel.
        bool differs = false;
        // Samples a grid of 20 by 20 points, from the panel's middle to the right (0 to 665) and
        // 300 up and down. One differing pixel is enough and ends both loops.
        for (double dx = 0; dx < 700 && !differs; dx += 35)
            for (double dy = -300; dy < 300 && !differs; dy += 30)
                differs = test::WindowPictures::pixel(shot, {middle.x + dx, middle.y + dy}) !=
                          test::WindowPictures::pixel(first, {middle.x + dx, middle.y + dy});
        EXPECT_TRUE(differs);
    }
}

}  // namespace
