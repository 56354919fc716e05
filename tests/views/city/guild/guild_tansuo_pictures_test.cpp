// The guild exploration drawn in a real window on a virtual display of the test's own (Xvfb),
// over the city's player in a guild: a task not started, a running one and a finished one. The
// picture is kept under build/test/views_pictures/; the checks read the pixels of the finished
// mark and of the running task's countdown against the task that is not started.

#include <gtest/gtest.h>

#include "engine/touch_injection.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils_storage/user_data.h"
#include "views/city/city_fixture.h"
#include "views/city/guild/guild_tansuo.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

Value task(int64_t lv, int64_t begin, int64_t end, int64_t over, const Value& heros) {
    return makeList({lv, 1, begin, end, over, 0, makeList({makeList({1, 1})}), heros, makeTable()});
}

class GuildTansuoPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        setPlayer({{"guildId", 5}});
        merge(
            makeMap({{"autoStore",
                      makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})}})}}));
        ui_->switchUI("test.plain");
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    test::WindowPictures pictures_;
};

TEST_F(GuildTansuoPictures, ATaskNotStartedARunningOneAndAFinishedOne) {
    const int64_t now = static_cast<int64_t>(timetool::getTime());
    merge(makeMap(
        {{"autoStore",
          makeMap(
              {{"3", makeMap({{"64", makeMap({{"task", makeList({task(1, 0, 0, 0, makeTable()),
                                                                 task(2, now - 60, now + 3600, 0,
                                                                      makeList({1})),
                                                                 task(5, now - 9000, now - 60, 1,
                                                                      makeList({3}))})}})}})}})}}));
    ui_->stackUI(GuildTansuo::kViewName);
    advance(1);
    auto* screen = dynamic_cast<GuildTansuo*>(ui_->getStackViewByName(GuildTansuo::kViewName));
    ASSERT_NE(screen, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.guild.guild_tansuo");
    ASSERT_EQ(shot.width, 1280);
    auto at = [&](const char* path) {
        return engine::touch::centreOf(*screen->getResourceNode(path));
    };
    const Vec2 idle = at("panel_tasks.taskArea1.img_over");
    const Vec2 over = at("panel_tasks.taskArea3.img_over");
    const Vec2 idleTime = at("panel_tasks.taskArea1.node_time.img_time_bg");
    const Vec2 runningTime = at("panel_tasks.taskArea2.node_time.img_time_bg");
    // The finished mark and the countdown's backing show where the idle task has neither.
    EXPECT_NE(test::WindowPictures::pixel(shot, over + Vec2(0, -20)),
              test::WindowPictures::pixel(shot, idle + Vec2(0, -20)));
    EXPECT_NE(test::WindowPictures::pixel(shot, runningTime + Vec2(-60, 0)),
              test::WindowPictures::pixel(shot, idleTime + Vec2(-60, 0)));
}

}  // namespace
