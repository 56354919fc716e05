// The hero gem screen drawn in a real window on a virtual display of the test's own (Xvfb), as
// `gameclient --window` draws it: hero 1 on its gem at position 1 with the upgrade panel, then
// with the wash panel. The pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "gem_fixture.h"
#include "views/city/suit_gem/gem_update_panel.h"
#include "views/city/suit_gem/gem_view.h"
#include "views/city/suit_gem/gem_wash_panel.h"
#include "window_pictures.h"

namespace {

class GemPictures : public test::GemFixture {
public:
    void SetUp() override {
        GemFixture::SetUp();
        setTreasures(makeMap({{"1", test::treasureEntry(40001, 12, 1, 0, makeList({10}))},
                              {"2", test::treasureEntry(40002, 5, 1, 0, makeList({11}))}}));
        setGems(makeMap({{"10", test::gemRecord(70015, 6, 1)},
                         {"11", test::gemRecord(70016, 3, 2, 2)},
                         {"12", test::gemRecord(70012, 1, 0, 3)},
                         {"13", test::gemRecord(70013, 2, 0, 1)}}));
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        GemFixture::TearDown();
    }

    test::WindowPictures pictures_;
};

TEST_F(GemPictures, TheUpgradeAndTheWashTabs) {
    startServer();
    openCity();
    ui_->stackUI("city.suit_gem.gem", {Value(1), Value(10)});
    advance(1.0);
    auto* view = dynamic_cast<GemView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->panelHost()->getChildren().size(), 1u);
    auto* up = dynamic_cast<GemUpdatePanel*>(view->panelHost()->getChildren().front().get());
    ASSERT_NE(up, nullptr);
    const engine::Vec2 probe = engine::touch::centreOf(*up->getResourceNode("btn_show_up"));
    const engine::ImageData before = pictures_.shoot("city.suit_gem.gem.upgrade");
    ASSERT_EQ(before.width, 1280);

    engine::touch::tap(engine::touch::centreOf(*view->getResourceNode("btn_xl_func")));
    advance(1.0);
    ASSERT_EQ(view->panelHost()->getChildren().size(), 1u);
    ASSERT_NE(dynamic_cast<GemXLPanel*>(view->panelHost()->getChildren().front().get()), nullptr);
    const engine::ImageData after = pictures_.shoot("city.suit_gem.gem.wash");
    // The upgrade panel's feed button is gone with it.
    EXPECT_NE(test::WindowPictures::pixel(before, probe),
              test::WindowPictures::pixel(after, probe));
}

}  // namespace
