// The tiered first recharge (151 and 306) and the gift packs (171) drawn in a real window on a
// virtual display of the test's own (Xvfb), over the city's player. The pictures are kept under
// build/test/views_pictures/; the checks read the pixels of a claim button, the hero and a
// pack's reward against the bare panel.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "utils/foo/time.h"
#include "views/activity/activity_packs.h"
#include "views/activity/activity_tiers.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

// The window opens after the city is up and closes before the screens are cleared, the reverse of
// the order in SetUp.
class OfferPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        // The city as the root loads the sheets the item icons draw from.
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Stacks the view and runs one second before the picture is taken. The result is null when no
    // view of that name is on the stack or it has another type, so callers assert on it first.
    template <class T>
    T* open(std::string_view view, std::vector<Value> args) {
        ui_->stackUI(view, std::move(args));
        advance(1);
        return dynamic_cast<T*>(ui_->getStackViewByName(view));
    }
    static Vec2 centre(engine::Node* node) { return engine::touch::centreOf(*node); }
    // Today's date by the game's clock, without leading zeros. As an activation date it makes
    // today day 1 of the tier.
    static std::string today() {
        const timetool::DateRecord d = timetool::getDate(static_cast<int64_t>(timetool::getTime()));
        return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
    }

    test::WindowPictures pictures_;
};

TEST_F(OfferPictures, TheTieredFirstRechargeWithItsDays) {
    // Row 1 is claimed and the tier was activated today, so day 2 is reached but has not come; its
    // button is still drawn.
    world()
        .activity(RawActivity(151).rows(makeList({
            makeList({"1", "6", "Six", "", "10002,100|10001,5000"}),
            makeList({"1", "6", "", "", "10002,100|969,1"}),
            makeList({"1", "6", "", "", "10002,200|970,1"}),
            makeList({"10", "100", "Chest", "", "972,5"}),
        })))
        .progress(151, R"({"totalRecharge": 6, "rewardLine": [1], "activeLine": [")" + today() +
                           R"("]})");
    auto* s = open<Activity151>(Activity151::kViewName, {Value(151)});
    ASSERT_NE(s, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity151");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* get = s->getResourceNode("panel_reward.li_awards.day_2.btn_get");
    ASSERT_NE(get, nullptr);
    // A point 250 units below the panel's centre serves as the background sample.
    const Vec2 bare = centre(s->getResourceNode("panel_reward")) + Vec2(0, -250);
    // Unequal pixels show that something is drawn at the button's centre; the check does not pin a
    // colour, so new artwork does not break it by itself.
    EXPECT_NE(test::WindowPictures::pixel(shot, centre(get)),
              test::WindowPictures::pixel(shot, bare));
}

TEST_F(OfferPictures, TheFirstRechargeHeroesWithTheFeaturedHero) {
    world()
        .activity(RawActivity(306).rows(makeList({
            makeList({"1", "6", "Hero", "4,1", "1,1|10002,100"}),
            makeList({"2", "30", "More", "", "10002,300"}),
        })))
        .progress(306, R"({"totalRecharge": 0})");
    // A total of 0 is below tier 1's 6, which keeps btn_go on the screen for the pixel comparison.
    auto* s = open<Activity306>(Activity306::kViewName, {Value(306)});
    ASSERT_NE(s, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity306");
    // The hero is checked as a node of the panel; the pixels compared next are those of btn_go and
    // of a point up and to the left of the panel's centre.
    engine::Node* hero = s->getResourceNode("panel_reward_1.node_spine.spine_card");
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(test::WindowPictures::pixel(shot, centre(s->getResourceNode("btn_go"))),
              test::WindowPictures::pixel(
                  shot, centre(s->getResourceNode("panel_reward_1")) + Vec2(-350, 150)));
}

TEST_F(OfferPictures, TheGiftPacksOnTheirSecondTab) {
    // The activity ends two days from now. Pack 2 has one purchase of its limit of 2, so its buy
    // button is drawn instead of the sold-out mark.
    world()
        .activity(RawActivity(171)
                      .end(timetool::getTime() + 2 * 86400)
                      .rows(makeList({
                          makeList({"0", "3", "1", "1", "10001,5000", "Daily"}),
                          makeList({"8", "", "2", "0", "10002,120|969,1|970,1", "Starter"}),
                      })))
        .progress(171, R"({"recordBuy": {"2": 1}})");
    auto* s = open<Activity171>(Activity171::kViewName, {Value(171)});
    ASSERT_NE(s, nullptr);
    // Tabs count from 1, so this is the "Starter" pack.
    s->chooseTab(2);
    advance(0.2);
    const engine::ImageData shot = pictures_.shoot("activity.activity171");
    engine::Node* awards = s->getResourceNode("sc_awards");
    ASSERT_NE(awards, nullptr);
    // The second sample lies 90 units above the button's centre, outside the button.
    EXPECT_NE(
        test::WindowPictures::pixel(shot, centre(s->getResourceNode("btn_buy"))),
        test::WindowPictures::pixel(shot, centre(s->getResourceNode("btn_buy")) + Vec2(0, 90)));
}

}  // namespace
