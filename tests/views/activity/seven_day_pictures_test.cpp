// The new-server seven-day event and the seven-day task page drawn in a real window on a virtual
// display of the test's own (Xvfb), over the city's player. The pictures are kept under
// build/test/views_pictures/; the checks read the pixels of a claimable row's button and of a
// chest against the bare panel beside them.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "engine/ui/list_view.h"
#include "views/activity/activity150.h"
#include "views/activity/activity161.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

// Both pictures place the clock by whole days from this begin, plus 100 seconds to stay clear of
// the moment a day turns.
constexpr double kBegin = 1772000000;
constexpr double kDay = 86400;

// Keeps the order of the list. A row's place, counted from 1, becomes its index in node names and
// reward records, so moving a row changes what the tests look up.
Value rows(std::initializer_list<Value> list) {
    Value out = makeTable();
    for (const Value& r : list)
        out.asTable().append(r);
    return out;
}

class SevenDayPictures : public test::ActivityFixture {
protected:
    // The base fixture comes first, then the city, and the window last, so it opens over a city
    // that already stands.
    void SetUp() override {
        ActivityFixture::SetUp();
        openCity();
        pictures_.open();
    }
    // Undoes the set-up from the window inwards: the window closes before the screens are cleared,
    // and the base fixture ends last.
    void TearDown() override {
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    static Vec2 centre(engine::Node* node) { return engine::touch::centreOf(*node); }
    // Five days from begin to end, so the second and third days used below fall well inside the
    // event.
    RawActivity timed(int64_t id, Value list) {
        return RawActivity(id).rows(std::move(list)).begin(kBegin).end(kBegin + 5 * kDay);
    }

    test::WindowPictures pictures_;
};

TEST_F(SevenDayPictures, TheEventOnItsThirdDay) {
    // The tabs list days 1, 3 and 4. On day 3 the sign-in row of activity 162 can be claimed,
    // since recordDay holds 3. Of the chests in 167, the one at 100 is claimed, the one at 300 is
    // met by the score of 320, and the one at 600 is not.
    world()
        .activity(timed(161, rows({makeList({"1", "1", "Login", "1"}),
                                   makeList({"3", "1", "Login & Recharge", "3"}),
                                   makeList({"4", "1", "Recharge", "4"})})))
        .activity(timed(162, rows({makeList({"3", "3", "", "", "10002,50|969,1"})})))
        .activity(timed(163, rows({makeList({"60", "3", "", "", "10002,80"})})))
        .activity(timed(167, rows({makeList({"100", "1,8011", "1", "", "10001,5000"}),
                                   makeList({"300", "", "2", "", "969,2"}),
                                   makeList({"600", "", "3", "", "970,5"})})))
        .progress(162, R"({"recordDay": [1, 2, 3]})")
        .progress(167, R"({"record": 320, "rewardLine": [1]})");
    // Two full days and 100 seconds after the begin is day 3, because the begin itself already
    // counts as day 1.
    world().at(kBegin + 2 * kDay + 100);
    ui_->stackUI(Activity161::kViewName, {Value(161)});
    advance(1);
    auto* v = dynamic_cast<Activity161*>(ui_->getStackViewByName(Activity161::kViewName));
    ASSERT_NE(v, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity161");
    ASSERT_EQ(shot.width, 1280);
    auto* list = dynamic_cast<engine::ListView*>(v->getResourceNode("list_items"));
    ASSERT_NE(list, nullptr);
    // Row names join the source activity and the row's index there, so this is row 1 of activity
    // 162.
    engine::Node* login = list->getChildByName("row_162_1");
    ASSERT_NE(login, nullptr);
    engine::Node* claim = login->getChildByName("btn_lingqu");
    ASSERT_NE(claim, nullptr);
    // The second point lies 300 to the left of the button's centre, inside the same row. Equal
    // colours would mean that the button was not drawn.
    EXPECT_NE(test::WindowPictures::pixel(shot, centre(claim)),
              test::WindowPictures::pixel(shot, centre(claim) + Vec2(-300, 0)));
}

TEST_F(SevenDayPictures, TheTaskPageInTheEventsHub) {
    world()
        .activity(timed(150, rows({makeList({"1000", "2", "", "1", "10001,500", "1,8011"}),
                                   makeList({"2001", "5", "", "1", "10001,300"}),
                                   makeList({"1000", "5", "", "2", "10002,30"}),
                                   makeList({"0", "50", "1", "", "10001,1000"}),
                                   makeList({"0", "200", "2", "", "970,2"})})))
        .progress(150, R"({"record": {"0": 60, "2001": 1}})");
    world().at(kBegin + kDay + 100);
    Activity* hub = openHub({Value(1), Value(150)});
    ASSERT_NE(hub, nullptr);
    advance(0.5);
    Activity150* page = nullptr;
    // The hub holds its pages as children of the centre panel, so the task page is found by its
    // type.
    if (engine::Node* centreNode = hub->getResourceNode("panel_center"))
        for (const Ref<engine::Node>& child : centreNode->getChildren())
            if (auto* p = dynamic_cast<Activity150*>(child.get())) page = p;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentDay(), 2);
    EXPECT_EQ(page->chestState(0), seven_day::ChestState::Claimable);
    const engine::ImageData shot = pictures_.shoot("activity.activity150");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* chest = page->getResourceNode("panel_progress.chest_1");
    ASSERT_NE(chest, nullptr);
    EXPECT_NE(test::WindowPictures::pixel(shot, centre(chest) + Vec2(0, 30)),
              test::WindowPictures::pixel(shot, centre(chest) + Vec2(0, 200)));
}

}  // namespace
