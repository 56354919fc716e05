// The recast workshop drawn in a real window on a virtual display of the test's own (Xvfb), as
// `gameclient --window` draws it: the recast page with a free treasure's preview, then the
// dismantle page with two kinds in their slots. The pictures are kept under
// build/test/views_pictures/.

#include <gtest/gtest.h>

#include "utils/easy/config.h"
#include "views/city/baowu/chongzhu_view.h"
#include "views/city/city_fixture.h"
#include "views/city/suit_gem/suit_records.h"
#include "window_pictures.h"

namespace {

class WorkshopPictures : public test::CityFixture {
public:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        merge(makeMap(
            {{"autoStore",
              makeMap({{"1", makeMap({{"50001", 12}, {"50005", 3}, {"50013", 30}})},
                       {"3", makeMap({{"22",
                                       makeMap({{"1", test::treasureEntry(40001, 25, 0)},
                                                {"2", test::treasureEntry(40004, 1, 0)},
                                                {"3", test::treasureEntry(40008, 1, 0)}})}})}})}}));
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    test::WindowPictures pictures_;
};

TEST_F(WorkshopPictures, TheRecastAndDismantlePages) {
    startServer();
    openCity();
    ui_->stackUI(ChongZhuView::kViewName, {});
    advance(1.0);
    auto* view = dynamic_cast<ChongZhuView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    view->selectForRecast(1);
    const engine::Vec2 slot =
        engine::touch::centreOf(*view->getResourceNode("panel_pos.img_pos_1"));
    const engine::ImageData recast = pictures_.shoot("city.baowu.chongzhu.recast");
    ASSERT_EQ(recast.width, 1280);

    view->showPage(ChongZhuView::kDismantlePage);
    view->toggleFragment(50001);
    view->toggleFragment(50005);
    advance(0.2);
    const engine::ImageData dismantle = pictures_.shoot("city.baowu.chongzhu.dismantle");
    // The first slot holds a fragment on the dismantle page only.
    EXPECT_NE(test::WindowPictures::pixel(recast, slot),
              test::WindowPictures::pixel(dismantle, slot));
}

}  // namespace
