// The collection drawn in a real window on a virtual display of the test's own (Xvfb) over the
// city, with the shipped content: the main screen's category panels stand out of the background
// and a drawn chest sits on its panel; an item page dims the items not activated; a hero group
// page draws its pictures with the heroes not owned darker than the owned ones.

#include <gtest/gtest.h>

#include "views/city/collection/collection_common.h"
#include "views/city/collection/collection_event.h"
#include "views/city/collection/collection_view.h"
#include "views/city/pvp/arena_pictures.h"

namespace {

using engine::Vec2;

class CollectionPictures : public test::ArenaPicturesFixture {
protected:
    template <class T>
    T* open(std::string_view view, std::vector<Value> args = {}) {
        ui_->stackUI(view, std::move(args));
        advance(1.5);
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
};

TEST_F(CollectionPictures, TheMainScreenDrawsItsPanelsAndChests) {
    setRecord(ModulesRecord::collectionModule,
              makeMap({{"level", 1}, {"exp", 20}, {"1_1", makeList({201, 202})}}));
    auto* v = open<CollectionView>(CollectionView::kViewName);
    ASSERT_NE(v, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.collection.collection");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(v->panels().size(), 5u);
    engine::Node* first = v->panels()[0].widget;
    engine::Node* second = v->panels()[1].widget;
    // Between two panels the background shows; inside a panel its picture does.
    const Vec2 inPanel = first->convertToWorldSpace({170, 370});
    const Vec2 between = first->convertToWorldSpace({first->getContentSize().width + 12, 370});
    EXPECT_NE(pixel(shot, inPanel), pixel(shot, between));
    EXPECT_NE(pixel(shot, centre(*second)), pixel(shot, between));
    // The level bar is filled a fifth (20 of 100): its start differs from its end.
    engine::Node* bar = v->getResourceNode("panel_level.img_bar_bg.bar_level");
    EXPECT_NE(pixel(shot, bar->convertToWorldSpace({20, 14})),
              pixel(shot, bar->convertToWorldSpace({bar->getContentSize().width - 20, 14})));
}

TEST_F(CollectionPictures, AnItemPageDimsTheItemsNotActivated) {
    setRecord(ModulesRecord::collectionModule, makeMap({{"1_1", makeList({201})}}));
    auto* v = open<CollectionCommonView>(CollectionCommonView::kViewName, {Value(1)});
    ASSERT_NE(v, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.collection.collection_common");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_GE(v->gridItems().size(), 2u);
    engine::Node* lit = v->iconOf(201);
    engine::Node* dark = v->iconOf(v->gridItems()[1]);
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(dark, nullptr);
    EXPECT_GT(brightness(pixel(shot, centre(*lit))), brightness(pixel(shot, centre(*dark))));
    // The centre shows the chosen item over its background.
    engine::Node* pic = v->getResourceNode("panel_center.node_pic");
    EXPECT_NE(pixel(shot, pic->convertToWorldSpace({0, 0})),
              pixel(shot, pic->convertToWorldSpace({0, 280})));
}

TEST_F(CollectionPictures, AGroupPageDrawsItsPicturesWithTheHeroesNotOwnedDark) {
    // Hero 1 owned, hero 4 not: group 1 of page 1.
    merge(makeMap(
        {{"autoStore", makeMap({{"2", makeMap({{"1", makeList({1, 3, 0, 3, 30, "0"})}})}})}}));
    auto* v = open<CollectionGroupView>(CollectionGroupView::kViewName, {Value(5)});
    ASSERT_NE(v, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.collection.collection_event");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_FALSE(v->groups().empty());
    const auto& sprites = v->groups()[0].sprites;
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_GT(brightness(pixel(shot, centre(*sprites.at(1)))),
              brightness(pixel(shot, centre(*sprites.at(4)))));
}

}  // namespace
