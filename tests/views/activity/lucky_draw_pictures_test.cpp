// The featured-hero draw and the token draw drawn in a real window on a virtual display of the
// test's own (Xvfb), over the city's player: the featured hero with the heroes of the day, and
// the token draw's showcase. The pictures are kept under build/test/views_pictures/; the checks
// read the pixels of a day hero and of a showcase icon against the bare panel.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "engine/ui/list_view.h"
#include "utils/easy/config.h"
#include "views/activity/activity143.h"
#include "views/activity/activity81.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

constexpr double kNow = 1772572018;

class LuckyDrawPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"playerId", 10086}});
        merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"972", 12}, {"971", 5}})}})}}));
        world()
            .activity(RawActivity(81)
                          .end(kNow + 2 * 86400)
                          .rows(makeList({makeList({"1", "3,5", "", "", "1,1"}),
                                          makeList({"2", "", "", "", "3,1"})})))
            .activity(RawActivity(143)
                          .end(kNow + 2 * 86400)
                          .rows(makeList({makeList({"65,24", "969,970,972,973,10001,10002,101"})})))
            .module(30, R"({"firstHeros": 3, "dayHeros": {"1": 2, "2": 4, "3": 5}})")
            .progress(143, R"({"times": 0})");
        // The city as the root loads the sheets the item icons draw from.
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        clearScreens();
        easy::resetDerivedLookups();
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

TEST_F(LuckyDrawPictures, TheFeaturedHeroDraw) {
    auto* s = open<Activity81>(Activity81::kViewName,
                               {Value(81), makeMap({{"drawCardPrice", makeMap({{"972", 1}})}})});
    ASSERT_NE(s, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity81");
    ASSERT_EQ(shot.width, 1280);
    // A hero of the day is drawn apart from the bare panel beside it.
    const Vec2 hero = centre(s->getResourceNode("panel_daily.node_hero.img_2"));
    const Vec2 bare = centre(s->getResourceNode("panel_daily")) + Vec2(0, 190);
    EXPECT_NE(test::WindowPictures::pixel(shot, hero), test::WindowPictures::pixel(shot, bare));
}

TEST_F(LuckyDrawPictures, TheTokenDraw) {
    auto* s = open<Activity143>(Activity143::kViewName, {Value(143), makeTable()});
    ASSERT_NE(s, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity143");
    ASSERT_EQ(shot.width, 1280);
    auto* list = dynamic_cast<engine::ListView*>(s->getResourceNode("img_show_bg.li_show"));
    ASSERT_NE(list, nullptr);
    engine::Node* icon = nullptr;
    for (engine::Widget* item : list->getItems())
        if (item->getName() == "panel_rare")
            icon = item->getChildByName("node_icon")->getChildByName("item_165");
    ASSERT_NE(icon, nullptr);
    const Vec2 bare = centre(s->getResourceNode("img_bg")) + Vec2(200, 0);
    EXPECT_NE(test::WindowPictures::pixel(shot, centre(icon)),
              test::WindowPictures::pixel(shot, bare));
}

}  // namespace
