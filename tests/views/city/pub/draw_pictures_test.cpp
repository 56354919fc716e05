// A ten-draw's result screen drawn in a real window on a virtual display of the test's own
// (Xvfb), as `gameclient --window` draws it: before its two gold heroes are revealed, their slots
// show the quality glow and the buttons are missing; after both reveals the figures stand there
// and the buttons are drawn. The pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "pub_window_fixture.h"
#include "views/city/pub/draw_card_anim_view.h"
#include "views/city/pub/show_new_card_panel.h"

namespace {

using engine::Vec2;

class DrawPictures : public test::PubWindowFixture {};

TEST_F(DrawPictures, ATenDrawBeforeAndAfterItsReveals) {
    start();
    const Value result = makeMap({{"rewardShow", test::results({{30, 1},
                                                                {1, 1},
                                                                {3, 1},
                                                                {5, 1},
                                                                {130, 5},
                                                                {2, 1},
                                                                {4, 1},
                                                                {10001, 500},
                                                                {10, 1},
                                                                {13, 1}})},
                                  {"drawReward", makeMap({{10016, 1000}})}});
    auto* view = open<DrawCardAnimView>(DrawCardAnimView::kViewName, {Value(4), Value(), result});
    ASSERT_NE(view, nullptr);
    advance(2.2);
    const Vec2 gold = centre(*view->slot(1).node) + Vec2(0, 60);
    const Vec2 button = centre(*at("node_again.btn_again"));
    const engine::ImageData before = pictures_.shoot("city.pub.draw_card_anim.covered");
    ASSERT_EQ(before.width, 1280);
    for (int slot : {1, 4}) {
        tapAt("node_items.node_item_" + std::to_string(slot));
        ASSERT_NE(dynamic_cast<ShowNewCardPanel*>(ui_->getStackTopView()), nullptr) << slot;
        advance(3.0);
        tapAt("btn_ok");
    }
    ASSERT_EQ(ui_->getStackTopView(), view);
    ASSERT_TRUE(shown("node_again"));
    advance(0.5);
    const engine::ImageData after = pictures_.shoot("city.pub.draw_card_anim.revealed");
    // The revealed figure stands where the glow was; the buttons are drawn only after.
    EXPECT_NE(test::WindowPictures::pixel(before, gold), test::WindowPictures::pixel(after, gold));
    EXPECT_NE(test::WindowPictures::pixel(before, button),
              test::WindowPictures::pixel(after, button));
}

}  // namespace
