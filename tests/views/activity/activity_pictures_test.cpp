// The tier pages drawn in a real window on a virtual display of the test's own (Xvfb), inside
// the events hub over the city's player: the recharge page with a claimed, a claimable and a
// short tier, and the draw-count page. The pictures are kept under build/test/views_pictures/;
// the checks read the pixels of the rows' right ends and of the title.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "views/activity/tier_page.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

Value rows(std::initializer_list<Value> list) {
    Value out = makeTable();
    for (const Value& r : list)
        out.asTable().append(r);
    return out;
}

class ActivityPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        world()
            .activity(RawActivity(10)
                          .order(3)
                          .title("Recharge Rewards")
                          .end(1772572018 + 6 * 86400)
                          .rows(rows({makeList({"100", "", "", "", "10002,100|10001,5000"}),
                                      makeList({"300", "", "", "", "10002,300|969,2"}),
                                      makeList({"600", "", "", "", "10002,600|969,5"})})))
            .activity(RawActivity(176)
                          .order(1)
                          .title("Summon Rewards")
                          .rows(rows({makeList({"7,8", "7", "", "Summon 7 times", "969,2"}),
                                      makeList({"7,8", "20", "", "Summon 20 times", "970,1"})})))
            .progress(10, R"({"totalRecharge": 300, "rewardLine": [1]})")
            .progress(176, R"({"record": {"7": 3, "8": 4}})");
        // The city as the root loads the sheets the item icons draw from.
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    static Vec2 centre(engine::Node* node) { return engine::touch::centreOf(*node); }

    test::WindowPictures pictures_;
};

TEST_F(ActivityPictures, TheRechargeAndDrawCountPages) {
    Activity* hub = openHub({Value(1)});
    ASSERT_NE(hub, nullptr);
    advance(0.5);
    auto* recharge = dynamic_cast<TierPage*>(hub->pageView(1));
    ASSERT_NE(recharge, nullptr);
    ASSERT_EQ(recharge->builtRowCount(), 3u);
    const engine::ImageData tiers = pictures_.shoot("activity.activity10");
    ASSERT_EQ(tiers.width, 1280);
    // The claimed tier shows its tick where the claimable one shows its button.
    const Vec2 tick = centre(recharge->rowWidget(1)->getChildByName("img_get"));
    const Vec2 button = centre(recharge->rowWidget(2)->getChildByName("btn_lingqu"));
    EXPECT_NE(test::WindowPictures::pixel(tiers, tick), test::WindowPictures::pixel(tiers, button));

    tapNode(hub->pageBtns()[1]);
    advance(1);
    auto* draws = dynamic_cast<TierPage*>(hub->pageView(2));
    ASSERT_NE(draws, nullptr);
    const engine::ImageData counted = pictures_.shoot("activity.activity176");
    // The first draw tier can be claimed: its button stands where the recharge page's tick was.
    EXPECT_NE(test::WindowPictures::pixel(counted, tick), test::WindowPictures::pixel(tiers, tick));
}

}  // namespace
