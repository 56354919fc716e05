// The sample's battle chain drawn in a real window on a virtual display of the test's own
// (Xvfb), as `gameclient --window --battle` draws the guide's record: the hand over the first
// hero's entry and the speech bubble. The picture is kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "battle/battle_data_check.h"
#include "newbie_guide_fixture.h"
#include "window_pictures.h"

namespace {

class GuidePictures : public test::GuideFixture {
public:
    void SetUp() override {
        GuideFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        GuideFixture::TearDown();
    }

    test::WindowPictures pictures_;
};

TEST_F(GuidePictures, TheFirstBattleShowsTheHandAndTheBubble) {
    startServer();
    auto read = battle::readBattleRecord(std::string(GAME_FIXTURES_DIR) +
                                         "/battle/guide_first_battle.json");
    ASSERT_TRUE(read.ok()) << read.error().message;
    ui_->switchUI("battle.view", {*read});
    ASSERT_TRUE(test::pumpUntil([&] { return chain() != nullptr; }, 600, 0.02));
    NewbieGuide* c = chain();
    ASSERT_TRUE(test::pumpUntil(
        [&] { return c->currentId() == 104 && c->hand() && c->hand()->isVisible(); }, 200, 0.02));
    advance(0.3);
    ASSERT_NE(c->talkPanel(), nullptr);
    const engine::Vec2 hand = c->hand()->getPosition();
    const engine::Vec2 bubble = c->talkPanel()->getPosition() + engine::Vec2(200, 0);
    const engine::ImageData before = pictures_.shoot("guide_battle");
    // The same frame without the guide's nodes: the hand and the bubble are what changed there.
    c->hand()->setVisible(false);
    c->talkPanel()->setVisible(false);
    const engine::ImageData after = pictures_.shoot("guide_battle_hidden");
    EXPECT_NE(test::WindowPictures::pixel(before, hand + engine::Vec2(20, -40)),
              test::WindowPictures::pixel(after, hand + engine::Vec2(20, -40)));
    EXPECT_NE(test::WindowPictures::pixel(before, bubble),
              test::WindowPictures::pixel(after, bubble));
}

}  // namespace
