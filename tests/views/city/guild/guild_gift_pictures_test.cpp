// The gift screen drawn in a real window on a virtual display of the test's own (Xvfb), for a
// member of guild 5 with another member's ask and the player's own. The pictures are kept under
// build/test/views_pictures/; the checks read the pixels of the two rows' gift buttons.

#include <gtest/gtest.h>

#include "engine/touch_injection.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_gift.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class GuildGiftPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        setPlayer({{"guildId", 5}, {"guildCoin", 1000}});
        const int64_t now = static_cast<int64_t>(timetool::getTime());
        merge(makeMap(
            {{"autoStore",
              makeMap(
                  {{"1", makeMap({{"101", 3}})},
                   {"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})},
                   {"5",
                    makeMap({{"10", makeMap({{"1", makeList({500013, now - 60, 101, 1, 4})},
                                             {"2", makeList({500012, now, 122, 0, 4})}})}})}})}}));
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

TEST_F(GuildGiftPictures, AnOtherMembersAskShowsItsGiftButtonAndTheOwnAskNone) {
    ui_->stackUI(GuildGiftView::kViewName);
    advance(1);
    auto* view = dynamic_cast<GuildGiftView*>(ui_->getStackViewByName(GuildGiftView::kViewName));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->shownAsks().size(), 2u);
    engine::Widget* mine = view->rowOf(Value(2));
    engine::Widget* other = view->rowOf(Value(1));
    ASSERT_TRUE(mine && other);
    const engine::ImageData shot = pictures_.shoot("city.guild.guild_gift");
    ASSERT_EQ(shot.width, 1280);
    // The other member's row shows its button where the own row shows the row's backing.
    engine::Node* button = other->getChildByName("btn_gift");
    ASSERT_TRUE(button);
    const Vec2 shown = engine::touch::centreOf(*button);
    engine::Node* hiddenButton = mine->getChildByName("btn_gift");
    ASSERT_TRUE(hiddenButton);
    ASSERT_FALSE(hiddenButton->isVisible());
    const Vec2 hidden = engine::touch::centreOf(*hiddenButton);
    EXPECT_NE(test::WindowPictures::pixel(shot, shown), test::WindowPictures::pixel(shot, hidden));
}

}  // namespace
