/*
 * Checks when a game feature counts as open and what entering it does: which request goes out,
 * which screen is stacked from the reply and what the callback hears. Each test sets player,
 * season or module data, calls functionOn, functionOnTrace or functionEnterMainView, and reads
 * what the fixture recorded in requests_ and views_. A route works in steps: rules first, then
 * whether its screens are built, then the request, then the screen. So a test has to call reply()
 * before it looks for a screen that waits on the server.
 */
#include "uieasy/function_enter_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "developer_build.h"
#include "screen_host_fake.h"
#include "settings/build_settings.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace {

using uieasy::Entry;
using uieasy::functionEnterMainView;
using uieasy::functionOn;
using uieasy::functionOnTrace;
using uieasy::ShowTip;

// The shipped `function_on` rows, with the player past every level and stage they ask for.
class FeatureEntry : public KitScreens {
protected:
    // The base fixture is set up first, as the player and module tables filled here belong to it.
    // Level 99 and a 3 for places 1 to 10 of chapters 1 to 5 leave a feature closed only where a
    // test lowers the level or changes a row.
    void SetUp() override {
        KitScreens::SetUp();
        player_.set("level", 99);
        player_.set("playerId", 300042);
        Value chapters = makeTable();
        for (int chapter = 1; chapter <= 5; ++chapter) {
            Value places = makeTable();
            for (int place = 1; place <= 10; ++place)
                places.set(place, 3);
            chapters.set(chapter, places);
        }
        modules_.set(11, makeMap({{1, chapters}}));
    }
    // The build settings and the debug level are global, so the developer test would otherwise
    // pass them on to the tests after it.
    void TearDown() override {
        gBuildSettings = {};
        setDEBUG(0);
        KitScreens::TearDown();
    }
    // A shipped row with changed cells.
    static void setRow(int64_t id, std::initializer_list<std::pair<Value, Value>> cells) {
        // The row is a handle to the table's own data, so setting a cell changes what functionOn
        // reads. A nil value empties the cell.
        Value row = tsv::commonRow("function_on", id);
        for (const auto& [k, v] : cells)
            row.set(k, v);
    }
    static std::string name(int64_t id) {
        return langtool::getStr("function_name_" + std::to_string(id));
    }
    // Key 11 is replaced as a whole, so whatever else stood under it, such as the weather event
    // under 2, is gone after this call.
    void setSeason(int64_t status) {
        serverEx_.set(11, makeMap({{4, makeMap({{"status", status}})}}));
    }
};

TEST_F(FeatureEntry, AClosedFeatureToastsItsReasonOnlyWhenAsked) {
    player_.set("level", 5);
    // Level 5 is one short of the 6 that feature 91 asks for. The result carries the short text,
    // while the toast is a longer one that also names the feature.
    const uieasy::FeatureOpen quiet = functionOn(91);
    EXPECT_FALSE(quiet.open);
    EXPECT_EQ(quiet.reason, langtool::formatStr("function_on_tip_level_short", 6));
    EXPECT_TRUE(tips().empty());
    functionOn(91, ShowTip::Yes);
    EXPECT_EQ(
        tips(),
        (std::vector<std::string>{langtool::formatStr("function_on_tip_level", 6, name(91))}));

    // The level is still too low here, so this also shows that a row switched off outranks the
    // level as the reason.
    setRow(91, {{"isOpen", 0}});
    EXPECT_EQ(functionOn(91, ShowTip::Yes).reason, langtool::getStr("to_be_continued"));
    EXPECT_EQ(tips().back(), langtool::getStr("to_be_continued"));

    views_.clear();
    EXPECT_FALSE(functionOn(999999, ShowTip::Yes).open);  // no row: closed without a toast
    EXPECT_FALSE(functionOn(Value(), ShowTip::Yes).open);
    EXPECT_TRUE(tips().empty());

    // The level is raised again so that the VIP condition is the one that closes feature 92.
    // Callers must cope with an empty reason on a closed feature.
    player_.set("level", 99);
    setRow(92, {{"openVip", 3}});  // a VIP condition has no short reason
    const uieasy::FeatureOpen vip = functionOn(92);
    EXPECT_FALSE(vip.open);
    EXPECT_EQ(vip.reason, "");
    EXPECT_TRUE(functionOn(201).open);
}

TEST_F(FeatureEntry, AChainStopsAtItsFirstClosedFeature) {
    player_.set("level", 11);  // guild (10) open, shops (6) open, guild shop (12) closed
    // An id of zero or below names no feature to check and counts as open, unlike nil or an empty
    // list further down, which count as closed.
    EXPECT_TRUE(functionOnTrace(0).open);
    EXPECT_TRUE(functionOnTrace(-3).open);
    EXPECT_FALSE(functionOnTrace(105).open);
    // With 91 raised to 30 both it and 105 are closed at level 11. The reason names level 30, so
    // the chain of 105 is checked from 91 down to 105 itself.
    setRow(91, {{"openLevel", 30}});
    const uieasy::FeatureOpen shops = functionOnTrace(105);
    EXPECT_FALSE(shops.open);
    EXPECT_EQ(shops.reason, langtool::formatStr("function_on_tip_level_short", 30));
    // A list is open only when its features are: one closed entry in the middle is enough to close
    // it.
    EXPECT_TRUE(functionOnTrace(makeList({101, 201})).open);
    EXPECT_FALSE(functionOnTrace(makeList({201, 91, 105})).open);
    EXPECT_FALSE(functionOnTrace(makeTable()).open);
    EXPECT_FALSE(functionOnTrace(Value()).open);
}

TEST_F(FeatureEntry, TheDeveloperBypassNeedsTheDeveloperBuildAidsAndTheGuideOff) {
    SKIP_WITHOUT_DEVELOPER_BUILD();
    // Level 1 keeps 91 closed by the rules, so an open answer can come only from the bypass. The
    // steps below switch its conditions one at a time: the aids on opens it with a toast, the
    // guide on closes it again.
    player_.set("level", 1);
    gBuildSettings.GUIDE_OPEN = false;
    EXPECT_FALSE(functionOnTrace(91).open);  // no developer aids: the rules hold
    gBuildSettings.EDITOR_ENABLE = true;
    setDEBUG(2);
    const uieasy::FeatureOpen all = functionOnTrace(91, ShowTip::Yes);
    EXPECT_TRUE(all.open);
    EXPECT_EQ(tips(), (std::vector<std::string>{all.reason}));
    gBuildSettings.GUIDE_OPEN = true;
    EXPECT_FALSE(functionOnTrace(91).open);
}

TEST_F(FeatureEntry, RoutesSendTheirRequestAndStackTheirScreenFromTheReply) {
    struct Case {
        int64_t id;
        const char* request;
        const char* screen;
    };
    // The argument "page" is passed to each route, but only the mall hands it on to its screen,
    // after the reply's data. The mall is also the only one of these four that calls the callback.
    const Case cases[] = {
        {131, "official/clientGetData", R"(stack city.guanpin.guanpin_bg {"a":1})"},
        {141, "worldBoss/get", R"(stack city.world_boss.world_boss {"a":1})"},
        {201, "mall/get", R"(stack city.shop.shop_mall {"a":1} page)"},
        {42, "pvp/clientGetEnemyList", R"(stack city.pvp.pvp_zqdj {"a":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        views_.clear();
        std::vector<bool> called;
        EXPECT_EQ(functionEnterMainView(c.id, [&](bool opened) { called.push_back(opened); },
                                        {Value("page")}),
                  Entry::Routed);
        EXPECT_EQ(requestNames(), (std::vector<std::string>{c.request}));
        // The screens are built from the reply's data, so nothing may be stacked while the request
        // is still out.
        EXPECT_TRUE(views_.empty());  // nothing before the reply
        reply(makeMap({{"a", 1}}));
        EXPECT_EQ(viewLines(), (std::vector<std::string>{c.screen}));
        EXPECT_EQ(called, c.id == 201 ? std::vector<bool>{true} : std::vector<bool>{});
    }
    // A reply without data opens no arena.
    views_.clear();
    functionEnterMainView(42);
    reply(makeTable());
    EXPECT_TRUE(views_.empty());
    // An id without a row and a nil id end as Closed before anything is sent.
    EXPECT_EQ(functionEnterMainView(999), Entry::Closed);
    EXPECT_EQ(functionEnterMainView(Value()), Entry::Closed);
    EXPECT_TRUE(requests_.empty());
}

TEST_F(FeatureEntry, TheGuildRouteWithAndWithoutAGuild) {
    std::vector<bool> called;
    auto cb = [&](bool opened) { called.push_back(opened); };
    // A player without a guild still counts as routed, though no request goes out: the tip and the
    // join screen come at once, and the callback hears false because the feature itself did not
    // open.
    EXPECT_EQ(functionEnterMainView(101, cb), Entry::Routed);
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(viewLines(),
              (std::vector<std::string>{
                  "message common.tip " + langtool::getStr("not_joined_guild_and_please_join"),
                  "stack city.guild.guild_join"}));
    EXPECT_EQ(called, (std::vector<bool>{false}));

    views_.clear();
    player_.set("guildId", 7);
    functionEnterMainView(101, cb);
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"guild/getGuildClientData"}));
    // An empty reply is enough here; unlike the ranked arena, the guild screen doesn't depend on
    // data in it.
    reply();
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"stack city.guild.guild"}));
    EXPECT_EQ(called, (std::vector<bool>{false, true}));
}

TEST_F(FeatureEntry, FurtherChecksOfTheArenasAndTheTrial) {
    // The ranked arena with the hub closed: nothing, not even a tip.
    setRow(41, {{"openLevel", 200}});
    EXPECT_EQ(functionEnterMainView(42), Entry::Stopped);
    EXPECT_TRUE(views_.empty());
    EXPECT_TRUE(requests_.empty());
    setRow(41, {{"openLevel", 0}});

    // The weather arena while its event is not running.
    EXPECT_EQ(functionEnterMainView(43), Entry::Stopped);
    EXPECT_EQ(tips(), (std::vector<std::string>{langtool::getStr("net_server_error_185")}));
    EXPECT_TRUE(requests_.empty());
    // The event counts as running with isStop 0 and status 1 under key 2 of record 11.
    serverEx_.set(11, makeMap({{2, makeMap({{"isStop", 0}, {"status", 1}})}}));
    EXPECT_EQ(functionEnterMainView(43), Entry::Routed);
    ASSERT_EQ(requestNames(), (std::vector<std::string>{"pvpWeather/clientGetEnemyList"}));
    EXPECT_EQ(requests_.front().args, (std::vector<Value>{1}));
    // The weather request was never answered, so it is dropped before the trial sends its own and
    // the reply below can belong only to the trial.
    requests_.clear();

    // The chaos trial merges its data into its run record (36) and opens with no arguments.
    EXPECT_EQ(functionEnterMainView(27), Entry::Routed);
    reply(makeMap({{"floor", 3}}));
    EXPECT_EQ(merged_, (std::vector<std::string>{R"(36 {"floor":3})"}));
    EXPECT_EQ(viewLines().back(), "stack city.liliansuo.liliansuo_ggzj");
}

TEST_F(FeatureEntry, ThePeakArenaFollowsTheSeason) {
    EXPECT_EQ(functionEnterMainView(44), Entry::Closed);  // no season status
    EXPECT_TRUE(requests_.empty());

    setSeason(4);
    // In status 4 the final boards are the only request, and the waiting screen gets them as its
    // second argument. The first is null because no entry data was fetched.
    EXPECT_EQ(functionEnterMainView(44), Entry::Routed);
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"pvpPeak/getFinalRankList"}));
    reply(makeMap({{"r", 1}}));
    EXPECT_EQ(viewLines(),
              (std::vector<std::string>{R"(stack city.pvp.dfyw.dfyw_wait null {"r":1})"}));

    // Round robin, the player absent from the final boards: the waiting screen.
    views_.clear();
    setSeason(3);
    functionEnterMainView(44);
    // Status 3 takes two replies: the first brings the entry data, and only then are the boards
    // asked for. The player's id 300042 is on none of the three boards, one of them empty.
    reply(makeMap({{"e", 1}}));
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"pvpPeak/getFinalRankList"}));
    reply(makeMap({{"list", makeList({makeList({makeMap({{"playerId", 1}})}), makeList({}),
                                      makeList({makeMap({{"playerId", 3}})})})}}));
    ASSERT_EQ(views_.size(), 1u);
    EXPECT_EQ(views_[0].name, "city.pvp.dfyw.dfyw_wait");
    // On a board, with an opponent pending: the match.
    views_.clear();
    // The pending opponent comes from module 18, not from a reply. The player now stands on the
    // second board, so the search has to go past the empty first one, and the match screen gets
    // the entry data of the first reply.
    modules_.set(18, makeMap({{"enemy", makeMap({{"id", 5}})}}));
    functionEnterMainView(44);
    reply(makeMap({{"e", 1}}));
    reply(
        makeMap({{"list", makeList({makeList({}), makeList({makeMap({{"playerId", 300042}})})})}}));
    EXPECT_EQ(viewLines(), (std::vector<std::string>{R"(stack city.pvp.dfyw.dfyw_pipei {"e":1})"}));
    // Qualifier without an opponent.
    views_.clear();
    modules_.set(18, makeTable());
    // Status 1 needs no boards: one reply leads straight to the lobby.
    setSeason(1);
    functionEnterMainView(44);
    reply(makeMap({{"e", 2}}));
    EXPECT_EQ(viewLines(), (std::vector<std::string>{R"(stack city.pvp.dfyw.dfyw_tuwei {"e":2})"}));
}

// The boards come before the lobby while the round robin waits, and a locked arena sends
// nothing.
TEST_F(FeatureEntry, ThePeakArenaWaitsOnTheBoardsAndNeedsTheArena) {
    modules_.set(18, makeTable());
    setSeason(2);
    functionEnterMainView(44);
    reply(makeMap({{"e", 3}}));
    // The player is on a board here and still gets the waiting screen, since status 2 leads there
    // whatever the boards say.
    reply(makeMap({{"list", makeList({makeList({makeMap({{"playerId", 300042}})})})}}));
    ASSERT_EQ(views_.size(), 1u);
    EXPECT_EQ(views_[0].name, "city.pvp.dfyw.dfyw_wait");

    views_.clear();
    requests_.clear();
    setRow(41, {{"openLevel", 200}});
    // The closed hub stops this route with a tip, where the ranked arena stops without one.
    EXPECT_EQ(functionEnterMainView(44), Entry::Stopped);
    EXPECT_TRUE(requests_.empty());
    ASSERT_EQ(views_.size(), 1u);
    EXPECT_EQ(views_[0].name, "common.tip");
}

// Before it sends, the route asks only for the screens the season's phase can lead to.
TEST_F(FeatureEntry, ThePeakRouteAsksForTheScreensOfThePhase) {
    std::vector<std::string> asked;
    // The host is copied and put back with one hook changed, so the fixture's recording of
    // requests and screens goes on working.
    uieasy::ScreenHost h = uieasy::screenHost();
    h.viewBuilt = [&](std::string_view name, std::string_view) {
        asked.push_back(std::string(name));
        return true;
    };
    uieasy::setScreenHost(std::move(h));
    const std::string match = "city.pvp.dfyw.dfyw_pipei";
    const std::string lobby = "city.pvp.dfyw.dfyw_tuwei";
    const std::string wait = "city.pvp.dfyw.dfyw_wait";
    struct Case {
        Value status;
        std::vector<std::string> asked;
    };
    // Status 3 can end on any of the three screens, so it asks for all of them. The text "1" is
    // not taken for the number 1: like a missing status it asks for nothing.
    const Case cases[] = {
        {1, {match, lobby}}, {2, {wait}}, {3, {match, lobby, wait}},
        {4, {wait}},         {"1", {}},   {Value(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.describe());
        asked.clear();
        serverEx_.set(11, makeMap({{4, makeMap({{"status", c.status}})}}));
        functionEnterMainView(44);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(FeatureEntry, TheMysteryShopOpensOrOffersItsUnlock) {
    std::vector<bool> called;
    auto cb = [&](bool opened) { called.push_back(opened); };
    // An end time still ahead means the shop is open: it is stacked at once with the caller's
    // arguments and without a request.
    modules_.set(49, makeMap({{"endTimer", timetool::getTime() + 60}}));
    functionEnterMainView(92, cb, {Value(1), Value(2)});
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"stack city.shop.shop_mystery 1 2"}));
    EXPECT_EQ(called, (std::vector<bool>{true}));

    views_.clear();
    // Once the time has passed, the route offers a box instead, and a request can follow only from
    // its yes button.
    modules_.set(49, makeMap({{"endTimer", timetool::getTime() - 60}}));
    EXPECT_EQ(functionEnterMainView(92, cb), Entry::Routed);
    const Value box = lastBox();
    EXPECT_TRUE(box.get("noCb").truthy());
    setRow(92, {{"openVip", Value()}});
    press("yesCb");  // VIP below the row's openVip (99 when it names none)
    EXPECT_EQ(tips().back(), langtool::getStr("vip_level_insufficient"));
    EXPECT_TRUE(requests_.empty());

    setRow(92, {{"openVip", 2}});
    player_.set("vip", 2);
    player_.set("gold", 1000000);
    functionEnterMainView(92, cb);
    press("yesCb");
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"buySomeThing/openMysteryShop"}));
    // Module 3 is filled before the purchase is answered, because the flush goes out while that
    // reply is handled.
    modules_.set(3, makeMap({{"shopMystery", 1}}));
    reply();
    ASSERT_EQ(requestNames(), (std::vector<std::string>{"shopMystery/flush"}));
    EXPECT_EQ(requests_.front().args, (std::vector<Value>{1}));
    reply();
    // The true is from the first, direct opening. The purchase reports false, and stack_, which
    // views_.clear() leaves alone, still holds just that first screen.
    EXPECT_EQ(called, (std::vector<bool>{true, false}));
    EXPECT_EQ(stack_, (std::vector<std::string>{"city.shop.shop_mystery"}));  // not opened again
}

TEST_F(FeatureEntry, AnotherPlayersCardAndTheReviewList) {
    uieasy::openPlayerInfoPanel(Value());
    EXPECT_TRUE(requests_.empty());
    uieasy::openPlayerInfoPanel(300042);
    ASSERT_EQ(requestNames(), (std::vector<std::string>{"friend/getPlayerInfo"}));
    EXPECT_EQ(requests_.front().args, (std::vector<Value>{300042}));
    reply(makeMap({{"name", "Ann"}}));
    EXPECT_EQ(viewLines(),
              (std::vector<std::string>{R"(stack common.player_info {"name":"Ann"})"}));
    EXPECT_FALSE(uieasy::isFBIOpenFunc(91));
}

}  // namespace

namespace {

// A route asks for its screens before it sends anything, naming the control that tapped (or
// the function): one that is not built closes the route with nothing sent or offered.
TEST_F(FeatureEntry, ARouteWhoseScreenIsNotBuiltSendsAndOffersNothing) {
    std::vector<std::string> asked;
    uieasy::ScreenHost h = uieasy::screenHost();
    // The answer is no for each screen, so the first question must end the route. Status 1 of the
    // peak arena could lead to two screens, yet only the match is asked for.
    h.viewBuilt = [&](std::string_view name, std::string_view control) {
        asked.push_back(std::string(control) + " " + std::string(name));
        return false;
    };
    uieasy::setScreenHost(std::move(h));
    setSeason(1);
    // Both events go in with one write, as a second write to key 11 would replace the first.
    serverEx_.set(
        11, makeMap({{2, makeMap({{"isStop", 0}, {"status", 1}})}, {4, makeMap({{"status", 1}})}}));
    struct Case {
        int64_t id;
        const char* control;
        const char* asked;
    };
    const Case cases[] = {
        {131, "btn_guanzhi", "btn_guanzhi city.guanpin.guanpin_bg"},
        {141, "", "function 141 city.world_boss.world_boss"},
        {201, "btn_mall", "btn_mall city.shop.shop_mall"},
        {101, "btn_juntuan", "btn_juntuan city.guild.guild_join"},
        {92, "btn_smsd", "btn_smsd city.shop.shop_mystery"},
        {42, "", "function 42 city.pvp.pvp_zqdj"},
        {43, "", "function 43 city.pvp.pvp_fyyw"},
        {44, "", "function 44 city.pvp.dfyw.dfyw_pipei"},
        {27, "", "function 27 city.liliansuo.liliansuo_ggzj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        asked.clear();
        EXPECT_EQ(functionEnterMainView(c.id, {}, {}, c.control), Entry::Closed);
        EXPECT_EQ(asked, (std::vector<std::string>{c.asked}));
    }
    EXPECT_TRUE(requests_.empty());
    EXPECT_TRUE(views_.empty());
    // The mystery shop is closed here and would offer its box, so this shows that the screen check
    // comes before the offer.
    EXPECT_TRUE(lastBox().isNil());
}

}  // namespace
