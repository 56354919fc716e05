// The suit screen drawn in a real window on a virtual display of the test's own (Xvfb), as
// `gameclient --window` draws it: hero 1 with the totals on the right, then with the detail of
// its third treasure, whose tabs stand where the totals' title was. The pictures are kept under
// build/test/views_pictures/.

#include <gtest/gtest.h>

#include "suit_records.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/city/suit_gem/suit_info_panel.h"
#include "views/city/suit_gem/suit_up_panel.h"
#include "views/city/suit_gem/suit_view.h"
#include "window_pictures.h"

namespace {

class SuitPictures : public test::CityFixture {
public:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        merge(makeMap(
            {{"autoStore",
              makeMap({{"2", makeMap({{"1", test::suitHero(1, 30)}, {"2", test::suitHero(2, 25)}})},
                       {"3", makeMap({{"22", makeMap({{"1", test::treasureEntry(40001, 12, 1, 1)},
                                                      {"2", test::treasureEntry(40002, 5, 1, 0)},
                                                      {"3", test::treasureEntry(40015, 100, 1, 0)},
                                                      {"4", makeList({5, 40004, 0, 0,
                                                                      makeList({})})}})}})}})}}));
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    test::WindowPictures pictures_;
};

TEST_F(SuitPictures, TheTotalsAndTheDetailOfATreasure) {
    startServer();
    openCity();
    ui_->stackUI("city.suit_gem.suit", {Value(1)});
    advance(1.0);
    auto* view = dynamic_cast<SuitView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->panelHost()->getChildren().size(), 1u);
    auto* totals = dynamic_cast<SuitInfoPanel*>(view->panelHost()->getChildren().front().get());
    ASSERT_NE(totals, nullptr);
    const engine::Vec2 tabs =
        engine::touch::centreOf(*totals->getResourceNode("sm_suit_total_title")) +
        engine::Vec2(0, -170);
    const engine::ImageData before = pictures_.shoot("city.suit_gem.suit.totals");
    ASSERT_EQ(before.width, 1280);

    engine::touch::tap(engine::touch::centreOf(*view->slot(suit::SlotKind::Treasure, 3).node));
    advance(1.0);
    ASSERT_EQ(view->panelHost()->getChildren().size(), 1u);
    ASSERT_NE(dynamic_cast<SuitUpPanel*>(view->panelHost()->getChildren().front().get()), nullptr);
    const engine::ImageData after = pictures_.shoot("city.suit_gem.suit.detail");
    // The detail's tab row stands where the totals showed their first rows.
    EXPECT_NE(test::WindowPictures::pixel(before, tabs), test::WindowPictures::pixel(after, tabs));
}

}  // namespace
