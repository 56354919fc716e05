// The hero hub's skins, bonds, training, treasure and weapon tabs drawn in a real window on a
// virtual display of the test's own (Xvfb), as `gameclient --window` draws them. The pictures are
// kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "views/city/card/card_baowu/card_baowu.h"
#include "views/city/card/card_detail_star_skin/card_skin.h"
#include "views/city/card/card_jiban/card_jiban.h"
#include "views/city/card/card_peiyang/card_peiyang.h"
#include "views/city/card/card_weapon.h"
#include "views/city/card/hero_tabs_fixture.h"
#include "window_pictures.h"

namespace {

class HeroTabsPictures : public test::HeroTabsFixture {
protected:
    void SetUp() override {
        HeroTabsFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        HeroTabsFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

// Hero 1 wearing skin 8014, its bond 101 at level 2 with its partners at the third star, a
// pending training result with a loss at official rank 6, three treasures and weapon 3.
TEST_F(HeroTabsPictures, TheFiveTabsOfAVeteransHero) {
    merge(test::heroStore(1, test::heroArray(1, 3, 35, makeMap({{"101", 2}}))));
    merge(test::heroStore(4, test::heroArray(4, 3)));
    merge(test::heroStore(7, test::heroArray(7, 3)));
    setRecord(ModulesRecord::skinModule, makeMap({{"8014", 1}}));
    setRecord(ModulesRecord::officialModule, makeMap({{"level", 6}}));
    Value pending = makeTable();
    for (int64_t k = 0; k < 5; ++k)
        pending.set(Value(k), std::vector<int64_t>{3, 0, -2, 1, 0}[static_cast<size_t>(k)]);
    setRecord(ModulesRecord::trainingModule, makeMap({{"1", pending}}));
    setRecord(ModulesRecord::treasureModule,
              makeMap({{"1", makeList({10, 40001, 1, 0, makeList({})})},
                       {"2", makeList({10, 40002, 1, 0, makeList({})})},
                       {"3", makeList({10, 40003, 1, 0, makeList({})})}}));
    setRecord(
        ModulesRecord::weaponModule,
        makeMap({{"3", makeList({12, 0, 0, 1,
                                 makeList({makeList({4, 120, 500}), makeList({5, 30, 100})})})}}));
    setPlayer({{"vip", Value(10)}, {"silver", Value(500000)}});
    const struct {
        std::string_view view;
        const char* picture;
    } tabs[] = {
        {CardSkinPanel::kViewName, "city.card.card_detail_star_skin.card_skin"},
        {CardJiBanPanel::kViewName, "city.card.card_jiban.card_jiban"},
        {CardPYPanel::kViewName, "city.card.card_peiyang.card_peiyang"},
        {CardBWPanel::kViewName, "city.card.card_baowu.card_baowu"},
        {CardWeaponPanel::kViewName, "city.card.card_weapon"},
    };
    ASSERT_NE(openPanel<ViewBase>(tabs[0].view), nullptr);
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.picture);
        hub_->infoPanel()->createRightView(tab.view);
        advance(1.0);
        ViewBase* panel = hub_->infoPanel()->getCurView();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getViewName(), tab.view);
        const engine::ImageData shot = pictures_.shoot(tab.picture);
        EXPECT_EQ(shot.width, 1280);
    }
}

}  // namespace
