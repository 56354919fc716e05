// The mall, its showcase panel and the mystery shop drawn in a real window on a virtual display
// of the test's own (Xvfb), over the shipped content and the city's player. The pictures are kept
// under build/test/views_pictures/ to be looked at; the checks read the pixels of a card, of the
// panel over the dimmed mall and of a discounted goods cell.

#include <gtest/gtest.h>

#include <string>

#include "models/module_records.h"
#include "views/city/city_fixture.h"
#include "views/city/shop/shop_mall_view.h"
#include "views/city/shop/sm_shop_view.h"
#include "window_pictures.h"
#include "xvfb.h"

namespace {

using engine::Vec2;

// Builds one mall row as raw data, with the price still a "currency,amount" string and an empty
// maxBuyTimes, which stands for no purchase limit.
Value goods(int64_t id, int64_t page, const char* price, const Value& extra = Value()) {
    Value row = makeMap({{"goodsId", id},
                         {"pageId", page},
                         {"pageName", "Page " + std::to_string(page)},
                         {"sort", id},
                         {"name", "Goods " + std::to_string(id)},
                         {"goods", makeList({makeList({10001, 1000}), makeList({901, 5})})},
                         {"price", price},
                         {"payType", 1},
                         {"maxBuyTimes", ""},
                         {"detailId", 0}});
    // The keys of extra are written last so that they replace the defaults: goods 1 ends up with a
    // maxBuyTimes of 1 instead of the empty text. With no extra the defaults stay as they are.
    if (const ::Table* t = extra.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { row.set(k, v); });
    return row;
}

class MallPictures : public test::CityFixture {
protected:
    // The base fixture comes first because ui_ and the server belong to it. TearDown goes the
    // other way round and closes the window before the fixture.
    void SetUp() override {
        CityFixture::SetUp();
        ui_->switchUI("test.plain");
        startServer();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    // Wraps the record in the path autoStore, "3", "49", so a test writes just the mystery shop's
    // own fields.
    void merge49(const Value& record) {
        merge(makeMap({{"autoStore", makeMap({{"3", makeMap({{"49", record}})}})}}));
    }
    // The sum of the three channels, from 0 to 765, which is enough to tell darker from lighter.
    static int brightness(engine::Color3B c) { return c.r + c.g + c.b; }

    test::WindowPictures pictures_;
};

TEST_F(MallPictures, TheMallAndItsShowcase) {
    // Slot 3 of the gift page's record is the progress towards gift boxes: 250 against the price
    // of 100 in goods 9 makes two whole boxes.
    setRecord(ModulesRecord::mallModule, makeMap({{"10000000", makeMap({{"3", 250}})}}));
    Value rows = makeTable();
    for (const Value& r :
         {goods(1, 1, "10002,0", makeMap({{"maxBuyTimes", 1}, {"flushType", 1}})),
          goods(2, 1, "10002,50", makeMap({{"discount", 0.8}})),
          goods(3, 1, "10002,300",
                makeMap({{"detailId", 18011},
                         {"goods", makeList({makeList({18011, 10}), makeList({10001, 500})})}})),
          goods(4, 2, "10002,20"),
          goods(9, 10000000, "10002,100", makeMap({{"maxBuyTimes", 5}, {"itemId", 960}}))})
        rows.set(r.getInt("goodsId"), r);
    ui_->stackUI("city.shop.shop_mall", {makeMap({{"mallTsvData", rows}})});
    advance(1);
    // The cast gives null both when the view did not open and when another type opened, so the
    // assertion has to come before mall is used.
    auto* mall = dynamic_cast<ShopMallView*>(ui_->getStackViewByName("city.shop.shop_mall"));
    ASSERT_TRUE(mall);
    const engine::ImageData page = pictures_.shoot("city.shop.shop_mall");
    ASSERT_EQ(page.width, 1280);
    const Vec2 card = engine::touch::centreOf(*mall->card(3));
    // Compares two points of the same column, the card's centre and y = 350. A window left in one
    // flat colour would give equal pixels and fail.
    EXPECT_NE(test::WindowPictures::pixel(page, card),
              test::WindowPictures::pixel(page, {card.x, 350}));

    // Goods 3 is the row with a non-zero detailId, and its tap has to lead to the showcase panel,
    // not to the plain buy panel.
    engine::touch::tap(card);
    advance(1);
    ASSERT_NE(ui_->getStackViewByName("city.shop.shop_mall_buy_show"), nullptr);
    const engine::ImageData panel = pictures_.shoot("city.shop.shop_mall_buy_show");
    const Vec2 corner{10, 10};
    // Less or equal, because a corner that is already black in the mall's picture cannot get any
    // darker under the panel.
    EXPECT_LE(brightness(test::WindowPictures::pixel(panel, corner)),
              brightness(test::WindowPictures::pixel(page, corner)));
}

TEST_F(MallPictures, TheMysteryShop) {
    // One goods cell is a list read by position: item, count, price by currency, a flag and the
    // discount last.
    const auto cell = [](int64_t item, int64_t price, double d) {
        return makeList({item, 5, makeMap({{"10002", price}}), false, d});
    };
    // The page order is 2, 1 while the view is opened with 1, so the tag check below shows that
    // the argument decides and not the first page listed. The end time lies two hours after the
    // fixture's server time.
    merge49(makeMap({{"pages", makeList({2, 1})},
                     {"1", makeMap({{"pageName", "smsd_page1"},
                                    {"goods", makeList({cell(901, 999, 0.8), cell(984, 100, 1),
                                                        cell(10001, 50, 0.5)})}})},
                     {"2", makeMap({{"pageName", "smsd_page2"},
                                    {"vipLimit", 6},
                                    {"goods", makeList({cell(901, 3000, 1)})}})},
                     {"goodsSign", "p49"},
                     {"endTimer", test::kCityServerTime + 7200}}));
    ui_->stackUI("city.shop.shop_mystery", {Value(1)});
    advance(1);
    auto* shop = dynamic_cast<SMShopView*>(ui_->getStackViewByName("city.shop.shop_mystery"));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getCurrTag(), 1);
    const engine::ImageData page = pictures_.shoot("city.shop.shop_mystery");
    ASSERT_EQ(page.width, 1280);
    const Vec2 at = engine::touch::centreOf(*shop->goodsCell(1));
    EXPECT_NE(test::WindowPictures::pixel(page, at), test::WindowPictures::pixel(page, {at.x, 20}));
}

}  // namespace
