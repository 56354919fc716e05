// The item shop and its buy panel drawn in a real window on a virtual display of the test's own
// (Xvfb), over the shipped content and the city's player. The pictures are kept under
// build/test/views_pictures/ to be looked at; the checks read the pixels of a goods cell and of
// the panel over the dimmed shop.

#include <gtest/gtest.h>

#include <string>

#include "views/city/city_fixture.h"
#include "views/city/shop/shop_view.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

Value goods(int64_t item, int64_t price, bool soldOut) {
    return makeList({item, 1, makeMap({{"10002", price}}), soldOut});
}

class ShopPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        ui_->switchUI("test.plain");
        startServer(makeMap(
            {{"shop/get",
              makeMap({{"code", 0},
                       {"data",
                        makeMap({{"shop",
                                  makeMap({{"goods",
                                            makeList({goods(984, 100, false), goods(450, 20, false),
                                                      goods(960, 20, true)})},
                                           {"goodsSign", "p1"},
                                           {"shopEndTimer", test::kCityServerTime + 3600}})}})}})},
             {"shop/buy", makeMap({{"code", 0}, {"data", makeTable()}})}}));
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    static int brightness(engine::Color3B c) { return c.r + c.g + c.b; }

    test::WindowPictures pictures_;
};

TEST_F(ShopPictures, TheShopAndItsBuyPanel) {
    ui_->stackUI("city.shop.shop");
    ASSERT_TRUE(settle());
    advance(1);
    auto* shop = dynamic_cast<ShopView*>(ui_->getStackViewByName("city.shop.shop"));
    ASSERT_TRUE(shop);
    const engine::ImageData page = pictures_.shoot("city.shop.shop");
    ASSERT_EQ(page.width, 1280);
    // A goods cell stands out from the backdrop below the list.
    const Vec2 cell = engine::touch::centreOf(*shop->goodsCell(1));
    EXPECT_NE(test::WindowPictures::pixel(page, cell),
              test::WindowPictures::pixel(page, {cell.x, 20}));

    engine::touch::tap(cell);
    advance(1);
    ASSERT_NE(ui_->getStackViewByName("city.shop.shop_buy"), nullptr);
    const engine::ImageData panel = pictures_.shoot("city.shop.shop_buy");
    // The dark layer dims the shop's corner beside the panel.
    const Vec2 corner{40, 40};
    EXPECT_LE(brightness(test::WindowPictures::pixel(panel, corner)),
              brightness(test::WindowPictures::pixel(page, corner)));
    EXPECT_NE(test::WindowPictures::pixel(panel, cell), test::WindowPictures::pixel(page, cell));
}

}  // namespace
