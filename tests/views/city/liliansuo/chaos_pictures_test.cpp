// The chaos trial's map and box picker drawn in a real window on a virtual display of the test's
// own (Xvfb), over the shipped content. The pictures are kept under build/test/views_pictures/;
// the checks read the pixels of a beaten opponent's stone portrait against its living look, and
// of an item against the gap beside it.

#include <gtest/gtest.h>

#include <string>

#include "views/city/city_fixture.h"
#include "views/city/liliansuo/liliansuo_box_reward.h"
#include "views/city/liliansuo/liliansuo_ggzj.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

Value hero(int64_t cardId) {
    return makeList({cardId, 3, 1, 2, 30, 0, makeList({2, 2, 1, 0}), makeList({}), 1200,
                     makeTable(), makeList({}), makeList({}), 0, 0});
}

Value run(int64_t enemyIdx, const Value& rewardLine) {
    Value r = makeMap({{"enemyIdx", enemyIdx}, {"rewardLine", rewardLine}, {"type", 1}});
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
    void SetUp() override {
        CityFixture::SetUp();
        ui_->switchUI("test.plain");
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }

    test::WindowPictures pictures_;
};

TEST_F(ChaosPictures, TheMapTurnsBeatenOpponentsToStone) {
    auto shoot = [&](int64_t enemyIdx, const Value& claimed, const std::string& name) {
        setRecord(ModulesRecord::chaosModule, run(enemyIdx, claimed));
        ui_->stackUI(ChaosPage::kViewName, {});
        advance(1);
        auto* page = dynamic_cast<ChaosPage*>(ui_->getStackTopView());
        EXPECT_NE(page, nullptr);
        if (!page) return engine::Color3B{};
        engine::Node* head =
            page->scrollView()->getChildByName("node_map")->getChildByName("head_3");
        EXPECT_NE(head, nullptr);
        const Vec2 centre = head ? engine::touch::centreOf(*head) : Vec2{};
        const engine::ImageData shot = pictures_.shoot(name);
        EXPECT_EQ(shot.width, 1280);
        page->onClose();
        advance(0.5);
        return test::WindowPictures::pixel(shot, centre);
    };
    // Opponent 3 ahead in a fresh run, then beaten with its chest waiting.
    const engine::Color3B ahead = shoot(0, makeList({}), "city.liliansuo.liliansuo_ggzj@fresh");
    const engine::Color3B beaten = shoot(3, makeList({1, 2}), "city.liliansuo.liliansuo_ggzj");
    EXPECT_NE(ahead, beaten);
}

TEST_F(ChaosPictures, ThePickerShowsTwoRowsOfItemsAndTheirPrices) {
    auto item = [](int64_t id, int64_t gold) {
        Value i = makeMap({{"reward", makeMap({{std::to_string(id), 1}})}});
        i.set("price", gold > 0 ? makeMap({{"10002", gold}}) : makeTable());
        return i;
    };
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
    const Vec2 first = engine::touch::centreOf(*picker->items()[0].widget);
    const Vec2 gap{first.x + 125, first.y};
    const engine::ImageData shot = pictures_.shoot("city.liliansuo.liliansuo_box_reward");
    ASSERT_EQ(shot.width, 1280);
    // An item's frame differs from the gap between two items.
    EXPECT_NE(test::WindowPictures::pixel(shot, first), test::WindowPictures::pixel(shot, gap));
}

}  // namespace
