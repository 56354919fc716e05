// The weapon list and both pages of the weapon screen drawn in a real window on a virtual display
// of the test's own (Xvfb), over the shipped content and the city's player holding two weapons.
// The pictures are kept under build/test/views_pictures/ to be looked at; the checks read the
// pixels of a tile, of the forge panel and of the recast panel, and of the weapon choice with its
// selected tile and detail panel.

#include <gtest/gtest.h>

#include <string>

#include "views/city/weapon/weapon_choose.h"
#include "weapon_fixture.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

class WeaponPictures : public test::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        setWeapons(R"({"1": [12, 2, 40, 0, [[1, 20, 32], [9, 2.5, 5]]],
                       "3": [20, 1, 0, 0, [[4, 700, 1500], [9, 3.5, 8]], {"0": [5, 420]}]})");
        setPlayer({{"silver", 100000}});
        setItems({{"651", 8}, {"653", 8}, {"658", 60}, {"5101", 8}, {"657", 30}});
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        WeaponFixture::TearDown();
    }
    static Vec2 centre(const engine::Node& node) { return engine::touch::centreOf(node); }

    test::WindowPictures pictures_;
};

TEST_F(WeaponPictures, TheListAndBothPagesOfTheWeaponScreen) {
    SBView& list = openList();
    advance(1);
    ASSERT_TRUE(list.built(1));
    const engine::ImageData tiles = pictures_.shoot("city.weapon.weapon");
    ASSERT_EQ(tiles.width, 1280);
    // The tile's pedestal stands out from the backdrop beside the list.
    const Vec2 pedestal = centre(*list.tile(1, 0)->getChildByName("img_dizuo"));
    EXPECT_NE(test::WindowPictures::pixel(tiles, pedestal),
              test::WindowPictures::pixel(tiles, {pedestal.x, 1050}));

    WeaponInfo& info = openInfo(1);
    const engine::ImageData forge = pictures_.shoot("city.weapon.weapon_info");
    const Vec2 button = centre(*info.getResourceNode("panel_dz.btn_strengthen"));
    info.changeCZOrDZ(WeaponInfo::Page::ChongZhu);
    info.onCheckBox(1, true);
    advance(0.5);
    const engine::ImageData recast = pictures_.shoot("city.weapon.weapon_info@recast");
    // The forge button gives way to the recast page, whose recast button stands there too; the
    // experience bar is drawn only on the recast page: a point near its start lies in its filled
    // part (40 of the next level's experience).
    const engine::Node& barNode = *info.getResourceNode("panel_cz.bar_exp");
    const Vec2 bar = barNode.convertToWorldSpace(Vec2(10, barNode.getContentSize().height / 2));
    EXPECT_NE(test::WindowPictures::pixel(forge, bar), test::WindowPictures::pixel(recast, bar));
    EXPECT_NE(test::WindowPictures::pixel(forge, button),
              test::WindowPictures::pixel(forge, {button.x, button.y + 200}));
}

TEST_F(WeaponPictures, TheChoiceFramesTheSelectedTileBesideItsDetail) {
    ui_->stackUI(WeaponChoose::kViewName, {Value(1)});
    advance(0.6);
    auto* v = dynamic_cast<WeaponChoose*>(ui_->getStackViewByName(WeaponChoose::kViewName));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->built());
    ASSERT_EQ(v->selected(), 3);
    const engine::ImageData shot = pictures_.shoot("city.weapon.weapon_choose");
    ASSERT_EQ(shot.width, 1280);
    // The frame's border on the selected tile, against the same place of the other tile.
    auto edge = [](const engine::Node& tile) {
        return tile.convertToWorldSpace(Vec2(-4, tile.getContentSize().height / 2));
    };
    EXPECT_NE(test::WindowPictures::pixel(shot, edge(*v->tileOf(3))),
              test::WindowPictures::pixel(shot, edge(*v->tileOf(1))));
    // The wear button of the free weapon stands out from the panel above it.
    const Vec2 button = centre(*v->getResourceNode("panel_detail.btn_wear"));
    EXPECT_NE(test::WindowPictures::pixel(shot, button),
              test::WindowPictures::pixel(shot, {button.x, button.y + 100}));
}

}  // namespace
