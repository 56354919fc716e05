// The tower's entrance and floor screen drawn in a real window on a virtual display of the
// test's own (Xvfb), over the shipped content. The pictures are kept under
// build/test/views_pictures/; the checks read the pixels of a locked and an open tower, and of
// the guard's place with and without a guard.

#include <gtest/gtest.h>

#include <string>

#include "views/city/city_fixture.h"
#include "views/city/liliansuo/liliansuo_wdsy.h"
#include "views/city/liliansuo/liliansuo_wdsy_entrance.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class TowerPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        ui_->switchUI("test.plain");
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    void setPassed(int64_t passed) {
        setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeMap({{"1", passed}})}}));
    }

    test::WindowPictures pictures_;
};

TEST_F(TowerPictures, TheEntranceGreysTheLockedTowers) {
    // Tower 2 locked behind tower 1 at 4 floors, then open once tower 1 is complete.
    auto shoot = [&](int64_t passed, const std::string& name) {
        setPassed(passed);
        ui_->stackUI(WDSYEntranceView::kViewName, {Value(23)});
        advance(1);
        auto* entrance = dynamic_cast<WDSYEntranceView*>(ui_->getStackTopView());
        EXPECT_NE(entrance, nullptr);
        const Vec2 centre = engine::touch::centreOf(*entrance->getResourceNode("panel_common"));
        const engine::ImageData shot = pictures_.shoot(name);
        EXPECT_EQ(shot.width, 1280);
        entrance->onClose();
        advance(0.5);
        // Beside the lock, inside the tower's picture.
        return test::WindowPictures::pixel(shot, {centre.x, centre.y + 200});
    };
    const engine::Color3B locked = shoot(4, "city.liliansuo.liliansuo_wdsy_entrance");
    const engine::Color3B open = shoot(10, "city.liliansuo.liliansuo_wdsy_entrance@open");
    EXPECT_NE(locked, open);
}

TEST_F(TowerPictures, TheFloorScreenShowsItsGuardUntilTheTowerIsComplete) {
    setPassed(4);
    ui_->stackUI(WDSYView::kViewName, {Value(1)});
    advance(1);
    auto* floors = dynamic_cast<WDSYView*>(ui_->getStackTopView());
    ASSERT_NE(floors, nullptr);
    const Vec2 guard = engine::touch::centreOf(*floors->getResourceNode("node_enemy"));
    const engine::ImageData climbing = pictures_.shoot("city.liliansuo.liliansuo_wdsy");
    ASSERT_EQ(climbing.width, 1280);
    floors->onClose();
    advance(0.5);
    setPassed(10);
    ui_->stackUI(WDSYView::kViewName, {Value(1)});
    advance(1);
    const engine::ImageData complete = pictures_.shoot("city.liliansuo.liliansuo_wdsy@complete");
    EXPECT_NE(test::WindowPictures::pixel(climbing, guard),
              test::WindowPictures::pixel(complete, guard));
}

}  // namespace
