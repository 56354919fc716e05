// The guild treasure box drawn in a real window on a virtual display of the test's own (Xvfb),
// mid-highlight: an opening of box 3 stopped between its steps. The picture is kept under
// build/test/views_pictures/; the checks read the pixels of the lit box and an unlit one.

#include <gtest/gtest.h>

#include "engine/touch_injection.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_treasure_box.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class GuildBoxPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        setPlayer({{"guildId", 5}, {"militaryExploit", 300}});
        merge(makeMap(
            {{"autoStore", makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})},
                                    {"5", makeMap({{"7", makeMap({{"60003", 2}})}})}})}}));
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

TEST_F(GuildBoxPictures, MidHighlightOneBoxIsLit) {
    startServer(makeMap({{std::string(GuildTBPanel::kLog), makeMap({{"code", 0}})}}));
    ui_->stackUI(GuildTBPanel::kViewName);
    advance(1);
    auto* panel = dynamic_cast<GuildTBPanel*>(ui_->getStackViewByName(GuildTBPanel::kViewName));
    ASSERT_NE(panel, nullptr);
    panel->play(makeMap({{"boxId", 60003}, {"reward", makeMap({{"10002", 50}})}}));
    advance(1.5);  // the 11th step (1.44 s) lit box 1, the 12th is due at 1.54 s
    ASSERT_TRUE(panel->playing());
    const int lit = panel->litBoxShown();
    ASSERT_EQ(lit, 1);
    const engine::ImageData shot = pictures_.shoot("city.guild.guild_treasure_box");
    ASSERT_EQ(shot.width, 1280);
    // The frame shows at the edge of the lit box's icon and not at the unlit one's.
    auto edge = [&](int box) {
        engine::Node* frame = panel->getResourceNode("panel_box.panel_boxes.box" +
                                                     std::to_string(box) + ".img_highlight");
        const Vec2 centre = engine::touch::centreOf(*frame);
        return test::WindowPictures::pixel(shot, centre + Vec2(0, 63));
    };
    EXPECT_NE(edge(1), edge(2));
    EXPECT_EQ(edge(2), edge(4));
}

}  // namespace
