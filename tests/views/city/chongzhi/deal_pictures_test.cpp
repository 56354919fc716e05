// The exchange drawn in a real window on a virtual display of the test's own (Xvfb), over the
// shipped content and the city's player. The pictures are kept under build/test/views_pictures/
// to be looked at; the checks read the pixels of the tab background and of the price row.

#include <gtest/gtest.h>

#include "views/city/chongzhi/deal_view.h"
#include "views/city/city_fixture.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class DealPictures : public test::CityFixture {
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
    test::WindowPictures pictures_;
};

TEST_F(DealPictures, TheSilverAndStaminaTabs) {
    ui_->stackUI(DealView::kViewName, {Value(10001)});
    advance(1);
    auto* view = dynamic_cast<DealView*>(ui_->getStackViewByName(DealView::kViewName));
    ASSERT_NE(view, nullptr);
    const engine::ImageData silver = pictures_.shoot("city.chongzhi.jiaoyisuo");
    ASSERT_EQ(silver.width, 1280);
    // The tab's background stands out from the dark layer beside the box, and the price's
    // currency icon from the background around it.
    const Vec2 bg = engine::touch::centreOf(*view->getResourceNode("panel_box.img_bg"));
    EXPECT_NE(test::WindowPictures::pixel(silver, bg),
              test::WindowPictures::pixel(silver, {40, bg.y}));
    const Vec2 icon =
        engine::touch::centreOf(*view->getResourceNode("panel_box.node_price.img_price_currency"));
    EXPECT_NE(test::WindowPictures::pixel(silver, icon),
              test::WindowPictures::pixel(silver, icon + Vec2(0, 60)));

    view->chooseTab(deal::tabOf(10003));
    advance(0.3);
    const engine::ImageData stamina = pictures_.shoot("city.chongzhi.jiaoyisuo@stamina");
    // Another tab, another background picture.
    EXPECT_NE(test::WindowPictures::pixel(stamina, bg + Vec2(200, 100)),
              test::WindowPictures::pixel(silver, bg + Vec2(200, 100)));
}

}  // namespace
