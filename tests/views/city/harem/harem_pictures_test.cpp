// The atlas and the gift screen drawn in a real window on a virtual display of the test's own
// (Xvfb) over the city, with the shipped content: the atlas's tiles stand out of its background
// and an inactive portrait is dimmer than an active one; the gift screen draws its panels, its
// figure and its gift cells.

#include <gtest/gtest.h>

#include "engine/ui/list_view.h"
#include "views/city/harem/harem_atlas.h"
#include "views/city/harem/harem_gift.h"
#include "views/city/pvp/arena_pictures.h"

namespace {

using engine::Vec2;

class HaremPictures : public test::ArenaPicturesFixture {
protected:
    void companions() {
        auto entry = [](int64_t level) { return makeMap({{"gfLevel", level}, {"gf", 10}}); };
        setRecord(ModulesRecord::companionModule,
                  makeMap({{"10", entry(3)}, {"19", entry(4)}, {"24", entry(3)}}));
    }
};

TEST_F(HaremPictures, TheAtlasDrawsItsTilesAndDimsTheInactivePortraits) {
    companions();
    ui_->stackUI(HaremAtlas::kViewName, {});
    advance(1.5);
    auto* atlas = dynamic_cast<HaremAtlas*>(ui_->getStackTopView());
    ASSERT_NE(atlas, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.harem.harem_atlas");
    ASSERT_EQ(shot.width, 1280);
    auto tileOf = [&](int slot) {
        return atlas->getResourceNode("pv_atlas.view_node.node_" + std::to_string(slot))
            ->getChildByName("template_one");
    };
    // A tile's frame stands out of the background between two tiles.
    engine::Node* first = tileOf(1);
    const Vec2 inTile = first->convertToWorldSpace({20, 200});
    const Vec2 between = first->convertToWorldSpace({first->getContentSize().width + 15, 200});
    EXPECT_NE(pixel(shot, inTile), pixel(shot, between));
    // The portrait of active hero 10 (slot 1) and of inactive hero 3 (slot 4) differ: the
    // inactive one is drawn at low opacity.
    const Vec2 active = centre(*tileOf(1)->getChildByName("img_icon"));
    const Vec2 inactive = centre(*tileOf(4)->getChildByName("img_icon"));
    EXPECT_NE(pixel(shot, active), pixel(shot, inactive));
    // The totals panel stands out of the background beside it.
    engine::Node* totals = atlas->getResourceNode("panel_total");
    EXPECT_NE(pixel(shot, totals->convertToWorldSpace({30, 60})),
              pixel(shot, totals->convertToWorldSpace({-30, 60})));
}

TEST_F(HaremPictures, TheGiftScreenDrawsItsPanelsFigureAndGiftCells) {
    companions();
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"951", 5}, {"955", 1}})}})}}));
    ui_->stackUI(HaremGift::kViewName, {Value(10)});
    advance(1.5);
    auto* gift = dynamic_cast<HaremGift*>(ui_->getStackTopView());
    ASSERT_NE(gift, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.harem.harem_gift_new");
    ASSERT_EQ(shot.width, 1280);
    for (const char* panel : {"panel_info", "panel_mood", "panel_gift"}) {
        SCOPED_TRACE(panel);
        engine::Node* p = gift->getResourceNode(panel);
        EXPECT_NE(pixel(shot, p->convertToWorldSpace({12, p->getContentSize().height / 2})),
                  pixel(shot, p->convertToWorldSpace({-30, p->getContentSize().height / 2})));
    }
    // The figure stands on the background left of the panels.
    engine::Node* figure = gift->getResourceNode("node_harem")->getChildByName("harem_figure");
    ASSERT_NE(figure, nullptr);
    const Vec2 body = figure->convertToWorldSpace({0, 200});
    EXPECT_NE(pixel(shot, body), pixel(shot, {body.x + 260, body.y}));
    // Each gift cell draws its icon.
    auto* list = dynamic_cast<engine::ListView*>(gift->getResourceNode("panel_gift.li_gift"));
    ASSERT_EQ(list->getItems().size(), 2u);
    for (engine::Widget* cell : list->getItems()) {
        engine::Node* icon = cell->getChildByName("node_item")->getChildByName("item_icon");
        ASSERT_NE(icon, nullptr);
        const Vec2 at = centre(*icon);
        EXPECT_NE(pixel(shot, at), pixel(shot, cell->convertToWorldSpace({-5, 100})));
    }
}

}  // namespace
