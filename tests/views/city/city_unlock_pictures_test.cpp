// A feature-unlock animation drawn in a real window on a virtual display of the test's own
// (Xvfb): mid-flight, the veil over the city, the icon and its title. The pictures are kept under
// build/test/views_pictures/.

#include <gtest/gtest.h>

#include "views/city/city_fixture.h"
#include "window_pictures.h"

namespace {

class CityUnlockPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        gvars.set("popupViewShowed", true);
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(CityUnlockPictures, MidFlightTheVeilTheIconAndTheTitleShow) {
    startServer();
    openCity();
    advance(1);
    scene().jumpToPercentHorizontal(50);
    // The collection far to the right: the scene scrolls first, then the flight is long.
    const engine::ImageData before = pictures_.shoot("city.view.unlock.before");
    ASSERT_TRUE(city_->functionOnHandler().createAnimUIAndPlay(401, true));
    engine::Node* layer = city_->getChildByName(CityFunctionOn::kLayerName);
    ASSERT_NE(layer, nullptr);
    // Scroll and veil (0.4 s), reveal (23 frames), the pause (0.5 s), then into the flight.
    advance(0.4 + 23.0 / 30 + 0.5 + 0.06);
    engine::Node* anim = layer->getChildByName("node_function_on_401");
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->getChildByName("sp_icon")->isVisible());
    EXPECT_TRUE(anim->getChildByName("sp_title")->isVisible());
    EXPECT_EQ(layer->getOpacity(), 150);
    const engine::Vec2 icon = anim->getChildByName("sp_icon")->convertToWorldSpaceAR({0, 0});
    const engine::ImageData flight = pictures_.shoot("city.view.unlock.flight");
    EXPECT_NE(test::WindowPictures::pixel(before, icon), test::WindowPictures::pixel(flight, icon));
}

}  // namespace
