// The featured-hero draw, the token draw and the rate-up popups on the real view stack against
// the loopback server. Featured draw: its prices and their item source, the featured hero and
// its countdown, the heroes of the day, the refresh with its limits, price and message, the
// draws with their result dialog, the draw counter per player and day, and the guard against a
// second request in flight. Token draw: the free draw and the token checks, the showcase's
// groups, the time left, the result screen and the dragon souls it hands back. Popups: the
// chain messages from the chain and none from the city, the go to the recruitment page, the
// festival's firework and request.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "base/json.h"
#include "config/tsv.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "node_text.h"
#include "stub_views.h"
#include "uieasy/longhun_easy.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/activity/activity143.h"
#include "views/activity/activity81.h"
#include "views/activity/activity_draw_up_popups.h"
#include "views/city/pub/pub_draw_card.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kAwards2 = "common.awards_display2";
constexpr const char* kObtain = "common.obtain_way.obtain_way";
// The server clock that the fixture sets. Deadlines in these tests are written as offsets from it,
// so the expected countdown texts can be worked out by hand.
constexpr double kNow = test::kCityServerTime;
constexpr double kDay = 86400;

// Malformed JSON fails the test with the text in the message but does not stop it: the caller goes
// on with an empty Value.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Packs a view's arguments into one list Value, so that a test can compare the whole row as a
// single JSON string, numbers and order included.
Value argsList(const std::vector<Value>& args) {
    Value list = makeList({});
    for (const Value& a : args)
        list.asTable().append(a);
    return list;
}

// Pool heroes 1 to 4, heroes 3 and 5 at raised rates in row 1.
Value poolRows() {
    return makeList({makeList({"1", "3,5", "", "", "1,1"}), makeList({"2", "", "", "", "2,1"}),
                     makeList({"3", "", "", "", "3,1"}), makeList({"4", "", "", "", "4,1"})});
}

// Base of the three groups of tests here. It sets the player, the clock and the draw counters, and
// its helpers read labels, toasts, dialogs and sent requests. TokenDraw and DrawUpPopups derive
// from it to reuse the same setup.
class LuckyDraw : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"playerId", 10086}});
        world().at(kNow);
        // The draw counter lives in local data under a key per player. Both players used below are
        // reset, so that a count left there cannot shift the "Draws left today" numbers.
        userdata::setLocalData(featured_draw::counterKey(Value(10086)), Value());
        userdata::setLocalData(featured_draw::counterKey(Value(20001)), Value());
    }
    void TearDown() override {
        // Screens go before the lookups and the base fixture are taken down, so that no view
        // outlives the data it was built over.
        clearScreens();
        easy::resetDerivedLookups();
        ActivityFixture::TearDown();
    }
    // Sets held item counts from JSON of id to count, as in {"972": 20}, under the branch "1" of
    // the player's autoStore. The token draw and the featured draw read their costs against these.
    void items(std::string_view json) {
        merge(makeMap({{"autoStore", makeMap({{"1", fixture::table(json)}})}}));
    }
    // Activity 81 ending in two days and the record 30 as given.
    Activity81* open81(std::string_view record, Value data = makeTable(),
                       std::optional<double> end = kNow + 2 * kDay) {
        // Activity and record are put in the world before the view is stacked, because the tests
        // check what the screen shows from its opening. Passing nullopt as the end makes an
        // activity without a deadline.
        world().activity(RawActivity(81).rows(poolRows()).end(end));
        world().module(30, record);
        ui_->stackUI(Activity81::kViewName, {Value(81), std::move(data)});
        advance(0.6);
        return dynamic_cast<Activity81*>(ui_->getStackViewByName(Activity81::kViewName));
    }
    // Gives the skeleton file the figure asked for, which tells which hero is shown. A missing
    // figure, or one that is not a skeleton, reads "none", so the comparison fails with a readable
    // text.
    static std::string figureFile(ViewBase& s) {
        auto* figure = dynamic_cast<engine::SkeletonAnimation*>(
            s.getResourceNode("panel_hero.node_spine")->getChildByName("hero_figure"));
        return figure ? figure->getRequestedFile() : "none";
    }
    // The price argument of the screen: one item 972 a draw. Tests that leave it out get the gold
    // fallback instead, which no draw can afford.
    static Value price972() { return json(R"({"drawCardPrice": {"972": 1}})"); }
    static std::string label(ViewBase& s, std::string_view path) {
        return textOf(s.getResourceNode(path));
    }
    // Looks through the message layer, where toasts are found too, for the first view named as a
    // message box. Returns nullptr when none is open, which the used-up refresh test relies on.
    ViewBase* box() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get());
                view && view->getViewName() == "common.message_box")
                return view;
        return nullptr;
    }
    // A missing dialog gives "<no box>" rather than a null access, so the failure shows up as a
    // difference in text.
    std::string boxText() const {
        ViewBase* b = box();
        return b ? test::nodeText(test::findNamed(*b->getResourceNode(), "node_desc")) : "<no box>";
    }
    // The ASSERT leaves just this helper, not the calling test, which then fails on its later
    // checks as well. The settle lets a request sent by the confirmation get its reply before the
    // caller reads the screen.
    void confirmBox() {
        ViewBase* b = box();
        ASSERT_NE(b, nullptr);
        tapNode(test::findNamed(*b->getResourceNode(), "btn_confirm"));
        settle();
        advance(0.2);
    }
    // Closes the stubs over the screen and the toasts.
    void uncoverAll() {
        // Closes the top view until the token draw is on top or the stack is empty. The bound of
        // ten ends the loop even if a view stays after its onClose. Toasts go too, so a later
        // toasts() check sees just what follows.
        for (int i = 0; i < 10 && ui_->getStackTopView() &&
                        dynamic_cast<Activity143*>(ui_->getStackTopView()) == nullptr;
             ++i)
            ui_->getStackTopView()->onClose();
        ui_->messageLayer().removeAllChildren();
        advance(0.5);
    }
    // Counts matching requests in the whole log of the server, not since the last call. Tests that
    // loop over cases therefore take the count before and compare the difference.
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
    // The record has no price and no data argument is passed, so the cost falls back to gold, item
    // 10002, at 9999999 a draw. The ten-draw label is ten times that, 99999990.
    Activity81* s = open81(R"({"firstHeros": 3})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->costItem(), Value(10002));
    EXPECT_EQ(label(*s, "btn_one.lab_cost"), "9999999");
    EXPECT_EQ(label(*s, "btn_ten.lab_cost"), "99999990");
    for (const char* button : {"btn_one", "btn_ten"}) {
        tapNode(s->getResourceNode(button));
        advance(1.1);
        // The item source opened by the tap and its toasts are removed before the next round, so
        // that the second button is tapped on an uncovered screen.
        ui_->getStackTopView()->onClose();
        ui_->messageLayer().removeAllChildren();
        advance(0.6);
    }
    // Gives a wrongly sent draw time to reach the server; without it the count of 0 could pass too
    // early.
    settle();
    EXPECT_EQ(sentCount("drawCardGod/draw"), 0);
    ASSERT_EQ(stubs.opened().size(), 2u);
    for (const auto& opened : stubs.opened())
        EXPECT_EQ(opened.args[0], Value(10002));
}

TEST_F(LuckyDraw, TheFeaturedHeroShowsItsBadgeSkillsAndClockWithoutDays) {
    // The hero's end lies 86400 + 7384 seconds ahead. The full day is dropped and 7384 = 2 * 3600
    // + 3 * 60 + 4 reads 02:03:04. The 0.6 s of opening do not yet change the text; with 1.1 s
    // more a second has gone and it reads 02:03:03.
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
    // Skill 1200 is the one drawn as skill_3 for the hero that stands in when the record is empty.
    // Its icon is blanked in the shared config table, since the screen looks the icon up there
    // while it is built.
    Value skill = tsv::store().get("data").get("skill").get(int64_t{1200});
    const Value icon = skill.get("skillIcon");
    skill.set("skillIcon", Value());
    Activity81* s = open81(R"({})");
    // Put back before the first ASSERT, so that a failed opening cannot leave the shared table
    // changed for later tests.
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
    // Slots are filled by ascending numeric key, not by the order in the JSON: keys 3, 1, 2 give
    // heroes 2, 4, 5. Keys do not fix the slot, so with "x" skipped, key 2 puts hero 7 in the
    // first slot. Slots left over show card 1.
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
            // The hero is recognised by the picture of the card bag inside the slot, whose name
            // holds the hero's number. A slot without one reads "none" and fails the search below.
            engine::Node* bag = test::findNamed(
                *s->getResourceNode("panel_daily.node_hero.img_" + std::to_string(i)), "card_bag");
            shown.push_back(bag ? bag->inspectPicture().value_or("?") : "none");
        }
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NE(shown[i].find("card_bag_" + c.bags[i] + "_0"), std::string::npos) << shown[i];
        s->onClose();
        advance(0.2);
        // Empties the day heroes between cases, so that keys of one case, such as "3" in the
        // first, cannot fill slots in the next.
        world().module(30, R"({"dayHeros": null})");
    }
}

TEST_F(LuckyDraw, AnEndlessActivityShowsItsLabelAndNoCountdownRuns) {
    // The hero's own end is 600 seconds ahead, so a running countdown would have work to do. The
    // missing end of the activity is what keeps it still, and 2.1 s are enough for a ticking clock
    // to show another text.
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
    // Thirty refreshes are the limit, so 30 used leave 0. The refusal comes at the tap: a toast,
    // no confirmation box and no request.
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
    // The reply carries the changed record under autoStore "3", "30". The screen takes its new
    // state from there: hero 4 becomes the figure, and 6 used refreshes of 30 leave 24.
    startServer(
        makeMap({{"drawCardGod/flush", json(R"({"code": 0, "data": {"autoStore": {"3": {"30":
                                 {"firstHeros": 4, "flushTimes": 6}}}}})")}}));
    // Two price steps only. The first refresh costs 50, and a count past the end of the list stays
    // at the last step: with 5 bought the price is 100.
    world().serverTable("price", R"({"9": {"priceId": 9, "cost": [[10002, 50], [10002, 100]]}})");
    struct Case {
        int flushTimes;
        int gold;
        const char* text;
        bool sends;
    };
    // The price is asked first and the held gold is checked on confirming. 60 covers 50 and 150
    // covers 100, so both send; 90 falls short of 100, so the box still opens but the confirmation
    // ends in a toast.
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
        // The vector's address is both the target handed to the callback and the key for removing
        // it. The vector lives for one round of the loop, so it has to be unregistered below
        // before the round ends.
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
    // The server picks the reply by the "when" part: a single draw gets one reward, a draw of ten
    // gets data without rewards.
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
    // Two requests have succeeded, one of them for ten draws, and the count drops from 200 to 198:
    // a request counts once, whatever number of draws it holds.
    EXPECT_EQ(label(*s, "lab_today_count"), "Draws left today: 198");
    ASSERT_EQ(stubs.opened().size(), 2u);
    // The dialog gets the rewards as its first argument and the layout options under "center" in
    // its second. A single draw asks for lines of three, ten draws for lines of six.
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
    // The same player reads 0 once the server's day has moved on, without anything being reset by
    // hand.
    world().at(kNow + kDay);
    EXPECT_EQ(featured_draw::countedDraws(Value(10086)), 0);
}

TEST_F(LuckyDraw, ADrawOrRefreshInFlightBlocksTheNextUntilItsReplyOrError) {
    // Replies given as a list are used in order: the first draw is refused with code 5, the second
    // succeeds with an empty reward list.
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
    // These two calls come before settle, while the first request still waits for its reply, so
    // they are dropped rather than queued. After the refusal the screen is free again, and one
    // request in total has been sent.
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
    // The success opens the dialog although its reward list is empty; the refusal before it opened
    // none.
    EXPECT_EQ(stubs.opened().size(), 1u);
}

// ---- The token draw

class TokenDraw : public LuckyDraw {
protected:
    // Opens the token draw with the given progress and showcase rows. The default end is 2 days
    // and 3 hours ahead, which the test of the time left reads back.
    Activity143* open143(std::string_view progress, Value rows = defaultRows(),
                         std::optional<double> end = kNow + 2 * kDay + 3 * 3600) {
        world().activity(RawActivity(143).rows(std::move(rows)).end(end));
        world().progress(143, progress);
        ui_->stackUI(Activity143::kViewName, {Value(143), makeTable()});
        advance(0.6);
        return dynamic_cast<Activity143*>(ui_->getStackViewByName(Activity143::kViewName));
    }
    // The first column fills the rare group, here with one hero, and the second the common group,
    // here with seven items.
    static Value defaultRows() {
        return makeList({makeList({"65", "969,970,972,973,10001,10002,101"})});
    }
    // Finds a showcase group by its node name. The result is nullptr when the screen left the
    // group out, so callers check it before reading icons.
    static engine::Widget* group(Activity143& s, std::string_view name) {
        auto* list = dynamic_cast<engine::ListView*>(s.getResourceNode("img_show_bg.li_show"));
        for (engine::Widget* item : list->getItems())
            if (item->getName() == name) return item;
        return nullptr;
    }
    static std::vector<std::string> groupNames(Activity143& s) {
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ListView*>(s.getResourceNode("img_show_bg.li_show"));
        for (engine::Widget* item : list->getItems())
            names.push_back(item->getName());
        return names;
    }
};

TEST_F(TokenDraw, TheFreeSingleDrawNeedsNoTokenWhileTheOthersNeedTheirCount) {
    struct Case {
        const char* progress;
        const char* tokens;
        bool free;
        bool oneSent;
        bool tenSent;
    };
    // A count of 0 or a missing one means the single draw is free and passes without a token. The
    // draw of ten has no such exception: 9 tokens are refused and exactly 10 pass. In the last
    // case the single draw leaves the 10 tokens untouched, because the stubbed reply changes no
    // items.
    const Case cases[] = {
        {R"({"times": 0})", R"({"971": 0})", true, true, false},
        {R"({})", R"({"971": 0})", true, true, false},
        {R"({"times": 1})", R"({"971": 9})", false, true, false},
        {R"({"times": 1})", R"({"971": 0})", false, false, false},
        {R"({"times": 2})", R"({"971": 10})", false, true, true},
    };
    test::StubViews stubs({kObtain, "city.pub.pub_draw_card"});
    startServer(makeMap({{"eleganceRoom/draw", json(R"({"code": 0, "data": {}})")}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progress) + " " + c.tokens);
        items(c.tokens);
        Activity143* s = open143(c.progress);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isFree(), c.free);
        EXPECT_EQ(shownNode(s->getResourceNode("btn_one.lab_free")), c.free);
        EXPECT_EQ(shownNode(s->getResourceNode("btn_one.lab_times")), !c.free);
        EXPECT_EQ(label(*s, c.free ? "btn_one.lab_free" : "btn_one.lab_times"),
                  c.free ? "Free 1/1" : "1 left");
        stubs.clear();
        // The request log grows over the cases, so the part from this position on is what the
        // current case has sent.
        const size_t before = sent("eleganceRoom/draw").size();
        s->useToken(1);
        // Settled before the draw of ten, because a draw in flight blocks the next one and the
        // second call would be lost.
        settle();
        s->useToken(10);
        settle();
        const std::vector<std::string> all = sent("eleganceRoom/draw");
        const std::vector<std::string> now(all.begin() + static_cast<std::ptrdiff_t>(before),
                                           all.end());
        std::vector<std::string> expected;
        if (c.oneSent) expected.push_back(R"({"times":1})");
        if (c.tenSent) expected.push_back(R"({"times":10})");
        EXPECT_EQ(now, expected);
        size_t sources = 0;
        for (const auto& opened : stubs.opened())
            if (opened.name == kObtain) {
                ++sources;
                EXPECT_EQ(opened.args[0], Value(971));
            }
        // One item source opens for each refused draw, so the case without tokens expects two and
        // the case with ten expects none.
        EXPECT_EQ(sources, (c.oneSent ? 0u : 1u) + (c.tenSent ? 0u : 1u));
        clearScreens();
    }
}

TEST_F(TokenDraw, TheShowcaseCentresOneHeroLinesUpSevenItemsAndDropsAnEmptyGroup) {
    Activity143* s = open143(R"({"times": 0})");
    ASSERT_NE(s, nullptr);
    engine::Widget* rare = group(*s, "panel_rare");
    engine::Widget* common = group(*s, "panel_common");
    ASSERT_NE(rare, nullptr);
    ASSERT_NE(common, nullptr);
    // Hero 65 is of quality 6: its item 165 shows, centred.
    engine::Node* holder = rare->getChildByName("node_icon");
    ASSERT_EQ(holder->getChildren().size(), 1u);
    engine::Node* hero = holder->getChildByName("item_165");
    ASSERT_NE(hero, nullptr);
    // The icon's position is relative to its holder, so both are added to compare with the middle
    // of the group.
    EXPECT_DOUBLE_EQ(hero->getPositionX() + holder->getPositionX(), token_draw::kOriWidth / 2);
    const double iconH = hero->getContentSize().height * hero->getScale();
    EXPECT_DOUBLE_EQ(rare->getContentSize().height, 50 + iconH);
    // Seven items: lines of three, three and one; two steps and one icon more height.
    std::vector<double> ys;
    for (const Ref<engine::Node>& icon : common->getChildByName("node_icon")->getChildren())
        ys.push_back(icon->getPositionY());
    // The distance between lines is one scaled icon and the gap. It is measured on the hero's
    // icon, so the check holds as long as both groups draw their icons at the same size.
    const double step = iconH + token_draw::kIconGap;
    EXPECT_THAT(ys, ElementsAre(0, 0, 0, -step, -step, -step, -2 * step));
    EXPECT_DOUBLE_EQ(common->getContentSize().height, 50 + 2 * step + iconH);
    EXPECT_DOUBLE_EQ(common->getContentSize().width, token_draw::kOriWidth);
    // The first screen is closed before another is opened, since open143 finds the view by name
    // and could otherwise hand back the old one.
    s->onClose();
    advance(0.2);

    Activity143* rareOnly = open143(R"({"times": 0})", makeList({makeList({"65,24", ""})}));
    ASSERT_NE(rareOnly, nullptr);
    EXPECT_THAT(groupNames(*rareOnly), ElementsAre("panel_rare"));
    std::vector<double> xs;
    for (const Ref<engine::Node>& icon :
         group(*rareOnly, "panel_rare")->getChildByName("node_icon")->getChildren())
        xs.push_back(icon->getPositionX());
    // Two icons stand at one third and two thirds of the width, so a line that is not full is
    // spread evenly instead of starting at the left.
    EXPECT_THAT(xs, ElementsAre(token_draw::kOriWidth / 3, token_draw::kOriWidth * 2 / 3));
}

TEST_F(TokenDraw, TheTimeLeftReadsDaysAndClockAndIsEmptyWithoutAnEnd) {
    Activity143* s = open143(R"({"times": 0})");
    ASSERT_NE(s, nullptr);
    // The default end gives 2 days and 3 hours. The 0.6 s of opening leave the text at 03:00:00,
    // and 1.1 s more bring it to 02:59:59.
    EXPECT_EQ(label(*s, "lab_activity_time"), "Ends in:2 d 03:00:00");
    advance(1.1);
    EXPECT_EQ(label(*s, "lab_activity_time"), "Ends in:2 d 02:59:59");
    // Below one day the day part is dropped, and a space follows the colon, unlike in the text
    // with days.
    EXPECT_EQ(token_draw::timeLeft(3600), "Ends in: 01:00:00");
    s->onClose();
    advance(0.2);
    Activity143* endless = open143(R"({"times": 0})", defaultRows(), std::nullopt);
    ASSERT_NE(endless, nullptr);
    EXPECT_EQ(label(*endless, "lab_activity_time"), "");
}

TEST_F(TokenDraw, ADrawOpensTheResultWithItsSoulsAndTheSoulsFlyWhenItCloses) {
    test::StubViews stubs({"city.pub.pub_draw_card"});
    // Four replies, used in order: a refusal; a success with souls but no rewards; a reward with
    // an unreadable soul amount and the progress moved to one draw; a reward with 200 souls. The
    // blocked call below uses up none of them.
    startServer(makeMap(
        {{"eleganceRoom/draw",
          makeList({json(R"({"code": 5, "message": "closed"})"),
                    json(R"({"code": 0, "data": {"dragonSoulNum": 300}})"),
                    json(R"({"code": 0, "data": {"rewardShow": [{"65": 1}], "dragonSoulNum": "x",
                             "autoStore": {"3": {"12": {"143": {"times": 1}}}}}})"),
                    json(R"({"code": 0, "data": {"rewardShow": [{"65": 1}],
                             "dragonSoulNum": 200}})")})}}));
    items(R"({"971": 20})");
    Activity143* s = open143(R"({"times": 0})");
    ASSERT_NE(s, nullptr);
    // A refusal, then a reply without results: nothing opens, the draw stays free; a draw in
    // flight blocks the next.
    s->useToken(1);
    s->useToken(1);
    settle();
    ui_->messageLayer().removeAllChildren();
    s->useToken(1);
    settle();
    EXPECT_EQ(sent("eleganceRoom/draw").size(), 2u);
    EXPECT_THAT(stubs.opened(), IsEmpty());
    EXPECT_TRUE(s->isFree());
    s->useToken(1);
    settle();
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The arguments are the rewards, the souls, the number of draws and the token item. The amount
    // "x" is no number and is passed on as 0.
    EXPECT_EQ(jsonEncode(argsList(stubs.opened()[0].args)), R"([[{"65":1}],0,1,971])");
    EXPECT_FALSE(s->isFree());
    EXPECT_TRUE(shownNode(s->getResourceNode("btn_one.lab_times")));
    s->useToken(10);
    settle();
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].args[1], Value(200));
    EXPECT_EQ(stubs.opened()[1].args[2], Value(10));
    uncoverAll();

    // The result panel posts this message with its souls when it closes; here the test posts it
    // itself because the panel is a stub. An amount of 0 starts no icons and no toast.
    message::postMessage("pub_draw_card_panel_close", Value(0));
    EXPECT_TRUE(s->getResourceNode("node_longhun")->getChildren().empty());
    message::postMessage("pub_draw_card_panel_close", Value(200));
    // 200 souls make 2 icons by the hundredth, raised to the least number of 10. They remove
    // themselves when their flight ends, which 1.5 s cover.
    EXPECT_EQ(s->getResourceNode("node_longhun")->getChildren().size(), 10u);
    EXPECT_THAT(toasts(), ElementsAre("Received 200 dragon souls"));
    advance(1.5);
    EXPECT_TRUE(s->getResourceNode("node_longhun")->getChildren().empty());
}

TEST(LongHun, TheIconsAreAHundredthOfTheAmountHeldBetweenTenAndAHundred) {
    // Nothing flies for zero or a negative amount. 1550 gives 15, as the fraction is cut off; 1
    // and 200 are raised to 10, and 99999, which would give 999, is held at 100.
    const std::pair<double, int64_t> cases[] = {{0, 0},     {-50, 0},     {1, 10},     {200, 10},
                                                {1550, 15}, {10000, 100}, {99999, 100}};
    for (const auto& [amount, icons] : cases)
        EXPECT_EQ(uieasy::longHunIconCount(amount), icons) << amount;
}

TEST_F(TokenDraw, TheResultShowsEveryGroupsItemsAndItsCloseHandsBackTheSouls) {
    std::vector<double> posted;
    message::regMessage("pub_draw_card_panel_close", &posted,
                        [](std::vector<double>& log, std::string_view, Args args) {
                            // A message without an amount is logged as -1, so it cannot be
                            // mistaken for a proper hand-back of 0.
                            log.push_back(args.empty() ? -1 : args[0].toNumber());
                        });
    struct Case {
        Value results;
        Value souls;
        size_t shown;
        double handed;
    };
    // The first case mixes the shapes a group may have: one item, two items, and a list of id and
    // count pairs, 1 + 2 + 1 = 4 shown. Results that are not a list show nothing, and souls that
    // are not a number count as 0.
    const Case cases[] = {
        {json(R"([{"65": 1}, {"101": 5, "969": 2}, [[10001, 500]]])"), Value(200), 4, 200},
        {json(R"({"65": 1})"), Value("many"), 0, 0},
        {Value(7), Value(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(jsonEncode(c.results));
        posted.clear();
        ui_->stackUI(PubDrawCardPanel::kViewName, {c.results, c.souls, Value(1), Value(971)});
        advance(0.6);
        auto* p =
            dynamic_cast<PubDrawCardPanel*>(ui_->getStackViewByName(PubDrawCardPanel::kViewName));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->shownCount(), c.shown);
        tapNode(p->getResourceNode("btn_sure"));
        advance(0.3);
        EXPECT_EQ(ui_->getStackViewByName(PubDrawCardPanel::kViewName), nullptr);
        // The close posts exactly one message even when there was nothing to show, so a listener
        // can count on hearing from it.
        EXPECT_THAT(posted, ElementsAre(c.handed));
    }
    message::unRegMessage("pub_draw_card_panel_close", &posted);
}

// ---- The rate-up popups

class DrawUpPopups : public LuckyDraw {
protected:
    // Logs the chain messages with the number of views opened up to that moment.
    // "msgOnClosePopUp@0" thus proves that the message came before the page opened, which names
    // alone could not show.
    void watch() {
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::regMessage(name, this, [](DrawUpPopups& self, std::string_view n, Args) {
                self.posted_.push_back(std::string(n) + "@" +
                                       std::to_string(self.stubs_.opened().size()));
            });
    }
    // The callbacks were registered with this fixture as their target, so they are removed before
    // it goes away.
    void TearDown() override {
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::unRegMessage(name, this);
        LuckyDraw::TearDown();
    }
    // The second argument tells the popup whether it was opened by the popup chain or from the
    // city, which decides if it posts the chain messages.
    DrawUpPopupPanel* openPopup(std::string_view view, int64_t id, bool inChain) {
        ui_->stackUI(view, {Value(id), Value(inChain)});
        advance(0.6);
        return dynamic_cast<DrawUpPopupPanel*>(ui_->getStackViewByName(view));
    }
    std::vector<std::string> posted_;
    test::StubViews stubs_{{"city.pub.pub_new", "activity.activity"}};
};

TEST_F(DrawUpPopups, FromTheCityNeitherCloseNorGoPostsAndGoOpensThePromotedPage) {
    watch();
    // The first column is the draw id: 3 leads to the picture and the page numbered 2, while the
    // empty one in the next row gives the popup no page to name.
    world().activity(RawActivity(168).rows(makeList({makeList({"3", "0,0", "1"})})));
    world().activity(RawActivity(169).rows(makeList({makeList({"", "0,0", "1"})})));
    DrawUpPopupPanel* p = openPopup("activity.activity168_popup", 168, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ImageView*>(p->getResourceNode("img_bg"))->getPictureName(),
              "popup_yq/chouka_popup_2.astc");
    tapNode(p->getResourceNode("btn_close"));
    advance(0.3);
    EXPECT_EQ(ui_->getStackViewByName("activity.activity168_popup"), nullptr);
    // The popup is opened again because the close above has removed it. The check on posted_
    // further down then covers both ways of leaving.
    p = openPopup("activity.activity168_popup", 168, false);
    ASSERT_NE(p, nullptr);
    tapNode(p->getResourceNode("btn_go"));
    advance(0.3);
    EXPECT_THAT(posted_, IsEmpty());
    EXPECT_THAT(stubs_.openedLines(), ElementsAre("city.pub.pub_new 2"));
    clearScreens();
    stubs_.clear();
    // No draw id: the placeholder picture, and the go opens the first page.
    p = openPopup("activity.activity169_popup", 169, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ImageView*>(p->getResourceNode("img_bg"))->getPictureName(),
              "3_lingsansucai_yq/weizhi_avatar.astc");
    tapNode(p->getResourceNode("btn_go"));
    advance(0.3);
    EXPECT_THAT(stubs_.openedLines(), ElementsAre("city.pub.pub_new"));
}

TEST_F(DrawUpPopups, InTheChainCloseMovesOnAndGoLeavesOnceBeforeThePageOpens) {
    watch();
    world().activity(RawActivity(168).rows(makeList({makeList({"3", "0,1", "1"})})));
    DrawUpPopupPanel* p = openPopup("activity.activity_popup", 168, true);
    ASSERT_NE(p, nullptr);
    tapNode(p->getResourceNode("btn_close"));
    advance(0.3);
    p = openPopup("activity.activity_popup", 168, true);
    ASSERT_NE(p, nullptr);
    tapNode(p->getResourceNode("btn_go"));
    advance(0.3);
    // Exact lists: the close posts the next message, the go posts the closing one, and neither
    // posts both. The @0 shows that the page opened after the chain was left.
    EXPECT_THAT(posted_, ElementsAre("msgOnNextPopUp@0", "msgOnClosePopUp@0"));
    EXPECT_THAT(stubs_.openedLines(), ElementsAre("city.pub.pub_new 2"));
}

TEST_F(DrawUpPopups, TheFestivalInTheChainShowsTheFireworkAndReachesTheHubAfterTheRequest) {
    // One reply for each of the two taps on the go button: the first succeeds, the second is
    // refused.
    startServer(makeMap({{"activity/getPlayerActivityData",
                          makeList({json(R"({"code": 0, "data": {}})"),
                                    json(R"({"code": 5, "message": "closed"})")})}}));
    watch();
    world().activity(RawActivity(200).rows(makeList({makeList({"1"})})));
    for (bool inChain : {false, true}) {
        SCOPED_TRACE(inChain);
        DrawUpPopupPanel* p = openPopup(ActivityPopupPanel::kViewName, 200, inChain);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getChildByName("firework") != nullptr, inChain);
        // Closing this way sends no request and opens no hub, so both replies are left for the
        // taps below and the list of opened views is still empty there.
        p->close(DrawUpPopupPanel::Go::Yes);
        clearScreens();
    }
    // Outside the chain: nothing posted, the hub once the request succeeded.
    posted_.clear();
    DrawUpPopupPanel* p = openPopup(ActivityPopupPanel::kViewName, 200, false);
    ASSERT_NE(p, nullptr);
    tapNode(p->getResourceNode("btn_go"));
    // Read before settle, while the request is still on its way: the hub has to wait for the reply
    // and must not open at the tap.
    EXPECT_THAT(stubs_.opened(), IsEmpty());
    settle();
    advance(0.2);
    EXPECT_THAT(posted_, IsEmpty());
    ASSERT_EQ(stubs_.opened().size(), 1u);
    EXPECT_EQ(stubs_.opened()[0].name, "activity.activity");
    EXPECT_EQ(stubs_.opened()[0].args[0], Value(200));
    clearScreens();
    stubs_.clear();
    // In the chain: the chain is left first; a refused request opens nothing.
    p = openPopup(ActivityPopupPanel::kViewName, 200, true);
    ASSERT_NE(p, nullptr);
    tapNode(p->getResourceNode("btn_go"));
    settle();
    advance(0.2);
    // The chain was left although the request was then refused, so leaving does not depend on the
    // reply; opening the hub does.
    EXPECT_THAT(posted_, ElementsAre("msgOnClosePopUp@0"));
    EXPECT_THAT(sent("activity/getPlayerActivityData"), ElementsAre("{}", "{}"));
    EXPECT_THAT(stubs_.opened(), IsEmpty());
}

}  // namespace
