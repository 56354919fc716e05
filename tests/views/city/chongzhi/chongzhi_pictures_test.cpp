// The recharge store drawn in a real window on a virtual display of the test's own (Xvfb), over
// the shipped content and a small player. The pictures are kept under build/test/views_pictures/
// to be looked at; the checks read the pixels of a cell, the VIP bar and the thank-you overlay.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/layout.h"
#include "views/city/chongzhi/chongzhi_view.h"
#include "views/city/city_fixture.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

class RechargePictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        Value rows = makeTable();
        for (int level = 1; level <= 12; ++level)
            rows.asTable().append(makeMap({{"vipLevel", level},
                                           {"needVipExp", level == 6 ? 500 : level * 60},
                                           {"itemID1", 10002},
                                           {"itemNum1", level * 100},
                                           {"price", level * 100}}));
        merge(makeMap({{"config", makeMap({{"vipGift", rows}})}}));
        setPlayer({{"vip", 5}, {"vipExp", 350}});
        ui_->switchUI("test.plain");
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    ExChangeView& open(int page) {
        ui_->stackUI("city.chongzhi.chongzhi", {Value(0), Value(page)});
        advance(1);
        return *dynamic_cast<ExChangeView*>(ui_->getStackViewByName("city.chongzhi.chongzhi"));
    }
    static engine::Color3B pixel(const engine::ImageData& shot, Vec2 world) {
        return test::WindowPictures::pixel(shot, world);
    }
    static int brightness(engine::Color3B c) { return c.r + c.g + c.b; }
    engine::ImageData shoot(ExChangeView&, const std::string& name) {
        return pictures_.shoot(name);
    }

    test::WindowPictures pictures_;
};

TEST_F(RechargePictures, TheProductsTheVipViewAndTheThankYouOverlay) {
    ExChangeView& store = open(1);
    const engine::ImageData products = shoot(store, "city.chongzhi.chongzhi");
    ASSERT_EQ(products.width, 1280);
    // A cell stands out from the backdrop beside the grid.
    const Vec2 cell = engine::touch::centreOf(*store.cellOf(7));
    EXPECT_NE(pixel(products, cell), pixel(products, {cell.x, 100}));
    const Vec2 backdrop{cell.x, 100};

    store.switchView();
    advance(0.5);
    const engine::ImageData vip = shoot(store, "city.chongzhi.chongzhi@vip");
    // The grid is gone: where the cell was, the VIP view's panel or the backdrop shows.
    EXPECT_NE(pixel(vip, cell), pixel(products, cell));

    store.playThanks(7);
    advance(0.3);
    const engine::ImageData thanks = shoot(store, "city.chongzhi.chongzhi_thanks");
    // The overlay darkens the store behind it.
    EXPECT_LT(brightness(pixel(thanks, backdrop)), brightness(pixel(vip, backdrop)));
}

}  // namespace
