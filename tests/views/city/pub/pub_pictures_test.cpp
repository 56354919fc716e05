// The recruitment screen and its rates popup drawn in a real window on a virtual display of the
// test's own (Xvfb), as `gameclient --window` draws them: the common page, the gold page after
// its page button (another sector, title and guarantee note, the button of page 1 usable) and
// the rates popup over the gold page. The pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "pub_window_fixture.h"
#include "views/city/pub/draw_card_ratio_panel.h"
#include "views/city/pub/pub_view.h"

namespace {

using engine::Vec2;

class PubPictures : public test::PubWindowFixture {};

TEST_F(PubPictures, TheCommonAndGoldPagesAndTheRatesPopup) {
    start(makeMap({{"drawCardUp/getInfo", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    auto* view = open<PubView>(PubView::kViewName, {});
    ASSERT_NE(view, nullptr);
    advance(1.0);
    const Vec2 title = centre(*at("img_title"));
    const Vec2 note = centre(*at("img_baodi")) + Vec2(-120, 0);
    const engine::ImageData common = pictures_.shoot("city.pub.pub_new.page_1");
    ASSERT_EQ(common.width, 1280);
    tapAt("node_pages.btn_page_2");
    ASSERT_EQ(view->currentPage(), 2);
    advance(0.5);
    const engine::ImageData gold = pictures_.shoot("city.pub.pub_new.page_2");
    EXPECT_NE(test::WindowPictures::pixel(common, title), test::WindowPictures::pixel(gold, title));
    tapAt("btn_ratio");
    ASSERT_NE(dynamic_cast<DrawCardRatioPanel*>(ui_->getStackTopView()), nullptr);
    advance(1.0);
    const engine::ImageData rates = pictures_.shoot("city.pub.draw_card_ratio");
    // The popup's panel covers the gold page's guarantee note.
    EXPECT_NE(test::WindowPictures::pixel(gold, note), test::WindowPictures::pixel(rates, note));
}

}  // namespace
