// The featured-hero draw on the real view stack against the loopback server: its prices and
// their item source, the featured hero and its countdown, the heroes of the day, the refresh
// with its limits, price and message, the draws with their result dialog, the draw counter per
// player and day, and the guard against a second request in flight.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "base/json.h"
#include "config/tsv.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "node_text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/activity/activity81.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kAwards2 = "common.awards_display2";
constexpr const char* kObtain = "common.obtain_way.obtain_way";
constexpr double kNow = test::kCityServerTime;
constexpr double kDay = 86400;

Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Pool heroes 1 to 4, heroes 3 and 5 at raised rates in row 1.
Value poolRows() {
    return makeList({makeList({"1", "3,5", "", "", "1,1"}), makeList({"2", "", "", "", "2,1"}),
                     makeList({"3", "", "", "", "3,1"}), makeList({"4", "", "", "", "4,1"})});
}

class LuckyDraw : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"playerId", 10086}});
        world().at(kNow);
        userdata::setLocalData(featured_draw::counterKey(Value(10086)), Value());
        userdata::setLocalData(featured_draw::counterKey(Value(20001)), Value());
    }
    void TearDown() override {
        clearScreens();
        easy::resetDerivedLookups();
        ActivityFixture::TearDown();
    }
    void items(std::string_view json) {
        merge(makeMap({{"autoStore", makeMap({{"1", fixture::table(json)}})}}));
    }
    // Activity 81 ending in two days and the record 30 as given.
    Activity81* open81(std::string_view record, Value data = makeTable(),
                       std::optional<double> end = kNow + 2 * kDay) {
        world().activity(RawActivity(81).rows(poolRows()).end(end));
        world().module(30, record);
        ui_->stackUI(Activity81::kViewName, {Value(81), std::move(data)});
        advance(0.6);
        return dynamic_cast<Activity81*>(ui_->getStackViewByName(Activity81::kViewName));
    }
    static std::string figureFile(ViewBase& s) {
        auto* figure = dynamic_cast<engine::SkeletonAnimation*>(
            s.getResourceNode("panel_hero.node_spine")->getChildByName("hero_figure"));
        return figure ? figure->getRequestedFile() : "none";
    }
    static Value price972() { return json(R"({"drawCardPrice": {"972": 1}})"); }
    static std::string label(ViewBase& s, std::string_view path) {
        return textOf(s.getResourceNode(path));
    }
    ViewBase* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get());
                view && view->getViewName() == "common.message_box")
                return view;
        return nullptr;
    }
    std::string boxText() const {
        ViewBase* b = box();
        return b ? test::nodeText(test::findNamed(*b->getResourceNode(), "node_desc")) : "<no box>";
    }
    void confirmBox() {
        ViewBase* b = box();
        ASSERT_NE(b, nullptr);
        tapNode(test::findNamed(*b->getResourceNode(), "btn_confirm"));
        settle();
        advance(0.2);
    }
    int sentCount(std::string_view action) const {
        int n = 0;
        for (const std::string& a : received())
            n += a == action;
        return n;
    }
};

TEST_F(LuckyDraw, WithoutAPriceTheDrawsCostGoldBeyondReachAndLeadToItsItemSource) {
    test::StubViews stubs({kObtain});
    startServer();
    Activity81* s = open81(R"({"firstHeros": 3})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->costItem(), Value(10002));
    EXPECT_EQ(label(*s, "btn_one.lab_cost"), "9999999");
    EXPECT_EQ(label(*s, "btn_ten.lab_cost"), "99999990");
    for (const char* button : {"btn_one", "btn_ten"}) {
        tapNode(s->getResourceNode(button));
        advance(1.1);
        ui_->getStackTopView()->onClose();
        ui_->messageLayer().removeAllChildren();
        advance(0.6);
    }
    settle();
    EXPECT_EQ(sentCount("drawCardGod/draw"), 0);
    ASSERT_EQ(stubs.opened().size(), 2u);
    for (const auto& opened : stubs.opened())
        EXPECT_EQ(opened.args[0], Value(10002));
}

TEST_F(LuckyDraw, TheFeaturedHeroShowsItsBadgeSkillsAndClockWithoutDays) {
    Activity81* s = open81(R"({"firstHeros": 3, "firstHerosEndTimer": )" +
                           std::to_string(static_cast<int64_t>(kNow + kDay + 7384)) + "}");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(label(*s, "panel_hero.lab_hero_time"), "02:03:04");
    EXPECT_TRUE(s->getResourceNode("img_title2")->isVisible());
    EXPECT_FALSE(s->getResourceNode("img_title")->isVisible());
    // Hero 3's star-1 qualification is 15.
    std::vector<bool> badges;
    for (const char* b :
         {"panel_hero.img_zizhi15", "panel_hero.img_zizhi16", "panel_hero.img_zizhi17"})
        badges.push_back(s->getResourceNode(b)->isVisible());
    EXPECT_THAT(badges, ElementsAre(true, false, false));
    std::vector<std::string> skills;
    for (const Ref<engine::Node>& icon :
         s->getResourceNode("panel_hero.node_skills")->getChildren())
        skills.push_back(icon->getName());
    EXPECT_THAT(skills, ElementsAre("skill_2", "skill_3", "skill_4", "skill_5"));
    advance(1.1);
    EXPECT_EQ(label(*s, "panel_hero.lab_hero_time"), "02:03:03");
}

TEST_F(LuckyDraw, AnAbsentHeroShowsCardOneAndASkillWithoutIconTheFallback) {
    Value skill = tsv::store().get("data").get("skill").get(int64_t{1200});
    const Value icon = skill.get("skillIcon");
    skill.set("skillIcon", Value());
    Activity81* s = open81(R"({})");
    skill.set("skillIcon", icon);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(figureFile(*s), "res/spine/hero/hero1/hero1.skel");
    auto* fallback = dynamic_cast<engine::ImageView*>(
        s->getResourceNode("panel_hero.node_skills")->getChildByName("skill_3"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback->getPictureName().find("weizhi_avatar"), std::string::npos);
}

TEST_F(LuckyDraw, TheHeroesOfTheDayFollowTheirKeysAndFillUpWithCardOne) {
    struct Case {
        const char* dayHeros;
        std::vector<std::string> bags;
    };
    const Case cases[] = {
        {R"({"3": 5, "1": 2, "2": 4})", {"2", "4", "5"}},
        {R"({"1": 6})", {"6", "1", "1"}},
        {R"({"x": 3, "2": 7})", {"7", "1", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dayHeros);
        Activity81* s = open81(std::string(R"({"firstHeros": 3, "dayHeros": )") + c.dayHeros + "}");
        ASSERT_NE(s, nullptr);
        std::vector<std::string> shown;
        for (int i = 1; i <= 3; ++i) {
            engine::Node* bag = test::findNamed(
                *s->getResourceNode("panel_daily.node_hero.img_" + std::to_string(i)), "card_bag");
            shown.push_back(bag ? bag->inspectPicture().value_or("?") : "none");
        }
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NE(shown[i].find("card_bag_" + c.bags[i] + "_0"), std::string::npos) << shown[i];
        s->onClose();
        advance(0.2);
        world().module(30, R"({"dayHeros": null})");
    }
}

TEST_F(LuckyDraw, AnEndlessActivityShowsItsLabelAndNoCountdownRuns) {
    Activity81* s = open81(R"({"firstHeros": 3, "firstHerosEndTimer": )" +
                               std::to_string(static_cast<int64_t>(kNow + 600)) + "}",
                           makeTable(), std::nullopt);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->getResourceNode("lab_time")->isVisible());
    EXPECT_TRUE(s->getResourceNode("sm_yongjiu_time")->isVisible());
    const std::string before = label(*s, "panel_hero.lab_hero_time");
    advance(2.1);
    EXPECT_EQ(label(*s, "panel_hero.lab_hero_time"), before);
}

TEST_F(LuckyDraw, UsedUpRefreshesTipAndSendNothing) {
    startServer();
    Activity81* s = open81(R"({"firstHeros": 3, "flushTimes": 30})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(label(*s, "lab_refresh_time"), "Refreshes left: 0");
    tapNode(s->getResourceNode("btn_refresh"));
    advance(0.3);
    EXPECT_THAT(toasts(), ElementsAre("No refreshes left"));
    EXPECT_EQ(box(), nullptr);
    settle();
    EXPECT_EQ(sentCount("drawCardGod/flush"), 0);
}

TEST_F(LuckyDraw, TheRefreshPricesByTheBoughtCountAndChecksTheHeldAmount) {
    startServer(
        makeMap({{"drawCardGod/flush", json(R"({"code": 0, "data": {"autoStore": {"3": {"30":
                                 {"firstHeros": 4, "flushTimes": 6}}}}})")}}));
    world().serverTable("price", R"({"9": {"priceId": 9, "cost": [[10002, 50], [10002, 100]]}})");
    struct Case {
        int flushTimes;
        int gold;
        const char* text;
        bool sends;
    };
    const Case cases[] = {
        {0, 60, "Spend 50 Gold for another featured hero?", true},
        {5, 150, "Spend 100 Gold for another featured hero?", true},
        {5, 90, "Spend 100 Gold for another featured hero?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flushTimes);
        setPlayer({{"gold", c.gold}});
        Activity81* s =
            open81(R"({"firstHeros": 3, "flushTimes": )" + std::to_string(c.flushTimes) + "}");
        ASSERT_NE(s, nullptr);
        const int before = sentCount("drawCardGod/flush");
        std::vector<std::string> posted;
        message::regMessage(
            "shenjiang_refresh", &posted,
            [](std::vector<std::string>& log, std::string_view n, Args) { log.emplace_back(n); });
        tapNode(s->getResourceNode("btn_refresh"));
        advance(0.5);
        EXPECT_EQ(boxText(), c.text);
        confirmBox();
        message::unRegMessage("shenjiang_refresh", &posted);
        EXPECT_EQ(sentCount("drawCardGod/flush") - before, c.sends ? 1 : 0);
        if (c.sends) {
            EXPECT_THAT(posted, ElementsAre("shenjiang_refresh"));
            EXPECT_EQ(label(*s, "lab_refresh_time"), "Refreshes left: 24");
            EXPECT_EQ(figureFile(*s), "res/spine/hero/hero4/hero4.skel");
        } else {
            EXPECT_THAT(posted, IsEmpty());
            EXPECT_THAT(toasts(), ElementsAre("Not enough Gold"));
        }
        clearScreens();
    }
}

TEST_F(LuckyDraw, ADrawShowsItsGroupsAndCountsOnePerRequestForThePlayerAndDay) {
    test::StubViews stubs({kAwards2});
    startServer(
        makeMap({{"drawCardGod/draw",
                  makeList({json(R"({"when": {"drawTimes": 1}, "code": 0,
                             "data": {"rewardShow": [{"3": 1}]}})"),
                            json(R"({"when": {"drawTimes": 10}, "code": 0, "data": {}})")})}}));
    items(R"({"972": 20})");
    Activity81* s = open81(R"({"firstHeros": 3})", price972());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(label(*s, "lab_today_count"), "Draws left today: 200");
    s->pull(1);
    settle();
    advance(1.1);
    s->pull(10);
    settle();
    EXPECT_THAT(sent("drawCardGod/draw"), ElementsAre(R"({"drawTimes":1})", R"({"drawTimes":10})"));
    EXPECT_EQ(label(*s, "lab_today_count"), "Draws left today: 198");
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args[0]), R"([{"3":1}])");
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args[1].get("center")),
              R"({"showBottomCount":false,"showCardSpine":true,"lineNum":3})");
    // No rewardShow: an empty dialog; ten draws are grouped with separators.
    EXPECT_EQ(jsonEncode(stubs.opened()[1].args[0]), "{}");
    const Value ten = stubs.opened()[1].args[1].get("center");
    EXPECT_EQ(ten.get("lineNum"), Value(6));
    EXPECT_EQ(ten.get("separatorLine"), Value(true));
    EXPECT_EQ(ten.get("separatorLineText"), Value("Draw %s"));

    // Another player, and the next day, start again at 0.
    EXPECT_EQ(featured_draw::countedDraws(Value(10086)), 2);
    EXPECT_EQ(featured_draw::countedDraws(Value(20001)), 0);
    world().at(kNow + kDay);
    EXPECT_EQ(featured_draw::countedDraws(Value(10086)), 0);
}

TEST_F(LuckyDraw, ADrawOrRefreshInFlightBlocksTheNextUntilItsReplyOrError) {
    startServer(makeMap(
        {{"drawCardGod/draw", makeList({json(R"({"code": 5, "message": "closed"})"),
                                        json(R"({"code": 0, "data": {"rewardShow": []}})")})},
         {"drawCardGod/flush", json(R"({"code": 0, "data": {}})")}}));
    test::StubViews stubs({kAwards2});
    items(R"({"972": 20})");
    Activity81* s = open81(R"({"firstHeros": 3})", price972());
    ASSERT_NE(s, nullptr);
    s->pull(1);
    EXPECT_TRUE(s->busy());
    s->pull(1);
    s->pull(10);
    settle();
    EXPECT_FALSE(s->busy());
    EXPECT_EQ(sentCount("drawCardGod/draw"), 1);
    EXPECT_THAT(stubs.opened(), IsEmpty());
    ui_->messageLayer().removeAllChildren();
    s->pull(1);
    settle();
    EXPECT_EQ(sentCount("drawCardGod/draw"), 2);
    EXPECT_EQ(stubs.opened().size(), 1u);
}

}  // namespace
