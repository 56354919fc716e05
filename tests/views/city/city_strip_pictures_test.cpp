// The city's activity strip drawn in a real window on a virtual display of the test's own
// (Xvfb): both rows with their countdowns, the event icons and a badge, then collapsed. The
// pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "utils/foo/time.h"
#include "views/city/city_fixture.h"
#include "window_pictures.h"

namespace {

// Draws the activity strip in a real window and compares one pixel before and after the collapse.
// The test merges activities and events, opens the city, turns on a badge, and takes both pictures
// through pictures_, which is open from the end of the base set-up until just before the base
// tear-down.
Value activity(int64_t id, double beginIn, double endIn, Value rows = makeList({})) {
    const double now = timetool::getTime();
    return makeList({id, id, 0, "Test", 1, "", now + beginIn, now + endIn, "", makeTable(), rows});
}

class CityStripPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        // Closed before the base class takes the city down, the reverse of the order in SetUp().
        pictures_.close();
        CityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(CityStripPictures, BothRowsWithTheirCountdownsThenCollapsed) {
    const double now = timetool::getTime();
    Value running =
        makeMap({{"81", activity(81, -86400, 2 * 86400 + 3600)},
                 {"121", activity(121, 2 * 3600, 86400)},
                 {"124", activity(124, -86400, 86400,
                                  makeList({makeList({"65", "", "", "", "10001,500"})}))},
                 {"175", activity(175, -86400, 3 * 3600)}});
    Value events = makeMap({{"2", makeMap({{"status", 1}, {"endTimer", now + 86400 + 3600}})},
                            {"11", makeMap({{"status", 1}, {"endTimer", now + 3 * 3600}})}});
    merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"8", running}, {"11", events}})}})}}));
    // An empty rewardLine leaves the 65-minute entry of 124 unclaimed.
    setRecord(ModulesRecord::activityModule,
              makeMap({{"124", makeMap({{"rewardLine", makeList({})}})}}));
    startServer();
    openCity();
    advance(1);
    // Answers yes for type 73 alone, so the badge does not depend on game data.
    city_->setRedDotSource([](int64_t type) { return type == 73; });
    city_->checkRedDotList(2);
    advance(0.1);
    engine::Node* first = city_->stripIcon("btn_fyyw");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isVisible());
    // Measured while the strip is open, since the collapse moves the icon and both pictures must
    // be read at one fixed point.
    const engine::Vec2 at = first->convertToWorldSpaceAR({0, 0});
    const engine::ImageData rows = pictures_.shoot("city.view.strip");
    city_->collapseStrip();
    // Gives both rows time to finish moving before the second picture.
    advance(0.6);
    const engine::ImageData collapsed = pictures_.shoot("city.view.strip.collapsed");
    EXPECT_NE(test::WindowPictures::pixel(rows, at), test::WindowPictures::pixel(collapsed, at));
}

}  // namespace
