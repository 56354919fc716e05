// The join screen and the guild settings drawn in a real window on a virtual display of the
// test's own (Xvfb), over the shipped content and the city's player. The pictures are kept under
// build/test/views_pictures/ to be looked at; the checks read a few pixels.

#include <gtest/gtest.h>

#include "engine/ui/list_view.h"
#include "views/city/guild/guild_join_view.h"
#include "views/city/guild/guild_panels_fixture.h"
#include "views/city/guild/guild_setting_panel.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

Value offered(int64_t id, const char* name, int64_t verify, int64_t members) {
    return makeMap({{"guildId", id},
                    {"name", name},
                    {"avatar", id},
                    {"level", 3},
                    {"membersNum", members},
                    {"maxMembersNum", 20},
                    {"minLevel", 10},
                    {"verify", verify},
                    {"outNotice", "Warriors of the north, all welcome.a"}});
}

class GuildJoinPictures : public test::GuildPanelsFixture {
protected:
    void SetUp() override {
        GuildPanelsFixture::SetUp();
        startServer(makeMap(
            {{"guild/openSearchPage",
              test::okReply(makeMap({{"list", makeList({offered(5, "Demo Guild", 0, 6),
                                                        offered(6, "Silver Hands", 1, 12),
                                                        offered(7, "Closed Circle", 2, 3)})}}))}}));
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        GuildPanelsFixture::TearDown();
    }

    test::WindowPictures pictures_;
};

TEST_F(GuildJoinPictures, TheJoinScreenAndTheSettings) {
    ui_->stackUI(Guild::kViewName);
    ASSERT_TRUE(settle());
    advance(1.5);
    auto* join = dynamic_cast<Guild*>(ui_->getStackViewByName(Guild::kViewName));
    ASSERT_TRUE(join);
    ASSERT_EQ(join->list()->getItems().size(), 3u);
    const engine::ImageData list = pictures_.shoot("city.guild.guild_join");
    ASSERT_EQ(list.width, 1280);
    // An enabled apply button differs from the disabled one of the closed guild.
    auto applyOf = [&](size_t row) {
        return engine::touch::centreOf(
            *join->list()->getItems().at(row)->getChildByPath("btn_apply"));
    };
    EXPECT_NE(test::WindowPictures::pixel(list, applyOf(0)),
              test::WindowPictures::pixel(list, applyOf(2)));
    clearScreens();

    merge(test::guildMembership(
        0, makeMap({{"name", "Demo Guild"}, {"avatar", 3}, {"verify", 1}, {"minLevel", 20}})));
    ui_->stackUI(GuildSettingPanel::kViewName);
    advance(1.5);
    auto* settings =
        dynamic_cast<GuildSettingPanel*>(ui_->getStackViewByName(GuildSettingPanel::kViewName));
    ASSERT_TRUE(settings);
    const engine::ImageData page = pictures_.shoot("city.guild.guild_setting");
    // The save button stands out from the panel beside it.
    const Vec2 save = engine::touch::centreOf(
        *settings->getResourceNode()->getChildByPath("panel_setting.btn_save"));
    EXPECT_NE(test::WindowPictures::pixel(page, save),
              test::WindowPictures::pixel(page, {save.x + 250, save.y}));
}

}  // namespace
