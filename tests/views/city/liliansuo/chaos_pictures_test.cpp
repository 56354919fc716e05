// The chaos trial's map and box picker drawn in a real window on a virtual display of the test's
// own (Xvfb), over the shipped content. The pictures are kept under build/test/views_pictures/;
// the checks read the pixels of the chest that waits for its claim against an opened one, and of
// the open-all button against the panel beside it.

#include <gtest/gtest.h>

#include <string>

#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/city/liliansuo/liliansuo_box_reward.h"
#include "views/city/liliansuo/liliansuo_ggzj.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

// Only the card id varies between heroes; the other positions are fixed filler. The list is read
// by position, so an entry added or dropped in the middle shifts all those behind it.
Value hero(int64_t cardId) {
    return makeList({cardId, 3, 1, 2, 30, 0, makeList({2, 2, 1, 0}), makeList({}), 1200,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

// Builds the record of a run: the current enemy index, the chests already claimed and fifteen
// foes. With enemyIdx 3 and rewardLine {1, 2}, the map test takes box 2 as opened and box 3 as
// waiting.
Value run(int64_t enemyIdx, const Value& rewardLine) {
    Value r = makeMap({{"enemyIdx", enemyIdx}, {"rewardLine", rewardLine}, {"type", 1}});
    // The foes sit beside the named fields under the string keys "1" to "15". Their avatars cycle
    // through five ids: n = 4 gives 100005 and n = 5 starts again at 100001.
    for (int64_t n = 1; n <= 15; ++n)
        r.set(std::to_string(n),
              makeMap({{"pkData", makeMap({{"playerId", 500100 + n},
                                           {"name", "Foe"},
                                           {"avatar", 100001 + (n % 5)},
                                           {"heros", makeMap({{"1", hero(1)}})}})}}));
    return r;
}

class ChaosPictures : public test::CityFixture {
protected:
    // The base fixture goes first because it provides ui_, and the plain view is in place before
    // the window opens.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        ui_->switchUI("test.plain");
        pictures_.open();
    }
    // Undoes SetUp in reverse, so the window is closed while the fixture's views still exist.
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }

    test::WindowPictures pictures_;
};

TEST_F(ChaosPictures, TheMapDrawsTheWaitingChestApartFromTheOpenedOnes) {
    setRecord(ModulesRecord::chaosModule, run(3, makeList({1, 2})));
    ui_->stackUI(ChaosPage::kViewName, {});
    advance(1);
    auto* page = dynamic_cast<ChaosPage*>(ui_->getStackTopView());
    ASSERT_NE(page, nullptr);
    engine::Node* map = page->scrollView()->getChildByName("node_map");
    ASSERT_NE(map, nullptr);
    engine::Node* opened = map->getChildByName("box_2");
    engine::Node* ready = map->getChildByName("box_3");
    ASSERT_TRUE(opened && ready);
    // The node centres are used unscaled as pixel positions in the picture. That holds only while
    // the picture has the expected width, which is why 1280 is asserted before any pixel is read.
    const Vec2 openedAt = engine::touch::centreOf(*opened);
    const Vec2 readyAt = engine::touch::centreOf(*ready);
    const engine::ImageData shot = pictures_.shoot("city.liliansuo.liliansuo_ggzj");
    ASSERT_EQ(shot.width, 1280);
    EXPECT_NE(test::WindowPictures::pixel(shot, openedAt),
              test::WindowPictures::pixel(shot, readyAt));
}

TEST_F(ChaosPictures, ThePickerDrawsItsItemsAndTheOpenAllButton) {
    // Builds one box entry: a single piece of the item and its price. A gold of 0 gives an empty
    // price table, while item(603, 20) costs 20 of item 10002.
    auto item = [](int64_t id, int64_t gold) {
        Value i = makeMap({{"reward", makeMap({{std::to_string(id), 1}})}});
        i.set("price", gold > 0 ? makeMap({{"10002", gold}}) : makeTable());
        return i;
    };
    // Two entries are free and five cost 20 to 60, 200 in total against 150 for opening all. Items
    // 10001 and 10006 each appear twice, so the count of seven below also shows that equal items
    // are not merged.
    setRecord(ModulesRecord::randBoxModule,
              makeMap({{"2026010104",
                        makeMap({{"info", makeList({item(10001, 0), item(10006, 0), item(603, 20),
                                                    item(901, 30), item(984, 40), item(10001, 50),
                                                    item(10006, 60)})},
                                 {"openAllPrice", makeMap({{"10002", 150}})}})}}));
    ui_->stackUI(BoxRewardView::kViewName, {Value("2026010104")});
    advance(1);
    auto* picker = dynamic_cast<BoxRewardView*>(ui_->getStackTopView());
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->items().size(), 7u);
    // The comparison pixel lies 300 to the left at the same height, so a layout change that moves
    // the button or narrows the panel can put it on something else.
    const Vec2 once = engine::touch::centreOf(*picker->getResourceNode("panel_box.btn_once"));
    const engine::ImageData shot = pictures_.shoot("city.liliansuo.liliansuo_box_reward");
    ASSERT_EQ(shot.width, 1280);
    // The open-all button stands out of the panel beside it.
    EXPECT_NE(test::WindowPictures::pixel(shot, once),
              test::WindowPictures::pixel(shot, {once.x - 300, once.y}));
}

}  // namespace
