// The god altar drawn in a real window on a virtual display of the test's own (Xvfb) with the
// shipped content: on god 1 (active at level 4) its board shows four lit fragments and its
// attribute nodes their pips; on god 2 (not active) the board is empty and the action button
// stands out of the ground.

#include <gtest/gtest.h>

#include "views/city/pvp/arena_pictures.h"
#include "views/city/shenmojitan/shenmojitan_view.h"

namespace {

using engine::Vec2;

class AltarPictures : public test::ArenaPicturesFixture {
protected:
    SMJTView* openAltar() {
        setRecord(
            ModulesRecord::godModule,
            makeMap({{"god", makeMap({{"1", makeList({4, makeList({17, 20, 15, 16, 19})})}})}}));
        setPlayer({{"spar", 60}});
        ui_->stackUI(SMJTView::kViewName);
        advance(1.0);
        return dynamic_cast<SMJTView*>(ui_->getStackTopView());
    }
};

TEST_F(AltarPictures, GodOneDrawsItsLitFragmentsAndPips) {
    SMJTView* view = openAltar();
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.shenmojitan.shenmojitan_god1");
    ASSERT_EQ(shot.width, 1280);
    // Fragment 4 is lit, fragment 5 is not: the board's ground shows there.
    const Vec2 lit = centre(*view->getResourceNode("node_fragment.img_frag_4"));
    const Vec2 dark = centre(*view->getResourceNode("node_fragment.img_frag_5"));
    EXPECT_NE(pixel(shot, lit), pixel(shot, dark));
    // Attribute 2 holds all five pips, attribute 3 none.
    const Vec2 full = centre(
        *view->getResourceNode("node_attr_level.node_attr_2.node_attr_jingshi.node_jingshi_1"));
    const Vec2 empty = centre(
        *view->getResourceNode("node_attr_level.node_attr_3.node_attr_jingshi.node_jingshi_1"));
    EXPECT_NE(pixel(shot, full), pixel(shot, empty));
}

TEST_F(AltarPictures, GodTwoDrawsAnEmptyBoardAndTheActivation) {
    SMJTView* view = openAltar();
    ASSERT_NE(view, nullptr);
    view->selectGod(1);
    advance(0.5);
    const engine::ImageData shot = pictures_.shoot("city.shenmojitan.shenmojitan_god2");
    const Vec2 first = centre(*view->getResourceNode("node_fragment.img_frag_1"));
    const Vec2 last = centre(*view->getResourceNode("node_fragment.img_frag_9"));
    EXPECT_EQ(pixel(shot, first), pixel(shot, last));
    engine::Node* button = view->getResourceNode("node_active_or_up.img_active_or_up");
    ASSERT_TRUE(button->isVisible());
    const Vec2 at = centre(*button);
    EXPECT_NE(pixel(shot, at), pixel(shot, {at.x, at.y + 120}));
}

}  // namespace
