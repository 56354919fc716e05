// The trick list, a locked and an unlocked trick detail and the part panel drawn in a real window
// on a virtual display of the test's own (Xvfb), over the shipped content and the city's player
// holding trick 1 at star 1. The pictures are kept under build/test/views_pictures/ to be looked
// at; the checks read the pixels of a cell, of the centre and of the part panel, and of the team's
// trick selection with its focus frame and board.

#include <gtest/gtest.h>

#include <string>

#include "trick_fixture.h"
#include "views/city/trick/trick_select_panel.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

class TrickPictures : public test::TrickFixture {
protected:
    void SetUp() override {
        TrickFixture::SetUp();
        setTricks(R"({"1": [1, {"11": 6, "12": 6, "13": 5}]})");
        setPlayer({{"silver", 100000}, {"gold", 300}});
        setItems({{"671", 20}});
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        TrickFixture::TearDown();
    }
    static Vec2 centre(const engine::Node& node) { return engine::touch::centreOf(node); }

    test::WindowPictures pictures_;
};

TEST_F(TrickPictures, TheListALockedAndAnUnlockedDetailAndThePartPanel) {
    TrickView& list = openList();
    const engine::ImageData cells = pictures_.shoot("city.trick.trick");
    ASSERT_EQ(cells.width, 1280);
    // The cell's backing stands out from the backdrop below the list.
    const Vec2 cell = centre(*list.shownCells()[0]->getChildByName("img_cell_bg"));
    EXPECT_NE(test::WindowPictures::pixel(cells, cell),
              test::WindowPictures::pixel(cells, {cell.x, 30}));

    TrickDetailView* unlocked = openDetail(1);
    ASSERT_NE(unlocked, nullptr);
    const engine::ImageData open = pictures_.shoot("city.trick.trick_detail");
    const Vec2 button = centre(*unlocked->getResourceNode("panel_star_up.btn_star_up"));
    clearScreens();
    TrickDetailView* locked = openDetail(3);
    ASSERT_NE(locked, nullptr);
    const engine::ImageData shut = pictures_.shoot("city.trick.trick_detail@locked");
    // The locked trick shows the obtain button where the unlocked one has its star-up button.
    EXPECT_NE(test::WindowPictures::pixel(open, button), test::WindowPictures::pixel(shut, button));

    TrickPartPanel* part = openPart(1, 13);
    ASSERT_NE(part, nullptr);
    const engine::ImageData panel = pictures_.shoot("city.trick.trick_part");
    const Vec2 levelUp = centre(*part->getResourceNode("panel_main.btn_level_up"));
    EXPECT_NE(test::WindowPictures::pixel(panel, levelUp),
              test::WindowPictures::pixel(shut, levelUp));
}

TEST_F(TrickPictures, TheSelectionFramesTheFocusedCellBesideItsBoard) {
    ui_->stackUI(TrickSelectPanel::kViewName, {Value(1)});
    advance(0.6);
    auto* v = dynamic_cast<TrickSelectPanel*>(ui_->getStackViewByName(TrickSelectPanel::kViewName));
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->unlockedCells().size(), 1u);
    ASSERT_FALSE(v->lockedCells().empty());
    const engine::ImageData shot = pictures_.shoot("city.trick.trick_select");
    ASSERT_EQ(shot.width, 1280);
    // The frame's border beside the focused cell, against the same place of a locked cell.
    auto corner = [](const engine::Node& cell) {
        return cell.convertToWorldSpace(Vec2(-4, cell.getContentSize().height / 2));
    };
    EXPECT_NE(test::WindowPictures::pixel(shot, corner(*v->unlockedCells()[0])),
              test::WindowPictures::pixel(shot, corner(*v->lockedCells()[0])));
    // The unload button of the team's trick stands out from the board around it.
    const Vec2 button = centre(*v->getResourceNode("panel_board.btn_unload"));
    EXPECT_NE(test::WindowPictures::pixel(shot, button),
              test::WindowPictures::pixel(shot, {button.x, button.y + 120}));
}

}  // namespace
