// The time-limited draw and the turntable drawn in a real window on a virtual display of the
// test's own (Xvfb), over the city's player: the draw with its chests, ranking and grand prize,
// and the turntable before and after a spin, once the pointer has settled. The pictures are kept
// under build/test/views_pictures/; the checks read the pixels of a chest and of the pointer.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "base/json.h"
#include "base/random.h"
#include "stub_views.h"
#include "views/activity/activity152.h"
#include "views/activity/activity79.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

constexpr std::string_view kRows = R"(
    {"rewardType": 1, "rank": 100, "rewardBoxStyle": 1, "itemId1": 969, "itemNum1": 2},
    {"rewardType": 1, "rank": 300, "rewardBoxStyle": 2, "itemId1": 970, "itemNum1": 1},
    {"rewardType": 1, "rank": 600, "rewardBoxStyle": 3, "itemId1": 972, "itemNum1": 2},
    {"rewardType": 2, "rank": "1", "miniScore": 900, "itemId1": 10002, "itemNum1": 500,
     "itemId2": 972, "itemNum2": 5},
    {"rewardType": 2, "rank": "2,3", "miniScore": 700, "itemId1": 10002, "itemNum1": 300},
    {"rewardType": 2, "rank": "4,20", "miniScore": 500, "itemId1": 10002, "itemNum1": 100})";

constexpr std::string_view kRanking = R"({"list": [
    {"playerId": 1234567, "name": "Ann", "score": 2400},
    {"playerId": 10086, "name": "Me", "score": 350}], "my": {"rank": 1, "score": 350}})";

class DrawEventPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        setPlayer({{"playerId", 10086}});
        merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"972", 12}, {"973", 15}})}})}}));
        const Value row = makeList({makeList({"", "1", "", "23,1,5001,8011", "", "65"})});
        world()
            .activity(RawActivity(152).end(1772572018 + 3 * 86400).rows(row))
            .activity(RawActivity(79).end(1772572018 + 2 * 86400).rows(row))
            .progress(152, R"({"rewardLine": [1]})");
        // The city as the root loads the sheets the item icons draw from.
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    template <class T>
    T* open(std::string_view view, std::vector<Value> args) {
        ui_->stackUI(view, std::move(args));
        advance(1);
        return dynamic_cast<T*>(ui_->getStackViewByName(view));
    }
    static Vec2 centre(engine::Node* node) { return engine::touch::centreOf(*node); }

    test::WindowPictures pictures_;
};

TEST_F(DrawEventPictures, TheTimeLimitedDraw) {
    const Value data = json(R"({"rankList": )" + std::string(kRanking) +
                            R"(, "trunTableConfig": {"rewardTsvData": [)" + std::string(kRows) +
                            R"(], "itemTsvData": {"1": {"score": 10, "cost": {"972": 1}},
                                                  "10": {"score": 100, "cost": {"972": 10}}}}})");
    auto* s = open<Activity152>(Activity152::kViewName, {Value(152), data, Value(0)});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->chests().size(), 3u);
    const engine::ImageData shot = pictures_.shoot("activity.activity152");
    ASSERT_EQ(shot.width, 1280);
    // The claimed first chest and the claimable second one are drawn apart from the bare panel.
    const Vec2 chest = centre(s->chests()[1].node.get());
    const Vec2 empty = centre(s->getResourceNode("panel_left.panel_score")) + Vec2(0, 200);
    EXPECT_NE(test::WindowPictures::pixel(shot, chest), test::WindowPictures::pixel(shot, empty));
}

TEST_F(DrawEventPictures, TheTurntableAfterASpin) {
    test::StubViews stubs({"common.awards_display"});
    startServer(makeMap(
        {{"trunTable/trun",
          makeMap({{"code", 0}, {"data", json(R"({"rewardShow": [5], "reward": {"10002": 100},
                                     "rankList": {"my": {"rank": 0, "score": 700}}})")}})}}));
    const Value data = json(R"({"rankList": )" + std::string(kRanking) +
                            R"(, "trunTableConfig": {"rewardTsvData": [
        {"rewardType": 1, "rank": 200}, {"rewardType": 1, "rank": 500},
        {"rewardType": 1, "rank": 1000}, {"rewardType": 2, "rank": "1,3", "miniScore": 100}],
        "itemTsvData": [{"itemId": 10001, "itemNum": 1000}, {"itemId": 10002, "itemNum": 20},
                        {"itemId": 969, "itemNum": 1}, {"itemId": 970, "itemNum": 1},
                        {"itemId": 5001, "itemNum": 1}, {"itemId": 10004, "itemNum": 50},
                        {"itemId": 972, "itemNum": 1}, {"itemId": 101, "itemNum": 5}],
        "priceTsvData": [{"drawCost1": "973,1", "drawCost2": "973,10"}]}})");
    auto* s = open<Activity79>(Activity79::kViewName, {Value(79), data});
    ASSERT_NE(s, nullptr);
    // Just above the wheel's centre: the pointer covers it while it points up.
    const Vec2 tip = centre(s->getResourceNode("panel_left.sc_pan")) + Vec2(0, 30);
    const engine::ImageData before = pictures_.shoot("activity.activity79.before");
    generalRandom().seed64(1);
    s->pull(1);
    settle();
    ASSERT_TRUE(test::pumpUntil([&] { return !s->turning(); }, 600));
    advance(0.5);
    const engine::ImageData after = pictures_.shoot("activity.activity79");
    // The pointer turned from slot 1 at the top to slot 5 at the bottom.
    EXPECT_NE(test::WindowPictures::pixel(before, tip), test::WindowPictures::pixel(after, tip));
}

}  // namespace
