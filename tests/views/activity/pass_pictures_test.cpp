// The activity pass drawn in a real window on a virtual display of the test's own (Xvfb), over
// the city's player: the track at level 3 (rows 1 to 3 reached, their masks off) and the premium
// panel over it with its rewards. The pictures are kept under build/test/views_pictures/; the
// checks read the pixels of a reached and an unreached row and of a reward icon.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "base/json.h"
#include "views/activity/activity142.h"
#include "views/activity/activity142_panels.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

Value passReply() {
    Value rows = makeList({});
    for (int i = 1; i <= 12; ++i)
        rows.asTable().append(makeMap({{"level", i},
                                       {"exp", 100},
                                       {"itemId1", 10001},
                                       {"itemNum1", 500},
                                       {"vipItemId1", 10002},
                                       {"vipItemNum1", 10},
                                       {"outstanding", i == 10 ? 1 : 0}}));
    return makeMap({{"activityTask", json(R"(["10002,500", 12, 10, 0, 0, [3, 2], 0, 1, 0, 0, 1, 0,
                              "10001|10002|969|970", 969])")},
                    {"activityTaskRewardOriginal", rows}});
}

class PassPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        world().activity(RawActivity(142).end(1772572018 + 3 * 86400));
        setRecord(ModulesRecord::passRecord, json(R"({"level": 3, "exp": 40, "rewardLine": [1]})"));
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

TEST_F(PassPictures, TheTrackAndThePremiumPanel) {
    ui_->stackUI(Activity142::kViewName, {Value(142), passReply()});
    advance(1.5);
    auto* s = dynamic_cast<Activity142*>(ui_->getStackViewByName(Activity142::kViewName));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->trackBuilt());
    const engine::ImageData track = pictures_.shoot("activity.activity142");
    ASSERT_EQ(track.width, 1280);
    // Row 2's free column is reached and claimable, its mask off; row 4's is locked under its
    // mask.
    const Vec2 reached = centre(s->trackRows()[1]->getChildByName("img_di1"));
    const Vec2 locked = centre(s->trackRows()[3]->getChildByName("img_di1"));
    ASSERT_GT(locked.x, reached.x);
    EXPECT_NE(test::WindowPictures::pixel(track, reached + Vec2(0, 45)),
              test::WindowPictures::pixel(track, locked + Vec2(0, 45)));

    ui_->stackUI(Huangjinling::kViewName,
                 {Value(142), passReply().get("activityTask"), Value(969)});
    advance(1);
    auto* panel = dynamic_cast<Huangjinling*>(ui_->getStackViewByName(Huangjinling::kViewName));
    ASSERT_NE(panel, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity142_huangjinling");
    engine::Node* holder = panel->getResourceNode("panel_main.panel_right.node_item_pos");
    ASSERT_EQ(holder->getChildren().size(), 4u);
    const Vec2 icon = centre(holder->getChildren()[0].get());
    const Vec2 beside = centre(holder->getChildren()[2].get()) + Vec2(0, 200);
    EXPECT_NE(test::WindowPictures::pixel(shot, icon), test::WindowPictures::pixel(shot, beside));
}

}  // namespace
