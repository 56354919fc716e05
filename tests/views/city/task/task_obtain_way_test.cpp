// The task routes against recording screens: each type's screen and arguments, the feature tests
// in order, the silent types, the types without a route, the task screen not stacked twice and
// the story level screen that follows its chapter screen only while that one is shown.

#include "views/city/task/task_obtain_way.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/build_settings.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kNoRoute = "No shortcut for this task yet: please go there yourself.";

class TaskObtainWayTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        startServer();
        openCity();
    }
    void route(const Value& type) {
        task_judgment::goToObtainWay(makeMap({{"type", type}}));
        advance(0.1);
    }
};

TEST_F(TaskObtainWayTest, EachTypeOpensItsScreen) {
    test::StubViews stubs({"city.zone.chapter", "city.zone.level", "city.card.card",
                           "city.pub.pub_new", "city.chongzhi.chongzhi", "city.chongzhi.jiaoyisuo",
                           "city.shop.shop", "city.harem.harem_atlas", "city.liliansuo.liliansuo",
                           "city.liliansuo.liliansuo_cbdk_preview",
                           "city.liliansuo.liliansuo_wdsy_entrance", "city.task.task",
                           "city.weapon.weapon"});
    const struct {
        int64_t type;
        const char* opened;
    } cases[] = {
        {7, "city.liliansuo.liliansuo_cbdk_preview 1"},
        {10, "city.liliansuo.liliansuo"},
        {11, "city.liliansuo.liliansuo_wdsy_entrance"},
        {25, "city.pub.pub_new 1"},
        {26, "city.pub.pub_new 2"},
        {27, "city.pub.pub_new 1"},
        {28, "city.harem.harem_atlas"},
        {31, "city.shop.shop"},
        {34, "city.weapon.weapon"},
        {151, "city.shop.shop"},
        {33, "city.card.card"},
        {48, "city.card.card"},
        {37, "city.chongzhi.chongzhi nil 1"},
        {41, "city.chongzhi.chongzhi nil 1"},
        {38, "city.chongzhi.jiaoyisuo 10001"},
        {39, "city.chongzhi.jiaoyisuo 10003"},
        {47, "city.zone.chapter 1"},
        {49, "city.task.task"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        stubs.clear();
        route(Value(c.type));
        EXPECT_THAT(stubs.openedLines(), ElementsAre(c.opened));
        EXPECT_THAT(toasts(), IsEmpty());
        clearScreens();
    }
}

TEST_F(TaskObtainWayTest, SilentTypesClosedFeaturesAndTypesWithoutARoute) {
    test::StubViews stubs({"city.zone.chapter", "city.task.task"});
    // Nothing at all: 29 and 40, a record without a type or with a type that is not a number.
    for (const Value& type : {Value(29), Value(40), Value(), Value("4"), Value(1.5)}) {
        SCOPED_TRACE(type.describe());
        route(type);
        EXPECT_THAT(stubs.openedLines(), IsEmpty());
        EXPECT_THAT(toasts(), IsEmpty());
    }
    // Feature 3 (nightmare) opens at level 36 and the chaos trial at 40: the reason, no screen.
    for (int64_t type : {5, 6, 8}) {
        SCOPED_TRACE(type);
        route(Value(type));
        EXPECT_THAT(stubs.openedLines(), IsEmpty());
        EXPECT_EQ(toasts().size(), 1u);
        clearScreens();
    }
    // Type 20 is no task type: the no-route tip (the developer text in editor builds).
    route(Value(20));
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0], editorEnabled() ? "任务类型：20 没有配置跳转！！" : kNoRoute);
    clearScreens();
    // The task screen on top is not stacked again.
    route(Value(49));
    route(Value(49));
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.task.task"));
}

TEST_F(TaskObtainWayTest, TheLevelScreenFollowsItsChapterScreenWhileItIsShown) {
    test::StubViews stubs({"city.zone.chapter", "city.zone.level"});
    // Chapters 1 to 4 of the normal dungeon passed: the highest the player may enter is 4, the
    // last chapter of the sample tables.
    route(Value(1));
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.zone.chapter 1"));
    advance(task_judgment::kLevelDelay);
    ASSERT_EQ(stubs.openedLines().size(), 2u);
    EXPECT_EQ(stubs.openedLines()[1], "city.zone.level 1 4");
    clearScreens();
    stubs.clear();
    // The chapter screen closed within the delay: no level screen.
    route(Value(4));
    ASSERT_THAT(stubs.openedLines(), ElementsAre("city.zone.chapter 2"));
    ui_->closeAllStackUI();
    advance(task_judgment::kLevelDelay + 0.2);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.zone.chapter 2"));
}

}  // namespace
