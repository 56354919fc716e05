// The city's activity icon strip: which icons each row holds and where, what each icon's tap
// sends and opens, the collapse, the countdowns under the icons, the four event displays and the
// time-limited gift icons.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "mvc/view_registry.h"
#include "utils/foo/time.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Drives the city's icon strip from merged server data and real touches. Tests fill activities and
// events through setActivities() and setEvents(), start the fake server, and call city(), which
// opens the city the first time and rebuilds the strip after that. Taps go to an icon's centre;
// their effect is read from the requests received and from stub screens that note their arguments.
// Time moves only by advance() and pumped frames, so countdown checks step past a full second to
// let the periodic update run.
constexpr double kDay = 86400;
constexpr double kHour = 3600;

// The raw array of a running activity: begin and end relative to now, rows of text cells.
Value activity(int64_t id, double beginIn, double endIn, Value rows = makeList({})) {
    // The clock is read once, so begin and end refer to the same moment. Counting from 1, they
    // land in positions 7 and 8 of the array, and the rows in 11.
    const double now = timetool::getTime();
    return makeList({id, id, 0, "Test", 1, "", now + beginIn, now + endIn, "", makeTable(), rows});
}

// The stubs opened, each "name arg ...", tables as JSON.
std::vector<std::string> openedJson(const test::StubViews& stubs) {
    std::vector<std::string> lines;
    for (const test::StubOpening& o : stubs.opened()) {
        std::string line = o.name;
        // Text is added bare, tables as JSON and other values by describe(), so one opening
        // becomes a line such as: activity.activity81 81 {"v":1}.
        for (const Value& a : o.args)
            line += " " + (a.isString()  ? std::string(a.asString())
                           : a.isTable() ? jsonEncode(a)
                                         : a.describe());
        lines.push_back(line);
    }
    return lines;
}

// Fixture shared by the strip tests: helpers that write the two server records, find icons
// wherever they hang, and read their texts without crashing on a missing node.
class CityStrip : public test::CityFixture {
protected:
    // Keys are the ids as text. The list is merged into what is there, so activities from earlier
    // calls stay unless the record is wiped first.
    void setActivities(std::initializer_list<std::pair<int64_t, Value>> list) {
        Value running = makeTable();
        for (const auto& [id, raw] : list)
            running.set(std::to_string(id), raw);
        merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"8", running}})}})}}));
    }
    // Events use the same merge as activities but sit under key 11 instead of 8.
    void setEvents(const Value& events) {
        merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"11", events}})}})}}));
    }
    // The city open with its strip built; once open, the strip built again.
    CityView& city() {
        if (city_) {
            // Data merged after opening does not move icons by itself here; this rebuild makes the
            // rows reflect it.
            city_->initUpBtns();
            return *city_;
        }
        CityView& c = openCity();
        advance(0.2);
        return c;
    }
    // Works for strip icons and ordinary city nodes alike. A missing node ends only this helper,
    // so the calling test runs on with a recorded failure.
    void tapIcon(std::string_view name) {
        engine::Node* n = find(name);
        ASSERT_NE(n, nullptr) << name;
        engine::touch::tap(engine::touch::centreOf(*n));
    }
    // Tries the strip's own icons first, then nodes by name, then a resource path such as
    // panel_up.panel1.node. Null if none of them matches.
    engine::Node* find(std::string_view name) const {
        if (engine::Node* icon = city_->stripIcon(name)) return icon;
        if (engine::Node* n = node(name)) return n;
        return city_->getResourceNode(name);
    }
    engine::Node* child(std::string_view icon, std::string_view path) const {
        engine::Node* n = find(icon);
        return n ? n->getChildByPath(path) : nullptr;
    }
    // Returns a marker text when the node is missing or is no text, so a comparison fails with a
    // readable message.
    std::string childText(std::string_view icon, std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(child(icon, path));
        return t ? t->getString() : "<none>";
    }
    std::vector<std::string> row(int r) const { return city_->playIcons(r); }
    // A count rather than a yes or no, so an icon listed twice in a row would show up as 2.
    long inRow(int r, std::string_view name) const {
        const std::vector<std::string>& names = city_->playIcons(r);
        return std::count(names.begin(), names.end(), name);
    }
    // Gift icons are looked up directly among the children of the second row's node. The row
    // itself must exist, as its pointer is not checked.
    engine::Node* giftIcon(std::string_view name) const {
        return find("panel_up.panel2.node")->getChildByName(name);
    }
    std::string giftText(std::string_view name) const {
        engine::Node* icon = giftIcon(name);
        auto* t =
            icon ? dynamic_cast<engine::Text*>(icon->getChildByPath("timeNode.lab_cd")) : nullptr;
        return t ? t->getString() : "<none>";
    }
};

// --- Rows and their layout ---------------------------------------------------------------------

TEST_F(CityStrip, EachRowHoldsItsIconsInTableOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, Value>> activities;
        std::vector<std::string> row1;
        std::vector<std::string> row2;
    };
    // In the second case 171 is merged first, yet its btn_czlb is expected last in row 1: the
    // order of the data has no say. 121 starts only in an hour and its icon shows already.
    const std::vector<Case> cases = {
        {"nothing runs: the mall stays", {}, {}, {"btn_mall"}},
        {"draws and offers",
         {{171, activity(171, -kDay, kDay)},
          {81, activity(81, -kDay, kDay)},
          {121, activity(121, kHour, kDay)},
          {175, activity(175, -kDay, kDay)},
          {150, activity(150, -kDay, kDay)}},
         {"btn_shenjiangzhaomu", "btn_miaosha", "btn_czlb"},
         // 150 is listed under show type 1.
         {"btn_activity", "btn_mall", "btn_qiri", "btn_tehui"}},
        {"first recharge and the one-time gift unclaimed",
         {{14, activity(14, -kDay, kDay)}, {160, activity(160, -kDay, kDay)}},
         {},
         // 14 is listed under show type 2.
         {"btn_fuli", "btn_mall", "btn_shouchong", "btn_chuangjue"}},
    };
    startServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value running = makeTable();
        for (const auto& [id, raw] : c.activities)
            running.set(std::to_string(id), raw);
        // The record is replaced as a whole.
        merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"8", Value(false)}})}})}}));
        // The false merged above wipes what the previous case left, since a plain merge would keep
        // it. An empty table then takes its place before the activities go in one at a time.
        if (!c.activities.empty()) setActivities({});
        for (const auto& [id, raw] : c.activities)
            setActivities({{id, raw}});
        // The first pass opens the city, the later ones rebuild the strip in the same city.
        city();
        EXPECT_THAT(row(1), ElementsAreArray(c.row1));
        EXPECT_THAT(row(2), ElementsAreArray(c.row2));
        for (const std::string& name : c.row1)
            EXPECT_TRUE(find(name)->isVisible()) << name;
    }
}

TEST_F(CityStrip, IconsPackFromTheRightFiveApart) {
    setEvents(
        makeMap({{"1", makeMap({{"status", 1}, {"endTimer", timetool::getTime() + kHour}})}}));
    setActivities({{81, activity(81, -kDay, kDay)}});
    startServer();
    city();
    ASSERT_THAT(row(1), ElementsAre("btn_world_boss", "btn_shenjiangzhaomu"));
    const double w = find("panel_up.panel1.node")->getContentSize().width;
    const double h = find("panel_up.panel1.node")->getContentSize().height;
    // Widths 120 and 100.
    EXPECT_DOUBLE_EQ(find("btn_world_boss")->getPositionX(), w - 60);
    // Positions are centres: 120 for the first icon, 5 for the gap and half of 100 for this one
    // make 175 from the right edge.
    EXPECT_DOUBLE_EQ(find("btn_shenjiangzhaomu")->getPositionX(), w - 175);
    EXPECT_DOUBLE_EQ(find("btn_shenjiangzhaomu")->getPositionY(), h / 2);
    // Every icon carries a hidden badge.
    ASSERT_NE(child("btn_shenjiangzhaomu", "sp_red_dot"), nullptr);
    EXPECT_FALSE(child("btn_shenjiangzhaomu", "sp_red_dot")->isVisible());
}

TEST_F(CityStrip, AnIconTheLayoutLacksIsLoggedAndTheNextTakesItsPlace) {
    setActivities({{81, activity(81, -kDay, kDay)}, {79, activity(79, -kDay, kDay)}});
    startServer();
    city();
    // With the node gone from the layout, the rebuild still wants the icon for activity 81 but
    // cannot find it.
    find("btn_shenjiangzhaomu")->removeFromParent();
    test::LogCapture log;
    city_->initUpBtns();
    EXPECT_EQ(log.count(LogLevel::Error,
                        "[ERROR] playIcons btn:btn_shenjiangzhaomu is null, check it !!"),
              1u);
    const double w = find("panel_up.panel1.node")->getContentSize().width;
    // The icon of 79 is 100 wide and sits at half its width from the edge, so the missing icon has
    // left no gap.
    EXPECT_DOUBLE_EQ(find("btn_zhuanpan")->getPositionX(), w - 50);
}

TEST_F(CityStrip, TheSevenDayEventShowsOnItsSeventhDayNotItsEighth) {
    startServer();
    // Begun 6.5 days ago, the activity is in its seventh day; at 7.5 days it is in its eighth, and
    // the icon goes although the activity has a day left to run.
    for (const auto& [days, shown] : {std::pair{6.5, true}, std::pair{7.5, false}}) {
        SCOPED_TRACE(days);
        setActivities({{161, activity(161, -days * kDay, kDay)}});
        city();
        EXPECT_EQ(inRow(2, "btn_qiri3"), shown ? 1 : 0);
    }
}

// --- Taps --------------------------------------------------------------------------------------

struct TapCase {
    // Name of the icon to tap; the activity beside it is what makes the icon appear.
    const char* icon;
    int64_t activity;
    const char* request;  // "" for none
    const char* sent;     // the request's fields
    const char* opened;   // the stub's line
};

TEST_F(CityStrip, EachIconSendsItsRequestAndOpensItsScreen) {
    // Some icons share a request and differ in its fields: both wheels use trunTable/get, one with
    // global 0, the other with global 1 and an extra true for the screen. Where the line ends in
    // {"v":1} or carries it, the screen was handed the reply's data.
    const std::vector<TapCase> cases = {
        {"btn_shenjiangzhaomu", 81, "activity/getPlayerActivityData", R"({"type":81})",
         "activity.activity81 81 {\"v\":1}"},
        {"btn_zhuanpan", 79, "trunTable/get", R"({"global":0})",
         "activity.activity79 79 {\"v\":1}"},
        {"btn_kuafuzhuanpan", 122, "trunTable/get", R"({"global":1})",
         "activity.activity79 122 {\"v\":1} true"},
        {"btn_yajian", 143, "activity/getPlayerActivityData", R"({"type":143})",
         "activity.activity143 143 {\"v\":1}"},
        {"btn_month_card", 83, "activity/getPlayerActivityData", "{}", "activity.activity 2 83"},
        {"btn_draw_card_reward_all", 153, "timeLimitDrawCard/get", R"({"global":1})",
         "activity.activity152 153 {\"v\":1} 1"},
        {"btn_czlb", 171, "", "", "activity.activity171 171"},
        {"btn_jieri2", 400, "activity/getPlayerActivityData", "{}", "activity.activity 400"},
        {"btn_cat", 103, "activity/getPlayerActivityData", R"({"type":103})",
         "activity.activity103 103"},
        {"btn_qiri", 150, "", "", "activity.activity 1 150"},
        {"btn_qiri3", 161, "", "", "activity.activity161 161"},
    };
    Value reply = makeMap({{"code", 0}, {"data", makeMap({{"v", 1}})}});
    startServer(makeMap({{"activity/getPlayerActivityData", reply},
                         {"trunTable/get", reply},
                         {"timeLimitDrawCard/get", reply}}));
    std::vector<std::string> views;
    for (const TapCase& c : cases) {
        std::string v = c.opened;
        // The screen's name is the part before the first space, so the list of stubs follows from
        // the expected lines and need not be kept by hand.
        views.push_back(v.substr(0, v.find(' ')));
        setActivities({{c.activity, activity(c.activity, -kDay, kDay)}});
    }
    test::StubViews stubs(views);
    city();
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.icon);
        // Both logs are emptied for each icon, so the exact matches below see this tap alone.
        stubs.clear();
        server_.received.clear();
        tapIcon(c.icon);
        settle();
        // An empty request text marks an icon that opens its screen without asking the server.
        if (*c.request) {
            ASSERT_THAT(received(), ElementsAre(c.request));
            EXPECT_THAT(sent(c.request), ElementsAre(c.sent));
        } else {
            EXPECT_THAT(received(), IsEmpty());
        }
        EXPECT_THAT(openedJson(stubs), ElementsAre(c.opened));
        clearScreens();
        // A second tap within the guard sends nothing.
        server_.received.clear();
        tapIcon(c.icon);
        tapIcon(c.icon);
        settle();
        // At most one rather than exactly one: some icons send nothing, and the guard of the first
        // tap may still hold back both of these.
        EXPECT_LE(received().size(), 1u);
        clearScreens();
        // Lets the tap guard run out before the next icon is tried.
        advance(0.6);
    }
}

TEST_F(CityStrip, ARefusedRequestOpensNothingAndAMissingScreenSendsNothing) {
    setActivities({{81, activity(81, -kDay, kDay)}, {143, activity(143, -kDay, kDay)}});
    startServer(makeMap({{"activity/getPlayerActivityData", makeMap({{"code", 5}})}}));
    // Only the screen of 81 gets a stub, so that an opening after the refusal would be noticed.
    test::StubViews stubs({"activity.activity81"});
    city();
    // The token draw's screen is not registered here.
    if (!mvc::findView("activity.activity143")) {
        tapIcon("btn_yajian");
        settle();
        // A screen that is not registered is noticed before anything is sent: the player gets a
        // toast and the server no request.
        EXPECT_THAT(received(), IsEmpty());
        EXPECT_THAT(toasts(), ElementsAre("Coming soon."));
        clearScreens();
    }
    tapIcon("btn_shenjiangzhaomu");
    settle();
    // Here the request does go out; it is the reply with code 5 that keeps the screen shut.
    EXPECT_THAT(received(), ElementsAre("activity/getPlayerActivityData"));
    EXPECT_THAT(stubs.opened(), IsEmpty());
}

TEST_F(CityStrip, TheWeatherPromotionOpensOnlyWithReplyData) {
    setEvents(
        makeMap({{"2", makeMap({{"status", 1}, {"endTimer", timetool::getTime() + kHour}})}}));
    // The two replies are used in turn: the first succeeds without data, the second brings a
    // table, and only the second tap may open the screen.
    startServer(makeMap({{"pvpWeather/getConfig",
                          makeList({makeMap({{"code", 0}}),
                                    makeMap({{"code", 0}, {"data", makeMap({{"id", 3}})}})})}}));
    test::StubViews stubs({"city.pvp.pvp_fyyw_activity"});
    city();
    ASSERT_TRUE(find("btn_fyyw")->isVisible());
    tapIcon("btn_fyyw");
    settle();
    EXPECT_THAT(stubs.opened(), IsEmpty());
    // Without this wait the tap guard could swallow the second tap, and the missing data would no
    // longer be what is tested.
    advance(0.6);
    tapIcon("btn_fyyw");
    settle();
    EXPECT_THAT(openedJson(stubs), ElementsAre("city.pvp.pvp_fyyw_activity {\"id\":3}"));
}

TEST_F(CityStrip, ACancelledTouchOnAFirstRechargeIconStillOpensItsScreen) {
    Value rows = makeList(
        {makeList({"1", "6", "", "", "10002,100"}), makeList({"1", "6", "", "", "10002,100"})});
    // Two reward rows, of which rewardLine lists only the first, so something is left to claim and
    // the icon stays visible.
    setActivities({{151, activity(151, -kDay, kDay, rows)}});
    setRecord(ModulesRecord::activityModule,
              makeMap({{"151", makeMap({{"rewardLine", makeList({1})}})}}));
    startServer();
    test::StubViews stubs({"activity.activity151"});
    city();
    auto* icon = node<engine::Widget>("btn_shouchong_new");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->isVisible());
    EXPECT_NE(icon->getChildByName("spine_eff"), nullptr);
    const engine::Vec2 at = engine::touch::centreOf(*icon);
    // The touch begins and is cancelled without a normal end, yet one frame later the screen has
    // to be open.
    engine::touch::began(at);
    engine::touch::cancelled(at);
    test::pumpFrames(1);
    EXPECT_THAT(openedJson(stubs), ElementsAre("activity.activity151 151"));
}

TEST_F(CityStrip, ThePeakIconMarksTheCityAndTheGuildIconEntersAFrameLater) {
    setEvents(
        makeMap({{"4", makeMap({{"status", 1}, {"endTimer", timetool::getTime() + kHour}})},
                 {"11", makeMap({{"status", 1}, {"endTimer", timetool::getTime() + kHour}})}}));
    startServer();
    test::StubViews stubs({"city.pvp.dfyw.dfyw_popup", "city.guild.guild_join"});
    city();
    // Checked before the tap as well, to show that the tap is what sets the mark.
    EXPECT_FALSE(city_->fromDFYWBtn());
    tapIcon("btn_dfpvp");
    test::pumpFrames(1);
    EXPECT_TRUE(city_->fromDFYWBtn());
    EXPECT_THAT(openedJson(stubs), ElementsAre("city.pvp.dfyw.dfyw_popup"));
    clearScreens();
    stubs.clear();
    // Outside a guild the entry opens the guild search and stops there.
    tapIcon("btn_guild_instance");
    // Straight after the tap nothing may be open; the entry runs only once frames have passed.
    EXPECT_THAT(stubs.opened(), IsEmpty());
    test::pumpFrames(2);
    EXPECT_THAT(openedJson(stubs), ElementsAre("city.guild.guild_join"));
}

// --- Collapse ----------------------------------------------------------------------------------

TEST_F(CityStrip, CollapseMovesTheRowsAwayAndExpandBringsThemBackWhileCountdownsRun) {
    setActivities({{81, activity(81, -kDay, 3 * kHour)}});
    startServer();
    city();
    engine::Node* row1 = find("panel_up.panel1.node");
    engine::Node* row2 = find("panel_up.panel2.node");
    // The places are saved before the tap, because the later checks measure both the shift and the
    // exact return from them.
    const engine::Vec2 at1 = row1->getPosition();
    const engine::Vec2 at2 = row2->getPosition();
    tapIcon("btn_showsuo");
    // The state and the two buttons switch at once with the tap, before either row has moved.
    EXPECT_FALSE(city_->isStripExpanded());
    EXPECT_FALSE(find("btn_showsuo")->isVisible());
    EXPECT_TRUE(find("btn_zhankai")->isVisible());
    advance(0.1);
    // Row 2 waits 0.15 s.
    EXPECT_EQ(row2->getPosition(), at2);
    // 0.4 s after the tap both movements are over, including the later start of row 2.
    advance(0.3);
    // Row 1 leaves to the right by its own width, while row 2 moves up by the height of row 1,
    // into the place that became free.
    EXPECT_EQ(row1->getPosition(), (engine::Vec2{at1.x + row1->getContentSize().width, at1.y}));
    EXPECT_EQ(row2->getPosition(), (engine::Vec2{at2.x, at2.y + row1->getContentSize().height}));
    const std::string before = childText("btn_shenjiangzhaomu", "timeNode.lab_cd");
    // Longer than one second, so at least one update falls in it. The end is under three hours
    // away, so the text is a clock and must change even while the strip is collapsed.
    advance(1.1);
    EXPECT_NE(childText("btn_shenjiangzhaomu", "timeNode.lab_cd"), before);
    advance(0.4);
    tapIcon("btn_zhankai");
    EXPECT_TRUE(city_->isStripExpanded());
    advance(0.4);
    EXPECT_EQ(row1->getPosition(), at1);
    EXPECT_EQ(row2->getPosition(), at2);
}

// --- Countdowns --------------------------------------------------------------------------------

TEST_F(CityStrip, APlainCountdownShowsWholeDaysOrTheClock) {
    startServer();
    // Two days, three hours and 30 s show as "2 d", the rest being dropped. In the second case the
    // extra half second covers the short time spent opening the city, so at least three full hours
    // remain.
    for (const auto& [left, shown] :
         {std::pair{2 * kDay + 3 * kHour + 30, "2 d"}, std::pair{3 * kHour + 0.5, "03:00:00"}}) {
        SCOPED_TRACE(shown);
        setActivities({{81, activity(81, -kDay, left)}});
        city();
        EXPECT_EQ(childText("btn_shenjiangzhaomu", "timeNode.lab_cd"), shown);
    }
    // An end that is no number shows no time node.
    Value raw = activity(81, -kDay, kDay);
    // Position 8 holds the end time, so the countdown has nothing to count to.
    raw.set(int64_t{8}, "soon");
    setActivities({{81, raw}});
    city();
    EXPECT_EQ(child("btn_shenjiangzhaomu", "timeNode"), nullptr);
}

TEST_F(CityStrip, TheFlashSaleCountsToItsStartThenSaysItIsOn) {
    startServer();
    setActivities({{121, activity(121, 3 * kHour + 0.5, kDay)}});
    city();
    EXPECT_EQ(childText("btn_miaosha", "timeNode.lab_cd"), "03:00:00");
    // The start now lies 10 s in the past. The strip is not rebuilt: the next update of the
    // running countdown has to pick up the changed record.
    setActivities({{121, activity(121, -10, kDay)}});
    advance(1.1);
    EXPECT_EQ(childText("btn_miaosha", "timeNode.lab_cd"), "On sale!");
    Value raw = activity(121, -10, kDay);
    // Replaces the start time in position 7 by something that is not a number, the third state of
    // the label.
    raw.set(int64_t{7}, "");
    setActivities({{121, raw}});
    advance(1.1);
    EXPECT_EQ(childText("btn_miaosha", "timeNode.lab_cd"), "Closed");
}

// Adds an activity 124 with two entries, neither claimed. The first cell of a row is the minutes
// online it asks for: 0 can be claimed at once, 65 means 3900 s.
class CityOnline : public CityStrip {
protected:
    // Entries of 1 minute and 1 h 5 min, and one of 2 h; the first already played.
    void SetUp() override {
        CityStrip::SetUp();
        setActivities(
            {{124, activity(124, -kDay, kDay,
                            makeList({makeList({"0", "", "", "", "10001,500"}),
                                      makeList({"65", "", "", "", "10002,20|969,1"})}))}});
        setRecord(ModulesRecord::activityModule,
                  makeMap({{"124", makeMap({{"rewardLine", makeList({})}})}}));
    }
    // Builds the server's answer to the claim of entry idx. The new rewardLine goes to the
    // activity's record, so merging the reply marks the entry as claimed; the reward table is
    // added only on request, since a display depends on it.
    static Value claim(int64_t idx, const Value& line, bool reward) {
        Value data = makeMap(
            {{"autoStore",
              makeMap({{"3", makeMap({{"12",
                                       makeMap({{"124", makeMap({{"rewardLine", line}})}})}})}})}});
        if (reward) data.set("reward", makeMap({{"10001", 500}}));
        // Ties the reply to a claim with this type and index, so that a claim for a different
        // entry does not match it.
        return makeMap(
            {{"when", makeMap({{"type", 124}, {"idx", idx}})}, {"code", 0}, {"data", data}});
    }
};

TEST_F(CityOnline, TheClaimableEntryIsClaimedAndTheNextCountsWithoutHours) {
    startServer(makeMap({{"activity/getReward", makeList({claim(1, makeList({1}), true),
                                                          claim(2, makeList({1, 2}), false)})}}));
    test::StubViews stubs({"common.awards_display"});
    city();
    ASSERT_TRUE(find("btn_online")->isVisible());
    // The claimable mark and the countdown exclude each other; after the claim the two checks are
    // reversed.
    EXPECT_TRUE(child("btn_online", "timeNode.sm_kelingqu")->isVisible());
    EXPECT_FALSE(child("btn_online", "timeNode.lab_cd")->isVisible());
    tapIcon("btn_online");
    settle();
    // Entries are counted from 1 in the request.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":124,"idx":1})"));
    EXPECT_THAT(openedJson(stubs),
                ElementsAre("common.awards_display {\"10001\":500} nil nil nil nil"));
    clearScreens();
    advance(1.1);
    // The next entry needs 65 minutes. A few seconds in, 1 h 4 min and some seconds are left, and
    // with the hour left out the text starts with the 4 minutes.
    EXPECT_EQ(childText("btn_online", "timeNode.lab_cd").substr(0, 3), "04:");
    EXPECT_TRUE(child("btn_online", "timeNode.lab_cd")->isVisible());
    EXPECT_FALSE(child("btn_online", "timeNode.sm_kelingqu")->isVisible());
    // Before its time a tap previews the entry with the plain style.
    stubs.clear();
    server_.received.clear();
    advance(0.6);
    tapIcon("btn_online");
    settle();
    // A preview is purely local: it opens the display without a claim being sent.
    EXPECT_THAT(received(), IsEmpty());
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[2], Value(""));
    // The reward cell "10002,20|969,1" has to arrive as a table from item id to amount.
    EXPECT_EQ(stubs.opened()[0].args[0].getNumber(int64_t{10002}), 20);
    EXPECT_EQ(stubs.opened()[0].args[0].getNumber(int64_t{969}), 1);
}

// Starts from the state just before the final claim, so the tests reach the end of the list with a
// single tap.
class CityOnlineLast : public CityOnline {
protected:
    // The first entry claimed, the second's time reached.
    void SetUp() override {
        // The base set-up writes an empty rewardLine, so it must run before the records below
        // replace it.
        CityOnline::SetUp();
        setRecord(ModulesRecord::activityModule,
                  makeMap({{"124", makeMap({{"rewardLine", makeList({1})}})}}));
        // 65 minutes are 3900 s, exactly what the second entry asks for; reaching the time is
        // enough to claim.
        setRecord(ModulesRecord::titleModule, makeMap({{"onlineTimer", 65 * 60}}));
    }
};

TEST_F(CityOnlineLast, AfterTheLastEntryTheIconHides) {
    // The reply lists both entries as claimed, which leaves nothing to count towards.
    startServer(makeMap({{"activity/getReward", claim(2, makeList({1, 2}), false)}}));
    test::StubViews stubs({"common.awards_display"});
    city();
    ASSERT_TRUE(child("btn_online", "timeNode.sm_kelingqu")->isVisible());
    tapIcon("btn_online");
    settle();
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":124,"idx":2})"));
    // No reward in the reply: no display.
    EXPECT_THAT(stubs.opened(), IsEmpty());
    EXPECT_FALSE(find("btn_online")->isVisible());
}

TEST_F(CityOnlineLast, AFailedClaimChangesNothing) {
    startServer(makeMap({{"activity/getReward", makeMap({{"code", 5}})}}));
    test::StubViews stubs({"common.awards_display"});
    city();
    tapIcon("btn_online");
    settle();
    EXPECT_THAT(stubs.opened(), IsEmpty());
    EXPECT_TRUE(find("btn_online")->isVisible());
    EXPECT_TRUE(child("btn_online", "timeNode.sm_kelingqu")->isVisible());
    // Still 3900 s, the demand of entry 2: the icon must not move on to another entry when the
    // claim is refused.
    EXPECT_EQ(find("btn_online")->getUserField("needOnlineTime"), Value(65 * 60));
}

// --- Event displays ----------------------------------------------------------------------------

TEST_F(CityStrip, APushedWeatherEndHidesTheIconAtOnceAndRebuildsAFrameLater) {
    setEvents(makeMap(
        {{"2", makeMap({{"status", 1}, {"endTimer", timetool::getTime() + kDay + kHour}})}}));
    startServer();
    city();
    ASSERT_TRUE(find("btn_fyyw")->isVisible());
    // One day and one hour left show as whole days, as in the plain countdowns.
    EXPECT_EQ(childText("btn_fyyw", "lab_count_down"), "1 d");
    setEvents(makeMap({{"2", makeMap({{"status", 2}})}}));
    // The record alone does not update the icon; this message makes the city look at it again.
    message::postMessage("push_functionType_1");
    EXPECT_FALSE(find("btn_fyyw")->isVisible());
    // The icon is hidden but keeps its place in the row until the delayed rebuild, two frames
    // later at most, takes it out.
    EXPECT_EQ(inRow(1, "btn_fyyw"), 1);
    test::pumpFrames(2);
    EXPECT_EQ(inRow(1, "btn_fyyw"), 0);
    // A status that is no number changes nothing.
    setEvents(makeMap({{"2", makeMap({{"status", "x"}})}}));
    // Called directly, without a push: the text status has to be ignored, so the icon stays as
    // hidden as it was.
    city_->checkFYYWCountDown();
    EXPECT_FALSE(find("btn_fyyw")->isVisible());
}

TEST_F(CityStrip, TheWorldBossCountdownPassingZeroShowsTheDisplayAgain) {
    setEvents(makeMap({{"1", makeMap({{"status", 2}, {"endTimer", timetool::getTime() + 1.5}})}}));
    startServer();
    city();
    EXPECT_TRUE(find("btn_world_boss")->isVisible());
    EXPECT_TRUE(child("btn_world_boss", "lab_count_down")->isVisible());
    EXPECT_FALSE(child("btn_world_boss", "sm_status_fighting")->isVisible());
    // Twice the 1.5 s that were left, so the countdown passes zero and is updated again
    // afterwards.
    advance(3);
    // Still in status 2 with its end passed: the display runs again every second, untouched.
    EXPECT_TRUE(find("btn_world_boss")->isVisible());
    EXPECT_TRUE(city_->countDownFuncs().contains("worldBoss"));
    // The boss is dead while the event is in status 1, so the icon must show that the result is
    // awaited, not the fight.
    setEvents(makeMap({{"1", makeMap({{"status", 1}, {"bossDie", true}})}}));
    city_->checkWorldBossCountDown();
    // The countdown is taken off the list of periodic functions, so it cannot overwrite the new
    // display.
    EXPECT_FALSE(city_->countDownFuncs().contains("worldBoss"));
    EXPECT_TRUE(child("btn_world_boss", "sm_status_waiting_result")->isVisible());
    EXPECT_FALSE(child("btn_world_boss", "sm_status_fighting")->isVisible());
}

TEST_F(CityStrip, TheGuildBossIconHidesWhenItsTimeIsUp) {
    setEvents(makeMap({{"11", makeMap({{"status", 1}, {"endTimer", timetool::getTime() + 1.5}})}}));
    startServer();
    city();
    EXPECT_TRUE(find("btn_guild_instance")->isVisible());
    advance(2.5);
    // Unlike the world boss, this icon goes away when its end passes, without a new record from
    // the server, and its countdown is removed with it.
    EXPECT_FALSE(find("btn_guild_instance")->isVisible());
    EXPECT_FALSE(city_->countDownFuncs().contains("guildFB"));
}

TEST_F(CityStrip, AGiftWhoseFirstPackExpiresLosesItsIconAndTheRowClosesTheGap) {
    setPlayer({{"level", 99}});
    const double now = timetool::getTime();
    // The list under record names the packs, and each name leads to an entry that starts with its
    // end time. Only 7_1 runs out during the test, 1.5 s from now.
    setRecord(ModulesRecord::timedGiftModule,
              makeMap({{"record", makeList({"7_1", "9_1"})},
                       {"7_1", makeList({now + 1.5, makeTable()})},
                       {"9_1", makeList({now + kHour, makeTable()})}}));
    setActivities({{175, activity(175, -kDay, kDay)}});
    startServer();
    city();
    ASSERT_THAT(row(2), ElementsAre("btn_mall", "btn_time_limit_gift_7", "btn_time_limit_gift_9",
                                    "btn_tehui"));
    // Taken while both gift icons stand to the right of this one.
    const double tehuiAt = find("btn_tehui")->getPositionX();
    EXPECT_EQ(giftText("btn_time_limit_gift_9"), "01:00:00");
    advance(2.5);
    // The expired gift leaves the row without a call to city(), so the removal has to come from
    // the countdown itself.
    EXPECT_THAT(row(2), ElementsAre("btn_mall", "btn_time_limit_gift_9", "btn_tehui"));
    EXPECT_EQ(giftIcon("btn_time_limit_gift_7"), nullptr);
    // Icons pack from the right edge, so with one fewer before it this icon moves right and its x
    // grows.
    EXPECT_GT(find("btn_tehui")->getPositionX(), tehuiAt);
}

}  // namespace
